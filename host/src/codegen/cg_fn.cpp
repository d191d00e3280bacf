// The code generator's C interface over the generation running now. Nothing here throws: every
// failure becomes a null (or 0) answer and the last error.
#include <korrin/codegen/cg_fn.h>

#include <korrin/block/kr_block.h>

#include "codegen/kn_gnx_block.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

using kncg::Expr;
using kncg::Type;
using kncg::TypePtr;

struct CGFn_Type_tag {
    TypePtr type;
};
struct CGFn_Value_tag {
    Expr expr;
};
// Holds the same Expr as a value but is a separate type, so that CGFn_Reference_op_assign_V can
// take only a reference as its target. CGFn_Value_ctor_R and CGFn_Value_dereference convert
// between the two.
struct CGFn_Reference_tag {
    Expr expr;
};
// Names a function by its symbol in the module of one generation. The symbol means nothing
// elsewhere, so the calls taking this handle pass generation through generationOf before using the
// symbol.
struct CGFn_Function_tag {
    knCodeGeneration* generation;
    int symbol;
};
struct CGFn_GF_VTable_tag {
    CGFn_GF_Generate generate = nullptr;
};
// One handle type serves two uses, told apart by code: non-null for a block implementation, null
// for a generated function. codeOf and generatedFunction make that test, so a handle passed to the
// wrong group of calls gives an error.
struct CGFn_Block_tag {
    knCodeGeneration* generation;
    // A block implementation
    knGNXBlock* code = nullptr;
    CGFn_BlockFunctionTable table{};
    // A generated function
    int function = -1;
    CGFn_GF_Generate generate = nullptr;
    bool bodyGenerated = false;
    bool bodyFailed = false;
    // Handed unchanged to the callbacks and not owned. It has to stay alive until they have run,
    // which for a generated function may be as late as the first CGFn_GF_function call.
    void* outer = nullptr;
};

namespace {
// One message per thread. A successful call does not generally reset it, so it says something only
// after a null or 0 answer.
thread_local std::string lastError;

template <class Result, class Call>
Result guarded(Result failure, Call call)
{
    try {
        return call();
    } catch (const std::exception& e) {
        lastError = e.what();
    } catch (...) {
        lastError = "Unspecified error";
    }
    return failure;
}
template <class Call>
auto handle(Call call) -> decltype(call())
{
    return guarded<decltype(call())>(nullptr, call);
}
template <class Call>
int status(Call call)
{
    return guarded<int>(0, [&] {
        call();
        return 1;
    });
}

// Checks a pointer from the C side before it is followed; what fills the message, as in "The type
// is null." The reference is const, so callers that must change the object go through their own
// pointer or a const_cast.
template <class T>
const T& need(const T* object, const char* what)
{
    if (!object)
        throw kncg::Error(std::string("The ") + what + " is null.");
    return *object;
}

const char* textOf(const char* text, const char* what)
{
    if (!text)
        throw kncg::Error(std::string("The ") + what + " is null.");
    return text;
}

knCodeGeneration& generation()
{
    knCodeGeneration* running = knCodeGeneration::current();
    if (!running)
        throw kncg::Error("No code generation is running.");
    return *running;
}

// Compares addresses only and does not follow owner, since it may point to a generation that no
// longer exists.
knCodeGeneration& generationOf(knCodeGeneration* owner)
{
    knCodeGeneration& running = generation();
    if (owner != &running)
        throw kncg::Error("The handle belongs to a code generation that has ended.");
    return running;
}

const TypePtr& typeOf(const CGFn_Type* type) { return need(type, "type").type; }

std::vector<TypePtr> typesOf(const CGFn_Type* const* types, size_t count)
{
    if (count && !types)
        throw kncg::Error("The argument types are null.");
    std::vector<TypePtr> list;
    for (size_t i = 0; i < count; ++i)
        list.push_back(typeOf(types[i]));
    return list;
}

CGFn_Type* newType(TypePtr type) { return new CGFn_Type{std::move(type)}; }
CGFn_Value* newValue(Expr expr) { return new CGFn_Value{std::move(expr)}; }
CGFn_Reference* newReference(Expr expr) { return new CGFn_Reference{std::move(expr)}; }
CGFn_Function* newFunction(knCodeGeneration& owner, int symbol) { return new CGFn_Function{&owner, symbol}; }

// A constant's literal for its type: integers and booleans must be held exactly.
std::string literalFor(const Type& type, double value)
{
    const auto integral = [&](double low, double high) {
        // The range test comes first and is negated as a whole, so NaN, for which both comparisons
        // are false, is refused as well. It also keeps the casts below defined, as converting an
        // out-of-range double to an integer is not. For Int32, 2.5 fails because trunc gives 2;
        // for UInt32, -1 fails the lower bound.
        if (!(value >= low && value <= high) || std::trunc(value) != value)
            throw kncg::Error("The constant " + kncg::doubleLiteral(value) + " is no value of type " + type.name() +
                              ".");
    };
    switch (type.kind()) {
    case Type::Kind::Double: return kncg::doubleLiteral(value);
    case Type::Kind::Int32:
        integral(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        return kncg::int32Literal(static_cast<std::int32_t>(value));
    case Type::Kind::UInt32:
        integral(0, std::numeric_limits<std::uint32_t>::max());
        return kncg::uint32Literal(static_cast<std::uint32_t>(value));
    case Type::Kind::Boolean: integral(0, 1); return value != 0 ? "1" : "0";
    default: throw kncg::Error("A constant of type " + type.name() + " cannot be written.");
    }
}

// The constant, or a named local constant holding it in the current function.
Expr constant(const TypePtr& type, const std::string& literal, const char* name)
{
    // Without a name the literal itself becomes the expression; nothing is emitted, and no
    // generation has to be running.
    if (!name || !*name)
        return {literal, type, false, {}};
    knCodeGeneration& running = generation();
    const std::string identifier = running.module().identifier(name);
    // The declaration goes into whichever body is current now, so the returned expression is meant
    // for code in that body. It uses the identifier the module gave back, not name itself.
    running.currentBody().addLocal(type->declare("const " + identifier) + " = " + literal + ";", identifier);
    return {identifier, type, false, {}};
}

// Serves the double, int32_t and uint32_t constructors. A double represents each 32-bit integer
// exactly, so 4294967295 arrives unchanged and literalFor can decide whether it fits the type.
CGFn_Value* numericConstant(const CGFn_Type* type, double value, const char* name)
{
    return handle([&] {
        const TypePtr& t = typeOf(type);
        return newValue(constant(t, literalFor(*t, value), name));
    });
}

// Entry check for the block calls: a non-null handle, its generation still running, and a block
// implementation rather than a generated function. Some callers use it for these checks alone and
// drop the result.
knGNXBlock& codeOf(const CGFn_Block* block)
{
    const CGFn_Block& b = need(block, "block");
    generationOf(b.generation);
    if (!b.code)
        throw kncg::Error("The handle is a generated function, not a block.");
    return *b.code;
}

CGFn_Block& generatedFunction(CGFn_Block* block)
{
    CGFn_Block& b = const_cast<CGFn_Block&>(need(block, "generated function"));
    generationOf(b.generation);
    if (b.code)
        throw kncg::Error("The handle is a block, not a generated function.");
    return b;
}

// Runs a callback that writes into a body; it must close the if-blocks it opened.
void emitInto(knCodeGeneration& running, kncg::Body& body, const std::string& what, CGFn_GF_Generate callback,
              void* outer)
{
    // Taken before the callback because the body may already have open if-blocks: entering with 1
    // open, the callback has to leave with 1 open.
    const int ifs = body.openIfs();
    // Cleared so that a text found after a failed callback comes from that callback or from a call
    // it made, and not from an earlier failure.
    lastError.clear();
    // While the callback runs, the calls that emit through currentBody() write into body. Both
    // ways out pop it again, because emission can nest: a hook may call CGFn_GF_function, and the
    // hook's remaining code must go to the hook's own body.
    running.pushBody(body);
    int ok = 0;
    try {
        ok = callback(outer);
    } catch (...) {
        running.popBody();
        throw;
    }
    running.popBody();
    // The return value alone decides: a callback that recovers from a failed call and returns
    // non-zero does not fail here, though lastError is set. One that returns 0 without any message
    // gets the generic text built from what.
    if (!ok)
        throw kncg::Error(lastError.empty() ? what + " failed." : lastError);
    if (body.openIfs() != ifs)
        throw kncg::Error(what + " left an if-block open.");
}

struct TargetFunction {
    const char* name;
    TypePtr type;
};
const std::vector<TargetFunction>& targetFunctions()
{
    static const std::vector<TargetFunction> functions{
        {"hxRuntimeSetupCode", Type::function(Type::voidType(), {Type::string()})},
        {"hxReactivePortOutputCode", Type::function(Type::voidType(), {Type::builtin(0), Type::builtin(7)})},
        {"LibIsSampleHit", Type::function(Type::builtin(8), {Type::builtin(6)})},
        {"RTMSetVarNextHitTimeTNextMin", Type::function(Type::voidType(), {Type::builtin(6), Type::builtin(0)})}};
    return functions;
}
}  // namespace

extern "C" {

// The pointer leads into this thread's string and may become invalid with the next change of
// lastError, so copy the text to keep it.
const char* CGFn_getLastError(void) { return lastError.c_str(); }
// Null clears the message. A callback that sets a text here and then returns 0 has that text
// reported as the failure by emitInto.
void CGFn_setLastError_c(const char* text) { lastError = text ? text : ""; }

// ---------------------------------------------------------------------------------------------
// Types

CGFn_Type* CGFn_Type_ctor_DT(int builtinId)
{
    return handle([&] {
        TypePtr type = Type::builtin(builtinId);
        if (!type)
            throw kncg::Error("The built-in type id " + std::to_string(builtinId) + " is none of 0, 6, 7 and 8.");
        return newType(type);
    });
}

CGFn_Type* CGFn_Type_ctor_void(void) { return handle([] { return newType(Type::voidType()); }); }
CGFn_Type* CGFn_Type_ctor_string(void) { return handle([] { return newType(Type::string()); }); }

CGFn_Type* CGFn_Type_ctor_pointer_T(const CGFn_Type* target)
{
    return handle([&] { return newType(Type::pointerTo(typeOf(target))); });
}

CGFn_Type* CGFn_Type_copy(const CGFn_Type* type) { return handle([&] { return newType(typeOf(type)); }); }
// Null is accepted, as delete ignores it; the same goes for the other dtor functions here.
void CGFn_Type_dtor(CGFn_Type* type) { delete type; }

// ---------------------------------------------------------------------------------------------
// Values and references

CGFn_Value* CGFn_Value_ctor_T_d_c(const CGFn_Type* type, double value, const char* name)
{
    return numericConstant(type, value, name);
}

CGFn_Value* CGFn_Value_ctor_T_i_c(const CGFn_Type* type, int32_t value, const char* name)
{
    return numericConstant(type, value, name);
}

CGFn_Value* CGFn_Value_ctor_T_ui_c(const CGFn_Type* type, uint32_t value, const char* name)
{
    return numericConstant(type, value, name);
}

CGFn_Value* CGFn_Value_ctor_c_c(const char* text, const char* name)
{
    return handle([&] { return newValue(constant(Type::string(), kncg::stringLiteral(textOf(text, "text")), name)); });
}

CGFn_Value* CGFn_Value_ctor_R(const CGFn_Reference* reference)
{
    return handle([&] {
        Expr expr = need(reference, "reference").expr;
        // Only the right to assign is dropped. The text still names the same storage, so this is
        // no snapshot: code using the value after a later assignment sees the new content.
        expr.lvalue = false;
        return newValue(std::move(expr));
    });
}

CGFn_Value* CGFn_Value_ctor_F(const CGFn_Function* function)
{
    return handle([&] {
        const CGFn_Function& f = need(function, "function");
        return newValue(generationOf(f.generation).module().address(f.symbol));
    });
}

CGFn_Value* CGFn_Value_copy(const CGFn_Value* value)
{
    return handle([&] { return newValue(need(value, "value").expr); });
}

CGFn_Type* CGFn_Value_type(const CGFn_Value* value)
{
    return handle([&] { return newType(need(value, "value").expr.type); });
}

CGFn_Reference* CGFn_Value_dereference(const CGFn_Value* pointer)
{
    return handle([&] {
        const Expr& p = need(pointer, "value").expr;
        if (p.type->kind() != Type::Kind::Pointer || p.type->target()->kind() == Type::Kind::Void ||
            p.type->target()->kind() == Type::Kind::Function)
            throw kncg::Error("A value of type " + p.type->name() + " cannot be dereferenced.");
        // Taking an address and dereferencing cancel out: "&x" becomes "x", while a plain "p"
        // becomes "(*p)". The uses are copied so that the new expression still carries them.
        const bool addressOf = p.text.size() > 1 && p.text.front() == '&';
        return newReference({addressOf ? p.text.substr(1) : "(*" + p.text + ")", p.type->target(), true, p.uses});
    });
}

void CGFn_Value_dtor(CGFn_Value* value) { delete value; }

int CGFn_Reference_op_assign_V(const CGFn_Reference* target, const CGFn_Value* value)
{
    return status([&] {
        knCodeGeneration& running = generation();
        running.module().assign(running.currentBody(), need(target, "reference").expr, need(value, "value").expr);
    });
}

CGFn_Type* CGFn_Reference_type(const CGFn_Reference* reference)
{
    return handle([&] { return newType(need(reference, "reference").expr.type); });
}

CGFn_Value* CGFn_Reference_addressOf(const CGFn_Reference* reference)
{
    return handle([&] {
        const Expr& r = need(reference, "reference").expr;
        // The reverse of CGFn_Value_dereference: "(*p)" has length 4, so substr(2, 1) gives back
        // "p", while "x" becomes "&x".
        const bool dereference = r.text.size() > 3 && r.text.compare(0, 2, "(*") == 0 && r.text.back() == ')';
        return newValue({dereference ? r.text.substr(2, r.text.size() - 3) : "&" + r.text, Type::pointerTo(r.type),
                         false, r.uses});
    });
}

CGFn_Reference* CGFn_Reference_copy(const CGFn_Reference* reference)
{
    return handle([&] { return newReference(need(reference, "reference").expr); });
}

void CGFn_Reference_dtor(CGFn_Reference* reference) { delete reference; }

// ---------------------------------------------------------------------------------------------
// Functions

CGFn_Function* CGFn_Function_ctor_c_c_T_T_sz(const char* name, const char* header, const CGFn_Type* result,
                                             const CGFn_Type* const* arguments, size_t count)
{
    return handle([&] {
        knCodeGeneration& running = generation();
        TypePtr type = Type::function(typeOf(result), typesOf(arguments, count));
        return newFunction(running, running.module().declareExternal(textOf(name, "name"), header ? header : "", type));
    });
}

CGFn_Function* CGFn_Function_copy(const CGFn_Function* function)
{
    return handle([&] {
        const CGFn_Function& f = need(function, "function");
        return newFunction(generationOf(f.generation), f.symbol);
    });
}

CGFn_Type* CGFn_Function_type(const CGFn_Function* function)
{
    return handle([&] {
        const CGFn_Function& f = need(function, "function");
        return newType(generationOf(f.generation).module().functionType(f.symbol));
    });
}

CGFn_IRFunction* CGFn_Function_cgirFcn(const CGFn_Function* function)
{
    return handle([&] {
        const CGFn_Function& f = need(function, "function");
        return generationOf(f.generation).irFunction(f.symbol);
    });
}

int CGFn_Function_setPure_b(const CGFn_Function* function, int pure)
{
    return status([&] {
        const CGFn_Function& f = need(function, "function");
        generationOf(f.generation).module().setPure(f.symbol, pure != 0);
    });
}

CGFn_Value* CGFn_Function_op_fnCall_V_sz(const CGFn_Function* function, const CGFn_Value* const* arguments,
                                         size_t count)
{
    return handle([&] {
        const CGFn_Function& f = need(function, "function");
        knCodeGeneration& running = generationOf(f.generation);
        if (count && !arguments)
            throw kncg::Error("The arguments are null.");
        std::vector<Expr> values;
        for (size_t i = 0; i < count; ++i)
            values.push_back(need(arguments[i], "argument").expr);
        return newValue(running.module().call(running.currentBody(), f.symbol, values));
    });
}

void CGFn_Function_dtor(CGFn_Function* function) { delete function; }

int CGFn_IRFunction_setAttributeBits_ui(CGFn_IRFunction* function, uint32_t bits)
{
    return status([&] { generation().module().attributes(need(function, "function").function) |= bits; });
}

uint32_t CGFn_IRFunction_getAttributes(const CGFn_IRFunction* function)
{
    // 0 is both the failure answer and a valid set of no bits. To tell them apart, clear lastError
    // before the call and test it afterwards.
    return guarded<uint32_t>(0, [&] { return generation().module().attributes(need(function, "function").function); });
}

// ---------------------------------------------------------------------------------------------
// Blocks

CGFn_Block* CGFn_create_Block_Impl(CGFn_Block* outerCode, knGNXBlock* codeBlock, const CGFn_BlockFunctionTable* table,
                                   int version)
{
    return handle([&] {
        knCodeGeneration& running = generation();
        if (outerCode)
            throw kncg::Error("Block implementations do not nest: the outer code block must be null.");
        if (version != 1)
            throw kncg::Error("The block implementation version " + std::to_string(version) + " is not 1.");
        need(codeBlock, "code block");
        auto* block = new CGFn_Block{&running};
        block->code = codeBlock;
        block->table = need(table, "block function table");
        return block;
    });
}

int CGFn_Block_setOuter_B(CGFn_Block* block, void* outer)
{
    return status([&] {
        // Called for its checks alone, so a generated function's handle is refused here.
        // CGFn_Block_constructCode needs the outer object, so this call has to come before it.
        codeOf(block);
        if (!outer)
            throw kncg::Error("The outer object is null.");
        block->outer = outer;
    });
}

int CGFn_Block_constructCode(CGFn_Block* block)
{
    return status([&] {
        knGNXBlock& code = codeOf(block);
        if (!block->outer)
            throw kncg::Error("The block '" + code.block().getFullPath() + "' has no outer object.");
        // Runs the hooks in the order of kHooks, each into its own body of the code block. An
        // empty table entry is skipped. The first failure ends the loop, and what earlier hooks
        // emitted stays in their bodies.
        for (int hook : knGNXBlock::kHooks)
            if (block->table.hooks[hook])
                emitInto(code.generation(), code.code(hook),
                         "Hook " + std::to_string(hook) + " of '" + code.block().getFullPath() + "'",
                         block->table.hooks[hook], block->outer);
    });
}

KRBlock* CGFn_Block_getKrBlock(const CGFn_Block* block)
{
    return handle([&] { return &codeOf(block).block(); });
}

CGFn_Reference* CGFn_Block_input_i(const CGFn_Block* block, int port)
{
    return handle([&] { return newReference(codeOf(block).input(port, 0)); });
}

CGFn_Reference* CGFn_Block_output_i(const CGFn_Block* block, int port)
{
    return handle([&] { return newReference(codeOf(block).output(port, 0)); });
}

CGFn_Reference* CGFn_Block_dWork_i(const CGFn_Block* block, int index)
{
    return handle([&] { return newReference(codeOf(block).dWork(index)); });
}

CGFn_Value* CGFn_Block_getTime(const CGFn_Block* block)
{
    return handle([&] {
        codeOf(block);
        return newValue({"krRtm.time", Type::builtin(0), false, {}});
    });
}

CGFn_Reference* CGFn_Block_createLocal_T_c(const CGFn_Block* block, const CGFn_Type* type, const char* name)
{
    return handle([&] {
        knGNXBlock& code = codeOf(block);
        return newReference(
            code.module().local(code.generation().currentBody(), name && *name ? name : "local", typeOf(type)));
    });
}

int CGFn_Block_cgBeginIf_V(const CGFn_Block* block, const CGFn_Value* condition)
{
    return status([&] {
        knGNXBlock& code = codeOf(block);
        const Expr& c = need(condition, "condition").expr;
        if (!c.type->isNumeric())
            throw kncg::Error("An if needs a number or boolean, not " + c.type->name() + ".");
        // The matching CGFn_Block_cgEndIf has to come from the same callback, since emitInto
        // compares the number of open if-blocks before and after it.
        code.generation().currentBody().beginIf(c);
    });
}

int CGFn_Block_cgEndIf(const CGFn_Block* block)
{
    return status([&] { codeOf(block).generation().currentBody().endIf(); });
}

CGFn_Function* CGFn_Block_gtcFunction_c_T_T_sz(const CGFn_Block* block, const char* name, const CGFn_Type* result,
                                               const CGFn_Type* const* arguments, size_t count)
{
    return handle([&] {
        knGNXBlock& code = codeOf(block);
        const std::string wanted = textOf(name, "name");
        const TypePtr type = Type::function(typeOf(result), typesOf(arguments, count));
        // Looks for the exact name and then demands the listed signature: LibIsSampleHit, for
        // instance, must be requested with built-in type 8 as result and one argument of built-in
        // type 6. The type test comes before useRunTime and declareTarget, so a mismatch registers
        // nothing.
        for (const TargetFunction& target : targetFunctions()) {
            if (wanted != target.name)
                continue;
            if (!type->sameAs(*target.type))
                throw kncg::Error("The target-language function '" + wanted + "' is " + target.type->name() + ", not " +
                                  type->name() + ".");
            knCodeGeneration& running = code.generation();
            // Asking for one of these two is enough to report the run time as used, even if the
            // function is then not called. The argument is true for hxRuntimeSetupCode and false
            // for hxReactivePortOutputCode.
            if (wanted == "hxRuntimeSetupCode" || wanted == "hxReactivePortOutputCode")
                running.useRunTime(wanted == "hxRuntimeSetupCode");
            return newFunction(running, running.module().declareTarget(wanted, type));
        }
        throw kncg::Error("The target has no function '" + wanted + "'.");
    });
}

// Frees the handle alone. The code block, the outer object and a function already defined in the
// module stay as they are.
void CGFn_Block_dtor(CGFn_Block* block) { delete block; }

// ---------------------------------------------------------------------------------------------
// Generated functions

CGFn_GF_VTable* CGFn_new_GF_VTable(void) { return handle([] { return new CGFn_GF_VTable; }); }

int CGFn_set_GF_cgGenerate(CGFn_GF_VTable* table, CGFn_GF_Generate generate)
{
    return status([&] {
        need(table, "function table");
        // Written through table because need hands out a const reference. This must happen before
        // CGFn_create_GF_Impl, which refuses a table without this entry and consumes the table.
        table->generate = generate;
    });
}

CGFn_Block* CGFn_create_GF_Impl(CGFn_GF_VTable* table, void* outer, int version, int kind)
{
    // Takes over the table at once, ahead of the checks, so it is freed on failure as well as on
    // success. The caller must not use it after this call.
    std::unique_ptr<CGFn_GF_VTable> owned(table);
    return handle([&] {
        knCodeGeneration& running = generation();
        if (!table || !table->generate)
            throw kncg::Error("The generated function's table has no cgGenerate entry.");
        if (!outer)
            throw kncg::Error("The outer object is null.");
        if (version != 1 || kind != 2)
            throw kncg::Error("A generated function is of version 1 and kind 2, not " + std::to_string(version) +
                              " and " + std::to_string(kind) + ".");
        auto* function = new CGFn_Block{&running};
        function->function = running.module().defineFunction("generated", false);
        // Copied out, as the table is deleted when this function returns.
        function->generate = table->generate;
        function->outer = outer;
        return function;
    });
}

int CGFn_GF_setInline_b(CGFn_Block* function, int isInline)
{
    return status([&] {
        CGFn_Block& f = generatedFunction(function);
        f.generation->module().setInline(f.function, isInline != 0);
    });
}

int CGFn_GF_setFullName_c(CGFn_Block* function, const char* name)
{
    return status([&] {
        CGFn_Block& f = generatedFunction(function);
        f.generation->module().rename(f.function, textOf(name, "name"));
    });
}

CGFn_Function* CGFn_GF_function(CGFn_Block* function)
{
    return handle([&] {
        CGFn_Block& f = generatedFunction(function);
        knCodeGeneration& running = *f.generation;
        // Has to be tested first: after a failure bodyGenerated is true as well, and without this
        // test a second call would return a handle to a half-written body.
        if (f.bodyFailed)
            throw kncg::Error("The body of '" + running.module().functionName(f.function) +
                              "' could not be generated.");
        if (!f.bodyGenerated) {
            // Set before the callback runs, so that a body which asks for its own function, as for
            // a recursive call, gets a handle instead of starting the callback again without end.
            f.bodyGenerated = true;
            try {
                emitInto(running, running.module().body(f.function),
                         "The body of '" + running.module().functionName(f.function) + "'", f.generate, f.outer);
            } catch (...) {
                f.bodyFailed = true;
                throw;
            }
        }
        return newFunction(running, f.function);
    });
}

// ---------------------------------------------------------------------------------------------
// The host's code objects

knGNXBlock* kneGetGNXBlockForKRBlock(const KRBlock* block)
{
    return handle([&] {
        knGNXBlock* code = generation().codeOf(&need(block, "block"));
        if (!code)
            throw kncg::Error("The block '" + block->getFullPath() + "' has no code in this generation.");
        return code;
    });
}

CGFn_Function* CGFn_GNXBlock_function_i_i(knGNXBlock* code, int hook, int task)
{
    return handle([&] {
        knGNXBlock& c = const_cast<knGNXBlock&>(need(code, "code block"));
        knCodeGeneration& running = generationOf(&c.generation());
        // The code block answers for one task. Another task number skips the lookup and yields -1,
        // so it ends in the same error as a hook without a function.
        const int function = task == c.task() ? c.function(hook) : -1;
        if (function < 0)
            throw kncg::Error("The block '" + c.block().getFullPath() + "' has no function " + std::to_string(hook) +
                              " for task " + std::to_string(task) + ".");
        return newFunction(running, function);
    });
}

CGFn_Value* CGFn_GNXBlock_outputVariable_i(knGNXBlock* code, int port)
{
    return handle([&] {
        const knGNXBlock& c = need(code, "code block");
        generationOf(&c.generation());
        Expr output = c.output(port, 0);
        // The leading & pairs with CGFn_Value_dereference, which strips it again: for an output
        // "y" the value is "&y", and dereferencing it gives "y".
        return newValue({"&" + output.text, Type::pointerTo(output.type), false, output.uses});
    });
}

}  // extern "C"
