// The C program the code generator writes, held in memory until it is written: types, values,
// static variables and functions with their bodies. Everything in the text comes from
// identifiers this module made ([A-Za-z0-9_], unique) and from literals it wrote itself, so
// no name or text given from outside can change the program's structure. Only what the roots
// reach is written, so the program has no unused function or variable.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kncg {

// A request the C program cannot take (a wrong type, an unknown name, an open if-block).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Type;
using TypePtr = std::shared_ptr<const Type>;

// Built-in ids are the host's data type numbers: 0 double, 6 int32, 7 uint32, 8 boolean.
class Type {
public:
    enum class Kind { Double, Int32, UInt32, Boolean, Void, String, Pointer, Function };

    static TypePtr builtin(int id);  // null for any other id
    static TypePtr voidType();
    static TypePtr string();
    static TypePtr pointerTo(TypePtr target);
    static TypePtr function(TypePtr result, std::vector<TypePtr> arguments);

    Kind kind() const { return kind_; }
    const TypePtr& target() const { return target_; }  // pointee, or a function's result
    const std::vector<TypePtr>& arguments() const { return arguments_; }
    bool isNumeric() const;
    bool sameAs(const Type& other) const;
    // What C converts without a cast and without a warning.
    bool accepts(const Type& value) const;
    // A declaration of the declarator ("x", "*p", "" for the bare type name).
    std::string declare(const std::string& declarator) const;
    std::string name() const { return declare(""); }

    Type(Kind kind, TypePtr target, std::vector<TypePtr> arguments)
        : kind_(kind), target_(std::move(target)), arguments_(std::move(arguments)) {}

private:
    Kind kind_;
    TypePtr target_;
    std::vector<TypePtr> arguments_;
};

// An expression: its text, its type, whether it names storage, and the variables and
// functions it uses.
struct Expr {
    std::string text;
    TypePtr type;
    bool lvalue = false;
    std::vector<int> uses;  // symbol ids
};

// Literals, exact in any locale: doubles round-trip (17 significant digits; infinities and
// NaN through the macros of <math.h>); texts escape backslash, quote and question mark (no
// trigraph survives), keep printable ASCII and write every other byte as three octal digits.
std::string doubleLiteral(double value);
std::string int32Literal(std::int32_t value);
std::string uint32Literal(std::uint32_t value);
std::string stringLiteral(std::string_view text);
// The same escapes without the quotes, for texts the program prints.
std::string escapeText(std::string_view text);

// The statements of one function, with its locals declared at its top.
class Body {
public:
    void statement(const std::string& text, const std::vector<int>& uses);
    void beginIf(const Expr& condition);
    void endIf();  // raises without an open if
    int openIfs() const { return depth_; }
    bool empty() const { return lines_.empty(); }
    // Every local is marked used at the end, so that one kept for a result nobody reads, or
    // only written, is no warning.
    void addLocal(const std::string& declaration, const std::string& name);
    const std::set<int>& uses() const { return uses_; }
    void write(std::ostream& out) const;

private:
    std::vector<std::string> locals_;      // declarations
    std::vector<std::string> localNames_;
    std::vector<std::string> lines_;
    int depth_ = 0;
    std::set<int> uses_;
};

class Module {
public:
    Module();

    // A safe, unique identifier from any hint (the hint's safe characters, "_" for the others,
    // a number appended when taken).
    std::string identifier(std::string_view hint);

    // Static storage: count elements of a type, zero-initialised.
    int addVariable(std::string_view hint, TypePtr element, int count);
    Expr element(int variable, int index) const;  // an lvalue

    // Functions. An external one comes from a header (or gets its own prototype without one);
    // declaring a name again with the same type gives the same function, with another an error.
    int declareExternal(const std::string& name, const std::string& header, TypePtr type);
    // A target-language function: the target header defines it, so it gets no prototype.
    int declareTarget(const std::string& name, TypePtr type);
    void useHeader(const std::string& header);
    // A function the program defines: void, no arguments, with a body of its own.
    int defineFunction(std::string_view hint, bool isInline);
    // One of the program's own entry points, under its reserved name.
    int defineEntry(const std::string& name);
    Body& body(int function);
    const std::string& functionName(int function) const;
    const TypePtr& functionType(int function) const;
    void setPure(int function, bool pure);
    void setInline(int function, bool isInline);
    std::uint32_t& attributes(int function);  // kept for the callers that mark functions
    // Renames a defined function; only until something has used its name.
    void rename(int function, std::string_view hint);
    Expr address(int function);

    // Emission into a body: a call (a statement for void; a pure function's result is an
    // expression, any other result is kept in a local at once so that the call runs here) and
    // an assignment. Raise Error for wrong arguments.
    Expr call(Body& body, int function, const std::vector<Expr>& arguments);
    void assign(Body& body, const Expr& target, const Expr& value);
    Expr local(Body& body, std::string_view hint, const TypePtr& type);

    // Lines written after the includes of headers and before the variables, in order.
    void addPreamble(const std::string& line) { preamble_.push_back(line); }
    // Writes the program reached from the roots (functions), followed by the trailer.
    void write(std::ostream& out, const std::vector<int>& roots, const std::string& trailer) const;

private:
    struct Symbol {
        std::string name;
        TypePtr type;          // a variable's element type or a function's type
        bool function = false;
        int count = 0;         // variable elements
        std::string header;    // external functions; empty: own prototype
        bool external = false;
        bool target = false;   // defined by the target header
        bool pure = false;
        bool isInline = false;
        bool nameUsed = false;
        std::uint32_t attributes = 0;
        std::unique_ptr<Body> body;  // defined functions
    };
    Symbol& symbol(int id);
    const Symbol& symbol(int id) const;
    int add(Symbol symbol);
    int addExternal(const std::string& name, TypePtr type, const std::string& header, bool target);
    std::set<int> reached(const std::vector<int>& roots) const;

    std::vector<Symbol> symbols_;
    std::set<std::string> taken_;
    std::map<std::string, int> externals_;  // by name
    std::vector<std::string> headers_;      // in the order first used
    std::vector<std::string> preamble_;
};

}  // namespace kncg
