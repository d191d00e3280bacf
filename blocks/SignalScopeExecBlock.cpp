/*
 * Turns input updates into plot points and passes them to the host's plotting function.
 * UpdateScope reads y and x and calls the handler the constructor chose; the handler appends to
 * the two buffers and decides whether a batch is due. Sends of points go through SendPoints, which
 * empties the buffers, and every command ends in CallScope. Flush sends what the handler still
 * holds back.
 */
#include "blocks/SignalScopeExecBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"
#include "core/InputFromMethod.h"
#include "core/ReactiveInportPolicy.h"
#include "framework/HXBlockParams.h"
#include "framework/HostFunctionCall.h"

#include <algorithm>
#include <memory>

namespace {
// A column of the points for "hx_scope".
zxArray* AddColumn(ZxArrayList& arrays, const std::vector<double>& values)
{
    zxArray* column = arrays.AddDoubleMatrix(values.size(), 1, zxREAL);
    std::copy(values.begin(), values.end(), zxGetPr(column));
    return column;
}
}  // namespace

SignalScopeExecBlock::SignalScopeExecBlock(HXExecContext* context,
                                           boost::shared_ptr<HXBlockParams> params,
                                           KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    update_.Set(this, &SignalScopeExecBlock::UpdateScope, "ScopeUpdate");
    // One shifting axis is enough to send every point; the choice is made once and holds for the
    // whole run.
    const bool shifts = GetParams()->GetInt(kXLimitExceededOption) == kShiftLimits ||
                        GetParams()->GetInt(kYLimitExceededOption) == kShiftLimits;
    handler_ =
        shifts ? &SignalScopeExecBlock::SendEveryPoint : &SignalScopeExecBlock::SendDecimated;
}

void SignalScopeExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    if (!figuresEnabled_)
        return;
    // The buffers are still empty here, so both opening calls carry columns without points.
    SendCommand(kOpen);
    SendText(GetParams()->GetBool(kOpenScopeAtSimStart) ? "DesStart" : "CloseFigure");
}

void SignalScopeExecBlock::CreatePolicies(KRBlock*)
{
    HXExecContext& context = *GetExecContext();
    input_ = context.CreateReactiveInportAlwaysActive(this, 0, kUpdateSampleTimeHit, kEdgeEither,
                                                      kExecuteDirect, 0, &update_);
    count_.Create(*this, 0, new Counter, GetParams()->GetInt(kStatNumberArrived));
    // The index source reads count_ at each pull, not now, so it follows the count as it grows.
    if (GetParams()->GetInt(kXInputOptionSignal) != kXFromEventTime)
        x_.reset(new InputFromMethod<SignalScopeExecBlock, double>(
            this, &SignalScopeExecBlock::GetPointIndex));
    else
        x_.reset(new InputFromMethod<HXExecSubgraph, double>(
            &GetSubgraphOrRaise("creates a policy"), &HXExecSubgraph::GetCurrentTime));
}

void SignalScopeExecBlock::Flush()
{
    // Pausing empties the buffers, so a later flush does not send the same points again.
    if (figuresEnabled_)
        SendPoints(kFinalBatch);
    count_.Publish();
}

EventResult SignalScopeExecBlock::UpdateScope(DesEvent* event)
{
    const std::unique_ptr<DesEvent> owned(event);
    const double y = input_->GetValue(true);
    if (GetSubgraph()->AreInitialValuesDone()) {
        // x is taken before the increment: with 4 points counted, index mode gives 5, and only
        // then does the count become 5.
        const double x = x_->GetValue(false);
        if (figuresEnabled_)
            (this->*handler_)(x, y);
        count_.Change().Increment();
    } else {
        // Points of the initial-value pass are drawn but not counted.
        const double x =
            GetParams()->GetInt(kXInputOptionSignal) == kXFromIndex ? 0.0 : x_->GetValue(false);
        if (figuresEnabled_)
            (this->*handler_)(x, y);
    }
    count_.Publish();
    return EventResult::Empty();
}

void SignalScopeExecBlock::SendEveryPoint(double x, double y)
{
    if (!StoresPoints())
        return;
    Append(x, y);
    SendBatch();
}

void SignalScopeExecBlock::SendDecimated(double x, double y)
{
    const bool stores = StoresPoints();
    if (stores)
        Append(x, y);
    // A point that is not yet due stays in the buffers for a later batch.
    if (--countdown_ > 0)
        return;
    // Without storage there is nothing to send; resetting to 0 keeps the countdown from falling
    // further with every update.
    if (!stores) {
        countdown_ = 0;
        return;
    }
    // The wait grows with the count, which does not yet include this point. At 0 counted, 1.5
    // truncates to 1 and the next update sends; at 100, 14 + 1.5 truncates to 15. The added 1.5
    // keeps the wait at 1 or more.
    countdown_ = static_cast<int>(count_.GetValue() * decimation_ + 1.5);
    SendBatch();
}

bool SignalScopeExecBlock::StoresPoints() const
{
    return GetParams()->GetBool(kOpenScopeAtSimStart) ||
           GetParams()->GetInt(kDataStoreOption) != kStoreDisabled;
}

void SignalScopeExecBlock::Append(double x, double y)
{
    // Both buffers grow together, so equal positions form one point.
    ys_.push_back(y);
    xs_.push_back(x);
}

void SignalScopeExecBlock::SendBatch()
{
    SendPoints(GetSubgraph()->AreInitialValuesDone() ? kBatch : kInitialBatch);
}

void SignalScopeExecBlock::SendPoints(Command command)
{
    // Must precede the clearing, since CallScope copies the buffers. They are emptied even when
    // the call returns early, so they cannot grow through a non-interactive run.
    SendCommand(command);
    xs_.clear();
    ys_.clear();
}

void SignalScopeExecBlock::SendCommand(double code)
{
    ZxArrayList arrays;
    CallScope(arrays, arrays.AddDoubleScalar(code));
}

void SignalScopeExecBlock::SendText(const char* text)
{
    ZxArrayList arrays;
    CallScope(arrays, arrays.AddString(text));
}

void SignalScopeExecBlock::CallScope(ZxArrayList& arrays, zxArray* command)
{
    if (!GetExecContext()->IsInteractive())
        return;
    zxArray* arguments[5] = {AddColumn(arrays, xs_), arrays.AddDoubleScalar(0.0),
                             AddColumn(arrays, ys_), command, arrays.AddStdString(path_)};
    // The four results are requested but not read.
    zxArray* results[4] = {};
    const knsvDiagnosticPtr failure =
        CallHostFunctionNoThrow(arrays, 4, results, 5, arguments, "hx_scope");
    if (failure != nullptr && knsvGetNumItemsInDiagnostic(failure) > 0)
        knsvReportAsWarning(failure);
}
