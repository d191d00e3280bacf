// The base of the four blocks that carry values and function calls between the host's
// time-based domain and the discrete-event domain. After partitioning each gateway is one port
// of its subgraph block; at link time it makes the exec block that stands for it in the exec
// subgraph, which owns that exec block. Gateways have no dialog and no entity ports.
#pragma once

#include <korrin/block/kr_block.h>

class HXExecBlock;

class HXGatewayBlock : public DomainGatewayBlock {
public:
    enum class Kind { KR2HXData = 1, HX2KRData = 2, KR2HXFcnCall = 3, HX2KRFcnCall = 4 };

    ~HXGatewayBlock() override;
    const char* GetDomainName() const override;

    // Slot 75. peer is the subgraph block and port this gateway's port on it.
    virtual HXExecBlock* CreateGatewayExecBlock(KRBlock* peer, int port) = 0;

    Kind GetKind() const { return kind_; }
    HXExecBlock* GetExecBlock() const { return execBlock_; }
    void SetExecBlock(HXExecBlock* block) { execBlock_ = block; }

protected:
    HXGatewayBlock(const std::string& typeName, KRBlockContext* context, Kind kind,
                   bool directFeedthrough);
    HXGatewayBlock(const HXGatewayBlock& other);

    // The form every gateway has: display name, one logical input and one logical output,
    // the dialog's description and help key (the type name).
    void DeclarePortsAndDialog(const char* displayName, const char* description);
    // Before compiling: one ZOH-continuous sample time, input 0 and output 0 of the given
    // data types and dims, complexity and frameness inherited, no scalar expansion.
    struct PortForm {
        int dataType;
        KrDims dims;
    };
    void DeclarePreCompilePorts(const PortForm& input, const PortForm& output);

    // The host's execution object of a block of the linked model; raises
    // "HalvexDDv2:BlockError" naming this gateway when the host made none.
    KRExecBlock& HostExecBlockOf(const KRBlock& block) const;
    // Raises "HalvexDDv2:BlockError" naming this gateway.
    [[noreturn]] void RaiseGatewayError(const std::string& message) const;

private:
    Kind kind_;
    bool directFeedthrough_;            // the input reaches the output in the same step
    HXExecBlock* execBlock_ = nullptr;  // owned by the exec subgraph; null before link
};
