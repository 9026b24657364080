#include "net/HttpOperation.h"

namespace engine {

const HttpResult& HttpOperation::result() const {
    static const HttpResult never{true, 0, "", "The request was never started"};
    return state ? *state : never;
}

WaitAwaiter HttpOperation::operator co_await() const {
    // Named: the condition owns the shared outcome (see WaitUntil).
    auto finished = [s = state] { return !s || s->done; };
    return WaitUntil(finished);
}

}  // namespace engine
