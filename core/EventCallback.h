// A named member function of an exec block that an event runs. It lives inside the block whose
// member it names, so events only point to it.
#pragma once

#include "core/EventResult.h"
#include "core/HXExecBlock.h"

#include <string>
#include <utility>

class DesEvent;

class EventCallback {
public:
    using Function = EventResult (HXExecBlock::*)(DesEvent*);

    EventCallback() = default;

    // Binds a member of the target's own class; Block derives from HXExecBlock.
    template <class Block>
    void Set(Block* target, EventResult (Block::*function)(DesEvent*), std::string name)
    {
        target_ = target;
        function_ = static_cast<Function>(function);
        name_ = std::move(name);
    }

    EventResult Invoke(DesEvent* event) const { return (target_->*function_)(event); }

    bool IsSet() const { return target_ != nullptr && function_ != nullptr; }
    HXExecBlock* GetTarget() const { return target_; }
    const std::string& GetName() const { return name_; }

private:
    HXExecBlock* target_ = nullptr;  // not owned: the block this callback is a member of
    Function function_ = nullptr;
    std::string name_ = "unknown";
};
