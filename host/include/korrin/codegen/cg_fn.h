/* The code generator's interface: C functions over opaque handles, with which block code
 * constructors write the C code of their blocks while the host generates a model's program.
 *
 * Every constructor returns a new handle that its caller releases with the matching
 * destructor (_dtor); copying makes a new handle to the same thing. Every call that fails
 * answers null (or 0 where it answers an int status) and sets the last error; the handles it
 * was given stay the caller's. Emission (assignments, calls, if-blocks, locals) goes into
 * the function whose code is being constructed: a block hook or a generated function's body.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
class KRBlock;
class knGNXBlock;
extern "C" {
#else
typedef struct KRBlock KRBlock;
typedef struct knGNXBlock knGNXBlock; /* the host's code object of one block */
#endif

typedef struct CGFn_Type_tag CGFn_Type;
typedef struct CGFn_Value_tag CGFn_Value;
typedef struct CGFn_Reference_tag CGFn_Reference;
typedef struct CGFn_Function_tag CGFn_Function;
typedef struct CGFn_IRFunction_tag CGFn_IRFunction; /* owned by the generation, never released */
typedef struct CGFn_Block_tag CGFn_Block;           /* a block implementation or a generated function */
typedef struct CGFn_GF_VTable_tag CGFn_GF_VTable;

/* Errors */
const char* CGFn_getLastError(void); /* valid until the next failing call */
void CGFn_setLastError_c(const char* text);

/* Types by built-in id: 0 double, 6 int32, 7 uint32, 8 boolean. */
CGFn_Type* CGFn_Type_ctor_DT(int builtinId);
CGFn_Type* CGFn_Type_ctor_void(void);
CGFn_Type* CGFn_Type_ctor_string(void);
CGFn_Type* CGFn_Type_ctor_pointer_T(const CGFn_Type* target);
CGFn_Type* CGFn_Type_copy(const CGFn_Type* type);
void CGFn_Type_dtor(CGFn_Type* type);

/* Values. The last text of a constructor is the constant's name: null (or empty) writes the
 * literal where it is used, a name declares a named local constant in the current function. */
CGFn_Value* CGFn_Value_ctor_T_d_c(const CGFn_Type* type, double value, const char* name);
CGFn_Value* CGFn_Value_ctor_T_i_c(const CGFn_Type* type, int32_t value, const char* name);
CGFn_Value* CGFn_Value_ctor_T_ui_c(const CGFn_Type* type, uint32_t value, const char* name);
CGFn_Value* CGFn_Value_ctor_c_c(const char* text, const char* name); /* a string constant */
CGFn_Value* CGFn_Value_ctor_R(const CGFn_Reference* reference);      /* the value it holds */
CGFn_Value* CGFn_Value_ctor_F(const CGFn_Function* function);        /* a generated function's address */
CGFn_Value* CGFn_Value_copy(const CGFn_Value* value);
CGFn_Type* CGFn_Value_type(const CGFn_Value* value);
CGFn_Reference* CGFn_Value_dereference(const CGFn_Value* pointer);
void CGFn_Value_dtor(CGFn_Value* value);

/* References: storage that can be assigned to. */
int CGFn_Reference_op_assign_V(const CGFn_Reference* target, const CGFn_Value* value);
CGFn_Type* CGFn_Reference_type(const CGFn_Reference* reference);
CGFn_Value* CGFn_Reference_addressOf(const CGFn_Reference* reference);
CGFn_Reference* CGFn_Reference_copy(const CGFn_Reference* reference);
void CGFn_Reference_dtor(CGFn_Reference* reference);

/* Functions. An external C function comes from its header (null or "": the program declares it). */
CGFn_Function* CGFn_Function_ctor_c_c_T_T_sz(const char* name, const char* header, const CGFn_Type* result,
                                             const CGFn_Type* const* arguments, size_t count);
CGFn_Function* CGFn_Function_copy(const CGFn_Function* function);
CGFn_Type* CGFn_Function_type(const CGFn_Function* function);
CGFn_IRFunction* CGFn_Function_cgirFcn(const CGFn_Function* function);
/* A pure function's call is an expression where it is used; any other is emitted at once. */
int CGFn_Function_setPure_b(const CGFn_Function* function, int pure);
/* The call's result; a void function's result is a value of void type. */
CGFn_Value* CGFn_Function_op_fnCall_V_sz(const CGFn_Function* function, const CGFn_Value* const* arguments,
                                         size_t count);
void CGFn_Function_dtor(CGFn_Function* function);

/* The attribute word of a function, whose bits belong to the callers that mark functions. */
int CGFn_IRFunction_setAttributeBits_ui(CGFn_IRFunction* function, uint32_t bits);
uint32_t CGFn_IRFunction_getAttributes(const CGFn_IRFunction* function);

/* Blocks. The hooks of a block implementation, numbered: 1 start, 2 initialize, 3 output,
 * 4 update, 12 terminate (the others are never called). Each gets the outer object and
 * answers 1, or 0 after setting the last error. */
typedef int (*CGFn_BlockHook)(void* outer);
typedef struct CGFn_BlockFunctionTable {
    CGFn_BlockHook hooks[18]; /* by hook number; null: nothing to emit */
} CGFn_BlockFunctionTable;

/* outerCode: the enclosing code block, always null (blocks do not nest); version: 1. */
CGFn_Block* CGFn_create_Block_Impl(CGFn_Block* outerCode, knGNXBlock* codeBlock,
                                   const CGFn_BlockFunctionTable* table, int version);
int CGFn_Block_setOuter_B(CGFn_Block* block, void* outer);
/* Runs the hooks 1, 2, 3, 4 and 12 with the outer object, each into the block's own function. */
int CGFn_Block_constructCode(CGFn_Block* block);
KRBlock* CGFn_Block_getKrBlock(const CGFn_Block* block);
CGFn_Reference* CGFn_Block_input_i(const CGFn_Block* block, int port);  /* element 0 of its signal */
CGFn_Reference* CGFn_Block_output_i(const CGFn_Block* block, int port);
CGFn_Reference* CGFn_Block_dWork_i(const CGFn_Block* block, int index);  /* element 0 */
CGFn_Value* CGFn_Block_getTime(const CGFn_Block* block);                 /* the current step's time */
/* An unnamed local of the current function (a name gives it that name), zero at its start. */
CGFn_Reference* CGFn_Block_createLocal_T_c(const CGFn_Block* block, const CGFn_Type* type, const char* name);
int CGFn_Block_cgBeginIf_V(const CGFn_Block* block, const CGFn_Value* condition);
int CGFn_Block_cgEndIf(const CGFn_Block* block);
/* A function of the code generator's target: "hxRuntimeSetupCode" (void; string),
 * "hxReactivePortOutputCode" (void; double, uint32), "LibIsSampleHit" (boolean; int32: 1 when
 * the task hits in this step, also for a task out of range), "RTMSetVarNextHitTimeTNextMin"
 * (void; int32, double: lowers the variable task's next hit). The types must be these. */
CGFn_Function* CGFn_Block_gtcFunction_c_T_T_sz(const CGFn_Block* block, const char* name, const CGFn_Type* result,
                                               const CGFn_Type* const* arguments, size_t count);
void CGFn_Block_dtor(CGFn_Block* block);

/* Generated functions: void, without arguments; the body is generated by the callback when
 * the function is first asked for (CGFn_GF_function). */
typedef int (*CGFn_GF_Generate)(void* outer);
CGFn_GF_VTable* CGFn_new_GF_VTable(void);
int CGFn_set_GF_cgGenerate(CGFn_GF_VTable* table, CGFn_GF_Generate generate);
/* Takes the table over, also when it fails; version 1, kind 2 (a function of no arguments). */
CGFn_Block* CGFn_create_GF_Impl(CGFn_GF_VTable* table, void* outer, int version, int kind);
int CGFn_GF_setInline_b(CGFn_Block* function, int isInline);
int CGFn_GF_setFullName_c(CGFn_Block* function, const char* name); /* only before its first use */
CGFn_Function* CGFn_GF_function(CGFn_Block* function);

/* The host's code objects. */
knGNXBlock* kneGetGNXBlockForKRBlock(const KRBlock* block); /* null outside a generation */
/* The block's function for a hook (3 output, 4 update, ...) in the task of its sample time;
 * null when it has none. */
CGFn_Function* CGFn_GNXBlock_function_i_i(knGNXBlock* code, int hook, int task);
/* The address of output k's signal: dereferenced, the storage a block writes its output to. */
CGFn_Value* CGFn_GNXBlock_outputVariable_i(knGNXBlock* code, int port);

#ifdef __cplusplus
}
#endif
