// The code of discrete-event blocks in a generated program. A block computes nothing there
// itself (the run-time rebuilds it from the subgraph's tables); its code registers its signal
// ports with the run-time at start: each output with its storage and a generated notifier that
// hands new values on, each input with the storage it reads. Ports are registered by logical
// index, as the rebuilt blocks look them up.
#pragma once

#include "codegen/GNXCodeGen.h"

#include <map>
#include <string>

class DesSignalInport;
class DesSignalOutport;
class HXExecBlock;

class GNXHXBlock : public GNX::Block {
public:
    // Constructs the code of the block of codeBlock, whose exec block is execBlock.
    static void ConstructCode(knGNXBlock* codeBlock, const HXExecBlock& execBlock,
                              const CGFn_BlockFunctionTable* table = GNX::get_BlockFunctionTable_for_builtin_blocks());

    GNXHXBlock(CGFn_Block* handle, const HXExecBlock& execBlock);

    const HXExecBlock& GetExecBlock() const { return execBlock_; }

protected:
    void EmitStartCode() override;
    void EmitOutputCode() override {}

private:
    void EmitOutputPortRegistrations();
    void EmitInputPortRegistrations();

    const HXExecBlock& execBlock_;
    const std::map<int, DesSignalOutport*>& outputs_;  // the exec block's, by port number
    const std::map<int, DesSignalInport*>& inputs_;
};

// The notifier of one signal output: its body hands the output's new value on.
class SHXGOutputs : public GNX::GeneratedFunction {
public:
    SHXGOutputs(const GNXHXBlock& owner, const DesSignalOutport& port);

    // "shxg", the block name and the logical index, made a C identifier that no other block
    // name and index give: letters and digits stay, any other byte becomes _XX_ (hex).
    static std::string NotifierName(const std::string& blockName, int logicalIndex);

protected:
    void cgGenerate() override;

private:
    const GNXHXBlock& owner_;
    const DesSignalOutport& port_;
};

// The data gateway out of the discrete-event domain: copies its input into the subgraph
// block's output when the subgraph block's outputs are handed on.
class GNXHX2KRDataGateway : public GNX::Block {
public:
    // outputIndex: the gateway's output on the subgraph block.
    static void ConstructCode(knGNXBlock* codeBlock, const KRBlock& subgraphBlock, int outputIndex,
                              const CGFn_BlockFunctionTable* table = GNX::get_BlockFunctionTable_for_builtin_blocks());

    GNXHX2KRDataGateway(CGFn_Block* handle, const KRBlock& subgraphBlock, int outputIndex);

protected:
    void EmitOutputCode() override;

private:
    const KRBlock& subgraphBlock_;
    int outputIndex_;
};
