// Lets a domain drive a host discrete block's execution object itself.
#pragma once

#include <korrin/sim/kr_exec_block.h>

// Forwards each operation to the wrapped execution object; wrapping nothing, it does nothing.
class DiscreteBlockExecWrapper {
public:
    constexpr explicit DiscreteBlockExecWrapper(KRExecBlock* block) : block_(block) {}

    void Output();
    void Update();
    void Start();
    void Initialize();
    void Enable();
    void Disable();

    KRExecBlock* getExecBlock() const { return block_; }

    // The wrapper of blocks that have none; never deleted.
    static DiscreteBlockExecWrapper mNullDomainBlock;

private:
    KRExecBlock* block_;  // not owned; null for the null wrapper
};
