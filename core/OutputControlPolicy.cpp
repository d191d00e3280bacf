#include "core/OutputControlPolicy.h"

EventResult OutputControlPolicy::HandleRequest(int /*port*/) { return EventResult::Empty(); }
