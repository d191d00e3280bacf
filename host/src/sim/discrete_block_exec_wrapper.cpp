/*
 * Forwards each execution call to the wrapped block and does nothing when there is none, so the
 * shared mNullDomainBlock can stand in where no block exists.
 */
#include <korrin/sim/discrete_block_exec_wrapper.h>

DiscreteBlockExecWrapper DiscreteBlockExecWrapper::mNullDomainBlock{nullptr};

void DiscreteBlockExecWrapper::Output() { if (block_) block_->Output(); }
void DiscreteBlockExecWrapper::Update() { if (block_) block_->Update(); }
void DiscreteBlockExecWrapper::Start() { if (block_) block_->Start(); }
void DiscreteBlockExecWrapper::Initialize() { if (block_) block_->Initialize(); }
void DiscreteBlockExecWrapper::Enable() { if (block_) block_->Enable(); }
void DiscreteBlockExecWrapper::Disable() { if (block_) block_->Disable(); }
