/*
 * Builds a C program piece by piece and prints it as text. Variables and functions are entries in
 * one symbol table, known by their index, and an expression carries its C text together with the
 * indexes that text mentions. When an expression goes into a statement, those indexes join the
 * function body's use set, and writing follows these sets from the given roots. Names made from
 * hints share one set of taken names. A function must be declared or defined before it is called,
 * because the call is checked against its type at that moment.
 */
#include "codegen/cg_module.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace kncg {

namespace {
TypePtr make(Type::Kind kind, TypePtr target = nullptr, std::vector<TypePtr> arguments = {})
{
    return std::make_shared<const Type>(kind, std::move(target), std::move(arguments));
}

// C's keywords and the names the program and its target header define: no function or
// variable of the program may take them.
const char* const programNames[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum", "extern",
    "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "_Bool",
    "_Complex", "_Imaginary", "main", "NULL", "HUGE_VAL", "NAN", "INFINITY", "DBL_EPSILON", "int32_t",
    "uint32_t", "size_t", "krRtm", "KrRtm", "KrTask", "krTasks", "krHitTolerance", "krStartRun", "krBeginStep",
    "krEndStep", "krNextStepTime", "krFail", "krPrintText", "krPrintHeader", "krWriteCount", "krWriteNumber", "krLogRow", "krModelStart",
    "krModelInitialize", "krModelOutput", "krModelUpdate", "krModelTerminate", "krModelName", "krLoggerNames",
    "krLoggerNameLengths", "KR_TS_CONTINUOUS", "KR_TS_DISCRETE", "KR_TS_VARIABLE", "KR_TARGET_HX_XRUN",
    "KR_TARGET_HX_TABLES", "KORRIN_TARGET_H", "LibIsSampleHit", "RTMSetVarNextHitTimeTNextMin",
    "hxRuntimeSetupCode", "hxReactivePortOutputCode"};
// Functions of the headers the program includes, which external declarations may name.
const char* const libraryNames[] = {"printf", "fprintf", "putchar", "stdout", "stderr", "floor", "ceil", "fabs",
                                    "hxRTSetup", "hxRegisterOutputPort", "hxRegisterInputPort", "hxInitialize",
                                    "hxIvSetup", "hxIV", "hxInputUpdate", "hxOutput", "hxTerminate"};

// The name ends up between the quotes of an #include line, so a quote, backslash, space or line
// break is refused. A leading slash and ".." are refused too, which keeps the path relative with
// no step to a parent directory: "a/b-c.h" passes, "../b.h" and even "a..b.h" do not.
bool safeHeader(const std::string& header)
{
    if (header.empty() || header.front() == '/' || header.find("..") != std::string::npos)
        return false;
    for (unsigned char c : header)
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '/' && c != '-')
            return false;
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Types

TypePtr Type::builtin(int id)
{
    // The switch below picks by position in this array, so the two must change together. The
    // objects are made once and shared, but types are compared with sameAs, not by pointer.
    static const TypePtr types[] = {make(Kind::Double), make(Kind::Int32), make(Kind::UInt32), make(Kind::Boolean)};
    switch (id) {
    case 0: return types[0];
    case 6: return types[1];
    case 7: return types[2];
    case 8: return types[3];
    default: return nullptr;
    }
}

TypePtr Type::voidType()
{
    static const TypePtr type = make(Kind::Void);
    return type;
}

TypePtr Type::string()
{
    static const TypePtr type = make(Kind::String);
    return type;
}

TypePtr Type::pointerTo(TypePtr target) { return make(Kind::Pointer, std::move(target)); }

TypePtr Type::function(TypePtr result, std::vector<TypePtr> arguments)
{
    return make(Kind::Function, std::move(result), std::move(arguments));
}

bool Type::isNumeric() const
{
    return kind_ == Kind::Double || kind_ == Kind::Int32 || kind_ == Kind::UInt32 || kind_ == Kind::Boolean;
}

bool Type::sameAs(const Type& other) const
{
    if (kind_ != other.kind_ || arguments_.size() != other.arguments_.size())
        return false;
    // Kinds such as Double have no target, so both pointers are tested for null before either is
    // followed.
    if ((target_ == nullptr) != (other.target_ == nullptr) || (target_ && !target_->sameAs(*other.target_)))
        return false;
    for (std::size_t i = 0; i < arguments_.size(); ++i)
        if (!arguments_[i]->sameAs(*other.arguments_[i]))
            return false;
    return true;
}

bool Type::accepts(const Type& value) const
{
    // C converts numbers to each other implicitly, so a double may go to an int32_t and lose its
    // fraction.
    if (isNumeric() && value.isNumeric())
        return true;
    // A void pointer takes a pointer to data but not one to a function, a conversion standard C
    // does not define. The other direction, from void* to a typed pointer, falls through to sameAs
    // and is refused. String is a kind of its own and is refused as well; accepting it would drop
    // its const.
    if (kind_ == Kind::Pointer && value.kind_ == Kind::Pointer && target_->kind_ == Kind::Void &&
        value.target_->kind_ != Kind::Function)
        return true;
    return sameAs(value);
}

// Works from the inside out: each pointer or function layer wraps the declarator and hands it to
// its target, until a basic type puts its name in front. For a pointer to a void function without
// arguments, "f" becomes "*f", then "(*f)(void)", then "void (*f)(void)".
std::string Type::declare(const std::string& declarator) const
{
    const auto joined = [&](const char* base) {
        return declarator.empty() ? std::string(base) : std::string(base) + " " + declarator;
    };
    switch (kind_) {
    case Kind::Double: return joined("double");
    case Kind::Int32: return joined("int32_t");
    case Kind::UInt32: return joined("uint32_t");
    case Kind::Boolean: return joined("char");
    case Kind::Void: return joined("void");
    case Kind::String: return joined("const char*");
    case Kind::Pointer: return target_->declare("*" + declarator);
    case Kind::Function: {
        std::string list;
        for (const TypePtr& argument : arguments_)
            list += (list.empty() ? "" : ", ") + argument->name();
        // The argument list binds tighter than "*", so without the parentheses "*f(void)" would
        // declare a function that returns a pointer.
        const std::string inner =
            !declarator.empty() && declarator.front() == '*' ? "(" + declarator + ")" : declarator;
        return target_->declare(inner + "(" + (list.empty() ? "void" : list) + ")");
    }
    }
    return "";
}

// ---------------------------------------------------------------------------------------------
// Literals

std::string doubleLiteral(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "(-NAN)" : "NAN";
    if (std::isinf(value))
        return value < 0 ? "(-HUGE_VAL)" : "HUGE_VAL";
    char text[64];
    // Formats the magnitude only and leaves the sign to signbit below, so negative zero survives:
    // -0.0 gives "0", then "0.0", then "(-0.0)".
    const auto [end, ec] = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::general, 17);
    std::string digits(text, end);
    // Digits alone would be an integer constant in C, and a quotient of two such literals would be
    // an integer division. So 3 becomes "3.0", while "1e+20" already reads as a double.
    if (digits.find_first_of(".e") == std::string::npos)
        digits += ".0";
    // The parentheses keep the minus sign apart from an operator before it; two adjacent minus
    // signs would read as a decrement.
    return std::signbit(value) ? "(-" + digits + ")" : digits;
}

std::string int32Literal(std::int32_t value)
{
    // C reads -2147483648 as a minus applied to 2147483648, which does not fit a 32-bit int and so
    // gets a wider type. The subtraction stays within int throughout.
    if (value == std::numeric_limits<std::int32_t>::min())
        return "(-2147483647 - 1)";
    return value < 0 ? "(" + std::to_string(value) + ")" : std::to_string(value);
}

std::string uint32Literal(std::uint32_t value) { return std::to_string(value) + "U"; }

std::string escapeText(std::string_view text)
{
    std::string escaped;
    for (unsigned char c : text) {
        if (c == '\\' || c == '"' || c == '?') {
            escaped += '\\';
            escaped += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            escaped += static_cast<char>(c);
        } else {
            // An octal escape ends after three digits at the latest, so a digit that follows in
            // the text cannot be absorbed into it. Byte 233 gives 3, 5 and 1, hence \351.
            escaped += '\\';
            escaped += static_cast<char>('0' + (c >> 6));
            escaped += static_cast<char>('0' + ((c >> 3) & 7));
            escaped += static_cast<char>('0' + (c & 7));
        }
    }
    return escaped;
}

std::string stringLiteral(std::string_view text) { return "\"" + escapeText(text) + "\""; }

// ---------------------------------------------------------------------------------------------
// Bodies

void Body::statement(const std::string& text, const std::vector<int>& uses)
{
    // A line at depth 0 is indented by 4 spaces, one inside a single open if by 8.
    lines_.push_back(std::string(4 * (depth_ + 1), ' ') + text);
    uses_.insert(uses.begin(), uses.end());
}

void Body::beginIf(const Expr& condition)
{
    // The opening line is written before the depth grows, and endIf lowers the depth before
    // writing its brace, so the two line up. Each beginIf needs its endIf before the body is
    // written, since write adds no closing braces.
    statement("if (" + condition.text + ") {", condition.uses);
    ++depth_;
}

void Body::endIf()
{
    if (depth_ == 0)
        throw Error("There is no if-block to end.");
    --depth_;
    statement("}", {});
}

void Body::addLocal(const std::string& declaration, const std::string& name)
{
    locals_.push_back(declaration);
    localNames_.push_back(name);
}

void Body::write(std::ostream& out) const
{
    // Locals are declared ahead of the statements, outside any if-block, so a result kept inside a
    // block can still be read after it.
    for (const std::string& local : locals_)
        out << "    " << local << "\n";
    for (const std::string& line : lines_)
        out << line << "\n";
    for (const std::string& name : localNames_)
        out << "    (void)" << name << ";\n";
}

// ---------------------------------------------------------------------------------------------
// Module

Module::Module()
{
    // Reserving both lists up front means a hint such as "int" or "floor" comes out as "int_2" or
    // "floor_2".
    taken_.insert(std::begin(programNames), std::end(programNames));
    taken_.insert(std::begin(libraryNames), std::end(libraryNames));
}

std::string Module::identifier(std::string_view hint)
{
    std::string base;
    // The test against 0x80 is needed because isalnum may accept higher bytes in some locales.
    // Each replaced byte gives one underscore, so a two-byte UTF-8 character gives two.
    for (unsigned char c : hint)
        base += std::isalnum(c) && c < 0x80 ? static_cast<char>(c) : '_';
    // An empty hint becomes "x" and "2nd" becomes "x2nd", since a C name cannot be empty or start
    // with a digit.
    if (base.empty() || std::isdigit(static_cast<unsigned char>(base.front())))
        base = "x" + base;
    // Names beginning with an underscore belong to the C implementation.
    if (base.front() == '_')
        base = "x" + base;
    std::string name = base;
    // The insert both tests and reserves the name, so asking twice with the hint "gain" gives
    // "gain" and then "gain_2".
    for (int n = 2; !taken_.insert(name).second; ++n)
        name = base + "_" + std::to_string(n);
    return name;
}

// An id is an index into symbols_. A bad one makes at() throw std::out_of_range rather than Error,
// and a negative id turns into a huge index and ends the same way.
Module::Symbol& Module::symbol(int id) { return symbols_.at(static_cast<std::size_t>(id)); }
const Module::Symbol& Module::symbol(int id) const { return symbols_.at(static_cast<std::size_t>(id)); }

int Module::add(Symbol s)
{
    // Symbols are appended and not removed, so ids stay valid. References to a Symbol do not,
    // because the vector may move its elements when it grows.
    symbols_.push_back(std::move(s));
    return static_cast<int>(symbols_.size()) - 1;
}

int Module::addVariable(std::string_view hint, TypePtr element, int count)
{
    if (!element || element->kind() == Type::Kind::Void || element->kind() == Type::Kind::Function || count < 1)
        throw Error("A variable needs a storable type and at least one element.");
    Symbol s;
    s.name = identifier(hint);
    s.type = std::move(element);
    s.count = count;
    return add(std::move(s));
}

Expr Module::element(int variable, int index) const
{
    const Symbol& s = symbol(variable);
    if (s.function || index < 0 || index >= s.count)
        throw Error("The variable has no element " + std::to_string(index) + ".");
    // A variable is always an array, even with one element, so the text always has an index. The
    // id in uses is what gets the variable written once a statement includes this expression.
    return {s.name + "[" + std::to_string(index) + "]", s.type, true, {variable}};
}

int Module::declareExternal(const std::string& name, const std::string& header, TypePtr type)
{
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front()));
    for (unsigned char c : name)
        plain = plain && c < 0x80 && (std::isalnum(c) || c == '_');
    if (!plain)
        throw Error("The external function name '" + name + "' is not a C identifier.");
    // Only programNames is checked here: a name from libraryNames may be declared, although
    // identifier() will not hand it out.
    if (std::find(std::begin(programNames), std::end(programNames), name) != std::end(programNames))
        throw Error("The external function name '" + name + "' is the program's own.");
    if (!header.empty() && !safeHeader(header))
        throw Error("The header name '" + header + "' is not a plain relative file name.");
    // The scan finds variables and defined functions. An earlier external declaration of the name
    // is left to addExternal, which compares the two.
    for (const Symbol& s : symbols_)
        if (s.name == name && !s.external)
            throw Error("The external function '" + name + "' has the name of a generated one.");
    // The header is recorded after addExternal has accepted the declaration, so a rejected one
    // leaves no include behind.
    const int id = addExternal(name, std::move(type), header, false);
    if (!header.empty())
        useHeader(header);
    return id;
}

int Module::declareTarget(const std::string& name, TypePtr type)
{
    // Skips the name checks of declareExternal, so a function listed in programNames can be
    // declared this way.
    return addExternal(name, std::move(type), "", true);
}

// The same name declared again must be the same function.
int Module::addExternal(const std::string& name, TypePtr type, const std::string& header, bool target)
{
    if (!type || type->kind() != Type::Kind::Function)
        throw Error("The function '" + name + "' needs a function type.");
    const auto found = externals_.find(name);
    if (found != externals_.end()) {
        const Symbol& known = symbol(found->second);
        // The target flag is compared too, so one name cannot be both a target function and an
        // ordinary external one.
        if (!known.type->sameAs(*type) || known.header != header || known.target != target)
            throw Error("The function '" + name + "' is declared again with another type or header.");
        return found->second;
    }
    Symbol s;
    s.name = name;
    s.type = std::move(type);
    s.function = true;
    s.external = true;
    s.target = target;
    s.header = header;
    // From here on identifier() avoids the name for variables, locals and defined functions.
    taken_.insert(name);
    const int id = add(std::move(s));
    externals_[name] = id;
    return id;
}

void Module::useHeader(const std::string& header)
{
    if (std::find(headers_.begin(), headers_.end(), header) == headers_.end())
        headers_.push_back(header);
}

int Module::defineEntry(const std::string& name)
{
    Symbol s;
    s.name = name;
    s.type = Type::function(Type::voidType(), {});
    s.function = true;
    // The name is taken as given, without identifier(), and counts as used from the start, so
    // rename refuses to change it.
    s.nameUsed = true;
    s.body = std::make_unique<Body>();
    taken_.insert(name);
    return add(std::move(s));
}

int Module::defineFunction(std::string_view hint, bool isInline)
{
    Symbol s;
    s.name = identifier(hint);
    s.type = Type::function(Type::voidType(), {});
    s.function = true;
    s.isInline = isInline;
    s.body = std::make_unique<Body>();
    return add(std::move(s));
}

Body& Module::body(int function)
{
    Symbol& s = symbol(function);
    if (!s.body)
        throw Error("The function '" + s.name + "' has no body here.");
    // The body lives on the heap behind a unique_ptr, so this reference stays valid when further
    // symbols are added.
    return *s.body;
}

const std::string& Module::functionName(int function) const { return symbol(function).name; }
const TypePtr& Module::functionType(int function) const { return symbol(function).type; }
// call() reads this flag when it emits, so it must be set before the calls it should affect. The
// inline flag is read only when the program is written.
void Module::setPure(int function, bool pure) { symbol(function).pure = pure; }
void Module::setInline(int function, bool isInline) { symbol(function).isInline = isInline; }
// The reference points into symbols_, so use it before adding another symbol.
std::uint32_t& Module::attributes(int function) { return symbol(function).attributes; }

void Module::rename(int function, std::string_view hint)
{
    Symbol& s = symbol(function);
    if (!s.body)
        throw Error("Only a generated function can be renamed.");
    // Text already emitted contains the old name, and nothing goes back to change it.
    if (s.nameUsed)
        throw Error("The function '" + s.name + "' is in use; its name is fixed.");
    // The old name is released first, so renaming to the same hint gives the same name back
    // instead of one with a number.
    taken_.erase(s.name);
    s.name = identifier(hint);
}

Expr Module::address(int function)
{
    Symbol& s = symbol(function);
    // The returned text holds the name, so it is fixed now. The id in uses gets the function
    // written even if it is reached only through its pointer.
    s.nameUsed = true;
    return {s.name, Type::pointerTo(s.type), false, {function}};
}

Expr Module::call(Body& body, int function, const std::vector<Expr>& arguments)
{
    Symbol& s = symbol(function);
    const std::vector<TypePtr>& parameters = s.type->arguments();
    if (arguments.size() != parameters.size())
        throw Error("The function '" + s.name + "' takes " + std::to_string(parameters.size()) + " arguments, not " +
                    std::to_string(arguments.size()) + ".");
    std::string text = s.name + "(";
    // Collects the function and whatever the arguments mention, so one statement carries the full
    // set of symbols it needs.
    std::vector<int> uses{function};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!arguments[i].type || !parameters[i]->accepts(*arguments[i].type))
            throw Error("Argument " + std::to_string(i + 1) + " of '" + s.name + "' is " +
                        (arguments[i].type ? arguments[i].type->name() : std::string("untyped")) + ", not " +
                        parameters[i]->name() + ".");
        text += (i ? ", " : "") + arguments[i].text;
        uses.insert(uses.end(), arguments[i].uses.begin(), arguments[i].uses.end());
    }
    text += ")";
    s.nameUsed = true;
    const TypePtr& result = s.type->target();
    if (result->kind() == Type::Kind::Void) {
        body.statement(text + ";", uses);
        return {"", result, false, {}};
    }
    // Nothing is emitted yet: the call runs wherever the caller places the text, as often as it is
    // placed, and not at all if it is dropped. That is why the uses travel with the expression.
    if (s.pure)
        return {text, result, false, uses};
    // The call is emitted at this point in the body, so its effects keep their order even if the
    // result is read later or not at all.
    Expr kept = local(body, "result", result);
    body.statement(kept.text + " = " + text + ";", uses);
    // No uses are returned, because the statement above has already recorded them in the body and
    // a local is not a symbol.
    return {kept.text, result, false, {}};
}

void Module::assign(Body& body, const Expr& target, const Expr& value)
{
    if (!target.lvalue)
        throw Error("Only a variable can be assigned to.");
    if (!value.type || !target.type->accepts(*value.type))
        throw Error("A value of type " + (value.type ? value.type->name() : std::string("void")) +
                    " cannot be assigned to " + target.type->name() + ".");
    // The target's uses count as well, so a variable that is only written still gets its
    // declaration.
    std::vector<int> uses = target.uses;
    uses.insert(uses.end(), value.uses.begin(), value.uses.end());
    body.statement(target.text + " = " + value.text + ";", uses);
}

Expr Module::local(Body& body, std::string_view hint, const TypePtr& type)
{
    if (!type || type->kind() == Type::Kind::Void || type->kind() == Type::Kind::Function)
        throw Error("A local needs a storable type.");
    const std::string name = identifier(hint);
    // Zero is a valid initialiser for numbers and pointers alike. It is also the value read when
    // the assignment sits in an if-block that did not run. The name is unique in the whole module,
    // not just in this body.
    body.addLocal(type->declare(name) + " = 0;", name);
    return {name, type, true, {}};
}

std::set<int> Module::reached(const std::vector<int>& roots) const
{
    std::set<int> seen;
    std::vector<int> todo(roots.begin(), roots.end());
    while (!todo.empty()) {
        const int id = todo.back();
        todo.pop_back();
        // Skipping ids already seen ends the walk when functions call each other in a circle.
        if (!seen.insert(id).second)
            continue;
        // Only defined functions have a body to follow; variables and external functions end the
        // path.
        if (const Symbol& s = symbol(id); s.body)
            todo.insert(todo.end(), s.body->uses().begin(), s.body->uses().end());
    }
    return seen;
}

void Module::write(std::ostream& out, const std::vector<int>& roots, const std::string& trailer) const
{
    // The set is sorted, so symbols come out in the order they were created, whatever the order of
    // the roots.
    const std::set<int> used = reached(roots);
    out << "/* Generated by the Korrin code generator. */\n";
    // Headers and preamble lines are written in full, even if no function of a header is reached.
    for (const std::string& header : headers_)
        out << "#include \"" << header << "\"\n";
    for (const std::string& line : preamble_)
        out << line << "\n";
    out << "\n";
    for (int id : used)
        if (const Symbol& s = symbol(id); !s.function)
            out << "static " << s.type->declare(s.name + "[" + std::to_string(s.count) + "]") << ";\n";
    // Functions from a header or from the target are left out, since their declarations come from
    // there.
    for (int id : used)
        if (const Symbol& s = symbol(id); s.function && s.external && !s.target && s.header.empty())
            out << "extern " << s.type->declare(s.name) << ";\n";
    // Prototypes for the reached bodies come before the first definition, so functions may call
    // each other in any order.
    for (int id : used)
        if (const Symbol& s = symbol(id); s.body)
            out << (s.isInline ? "static inline " : "static ") << s.type->declare(s.name) << ";\n";
    for (int id : used) {
        const Symbol& s = symbol(id);
        if (!s.body)
            continue;
        out << "\n" << (s.isInline ? "static inline " : "static ") << s.type->declare(s.name) << "\n{\n";
        s.body->write(out);
        out << "}\n";
    }
    out << trailer;
}

}  // namespace kncg
