#pragma once
// A TCP proxy on the loopback that forwards to one server and gives each accepted connection a
// fault from its plan. Commands on standard input, one a line:
//   rate P       the share of new connections that get a fault (0 to 1)
//   drop-all     resets every open connection now
//   down MS      stops listening for MS milliseconds: connections are refused outright
//   up           listens again now
//   quit         (or the end of standard input) stops the proxy
// Every connection and every fault that took effect is a line in the log:
//   <ms> conn <id> <fault> <bytes> <delay>
//   <ms> fired <id> <fault>            (<id> is "-" for drop-all and down)
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "Fault.h"
#include "RecordScanner.h"

namespace faultproxy {

class FaultProxy {
public:
    using Clock = std::chrono::steady_clock;

    FaultProxy(int listenPort, int targetPort, FaultPlan plan, FILE* log);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // The bound port, or 0 when the socket could not be opened (the reason went to stderr).
    int Port() const { return port; }
    // Runs until "quit" or the end of standard input.
    void Run();

private:
    struct Chunk {
        Clock::time_point at;
        std::string bytes;
        size_t sent = 0;
    };
    struct Connection {
        int id = 0;
        Fault fault;
        int client = -1;
        int server = -1;
        bool connecting = true;
        std::deque<Chunk> toServer, toClient;
        int64_t up = 0, down = 0;
        RecordScanner fromClient, fromServer;
        bool clientSentData = false;
        bool fired = false;
        bool swallowing = false;
        bool closing = false;  // no more reading: closed once what is queued has left
        bool clientEof = false, serverEof = false;    // their input has ended
        bool clientShut = false, serverShut = false;  // told so, once all before it left
    };

    bool Listen();
    void Accept();
    void Command(const std::string& line);
    void FromClient(Connection& c, const char* data, size_t n);
    void FromServer(Connection& c, const char* data, size_t n);
    void Fire(Connection& c);
    // False when the connection is over.
    bool Pump(Connection& c, short clientEvents, short serverEvents);
    static bool Flush(int fd, std::deque<Chunk>& queue, Clock::time_point now);
    void Close(Connection& c, bool reset);
    void Log(const std::string& line);

    int port;
    int targetPort;
    FaultPlan plan;
    FILE* log;
    int listener = -1;
    Clock::time_point start = Clock::now();
    Clock::time_point reopenAt{};
    int nextId = 1;
    std::map<int, std::unique_ptr<Connection>> connections;
    std::string commandLine;
    bool quit = false;
};

}  // namespace faultproxy
