#pragma once
// A plain request that a routine waits for: `auto op = client.Start(request); co_await op;`
// then `op.result()`. The wait belongs to the routine, so when the routine's object is destroyed
// the outcome is simply never looked at; the request itself still runs to its end.
#include <memory>

#include "core/Routine.h"
#include "net/HttpRequest.h"

namespace engine {

class HttpOperation {
public:
    HttpOperation() = default;
    explicit HttpOperation(std::shared_ptr<const HttpResult> state) : state(std::move(state)) {}

    // Changes only between frames, when the client hands outcomes to the main thread.
    bool isDone() const { return !state || state->done; }
    // The outcome once done. An operation that was never started reads as a transport failure.
    const HttpResult& result() const;

    // Resumes the routine in the first frame after the request has finished.
    WaitAwaiter operator co_await() const;

private:
    std::shared_ptr<const HttpResult> state;
};

}  // namespace engine
