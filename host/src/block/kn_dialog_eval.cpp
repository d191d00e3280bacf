// Evaluation of a block's dialog texts into evaluated values.
#include <korrin/block/kn_eval.h>
#include <korrin/block/kr_block.h>

#include <new>
#include <string>

namespace {

// The evaluated array of parameter i, or null with a message in error.
zxArray* EvaluateParam(const KRPrmDesc& desc, const std::string& text, std::string& error)
{
    switch (desc.getDerivedType()) {
    case KRPrmDesc::BooleanType:
        // Only these two exact spellings pass, so "On" or "1" is refused.
        if (text != "on" && text != "off") {
            error = "a checkbox is \"on\" or \"off\"";
            return nullptr;
        }
        return zxCreateDoubleScalar(text == "on" ? 1.0 : 0.0);
    case KRPrmDesc::EnumStrType: {
        unsigned int value = 0;
        if (!utEnumStrs_string_to_EnumValue(desc.getEnumStrs(), text.c_str(), &value)) {
            error = "it is not one of the options " + utEnumStrs_labels(desc.getEnumStrs());
            return nullptr;
        }
        // The option value is unsigned, so it goes through int to keep a negative option negative:
        // 0xFFFFFFFF becomes -1.0, where a direct conversion would give 4294967295.0.
        return zxCreateDoubleScalar(static_cast<double>(static_cast<int>(value)));
    }
    default:
        // Literal text bypasses the evaluator, so 1+2 stays a three-character string instead of
        // becoming 3.
        if (desc.hasAttrib(KRPrmAttribs::Literal))
            return zxCreateString(text.c_str());
        zxArray* value = knEvalText(text, error);
        if (value != nullptr && desc.hasAttrib(KRPrmAttribs::EvaluatedList) && !zxIsCell(value)) {
            // A list parameter is a cell array; a single value is a list of one.
            zxArray* cell = zxCreateCellMatrix_730(1, 1);
            if (cell == nullptr) {
                // Nothing else holds the evaluated value yet, so it is destroyed before giving up.
                // No message is set here; EvaluateParams fills in an empty one.
                zxDestroyArray(value);
                return nullptr;
            }
            zxSetCell(cell, 0, value);
            value = cell;
        }
        return value;
    }
}

// Evaluates the parameters whose tunable flag equals the argument and leaves the values of the
// others alone. It goes on after a failure, so one diagnostic carries an item for each parameter
// that failed; null means that none did.
knsvDiagnosticPtr EvaluateParams(KRRootBlock* block, bool tunable)
{
    if (block == nullptr)
        return knsvCreateDiagnosticFromIdAndMsg("Korrin:InvalidBlock", "Dialog parameters are evaluated on a block");
    auto failures = std::make_shared<knsvDiagnostic>();
    const knBlockHandle handle = block->getHandle();
    for (int i = 0; i < block->getGrNumDialogParams(); ++i) {
        const KRPrmDesc* desc = block->getGrPrmDesc(i);
        if (desc->isTunable() != tunable)
            continue;
        const std::string& text = block->getGrPrmValue(i);
        std::string error;
        zxArray* value = EvaluateParam(*desc, text, error);
        block->setGrEvaledDlgPrm(i, value);  // a failure leaves no value
        if (value != nullptr)
            continue;
        // EvaluateParam returns null without a message when an array cannot be created, so an
        // empty error is read as that case.
        if (error.empty())
            error = "out of memory";
        failures->items.push_back({"Korrin:ParameterEvaluationError",
                                   "Error evaluating parameter '" + desc->getName() + "' in block '" +
                                       block->getFullPath() + "': cannot evaluate '" + text + "': " + error,
                                   {handle}});
    }
    return failures->items.empty() ? nullptr : failures;
}
}  // namespace

knsvDiagnosticPtr knEvalBlockNonTunableDlgParamsInZorbel(KRRootBlock* block) { return EvaluateParams(block, false); }

knsvDiagnosticPtr knEvalBlockTunableDlgParamsInZorbel(KRRootBlock* block) { return EvaluateParams(block, true); }
