/*
 * Checks run-time parameters, the tunable values a running block reads. A block must first be
 * evaluated and given its parameter count; then RegRTP or knRegRunTimeParam fills a slot from a
 * dialog value or from explicit dimensions. The registered copy is separate from the dialog: an
 * evaluation does not reach it until updateRunTimePrmValues is called.
 */
#include "test_host_block.h"

#include <gtest/gtest.h>

namespace {

using P = TestHostBlock::Param;

// A block evaluated and compiled far enough to register run-time parameters.
struct RunTimeBlock : TestHostBlock {
    RunTimeBlock()
    {
        // The text has to be set before the evaluation that reads it. The count of 2 makes
        // run-time indexes 0 and 1 valid.
        setGrPrmValue(P::kTunable, "[1.5 2.5]");
        EvalDlgPrms(0);
        setCompNumRuntimeParams(2);
    }
    const KRPrmDesc* desc(int i) const { return TestHostBlock::Dialog().getPrmDesc(i); }
};

TEST(BlockRunTimeParams, ARegisteredParameterIsLiveUntilDestroyed)
{
    RunTimeBlock b;
    b.RegRTP(b.desc(P::kTunable), 0, 0, nullptr, false);
    KRRunTimePrm* prm = b.getRunTimePrm(0);
    ASSERT_NE(prm, nullptr);
    EXPECT_EQ(prm->getName(), "Gain");
    EXPECT_EQ(prm->getDims(), (std::vector<int>{1, 2}));
    ASSERT_EQ(prm->getNumElements(), 2);
    EXPECT_EQ(prm->getData()[1], 2.5);

    prm->setValues({7.0});  // tuned while running
    EXPECT_EQ(b.getRunTimePrm(0)->getData()[0], 7.0);

    b.setGrPrmValue(P::kTunable, "9");  // tuned through the dialog
    // Evaluation renews the dialog's value alone; the run-time parameter still holds 7 until the
    // update below, which also shrinks it to one element.
    b.EvalDlgPrms(1);
    EXPECT_EQ(prm->getData()[0], 7.0);
    b.updateRunTimePrmValues();
    EXPECT_EQ(prm->getNumElements(), 1);
    EXPECT_EQ(prm->getData()[0], 9.0);

    std::unique_ptr<KRBlock> copy(b.Copy());
    // Run-time parameters belong to the compiled block and are not copied.
    EXPECT_EQ(copy->getNumRunTimePrms(), 0);

    knDestroyAllBlockRuntimeParams(&b);
    EXPECT_EQ(b.getNumRunTimePrms(), 0);
    EXPECT_EQ(b.getRunTimePrm(0), nullptr);
}

TEST(BlockRunTimeParams, AHiddenParameterIsRegisteredEmptyWithoutDescriptor)
{
    RunTimeBlock b;
    const int dims[] = {0, 0};
    // A null diagnostic means success. Slot 1 can be filled while slot 0 is still empty.
    EXPECT_EQ(knRegRunTimeParam(&b, KrNoTransformRTPrmAttribs(1, "Gain", 2, dims, 0, 0, nullptr), 1, false, false),
              nullptr);
    const KRRunTimePrm* prm = b.getRunTimePrm(1);
    ASSERT_NE(prm, nullptr);
    EXPECT_EQ(prm->getDims(), (std::vector<int>{0, 0}));
    EXPECT_EQ(prm->getData(), nullptr);
    // The name "Gain" alone creates no link to the dialog parameter of that name; with index -1
    // the update finds no source and leaves the parameter empty.
    EXPECT_EQ(prm->getDialogPrmIdx(), -1);
    b.updateRunTimePrmValues();  // nothing to take from the dialog
    EXPECT_EQ(prm->getNumElements(), 0);
}

TEST(BlockRunTimeParams, IndexesBeyondTheCompiledCountAndNonDoubleValuesAreRefused)
{
    RunTimeBlock b;
    // Index 2 is one past the last slot. This function returns its diagnostic, while RegRTP raises
    // the same identifier.
    const knsvDiagnosticPtr d =
        knRegRunTimeParam(&b, KrNoTransformRTPrmAttribs(2, "Gain", 0, nullptr, 0, 0, nullptr), 1, false, false);
    ASSERT_EQ(knsvGetNumItemsInDiagnostic(d), 1);
    EXPECT_EQ(d->items[0].identifier, "Korrin:InvalidRunTimeParam");
    EXPECT_EQ(d->items[0].blocks, std::vector<knBlockHandle>{b.getHandle()});

    EXPECT_EQ(FirstId(RaisedBy([&] { b.RegRTP(b.desc(P::kTunable), 2, 0, nullptr, false); })),
              "Korrin:InvalidRunTimeParam");
    // The text evaluates without error, but to characters, which a run-time parameter cannot hold.
    b.setGrPrmValue(P::kTunable, "'text'");
    b.EvalDlgPrms(1);
    EXPECT_EQ(FirstId(RaisedBy([&] { b.RegRTP(b.desc(P::kTunable), 0, 0, nullptr, false); })),
              "Korrin:InvalidRunTimeParam");
    // None of the refused registrations left a parameter behind.
    EXPECT_EQ(b.getNumRunTimePrms(), 0);
}

}  // namespace
