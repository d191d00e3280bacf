/*
 * Describes the scope's dialog, keeps its visible fields in step with the chosen options, and
 * passes the settings on to a run-time block. CreateParamDefList fixes the parameter order that
 * the Param indices rely on, and the dialog, port and default-value methods address parameters by
 * those indices. Checking is delegated to a host function that is given the block's path.
 * CreateExecBlock finally adds what the parameters do not hold: the path and whether figures may
 * be shown.
 */
#include "blocks/SignalScopeBlock.h"

#include "blocks/EntityBlockForm.h"
#include "blocks/SignalScopeExecBlock.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/HXCompSubgraph.h"
#include "framework/HostFunctionCall.h"
#include "framework/SharedParamDefs.h"

namespace {
const char* const kTabs[] = {"Plotting", "Axes", "Figure", "Data History", "Statistics"};
// Each value is the position of its title in kTabs, so a tab added or moved there has to be
// changed here as well.
enum Tab { kPlotting = 0, kAxes = 1, kFigure = 2, kDataHistory = 3, kStatistics = 4 };

const EnumStr kPlotTypes[] = {{"Stair", 0}, {"Stem", 1}, {"Continuous", 2}};
const EnumStr kXInputOptions[] = {{"Event Time", 0}, {"Index", 1}};
const EnumStr kLimitExceededOptions[] = {
    {"Stretch axis limits", 0}, {"Keep axis limits unchanged", 1}, {"Shift axis limits", 2}};
// The one table whose values are not the positions.
const EnumStr kDataStoreOptions[] = {{"Disabled", 0}, {"Limited", 2}, {"Unlimited", 1}};

// The leading numbers are the lengths of the arrays above, written by hand; an option added to an
// array needs its count raised too.
const EnumStrs kPlotTypeTable = {3, kPlotTypes};
const EnumStrs kXInputOptionTable = {2, kXInputOptions};
const EnumStrs kLimitExceededTable = {3, kLimitExceededOptions};
const EnumStrs kDataStoreTable = {3, kDataStoreOptions};

// Line appearance the host environment reads; the library never does.
constexpr std::uint64_t kFigureLineAttribute = 0x8000;

// Hands over the address of the table, not a copy. The tables in this file have static storage, so
// the pointer stays valid for as long as a definition may use it.
HXBlockParamDef* Popup(const char* name, const char* prompt, Tab tab, const EnumStrs& options)
{
    return &(new HXBlockParamDef)->InitPopup(name, prompt, tab, &options, false, kParamItemVersion);
}
HXBlockParamDef* Checkbox(const char* name, const char* prompt, Tab tab)
{
    return &(new HXBlockParamDef)->InitCheckbox(name, prompt, tab, false, kParamItemVersion);
}
HXBlockParamDef* Edit(const char* name, const char* prompt, Tab tab, bool tunable)
{
    return &(new HXBlockParamDef)->InitEdit(name, prompt, tab, tunable, kParamItemVersion);
}
HXBlockParamDef* Literal(const char* name, const char* prompt, Tab tab)
{
    return &(new HXBlockParamDef)->InitLiteral(name, prompt, tab, false, kParamItemVersion);
}
// Adds the line attribute after Literal has initialized the definition, and files the parameter
// under the Statistics tab.
HXBlockParamDef* LineLiteral(const char* name, const char* prompt)
{
    HXBlockParamDef* definition = Literal(name, prompt, kStatistics);
    definition->AddAttributes(kFigureLineAttribute);
    return definition;
}
}  // namespace

SignalScopeBlock::SignalScopeBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(1);
    SetNumSignalOutputs(1);
}

KRBlock* SignalScopeBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new SignalScopeBlock("SignalScope", context), "Signal Scope", 0, 0,
                          CreateParamDefList());
}

HXBlockParamDefList* SignalScopeBlock::CreateParamDefList()
{
    // The order of the Add calls gives each parameter its index and must match
    // SignalScopeParams::Param: "PlotType" is added first and is 0, "DataPointsLimit" is added
    // seventeenth and is 16. Inserting one in the middle without changing the enum would make
    // every later index read its neighbour's value. The 5 is the number of titles in kTabs.
    auto* list = new HXBlockParamDefList(
        kTabs, 5, "Display continuous, stair, or stem plots of signals versus time or index.");
    list->Add(Popup("PlotType", "Plot type: ", kPlotting, kPlotTypeTable));
    list->Add(Popup("XInputOptionSignal", "X value from:", kPlotting, kXInputOptionTable));
    list->Add(Checkbox("OpenScopeAtSimStart", "Open scope at start of simulation", kPlotting));
    list->Add(Edit("XMax", "Initial X axis upper limit:", kAxes, true));
    list->Add(Edit("XMin", "Initial X axis lower limit:", kAxes, true));
    list->Add(Popup("XLimitExceededOption", "If X value is beyond limit: ", kAxes,
                    kLimitExceededTable));
    list->Add(Edit("YMax", "Initial Y axis upper limit:", kAxes, true));
    list->Add(Edit("YMin", "Initial Y axis lower limit:", kAxes, true));
    list->Add(Popup("YLimitExceededOption", "If Y value is beyond limit: ", kAxes,
                    kLimitExceededTable));
    list->Add(Checkbox("AxisGrid", "Show grid", kAxes));
    list->Add(Literal("Title", "Title:", kFigure));
    list->Add(Literal("XLabel", "X label:", kFigure));
    list->Add(Literal("YLabel", "Y label:", kFigure));
    list->Add(Literal("PositionFigure", "Figure Position:", kFigure));
    list->Add(Checkbox("ShowCountPlotted", "Show number of points", kFigure));
    list->Add(Popup("DataStoreOption", "Store data when scope is closed:", kDataHistory,
                    kDataStoreTable));
    list->Add(Edit("DataPointsLimit", "Limit data points to: ", kDataHistory, false));
    // Starts from the shared definition of the departed count and replaces its name and prompt, so
    // the remaining settings stay those of the shared one. It sits between "DataPointsLimit" and
    // "LineDisables" to get index 17.
    HXBlockParamDef* count = MakeStatNumberDepartedParamDef(kStatistics, kParamItemVersion);
    count->SetName("StatNumberArrived");
    count->SetPrompt("Number of points received, #c");
    list->Add(count);
    list->Add(LineLiteral("LineDisables", "Line visibility:"));
    list->Add(LineLiteral("LineColors", "Line colors:"));
    list->Add(LineLiteral("LineStyles", "Line styles:"));
    list->Add(LineLiteral("LineMarkers", "Line markers:"));
    // Built as an ordinary checkbox and then given the same attribute as the four line parameters
    // before it.
    HXBlockParamDef* toolbar = Checkbox("ShowToolbar", "Show Toolbar", kStatistics);
    toolbar->AddAttributes(kFigureLineAttribute);
    list->Add(toolbar);
    return list;
}

KRBlock* SignalScopeBlock::Copy() const { return new SignalScopeBlock(*this); }

void SignalScopeBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect, {"sigScope.jpg", {"in"}, {"#c"}, nullptr, nullptr});
}

void SignalScopeBlock::DialogCallback(int item)
{
    // Only this popup decides whether another field shows, so other items skip the step; the
    // intrinsic update runs for every item.
    if (item == kDataStoreOption)
        ShowDataPointsLimit();
    UpdateIntrinsicDialogVisibles(this);
}

void SignalScopeBlock::ShowDataPointsLimit()
{
    // The dialog reports the option's position; "Limited" is the second option but value 2.
    const int position = GetEnumDialogValue(kDataStoreOption);
    // Translates position to value before comparing. Position 1 gives value 2, which is
    // kStoreLimited, and the limit shows; position 2 gives value 1 and hides it. Comparing the
    // position itself would show the limit for "Unlimited". The position must lie between 0 and 2,
    // the bounds of the table.
    setGrPrmVisible(kDataPointsLimit, kDataStoreOptions[position].value == kStoreLimited);
}

void SignalScopeBlock::CheckParams(const EvaluatedParamList&)
{
    // The evaluated parameters passed in are not used: the host function receives just an action
    // name and the block's full path.
    ZxArrayList arrays;
    zxArray* arguments[2] = {arrays.AddString("ParamChkAndFigureUpdate"),
                             arrays.AddStdString(getFullPath())};
    // Requests no results, since the answer is the diagnostic alone. The call returns a failure
    // instead of throwing it, which leaves the decision to raise to the test below.
    const knsvDiagnosticPtr failure =
        CallHostFunctionNoThrow(arrays, 0, nullptr, 2, arguments, "hx_scope_support");
    // A null diagnostic and one without items both count as acceptance.
    if (failure != nullptr && knsvGetNumItemsInDiagnostic(failure) > 0)
        knsvThrowIExceptionFromDiagnostic(failure, nullptr);
}

void SignalScopeBlock::ApplyParams(HXBlockParams* params)
{
    // Any setting other than 0 shows the count port, so the port appears and disappears with the
    // statistic.
    setLogicalOutPortShown(0, params->GetInt(kStatNumberArrived) != 0);
    setLogicalInpPortShown(0, true);
}

HXExecBlock* SignalScopeBlock::CreateExecBlock()
{
    // The path and the figure flag have to be set before ConnectPorts runs on the new block,
    // because that method already tests the flag and sends the path with its first command.
    SignalScopeExecBlock* execBlock = CreateExecBlockFromDialog<SignalScopeExecBlock>(*this);
    execBlock->SetBlockPath(getFullPath());
    const HXCompSubgraph* subgraph = HXCompSubgraph::FindHolding(this);
    // A block held by no compile subgraph gets figures disabled rather than a null dereference.
    execBlock->SetFiguresEnabled(subgraph != nullptr && subgraph->GetFigureWindowFlag());
    return execBlock;
}

void SignalScopeBlock::SetDefaultDialogValues()
{
    // Popups are set by position, not by value. The two agree in the other tables, so their enum
    // constants can be used directly; the data store popup is the exception.
    SetEnumDialogValue(kPlotType, 0);
    SetEnumDialogValue(kXInputOptionSignal, kXFromEventTime);
    SetBooleanDialogValue(kOpenScopeAtSimStart, true);
    SetDoubleDialogValue(kXMax, 10);
    SetDoubleDialogValue(kXMin, 0);
    SetEnumDialogValue(kXLimitExceededOption, kStretchLimits);
    SetDoubleDialogValue(kYMax, 10);
    SetDoubleDialogValue(kYMin, 0);
    SetEnumDialogValue(kYLimitExceededOption, kStretchLimits);
    SetBooleanDialogValue(kAxisGrid, true);
    SetStringDialogValue(kTitle, " ");
    SetStringDialogValue(kXLabel, " ");
    SetStringDialogValue(kYLabel, "Time");
    SetStringDialogValue(kPositionFigure, "hx_figureposition([5 60 25 25])");
    SetBooleanDialogValue(kShowCountPlotted, false);
    SetEnumDialogValue(kDataStoreOption, 2);  // "Unlimited", the third option
    SetDoubleDialogValue(kDataPointsLimit, 10000);
    SetEnumDialogValue(kStatNumberArrived, 0);
    SetStringDialogValue(kLineDisables, " ");
    SetStringDialogValue(kLineColors, "b");
    SetStringDialogValue(kLineStyles, "-");
    SetStringDialogValue(kLineMarkers, ".");
    SetBooleanDialogValue(kShowToolbar, true);
    // Has to follow the setting of the data store option, whose position it reads back. With the
    // default "Unlimited" it hides the limit, though 10000 remains stored in it.
    ShowDataPointsLimit();
}
