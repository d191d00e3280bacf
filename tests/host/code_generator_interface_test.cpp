// The code generator's C interface as a block library uses it: a block whose code is written
// through the interface alone runs in the generated program; every refused call answers null
// or 0 and says why in the last error.
#include <korrin/block/kr_block.h>
#include <korrin/codegen/cg_fn.h>
#include <korrin/codegen/kn_model_codegen.h>
#include <korrin/env/kn_host_functions.h>
#include <korrin/env/zx.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_model.h>

#include "host/generated_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A source at period 0.5 with a boolean work vector, whose code is whatever the test's script
// writes through the interface.
class ScriptedBlock : public TestSourceBlock {
public:
    // Static, so a test can set it without holding the block that the model makes from a type
    // name. It outlives the test, so a test that generates code must assign its own first.
    static inline std::function<void(ScriptedBlock&, knGNXBlock*)> script;

    ScriptedBlock() : TestSourceBlock("Scripted", 0.5) {}
    KRBlock* Copy() const override { return new ScriptedBlock(*this); }
    void DoPostPropagationTasks() override
    {
        // The count comes first, as the calls below refer to vector 0 by index. It has one element
        // of type 8, the id the tests also give CGFn_Type_ctor_DT for a boolean.
        setCompNumDWork(1);
        setCompDWorkInfo(0, 1, 8, 0);
        setCompDWorkName(0, "Flag");
        setCompDWorkGNXIdentifier(0, "gnxFlag");
    }
    void GNXCG(knGNXBlock* code) override { script(*this, code); }
};

const KRPrototypeTable& prototypes()
{
    // Built once, on first use, and shared by the tests. The table is given a plain pointer, so
    // the block behind it is kept alive and not deleted.
    static const KRPrototypeTable table = [] {
        KRPrototypeTable t;
        knAddHostBlockPrototypes(t);
        static KRBlock* scripted = new ScriptedBlock;  // for the life of the process
        t.add("Scripted", scripted);
        return t;
    }();
    return table;
}

void buildModel(KRModel& model)
{
    // The logger makes the block's output visible in the program's own output. From 0 to 2 at
    // period 0.5 there are five hits: 0, 0.5, 1, 1.5 and 2.
    model.addBlock("Scripted", "scripted");
    model.addBlock("SignalLogger", "log");
    model.addSignalLine("scripted", 0, "log", 0);
    model.setTimes(0.0, 2.0);
}

// Handles released at the end of a scope, as a library's wrappers release them.
struct Handles {
    // One closure per handle, run in the order the handles were made when the scope ends. Handles
    // made inside nested calls can thus be wrapped where they appear and need no variable.
    std::vector<std::function<void()>> releases;
    ~Handles()
    {
        for (auto& release : releases)
            release();
    }
    // The overloads pick the release function by handle type, so a caller writes h(...) for each
    // kind.
    CGFn_Type* operator()(CGFn_Type* h) { return keep(h, CGFn_Type_dtor); }
    CGFn_Value* operator()(CGFn_Value* h) { return keep(h, CGFn_Value_dtor); }
    CGFn_Reference* operator()(CGFn_Reference* h) { return keep(h, CGFn_Reference_dtor); }
    CGFn_Function* operator()(CGFn_Function* h) { return keep(h, CGFn_Function_dtor); }
    CGFn_Block* operator()(CGFn_Block* h) { return keep(h, CGFn_Block_dtor); }
    template <class H>
    H* keep(H* handle, void (*release)(H*))
    {
        // A null handle marks the test as failed and shows the interface's last error, but the
        // scope carries on with it.
        EXPECT_NE(handle, nullptr) << CGFn_getLastError();
        releases.push_back([=] { release(handle); });
        return handle;
    }
};

const char* const hostileText = "say \"hi\" \\ ?\?/ ?\?= \r\t\x01 \xc3\xa9 */ end";

// The outer object of the scripted block: its hooks write start, output and terminate code.
struct Writer {
    CGFn_Block* block = nullptr;
    CGFn_Block* notice = nullptr;  // a generated function that prints the hostile text

    // The hooks get the pointer given to CGFn_Block_setOuter_B or CGFn_create_GF_Impl as void*, so
    // that pointer must be to a Writer.
    static Writer& of(void* outer) { return *static_cast<Writer*>(outer); }

    // puts(text) from <stdio.h>: an int result, so the call is kept in a local.
    static void put(const char* text)
    {
        Handles h;
        CGFn_Type* string = h(CGFn_Type_ctor_string());
        // Name, header, result type, argument types and their count; the declared type is what a
        // call's arguments are checked against.
        CGFn_Function* puts = h(CGFn_Function_ctor_c_c_T_T_sz("puts", "stdio.h", h(CGFn_Type_ctor_DT(6)), &string, 1));
        const CGFn_Value* argument = h(CGFn_Value_ctor_c_c(text, nullptr));
        // The call is written into the program when this line runs; the handles can go right after
        // it.
        h(CGFn_Function_op_fnCall_V_sz(puts, &argument, 1));
    }

    static int start(void* outer)
    {
        Writer& w = of(outer);
        Handles h;
        // Asking for the function writes its body, which runs the cgGenerate callback; its name
        // must have been set by then.
        CGFn_Function* notice = h(CGFn_GF_function(w.notice));
        // The text is printed here once and again when the program exits, through the atexit
        // registration below. The two prints show that a call by name and a call by address reach
        // the same function.
        h(CGFn_Function_op_fnCall_V_sz(notice, nullptr, 0));
        // atexit(notice): a generated function passed by its address.
        CGFn_Type* callback = h(CGFn_Type_ctor_pointer_T(h(CGFn_Function_type(notice))));
        CGFn_Function* atexit =
            h(CGFn_Function_ctor_c_c_T_T_sz("atexit", "stdlib.h", h(CGFn_Type_ctor_DT(6)), &callback, 1));
        const CGFn_Value* address = h(CGFn_Value_ctor_F(notice));
        h(CGFn_Function_op_fnCall_V_sz(atexit, &address, 1));
        // Sets the work vector to 1. The output code tests this flag, so without the assignment
        // the logged output would not be written.
        CGFn_Value* on = h(CGFn_Value_ctor_T_i_c(h(CGFn_Type_ctor_DT(8)), 1, nullptr));
        // The assignment answers 1 on success, which is also what a hook has to return.
        return CGFn_Reference_op_assign_V(h(CGFn_Block_dWork_i(w.block, 0)), on);
    }

    // if (LibIsSampleHit(task) && flag): output = ldexp(time, factor), through a local.
    static int output(void* outer)
    {
        Writer& w = of(outer);
        Handles h;
        CGFn_Type* int32 = h(CGFn_Type_ctor_DT(6));
        CGFn_Function* isHit =
            h(CGFn_Block_gtcFunction_c_T_T_sz(w.block, "LibIsSampleHit", h(CGFn_Type_ctor_DT(8)), &int32, 1));
        EXPECT_EQ(CGFn_Function_setPure_b(isHit, 1), 1);
        const CGFn_Value* task = h(CGFn_Value_ctor_T_i_c(int32, 0, nullptr));
        // Opens two nested if-blocks. Should either fail to open, the hook reports failure by
        // returning 0; otherwise both must be closed before it returns.
        if (!CGFn_Block_cgBeginIf_V(w.block, h(CGFn_Function_op_fnCall_V_sz(isHit, &task, 1))) ||
            !CGFn_Block_cgBeginIf_V(w.block, h(CGFn_Value_ctor_R(h(CGFn_Block_dWork_i(w.block, 0))))))
            return 0;
        CGFn_Type* doubleType = h(CGFn_Type_ctor_DT(0));
        // A null name leaves the choice of the local's name to the generator.
        CGFn_Reference* local = h(CGFn_Block_createLocal_T_c(w.block, doubleType, nullptr));
        EXPECT_EQ(CGFn_Reference_op_assign_V(local, h(CGFn_Block_getTime(w.block))), 1);
        const CGFn_Type* arguments[] = {doubleType, int32};
        CGFn_Function* ldexp = h(CGFn_Function_ctor_c_c_T_T_sz("ldexp", "math.h", doubleType, arguments, 2));
        EXPECT_EQ(CGFn_Function_setPure_b(ldexp, 1), 1);
        // The factor is 1, so ldexp(time, 1) is twice the time: at 0.5 the block puts out 1. The
        // test's expected lines use the same 2 * t.
        const CGFn_Value* values[] = {h(CGFn_Value_ctor_R(local)), h(CGFn_Value_ctor_T_i_c(int32, 1, "factor"))};
        // Taking the output's address and dereferencing it leads back to the same output, which
        // exercises both operations on a value that the program then logs.
        CGFn_Reference* y = h(CGFn_Value_dereference(h(CGFn_Reference_addressOf(h(CGFn_Block_output_i(w.block, 0))))));
        EXPECT_EQ(CGFn_Reference_op_assign_V(y, h(CGFn_Function_op_fnCall_V_sz(ldexp, values, 2))), 1);
        // One end for each if begun above; a nonzero result reports success.
        return CGFn_Block_cgEndIf(w.block) && CGFn_Block_cgEndIf(w.block);
    }

    static int terminate(void*)
    {
        put("done");
        return 1;
    }
};

// Writes the scripted block's code as a library's code constructor does.
void writeThroughTheInterface(ScriptedBlock&, knGNXBlock* code)
{
    Handles h;
    // The braces zero the table, so hooks that are not filled in below are null.
    CGFn_BlockFunctionTable table{};
    table.hooks[1] = &Writer::start;
    table.hooks[3] = &Writer::output;
    table.hooks[12] = &Writer::terminate;
    // A local object is enough, because the hooks that use it run inside CGFn_Block_constructCode
    // at the end of this function.
    Writer writer;
    writer.block = h(CGFn_create_Block_Impl(nullptr, code, &table, 1));
    CGFn_GF_VTable* functions = CGFn_new_GF_VTable();
    // The interface takes a plain function pointer, so the lambda must not capture anything.
    CGFn_set_GF_cgGenerate(functions, [](void*) {
        Writer::put(hostileText);
        return 1;
    });
    // The last two arguments are the version and the kind; a kind of 3 is refused in the table of
    // refusals below.
    writer.notice = h(CGFn_create_GF_Impl(functions, &writer, 1, 2));
    // The name has to be given before the start hook uses the function, since it is fixed from
    // then on.
    EXPECT_EQ(CGFn_GF_setFullName_c(writer.notice, "notice"), 1);
    // Must come before constructCode, which refuses a block without an outer object.
    ASSERT_EQ(CGFn_Block_setOuter_B(writer.block, &writer), 1);
    ASSERT_EQ(CGFn_Block_constructCode(writer.block), 1) << CGFn_getLastError();
}

std::string hex(double value)
{
    // %a writes the exact binary value, so the comparison with the program's output involves no
    // decimal rounding.
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

TEST(CodeGeneratorInterfaceTest, BlockWrittenThroughTheInterfaceRunsInTheProgram)
{
    ScriptedBlock::script = writeThroughTheInterface;
    KRModel model(prototypes(), "iface");
    buildModel(model);
    ScratchFolder folder("interface");
    knGenerateModelCode(model, folder.path().string());
    std::string messages;
    ASSERT_TRUE(compileProgram(folder, &messages)) << messages << fileText(folder.file("model.c"));
    const ProgramRun run = runProgram(folder);

    // The first copy of the text comes from the start code, ahead of the first logged line. Its
    // newline is the one puts adds.
    std::string expected = "model \"iface\"\nlogger 0 \"log\"\n" + std::string(hostileText) + "\n";
    // Steps of 0.5 are exact in binary, so the sum reaches 2.0 and the loop gives five lines.
    for (double t = 0.0; t <= 2.0; t += 0.5)
        expected += "0 " + hex(t) + " " + hex(2.0 * t) + "\n";
    // The terminate code prints "done" first; the atexit call follows when the process ends.
    expected += "done\n" + std::string(hostileText) + "\n";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected);
}

TEST(CodeGeneratorInterfaceTest, GeneratedFunctionNamesStayUnique)
{
    ScriptedBlock::script = [](ScriptedBlock&, knGNXBlock* code) {
        Handles h;
        CGFn_BlockFunctionTable table{};
        table.hooks[1] = [](void* outer) {
            // "shxg" + "A1" + "0" and "shxg" + "A" + "10", as a notifier's name is made.
            for (const char* name : {"shxgA10", "shxgA10", "main", "sig"}) {
                CGFn_GF_VTable* functions = CGFn_new_GF_VTable();
                CGFn_set_GF_cgGenerate(functions, [](void*) { return 1; });
                Handles h;
                CGFn_Block* function = h(CGFn_create_GF_Impl(functions, outer, 1, 2));
                // A taken name is no error: the call succeeds and the generator picks the suffix.
                EXPECT_EQ(CGFn_GF_setFullName_c(function, name), 1);
                // Fetching and calling the function brings it into the program, where the test
                // looks for its name.
                h(CGFn_Function_op_fnCall_V_sz(h(CGFn_GF_function(function)), nullptr, 0));
            }
            return 1;
        };
        CGFn_Block* block = h(CGFn_create_Block_Impl(nullptr, code, &table, 1));
        // The hook makes no use of it; the block just needs an address that is not null as its
        // outer object.
        int outer = 0;
        CGFn_Block_setOuter_B(block, &outer);
        EXPECT_EQ(CGFn_Block_constructCode(block), 1) << CGFn_getLastError();
    };
    KRModel model(prototypes(), "names");
    buildModel(model);
    ScratchFolder folder("names");
    knGenerateModelCode(model, folder.path().string());
    const std::string program = fileText(folder.file("model.c"));
    // The (void) is part of the search, so that shxgA10 is not found merely as the beginning of
    // shxgA10_2.
    for (const char* name : {"shxgA10(void)", "shxgA10_2(void)", "main_2(void)", "sig_2(void)"})
        EXPECT_NE(program.find(name), std::string::npos) << name;
    // Compiling would fail if two functions still shared a name.
    std::string messages;
    EXPECT_TRUE(compileProgram(folder, &messages)) << messages;
}

// A refused call: it answers null or 0 and the last error holds the fragment.
struct Refusal {
    const char* name;
    const char* fragment;
    std::function<bool(CGFn_Block* block, knGNXBlock* code, Handles& h)> refused;  // true when null or 0
};

// The calls that must be refused, with a piece of the expected message. They run inside an output
// hook with the live block, so an entry may use b and code directly, but has to wrap handles that
// are not null in h for release.
const std::vector<Refusal>& refusals()
{
    // Returns a raw handle. Entries wrap it in h, apart from the first, where null is the expected
    // answer.
    const auto t = [](int id) { return CGFn_Type_ctor_DT(id); };
    static const std::vector<Refusal> all{
        {"unknown built-in type", "none of 0, 6, 7 and 8", [=](auto, auto, auto&) { return !t(3); }},
        {"integer constant not integral", "is no value of type int32_t",
         [=](auto, auto, auto& h) { return !CGFn_Value_ctor_T_d_c(h(t(6)), 1.5, nullptr); }},
        {"boolean constant beyond 1", "is no value of type char",
         [=](auto, auto, auto& h) { return !CGFn_Value_ctor_T_i_c(h(t(8)), 2, nullptr); }},
        {"dereferencing a number", "cannot be dereferenced",
         [=](auto, auto, auto& h) { return !CGFn_Value_dereference(h(CGFn_Value_ctor_T_d_c(h(t(0)), 1, nullptr))); }},
        {"assigning a text to a number", "cannot be assigned",
         [](CGFn_Block* b, auto, auto& h) {
             // Output 0 is a number, so it cannot take the text value; both handles are valid and
             // the assignment itself is what fails.
             return !CGFn_Reference_op_assign_V(h(CGFn_Block_output_i(b, 0)), h(CGFn_Value_ctor_c_c("x", nullptr)));
         }},
        {"call with too few arguments", "takes 1 arguments, not 0",
         [=](auto, auto, auto& h) {
             // The declaration is accepted with one argument; the call with a null list and count
             // 0 is what gets refused.
             CGFn_Type* d = h(t(0));
             return !CGFn_Function_op_fnCall_V_sz(h(CGFn_Function_ctor_c_c_T_T_sz("sqrt", "math.h", d, &d, 1)), nullptr,
                                                  0);
         }},
        {"argument of the wrong type", "Argument 1 of 'sqrt'",
         [=](auto, auto, auto& h) {
             CGFn_Type* d = h(t(0));
             const CGFn_Value* text = h(CGFn_Value_ctor_c_c("x", nullptr));
             return !CGFn_Function_op_fnCall_V_sz(h(CGFn_Function_ctor_c_c_T_T_sz("sqrt", "math.h", d, &d, 1)), &text,
                                                  1);
         }},
        {"function declared again with another type", "declared again",
         [=](auto, auto, auto& h) {
             CGFn_Type* d = h(t(0));
             CGFn_Type* i = h(t(6));
             // Declaring sqrt as other entries do, with the same type, is accepted. The second
             // declaration changes the argument from type 0 to type 6 and is refused.
             h(CGFn_Function_ctor_c_c_T_T_sz("sqrt", "math.h", d, &d, 1));
             return !CGFn_Function_ctor_c_c_T_T_sz("sqrt", "math.h", d, &i, 1);
         }},
        {"header that leaves its include line", "not a plain relative file name",
         [=](auto, auto, auto& h) {
             // The quote and line break would end the include line early and start another one in
             // the generated source.
             return !CGFn_Function_ctor_c_c_T_T_sz("f", "x.h\"\n#include \"y.h", h(t(0)), nullptr, 0);
         }},
        {"header outside the include path", "not a plain relative file name",
         [=](auto, auto, auto& h) { return !CGFn_Function_ctor_c_c_T_T_sz("f", "../x.h", h(t(0)), nullptr, 0); }},
        {"external name that is no identifier", "is not a C identifier",
         [=](auto, auto, auto& h) { return !CGFn_Function_ctor_c_c_T_T_sz("f(); int x", "", h(t(0)), nullptr, 0); }},
        {"external function named like the program's own", "is the program's own",
         [=](auto, auto, auto& h) { return !CGFn_Function_ctor_c_c_T_T_sz("krRtm", "", h(t(0)), nullptr, 0); }},
        {"end of an if that was not begun", "no if-block to end",
         [](CGFn_Block* b, auto, auto&) { return !CGFn_Block_cgEndIf(b); }},
        {"if on a text", "needs a number or boolean",
         [](CGFn_Block* b, auto, auto& h) { return !CGFn_Block_cgBeginIf_V(b, h(CGFn_Value_ctor_c_c("x", nullptr))); }},
        {"unknown target function", "has no function 'hxNoSuch'",
         [=](CGFn_Block* b, auto, auto& h) {
             return !CGFn_Block_gtcFunction_c_T_T_sz(b, "hxNoSuch", h(t(0)), nullptr, 0);
         }},
        {"target function of another type", "'LibIsSampleHit' is char (int32_t)",
         [=](CGFn_Block* b, auto, auto& h) {
             CGFn_Type* i = h(t(6));
             // The function exists with result char and one int32_t argument; asking for result
             // type 0 contradicts that.
             return !CGFn_Block_gtcFunction_c_T_T_sz(b, "LibIsSampleHit", h(t(0)), &i, 1);
         }},
        {"work vector the block lacks", "has no work vector 1",
         [](CGFn_Block* b, auto, auto&) { return !CGFn_Block_dWork_i(b, 1); }},
        {"input the block lacks", "has no input 0",
         [](CGFn_Block* b, auto, auto&) { return !CGFn_Block_input_i(b, 0); }},
        {"hook function the block has none of", "has no function 4",
         [](auto, knGNXBlock* code, auto&) { return !CGFn_GNXBlock_function_i_i(code, 4, 1); }},
        {"null handle", "The reference is null", [](auto, auto, auto&) { return !CGFn_Reference_addressOf(nullptr); }},
        {"nested block implementation", "do not nest",
         [](CGFn_Block* b, knGNXBlock* code, auto&) {
             // A block that is not null as first argument asks for nesting; elsewhere null is
             // passed there.
             CGFn_BlockFunctionTable table{};
             return !CGFn_create_Block_Impl(b, code, &table, 1);
         }},
        {"construct code without an outer object", "has no outer object",
         [](auto, knGNXBlock* code, auto& h) {
             CGFn_BlockFunctionTable table{};
             // Creating the block succeeds; the refusal comes from constructCode, as no outer
             // object was set.
             return !CGFn_Block_constructCode(h(CGFn_create_Block_Impl(nullptr, code, &table, 1)));
         }},
        {"generated function whose body fails", "the body's own text",
         [](auto, auto, auto& h) {
             CGFn_GF_VTable* functions = CGFn_new_GF_VTable();
             CGFn_set_GF_cgGenerate(functions, [](void*) {
                 // The body sets the error itself and returns 0; the same text must still be there
                 // once CGFn_GF_function has returned null.
                 CGFn_setLastError_c("the body's own text");
                 return 0;
             });
             int outer = 0;
             return !CGFn_GF_function(h(CGFn_create_GF_Impl(functions, &outer, 1, 2)));
         }},
        {"generated function whose body leaves an if open", "left an if-block open",
         [](CGFn_Block* b, auto, auto& h) {
             // The callback cannot capture, so the block reaches it through a static that is set
             // again on each call.
             static CGFn_Block* block;
             block = b;
             CGFn_GF_VTable* functions = CGFn_new_GF_VTable();
             CGFn_set_GF_cgGenerate(functions, [](void*) {
                 Handles h;
                 // The body reports success, yet it leaves the if it began without an end, which
                 // the generator has to notice by itself.
                 return CGFn_Block_cgBeginIf_V(block, h(CGFn_Value_ctor_T_i_c(h(CGFn_Type_ctor_DT(8)), 1, nullptr)));
             });
             int outer = 0;
             return !CGFn_GF_function(h(CGFn_create_GF_Impl(functions, &outer, 1, 2)));
         }},
        {"renaming a generated function in use", "its name is fixed",
         [](auto, auto, auto& h) {
             CGFn_GF_VTable* functions = CGFn_new_GF_VTable();
             CGFn_set_GF_cgGenerate(functions, [](void*) { return 1; });
             int outer = 0;
             CGFn_Block* function = h(CGFn_create_GF_Impl(functions, &outer, 1, 2));
             // Taking the function's address puts its name into use, so the renaming on the next
             // line comes too late.
             h(CGFn_Value_ctor_F(h(CGFn_GF_function(function))));
             return !CGFn_GF_setFullName_c(function, "other");
         }},
        {"generated function of another kind", "version 1 and kind 2",
         [](auto, auto, auto&) {
             int outer = 0;
             CGFn_GF_VTable* functions = CGFn_new_GF_VTable();
             CGFn_set_GF_cgGenerate(functions, [](void*) { return 1; });
             // Version 1 is right and kind 3 is not, so the kind alone causes the refusal.
             return !CGFn_create_GF_Impl(functions, &outer, 1, 3);
         }},
    };
    return all;
}

TEST(CodeGeneratorInterfaceTest, EveryRefusedCallSetsTheLastError)
{
    ScriptedBlock::script = [](ScriptedBlock&, knGNXBlock* code) {
        Handles h;
        CGFn_BlockFunctionTable table{};
        // Runs the refusals during the output hook, while code is being written and the block has
        // an output and a work vector to refer to.
        table.hooks[3] = [](void* outer) {
            auto& [block, code] = *static_cast<std::pair<CGFn_Block*, knGNXBlock*>*>(outer);
            for (const Refusal& refusal : refusals()) {
                Handles h;
                // Cleared before each call, so a message left by the previous refusal cannot
                // satisfy the check.
                CGFn_setLastError_c("");
                EXPECT_TRUE(refusal.refused(block, code, h)) << refusal.name;
                EXPECT_NE(std::string(CGFn_getLastError()).find(refusal.fragment), std::string::npos)
                    << refusal.name << ": " << CGFn_getLastError();
            }
            return 1;
        };
        // The pair gives the hook both the block and the code object through the single outer
        // pointer. It stays alive until constructCode has returned.
        std::pair<CGFn_Block*, knGNXBlock*> outer{h(CGFn_create_Block_Impl(nullptr, code, &table, 1)), code};
        CGFn_Block_setOuter_B(outer.first, &outer);
        // The hook returns 1 in spite of the refusals, so refused calls alone do not fail the
        // block.
        EXPECT_EQ(CGFn_Block_constructCode(outer.first), 1) << CGFn_getLastError();
    };
    KRModel model(prototypes(), "refusals");
    buildModel(model);
    ScratchFolder folder("refusals");
    knGenerateModelCode(model, folder.path().string());
    std::string messages;
    // The program must still compile, which shows that refused calls leave no broken code behind.
    EXPECT_TRUE(compileProgram(folder, &messages)) << messages;
}

TEST(CodeGeneratorInterfaceTest, OutsideAGenerationNothingIsEmitted)
{
    // A type can be made without a generation, so the refusal below is due to the function
    // declaration, which needs one.
    CGFn_Type* d = CGFn_Type_ctor_DT(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(CGFn_Function_ctor_c_c_T_T_sz("sqrt", "math.h", d, &d, 1), nullptr);
    EXPECT_STREQ(CGFn_getLastError(), "No code generation is running.");
    KRModel model(prototypes(), "m");
    buildModel(model);
    // The model exists but no code is being generated for it, so its block has no code object.
    EXPECT_EQ(kneGetGNXBlockForKRBlock(model.blocks().front()), nullptr);
    CGFn_Type_dtor(d);
}

TEST(CodeGeneratorInterfaceTest, HookFailureFailsTheGenerationWithItsText)
{
    ScriptedBlock::script = [](ScriptedBlock&, knGNXBlock* code) {
        // No Handles here: the block is released by hand, since the error text is wanted first.
        CGFn_BlockFunctionTable table{};
        table.hooks[2] = [](void*) {
            CGFn_setLastError_c("initialize hook broke");
            return 0;
        };
        CGFn_Block* block = CGFn_create_Block_Impl(nullptr, code, &table, 1);
        int outer = 0;
        CGFn_Block_setOuter_B(block, &outer);
        const int ok = CGFn_Block_constructCode(block);
        // Copied into a string before the block is released, so that the text no longer depends on
        // the interface's own storage.
        const std::string error = CGFn_getLastError();
        CGFn_Block_dtor(block);
        // Leaves GNXCG as an ordinary exception, which the generator turns into a diagnostic with
        // its own identifier and the block's path.
        if (!ok)
            throw std::runtime_error(error);
    };
    KRModel model(prototypes(), "m");
    buildModel(model);
    ScratchFolder folder("hook_failure");
    try {
        knGenerateModelCode(model, folder.path().string());
        ADD_FAILURE() << "nothing was raised";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Korrin:CodeGenerationError");
        EXPECT_NE(e.message().find("initialize hook broke"), std::string::npos) << e.message();
        EXPECT_EQ(model.blockPaths(e.diagnostic().items.at(0)), "m/scripted");
    }
    // A failed generation must not leave a program file that could be mistaken for a finished one.
    EXPECT_FALSE(std::filesystem::exists(folder.file("model.c")));
}

// "halvexCgSetup" as the library calls it: a block handle and a subgraph name in, a file name out.
std::string cgSetup(const KRBlock& block, const std::string& subgraph)
{
    // The block is passed as a number, in the form getNumericHandle gives, since the arguments are
    // arrays.
    zxArray* inputs[] = {zxCreateDoubleScalar(block.getNumericHandle()), zxCreateString(subgraph.c_str())};
    zxArray* outputs[] = {nullptr};
    const knsvDiagnosticPtr failure = inCallFcnWithTrap(1, outputs, 2, inputs, "halvexCgSetup");
    EXPECT_EQ(knsvGetNumItemsInDiagnostic(failure), 0);
    // The conversion allocates the text, so it is copied into a std::string and then released with
    // zxFree.
    char* text = outputs[0] ? zxArrayToString(outputs[0]) : nullptr;
    const std::string file = text ? text : "";
    zxFree(text);
    // The caller owns the inputs as well as the output, and releases the three of them.
    for (zxArray* array : {inputs[0], inputs[1], outputs[0]})
        zxDestroyArray(array);
    return file;
}

TEST(CodeGeneratorInterfaceTest, SubgraphFilesAreNamedInsideTheFolder)
{
    // Static, so the script can reach it without a capture; cleared because it would keep the
    // names of an earlier run of the test.
    static std::vector<std::string> files;
    files.clear();
    ScriptedBlock::script = [](ScriptedBlock& block, knGNXBlock*) {
        // Paths with separators, two names the generator uses for files of its own, an empty name,
        // and two names that become equal once their characters are replaced.
        for (const char* name : {"../../etc/passwd", "/abs\\path", "model", "korrin_target", "", "Sub 1", "Sub.1"})
            files.push_back(cgSetup(block, name));
        zxArray* info[] = {nullptr};
        EXPECT_EQ(knsvGetNumItemsInDiagnostic(inCallFcnWithTrap(1, info, 0, nullptr, "halvexBuildInfo")), 0);
        EXPECT_TRUE(info[0] && zxIsChar(info[0]));
        zxDestroyArray(info[0]);
    };
    KRModel model(prototypes(), "m");
    buildModel(model);
    ScratchFolder folder("setup_names");
    knGenerateModelCode(model, folder.path().string());
    std::vector<std::string> names;
    for (const std::string& file : files) {
        // Whatever the name holds, the file must lie directly in the output folder.
        EXPECT_EQ(std::filesystem::path(file).parent_path(), folder.path()) << file;
        names.push_back(std::filesystem::path(file).filename().string());
    }
    // Each separator, dot and blank becomes an underscore, so ../../ turns into six of them. A
    // name already taken gets _2: "Sub 1" and "Sub.1" both give Sub_1, and the second becomes
    // Sub_1_2.
    EXPECT_EQ(names, (std::vector<std::string>{"______etc_passwd.c", "_abs_path.c", "model_2.c", "korrin_target_2.c",
                                               "subgraph.c", "Sub_1.c", "Sub_1_2.c"}));
    // The function is available to the block during the generation and is gone after it.
    EXPECT_FALSE(knsvIsFunctionInstalled("halvexCgSetup"));
}

// The run-time's target functions reach it: the set-up with the subgraph's tables, and the
// input updates; a stand-in run-time records the calls.
TEST(CodeGeneratorInterfaceTest, RunTimeTargetFunctionsReachTheRunTime)
{
    ScratchFolder folder("run_time");
    // The folder has to exist now, because the headers and the run-time source are written before
    // the generator runs.
    std::filesystem::create_directories(folder.path());
    std::ofstream(folder.file("hx_cg_defs.h")) << R"(#ifndef HX_CG_DEFS_H
#define HX_CG_DEFS_H
#include <stddef.h>
typedef struct { double GW_BLK_ID; } RTGatewayNode;
typedef struct { double BLK_ID; const char* BLK_TYPE; } RTHxNode;
typedef struct { const char* VALUE; } BParams;
typedef struct { double CONN_BLK_ID; int CONN_PORT_IDX; } InHxConn;
typedef InHxConn OutHxConn;
typedef InHxConn InKrConn;
typedef InHxConn OutKrConn;
typedef struct { const char* ATTRIB_NAME; size_t IDX_DESDATAINFO; } AttributeDef;
typedef struct { int W; } DesDataInfoSer;
typedef struct { int DIM; } DesDataDims;
#endif
)";
    std::ofstream(folder.file("hx_xrun_api.h")) << R"(#include "hx_cg_defs.h"
void hxRTSetup(int, void*, int, RTHxNode*, const char**, InHxConn*, OutHxConn*, InKrConn*, OutKrConn*);
const char* hxInputUpdate(double handle, int port);
)";
    // Prints what it is called with, so the test can read the calls from the program's output. The
    // last number is 0 when a, b and the four connection tables are null or zero.
    std::ofstream(folder.file("run_time.c")) << R"(#include <stdio.h>
#include "hx_xrun_api.h"
void hxRTSetup(int a, void* b, int n, RTHxNode* nodes, const char** texts, InHxConn* i, OutHxConn* o, InKrConn* ik,
               OutKrConn* ok)
{
    printf("hxRTSetup %d %s %s %d\n", n, nodes[0].BLK_TYPE, texts[0], a || b || i || o || ik || ok);
}
const char* hxInputUpdate(double handle, int port)
{
    printf("hxInputUpdate %g %d\n", handle, port);
    return "";
}
)";
    static std::string tables;
    // One node of type NServer and one parameter text "2"; both turn up in the line that hxRTSetup
    // prints.
    tables =
        "/* Halvex target specific file */\n#include \"hx_cg_defs.h\"\n\n"
        "static size_t numOfElem_myRTHxNode = 1;\nstatic RTHxNode myRTHxNode [] = {\n    {7.0, \"NServer\"}\n};\n\n"
        "static size_t numOfElem_myBParams = 1;\nstatic BParams myBParams [] = {\n    {\"2\"}\n};\n\n";
    for (const char* table : {"RTGatewayNode", "InHxConn", "OutHxConn", "InKrConn", "OutKrConn", "AttributeDef",
                              "DesDataInfo", "DesDataDims"}) {
        // For DesDataInfo the element type has another name than the table: the variable is
        // myDesDataInfo, its type DesDataInfoSer. An empty table is a count of 0 and a null
        // pointer.
        const std::string type = std::string(table) == "DesDataInfo" ? "DesDataInfoSer" : table;
        tables += "static size_t numOfElem_my" + std::string(table) + " = 0;\nstatic " + type + "  *my" + table +
                  " = 0; \n\n";
    }
    ScriptedBlock::script = [](ScriptedBlock& block, knGNXBlock* code) {
        // The temporary stream closes at the end of the statement, so the tables are complete on
        // disk before the code that refers to them is generated.
        std::ofstream(cgSetup(block, "the subgraph")) << tables;
        Handles h;
        CGFn_BlockFunctionTable table{};
        table.hooks[1] = [](void* outer) -> int {
            // The outer pointer is the address of the static impl below, hence the double
            // indirection.
            CGFn_Block* b = *static_cast<CGFn_Block**>(outer);
            Handles h;
            CGFn_Type* string = h(CGFn_Type_ctor_string());
            CGFn_Function* setup =
                h(CGFn_Block_gtcFunction_c_T_T_sz(b, "hxRuntimeSetupCode", h(CGFn_Type_ctor_void()), &string, 1));
            // The same subgraph name that was given to cgSetup, which ties the call to the tables
            // written there.
            const CGFn_Value* name = h(CGFn_Value_ctor_c_c("the subgraph", nullptr));
            // A call with a void result still gives a handle, so null means failure here too.
            return h(CGFn_Function_op_fnCall_V_sz(setup, &name, 1)) != nullptr;
        };
        table.hooks[3] = [](void* outer) -> int {
            CGFn_Block* b = *static_cast<CGFn_Block**>(outer);
            Handles h;
            // The second argument has type 7, for which the constant is made with the unsigned
            // constructor; the run-time prints the two as 1.5 and 2.
            const CGFn_Type* types[] = {h(CGFn_Type_ctor_DT(0)), h(CGFn_Type_ctor_DT(7))};
            CGFn_Function* update =
                h(CGFn_Block_gtcFunction_c_T_T_sz(b, "hxReactivePortOutputCode", h(CGFn_Type_ctor_void()), types, 2));
            const CGFn_Value* arguments[] = {h(CGFn_Value_ctor_T_d_c(types[0], 1.5, nullptr)),
                                             h(CGFn_Value_ctor_T_ui_c(types[1], 2, nullptr))};
            return h(CGFn_Function_op_fnCall_V_sz(update, arguments, 2)) != nullptr;
        };
        static CGFn_Block* impl;
        // impl must hold the block before constructCode runs, since the hooks read it through its
        // address.
        impl = h(CGFn_create_Block_Impl(nullptr, code, &table, 1));
        CGFn_Block_setOuter_B(impl, &impl);
        EXPECT_EQ(CGFn_Block_constructCode(impl), 1) << CGFn_getLastError();
    };
    KRModel model(prototypes(), "m");
    buildModel(model);
    knGenerateModelCode(model, folder.path().string());
    std::string messages;
    // The run-time source is compiled along with the program, which would otherwise lack the two
    // functions.
    ASSERT_TRUE(compileProgram(folder, &messages, {"run_time.c"})) << messages;
    const ProgramRun run = runProgram(folder);
    EXPECT_EQ(run.status, 0);
    // Equal positions mean that the whole text begins at the first "logger 0": the set-up follows
    // the logger line at once, and the input update comes before the line logged at time 0.
    EXPECT_EQ(run.output.find("logger 0 \"log\"\nhxRTSetup 1 NServer 2 0\nhxInputUpdate 1.5 2\n0 0x0p+0 0x0p+0\n"),
              run.output.find("logger 0"))
        << run.output;
    std::size_t updates = 0;
    for (std::size_t at = run.output.find("hxInputUpdate 1.5 2\n"); at != std::string::npos;
         at = run.output.find("hxInputUpdate 1.5 2\n", at + 1))
        ++updates;
    // The output code calls the update without a condition, so there is one for each of the five
    // steps from 0 to 2.
    EXPECT_EQ(updates, 5u) << run.output;
}

TEST(CodeGeneratorInterfaceTest, RunTimeSetUpWithoutTablesIsRefused)
{
    ScriptedBlock::script = [](ScriptedBlock&, knGNXBlock* code) {
        Handles h;
        CGFn_BlockFunctionTable table{};
        CGFn_Block* b = h(CGFn_create_Block_Impl(nullptr, code, &table, 1));
        CGFn_Type* string = h(CGFn_Type_ctor_string());
        // Asking for the target function is enough and succeeds here; the missing tables are
        // reported by knGenerateModelCode, not by this call.
        h(CGFn_Block_gtcFunction_c_T_T_sz(b, "hxRuntimeSetupCode", h(CGFn_Type_ctor_void()), &string, 1));
    };
    KRModel model(prototypes(), "m");
    buildModel(model);
    ScratchFolder folder("no_tables");
    // Stays empty if nothing is raised, in which case the search at the end fails.
    std::string message;
    try {
        knGenerateModelCode(model, folder.path().string());
    } catch (const knsvDiagnosticException& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("exactly one discrete-event subgraph; the model has 0"), std::string::npos) << message;
}

}  // namespace
