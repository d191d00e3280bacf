/*
 * Checks how a block's dialog parameters are described, stored and evaluated. One descriptor list,
 * reached through TestHostBlock::Dialog(), serves all the blocks, while texts, visibility, enables
 * and evaluated values belong to the single block. A test typically sets texts with setGrPrmValue,
 * runs EvalDlgPrms and reads the results by parameter index; mode 0 covers the whole dialog, mode
 * 1 the tunable parameters. Refused calls and failed evaluations raise diagnostics, which the
 * tests compare by identifier, message and block handle.
 */
#include "test_host_block.h"

#include <korrin/env/zx.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = TestHostBlock::Param;

TEST(BlockDialog, DescriptorsTakeTheirIndexFromTheListAndKeepTheirKind)
{
    const KRPrmDescList& list = TestHostBlock::Dialog();
    ASSERT_EQ(list.getLength(), TestHostBlock::kNumParams);
    const int types[] = {1, 10, 2, 2, 2, 2};
    for (int i = 0; i < list.getLength(); ++i) {
        EXPECT_EQ(list.getPrmDescs()[i]->getPrmIndex(), i);
        EXPECT_EQ(list.getPrmDescs()[i]->getDerivedType(), types[i]) << i;
    }
    EXPECT_EQ(list.findPrmIndex("Gain"), P::kTunable);
    // Names match by exact case, so "gain" misses "Gain" and gives -1 instead of raising.
    EXPECT_EQ(list.findPrmIndex("gain"), -1);
    EXPECT_TRUE(list.getPrmDesc(P::kTunable)->isTunable());
    EXPECT_FALSE(list.getPrmDesc(P::kEdit)->isTunable());
    // Compares addresses: the descriptor refers to the block's option list itself and holds no
    // copy of it.
    EXPECT_EQ(list.getPrmDesc(P::kPopup)->getEnumStrs(), &TestHostBlock::PopupOptions());

    KRPrmDescList other;  // a descriptor belongs to one dialog
    // The descriptor already sits in the shared list, and the index it carries can name a place in
    // one list only, so a second list must refuse it.
    EXPECT_EQ(FirstId(RaisedBy([&] { other.append(TestHostBlock::Dialog().getPrmDescs()[0]); })),
              "Korrin:InvalidParameter");
    EXPECT_EQ(FirstId(RaisedBy([&] { other.append(nullptr); })), "Korrin:InvalidParameter");
}

TEST(BlockDialog, AttributeSetsEndAtTheFirstZero)
{
    const std::uint64_t bits[] = {0x1, 0x20, 0, 0x4};
    // 0x1 | 0x20 gives 0x21; the 0x4 stands behind the zero and is ignored.
    EXPECT_EQ(KRPrmAttribs::create(bits), 0x21u);
    EXPECT_EQ(KRPrmAttribs::create(nullptr), 0u);
    // Bit 32 survives, so a set is wider than 32 bits: 0x100000000 | 0x4 is 0x100000004.
    EXPECT_EQ(KRPrmAttribs::create({0x100000000, 0x4, 0}), 0x100000004u);
}

TEST(BlockDialog, TextsVisibilityAndEnablesArePerBlockAndFoundByName)
{
    TestHostBlock a, b;
    EXPECT_EQ(a.getGrNumDialogParams(), TestHostBlock::kNumParams);
    EXPECT_EQ(a.getDialogInfo()->helpKey, "UNUSED");
    EXPECT_EQ(a.getDialogInfo()->groupNames, (std::vector<std::string>{"Main", "Plot"}));
    const int capacity = a.getGrPrmIndexByName("Capacity");
    ASSERT_EQ(capacity, P::kEdit);
    // The text is stored as given, outer spaces included, and is not parsed when it is set.
    a.setGrPrmValue(capacity, "  [1 2]  ");
    a.setGrPrmVisible(P::kTunable, false);
    a.setGrPrmEnabled(P::kPopup, false);
    EXPECT_EQ(a.getGrPrmValue(capacity), "  [1 2]  ");
    EXPECT_FALSE(a.getGrParamVisible(P::kTunable));
    EXPECT_FALSE(a.getGrPrmEnabled(P::kPopup));
    EXPECT_EQ(b.getGrPrmValue(capacity), "25");
    EXPECT_TRUE(b.getGrPrmVisible(P::kTunable));
    EXPECT_EQ(a.getGrPrmIndexByName("Missing"), -1);

    // The two indexes just outside the range 0 to kNumParams - 1. The int{} gives both elements
    // one type, which the braced list needs to be deduced.
    for (int bad : {-1, int{TestHostBlock::kNumParams}}) {
        const knsvDiagnostic d = RaisedBy([&] { a.setGrPrmValue(bad, "1"); });
        EXPECT_EQ(FirstId(d), "Korrin:InvalidParameterIndex");
        EXPECT_EQ(d.items[0].blocks, std::vector<knBlockHandle>{a.getHandle()});
    }
}

TEST(BlockDialog, DynamicInfoIsMadeOnlyForTheDialogTheBlockHas)
{
    TestHostBlock b;
    EXPECT_EQ(b.CreateAndInitDynamicInfo(TestHostBlock::kNumParams - 1), nullptr);
    // Arms one failure: the next call with the right count returns null, the one after it
    // succeeds.
    knSetDynamicInfoCreationFailures(1);
    EXPECT_EQ(b.CreateAndInitDynamicInfo(TestHostBlock::kNumParams), nullptr);
    KRDynamicDialogInfo* fresh = b.CreateAndInitDynamicInfo(TestHostBlock::kNumParams);
    ASSERT_NE(fresh, nullptr);
    b.setGrDynamicInfo(fresh);
    // The fresh info replaces the block's texts, so the default "25" is gone, while the prompt is
    // filled in from the descriptor.
    EXPECT_EQ(b.getGrPrmValue(P::kEdit), "");
    EXPECT_EQ(b.getGrPrmPrompt(P::kEdit), "Capacity");
}

TEST(BlockDialog, CheckboxAndPopupValuesComeFromTheirTexts)
{
    TestHostBlock b;
    // These helpers work from the text alone; EvalDlgPrms has not run on this block.
    EXPECT_TRUE(get_paraminfo_boolean_value(&b, P::kCheckbox));
    b.setGrPrmValue(P::kCheckbox, "off");
    EXPECT_FALSE(get_paraminfo_boolean_value(&b, P::kCheckbox));
    b.setGrPrmValue(P::kPopup, "Upon stop or pause");
    EXPECT_EQ(get_paraminfo_enum_value(&b, P::kPopup), 2);

    // Both are near misses: the checkbox takes "on" but not "On", and "on" is none of the popup's
    // options.
    b.setGrPrmValue(P::kCheckbox, "On");
    b.setGrPrmValue(P::kPopup, "on");
    for (int i : {int{P::kCheckbox}, int{P::kPopup}}) {
        const knsvDiagnostic d = RaisedBy([&] {
            i == P::kCheckbox ? get_paraminfo_boolean_value(&b, i) : get_paraminfo_enum_value(&b, i);
        });
        EXPECT_EQ(FirstId(d), "Korrin:InvalidParameterValue");
        EXPECT_NE(d.items[0].message.find("'" + b.getGrPrmValue(i) + "'"), std::string::npos) << d.items[0].message;
    }
}

// One text and what it must evaluate to. values stays empty for classes other than double, whose
// contents are not compared.
struct GoodText {
    P param;
    const char* text;
    zxClassID classID;
    std::vector<zxSize> dims;
    std::vector<double> values;  // of a double value
};

TEST(BlockDialog, EvaluationGivesEachKindItsValueAndKeepsTheClass)
{
    // Doubles are listed column by column, so [1 2;3 4] reads 1, 3, 2, 4. A literal keeps its text
    // unparsed, here 16 characters, and a list wraps a lone value, so 7 becomes a 1 by 1 cell.
    const GoodText cases[] = {
        {P::kCheckbox, "on", zxDOUBLE_CLASS, {1, 1}, {1}},
        {P::kCheckbox, "off", zxDOUBLE_CLASS, {1, 1}, {0}},
        {P::kPopup, "Upon stop or pause", zxDOUBLE_CLASS, {1, 1}, {2}},
        {P::kEdit, "[1 2;3 4]", zxDOUBLE_CLASS, {2, 2}, {1, 3, 2, 4}},
        {P::kEdit, "Inf", zxDOUBLE_CLASS, {1, 1}, {INFINITY}},
        {P::kEdit, "[]", zxDOUBLE_CLASS, {0, 0}, {}},
        {P::kEdit, "'abc'", zxCHAR_CLASS, {1, 3}, {}},
        {P::kTunable, "2*3", zxDOUBLE_CLASS, {1, 1}, {6}},
        {P::kLiteral, "1+ not evaluated", zxCHAR_CLASS, {1, 16}, {}},
        {P::kList, "{1, [2 3]}", zxCELL_CLASS, {1, 2}, {}},
        {P::kList, "7", zxCELL_CLASS, {1, 1}, {}},
    };
    for (const GoodText& c : cases) {
        // A new block per case leaves the other parameters at their default texts, which mode 0
        // evaluates as well.
        TestHostBlock b;
        b.setGrPrmValue(c.param, c.text);
        ASSERT_NO_THROW(b.EvalDlgPrms(0)) << c.text;
        const KrEvaledPrmValue* v = b.getGrEvaledDlgPrm(c.param);
        ASSERT_NE(v, nullptr) << c.text;
        EXPECT_EQ(v->getClassID(), c.classID) << c.text;
        EXPECT_EQ(v->getDims(), c.dims) << c.text;
        if (c.classID != zxDOUBLE_CLASS) {
            EXPECT_EQ(v->getRealData(), nullptr) << c.text;  // never read as doubles
            continue;
        }
        // The counts must agree before the loop indexes the data; for [] both are zero and the
        // loop does not run.
        ASSERT_EQ(v->getNumElements(), c.values.size()) << c.text;
        for (std::size_t k = 0; k < c.values.size(); ++k)
            EXPECT_EQ(v->getRealData()[k], c.values[k]) << c.text;
    }
}

TEST(BlockDialog, TextsThatDoNotEvaluateNameTheParameterAndQuoteTheText)
{
    TestHostBlock b;
    // This first evaluation succeeds and leaves values behind, so the null checks at the end prove
    // that a failure removes an older value.
    b.EvalDlgPrms(0);
    b.setGrPrmValue(P::kEdit, "[1 2");
    b.setGrPrmValue(P::kPopup, "Sometimes");
    b.setGrPrmValue(P::kCheckbox, "yes");
    b.setGrPrmValue(P::kTunable, "1+");
    try {
        b.EvalDlgPrms(0);
        FAIL() << "nothing was raised";
    } catch (const KRSVErrorException& e) {
        const auto& items = e.errorQueue().items();
        // Evaluation goes on past a failure and raises once with the whole collection. The items
        // do not follow the order the texts were set in, which began with Capacity.
        ASSERT_EQ(items.size(), 4u);
        const char* expected[][2] = {{"Enable", "'yes'"}, {"Stat", "'Sometimes'"}, {"Capacity", "'[1 2'"},
                                     {"Gain", "'1+'"}};
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].identifier, "Korrin:ParameterEvaluationError");
            EXPECT_NE(items[i].message.find(std::string("'") + expected[i][0] + "'"), std::string::npos)
                << items[i].message;
            EXPECT_NE(items[i].message.find(expected[i][1]), std::string::npos) << items[i].message;
            EXPECT_EQ(items[i].blocks, std::vector<knBlockHandle>{b.getHandle()});
        }
    }
    // No half-read or stale values: the failed parameters have none, the others keep theirs.
    for (int i : {int{P::kCheckbox}, int{P::kPopup}, int{P::kEdit}, int{P::kTunable}})
        EXPECT_EQ(b.getGrEvaledDlgPrm(i), nullptr) << i;
    EXPECT_NE(b.getGrEvaledDlgPrm(P::kLiteral), nullptr);
}

TEST(BlockDialog, ModesOtherThanZeroEvaluateOnlyTunableParameters)
{
    TestHostBlock b;
    b.setGrPrmValue(P::kEdit, "[1 2");  // not evaluated in mode 1
    b.setGrPrmValue(P::kTunable, "4");
    EXPECT_NO_THROW(b.EvalDlgPrms(1));
    // Null because mode 1 skipped the parameter, not because its text failed.
    EXPECT_EQ(b.getGrEvaledDlgPrm(P::kEdit), nullptr);
    EXPECT_EQ(b.getGrEvaledDlgPrm(P::kTunable)->getRealData()[0], 4.0);
    // The non-tunable pass meets the broken Capacity text and returns one item; the tunable pass
    // succeeds, which a null diagnostic signals.
    EXPECT_EQ(knEvalBlockNonTunableDlgParamsInZorbel(&b)->items.size(), 1u);
    EXPECT_EQ(knEvalBlockTunableDlgParamsInZorbel(&b), nullptr);
}

TEST(BlockDialog, ACopyHasItsOwnTextsAndEvaluatedValues)
{
    auto source = std::make_unique<TestHostBlock>();
    source->setGrPrmValue(P::kEdit, "[5 6 7]");
    source->setGrPrmVisible(P::kTunable, false);
    source->EvalDlgPrms(0);
    std::unique_ptr<KRBlock> copy(source->Copy());
    // Changing, evaluating and then destroying the source would show in the copy if the two shared
    // texts or values.
    source->setGrPrmValue(P::kEdit, "1");
    source->EvalDlgPrms(0);
    source.reset();
    EXPECT_EQ(copy->getGrPrmValue(P::kEdit), "[5 6 7]");
    EXPECT_FALSE(copy->getGrPrmVisible(P::kTunable));
    const KrEvaledPrmValue* v = copy->getGrEvaledDlgPrm(P::kEdit);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getNumElements(), 3u);
    EXPECT_EQ(v->getRealData()[2], 7.0);
    EXPECT_EQ(zxGetNumberOfElements(copy->getGrEvaledDlgPrmArray(P::kList)), 2u);
}

TEST(BlockDialog, PromptsChangeOnTheDescriptorAndShowAfterARefresh)
{
    TestHostBlock b;
    // The descriptor is shared with other blocks, so its prompt must be put back to "Gain" before
    // the test ends.
    KRPrmDesc* desc = TestHostBlock::Dialog().getPrmDescs()[P::kTunable];
    desc->setPrompt("Trigger type: ");
    // The block still shows the prompt it took earlier; the refresh call below fetches the new
    // one.
    EXPECT_EQ(b.getGrPrmPrompt(P::kTunable), "Gain");
    UpdateIntrinsicDialogPrompts(&b);
    EXPECT_EQ(b.getGrPrmPrompt(P::kTunable), "Trigger type: ");
    desc->setPrompt("Gain");
    UpdateIntrinsicDialogVisibles(&b);
    UpdateIntrinsicDialogEnables(&b);
    BlockInvalidate(&b);
    EXPECT_EQ(b.getGrVisiblesRefreshCount(), 1);
    EXPECT_EQ(b.getGrEnablesRefreshCount(), 1);
    EXPECT_EQ(b.getGrInvalidateCount(), 1);
}

}  // namespace
