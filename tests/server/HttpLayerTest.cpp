// The HTTP layer's bounds, tried as a hostile client would: refusals made from the header alone,
// a header trickled byte by byte, idle connections, connections per address, and a full queue
// of work. Raw TLS connections send exactly the bytes each case needs.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "TlsProbe.h"

namespace {

using servertest::RawReply;
using servertest::TestDatabase;
using servertest::TestServer;
using servertest::TlsProbe;

class HttpLayer : public ::testing::Test {
protected:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);
        db = std::make_unique<TestDatabase>("sqlite");
    }
    void Start(server::ListenOptions listen = TestServer::Listen(),
               server::ServiceOptions service = TestServer::Fast()) {
        srv = std::make_unique<TestServer>(db->address, db->folder, std::move(service),
                                           std::move(listen));
    }
    bool Logged(const std::string& text) {
        for (const std::string& line : srv->LogLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // An ordinary request that the routes answer: without a token, 401.
    int TopTen(const std::string& from = "127.0.0.1") {
        TlsProbe probe(srv->Port(), from);
        probe.Write("GET /api/plinkard/TopTen HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        return TlsProbe::Parse(probe.ReadToEnd()).status;
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TestServer> srv;
};

std::string Login(const std::string& extraHeaders, const std::string& body) {
    return "POST /api/tallyvest/login HTTP/1.1\r\nHost: a\r\nConnection: close\r\n"
           "Content-Type: application/json\r\n" +
           extraHeaders + "\r\n" + body;
}

TEST_F(HttpLayer, RefusesFromTheHeaderBeforeReadingTheBody) {
    Start();
    const std::string login = R"({"username":"a@example.com","password":"password1"})";
    std::string manyHeaders;
    for (int i = 0; i < 2000; ++i) manyHeaders += "X-Fill-" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* why;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"a gzip body",
         Login("Content-Encoding: gzip\r\nContent-Length: " + std::to_string(login.size()) + "\r\n",
               login),
         415},
        {"a brotli body with no length", Login("Content-Encoding: br\r\n", ""), 415},
        {"identity named as a coding",
         Login("Content-Encoding: identity\r\nContent-Length: 2\r\n", "{}"), 415},
        {"another transfer coding", Login("Transfer-Encoding: gzip\r\n", ""), 501},
        {"a body announced past what is read", Login("Content-Length: 100000000\r\n", ""), 413},
        {"a waiting client with a body past the limit",
         Login("Content-Length: 70000\r\nExpect: 100-continue\r\n", ""), 413},
        {"two thousand header lines", Login(manyHeaders, ""), 431},
        {"one header of 40 kB", Login("X-Fill: " + std::string(40000, 'x') + "\r\n", ""), 431},
        {"a target of 40 kB",
         "GET /api/plinkard/TopTen?" + std::string(40000, 'x') + " HTTP/1.1\r\nHost: a\r\n\r\n",
         414},
    };
    for (const Case& c : cases) {
        RawReply r = TlsProbe::Send(srv->Port(), c.request);
        EXPECT_EQ(r.status, c.status) << c.why << ": " << r.body;
    }
    EXPECT_TRUE(Logged("POST /api/tallyvest/login 415 A request body must not be compressed"));
    EXPECT_TRUE(Logged("POST /api/tallyvest/login 501"));
    // The accounts were never reached and the server goes on answering.
    EXPECT_EQ(TopTen(), 401);
}

TEST_F(HttpLayer, BodyPastTheLimitIsReadThenRefused) {
    Start();
    // Chunked, so nothing announces the size: the refusal comes once the body is in.
    std::string chunked = Login("Transfer-Encoding: chunked\r\n", "");
    std::string chunk(16 * 1024, 'x');
    for (int i = 0; i < 5; ++i) chunked += "4000\r\n" + chunk + "\r\n";
    chunked += "0\r\n\r\n";
    EXPECT_EQ(TlsProbe::Send(srv->Port(), chunked).status, 413);
    // Exactly at the limit it is the route that answers (and finds no JSON).
    std::string atLimit = Login("Content-Length: 65536\r\n", std::string(65536, ' '));
    EXPECT_EQ(TlsProbe::Send(srv->Port(), atLimit).status, 400);
}

TEST_F(HttpLayer, HeaderTrickledByteByByteIsCutAtTheDeadline) {
    server::ListenOptions listen = TestServer::Listen();
    listen.requestDeadline = std::chrono::milliseconds(400);
    Start(listen);
    TlsProbe slow(srv->Port());
    ASSERT_TRUE(slow.Connected());
    // One byte each 100 ms keeps the connection busy enough that no idle time-out ever fires;
    // the header never ends.
    const std::string header =
        "GET /api/plinkard/TopTen HTTP/1.1\r\nHost: a\r\nX-Slow: " + std::string(200, 'x');
    bool closed = false;
    size_t sent = 0;
    for (; sent < header.size() && !closed; ++sent) {
        slow.Write(header.substr(sent, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        closed = slow.ClosedWithin(0);
    }
    EXPECT_TRUE(closed) << "still open after " << sent << " bytes";
    EXPECT_TRUE(Logged("did not send their request in time"));
    EXPECT_EQ(TopTen(), 401);
}

TEST_F(HttpLayer, IdleConnectionsHoldUpNobody) {
    server::ListenOptions listen = TestServer::Listen();
    listen.threads = 2;
    Start(listen);
    std::vector<std::unique_ptr<TlsProbe>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<TlsProbe>(srv->Port()));
        ASSERT_TRUE(idle.back()->Connected()) << i;
    }
    // Two workers, a hundred connections that send nothing: an answer still comes.
    EXPECT_EQ(TopTen(), 401);
    // And a connection that sent half a request does not block the one after it.
    idle[0]->Write("GET /api/plinkard/TopTen HTTP/1.1\r\nHo");
    EXPECT_EQ(TopTen(), 401);
}

TEST_F(HttpLayer, ConnectionsPerAddressAreLimited) {
    server::ListenOptions listen = TestServer::Listen();
    listen.maxPerAddress = 4;
    Start(listen);
    std::vector<std::unique_ptr<TlsProbe>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<TlsProbe>(srv->Port(), "127.0.0.2"));
        ASSERT_TRUE(held.back()->Connected()) << i;
    }
    TlsProbe fifth(srv->Port(), "127.0.0.2");
    EXPECT_FALSE(fifth.Connected());
    EXPECT_EQ(TopTen("127.0.0.3"), 401);
    held.clear();
    // A slot comes back once a connection ends.
    for (int i = 0; i < 50 && TopTen("127.0.0.2") != 401; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(TopTen("127.0.0.2"), 401);
}

TEST_F(HttpLayer, FullQueueIsRefusedWithRetryAfter) {
    server::ListenOptions listen = TestServer::Listen();
    listen.threads = 1;
    server::ServiceOptions service = TestServer::Fast();
    // Each login hashes for a while, so one worker and its queue fill up.
    service.hashing = {3, 64 * 1024};
    Start(listen, service);
    const std::string body = R"({"username":"x@example.com","password":"password12"})";
    const std::string login =
        Login("Content-Length: " + std::to_string(body.size()) + "\r\n", body);
    constexpr int kClients = 60;
    std::vector<RawReply> replies(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] { replies[i] = TlsProbe::Send(srv->Port(), login); });
    for (auto& t : clients) t.join();
    int busy = 0, answered = 0;
    for (const RawReply& r : replies) {
        if (r.status == 401 || r.status == 429) ++answered;  // wrong password, or past the guess limit
        if (r.status != 503) continue;
        ++busy;
        EXPECT_EQ(r.headers.at("retry-after"), "1");
        EXPECT_EQ(r.headers.at("content-type"), "text/plain; charset=utf-8");
        EXPECT_EQ(r.body, "The server is busy; try again in a moment");
    }
    EXPECT_GT(busy, 0);
    EXPECT_GT(answered, 0);
    EXPECT_EQ(busy + answered, kClients);
}

}  // namespace
