// A small domain block for the host's block tests: three logical signal inputs (graphical order
// as registered), two outputs, one entity port on each side, and a dialog with a checkbox, a
// popup, a non-tunable edit, a tunable edit, a literal and an evaluated list.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/block/kr_block.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TestHostBlock : public DomainBlock {
public:
    enum Param { kCheckbox, kPopup, kEdit, kTunable, kLiteral, kList, kNumParams };

    // A prototype-like block: ports registered and finalised, dialog installed, default texts.
    TestHostBlock();
    TestHostBlock(const TestHostBlock& other) = default;

    KRBlock* Copy() const override { return new TestHostBlock(*this); }
    const char* GetDomainName() const override { return "TestDomain"; }
    // Frame, image, a label on each logical port and entity port, a bolt polygon and a text.
    void Draw(knWindow* window, const knRect& iconRect) override;

    // The dialog shared by every block of the type; lives for the process.
    static KRPrmDescList& Dialog();
    static const EnumStrs& PopupOptions();  // "Off" 0, "On" 1, "Upon stop or pause" 2
};

// Runs operation and returns the diagnostic it raised; fails the test when it raises nothing.
template <class Operation>
knsvDiagnostic RaisedBy(Operation operation)
{
    try {
        operation();
    } catch (const knsvDiagnosticException& e) {
        return e.diagnostic();
    }
    ADD_FAILURE() << "nothing was raised";
    return {};
}

// The identifier of the first item, or "" for a diagnostic without items.
inline std::string FirstId(const knsvDiagnostic& d) { return d.items.empty() ? "" : d.items[0].identifier; }
