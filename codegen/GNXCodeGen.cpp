/*
 * Wraps the generator's C interface in both directions. On the way out, a null handle or a 0
 * status becomes a std::runtime_error built from the generator's last error. On the way back, the
 * static callbacks find their C++ object through an outer pointer, call its virtual methods and
 * turn an exception into the last error and a 0 answer. The outer pointer is a plain address, so a
 * Block or GeneratedFunction must stay alive, at the same place, while the generator may call it.
 */
#include "codegen/GNXCodeGen.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace GNX {

namespace {
// Here 0 means failure and any other number success, the reverse of the common C convention; a
// call that answers the other way must not be passed through this.
void Check(int status)
{
    if (status == 0)
        ThrowLastCGFnError();
}

std::vector<const CGFn_Type*> HandlesOf(const std::vector<Type>& types)
{
    // The pointers are borrowed from types, so the result may be used just as long as that vector
    // lives unchanged.
    std::vector<const CGFn_Type*> handles;
    for (const Type& type : types)
        handles.push_back(type.get());
    return handles;
}

// Hook K of the table: the outer object's hook K; an exception becomes the last error.
template <int K>
int BuiltinHook(void* outer)
{
    try {
        // The cast is right only if the void pointer was made from a Block*, which is why the
        // constructor of Block registers that exact base address and not a derived one.
        static_cast<Block*>(outer)->RunHook(K);
        return 1;
    } catch (...) {
        // Has to stay inside the handler, since the callee finds the exception by rethrowing it.
        StoreExceptionAsCGFnError();
        return 0;
    }
}

template <int... K>
CGFn_BlockFunctionTable MakeBuiltinTable(std::integer_sequence<int, K...>)
{
    // Shifts the sequence by one because hooks count from 1: for 17 hooks K runs from 0 to 16 and
    // gives BuiltinHook<1> to BuiltinHook<17>. The leading null fills position 0, so hook k stands
    // at position k.
    return {{nullptr, &BuiltinHook<K + 1>...}};
}
}  // namespace

void ThrowLastCGFnError()
{
    // std::runtime_error copies the text, so later calls that change the last error leave this
    // exception's message alone.
    throw std::runtime_error(CGFn_getLastError());
}

void StoreExceptionAsCGFnError()
{
    try {
        // Raises the exception being handled once more to sort it by type. With none being
        // handled, a bare throw ends the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        CGFn_setLastError_c(e.what());
    } catch (...) {
        CGFn_setLastError_c("Unspecified error");
    }
}

// ---------------------------------------------------------------------------------------------

Type Type::BuiltIn(int id) { return Type(CGFn_Type_ctor_DT(id)); }
Type Type::Void() { return Type(CGFn_Type_ctor_void()); }
Type Type::String() { return Type(CGFn_Type_ctor_string()); }
Type Type::PointerTo() const { return Type(CGFn_Type_ctor_pointer_T(get())); }

Value Value::Double(double value)
{
    // The temporary Type lives to the end of the full expression, so its handle is valid for the
    // whole constructor call; the same holds for the integer and boolean constants below.
    return Value(CGFn_Value_ctor_T_d_c(Type::BuiltIn(0).get(), value, nullptr));
}

Value Value::Int32(std::int32_t value)
{
    return Value(CGFn_Value_ctor_T_i_c(Type::BuiltIn(6).get(), value, nullptr));
}

Value Value::UInt32(std::uint32_t value)
{
    return Value(CGFn_Value_ctor_T_ui_c(Type::BuiltIn(7).get(), value, nullptr));
}

Value Value::Boolean(bool value)
{
    // A boolean goes through the constructor that takes a double, and the type handle makes it
    // boolean: true is passed as 1.0 with type 8.
    return Value(CGFn_Value_ctor_T_d_c(Type::BuiltIn(8).get(), value ? 1.0 : 0.0, nullptr));
}

Value Value::Text(const std::string& text) { return Value(CGFn_Value_ctor_c_c(text.c_str(), nullptr)); }
Value Value::Of(const Reference& reference) { return Value(CGFn_Value_ctor_R(reference.get())); }
Type Value::GetType() const { return Type(CGFn_Value_type(get())); }
Reference Value::Dereference() const { return Reference(CGFn_Value_dereference(get())); }

void Reference::Assign(const Value& value) const { Check(CGFn_Reference_op_assign_V(get(), value.get())); }
Type Reference::GetType() const { return Type(CGFn_Reference_type(get())); }
Value Reference::AddressOf() const { return Value(CGFn_Reference_addressOf(get())); }

Function Function::External(const std::string& name, const std::string& header, const Type& result,
                            const std::vector<Type>& arguments)
{
    // A named array, because the call below receives a bare pointer and a length; it must outlive
    // that call.
    const std::vector<const CGFn_Type*> handles = HandlesOf(arguments);
    return Function(CGFn_Function_ctor_c_c_T_T_sz(name.c_str(), header.c_str(), result.get(),
                                                  handles.data(), handles.size()));
}

Type Function::GetType() const { return Type(CGFn_Function_type(get())); }
Value Function::Address() const { return Value(CGFn_Value_ctor_F(get())); }

CGFn_IRFunction* Function::IRFunction() const
{
    // No OwnedHandle wraps this pointer, so the null check is made by hand and nothing here
    // releases it.
    CGFn_IRFunction* function = CGFn_Function_cgirFcn(get());
    if (function == nullptr)
        ThrowLastCGFnError();
    return function;
}

void Function::SetAttributeBits(std::uint32_t bits) const
{
    Check(CGFn_IRFunction_setAttributeBits_ui(IRFunction(), bits));
}

void Function::SetPure(bool pure) const { Check(CGFn_Function_setPure_b(get(), pure ? 1 : 0)); }

Value Function::Call(const std::vector<Value>& arguments) const
{
    // Borrowed handles again: arguments owns them and outlives the call.
    std::vector<const CGFn_Value*> handles;
    for (const Value& argument : arguments)
        handles.push_back(argument.get());
    return CallWithHandles(handles);
}

Value Function::CallWithHandles(const std::vector<const CGFn_Value*>& arguments) const
{
    // All forms of Call end here. A null answer makes the Value constructor throw, so a failed
    // call is noticed even when the caller drops the result.
    return Value(CGFn_Function_op_fnCall_V_sz(get(), arguments.data(), arguments.size()));
}

// ---------------------------------------------------------------------------------------------

CodeConstructor::CodeConstructor(CGFn_Block* handle) : handle_(handle)
{
    // Throwing here skips the destructor, which is harmless as there is no handle to release. Once
    // this constructor has finished, the destructor releases the handle even if a derived
    // constructor throws.
    if (handle_ == nullptr)
        ThrowLastCGFnError();
}

CodeConstructor::~CodeConstructor() { CGFn_Block_dtor(handle_); }

const CGFn_BlockFunctionTable* get_BlockFunctionTable_for_builtin_blocks()
{
    // Built at the first call and kept until the program ends, so blocks may hold on to its
    // address.
    static const CGFn_BlockFunctionTable table =
        MakeBuiltinTable(std::make_integer_sequence<int, Block::kNumHooks>());
    return &table;
}

Block::Block(CGFn_Block* handle) : CodeConstructor(handle)
{
    // The implementations are created with a null outer object; until this line has run, a hook
    // would have no Block to call. If it fails, the base class destructor still releases the
    // handle.
    Check(CGFn_Block_setOuter_B(this->handle(), static_cast<Block*>(this)));
}

// The generator calls back into RunHook from here. An exception thrown by an Emit method is stored
// as the last error by BuiltinHook and can come out of this Check as a std::runtime_error, its
// original type lost.
void Block::ConstructCode() { Check(CGFn_Block_constructCode(handle())); }

void Block::RunHook(int hook)
{
    switch (hook) {
    case 1: EmitStartCode(); break;
    case 2: EmitInitializeCode(); break;
    case 3: EmitOutputCode(); break;
    case 12: EmitTerminateCode(); break;
    default: EmitOtherHook(hook); break;
    }
}

void Block::EmitOtherHook(int hook)
{
    // The inner call is virtual: an override that handles 5 and passes other numbers on to this
    // method gets hook 7 as 5 as well. An override that swallows 7 loses that link.
    if (hook == 7)
        EmitOtherHook(5);
}

Reference Block::Input(int port) const { return Reference(CGFn_Block_input_i(handle(), port)); }
Reference Block::Output(int port) const { return Reference(CGFn_Block_output_i(handle(), port)); }
Reference Block::DWork(int index) const { return Reference(CGFn_Block_dWork_i(handle(), index)); }
Value Block::Time() const { return Value(CGFn_Block_getTime(handle())); }

Reference Block::CreateLocal(const Type& type) const
{
    return Reference(CGFn_Block_createLocal_T_c(handle(), type.get(), nullptr));
}

// Code emitted between BeginIf and EndIf belongs to the branch. No destructor closes it, so the
// caller has to pair the two calls.
void Block::BeginIf(const Value& condition) const { Check(CGFn_Block_cgBeginIf_V(handle(), condition.get())); }
void Block::EndIf() const { Check(CGFn_Block_cgEndIf(handle())); }

KRBlock* Block::HostBlock() const
{
    KRBlock* block = CGFn_Block_getKrBlock(handle());
    if (block == nullptr)
        ThrowLastCGFnError();
    return block;
}

Function Block::gtcFunction(const std::string& name, const Type& result,
                            const std::vector<Type>& arguments) const
{
    const std::vector<const CGFn_Type*> handles = HandlesOf(arguments);
    return Function(CGFn_Block_gtcFunction_c_T_T_sz(handle(), name.c_str(), result.get(),
                                                    handles.data(), handles.size()));
}

// ---------------------------------------------------------------------------------------------

namespace {
CGFn_Block* NewGeneratedFunction(void* outer, CGFn_GF_Generate generate)
{
    // The table is a bare pointer until CGFn_create_GF_Impl takes it, so the failure path below
    // has to dispose of it explicitly.
    CGFn_GF_VTable* table = CGFn_new_GF_VTable();
    if (table == nullptr)
        ThrowLastCGFnError();
    if (CGFn_set_GF_cgGenerate(table, generate) == 0) {
        // Copied before the next interface call, which may replace the last error.
        const std::string error = CGFn_getLastError();
        CGFn_create_GF_Impl(table, nullptr, 1, 2);  // refused, but it frees the table
        throw std::runtime_error(error);
    }
    // A null result is not tested here; the CodeConstructor constructor that receives it throws.
    return CGFn_create_GF_Impl(table, outer, 1, 2);
}
}  // namespace

// The address is handed out before the object is complete. That works as long as the generator
// merely stores it: cgGenerate is pure virtual here and can be called once the derived constructor
// has taken over.
GeneratedFunction::GeneratedFunction()
    : CodeConstructor(NewGeneratedFunction(static_cast<GeneratedFunction*>(this), &GenerateCallback))
{
}

void GeneratedFunction::SetInline(bool isInline) { Check(CGFn_GF_setInline_b(handle(), isInline ? 1 : 0)); }
void GeneratedFunction::SetFullName(const std::string& name) { Check(CGFn_GF_setFullName_c(handle(), name.c_str())); }

Function GeneratedFunction::GetFunction() { return Function(CGFn_GF_function(handle())); }

int GeneratedFunction::GenerateCallback(void* outer)
{
    try {
        static_cast<GeneratedFunction*>(outer)->cgGenerate();
        return 1;
    } catch (...) {
        StoreExceptionAsCGFnError();
        return 0;
    }
}

}  // namespace GNX
