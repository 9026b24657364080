#pragma once
// The account service over HTTPS (cpp-httplib's TLS server). One line a request goes to the log:
// method, path, status and, for a refusal, why. Queries, headers and bodies are never logged, so
// no password or token reaches it.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "AccountService.h"

namespace httplib {
class SSLServer;
}

namespace server {

struct ListenOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string certFile;
    std::string keyFile;
    int threads = 64;  // each open keep-alive connection holds one
};

class AccountServer {
public:
    using LogSink = std::function<void(const std::string&)>;

    // Throws std::runtime_error when the certificate or key cannot be loaded.
    AccountServer(AccountService& service, const ListenOptions& options, LogSink log);
    ~AccountServer();

    // Binds the address; false (and a log line) when it is taken or invalid.
    bool Bind();
    int Port() const { return port; }
    // Serves until Stop(); call after Bind().
    void Run();
    // Safe from any thread, also before Run() has started.
    void Stop();

private:
    AccountService& service;
    ListenOptions options;
    LogSink log;
    std::unique_ptr<httplib::SSLServer> http;
    int port = 0;
    std::atomic<bool> stopRequested{false};
    std::atomic<int> running{0};  // 1 while Run() is inside the loop, 2 once it has left
};

}  // namespace server
