#include "HttpOperation.h"

namespace engine {

const HttpResult& HttpOperation::result() const {
    static const HttpResult never{true, 0, "", "The request was never started"};
    return state ? *state : never;
}

WaitAwaiter HttpOperation::operator co_await() const {
    return WaitUntil([s = state] { return !s || s->done; });
}

}  // namespace engine
