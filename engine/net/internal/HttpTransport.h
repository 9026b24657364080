#pragma once
// What carries the HTTP client's requests: libcurl's multi handle on a worker thread of its own
// (HttpTransport.cpp), or the browser's fetch (HttpTransportWeb.cpp). The client keeps the
// bookkeeping (the steps, the request log, the hand-over once per frame); a transport only sends
// and says how each request ended.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/HttpConfig.h"
#include "net/HttpRequest.h"

namespace engine {

// How one request ended: the server's status and body, or why the transport failed.
struct HttpFinished {
    uint64_t id = 0;
    long status = 0;
    std::string body;
    std::string error;
};

class HttpTransport {
public:
    // A reply past this size is refused rather than held: no reply the game reads comes near it.
    static constexpr std::size_t kMaxReply = 4u << 20;

    HttpTransport();
    // Cancels what is in flight; none of it is handed back.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Sends a request (its address and headers already checked to be single lines) within
    // `config`'s time limits. How it ends, failing to start included, comes back from Collect
    // under `id`.
    void Start(uint64_t id, HttpRequest request, const HttpConfig& config);
    // Appends the requests that have ended since the last call. Main thread; never blocks.
    void Collect(std::vector<HttpFinished>& out);
    // Blocks until some request has ended, or `maxSeconds` of real time have passed; true when
    // one has. A page cannot block: there it only says whether one has.
    bool AwaitFinished(double maxSeconds);

    // The message of a request that ran out of time: it never reached the server (or finished
    // TLS) within the connect limit, or was not answered within the request limit.
    static std::string TimeLimitMessage(bool reached, const HttpConfig& config);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
