/*
 * Exercises HXBlock through TestBlock, from the prototype and its dialog texts to the running exec
 * block. Tests place copies of one shared prototype, set texts, and let Evaluate turn them into a
 * checked parameter set that the block then applies. Linked adds the host and exec objects, after
 * which tunable values are read live from the run-time parameters. Other tests cover refused
 * input, copying, port data, injectors and icon drawing. The order evaluate, check, apply matters:
 * applying without a checked set raises, and a refused check leaves the previous set in place.
 */
#include "test_block.h"

#include "core/HXExecBlock.h"
#include "framework/BlkToBParamInjector.h"
#include "framework/HXBlockDialog.h"
#include "framework/HXBlockParamsSim.h"

#include <korrin/diagnostics/kn_error_mcf.h>
#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <locale>
#include <memory>
#include <string>
#include <vector>

using namespace frameworktest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TestBlock& Prototype()
{
    // Made once and kept until the program ends. Tests take copies through Place, so one test's
    // dialog texts do not reach another.
    static TestBlock* const prototype = TestBlock::CreatePrototype();
    return *prototype;
}

struct BlockDeleter {
    // Deletes through the base pointer, to which a TestBlock pointer converts by itself.
    void operator()(KRBlock* block) const { delete block; }
};
using BlockPtr = std::unique_ptr<TestBlock, BlockDeleter>;

// Copy returns the base type; the static cast holds because the prototype is a TestBlock. A block
// fresh from here has no parameter set until Evaluate has run.
BlockPtr Place() { return BlockPtr(static_cast<TestBlock*>(Prototype().Copy())); }

// The host's edit-time sequence after a dialog change.
void Evaluate(TestBlock& block, int mode = 0)
{
    block.DialogCallback(0);
    // Mode 0 evaluates each dialog text, mode 1 just the tunable ones. The check then builds the
    // parameter set from the results, and the last call applies that set to the block, so the
    // steps cannot trade places.
    block.EvalDlgPrms(mode);
    block.CheckPrmsAndCreateDlgPrmCache(mode);
    block.UpdateStoredPrmValues();
}

// Runs the call and hands back the first diagnostic it raised. The item is returned by value
// because the exception is gone once the handler ends.
template <class Call>
knsvDiagnosticItem FirstError(Call call)
{
    try {
        call();
    } catch (const knsvDiagnosticException& e) {
        return e.diagnostic().items.at(0);
    }
    ADD_FAILURE() << "nothing raised";
    // The test has already been marked as failed; an empty item lets the caller's comparisons go
    // on.
    return {};
}

// A host execution object for the block as linking makes it, with the block's exec block.
struct Linked {
    // Ties host object and block to each other before the exec block is made. The block is held by
    // reference and must outlive this object.
    explicit Linked(TestBlock& b) : block(b), host(b.CreateExecutionBlock())
    {
        host->setBlock(&block);
        block.setSimBlockForBlock(host.get());
        exec.reset(block.CreateExecBlock());
    }
    ~Linked()
    {
        // The exec block goes first, while the host object still exists and the block still points
        // to it. The host object itself is destroyed after this body, when the members are.
        exec.reset();
        block.setSimBlockForBlock(nullptr);
    }

    TestBlock& block;
    std::unique_ptr<KRExecBlock> host;
    std::unique_ptr<HXExecBlock> exec;
};

TEST(HXBlock, PrototypeIsBuiltInSteps)
{
    const TestBlock& p = Prototype();
    EXPECT_EQ(p.getGrName(), "Test Block");
    EXPECT_EQ(p.GetDomainName(), std::string("HalvexDDv2"));
    EXPECT_EQ(p.getNumLogicalInpPorts(), 1);
    EXPECT_EQ(p.getNumLogicalOutPorts(), 1);
    EXPECT_TRUE(p.hasPortRemapTable());
    // Comparing the masked word with the mask demands that each of its bits is set, whereas
    // comparing it with 0 demands that each is clear.
    EXPECT_EQ(p.getOptions(KROptionWord::PortLayout) & 0x6u, 0x6u);
    EXPECT_EQ(p.getOptions(KROptionWord::Block) & 0x2002u, 0u);
    EXPECT_EQ(p.getOptions(KROptionWord::Block) & 0x301000u, 0x301000u);
    EXPECT_EQ(p.getOptions(KROptionWord::DialogInfo) & 0x402u, 0x402u);
    ASSERT_EQ(p.getGrNumLeftConnectionPorts(), 1);
    ASSERT_EQ(p.getGrNumRightConnectionPorts(), 1);
    EXPECT_STREQ(knGetPortDomainPortType(p.getGrLeftConnectionPort(0)), "HalvexDDv2.HXPortIn");
    EXPECT_STREQ(knGetPortDomainPortType(p.getGrRightConnectionPort(0)), "HalvexDDv2.HXPortOut");

    const KRDialogInfo& info = *p.getDialogInfo();
    EXPECT_EQ(info.blockDesc, "A block for the framework tests.");
    EXPECT_EQ(info.helpKey, "UNUSED");
    EXPECT_EQ(info.groupNames, (std::vector<std::string>{"Main", "Statistics"}));
    EXPECT_EQ(info.numDialogParams, kNumParams);
    EXPECT_EQ(info.prmDescs, p.GetDialog()->getPrmDescs());

    // In the order of the parameter indexes. The last two texts contain commas, which must come
    // through without splitting the text.
    const std::vector<std::string> defaults = {"on", "On", "2.5", "Inf", "0", "Queue length, len",
                                               "{[1 2], [], 5}"};
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(p.getGrPrmValue(i), defaults[i]) << i;
    // Defaults are only texts: there is no parameter set until the block has been evaluated.
    EXPECT_EQ(p.GetParams(), nullptr);
}

TEST(HXBlock, EvaluatesChecksAndApplies)
{
    BlockPtr block = Place();
    block->setGrPrmValue(kGain, "3");
    block->setGrPrmValue(kStat, "Upon stop or pause");
    block->setGrPrmValue(kTitle, "  1 + 2  ");
    Evaluate(*block);
    const HXBlockParams* params = block->GetParams();
    ASSERT_NE(params, nullptr);
    EXPECT_TRUE(params->GetBool(kShowOutput));
    EXPECT_EQ(params->GetInt(kStat), 2);  // the option index, not its label
    EXPECT_EQ(params->GetDouble(kGain), 3.0);
    EXPECT_EQ(*params->GetDesData(kCapacity).GetData(0), kInf);
    EXPECT_EQ(params->GetString(kTitle), "  1 + 2  ");  // as typed, not evaluated
    // The default {[1 2], [], 5} becomes three entries: one of width 2, an empty one that reads as
    // NaN, and the scalar 5.
    const std::vector<DesData> values = params->GetDesDataVector(kValues);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].GetInfo()->GetWidth(), 2);
    EXPECT_TRUE(std::isnan(*values[1].GetData(0)));
    EXPECT_EQ(*values[2].GetData(0), 5.0);
    EXPECT_EQ(block->appliedStat, 2);
    EXPECT_EQ(block->appliedTitle, "  1 + 2  ");
    EXPECT_EQ(block->getGrNumOutputPorts(), 1);

    // Run-time indexes count the tunable parameters alone, so Gain gets 0 and Offset 1 although
    // their dialog indexes differ. Capacity has the same type as they do but is not tunable and
    // keeps -1.
    const struct {
        int index;
        int typeCode;
        bool tunable;
        int runTimeIndex;
    } expected[] = {{kShowOutput, kParamBool, false, -1}, {kStat, kParamInt, false, -1},
                    {kGain, kParamDesData, true, 0},      {kCapacity, kParamDesData, false, -1},
                    {kOffset, kParamDesData, true, 1},    {kTitle, kParamString, false, -1},
                    {kValues, kParamDesDataList, false, -1}};
    for (const auto& e : expected) {
        const BlockParamBase* p = params->GetParam(e.index);
        EXPECT_EQ(p->GetDialogIndex(), e.index);
        EXPECT_EQ(p->GetTypeCode(), e.typeCode) << e.index;
        EXPECT_EQ(p->IsTunable(), e.tunable) << e.index;
        EXPECT_EQ(p->GetRunTimeIndex(), e.runTimeIndex) << e.index;
    }

    // Hiding the output hides Offset too: hidden parameters are not tunable in the set.
    block->setGrPrmValue(kShowOutput, "off");
    Evaluate(*block);
    EXPECT_EQ(block->getGrNumOutputPorts(), 0);
    EXPECT_FALSE(block->getGrPrmVisible(kOffset));
    EXPECT_FALSE(block->GetParams()->GetParam(kOffset)->IsTunable());
    EXPECT_EQ(block->GetParams()->GetParam(kOffset)->GetRunTimeIndex(), -1);
}

// Both texts are incomplete expressions. Evaluation does not stop at the first one but collects
// the errors and raises them in a single exception.
TEST(HXBlock, EvaluationErrorsAreRaisedTogether)
{
    BlockPtr block = Place();
    block->setGrPrmValue(kGain, "[1 2");
    block->setGrPrmValue(kCapacity, "1+");
    try {
        block->EvalDlgPrms(0);
        // Reached only if nothing was raised, which is itself a failure.
        ADD_FAILURE();
    } catch (const KRSVErrorException& e) {
        EXPECT_EQ(e.errorQueue().items().size(), 2u);
    }
    try {
        // Gain is tunable and Capacity is not, so one of the two errors remains.
        block->EvalDlgPrms(1);  // only the tunable ones
        ADD_FAILURE();
    } catch (const KRSVErrorException& e) {
        EXPECT_EQ(e.errorQueue().items().size(), 1u);
    }
}

TEST(HXBlock, FailedCheckKeepsTheLastGoodCache)
{
    BlockPtr block = Place();
    // Never passed: no cache, and nothing to apply.
    auto apply = FirstError([&] { block->UpdateStoredPrmValues(); });
    EXPECT_EQ(apply.identifier, "HalvexDDv2:BlockError");
    EXPECT_EQ(apply.blocks, std::vector<knBlockHandle>{block->getHandle()});
    EXPECT_EQ(block->GetParams(), nullptr);

    Evaluate(*block);
    const HXBlockParams* good = block->GetParams();
    block->setGrPrmValue(kCapacity, "0");
    // The text 0 is a valid expression, so evaluation passes and the refusal comes from the check.
    block->EvalDlgPrms(0);
    auto refused = FirstError([&] { block->CheckPrmsAndCreateDlgPrmCache(0); });
    EXPECT_EQ(refused.identifier, "Halvex:TestBlockError");
    EXPECT_EQ(refused.message, "Capacity should be between 1 and Inf");
    EXPECT_EQ(refused.blocks, std::vector<knBlockHandle>{block->getHandle()});
    // The same pointer as before: a refused check neither drops nor replaces the set.
    EXPECT_EQ(block->GetParams(), good);
}

TEST(HXBlock, CacheThatCannotBeBuiltLeavesTheOldOneWhole)
{
    BlockPtr block = Place();
    Evaluate(*block);
    const HXBlockParams* good = block->GetParams();
    // Passes the block's own check, but a text is no value of doubles.
    block->setGrPrmValue(kGain, "'fast'");
    block->EvalDlgPrms(0);
    auto refused = FirstError([&] { block->CheckPrmsAndCreateDlgPrmCache(0); });
    EXPECT_EQ(refused.identifier, "Halvex:BlockParamNotDouble");
    EXPECT_EQ(refused.message, "Parameter 'Gain' must evaluate to a value of class double.");
    EXPECT_EQ(refused.blocks, std::vector<knBlockHandle>{block->getHandle()});
    // Asserted before the value is read. Gain still being 2.5 shows that the old set was not
    // partly overwritten.
    ASSERT_EQ(block->GetParams(), good);
    EXPECT_EQ(block->GetParams()->GetDouble(kGain), 2.5);

    // Gain is made valid again, so the list is the one thing left to refuse. One text entry among
    // the numbers is enough.
    block->setGrPrmValue(kGain, "2");
    block->setGrPrmValue(kValues, "{1, 'a'}");
    block->EvalDlgPrms(0);
    auto listRefused = FirstError([&] { block->CheckPrmsAndCreateDlgPrmCache(0); });
    EXPECT_EQ(listRefused.identifier, "Halvex:BlockParamNotDouble");
    EXPECT_EQ(listRefused.message,
              "Parameter 'Values' must evaluate to a cell array of values of class double.");
    EXPECT_EQ(block->GetParams(), good);
}

// A copy gets its own clone of the parameter set, with itself as owner, but neither the exec block
// nor the injectors of its source.
TEST(HXBlock, CopiesCloneTheCacheForThemselves)
{
    BlockPtr source = Place();
    // The source has no set yet, so there is nothing to clone.
    EXPECT_EQ(BlockPtr(static_cast<TestBlock*>(source->Copy()))->GetParams(), nullptr);

    Evaluate(*source);
    // Linked and given injectors first, so that the source really has what the copy must not take
    // over.
    Linked link(*source);
    source->RegisterParamInjectors();
    BlockPtr copy(static_cast<TestBlock*>(source->Copy()));
    ASSERT_NE(copy->GetParams(), nullptr);
    EXPECT_NE(copy->GetParams(), source->GetParams());
    EXPECT_EQ(copy->GetExecBlock(), nullptr);
    EXPECT_TRUE(copy->GetParamInjectors().empty());
    EXPECT_EQ(copy->GetNumSignalInputs(), 1);
    EXPECT_EQ(dynamic_cast<HXBlockParamsSim*>(copy->GetParams())->GetOwner(), copy.get());

    // Changing the source afterwards must not show in the copy: 9 on one side, still 2.5 on the
    // other.
    source->setGrPrmValue(kGain, "9");
    Evaluate(*source);
    EXPECT_EQ(copy->GetParams()->GetDouble(kGain), 2.5);
    EXPECT_EQ(source->GetParams()->GetDouble(kGain), 9.0);
}

TEST(HXBlock, CopyOutlivesItsSource)
{
    BlockPtr source = Place();
    Evaluate(*source);
    BlockPtr copy(static_cast<TestBlock*>(source->Copy()));
    // Anything the copy still shared with its source would now be dangling when read.
    source.reset();
    EXPECT_EQ(copy->GetParams()->GetDouble(kGain), 2.5);
}

// Follows Gain through its life: 3 from the dialog, 7 set directly at run time, 5 after tuning,
// and back to the dialog value once the link is gone.
TEST(HXBlock, RunTimeParamsAndLiveTunableValues)
{
    BlockPtr block = Place();
    block->setGrPrmValue(kGain, "3");
    Evaluate(*block);
    block->InitOrCheckPreCompileData();
    block->DoPostPropagationTasks();
    // Gain and Offset. They take slots 0 and 1 in the order of the dialog.
    ASSERT_EQ(block->getCompNumRuntimeParams(), 2);
    const KRRunTimePrm* gain = block->getRunTimePrm(0);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->getName(), "Gain");
    EXPECT_EQ(gain->getDialogPrmIdx(), kGain);
    EXPECT_EQ(gain->getData()[0], 3.0);
    EXPECT_EQ(block->getRunTimePrm(1)->getName(), "Offset");
    EXPECT_EQ(block->getRunTimePrm(2), nullptr);  // Capacity is not tunable

    {
        Linked link(*block);
        ASSERT_EQ(block->GetExecBlock(), link.exec.get());
        const HXBlockParams& running = *link.exec->GetParams();
        EXPECT_EQ(running.GetDouble(kGain), 3.0);
        // Sets the run-time value without touching the dialog text. GetDouble follows it through
        // both the exec block's and the block's own set, while GetDesData still gives the
        // evaluated 3.
        block->getRunTimePrm(0)->setValues({7.0});
        EXPECT_EQ(running.GetDouble(kGain), 7.0);
        EXPECT_EQ(block->GetParams()->GetDouble(kGain), 7.0);
        EXPECT_EQ(*running.GetDesData(kGain).GetData(0), 3.0);
        EXPECT_EQ(*running.GetDesData(kCapacity).GetData(0), kInf);

        // Tuning as the host does it, paused: the new text evaluated, checked and applied,
        // then the run-time values refreshed.
        block->setGrPrmValue(kGain, "5");
        Evaluate(*block, 1);
        // The run-time parameter still holds 7 from above, and GetDouble reads that one while
        // linked. Without this refresh the tuned 5 would not be seen.
        block->updateRunTimePrmValues();
        EXPECT_EQ(running.GetDouble(kGain), 5.0);
    }
    // The host execution object went: so did the exec block, and the dialog value is read.
    EXPECT_EQ(block->GetExecBlock(), nullptr);
    // With no exec block the run-time value is ignored, so 8 does not appear and the dialog's 5
    // does.
    block->getRunTimePrm(0)->setValues({8.0});
    EXPECT_EQ(block->GetParams()->GetDouble(kGain), 5.0);
}

TEST(HXBlock, HiddenTunableParameterIsRegisteredWithoutDescriptor)
{
    BlockPtr block = Place();
    block->setGrPrmValue(kShowOutput, "off");
    Evaluate(*block);
    block->DoPostPropagationTasks();
    const KRRunTimePrm* offset = block->getRunTimePrm(1);
    // A hidden Offset keeps its slot, so run-time index 1 stays taken. The entry has no dialog
    // parameter behind it, shown by -1, and empty dimensions.
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->getName(), "Offset");
    EXPECT_EQ(offset->getDialogPrmIdx(), -1);
    EXPECT_EQ(offset->getDims(), (std::vector<int>{0, 0}));
    EXPECT_EQ(block->getRunTimePrm(0)->getDialogPrmIdx(), kGain);
}

TEST(HXBlock, ANewLinkForgetsTheOldExecBlock)
{
    BlockPtr block = Place();
    Evaluate(*block);
    Linked first(*block);
    // Creating another host object is enough to make the block forget its exec block, even though
    // the first link still owns that one and has not been destroyed.
    std::unique_ptr<KRExecBlock> second(block->CreateExecutionBlock());
    EXPECT_EQ(block->GetExecBlock(), nullptr);
}

TEST(HXBlock, PreCompileData)
{
    BlockPtr block = Place();
    Evaluate(*block);
    block->InitOrCheckPreCompileData();
    // The braced list holds copies of both port records, so input and output go through the same
    // checks.
    for (const knPreCompPortData& port : {block->getPreCompInputPort(0), block->getPreCompOutputPort(0)}) {
        EXPECT_EQ(port.dataType, 0);
        EXPECT_EQ(port.complexity, 0);
        EXPECT_EQ(port.frameData, 0);
        EXPECT_EQ(port.dims, KrDims(std::vector<int>{1}));
    }
    EXPECT_FALSE(block->getPreCompInputPort(0).directFeedthrough);
    EXPECT_FALSE(block->getPreCompInputScalarExpansion());
    ASSERT_EQ(block->getPreCompNumSampleTimes(), 1);
    EXPECT_TRUE(knIsZOHContinuousTs(block->getPreCompSampleTime(0)));
}

TEST(HXBlock, DataTypeProposals)
{
    BlockPtr block = Place();
    Evaluate(*block);
    block->InitOrCheckPreCompileData();
    block->initCompiledDataFromPreComp();
    block->resetCompiledData();
    // Setting the input's type also sets the output's.
    block->setCompInputPortDataTypeFcn(0, 0);
    EXPECT_EQ(block->getCompOutputPort(0).dataType, 0);  // spread to every non-boolean port

    block->setCompOutputPortDataTypeFcn(0, 9);  // function call: the ports keep their type
    EXPECT_EQ(block->getCompInputPort(0).dataType, 0);

    // A refused type raises and leaves both ports as they were, so each round starts from the same
    // state.
    for (int refused : {1, 3, 8}) {
        try {
            block->setCompOutputPortDataTypeFcn(0, refused);
            ADD_FAILURE() << refused;
        } catch (const KRSVErrorException& e) {
            const knsvDiagnosticItem& item = e.errorQueue().items().at(0);
            EXPECT_EQ(item.identifier, "Halvex:UnsupportedDataType");
            // The message counts ports from 1, whereas the call above names the same port as 0.
            EXPECT_EQ(item.message, "Data type " + std::to_string(refused) +
                                        " proposed for output port 1 of block 'Test Block' is "
                                        "not supported: its signals carry doubles only.");
            EXPECT_EQ(item.blocks, std::vector<knBlockHandle>{block->getHandle()});
        }
        EXPECT_EQ(block->getCompInputPort(0).dataType, 0);
        EXPECT_EQ(block->getCompOutputPort(0).dataType, 0);
    }
}

TEST(HXBlock, InjectorsBelongToTheBlockUntilDeleted)
{
    BlockPtr block = Place();
    Evaluate(*block);
    block->RegisterParamInjectors();
    const auto& injectors = block->GetParamInjectors();
    // A flag and an option index are written as integers, a double with 16 decimals in exponent
    // form, infinity as INF and a string as typed. The cell array yields just 0, not its contents.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ShowOutput", "1"},
        {"StatNumberDeparted", "1"},
        {"Gain", "2.5000000000000000e+00"},
        {"Capacity", "INF"},
        {"Offset", "0.0000000000000000e+00"},
        {"Title", "Queue length, len"},
        {"Values", "0"},
    };
    // Asserted because the loop indexes both lists together.
    ASSERT_EQ(injectors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(injectors[i]->GetName(), expected[i].first);
        EXPECT_EQ(injectors[i]->GetValueText(), expected[i].second);
    }
    BlockPtr other = Place();
    Evaluate(*other);
    other->RegisterParamInjectors();
    other.reset();  // destroyed without DeleteParamInjectors: the sanitizer build sees no leak
    block->DeleteParamInjectors();
    EXPECT_TRUE(block->GetParamInjectors().empty());
}

// A decimal comma, as some hosts set process-wide.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(HXBlock, DialogValueSetters)
{
    BlockPtr block = Place();
    block->SetBooleanDialogValue(kShowOutput, false);
    EXPECT_EQ(block->getGrPrmValue(kShowOutput), "off");
    EXPECT_FALSE(block->GetBooleanDialogValue(kShowOutput));
    block->SetBooleanDialogValue(kShowOutput, true);
    EXPECT_EQ(block->getGrPrmValue(kShowOutput), "on");

    // Stored as the option's label, although it is set and read back by index. The options run
    // from 0 to 2, so asking for 3 raises.
    block->SetEnumDialogValue(kStat, 2);
    EXPECT_EQ(block->getGrPrmValue(kStat), "Upon stop or pause");
    EXPECT_EQ(block->GetEnumDialogValue(kStat), 2);
    EXPECT_EQ(block->GetEnumItemString(kStat, 0), "Off");
    EXPECT_EQ(FirstError([&] { block->GetEnumItemString(kStat, 3); }).identifier, "HalvexDDv2:BlockError");

    // The locale takes ownership of the facet. The setter must still write a point, as a text such
    // as 0,5 would no longer be the number 0.5 when evaluated.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    // Six significant digits are kept, so 1234567 becomes 1.23457e+06 and does not read back
    // exactly.
    const struct {
        double value;
        const char* text;
    } doubles[] = {{0.5, "0.5"}, {1234567.0, "1.23457e+06"}, {1e-7, "1e-07"}, {-kInf, "-inf"}};
    for (const auto& d : doubles) {
        block->SetDoubleDialogValue(kGain, d.value);
        EXPECT_EQ(block->getGrPrmValue(kGain), d.text);
    }
    // The global locale belongs to the whole process, so it is restored before anything else
    // formats a number.
    std::locale::global(previous);

    block->SetStringDialogValue(kTitle, " two  words ");
    EXPECT_EQ(block->GetStringDialogValue(kTitle), " two  words ");
}

TEST(HXBlock, PortVisibility)
{
    BlockPtr block = Place();
    block->ShowLogicalInputPorts(0);
    EXPECT_EQ(block->getGrNumInputPorts(), 0);
    // With its port hidden, a logical port has no graphical index and gives -1. Showing one port
    // again brings index 0 back.
    EXPECT_EQ(block->getGrInpPortIdxFromLogicalInpPortIdx(0), -1);
    block->ShowLogicalInputPorts(1);
    EXPECT_EQ(block->getGrInpPortIdxFromLogicalInpPortIdx(0), 0);
}

// A creation that fails halfway must return null, free the block it had begun and report one
// warning.
TEST(HXBlock, PrototypeWhoseDialogStateCannotBeMadeIsNotReturned)
{
    // Cleared first so that the count of one below belongs to this test alone.
    knsvClearReportedWarnings();
    // Compared with the count afterwards, which would be higher if the unfinished block had been
    // left behind.
    const std::size_t before = KRRootBlock::getNumAllocatedBlocks();
    knSetDynamicInfoCreationFailures(1);
    EXPECT_EQ(TestBlock::CreatePrototype("FrameworkTestBlockWithoutMemory"), nullptr);
    EXPECT_EQ(KRRootBlock::getNumAllocatedBlocks(), before);
    ASSERT_EQ(knsvReportedWarnings().size(), 1u);
    EXPECT_EQ(knsvReportedWarnings()[0].identifier, knErrorMCF(0)->items.at(0).identifier);
    knsvClearReportedWarnings();
}

// Each line drawn as {from x, from y, to x, to y}.
using Line = std::array<int, 4>;

// Keeps the line operations and drops other kinds, so a test can compare the geometry alone.
std::vector<Line> Lines(const knWindow& window)
{
    std::vector<Line> lines;
    for (const knDrawOp& op : window.displayList())
        if (op.kind == knDrawOpKind::LineTo)
            lines.push_back({op.points.at(0).x, op.points.at(0).y, op.points.at(1).x, op.points.at(1).y});
    return lines;
}

TEST(HXBlock, PlotInIcon)
{
    // 200 by 100: the plot is 120 by 60, the axes start at (44, 98).
    const knRect rect{10, 20, 110, 220};
    // The plot itself spans x from 60 to 180 and y from 90 up to 30. Without normalising, a value
    // v lies at y = 90 - 60 * v, so 0.5 is drawn at 60. Normalised, the smallest value goes to 90
    // and the largest to 30.
    const Line yAxis{44, 98, 44, 23}, xAxis{44, 98, 194, 98};
    // A staircase gives each value a step of its own: three values over 120 make steps of 40.
    // Joined lines need one interval fewer than values, so two values span the full 120. Each
    // curve starts at the lower left corner (60, 90), hence the first line of no length when the
    // first value lies at the bottom.
    const struct {
        const char* name;
        std::vector<double> values;
        bool staircase, normalise, x, y;
        std::vector<Line> lines;
    } cases[] = {
        {"staircase", {0.0, 1.0, 0.5}, true, false, true, true,
         {yAxis, xAxis, {60, 90, 60, 90}, {60, 90, 100, 90}, {100, 90, 100, 30},
          {100, 30, 140, 30}, {140, 30, 140, 60}, {140, 60, 180, 60}}},
        {"lines, normalised", {2.0, 4.0}, false, true, false, false,
         {{60, 90, 60, 90}, {60, 90, 120, 30}}},
        {"equal values normalised: flat at the middle", {5.0, 5.0}, false, true, false, false,
         {{60, 90, 60, 60}, {60, 60, 120, 60}}},
        {"no values: the axes only", {}, true, true, true, true, {yAxis, xAxis}},
        {"nothing asked", {}, true, false, false, false, {}},
    };
    for (const auto& c : cases) {
        knWindow window(rect);
        HXBlock::DrawPlotInIcon(&window, rect, c.values.data(), static_cast<int>(c.values.size()),
                                c.staircase, c.normalise, c.x, c.y);
        EXPECT_EQ(Lines(window), c.lines) << c.name;
    }
}

TEST(HXBlock, IconIsDrawn)
{
    BlockPtr block = Place();
    knWindow window(knRect{0, 0, 60, 80});
    block->Draw(&window, window.iconRect());
    // Only the number of lines is checked here; the coordinates are covered by the plot test
    // above.
    EXPECT_EQ(Lines(window).size(), 8u);
    EXPECT_NE(window.toSvg().find("<svg"), std::string::npos);
}

}  // namespace
