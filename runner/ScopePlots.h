// The runner's host environment for signal scopes when plots are asked for: figure windows
// count as shown ("feature"), each scope's figure parameters are checked ("hx_scope_support")
// and its points kept by block path across the batches ("hx_scope"). A scope's figure is due
// once its final batch came (terminate or pause); the figures are drawn after the run, so
// that drawing never slows a run or breaks one off.
#pragma once

#include "GnuplotPlot.h"
#include "ModelRun.h"

#include <map>
#include <string>
#include <vector>

class KRModel;
class KRRootBlock;
struct zxArray_tag;

namespace hxrun {

class ScopePlots {
public:
    // Installs the three functions until destroyed; the model must outlive this object. The
    // stand-in host's own functions come back afterwards.
    ScopePlots(const KRModel& model, std::string folder);
    ~ScopePlots();
    ScopePlots(const ScopePlots&) = delete;
    ScopePlots& operator=(const ScopePlots&) = delete;

    // Draws folder/<model>-<block>.png and .svg for every scope whose figure is due; a figure
    // that cannot be written adds a warning naming the file. Returns the files written.
    std::vector<std::string> WritePlots(std::vector<RunMessage>& warnings);

private:
    struct Scope {
        ScopePoints points;
        bool due = false;   // the final batch came
    };
    using Array = zxArray_tag;

    void feature(int numOutputs, Array* outputs[], int numInputs, Array* inputs[]);
    void checkScope(int numOutputs, Array* outputs[], int numInputs, Array* inputs[]);
    void receive(int numOutputs, Array* outputs[], int numInputs, Array* inputs[]);
    // The model's block of that path; null when it has none.
    const KRRootBlock* findBlock(const std::string& path) const;

    const KRModel& model_;
    std::string folder_;
    std::map<std::string, Scope> scopes_;   // by block path
};

}  // namespace hxrun
