// Domain registration, the managers' prototype registry, model-construction errors and the
// host environment's default functions.
#include <korrin/diagnostics/kn_error_mcf.h>
#include <korrin/env/kn_host_env_defaults.h>
#include <korrin/env/kn_host_functions.h>
#include <korrin/model/kr_domain_info.h>
#include <korrin/model/kr_domain_mgr.h>
#include <korrin/model/kr_domain_subgraph.h>
#include <korrin/env/zx.h>

#include "host/raised_id.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Builds the record the later checks read back, returning null for success. The checks inside it
// show that a second "A", an empty port name and a null image file each give null instead of a new
// object. If one of them did not, the returned diagnostic would make the first registration raise,
// so the test would stop there.
knsvDiagnosticPtr fillGood(DomainInfo* info)
{
    info->setVersion("2");
    info->setIconLoader("des_iconLoad");
    DomainPortType* a = info->addPortType("A");
    DomainPortType* b = info->addPortType("B");
    if (!a || !b || info->addPortType("A") || info->addPortType("") || info->loadImage(nullptr))
        return knsvCreateDiagnosticFromIdAndMsg("Test:Unexpected", "the domain record misbehaved");
    a->setImage(info->loadImage("a.jpg"));
    // The arguments set properties 0 and 1 in that order: the test later reads property 1 and
    // expects 4.
    a->setProperties(0, 4);
    a->addCompatiblePortType(b);
    return nullptr;
}
knsvDiagnosticPtr fillFailing(DomainInfo*) { return knsvCreateDiagnosticFromIdAndMsg("Test:Failed", "no"); }
// Delivers the same diagnostic by exception instead of by return value. Passing null to
// fillFailing is fine because it ignores its argument.
knsvDiagnosticPtr fillThrowing(DomainInfo*) { knsvThrowIExceptionFromDiagnostic(fillFailing(nullptr), nullptr); }
// Reports success, yet must still be refused: the record's name no longer matches the name it is
// being registered under.
knsvDiagnosticPtr fillRenaming(DomainInfo* info)
{
    info->setName("Other");
    return nullptr;
}

TEST(DomainRegistrationTest, ARecordIsKeptOnlyWhenItsCallbackSucceeds)
{
    // The good record goes in first so that the refused attempts below, made under the same name,
    // can show that they neither replace nor remove it.
    knRegisterDomainInfo("RegDomain", fillGood);
    // One callback returns a diagnostic, one throws and one renames the record. The caller sees
    // the registration's own identifier for each of them, not the callback's "Test:Failed".
    for (auto callback : {fillFailing, fillThrowing, fillRenaming})
        EXPECT_EQ(raisedId([&] { knRegisterDomainInfo("RegDomain", callback); }), "Korrin:DomainRegistrationError");
    EXPECT_EQ(raisedId([] { knRegisterDomainInfo(nullptr, fillGood); }), "Korrin:DomainRegistrationError");
    EXPECT_EQ(raisedId([] { knRegisterDomainInfo("RegDomain", nullptr); }), "Korrin:DomainRegistrationError");

    const DomainInfo* info = knFindDomainInfo("RegDomain");  // the good record stayed
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getVersion(), "2");
    EXPECT_EQ(info->getIconLoader(), "des_iconLoad");
    const DomainPortType* a = knFindDomainPortType("RegDomain.A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getImage()->getFileName(), "a.jpg");
    EXPECT_EQ(a->getProperty(1), 4);
    // Compatibility declared one way joins both ways; unknown types join nothing.
    EXPECT_TRUE(knArePortTypesCompatible("RegDomain.A", "RegDomain.B"));
    EXPECT_TRUE(knArePortTypesCompatible("RegDomain.B", "RegDomain.A"));
    // A type is not compatible with itself unless that was declared; "A" was joined to "B" alone.
    EXPECT_FALSE(knArePortTypesCompatible("RegDomain.A", "RegDomain.A"));
    EXPECT_FALSE(knArePortTypesCompatible("RegDomain.A", "RegDomain.C"));
    EXPECT_FALSE(knArePortTypesCompatible("", "RegDomain.B"));
}

class TestCompMgr : public DACompDomainMgr {
public:
    explicit TestCompMgr(const char* domain) : domain_(domain) {}
    // Uses the implicit copy constructor, so the base class's copying decides which state a clone
    // carries. The caller owns the result.
    DACompDomainMgr* clone() const override { return new TestCompMgr(*this); }
    const char* GetDomainName() const override { return domain_; }
    DomainSubgraph* CreateSubgraph() override { return new DomainSubgraph(this, getNumSubgraphs()); }

private:
    // Held as a bare pointer and shared with clones, so the text must outlive every manager made
    // from it. The tests pass string literals.
    const char* domain_;
};

TEST(DomainRegistrationTest, RegistryReplacesPrototypesByDomainAndRefusesNone)
{
    DomainMgrPrototypeRegistry& registry = DomainMgrPrototypeRegistry::get();
    registry.setDefaultCompMgr(new TestCompMgr("RegistryDomain"));
    auto* second = new TestCompMgr("RegistryDomain");
    // The same domain name makes this a replacement, not a second entry. The first prototype must
    // not be used after this call, which is why only the second one is kept in a variable.
    registry.setDefaultCompMgr(second);
    EXPECT_EQ(registry.findCompMgr("RegistryDomain"), second);
    EXPECT_EQ(registry.findCompMgr("NoDomain"), nullptr);
    EXPECT_EQ(raisedId([&] { registry.setDefaultCompMgr(nullptr); }), "Korrin:InvalidDomainMgr");
    EXPECT_EQ(raisedId([&] { registry.setDefaultCompMgr(new TestCompMgr("")); }), "Korrin:InvalidDomainMgr");

    // A clone takes the model entries, not the subgraphs.
    TestCompMgr mgr("RegistryDomain");
    mgr.addModelEntry({7.0, nullptr});
    std::unique_ptr<DACompDomainMgr> copy(mgr.clone());
    EXPECT_EQ(copy->getModelEntries().at(0).handle, 7.0);
    EXPECT_EQ(copy->getNumSubgraphs(), 0);
}

TEST(DomainRegistrationTest, ModelConstructionErrorsAreShownAsWarnings)
{
    // The list of reported warnings is shared by the process, so it is emptied here to make the
    // later count of 1 mean this test's warning, and again at the end for the tests that follow.
    knsvClearReportedWarnings();
    // Code 0 stands for a failed allocation, while 3 gives the general construction error.
    EXPECT_EQ(knErrorMCF(0)->items.at(0).identifier, knsvMemoryAllocationId);
    EXPECT_EQ(knErrorMCF(3)->items.at(0).identifier, "Korrin:ModelConstructionError");
    // Neither a null diagnostic nor one without items leaves a warning behind.
    knDisplayErrorsAndReturn(nullptr);
    knDisplayErrorsAndReturn(std::make_shared<knsvDiagnostic>());
    EXPECT_TRUE(knsvReportedWarnings().empty());
    knDisplayErrorsAndReturn(knErrorMCF(3));
    ASSERT_EQ(knsvReportedWarnings().size(), 1u);
    knsvClearReportedWarnings();
}

struct HostCall {
    const char* function;
    zxArray* argument;  // owned by the case
    // At most 2, the number of slots in the outputs array below.
    int numOutputs;
    const char* error;  // "" when the call succeeds
    double result;      // first element of each result asked for
};

TEST(DomainRegistrationTest, DefaultHostFunctionsAnswerSoundlyAndRefuseBadArguments)
{
    // Installing the defaults keeps functions that are already there, as the end of this test
    // shows. Without these removals, functions left by another test could be the ones called.
    knsvRemoveFunction("hx_checkconfigsetoptimpane");
    knsvRemoveFunction("feature");
    knsvRemoveFunction("des_iconLoad");
    knInstallDefaultHostFunctions();
    const HostCall calls[] = {
        {"hx_checkconfigsetoptimpane", zxCreateDoubleScalar(1.0), 2, "", 0.0},
        {"hx_checkconfigsetoptimpane", zxCreateString("model"), 2, "Korrin:InvalidArguments", 0.0},
        {"feature", zxCreateString("ShowFigureWindows"), 1, "", 0.0},
        {"feature", zxCreateString("ShowFigureWindows"), 0, "", 0.0},
        {"feature", zxCreateString("Unknown"), 1, "Korrin:UnknownFeature", 0.0},
        {"feature", zxCreateDoubleScalar(2.0), 1, "Korrin:InvalidArguments", 0.0},
        {"des_iconLoad", zxCreateString("des_portIn.jpg"), 1, "", 0.0},
    };
    for (const HostCall& call : calls) {
        // Both slots start as null so that the cleanup loop never sees an indeterminate pointer
        // when a call fails or asks for fewer than two results.
        zxArray* outputs[2] = {nullptr, nullptr};
        zxArray* inputs[] = {call.argument};
        const knsvDiagnosticPtr result = knsvFEVAL_NoThrow(call.numOutputs, outputs, 1, inputs, call.function);
        // A successful call still returns a diagnostic object, one with no items, so an empty
        // identifier means success and matches the "" in the table.
        const std::string id = result->items.empty() ? "" : result->items.front().identifier;
        EXPECT_EQ(id, call.error) << call.function;
        // Results are looked at only after success. The "model" row asks for 2 outputs but fails,
        // so the loop is skipped; the row with 0 outputs only checks that the call succeeds.
        for (int i = 0; i < call.numOutputs && id.empty(); ++i) {
            ASSERT_NE(outputs[i], nullptr) << call.function;
            EXPECT_EQ(zxGetScalar(outputs[i]), call.result) << call.function;
        }
        for (zxArray* output : outputs)
            zxDestroyArray(output);
        zxDestroyArray(call.argument);
    }
    // A function installed first is kept.
    knsvInstallFunction("feature", [](int, zxArray* out[], int, zxArray*[]) { out[0] = zxCreateDoubleScalar(1.0); });
    // The function installed above answers 1.0 where the default answers 0.0, so the result tells
    // which of the two survived this second installation.
    knInstallDefaultHostFunctions();
    zxArray* out[1] = {nullptr};
    knsvFEVAL(1, out, 0, nullptr, "feature");
    EXPECT_EQ(zxGetScalar(out[0]), 1.0);
    zxDestroyArray(out[0]);
    // The defaults are put back so that later tests in the same process do not meet the
    // replacement.
    knsvRemoveFunction("feature");
    knInstallDefaultHostFunctions();
}
}  // namespace
