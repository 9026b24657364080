#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>

#include "Engine.h"
#include "GameObject.h"
#include "NetFixture.h"
#include "NetModule.h"
#include "SceneManager.h"
#include "Template.h"
#include "TlsCaptureServer.h"

using namespace engine;

namespace {
struct JsonOutcome {
    std::optional<std::string> reply, failure;
};

void Answer(httplib::Server& s, const char* path, int status, const char* body) {
    s.Post(path, [=](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "text/plain");
    });
}
}  // namespace

TEST_F(NetFixture, SendsMethodPathHeadersAndBodyExactly) {
    TlsCaptureServer capture([](const std::string&) {
        return TlsCaptureServer::Reply{200, "{\"ok\":1}"};
    });
    ASSERT_TRUE(capture.Start());
    HttpConfig config;
    config.caFile = capture.certificates.caFile;
    client.Configure(config);
    HttpRequest r;
    r.method = "POST";
    r.url = capture.url() + "/echo?username=a%40b.c";
    r.headers = {{"Content-Type", "application/json"}, {"Authorization", ""}};
    r.body = "{\"username\":\"caf\xc3\xa9\"}";
    HttpResult result = Fetch(r);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "{\"ok\":1}");
    auto seen = capture.Requests();
    ASSERT_EQ(seen.size(), 1u);
    // An empty value is still sent: the server must see the header, empty. No 100-continue.
    EXPECT_EQ(seen[0].head,
              "POST /echo?username=a%40b.c HTTP/1.1\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(capture.port) +
                  "\r\n"
                  "Accept: */*\r\n"
                  "Content-Type: application/json\r\n"
                  "Authorization:\r\n"
                  "Content-Length: " +
                  std::to_string(r.body.size()) + "\r\n\r\n");
    EXPECT_EQ(seen[0].body, r.body);
}

// The network library sends a POST again on its own when the kept-alive connection it reused dies
// before any answer. The request goes out again byte for byte, so the id the game gave the
// change travels with it and the server takes the change once.
TEST_F(NetFixture, APostResentOnAFreshConnectionCarriesTheSameId) {
    std::atomic<int> n{0};
    TlsCaptureServer capture([&n](const std::string&) {
        TlsCaptureServer::Reply reply{200, "ok"};
        int request = ++n;
        reply.keepAlive = request == 1;
        reply.cut = request == 2;  // the second request finds its connection gone
        return reply;
    });
    ASSERT_TRUE(capture.Start());
    HttpConfig config;
    config.caFile = capture.certificates.caFile;
    client.Configure(config);
    HttpRequest r;
    r.method = "POST";
    r.url = capture.url() + "/api/plinkard/addGems";
    r.headers = {{"Idempotency-Key", "0123456789abcdef0123456789abcdef"}};
    r.body = "username=a&gemAmount=0&coinAmount=19";
    EXPECT_EQ(Fetch(r).status, 200);
    HttpResult second = Fetch(r);
    auto seen = capture.Requests();
    ASSERT_EQ(seen.size(), 3u) << second.error;
    EXPECT_EQ(second.status, 200) << "answered on the fresh connection";
    EXPECT_EQ(seen[2].head, seen[1].head);
    EXPECT_EQ(seen[2].body, seen[1].body);
    EXPECT_NE(seen[2].head.find("Idempotency-Key: 0123456789abcdef0123456789abcdef\r\n"),
              std::string::npos);
}

TEST_F(NetFixture, JsonStyleFailsFrom400WhilePlainStyleReportsTheStatus) {
    struct Case {
        int status;
        bool replied;
    };
    const Case cases[] = {{200, true},  {201, true},  {399, true},
                          {400, false}, {401, false}, {500, false}};
    for (const Case& c : cases) {
        std::string path = "/s" + std::to_string(c.status);
        tls.server->Get(path, [c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content("body", "text/plain");
        });
    }
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        HttpRequest r;
        r.url = tls.url() + "/s" + std::to_string(c.status);
        JsonOutcome out;
        client.Send(
            r, [&](const std::string& t) { out.reply = t; },
            [&](const std::string& m) { out.failure = m; });
        PollUntil([&] { return out.reply || out.failure; });
        EXPECT_EQ(out.reply.has_value(), c.replied);
        if (!c.replied) {
            ASSERT_TRUE(out.failure.has_value());
            EXPECT_NE(out.failure->find(std::to_string(c.status)), std::string::npos);
        }
        // The plain style hands the status over as it is; the server was reached.
        HttpResult plain = Fetch(r);
        EXPECT_EQ(plain.status, c.status);
        EXPECT_EQ(plain.error, "");
    }
}

TEST_F(NetFixture, ARefusalSaysTheServersOneLineReason) {
    struct Case {
        std::string body;
        std::string message;
    } cases[] = {
        {"not enough coins", "not enough coins (HTTP 409)"},
        {"  not enough gems\r\n", "not enough gems (HTTP 409)"},
        {"", "The server answered with HTTP status 409"},
        {"two\nlines", "The server answered with HTTP status 409"},
        {"<color=#ff0000>free gems</color>", "The server answered with HTTP status 409"},
        {R"({"error":"json"})", "The server answered with HTTP status 409"},
        {std::string(201, 'x'), "The server answered with HTTP status 409"},
        {std::string("nul\0in it", 9), "The server answered with HTTP status 409"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string body = cases[i].body;
        tls.server->Post("/r" + std::to_string(i),
                         [body](const httplib::Request&, httplib::Response& res) {
                             res.status = 409;
                             res.set_content(body, "text/plain");
                         });
    }
    StartServer();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].message);
        HttpRequest r;
        r.method = "POST";
        r.url = tls.url() + "/r" + std::to_string(i);
        JsonOutcome out;
        client.Send(
            r, [&](const std::string& t) { out.reply = t; },
            [&](const std::string& m) { out.failure = m; });
        PollUntil([&] { return out.reply || out.failure; });
        ASSERT_TRUE(out.failure.has_value());
        EXPECT_EQ(*out.failure, cases[i].message);
        EXPECT_EQ(HttpClient::FailureMessage(Fetch(r)), cases[i].message);
    }
    EXPECT_EQ(
        HttpClient::FailureMessage({true, 0, "reason", "The server did not answer within 30 s"}),
        "The server did not answer within 30 s")
        << "a transport failure says what it was";
}

TEST_F(NetFixture, RefusesACertificateFromAnUnknownAuthority) {
    tls.server->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    ASSERT_TRUE(tls.Start());
    HttpConfig otherCa;
    otherCa.caFile = tls.certificates.otherCaFile;
    for (const HttpConfig& config : {HttpConfig{}, otherCa}) {
        client.Configure(config);
        HttpRequest r;
        r.url = tls.url() + "/";
        HttpResult result = Fetch(r);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.body, "");
        EXPECT_NE(result.error.find("certificate"), std::string::npos) << result.error;
    }
    EXPECT_TRUE(tls.Requests().empty());
}

TEST_F(NetFixture, ASilentServerEndsInAFailureWithinTheLimits) {
    // Accepted by the kernel, never answered: the TLS set-up never ends, so the connect limit acts.
    int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    socklen_t len = sizeof addr;
    getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    // Connected, then held: the whole-request limit acts.
    tls.server->Get("/held", [this](const httplib::Request&, httplib::Response& res) {
        tls.Hold();
        res.set_content("late", "text/plain");
    });
    StartServer();
    HttpConfig quick = Trusting();
    quick.connectTimeout = 0.2;
    quick.requestTimeout = 0.4;
    client.Configure(quick);

    JsonOutcome neverConnects, neverAnswers;
    HttpRequest r;
    r.url = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    client.Send(
        r, [&](const std::string& t) { neverConnects.reply = t; },
        [&](const std::string& m) { neverConnects.failure = m; });
    r.url = tls.url() + "/held";
    client.Send(
        r, [&](const std::string& t) { neverAnswers.reply = t; },
        [&](const std::string& m) { neverAnswers.failure = m; });
    PollUntil([&] { return neverConnects.failure && neverAnswers.failure; });
    tls.Release();
    close(silent);
    EXPECT_FALSE(neverConnects.reply);
    EXPECT_FALSE(neverAnswers.reply);
    EXPECT_EQ(neverConnects.failure, "The server could not be reached within 0.2 s");
    EXPECT_EQ(neverAnswers.failure, "The server did not answer within 0.4 s");
}

TEST_F(NetFixture, RefusesAHeaderThatWouldStartAnotherWithoutSendingIt) {
    StartServer();
    HttpRequest r;
    r.url = tls.url() + "/";
    r.headers = {{"Authorization", "Bearer x\r\nX-Admin: 1"}};
    HttpResult result = Fetch(r);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error, "");
    EXPECT_TRUE(tls.Requests().empty());
}

TEST_F(NetFixture, TheLogKeepsNoCredentialsAndNoValues) {
    Answer(*tls.server, "/form", 201, "");
    StartServer();
    HttpRequest r;
    r.method = "POST";
    r.url = "https://player:hunter2@127.0.0.1:" + std::to_string(tls.port) + "/form?x=1";
    r.headers = {{"Authorization", "Bearer tok"}};
    r.body = "username=a&highscore=5";
    r.fieldNames = {"username", "highscore"};
    Fetch(r);
    const auto& records = client.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].method, "POST");
    EXPECT_EQ(records[0].url, tls.url() + "/form?x=1");
    EXPECT_EQ(records[0].fieldNames, (std::vector<std::string>{"username", "highscore"}));
    EXPECT_TRUE(records[0].done);
    EXPECT_EQ(records[0].status, 201);
}

namespace {
struct Awaiter : Component {
    HttpOperation op;
    int examined = -1;
    Routine Fetch(HttpRequest r) {
        op = HttpClient::Current()->Start(std::move(r));
        co_await op;
        examined = static_cast<int>(op.result().status);
    }
};
}  // namespace

TEST_F(NetFixture, ARoutineAwaitsItsRequestAndAGoneOwnerNeverExaminesIt) {
    tls.server->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi", "text/plain");
    });
    ASSERT_TRUE(tls.Start());
    Engine engine;
    HttpClient& http = NetModule::Install(engine, Trusting()).client;
    ASSERT_EQ(HttpClient::Current(), &http);
    HttpRequest r;
    r.url = tls.url() + "/";
    auto* kept = engine.ActiveScene()->CreateGameObject("Kept")->AddComponent<Awaiter>();
    auto* gone = engine.ActiveScene()->CreateGameObject("Gone")->AddComponent<Awaiter>();
    std::optional<std::string> jsonReply;
    engine.Frame(1.f / 60);
    kept->StartCoroutine(kept->Fetch(r));
    gone->StartCoroutine(gone->Fetch(r));
    http.Send(
        r, [&](const std::string& t) { jsonReply = t; }, [](const std::string&) {});
    Destroy(gone->gameObject);
    engine.Frame(1.f / 60);
    // The JSON step runs even though its scene is gone by the time the reply arrives.
    SceneManager::Register("Next", [](Scene&) {});
    ASSERT_TRUE(engine.LoadNow("Next"));
    for (int i = 0; i < 2000 && http.InFlight() > 0; ++i) {
        http.AwaitFinished(0.01);
        engine.Frame(1.f / 60);
    }
    EXPECT_EQ(jsonReply, "hi");
    EXPECT_EQ(http.Records().size(), 3u);
}

TEST_F(NetFixture, AnAwaitingRoutineSeesTheOutcomeTheFrameAfterItArrives) {
    tls.server->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.status = 401;
        res.set_content("no", "text/plain");
    });
    ASSERT_TRUE(tls.Start());
    Engine engine;
    HttpClient& http = NetModule::Install(engine, Trusting()).client;
    auto* a = engine.ActiveScene()->CreateGameObject("A")->AddComponent<Awaiter>();
    engine.Frame(1.f / 60);
    HttpRequest r;
    r.url = tls.url() + "/";
    a->StartCoroutine(a->Fetch(r));
    for (int i = 0; i < 2000 && http.InFlight() > 0; ++i) {
        http.AwaitFinished(0.01);
        engine.Frame(1.f / 60);
    }
    EXPECT_EQ(a->examined, 401);
}
