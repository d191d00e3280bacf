// The subgraph's tables as the generated C file holds them: elements (one initialiser each),
// records (one row of elements) and tables (one C array of records), written in the one format
// the run-time's record layouts in hx_cg_defs.h read. Each level owns what it holds.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// Text as a C string literal that nothing can break out of: backslash, double quote and
// question mark (trigraphs) escaped, a newline as \n, every other byte outside printable
// ASCII as a three-digit octal escape.
std::string CStringLiteral(const std::string& text);

class EmittableBase {
public:
    explicit EmittableBase(std::string name) : name_(std::move(name)) {}
    EmittableBase(const EmittableBase&) = delete;
    EmittableBase& operator=(const EmittableBase&) = delete;
    virtual ~EmittableBase() = default;

    // The element's C initialiser.
    virtual std::string GetValueText() const = 0;
    // Newline, the name as a comment right-aligned in 12 characters, the value, ",", newline.
    void Emit(std::string& out) const;

    const std::string& GetName() const { return name_; }

private:
    std::string name_;
};

// One value: a double in scientific notation with 16 digits after the point, integers in
// decimal, text as a C string literal.
template <class T>
class Emittable final : public EmittableBase {
public:
    Emittable(std::string name, T value) : EmittableBase(std::move(name)), value_(std::move(value)) {}
    std::string GetValueText() const override;

private:
    T value_;
};

template <> std::string Emittable<double>::GetValueText() const;
template <> std::string Emittable<std::size_t>::GetValueText() const;
template <> std::string Emittable<int>::GetValueText() const;
template <> std::string Emittable<std::string>::GetValueText() const;

// A pointer the run-time fills in: always 0.
class DataNull final : public EmittableBase {
public:
    using EmittableBase::EmittableBase;
    std::string GetValueText() const override { return "0"; }
};

class EmittableRecord {
public:
    // size empty slots, each to be filled before the record is written.
    EmittableRecord(std::string typeName, std::size_t size);

    // Takes the element; a slot filled again drops the earlier one.
    void SetElement(std::size_t slot, std::unique_ptr<EmittableBase> element);
    // "    {", the elements, and the last element's ",\n" replaced by "    },\n". An empty
    // slot raises the emitter's error.
    void Emit(std::string& out) const;

    const std::string& GetTypeName() const { return typeName_; }
    std::size_t GetSize() const { return elements_.size(); }
    const EmittableBase* GetElement(std::size_t slot) const { return elements_.at(slot).get(); }

private:
    std::string typeName_;  // not written
    std::vector<std::unique_ptr<EmittableBase>> elements_;
};

class EmittableTable {
public:
    EmittableTable(std::string recordType, std::string variableName)
        : recordType_(std::move(recordType)), variableName_(std::move(variableName)) {}

    void Add(std::unique_ptr<EmittableRecord> record) { records_.push_back(std::move(record)); }
    void Clear() { records_.clear(); }

    // "static size_t numOfElem_<variable> = <count>;" and a newline.
    void EmitCount(std::string& out) const;
    // The count line, then the array of records, or the null pointer of the empty form.
    void Emit(std::string& out) const;

    std::size_t GetCount() const { return records_.size(); }
    const EmittableRecord& GetRecord(std::size_t i) const { return *records_.at(i); }
    const std::string& GetRecordType() const { return recordType_; }
    const std::string& GetVariableName() const { return variableName_; }

private:
    std::string recordType_;    // the C struct name
    std::string variableName_;  // the C array's name
    std::vector<std::unique_ptr<EmittableRecord>> records_;
};

// The banner, the include line and every non-null table in list order. Each table is staged
// whole, cleared, then copied to the stream; a stream failure, also one of a file that did
// not open, raises "Halvex:SerializationEmitterError".
void EmitTargetFile(std::ostream& file, EmittableTable* const* tables, std::size_t count);

// The emitter's error; never returns.
[[noreturn]] void ThrowEmitterError();
