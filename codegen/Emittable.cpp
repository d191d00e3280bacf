/*
 * Builds the C text of the tables from the inside out: elements append a line ending in a comma
 * and newline, records wrap their elements in braces, and tables wrap their records in an array.
 * The closing step at each level swaps the last comma and newline for its own ending.
 * EmitTargetFile collects one table at a time in a string, so a table that raises halfway leaves
 * nothing of itself in the stream.
 */
#include "codegen/Emittable.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <cstdio>
#include <iomanip>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// Longer names are written whole, without padding.
constexpr int kNameWidth = 12;

template <class T>
std::string Formatted(const T& value, bool scientific)
{
    std::ostringstream stream;
    // The global locale could bring in a decimal comma or digit grouping, which would not be valid
    // C.
    stream.imbue(std::locale::classic());
    // 16 digits after the point make 17 significant ones, enough to read back the same double: 0.1
    // becomes 1.0000000000000001e-01.
    if (scientific)
        stream << std::scientific << std::setprecision(16);
    stream << value;
    return stream.str();
}

// The caller's ",\n" gives way to the closing text.
void ReplaceLastTwo(std::string& out, const char* closing)
{
    // Only the length is tested, so at least one item must have been appended before the call.
    if (out.size() < 2)
        ThrowEmitterError();
    out.resize(out.size() - 2);
    out += closing;
}
}  // namespace

void ThrowEmitterError()
{
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg("Halvex:SerializationEmitterError",
                                         "Internal error during serialization"),
        nullptr);
}

std::string CStringLiteral(const std::string& text)
{
    std::string literal = "\"";
    // Unsigned, so that bytes from 0x80 up stay positive: 0xE9 becomes \351.
    for (unsigned char c : text) {
        if (c == '\\' || c == '"' || c == '?') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c == '\n') {
            literal += "\\n";
        } else if (c >= 0x20 && c < 0x7f) {
            literal += static_cast<char>(c);
        } else {
            // Always three digits, so that a digit after it cannot lengthen the escape.
            char octal[5];
            // Five characters hold the backslash, three digits (377 at most) and the terminator.
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
            literal += octal;
        }
    }
    return literal + '"';
}

void EmittableBase::Emit(std::string& out) const
{
    out += "\n    /* ";
    if (name_.size() < kNameWidth)
        out.append(kNameWidth - name_.size(), ' ');
    out += name_;
    out += " */    ";
    out += GetValueText();
    out += ",\n";
}

// A further value type needs its own specialisation here and its declaration in the header.
template <>
std::string Emittable<double>::GetValueText() const { return Formatted(value_, true); }
template <>
std::string Emittable<std::size_t>::GetValueText() const { return Formatted(value_, false); }
template <>
std::string Emittable<int>::GetValueText() const { return Formatted(value_, false); }
template <>
std::string Emittable<std::string>::GetValueText() const { return CStringLiteral(value_); }

EmittableRecord::EmittableRecord(std::string typeName, std::size_t size)
    : typeName_(std::move(typeName)), elements_(size)
{
}

void EmittableRecord::SetElement(std::size_t slot, std::unique_ptr<EmittableBase> element)
{
    // A slot beyond the record's size throws std::out_of_range.
    elements_.at(slot) = std::move(element);
}

void EmittableRecord::Emit(std::string& out) const
{
    out += "    {";
    for (const auto& element : elements_) {
        // C initialisers go by position, so a skipped slot would shift the later values into the
        // wrong fields.
        if (element == nullptr)
            ThrowEmitterError();
        element->Emit(out);
    }
    ReplaceLastTwo(out, "    },\n");
}

void EmittableTable::EmitCount(std::string& out) const
{
    out += "static size_t numOfElem_" + variableName_ + " = " +
           Formatted(records_.size(), false) + ";\n";
}

void EmittableTable::Emit(std::string& out) const
{
    EmitCount(out);
    // An empty initialiser list is not portable C, so a null pointer with a count of 0 stands for
    // no records.
    if (records_.empty()) {
        out += "static " + recordType_ + "  *" + variableName_ + " = 0; \n\n";
        return;
    }
    out += "static " + recordType_ + " " + variableName_ + " [] = {\n";
    for (const auto& record : records_)
        record->Emit(out);
    ReplaceLastTwo(out, "\n};\n\n");
}

namespace {
void Write(std::ostream& file, const std::string& text)
{
    // Drops flags left from earlier, so the test below judges this write alone.
    file.clear();
    file << text;
    if (file.fail() || file.bad())
        ThrowEmitterError();
}
}  // namespace

void EmitTargetFile(std::ostream& file, EmittableTable* const* tables, std::size_t count)
{
    Write(file, "/* Halvex target specific file */\n#include \"hx_cg_defs.h\"\n\n");
    std::string staged;
    for (std::size_t i = 0; i < count; ++i) {
        if (tables[i] == nullptr)
            continue;
        staged.clear();
        tables[i]->Emit(staged);
        // The tables are used up: writing them again would give counts of 0.
        tables[i]->Clear();
        Write(file, staged);
    }
    // Buffered text may fail only when flushed, so the stream is tested once more.
    file.flush();
    if (file.fail() || file.bad())
        ThrowEmitterError();
}
