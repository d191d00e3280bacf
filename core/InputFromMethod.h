// An input whose value a member function of some object answers at every read: the subgraph's
// clock, or a block's own count. Nothing updates it and it has no port to connect.
#pragma once

#include "core/InputControlPolicy.h"

template <class Object, class Result>
class InputFromMethod : public InputControlPolicy {
public:
    using Method = Result (Object::*)() const;

    InputFromMethod(const Object* object, Method method) : object_(object), method_(method) {}

    double GetValue(bool) override { return static_cast<double>((object_->*method_)()); }
    void Connect() override {}

private:
    const Object* object_;  // not owned; outlives the policy
    Method method_;
};
