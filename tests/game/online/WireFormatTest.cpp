/*
 * Pins down what WireFormat puts on the wire and how it reads what comes back. The builders are
 * checked end to end: a request goes through a real HttpClient to a local TLS server, and the
 * bytes recorded there are compared with the expected text. The readers, the outcome tests and the
 * key functions are called directly on literals, with no network. Tests that change the global
 * GameSettings hold a SavedSettings first, so that later tests see the old values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameSettings.h"
#include "HttpClient.h"
#include "TlsCaptureServer.h"
#include "WireFormat.h"

using engine::HttpRequest;
using engine::HttpResult;

namespace {
// Settings as the test sets them, put back afterwards.
struct SavedSettings {
    // A full copy taken at construction, so this object has to exist before the first change to
    // the settings. The destructor also runs when an ASSERT leaves the test early.
    GameSettings before = GameSettings::Get();
    ~SavedSettings() { GameSettings::Get() = before; }
};

// The wire through a real client to a real HTTPS server that keeps every byte it got.
struct WireFixture : ::testing::Test {
    // Declared first, so it is built before SetUp changes serverUrl and destroyed last, after
    // client and server are gone.
    SavedSettings saved;
    // The server's callback reads this list through the captured fixture, so it is declared ahead
    // of the server and outlives it. While it is empty, each request gets a 200.
    std::vector<std::string> unauthorized;  // request lines answered with 401
    TlsCaptureServer server{[this](const std::string& line) {
        // The leading space ties the match to the start of the path: "POST /api/x HTTP/1.1"
        // contains " /api/x". A longer path with the same beginning matches too.
        for (const std::string& path : unauthorized)
            if (line.find(" " + path) != std::string::npos)
                return TlsCaptureServer::Reply{401, "no"};
        return TlsCaptureServer::Reply{200, "ok"};
    }};
    engine::HttpClient client;

    void SetUp() override {
        // The address is read only after the server has started. A fatal failure here makes gtest
        // skip the test body.
        ASSERT_TRUE(server.Start());
        GameSettings::Get().serverUrl = server.url() + "/";  // a trailing slash makes no "//"
        engine::HttpConfig config;
        config.caFile = server.certificates.caFile;
        client.Configure(config);
    }
    // Alternates waiting and polling until nothing is in flight. The 2000 rounds are a bound so
    // that a stuck request cannot hang the run; when they run out, this returns with the request
    // still unfinished and reports nothing itself.
    void Drain() {
        for (int i = 0; i < 2000 && client.InFlight() > 0; ++i) {
            client.AwaitFinished(0.01);
            client.Poll();
        }
    }
    // Makes an asynchronous request look synchronous. It drains the whole client, so requests
    // started earlier through Send are waited for as well.
    HttpResult Fetch(HttpRequest r) {
        engine::HttpOperation op = client.Start(std::move(r));
        Drain();
        return op.result();
    }
};
}  // namespace

// Takes the request by value, so the key is added to a copy and a keyed request can be written
// inline in the table below.
HttpRequest Keyed(HttpRequest r, const std::string& key) {
    WireFormat::WithKey(&r, key);
    return r;
}

TEST_F(WireFixture, EveryRequestGoesOutByteForByte) {
    struct Case {
        HttpRequest request;
        std::string line;     // the request line
        std::string headers;  // ours, between curl's Accept and the length
        std::string body;
    };
    const std::string email = WireFormat::TypedEmail("  Ann.Lee+Bricks@Mail.COM \t");
    const std::string token = "Bearer abc.def";
    // Login sends either two members, from a JustLogin, or all five, from a User; empty and zero
    // members are written out, not dropped.
    const std::string fiveMembers =
        R"({"username":"ann@x.io","password":"p w","fullname":"","level":0,)"
        R"("bricks":{"highScore":0,"gems":0}})";
    const std::string json = "Content-Type: application/json\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string auth = "Authorization: Bearer abc.def\r\n";
    // A balance change names both currencies and sends 0 for the one not meant: -50 coins goes out
    // as gemAmount=0&coinAmount=-50. Form and query values turn a space into + and @ into %40. An
    // empty token still sends an Authorization header, with no value after the colon. AskForKey is
    // the one row without a Content-Type.
    const Case cases[] = {
        {WireFormat::Login(JustLogin{email, "S3cret \"x\""}), "POST /api/tallyvest/login", json,
         R"({"username":"ann.lee+bricks@mail.com","password":"S3cret \"x\""})"},
        {WireFormat::Login(User{"ann@x.io", "p w", "", 0, {}}), "POST /api/tallyvest/login", json,
         fiveMembers},
        {WireFormat::Register(User{"ann@x.io", "pässwörd", "Ann1", 0, {}}),
         "POST /api/tallyvest/register", json,
         "{\"username\":\"ann@x.io\",\"password\":\"p\xc3\xa4ssw\xc3\xb6rd\",\"fullname\":\"Ann1\","
         "\"level\":0,\"bricks\":{\"highScore\":0,\"gems\":0}}"},
        {WireFormat::AddBricks(email, token),
         "POST /api/plinkard/addBricks?username=ann.lee%2Bbricks%40mail.com", json + auth, ""},
        {WireFormat::AddToBalance("ann@x.io", Currency::Coins, -50, token),
         "POST /api/plinkard/addGems", form + auth,
         "username=ann%40x.io&gemAmount=0&coinAmount=-50"},
        {WireFormat::AddHighScore("ann@x.io", 123456, token), "POST /api/plinkard/addhighscore",
         form + auth, "username=ann%40x.io&highscore=123456"},
        {WireFormat::SetSkins("100000000000000000000000001", "ann@x.io", token),
         "POST /api/plinkard/setSkins", form + auth,
         "skins=100000000000000000000000001&username=ann%40x.io"},
        {WireFormat::TopTen(token), "GET /api/plinkard/TopTen", json + auth, ""},
        {WireFormat::AskForKey("a b@x.io", token),
         "GET /api/tallyvest/AskForKey?username=a+b%40x.io", auth, ""},
        {WireFormat::AdsWatched("ann@x.io", 3, -2147483647, ""), "POST /api/tallyvest/AdsWatched",
         form + "Authorization:\r\n",
         "username=ann%40x.io&adsAmount=3&key=-2147483647&permiumTimeInMilliSeconds=0"},
        {WireFormat::BuySkin("ann@x.io", 26, 0, 40, token), "POST /api/plinkard/buySkin",
         form + auth, "username=ann%40x.io&skin=26&coinAmount=0&gemAmount=40"},
        {WireFormat::Logout(token), "POST /api/tallyvest/logout", json + auth, ""},
        {Keyed(WireFormat::AddToBalance("ann@x.io", Currency::Gems, 7, token),
               "0123456789abcdef0123456789abcdef"),
         "POST /api/plinkard/addGems",
         form + auth + "Idempotency-Key: 0123456789abcdef0123456789abcdef\r\n",
         "username=ann%40x.io&gemAmount=7&coinAmount=0"},
    };
    for (const Case& c : cases) Fetch(c.request);
    auto seen = server.Requests();
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.line);
        // One at a time: the server saw them in the order of the table.
        const TlsCaptureServer::Raw* raw = &seen[i];
        // A POST states its length even when the body is empty, as "Content-Length: 0"; a GET has
        // no such header. The length counts bytes, so the password "pässwörd" adds 10 for its 8
        // characters.
        bool post = c.line.rfind("POST", 0) == 0;
        // The whole head is compared, up to the blank line, so an extra, missing or reordered
        // header fails the test.
        std::string head =
            c.line + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port) +
            "\r\nAccept: */*\r\n" + c.headers +
            (post ? "Content-Length: " + std::to_string(c.body.size()) + "\r\n" : "") + "\r\n";
        EXPECT_EQ(raw->head, head);
        EXPECT_EQ(raw->body, c.body);
    }
}

TEST_F(WireFixture, A401FailsAJsonRequestButAPlainOneStillReachedTheServer) {
    unauthorized = {"/api/tallyvest/login", "/api/plinkard/setSkins"};
    // Optionals tell a callback that never ran from one that ran with empty text.
    std::optional<std::string> reply, failure;
    // The callbacks write to these locals by reference, so the request has to finish before the
    // test returns.
    client.Send(
        WireFormat::Login(JustLogin{"a@b.c", "pw"}), [&](const std::string& t) { reply = t; },
        [&](const std::string& m) { failure = m; });
    // Unlike Send, Start hands back the result whatever the status, and the caller judges it with
    // Reached and Delivered.
    HttpResult skins = Fetch(WireFormat::SetSkins("1", "a@b.c", "Bearer t"));
    Drain();
    EXPECT_FALSE(reply);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("401"), std::string::npos);
    EXPECT_TRUE(WireFormat::Reached(skins));
    EXPECT_FALSE(WireFormat::Delivered(skins));
}

TEST(WireFormat, OutcomeTests) {
    struct Case {
        HttpResult result;
        bool delivered, reached;
    };
    // Delivered holds for the 2xx rows only, Reached for each row where some HTTP status came
    // back, even 101 or 500. Status 0 means no answer: the request may have finished with an error
    // text, yet it counts as neither.
    const Case cases[] = {
        {{true, 200, "", ""}, true, true},  {{true, 204, "", ""}, true, true},
        {{true, 299, "", ""}, true, true},  {{true, 101, "", ""}, false, true},
        {{true, 302, "", ""}, false, true}, {{true, 399, "", ""}, false, true},
        {{true, 400, "", ""}, false, true}, {{true, 401, "", ""}, false, true},
        {{true, 500, "", ""}, false, true}, {{true, 0, "", "Could not resolve host"}, false, false},
        {{false, 0, "", ""}, false, false},  // not finished yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.status);
        EXPECT_EQ(WireFormat::Delivered(c.result), c.delivered);
        EXPECT_EQ(WireFormat::Reached(c.result), c.reached);
    }
}

// An answer about a purchase is refused as a whole when a member is missing or has the wrong type.
// 4294967296 is 2^32, which would become 0 if cut to 32 bits, and 1.5 is not rounded.
// "charged":false is still a well-formed answer, so it reads as ok.
TEST(WireFormat, ThePurchasesAnswerIsReadStrictly) {
    struct Case {
        const char* text;
        bool ok;
        bool charged;
        int32_t coins;
    } cases[] = {
        {R"({"charged":true,"coins":450,"gems":3,"skins":"0101"})", true, true, 450},
        {R"({"charged":false,"coins":0,"gems":0,"skins":""})", true, false, 0},
        {R"({"charged":"yes","coins":450,"gems":3,"skins":"0101"})", false, false, 0},
        {R"({"charged":true,"coins":4294967296,"gems":3,"skins":"0101"})", false, false, 0},
        {R"({"charged":true,"coins":1.5,"gems":3,"skins":"0101"})", false, false, 0},
        {R"({"charged":true,"gems":3,"skins":"0101"})", false, false, 0},
        {R"([true])", false, false, 0},
        {"not enough coins", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SkinPurchaseReply r;
        std::string error;
        EXPECT_EQ(WireFormat::ReadSkinPurchase(c.text, &r, &error), c.ok);
        // The error text is set exactly when reading fails.
        EXPECT_EQ(error.empty(), c.ok);
        // For refused texts the last two columns are fillers and are not compared.
        if (c.ok) {
            EXPECT_EQ(r.charged, c.charged);
            EXPECT_EQ(r.coins, c.coins);
        }
    }
}

TEST(WireFormat, KeysAre128RandomBitsIn32LowercaseHexDigits) {
    std::string a = WireFormat::NewKey(), b = WireFormat::NewKey();
    EXPECT_TRUE(WireFormat::IsKey(a)) << a;
    EXPECT_NE(a, b);
    // In order: empty, 31 digits, upper case, 33 digits, and the right length with a g, which is
    // no hex digit.
    for (const char* bad :
         {"", "0123456789abcdef0123456789abcde", "0123456789ABCDEF0123456789abcdef",
          "0123456789abcdef0123456789abcdefa", "0123456789abcdef0123456789abcdeg"})
        EXPECT_FALSE(WireFormat::IsKey(bad)) << bad;
}

// Compared as text, not as parsed JSON, so member order and the absence of spaces count. The byte
// 0xff can never occur in UTF-8 and comes out as EF BF BD, the replacement character U+FFFD.
TEST(WireFormat, RecordsAreCompactInTableOrderAndSurviveBadUtf8) {
    EXPECT_EQ(
        WireFormat::Json(User{"a", "b", "", 0, {}}),
        R"({"username":"a","password":"b","fullname":"","level":0,"bricks":{"highScore":0,"gems":0}})");
    EXPECT_EQ(
        WireFormat::Json(User{"a", "b", "N", -3, {2147483647, -1}}),
        R"({"username":"a","password":"b","fullname":"N","level":-3,"bricks":{"highScore":2147483647,"gems":-1}})");
    // A stray byte typed into a field is replaced, not a reason to throw.
    EXPECT_EQ(WireFormat::Json(JustLogin{"a", "p\xff"}),
              "{\"username\":\"a\",\"password\":\"p\xef\xbf\xbd\"}");
}

// Reading a login reply is lenient where the purchase reader is strict: any valid JSON succeeds,
// even an array, and a member that cannot be used falls back to zero or empty text. Only text that
// is not JSON fails.
TEST(WireFormat, LoginReplyReadsMissingNullAndWrongTypesAsZeroOrNoText) {
    LoginReply r;
    ASSERT_TRUE(WireFormat::ReadLoginReply(
        R"({"token":"T","user":{"username":"a@b.c","fullname":"Ann","level":4,"adsWatched":901,
            "bricks":{"highScore":77,"coins":12,"gems":3,"skins":"110"}}})",
        &r, nullptr));
    EXPECT_EQ(r.token, "T");
    EXPECT_EQ(r.user.username, "a@b.c");
    EXPECT_EQ(r.user.fullname, "Ann");
    EXPECT_EQ(r.user.level, 4);
    EXPECT_EQ(r.user.adsWatched, 901);
    EXPECT_TRUE(r.user.hasBricks);
    EXPECT_EQ(r.user.bricks.highScore, 77);
    EXPECT_EQ(r.user.bricks.coins, 12);
    EXPECT_EQ(r.user.bricks.gems, 3);
    EXPECT_EQ(r.user.bricks.skins, "110");

    struct Case {
        const char* text;
        bool hasBricks;
    };
    // Numbers in quotes are not converted, so "4" reads as 0, and neither is true. 1e12 is a
    // number but does not fit 32 bits, and reads as 0 too.
    const Case odd[] = {
        {R"({})", false},
        {R"({"token":null,"user":null})", false},
        {R"({"token":5,"user":{"username":1,"fullname":[],"level":"4","adsWatched":true,"bricks":null}})",
         false},
        {R"({"user":{"level":1e12,"bricks":{"highScore":"77","coins":null,"gems":{},"skins":0}}})",
         true},
        {R"({"user":{"bricks":17}})", true},  // there and not null: the account has a record
        {R"([1,2])", false},
    };
    for (const Case& c : odd) {
        SCOPED_TRACE(c.text);
        LoginReply o;
        // Filled beforehand to prove that the reader clears a token the reply does not supply,
        // instead of leaving the old one.
        o.token = "stale";
        ASSERT_TRUE(WireFormat::ReadLoginReply(c.text, &o, nullptr));
        EXPECT_EQ(o.token, "");
        EXPECT_EQ(o.user.username, "");
        EXPECT_EQ(o.user.fullname, "");
        EXPECT_EQ(o.user.level, 0);
        EXPECT_EQ(o.user.adsWatched, 0);
        EXPECT_EQ(o.user.hasBricks, c.hasBricks);
        EXPECT_EQ(o.user.bricks.highScore, 0);
        EXPECT_EQ(o.user.bricks.coins, 0);
        EXPECT_EQ(o.user.bricks.gems, 0);
        EXPECT_EQ(o.user.bricks.skins, "");
    }
    std::string error;
    EXPECT_FALSE(WireFormat::ReadLoginReply("<html>502</html>", &r, &error));
    EXPECT_NE(error, "");
}

TEST(WireFormat, TopTenKeepsOrderAndReadsMissingMembersAsEmpty) {
    // Starts with a row so that the empty array has something to clear.
    std::vector<RankingData> rows{{"old", 1}};
    ASSERT_TRUE(WireFormat::ReadTopTen("[]", &rows, nullptr));
    EXPECT_TRUE(rows.empty());
    // An element that is no object, such as 7, still takes a row, so the rows after it keep their
    // place in the ranking.
    ASSERT_TRUE(WireFormat::ReadTopTen(
        R"([{"fullname":"b","bricks":{"highScore":900}},{"fullname":"a"},{"bricks":null},7,
            {"fullname":"c","bricks":{"highScore":-5}}])",
        &rows, nullptr));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].fullname, "b");
    EXPECT_EQ(rows[0].score, 900);
    EXPECT_EQ(rows[1].fullname, "a");
    EXPECT_EQ(rows[1].score, 0);
    EXPECT_EQ(rows[2].fullname, "");
    EXPECT_EQ(rows[3].score, 0);
    EXPECT_EQ(rows[4].score, -5);
    std::string error;
    rows = {{"kept", 3}};
    // An object where an array is needed, empty text, and broken JSON.
    for (const char* bad : {R"({"fullname":"x"})", "", "[{]"}) {
        EXPECT_FALSE(WireFormat::ReadTopTen(bad, &rows, &error)) << bad;
        EXPECT_NE(error, "");
    }
    EXPECT_EQ(rows.size(), 1u);  // a reply that cannot be read replaces nothing
}

TEST(WireFormat, ChallengeIsOneSigned32BitDecimal) {
    // White space around the number and one sign are allowed, and leading zeros stay decimal. Both
    // 32-bit limits are accepted, while one step beyond gives no value instead of wrapping.
    // Anything else in the text, JSON quotes included, refuses the whole of it.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"42", 42},
        {" \t+42\r\n", 42},
        {"-7", -7},
        {"0007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"4 2", std::nullopt},
        {"42x", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"{\"key\":42}", std::nullopt},
        {"\"42\"", std::nullopt},
    };
    for (auto [text, value] : cases) EXPECT_EQ(WireFormat::ReadChallenge(text), value) << text;
    // The length 3 is given because a plain C string would end at the zero byte and read as a
    // valid "4". The literal is split since "\02" would be a single octal escape.
    EXPECT_EQ(WireFormat::ReadChallenge(std::string_view("4\0"
                                                         "2",
                                                         3)),
              std::nullopt);
}

TEST(WireFormat, KeyWrapsIn32BitsWithTheSettingsConstants) {
    // The product comes first and the offset is subtracted: 3 x 7 = 21, less 1931 is -1910. Signed
    // overflow is undefined in C++, so the wrapping cases below cannot rest on plain int32_t
    // arithmetic.
    EXPECT_EQ(WireFormat::ChallengeKey(3, 7, 1931), 21 - 1931);
    // 2147483647 x 7 = 15032385529 = 3 x 2^32 + 2147483641; minus 1 stays positive.
    EXPECT_EQ(WireFormat::ChallengeKey(2147483647, 7, 1), 2147483640);
    // -2^31 x 3 wraps to -2^31; minus 1 wraps round to the top.
    EXPECT_EQ(WireFormat::ChallengeKey(INT32_MIN, 3, 1), INT32_MAX);
    // Negative constants: 15 - (-2^31) is 2^31 + 15, which wraps to -2^31 + 15.
    EXPECT_EQ(WireFormat::ChallengeKey(-5, -3, INT32_MIN), -2147483633);
    SavedSettings saved;
    GameSettings::Get().adChallengeFactor = 11;
    GameSettings::Get().adChallengeOffset = -4;
    // Called with the challenge alone, it takes both constants from the settings at that moment: 5
    // x 11 - (-4) = 59.
    EXPECT_EQ(WireFormat::ChallengeKey(5), 59);
}
