// The fault proxy, over real loopback sockets: each fault does to the bytes what its name says,
// exactly at the byte count it logged, and the TLS record headers are found across chunk splits.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Fault.h"
#include "RecordScanner.h"

// POSIX leaves this declaration to the program; Start hands it on, so the proxy inherits the
// test's environment.
extern char** environ;
namespace fs = std::filesystem;
using namespace faultproxy;

namespace {

// A TLS record: a five-byte header of type, version 3.3 and big-endian length, then filler. A
// length of 300 is written as the bytes 1 and 44. Type 22 is a handshake, 20 a change of cipher
// spec and 23 application data.
std::string Record(uint8_t type, size_t length) {
    std::string r = {char(type), 3, 3, char(length >> 8), char(length & 0xff)};
    return r + std::string(length, 'x');
}

TEST(RecordScanner, FindsTheFirstApplicationRecordWhereverTheChunksSplit) {
    std::string stream = Record(22, 300) + Record(20, 1) + Record(23, 40) + Record(23, 5);
    // The first record takes 5 + 300 bytes and the second 5 + 1, so the first application record
    // starts at offset 311.
    long expected = 305 + 6;
    // Every split point of the stream into two chunks, and one byte at a time.
    for (size_t split = 0; split <= stream.size(); ++split) {
        RecordScanner s;
        long a = s.FirstAppData(stream.data(), split);
        long b = s.FirstAppData(stream.data() + split, stream.size() - split);
        // Offsets count from the start of the chunk passed in, so one found in the second chunk is
        // moved by the split. At split 312 the first chunk holds just the type byte and must
        // already report 311; the 0 from the second chunk is then ignored.
        long found = a >= 0 ? a : (b >= 0 ? long(split) + b : -1);
        EXPECT_EQ(found, expected) << "split " << split;
        // A header cut by the split is also reported at the second chunk's start.
        if (split > size_t(expected) && split < size_t(expected) + 5) {
            EXPECT_EQ(b, 0);
        }
    }
    RecordScanner s;
    long first = -1;
    // In a one-byte chunk the only possible offset is 0, so the index of the byte that gives it is
    // the record's position in the stream.
    for (size_t i = 0; i < stream.size() && first < 0; ++i)
        if (s.FirstAppData(&stream[i], 1) == 0) first = long(i);
    EXPECT_EQ(first, expected);
    RecordScanner none;
    EXPECT_EQ(none.FirstAppData(stream.data(), 305), -1);
}

TEST(FaultPlan, TheSameSeedGivesTheSameFaultsAndTheRateTheirShare) {
    std::vector<FaultKind> kinds = *KindsNamed("cut-up,delay,reset");
    // Two plans share seed 7 and must agree on kind and byte count at each draw; the third differs
    // only in its seed.
    FaultPlan a(7, 0.5, kinds), b(7, 0.5, kinds), c(8, 0.5, kinds);
    int faulted = 0, differ = 0;
    for (int i = 0; i < 2000; ++i) {
        Fault x = a.Next(), y = b.Next(), z = c.Next();
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.bytes, y.bytes);
        faulted += x.kind != FaultKind::None;
        differ += x.kind != z.kind;
    }
    // With 2000 draws at a rate of 0.5, 1000 faults are expected with a standard deviation of
    // about 22, so 120 leaves ample room.
    EXPECT_NEAR(faulted, 1000, 120);
    EXPECT_GT(differ, 500);
    // One unknown name makes the whole list invalid, even beside a known one.
    EXPECT_FALSE(KindsNamed("cut-up,bogus"));
}

// A plain TCP server on the loopback that accepts one connection, sends `greeting`, and records
// everything it receives until the peer closes.
class Upstream {
public:
    explicit Upstream(std::string greeting) : greeting(std::move(greeting)) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        // The port was left at zero for the system to choose a free one, so the real number has to
        // be read back.
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // The socket is already listening, so a connection made before the worker reaches accept
        // waits in the backlog. The greeting is sent in full before anything is read.
        worker = std::thread([this] {
            int c = accept(fd, nullptr, nullptr);
            if (c < 0) return;
            // Without `this->` the name would mean the constructor's parameter, which has been
            // moved from.
            send(c, this->greeting.data(), this->greeting.size(), MSG_NOSIGNAL);
            char buf[4096];
            for (ssize_t r; (r = recv(c, buf, sizeof buf, 0)) > 0;) received.append(buf, size_t(r));
            close(c);
        });
    }
    ~Upstream() {
        // Wakes a worker still blocked in accept, so the join below can finish when no connection
        // came. A worker already receiving ends only when its peer closes.
        shutdown(fd, SHUT_RDWR);
        close(fd);
        if (worker.joinable()) worker.join();
    }
    // Joining first waits for the peer to close and makes it safe to read what the worker wrote.
    // Call it once: a second join would throw.
    std::string Received() {
        worker.join();
        return received;
    }
    int port = 0;

private:
    std::string greeting;
    int fd = -1;
    std::thread worker;
    std::string received;
};

// Runs the proxy as a separate process with its own folder for port file and log. The write end of
// a pipe to its standard input serves as the control channel, for commands and for stopping it.
class Proxy : public ::testing::Test {
protected:
    fs::path dir;
    pid_t pid = -1;
    int control = -1;
    int port = 0;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("bricks-faultproxy-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (control >= 0) close(control);  // the end of its input stops the proxy
        // Blocks until the proxy exits, so the control end must be closed before this. The folder
        // goes last, when nothing writes the log any more.
        if (pid > 0) waitpid(pid, nullptr, 0);
        fs::remove_all(dir);
    }
    void Start(int target, const std::string& fault) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::vector<std::string> args = {FAULTPROXY_EXE, "--target-port", std::to_string(target),
                                         "--port-file", (dir / "port").string(), "--rate", "1",
                                         "--seed", "3", "--faults", fault, "--log",
                                         (dir / "log").string()};
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, which must stay unchanged until the
        // spawn is done.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        // If the child kept its copy of the write end, it would never see the end of its input and
        // TearDown would wait forever.
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        ASSERT_EQ(posix_spawn(&pid, FAULTPROXY_EXE, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        control = fds[1];
        // Waits at most about 2.5 seconds, 500 times 5 ms; without a port file the read below
        // fails the test.
        for (int i = 0; i < 500 && !fs::exists(dir / "port"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(dir / "port");
        ASSERT_TRUE(in >> port);
    }
    // Returns once the line is in the pipe, not once the proxy has acted on it, so callers pause
    // or retry afterwards.
    void Command(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(write(control, l.data(), l.size()), ssize_t(l.size()));
    }
    // Gives a socket the caller must close, or -1; one test then reads errno to see whether the
    // connection was refused.
    int Connect() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
    // Everything until the proxy closes; `quiet` gives up after that long without a byte and
    // says so through `open`.
    static std::string ReadAll(int fd, bool* open = nullptr, int quietMs = 5000) {
        std::string got;
        char buf[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // The timeout starts afresh after each chunk, so it limits the silence and not the
            // whole read.
            if (poll(&p, 1, quietMs) == 0) {
                if (open) *open = true;
                return got;
            }
            ssize_t r = recv(fd, buf, sizeof buf, 0);
            // An orderly close and an error such as a reset both count as closed; the bytes read
            // so far are kept.
            if (r <= 0) break;
            got.append(buf, size_t(r));
        }
        if (open) *open = false;
        return got;
    }
    // The byte count the log gave the first connection.
    int64_t LoggedBytes() {
        std::ifstream in(dir / "log");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream w(line);
            std::string ms, word, id, kind;
            int64_t bytes = -1;
            // A line such as "12 conn 1 cut-up 4096" gives 4096; lines with another second word
            // are skipped, and -1 means none matched.
            if (w >> ms >> word >> id >> kind >> bytes && word == "conn") return bytes;
        }
        return -1;
    }
    // The proxy logs a fault just after it acted, so the line may follow what the test saw.
    bool Fired(const std::string& kind) {
        // Reads the log anew up to 400 times, 5 ms apart, so a missing line costs about two
        // seconds before the answer is false.
        for (int i = 0; i < 400; ++i) {
            std::ifstream in(dir / "log");
            std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text.find("fired 1 " + kind) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(Proxy, CutsTheServersBytesOrTheClientsAtTheLoggedCount) {
    for (const char* kind : {"cut-down", "cut-up"}) {
        SCOPED_TRACE(kind);
        bool down = std::string(kind) == "cut-down";
        std::string big(10000, 'b');
        Upstream server(down ? big : "");
        Start(server.port, kind);
        int c = Connect();
        ASSERT_GE(c, 0);
        if (!down) send(c, big.data(), big.size(), MSG_NOSIGNAL);
        std::string got = ReadAll(c);
        close(c);
        int64_t n = LoggedBytes();
        ASSERT_GE(n, 0);
        // What got through is counted at the receiving end: the client for cut-down, the upstream
        // for cut-up, where Received waits for the proxy to close its side.
        EXPECT_EQ(int64_t(down ? got.size() : server.Received().size()), n);
        EXPECT_TRUE(Fired(kind));
        // The second kind needs a fresh proxy and log. Clearing pid and control keeps the
        // fixture's own TearDown from waiting for or closing what has already ended.
        TearDown();
        SetUp();
        pid = -1;
        control = -1;
    }
}

TEST_F(Proxy, DropAndCutReplyStopAtTheFirstApplicationRecord) {
    std::string hello = Record(22, 200), request = Record(23, 50);
    {
        Upstream server("");
        Start(server.port, "drop");
        int c = Connect();
        ASSERT_GE(c, 0);
        // The request's header arrives split, after the handshake record.
        std::string first = hello + request.substr(0, 2);
        send(c, first.data(), first.size(), MSG_NOSIGNAL);
        // Gives the proxy time to read the first 207 bytes on their own, so the request's
        // five-byte header really comes in two parts.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        send(c, request.data() + 2, request.size() - 2, MSG_NOSIGNAL);
        ReadAll(c);
        close(c);
        std::string got = server.Received();
        EXPECT_EQ(got.substr(0, hello.size()), hello);
        EXPECT_LT(got.size(), hello.size() + 5) << "no whole header of the request went through";
        EXPECT_TRUE(Fired("drop"));
    }
    TearDown();
    SetUp();
    {
        std::string handshake = Record(22, 100), reply = Record(23, 80);
        Upstream server(handshake);
        Start(server.port, "cut-reply");
        int c = Connect();
        ASSERT_GE(c, 0);
        // The connection stays open here, so the read ends after 300 ms of silence, with the 105
        // handshake bytes in hand.
        EXPECT_EQ(ReadAll(c, nullptr, 300), handshake) << "the handshake passes";
        send(c, (hello + request).data(), hello.size() + request.size(), MSG_NOSIGNAL);
        // The server answers only once it has the request; the answer never arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        close(c);
        // The client's direction is left whole: all 205 + 55 bytes arrive. Received can return
        // because the client has closed.
        EXPECT_EQ(server.Received(), hello + request);
    }
}

TEST_F(Proxy, ABlackHoleNeverAnswersNorCloses) {
    Upstream server(std::string(10000, 'b'));
    Start(server.port, "blackhole");
    int c = Connect();
    ASSERT_GE(c, 0);
    bool open = false;
    std::string got = ReadAll(c, &open, 300);
    // `open` started as false, so only a read that ran into 300 ms of silence, not a close,
    // passes.
    EXPECT_TRUE(open);
    EXPECT_EQ(int64_t(got.size()), LoggedBytes());
    EXPECT_TRUE(Fired("blackhole"));
    close(c);
}

TEST_F(Proxy, AResetNeverReachesTheServerAndDownRefusesConnectionsUntilUp) {
    Upstream server("never");
    Start(server.port, "reset");
    int c = Connect();
    ASSERT_GE(c, 0);
    char b;
    // A recv that returns data or 0 leaves errno alone, so an old value must not pass for a reset.
    // A byte of the greeting would fail the check below.
    errno = 0;
    ssize_t r = recv(c, &b, 1, 0);
    EXPECT_TRUE(r == 0 || errno == ECONNRESET);
    close(c);
    EXPECT_TRUE(Fired("reset"));

    Command("down 60000");
    bool refused = false;
    // Connections may still get in until the command is handled; they are closed and tried again,
    // for about a second.
    for (int i = 0; i < 200 && !refused; ++i) {
        int d = Connect();
        refused = d < 0 && errno == ECONNREFUSED;
        if (d >= 0) close(d);
        if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(refused);
    Command("up");
    int back = -1;
    for (int i = 0; i < 200 && back < 0; ++i) {
        back = Connect();
        if (back < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(back, 0) << "listening again long before the minute is over";
    if (back >= 0) close(back);
}

TEST_F(Proxy, AHealthyConnectionCarriesBothWaysAndDropAllEndsIt) {
    std::string greeting(300000, 'g');
    Upstream server(greeting);
    Start(server.port, "reset");
    // Turns off the reset fault the proxy was started with, and the pause lets this take effect
    // before the next connection.
    Command("rate 0");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int c = Connect();
    ASSERT_GE(c, 0);
    std::string up(200000, 'u');
    // Both directions at once, more than a socket buffer each: the proxy must not stall either.
    std::thread sender([&] {
        send(c, up.data(), up.size(), MSG_NOSIGNAL);
        // Ends the upstream's receive loop, after which it closes; that close is what lets ReadAll
        // below finish.
        shutdown(c, SHUT_WR);
    });
    EXPECT_EQ(ReadAll(c), greeting) << "then closed once the server closed";
    sender.join();
    close(c);
    EXPECT_EQ(server.Received(), up);

    // The upstream accepts just one connection, so this one stays in its backlog, open and silent,
    // until drop-all ends it.
    int idle = Connect();
    ASSERT_GE(idle, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Command("drop-all");
    bool open = true;
    ReadAll(idle, &open);
    EXPECT_FALSE(open);
    close(idle);
}

}  // namespace
