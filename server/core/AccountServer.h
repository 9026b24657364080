#pragma once
// The account service over HTTPS (libmicrohttpd with GnuTLS), and the browser build's files
// beside it when a web folder is given. Up to four threads move bytes for every connection
// through epoll and make the TLS handshakes; a complete request is handed to a worker, so no
// connection, slow or idle, holds a thread while it waits. The workers form two lanes: logins and
// registrations, which wait for password hashing, and everything else, so that ordinary requests
// never queue behind hashes. A lane whose queue is full answers 503 with Retry-After at once.
// Every connection is bounded: its memory (request line, headers and buffers), the time to send
// a whole request, idle time, body size, and the number of connections in all and per address.
//
// One line a request goes to the log: method, path, status and, for a refusal, why. Queries,
// headers and bodies are never logged, so no password or token reaches it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "AccountService.h"

struct MHD_Daemon;

namespace server {

class RequestDeadlines;
class WebFiles;
class WorkQueue;

struct ListenOptions {
    static constexpr int kMaxThreads = 64;

    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string certFile;
    std::string keyFile;
    // Workers of the ordinary lane, 1 to kMaxThreads; the hashing lane has as many, at most 8.
    int threads = 16;
    int maxConnections = 4096;
    int maxPerAddress = 128;
    int idleSeconds = 10;  // nothing received or sent for this long closes a connection
    // From a connection's start, or the end of its previous answer, to the last byte of its
    // request.
    std::chrono::milliseconds requestDeadline{20000};
    std::string webDir;  // set: its files are served beside the routes
};

class AccountServer {
public:
    using LogSink = std::function<void(const std::string&)>;

    // Throws std::runtime_error when the certificate, the key or the web folder cannot be used.
    AccountServer(AccountService& service, const ListenOptions& options, LogSink log);
    ~AccountServer();

    // Binds the address and starts taking connections; false (and a log line) when the address
    // is taken or invalid.
    bool Bind();
    int Port() const { return port; }
    // Blocks until Stop(), then finishes the requests being answered and closes every
    // connection.
    void Run();
    // Safe from any thread, also before Run() has started.
    void Stop();

private:
    struct Exchange;
    struct Glue;
    friend struct Glue;

    void Shutdown();
    void Log(const std::string& line);

    AccountService& service;
    ListenOptions options;
    LogSink log;
    std::string certPem;
    std::string keyPem;
    std::unique_ptr<WebFiles> web;
    std::unique_ptr<RequestDeadlines> deadlines;
    // Logins and registrations wait for password hashing; everything else has a lane of its own
    // so that it never queues behind them.
    std::unique_ptr<WorkQueue> general;
    std::unique_ptr<WorkQueue> hashing;
    MHD_Daemon* daemon = nullptr;
    std::atomic<int> answering{0};  // requests handed to a worker whose answer is not yet sent
    int port = 0;

    std::mutex stopMutex;
    std::condition_variable stopWake;
    bool stopRequested = false;
    bool shutDown = false;

    std::mutex libraryLogMutex;
    std::chrono::steady_clock::time_point libraryLogWindow;
    int libraryLines = 0;
    int libraryDropped = 0;
};

}  // namespace server
