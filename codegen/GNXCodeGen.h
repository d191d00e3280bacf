// The code generator's C interface as C++ objects: each wrapper owns one handle, releases it
// in its destructor and turns every failed call into a std::runtime_error carrying the
// generator's last error. Block and GeneratedFunction are called back by the generator; no
// exception crosses that boundary, it becomes a 0 answer and the generator's last error.
#pragma once

#include <korrin/codegen/cg_fn.h>

#include <cstdint>
#include <string>
#include <vector>

class KRBlock;

namespace GNX {

// The generator's last error as a std::runtime_error.
[[noreturn]] void ThrowLastCGFnError();
// Inside a catch block: the exception's text becomes the generator's last error
// ("Unspecified error" for one that is no std::exception).
void StoreExceptionAsCGFnError();

// One owned handle of the interface, copied through the interface's copy function.
template <class Handle, void (*Destroy)(Handle*), Handle* (*Duplicate)(const Handle*)>
class OwnedHandle {
public:
    explicit OwnedHandle(Handle* handle) : handle_(handle)
    {
        if (handle_ == nullptr)
            ThrowLastCGFnError();
    }
    OwnedHandle(const OwnedHandle& other) : OwnedHandle(Duplicate(other.handle_)) {}
    OwnedHandle& operator=(const OwnedHandle& other)
    {
        if (this != &other) {
            OwnedHandle copy(other);
            std::swap(handle_, copy.handle_);
        }
        return *this;
    }
    ~OwnedHandle() { Destroy(handle_); }

    Handle* get() const { return handle_; }

private:
    Handle* handle_;
};

class Type {
public:
    static Type BuiltIn(int id);  // 0 double, 6 int32, 7 uint32, 8 boolean
    static Type Void();
    static Type String();
    explicit Type(CGFn_Type* handle) : handle_(handle) {}

    Type PointerTo() const;
    const CGFn_Type* get() const { return handle_.get(); }

private:
    OwnedHandle<CGFn_Type, CGFn_Type_dtor, CGFn_Type_copy> handle_;
};

class Reference;

class Value {
public:
    static Value Double(double value);
    static Value Int32(std::int32_t value);
    static Value UInt32(std::uint32_t value);
    static Value Boolean(bool value);
    static Value Text(const std::string& text);
    static Value Of(const Reference& reference);
    explicit Value(CGFn_Value* handle) : handle_(handle) {}

    Type GetType() const;
    Reference Dereference() const;
    const CGFn_Value* get() const { return handle_.get(); }

private:
    OwnedHandle<CGFn_Value, CGFn_Value_dtor, CGFn_Value_copy> handle_;
};

class Reference {
public:
    explicit Reference(CGFn_Reference* handle) : handle_(handle) {}

    void Assign(const Value& value) const;
    Type GetType() const;
    Value AddressOf() const;
    const CGFn_Reference* get() const { return handle_.get(); }

private:
    OwnedHandle<CGFn_Reference, CGFn_Reference_dtor, CGFn_Reference_copy> handle_;
};

class Function {
public:
    // An external C function declared by header.
    static Function External(const std::string& name, const std::string& header,
                             const Type& result, const std::vector<Type>& arguments);
    explicit Function(CGFn_Function* handle) : handle_(handle) {}

    Type GetType() const;
    Value Address() const;  // of a generated function
    CGFn_IRFunction* IRFunction() const;
    void SetAttributeBits(std::uint32_t bits) const;
    void SetPure(bool pure) const;
    // The call's result; a void function's is a value of void type.
    Value Call() const { return CallWithHandles({}); }
    Value Call(const Value& a) const { return CallWithHandles({a.get()}); }
    Value Call(const Value& a, const Value& b) const { return CallWithHandles({a.get(), b.get()}); }
    Value Call(const std::vector<Value>& arguments) const;
    Value CallWithHandles(const std::vector<const CGFn_Value*>& arguments) const;
    const CGFn_Function* get() const { return handle_.get(); }

private:
    OwnedHandle<CGFn_Function, CGFn_Function_dtor, CGFn_Function_copy> handle_;
};

// A block implementation or a generated function of the generator; never copied.
class CodeConstructor {
public:
    CodeConstructor(const CodeConstructor&) = delete;
    CodeConstructor& operator=(const CodeConstructor&) = delete;
    virtual ~CodeConstructor();

protected:
    explicit CodeConstructor(CGFn_Block* handle);  // raises for null
    CGFn_Block* handle() const { return handle_; }

private:
    CGFn_Block* handle_;
};

// The table whose hooks call the outer object's hook of the same number.
const CGFn_BlockFunctionTable* get_BlockFunctionTable_for_builtin_blocks();

// The code of one block, written while ConstructCode runs the generator's hooks.
class Block : public CodeConstructor {
public:
    static constexpr int kNumHooks = 17;

    // Becomes the handle's outer object.
    explicit Block(CGFn_Block* handle);

    // Runs the hooks the generator needs; they emit through the members below.
    void ConstructCode();
    // Hook number k (1 to 17), as the generator calls it.
    void RunHook(int hook);

    Reference Input(int port) const;
    Reference Output(int port) const;
    Reference DWork(int index) const;
    Value Time() const;
    Reference CreateLocal(const Type& type) const;
    void BeginIf(const Value& condition) const;
    void EndIf() const;
    KRBlock* HostBlock() const;
    // A function of the generator's target.
    Function gtcFunction(const std::string& name, const Type& result,
                         const std::vector<Type>& arguments) const;

protected:
    virtual void EmitStartCode() {}       // 1
    virtual void EmitInitializeCode() {}  // 2
    virtual void EmitOutputCode() = 0;    // 3
    virtual void EmitTerminateCode() {}   // 12
    // The generator's other hooks, empty; hook 7 is hook 5.
    virtual void EmitOtherHook(int hook);
};

// A generated void function of no arguments whose body cgGenerate writes when the generator
// first needs it.
class GeneratedFunction : public CodeConstructor {
public:
    GeneratedFunction();

    void SetInline(bool isInline);
    void SetFullName(const std::string& name);
    Function GetFunction();

protected:
    virtual void cgGenerate() = 0;  // 1

private:
    static int GenerateCallback(void* outer);
};

}  // namespace GNX
