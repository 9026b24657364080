#pragma once
// An overall deadline for reading each request. The HTTP library's own time-out counts from the
// last byte received, so a client that trickles a header one byte a second would hold its
// connection for ever; here every open connection carries the moment its current request began
// (the connection's start, or the end of the previous answer), and a sweep shuts the socket of
// any that has not finished sending its request in time. The library then sees the connection
// end and closes it as it would a client that went away.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace server {

class RequestDeadlines {
public:
    // One open connection. Created by Open(), which the owner pairs with Close() before the
    // socket itself is closed.
    struct Connection {
        int fd = -1;
        // Milliseconds on the steady clock when the request being read began; 0 while it is
        // being answered (the deadline covers the reading only, not a slow download).
        std::atomic<int64_t> readingSince{0};
    };
    using Report = std::function<void(int closed)>;

    RequestDeadlines(std::chrono::milliseconds limit, Report report);
    ~RequestDeadlines();

    Connection* Open(int fd);
    void Close(Connection* c);
    // The request is complete and goes to be answered.
    static void Answering(Connection* c) { c->readingSince = 0; }
    // The answer went out; the connection's next request starts now.
    static void NextRequest(Connection* c) { c->readingSince = Now(); }

private:
    static int64_t Now();
    void Sweep();

    std::chrono::milliseconds limit;
    Report report;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::unordered_set<Connection*> open;
    std::thread sweeper;
};

}  // namespace server
