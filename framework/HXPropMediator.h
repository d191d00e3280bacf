// "HXPropMediator": a hidden sink the compile subgraph has the host insert on the boundary
// signal ports whose dims and complexity must agree. Whatever becomes known on one of its
// inputs spreads to every input still unknown; inputs already known keep what they have.
// It computes nothing at run time.
#pragma once

#include <korrin/block/kr_block.h>

class HXPropMediator : public KRBlock {
public:
    static KRBlock* CreatePrototype(KRBlockContext* context);

    HXPropMediator(const std::string& typeName, KRBlockContext* context);
    HXPropMediator(const HXPropMediator& other) = default;

    // A plain host execution object.
    KRExecBlock* CreateExecutionBlock() override;
    KRBlock* Copy() const override;
    void GNXCG(knGNXBlock*) override {}  // nothing runs, so nothing to emit
    void InitOrCheckPreCompileData() override;
    void setCompInputPortComplexSignalFcn(int port, int complexity) override;
    void setCompInputPortDimsFcn(int port, const KrDims& dims) override;
};
