#include "BlockReference.h"

#include "ModelBuild.h"
#include "ModelDescription.h"
#include "TextForms.h"

#include <korrin/block/kn_draw.h>
#include <korrin/block/kr_block.h>
#include <korrin/block/kr_prm_desc.h>
#include <korrin/block/ut_enum_strs.h>
#include <korrin/diagnostics/kn_diagnostics.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace hxrun {

namespace {

std::string Quoted(const std::string& text) { return "\"" + VisibleText(text) + "\""; }

// Display names may break over two lines of the icon; a listing shows them on one.
std::string DisplayName(const KRBlock& prototype)
{
    std::string name = prototype.getGrName();
    std::replace(name.begin(), name.end(), '\n', ' ');
    return VisibleText(name);
}

// The option labels of a popup, in option order; none for other parameters.
std::vector<std::string> OptionsOf(const KRPrmDesc& desc)
{
    std::vector<std::string> options;
    if (const EnumStrs* table = desc.getEnumStrs())
        for (std::uint64_t k = 0; k < table->count; ++k)
            options.emplace_back(table->entries[k].label ? table->entries[k].label : "");
    return options;
}

// Checkboxes and popups are the parameters whose settings can show and hide ports.
std::vector<std::string> ChoicesOf(const KRPrmDesc& desc)
{
    if (desc.getDerivedType() == KRPrmDesc::BooleanType)
        return {"on", "off"};
    return OptionsOf(desc);
}

const char* KindOf(const KRPrmDesc& desc)
{
    switch (desc.getDerivedType()) {
    case KRPrmDesc::BooleanType: return "checkbox";
    case KRPrmDesc::EnumStrType: return "popup";
    default: return "edit";
    }
}

// Where a port sits, in the file's terms: signal ports by logical index, entity ports by
// connection index, each side counted from 0 here and from 1 when printed.
enum class Side { Input, Output, EntityInput, EntityOutput };

struct PortKey {
    Side side;
    int index;
    bool operator<(const PortKey& other) const
    {
        return std::tie(side, index) < std::tie(other.side, other.index);
    }
};

// What one copy of the prototype, with at most one setting changed, shows of its ports.
struct PortView {
    std::map<PortKey, bool> shown;
    std::map<PortKey, std::string> labels;   // of the shown ports that draw one
    std::map<PortKey, bool> fcnCall;         // signal ports of data type 9
};

class Probe {
public:
    explicit Probe(const KRBlock& prototype) : block_(prototype.Copy())
    {
        if (block_)
            block_->setFullPath(prototype.getTypeName());
    }

    bool usable() const { return block_ != nullptr; }
    const KRBlock& block() const { return *block_; }

    // False when the block refuses the setting.
    bool set(int param, const std::string& text)
    {
        try {
            block_->setGrPrmValue(param, text);
            block_->DialogCallback(param);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // The block evaluates its dialog and lays out its ports first, as it does when compiled.
    PortView view() const
    {
        PortView v;
        const bool laidOut = LayOutPorts(*block_);
        for (int i = 0; i < block_->getNumLogicalInpPorts(); ++i)
            v.shown[{Side::Input, i}] = block_->isLogicalInpPortShown(i);
        for (int o = 0; o < block_->getNumLogicalOutPorts(); ++o)
            v.shown[{Side::Output, o}] = block_->isLogicalOutPortShown(o);
        for (int l = 0; l < block_->getGrNumLeftConnectionPorts(); ++l)
            v.shown[{Side::EntityInput, l}] = true;
        for (int r = 0; r < block_->getGrNumRightConnectionPorts(); ++r)
            v.shown[{Side::EntityOutput, r}] = true;
        readLabels(v);
        if (laidOut)
            readDataTypes(v);
        return v;
    }

private:
    // The labels the icon draws beside its shown ports.
    void readLabels(PortView& v) const
    {
        knWindow window(knRect{0, 0, 100, 100});
        try {
            block_->Draw(&window, window.iconRect());
        } catch (const std::exception&) {
            return;   // a block that cannot draw here keeps its ports unlabelled
        }
        for (const knDrawOp& op : window.displayList()) {
            if (op.kind != knDrawOpKind::PortLabel || op.text.empty())
                continue;
            switch (op.value) {
            case knInputSide:
                v.labels[{Side::Input, block_->getLogicalInpPortIdxFromGrInpPortIdx(op.value2)}] = op.text;
                break;
            case knOutputSide:
                v.labels[{Side::Output, block_->getLogicalOutPortIdxFromGrOutPortIdx(op.value2)}] = op.text;
                break;
            case knLeftConnectionSide: v.labels[{Side::EntityInput, op.value2}] = op.text; break;
            default: v.labels[{Side::EntityOutput, op.value2}] = op.text; break;
            }
        }
    }

    // Which shown signal ports carry function calls, from the block's pre-compile data.
    void readDataTypes(PortView& v) const
    {
        const int control = block_->getGrControlPort(2);
        for (int g = 0; g < block_->getGrNumInputPorts(); ++g)
            v.fcnCall[{Side::Input, block_->getLogicalInpPortIdxFromGrInpPortIdx(g)}] =
                g == control || block_->getPreCompInputPort(g).dataType == knDataTypeFcnCall;
        for (int g = 0; g < block_->getGrNumOutputPorts(); ++g)
            v.fcnCall[{Side::Output, block_->getLogicalOutPortIdxFromGrOutPortIdx(g)}] =
                block_->getPreCompOutputPort(g).dataType == knDataTypeFcnCall;
    }

    std::unique_ptr<KRBlock> block_;
};

// One setting tried on a copy of the prototype.
struct Variant {
    std::string param;
    std::string option;
    PortView view;
};

std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// "always", "when StatNumberDeparted is \"On\" or \"Upon stop or pause\"", ...
std::string WhenShown(const PortKey& port, const PortView& defaults, const std::vector<Variant>& variants)
{
    const bool byDefault = defaults.shown.count(port) && defaults.shown.at(port);
    std::map<std::string, std::vector<std::string>> changingOptions;   // by parameter, in option order
    std::vector<std::string> order;
    for (const Variant& v : variants) {
        const bool shown = v.view.shown.count(port) && v.view.shown.at(port);
        if (shown == byDefault)
            continue;
        if (!changingOptions.count(v.param))
            order.push_back(v.param);
        changingOptions[v.param].push_back(Quoted(v.option));
    }
    if (order.empty())
        return byDefault ? "always" : "under settings of several parameters together";
    std::vector<std::string> conditions;
    for (const std::string& param : order)
        conditions.push_back(param + " is " + Joined(changingOptions[param], " or "));
    return (byDefault ? "unless " : "when ") + Joined(conditions, (byDefault ? " or " : ", or "));
}

std::string PortName(const PortKey& port, bool fcnCall)
{
    const std::string number = std::to_string(port.index + 1);
    switch (port.side) {
    case Side::Input: return (fcnCall ? "function-call input " : "signal input ") + number;
    case Side::Output: return (fcnCall ? "function-call output " : "signal output ") + number;
    case Side::EntityInput: return "entity input " + number;
    default: return "entity output " + number;
    }
}

}  // namespace

void ListBlockTypes(std::ostream& out, const KRPrototypeTable& types)
{
    const std::vector<std::string> names = types.typeNames();
    std::size_t width = 0;
    for (const std::string& name : names)
        width = std::max(width, name.size());
    for (const std::string& name : names)
        out << VisibleText(name) << std::string(width - name.size() + 2, ' ')
            << DisplayName(types.get(name)) << "\n";
}

void DescribeBlockType(std::ostream& out, const KRPrototypeTable& types, const std::string& typeName)
{
    const KRBlock* prototype = types.find(typeName);
    if (!prototype) {
        std::string known;
        for (const std::string& name : types.typeNames())
            known += (known.empty() ? "" : ", ") + name;
        throw ModelFileError("--describe", "unknown block type \"" + typeName + "\" (known: " + known + ")");
    }
    const Probe defaults(*prototype);
    if (!defaults.usable())
        throw ModelFileError("--describe", "the block type \"" + typeName + "\" cannot be copied");
    const KRBlock& block = defaults.block();

    out << VisibleText(typeName) << " (" << DisplayName(*prototype) << ")\n\nParameters, in dialog order:\n";
    std::vector<Variant> variants;
    for (int i = 0; i < block.getGrNumDialogParams(); ++i) {
        const KRPrmDesc& desc = *block.getGrPrmDesc(i);
        out << "  " << VisibleText(desc.getName()) << "  " << Quoted(block.getGrPrmPrompt(i)) << "  " << KindOf(desc)
            << ", default " << Quoted(block.getGrPrmValue(i));
        const std::vector<std::string> options = OptionsOf(desc);
        if (!options.empty()) {
            std::vector<std::string> quoted;
            for (const std::string& option : options)
                quoted.push_back(Quoted(option));
            out << ", options " << Joined(quoted, ", ");
        }
        out << (desc.isTunable() ? ", tunable" : ", not tunable") << "\n";
        for (const std::string& choice : ChoicesOf(desc)) {
            if (choice == block.getGrPrmValue(i))
                continue;
            Probe probe(*prototype);
            if (probe.set(i, choice))
                variants.push_back({desc.getName(), choice, probe.view()});
        }
    }
    if (block.getGrNumDialogParams() == 0)
        out << "  (none)\n";

    // A port's label and kind are read where it is shown: by default, else under a setting.
    const PortView shownByDefault = defaults.view();
    out << "\nPorts, numbered as the model file writes them (\"block:N\"):\n";
    if (shownByDefault.shown.empty())
        out << "  (none)\n";
    for (const auto& [port, shown] : shownByDefault.shown) {
        std::string label;
        bool fcnCall = false;
        std::vector<const PortView*> views{&shownByDefault};
        for (const Variant& v : variants)
            views.push_back(&v.view);
        for (const PortView* view : views) {
            if (!view->shown.count(port) || !view->shown.at(port))
                continue;
            if (label.empty() && view->labels.count(port))
                label = view->labels.at(port);
            if (view->fcnCall.count(port))
                fcnCall = fcnCall || view->fcnCall.at(port);
        }
        out << "  " << PortName(port, fcnCall) << (label.empty() ? "" : "  " + Quoted(label)) << "  "
            << WhenShown(port, shownByDefault, variants) << "\n";
    }
}

}  // namespace hxrun
