/*
 * Runs one poll loop that carries bytes between accepted loopback clients and a single server
 * port, spoiling each connection by the fault drawn for it when it was accepted. Accept opens the
 * pair of sockets. Pump reads a side and hands the bytes to FromClient or FromServer, which settle
 * how many may pass and queue them with a due time; Flush sends what is due. Both directions share
 * the Connection's flags, so a fault on one side can depend on what the other has sent. A round of
 * Run goes in a fixed order: commands, new connections, then a pump of the connections polled.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

namespace faultproxy {

namespace {
constexpr size_t kChunk = 16384;
// Past this much queued for one side, its source is no longer read.
constexpr size_t kQueueLimit = 1 << 20;

// One thread serves all the sockets, so a blocking call would stall every connection; the flags
// are read first so that O_NONBLOCK is added to them.
void NonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}
// Counts unsent bytes only: a chunk of 1000 with 400 already sent adds 600.
template <typename Queue>
size_t Queued(const Queue& q) {
    size_t n = 0;
    for (const auto& c : q) n += c.bytes.size() - c.sent;
    return n;
}
}  // namespace

// A failed Listen turns port into 0, which is how the caller learns of it through Port().
FaultProxy::FaultProxy(int listenPort, int targetPort, FaultPlan plan, FILE* log)
    : port(listenPort), targetPort(targetPort), plan(std::move(plan)), log(log) {
    if (!Listen()) port = 0;
}

FaultProxy::~FaultProxy() {
    for (auto& [fd, c] : connections) Close(*c, false);
    if (listener >= 0) close(listener);
}

// Used at construction and again after "down". As port takes the number really bound, a reopening
// gets the same port even when 0 was asked for at first.
bool FaultProxy::Listen() {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) return false;
    int one = 1;
    // Lets the port be bound again while old connections on it are still in TIME_WAIT.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = Loopback(port);
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listener, 128) != 0) {
        std::fprintf(stderr, "faultproxy: cannot listen on port %d: %s\n", port,
                     std::strerror(errno));
        close(listener);
        listener = -1;
        return false;
    }
    socklen_t len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // Accept loops until there is nothing left to accept, which would hang on a blocking listener.
    NonBlocking(listener);
    return true;
}

void FaultProxy::Log(const std::string& line) {
    if (!log) return;
    long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    std::fprintf(log, "%ld %s\n", ms, line.c_str());
    std::fflush(log);
}

void FaultProxy::Accept() {
    for (;;) {
        int fd = accept(listener, nullptr, nullptr);
        if (fd < 0) return;
        // Drawn before anything can fail, so the plan's faults stay in accepting order.
        Fault fault = plan.Next();
        int id = nextId++;
        std::ostringstream line;
        line << "conn " << id << " " << Name(fault.kind) << " " << fault.bytes << " "
             << fault.delayMs;
        Log(line.str());
        if (fault.kind == FaultKind::Reset) {
            // Lingering for zero seconds makes close send a reset instead of an orderly end.
            linger l{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            close(fd);
            Log("fired " + std::to_string(id) + " reset");
            continue;
        }
        NonBlocking(fd);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Connection>();
        c->id = id;
        c->fault = fault;
        c->client = fd;
        c->server = socket(AF_INET, SOCK_STREAM, 0);
        if (c->server < 0) {
            close(fd);
            continue;
        }
        NonBlocking(c->server);
        setsockopt(c->server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in a = Loopback(targetPort);
        // A nonblocking connect usually reports EINPROGRESS; Pump then learns the outcome once the
        // socket turns writable.
        if (connect(c->server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            c->connecting = false;
        else if (errno != EINPROGRESS) {
            Close(*c, true);
            continue;
        }
        connections[id] = std::move(c);
    }
}

// Delay and BlackHole come here for chunk after chunk; the flag keeps the log to one line a
// connection.
void FaultProxy::Fire(Connection& c) {
    if (c.fired) return;
    c.fired = true;
    Log("fired " + std::to_string(c.id) + " " + Name(c.fault.kind));
}

void FaultProxy::FromClient(Connection& c, const char* data, size_t n) {
    size_t allowed = n;
    bool stop = false;
    // The scanner has to see all bytes in order, so it runs whatever the fault is.
    long app = c.fromClient.FirstAppData(data, n);
    if (app >= 0 && c.fault.kind == FaultKind::Drop && !c.clientSentData) {
        allowed = static_cast<size_t>(app);
        stop = true;
    }
    // Set after the Drop test above, which needs to know whether this is the first such record.
    if (app >= 0) c.clientSentData = true;
    // With a limit of 1000, 700 bytes already up and 500 just read, 300 still pass and the
    // connection starts closing.
    if (c.fault.kind == FaultKind::CutUp && c.up + static_cast<int64_t>(n) > c.fault.bytes) {
        allowed = std::min(allowed, static_cast<size_t>(std::max<int64_t>(0, c.fault.bytes - c.up)));
        stop = true;
    }
    c.up += static_cast<int64_t>(n);
    Clock::time_point at = Clock::now();
    // The delay is the same for all chunks of a connection, so the queue stays in due order; Flush
    // relies on that, as it looks only at the front.
    if (c.fault.kind == FaultKind::Delay) {
        at += std::chrono::milliseconds(c.fault.delayMs);
        Fire(c);
    }
    if (allowed > 0) c.toServer.push_back({at, std::string(data, allowed)});
    if (stop) {
        Fire(c);
        c.closing = true;
    }
}

void FaultProxy::FromServer(Connection& c, const char* data, size_t n) {
    size_t allowed = n;
    bool stop = false;
    long app = c.fromServer.FirstAppData(data, n);
    // Application data that the server sends before the client has sent its own passes untouched.
    if (c.fault.kind == FaultKind::CutReply && c.clientSentData && app >= 0) {
        allowed = static_cast<size_t>(app);
        stop = true;
    }
    int64_t room = std::max<int64_t>(0, c.fault.bytes - c.down);
    if (c.fault.kind == FaultKind::CutDown && static_cast<int64_t>(n) > room) {
        allowed = std::min(allowed, static_cast<size_t>(room));
        stop = true;
    }
    // The chunk that crosses the limit passes up to it and later ones pass nothing, yet reading
    // goes on, so the server's bytes are still taken in.
    if (c.fault.kind == FaultKind::BlackHole && (c.swallowing || static_cast<int64_t>(n) > room)) {
        allowed = c.swallowing ? 0 : static_cast<size_t>(room);
        c.swallowing = true;
        Fire(c);
    }
    c.down += static_cast<int64_t>(n);
    Clock::time_point at = Clock::now();
    if (c.fault.kind == FaultKind::Delay) {
        at += std::chrono::milliseconds(c.fault.delayMs);
        Fire(c);
    }
    if (allowed > 0) c.toClient.push_back({at, std::string(data, allowed)});
    if (stop) {
        Fire(c);
        c.closing = true;
    }
}

// False means the socket failed. A full send buffer is an ordinary true: the rest stays queued,
// with sent marking where to resume.
bool FaultProxy::Flush(int fd, std::deque<Chunk>& queue, Clock::time_point now) {
    while (!queue.empty() && queue.front().at <= now) {
        Chunk& c = queue.front();
        ssize_t w = send(fd, c.bytes.data() + c.sent, c.bytes.size() - c.sent, MSG_NOSIGNAL);
        if (w < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        c.sent += static_cast<size_t>(w);
        if (c.sent < c.bytes.size()) return true;
        queue.pop_front();
    }
    return true;
}

bool FaultProxy::Pump(Connection& c, short clientEvents, short serverEvents) {
    // Taken before the reads, so a chunk read in this round usually carries a later time and
    // leaves in the next one, for which Run asks POLLOUT.
    Clock::time_point now = Clock::now();
    if (c.connecting && c.server >= 0 && (serverEvents & (POLLOUT | POLLERR | POLLHUP))) {
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(c.server, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) return false;  // the server is down: the client sees its connection close
        c.connecting = false;
    }
    char buf[kChunk];
    // Hang-ups and errors are read as well, since recv tells leftover bytes, an end and a failure
    // apart.
    if (!c.closing && !c.clientEof && (clientEvents & (POLLIN | POLLHUP | POLLERR)) &&
        Queued(c.toServer) < kQueueLimit) {
        ssize_t r = recv(c.client, buf, sizeof buf, 0);
        if (r > 0)
            FromClient(c, buf, static_cast<size_t>(r));
        else if (r == 0)
            c.clientEof = true;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
    }
    if (!c.closing && !c.serverEof && c.server >= 0 && !c.connecting &&
        (serverEvents & (POLLIN | POLLHUP | POLLERR)) && Queued(c.toClient) < kQueueLimit) {
        ssize_t r = recv(c.server, buf, sizeof buf, 0);
        if (r > 0) {
            FromServer(c, buf, static_cast<size_t>(r));
        } else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            c.serverEof = true;
            if (c.swallowing) {
                // A black hole keeps the client waiting whatever the server does.
                close(c.server);
                // poll skips negative descriptors, so the dead server no longer wakes the loop.
                c.server = -1;
            } else if (r < 0) {
                return false;
            }
        }
    }
    if (c.server >= 0 && !c.connecting && !Flush(c.server, c.toServer, now)) return false;
    if (!Flush(c.client, c.toClient, now)) return false;
    if (c.swallowing) return !c.clientEof;
    bool upDone = c.toServer.empty(), downDone = c.toClient.empty();
    // What was allowed through before the cut still has to leave, in both directions.
    if (c.closing) return !(upDone && downDone);
    // An end of input passes on as one once everything before it has left: either side may
    // still be sending the other way.
    if (c.clientEof && upDone && !c.serverShut && c.server >= 0 && !c.connecting) {
        shutdown(c.server, SHUT_WR);
        c.serverShut = true;
    }
    if (c.serverEof && downDone && !c.clientShut) {
        shutdown(c.client, SHUT_WR);
        c.clientShut = true;
    }
    return !(c.clientEof && c.serverEof && upDone && downDone);
}

// Setting the descriptor to -1 makes a second call harmless; otherwise it could close a number
// since given to another socket.
void FaultProxy::Close(Connection& c, bool reset) {
    for (int* fd : {&c.client, &c.server}) {
        if (*fd < 0) continue;
        if (reset) {
            linger l{1, 0};
            setsockopt(*fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        close(*fd);
        *fd = -1;
    }
}

void FaultProxy::Command(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "rate") {
        double r = 0;
        // Out-of-range values are clamped, so 1.5 becomes 1; without a readable number the rate
        // stays as it was.
        if (in >> r) plan.SetRate(std::clamp(r, 0.0, 1.0));
    } else if (word == "drop-all") {
        Log("fired - drop-all " + std::to_string(connections.size()));
        for (auto& [id, c] : connections) Close(*c, true);
        connections.clear();
    } else if (word == "down") {
        long ms = 0;
        if (in >> ms && listener >= 0) {
            // Only the listener goes: connections already open carry on.
            close(listener);
            listener = -1;
            reopenAt = Clock::now() + std::chrono::milliseconds(ms);
            Log("fired - down " + std::to_string(ms));
        }
    } else if (word == "up") {
        // Merely moves the deadline; Run does the reopening at the top of its next round, and
        // ignores this while it is listening.
        reopenAt = Clock::now();
    } else if (word == "quit") {
        quit = true;
    } else if (!word.empty()) {
        std::fprintf(stderr, "faultproxy: unknown command \"%s\"\n", word.c_str());
    }
}

void FaultProxy::Run() {
    NonBlocking(0);
    std::vector<pollfd> fds;
    std::vector<int> ids;
    while (!quit) {
        Clock::time_point now = Clock::now();
        // A failed reopening is tried again 50 ms later.
        if (listener < 0 && now >= reopenAt && !Listen()) reopenAt = now + std::chrono::milliseconds(50);
        fds.clear();
        ids.clear();
        fds.push_back({0, POLLIN, 0});
        // While down this is -1, which poll ignores, but the slot is kept so that connections
        // still start at index 2.
        fds.push_back({listener, POLLIN, 0});
        // While down the loop wakes every 50 ms to check the deadline; otherwise it may sleep
        // until something happens.
        int timeout = listener < 0 ? 50 : -1;
        for (auto& [id, c] : connections) {
            short ce = 0, se = 0;
            if (!c->closing && !c->clientEof) ce |= POLLIN;
            if (!c->closing && !c->serverEof && !c->connecting) se |= POLLIN;
            if (c->connecting) se |= POLLOUT;
            for (auto* q : {&c->toClient, &c->toServer}) {
                if (q->empty()) continue;
                // The cast drops fractions, hence the + 1 below: a chunk due in 30.6 ms gives 30,
                // and sleeping 31 avoids waking too early.
                auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(q->front().at - now)
                                .count();
                if (wait <= 0)
                    (q == &c->toClient ? ce : se) |= POLLOUT;
                else
                    timeout = timeout < 0 ? int(wait) + 1 : std::min(timeout, int(wait) + 1);
            }
            fds.push_back({c->client, ce, 0});
            fds.push_back({c->server, se, 0});
            ids.push_back(id);
        }
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents) {
            char buf[512];
            ssize_t r = read(0, buf, sizeof buf);
            if (r == 0) break;
            for (ssize_t i = 0; i < r; ++i) {
                if (buf[i] != '\n') {
                    // A command split over two reads is pieced together here.
                    commandLine += buf[i];
                    continue;
                }
                Command(commandLine);
                commandLine.clear();
            }
        }
        // The listener is tested again because a "down" in this same round may have closed it.
        if (listener >= 0 && (fds[1].revents & POLLIN)) Accept();
        // Goes by the ids that were polled, not by the map: connections just accepted have no slot
        // in fds yet.
        for (size_t i = 0; i < ids.size(); ++i) {
            auto it = connections.find(ids[i]);
            if (it == connections.end()) continue;  // dropped by a command of this round
            if (!Pump(*it->second, fds[2 + 2 * i].revents, fds[3 + 2 * i].revents)) {
                Close(*it->second, false);
                connections.erase(it);
            }
        }
    }
}

}  // namespace faultproxy
