// The Signal Scope at run time. Every update of input 0 "in" runs UpdateScope at once, also
// during the initial-value pass: the point (x, y) goes to the X and Y buffers, which are
// handed to the host environment's "hx_scope" in batches, and output 0 "#c" counts the points
// received after that pass. Schedules no events. Batches go out one per point when an axis
// shifts with its data, else decimated: roughly every seventh of the points counted so far,
// so that a long run makes few calls. With figures disabled, or outside an interactive
// environment, nothing is sent; "#c" counts all the same.
#pragma once

#include "blocks/BlockStatistic.h"
#include "blocks/SignalScopeParams.h"

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InputControlPolicy;
class ReactiveInportPolicy;
class ZxArrayList;
struct zxArray_tag;

class SignalScopeExecBlock : public HXExecBlock, private SignalScopeParams {
public:
    // "hx_scope" command codes.
    enum Command { kOpen = 0, kInitialBatch = 1, kBatch = 2, kFinalBatch = 3 };

    SignalScopeExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock);

    // Opens the figure: command 0, then "DesStart" or "CloseFigure".
    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;
    void Terminate() override { Flush(); }
    void Pause() override { Flush(); }
    // The points not yet sent go out with command 3; "#c" is published.
    virtual void Flush();

    void SetBlockPath(std::string path) { path_ = std::move(path); }
    void SetFiguresEnabled(bool enabled) { figuresEnabled_ = enabled; }
    bool AreFiguresEnabled() const { return figuresEnabled_; }
    // The X value of the next counted point in "Index" mode.
    double GetPointIndex() const { return count_.GetValue() + 1.0; }

private:
    using UpdateHandler = void (SignalScopeExecBlock::*)(double x, double y);

    EventResult UpdateScope(DesEvent* event);
    void SendEveryPoint(double x, double y);
    void SendDecimated(double x, double y);
    // Points are kept while the figure is open or data are stored with it closed.
    bool StoresPoints() const;
    void Append(double x, double y);
    // Command 1 during the initial-value pass, else 2.
    void SendBatch();
    // The buffered points with the command; the buffers are emptied.
    void SendPoints(Command command);
    void SendCommand(double code);
    void SendText(const char* text);
    // X, 0.0, Y, the command, the path; a failure becomes a warning.
    void CallScope(ZxArrayList& arrays, zxArray_tag* command);

    int countdown_ = 1;                // updates left before the next decimated batch
    double decimation_ = 0.14;         // batch size per point counted
    UpdateHandler handler_;
    boost::shared_ptr<ReactiveInportPolicy> input_;  // "in", active in the initial-value pass
    boost::shared_ptr<InputControlPolicy> x_;        // event time or point index
    BlockStatistic count_;                           // "#c"
    EventCallback update_;                           // "ScopeUpdate"
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::string path_;                 // the block's path in the model, names the figure
    bool figuresEnabled_ = false;
};
