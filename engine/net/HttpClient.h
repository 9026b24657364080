#pragma once
// The one HTTP client. Requests run on a worker thread that owns libcurl's multi handle (in the
// browser, on its fetch), so connecting, TLS set-up and loading the CA bundle never happen inside
// a frame; the main thread collects finished requests once per frame in Poll() and runs their
// outcome steps there.
//
// Two styles:
//  - Send(): the JSON interface. The outcome arrives later as the reply text (status below 400)
//    or as a failure message (transport failure, or status 400 and above). The client outlives
//    scenes, so these steps run whichever scene is loaded by then.
//  - Start(): a plain request that a routine awaits (see HttpOperation) and then examines.
//
// Main thread only, apart from the worker it owns. Destroying the client cancels what is in flight;
// no step runs after that.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "net/HttpConfig.h"
#include "net/HttpOperation.h"
#include "net/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    using ReplyStep = std::function<void(const std::string& reply)>;
    using FailureStep = std::function<void(const std::string& message)>;

    explicit HttpClient(HttpConfig config = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Applies to requests started afterwards.
    void Configure(const HttpConfig& config);
    const HttpConfig& Config() const;

    void Send(HttpRequest request, ReplyStep onReply, FailureStep onFailure);
    HttpOperation Start(HttpRequest request);

    // Hands finished requests to their steps and operations. Never blocks. Once per frame.
    void Poll();
    // Requests started and not yet handed over by Poll.
    std::size_t InFlight() const;
    // Blocks until some request has finished and waits for Poll, or none is in flight, or
    // `maxSeconds` of real time have passed. For tests and benchmarks, never for a frame.
    bool AwaitFinished(double maxSeconds);

    // Every request in start order, the latest 500.
    const std::deque<HttpRecord>& Records() const;

    // The failure message of a request the server answered with `status` 400 or above.
    static std::string StatusMessage(long status);
    // What a player is told of a request that did not succeed: the transport's reason (a time
    // limit says so), or the server's own one-line reason with its status ("not enough coins
    // (HTTP 409)"), or the status alone when the body is no such line.
    static std::string FailureMessage(const HttpResult& result);
    // The server's one-line reason in a reply body: one line of printable text, at most 200
    // bytes, no markup; empty for anything else.
    static std::string Reason(const std::string& body);
    // The running engine's client (see NetModule), or nullptr where none is installed (an engine
    // built without the game's modules): callers check.
    static HttpClient* Current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
