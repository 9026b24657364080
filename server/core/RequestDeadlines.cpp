#include "RequestDeadlines.h"

#include <sys/socket.h>

#include <algorithm>

namespace server {

RequestDeadlines::RequestDeadlines(std::chrono::milliseconds limit, Report report)
    : limit(limit), report(std::move(report)) {
    sweeper = std::thread([this] { Sweep(); });
}

RequestDeadlines::~RequestDeadlines() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    sweeper.join();
    for (Connection* c : open) delete c;
}

int64_t RequestDeadlines::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RequestDeadlines::Connection* RequestDeadlines::Open(int fd) {
    auto* c = new Connection;
    c->fd = fd;
    c->readingSince = Now();
    std::lock_guard lock(mutex);
    open.insert(c);
    return c;
}

void RequestDeadlines::Close(Connection* c) {
    {
        std::lock_guard lock(mutex);
        open.erase(c);
    }
    delete c;
}

// The socket stays open until Close() has taken the connection out of the set under the same
// lock, so a shut-down never reaches a number the system has already handed to someone else.
void RequestDeadlines::Sweep() {
    // A tenth of the limit between sweeps: a request is cut at most 10% past its deadline.
    auto period =
        std::clamp(limit / 10, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
    std::unique_lock lock(mutex);
    while (!wake.wait_for(lock, period, [this] { return stopping; })) {
        int64_t now = Now();
        int closed = 0;
        for (Connection* c : open) {
            int64_t since = c->readingSince;
            if (since == 0 || now - since <= limit.count()) continue;
            c->readingSince = 0;
            ::shutdown(c->fd, SHUT_RDWR);
            ++closed;
        }
        if (closed && report) report(closed);
    }
}

}  // namespace server
