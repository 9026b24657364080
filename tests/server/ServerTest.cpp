// Every route of the account server over TLS on the loopback, with good and bad input, on both
// stores: the same suite runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cstdio>
#include <future>
#include <string>

#include "HashPool.h"
#include "ServiceSkip.h"
#include "TestServer.h"

namespace {

using nlohmann::json;
using servertest::TestDatabase;
using servertest::TestServer;

// The account routes for register and login take JSON, while the routes that change a game record
// take a form. A body sent under the wrong type is answered with 415, so a test that picks the
// wrong constant never reaches the check it means to make.
const char* kForm = "application/x-www-form-urlencoded";
const char* kJson = "application/json";

// What came back from one request. A status of -1 means no HTTP response arrived at all, and body
// then holds the client library's error text, so a failed status check that prints the body shows
// the cause. hasContentType tells a missing header from an empty one, which contentType alone
// cannot.
struct Reply {
    int status = 0;
    std::string body;
    std::string retryAfter;
    std::string contentType;
    bool hasContentType = false;
};

// A fresh Idempotency-Key, as the device makes one.
std::string NewKey() {
    // The counter lives as long as the process, so no two calls in a run give the same key,
    // whichever test makes them.
    static int n = 0;
    // Two fields of 16 hex digits and the terminating zero: 33 bytes. The first call gives
    // 000000000000feed0000000000000001, which has the 32 lower-case hex digits the server asks
    // for.
    char key[33];
    std::snprintf(key, sizeof key, "%016x%016x", 0xfeedu, ++n);
    return key;
}

// Each test gets its own database and its own server, and talks to that server through the HTTPS
// client. State is read back the way a game client would read it, mostly from the user record in a
// login reply. The test parameter names the store and is handed to TestDatabase.
class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
    // The database comes first because the server is started on its address and folder. When the
    // store is not available no server is needed, and TearDown copes with the pointers still being
    // null.
    void SetUp() override {
        db = std::make_unique<TestDatabase>(GetParam());
        if (!db->Available()) SKIP_WITHOUT_SERVICE(db->skipReason);
        Start(TestServer::Fast());
    }
    // A test may call this again to run with other options. The database object stays, so accounts
    // made before the restart are still there afterwards, and the client is made anew because it
    // belongs to the server just replaced.
    void Start(server::ServiceOptions options) {
        // Without this reset the new server would be constructed while the old one still ran, and
        // two servers would hold the same database for a moment.
        srv.reset();
        srv = std::make_unique<TestServer>(db->address, db->folder, std::move(options));
        client = srv->Client();
    }
    // Taken down in the reverse of the order they were built: the client talks to the server, and
    // the server works on the database.
    void TearDown() override {
        client.reset();
        srv.reset();
        db.reset();
    }

    // An empty auth or key leaves its header out altogether; it does not send an empty one. A GET
    // ignores body and type, and a method other than GET or PUT goes out as a POST.
    Reply Send(const std::string& method, const std::string& path, const std::string& body,
               const std::string& type, const std::string& auth = {},
               const std::string& key = {}) {
        httplib::Headers headers;
        if (!auth.empty()) headers.emplace("Authorization", auth);
        if (!key.empty()) headers.emplace("Idempotency-Key", key);
        httplib::Result r = method == "GET" ? client->Get(path.c_str(), headers)
                            : method == "PUT"
                                ? client->Put(path.c_str(), headers, body, type.c_str())
                                : client->Post(path.c_str(), headers, body, type.c_str());
        // The result is false when no response was received, for example after a broken
        // connection. Reading r->status then would dereference nothing, so this check has to stay
        // ahead of the next return.
        if (!r) return {-1, httplib::to_string(r.error()), {}, {}, false};
        return {r->status, r->body, r->get_header_value("Retry-After"),
                r->get_header_value("Content-Type"), r->has_header("Content-Type")};
    }
    Reply Form(const std::string& path, const std::string& body, const std::string& auth,
               const std::string& key = {}) {
        return Send("POST", path, body, kForm, auth, key);
    }

    // The bricks member is part of what is sent, but registering does not create a game record
    // from it: the first login still shows bricks as null until addBricks is called.
    Reply Register(const std::string& email, const std::string& password = "password1",
                   const std::string& nick = "Player") {
        json user = {{"username", email},
                     {"password", password},
                     {"fullname", nick},
                     {"level", 0},
                     {"bricks", {{"highScore", 0}, {"gems", 0}}}};
        return Send("POST", "/api/tallyvest/register", user.dump(), kJson);
    }
    // Each successful call gives the account one more token. On a refusal the check fails and a
    // null value is returned; a caller that then reads the token as a string gets an exception
    // from the JSON library, which ends the test there.
    json Login(const std::string& email, const std::string& password = "password1") {
        Reply r = Send("POST", "/api/tallyvest/login",
                       json{{"username", email}, {"password", password}}.dump(), kJson);
        EXPECT_EQ(r.status, 200) << r.body;
        return r.status == 200 ? json::parse(r.body) : json();
    }
    // A registered account with a game record, and its "Bearer ..." value.
    std::string Player(const std::string& email, const std::string& nick = "Player") {
        EXPECT_EQ(Register(email, "password1", nick).status, 201);
        std::string auth = "Bearer " + Login(email)["token"].get<std::string>();
        // The account is named in the query and the body is empty. This call creates the game
        // record, without which addGems, addhighscore and setSkins answer 404.
        EXPECT_EQ(Send("POST", "/api/plinkard/addBricks?username=" + Encode(email), "", kJson, auth)
                      .status,
                  200);
        return auth;
    }
    // Reads the record through a fresh login, so it needs the default password and leaves one more
    // token behind. The value is null for an account that has no game record.
    json Bricks(const std::string& email) { return Login(email)["user"]["bricks"]; }
    // Fetches a challenge for the account. The reply body is a bare decimal number, read as 64
    // bits and then narrowed, so a value above the signed 32-bit range would wrap instead of
    // throwing as a 32-bit parse would.
    int32_t Ask(const std::string& email, const std::string& auth) {
        Reply r =
            Send("GET", "/api/tallyvest/AskForKey?username=" + Encode(email), "", kJson, auth);
        EXPECT_EQ(r.status, 200) << r.body;
        return static_cast<int32_t>(std::stoll(r.body));
    }
    // Computes the answer to a challenge as c * factor - offset, modulo 2^32. The work is done
    // unsigned because signed overflow is undefined in C++. With factor 7 and offset 1931, a
    // challenge of 10 gives 70 - 1931 = -1861.
    static int32_t KeyFor(int32_t c, int32_t factor, int32_t offset) {
        return static_cast<int32_t>(static_cast<uint32_t>(c) * static_cast<uint32_t>(factor) -
                                    static_cast<uint32_t>(offset));
    }

    static std::string Encode(const std::string& s) {
        return httplib::detail::encode_query_param(s);
    }

    // The service on a clock the test moves.
    void StartOnClock() {
        // Replaces the server that SetUp started. The lambda reads the member at each call, so
        // adding to clock moves the time of the server already running.
        server::ServiceOptions options = TestServer::Fast();
        options.clock = [this] { return clock; };
        Start(options);
    }

    // Counted in microseconds: a test that adds 60 * 1000000 moves the server one minute. It is
    // declared ahead of srv, so it is destroyed after the server whose clock function reads it.
    int64_t clock = 1'000'000'000'000'000;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<httplib::SSLClient> client;
};

// The whole life of an account as the game drives it, and every member the game reads.
TEST_P(ServerTest, AccountRoundTrip) {
    // Capitals and a trailing space on purpose: the login below uses the plain lower-case address
    // and finds the same account, and the reply shows the address in that form.
    ASSERT_EQ(Register("Ann@Example.com ").status, 201);

    json first = Login("ann@example.com");
    EXPECT_EQ(first["token"].get<std::string>().size(), 64u);
    EXPECT_EQ(first["user"]["username"], "ann@example.com");
    EXPECT_EQ(first["user"]["fullname"], "Player");
    EXPECT_EQ(first["user"]["level"], 0);
    EXPECT_EQ(first["user"]["adsWatched"], 0);
    // Registering alone gives no game record; the member is there but null.
    EXPECT_TRUE(first["user"]["bricks"].is_null());

    std::string auth = "Bearer " + first["token"].get<std::string>();
    EXPECT_EQ(
        Send("POST", "/api/plinkard/addBricks?username=ann%40example.com", "", kJson, auth).status,
        200);
    // A second create leaves the record as it is.
    EXPECT_EQ(
        Form("/api/plinkard/addGems", "username=ann%40example.com&gemAmount=3&coinAmount=40", auth)
            .status,
        200);
    EXPECT_EQ(
        Send("POST", "/api/plinkard/addBricks?username=ann%40example.com", "", kJson, auth).status,
        200);
    // A negative amount spends. Coins go from 40 to 10, while an amount of 0 leaves the 3 gems
    // alone.
    EXPECT_EQ(
        Form("/api/plinkard/addGems", "username=ann%40example.com&gemAmount=0&coinAmount=-30", auth)
            .status,
        200);
    EXPECT_EQ(
        Form("/api/plinkard/addhighscore", "username=ann%40example.com&highscore=900", auth).status,
        200);
    // A score below the best is accepted with 200 but does not replace it, so the record still
    // says 900 at the end.
    EXPECT_EQ(
        Form("/api/plinkard/addhighscore", "username=ann%40example.com&highscore=400", auth).status,
        200);
    EXPECT_EQ(Form("/api/plinkard/setSkins",
                   "skins=100000000000000000000000001&username=ann%40example.com", auth)
                  .status,
              200);

    // The automatic login sends a whole User record; a new token comes back each time, and
    // the old one keeps working.
    json again = Login("ann@example.com");
    EXPECT_NE(again["token"], first["token"]);
    // The whole object is compared, so a missing, renamed or additional member fails here as
    // surely as a wrong figure.
    EXPECT_EQ(again["user"]["bricks"], (json{{"highScore", 900},
                                             {"coins", 10},
                                             {"gems", 3},
                                             {"skins", "100000000000000000000000001"}}));
    // Uses the token of the first login after the second login was made.
    EXPECT_EQ(
        Form("/api/plinkard/addGems", "username=ann%40example.com&gemAmount=1&coinAmount=0", auth)
            .status,
        200);
}

// The first account exists only so that the address in the 409 case is taken. The other cases must
// fail on their content or their type before any account is made.
TEST_P(ServerTest, RegisterRefusals) {
    ASSERT_EQ(Register("taken@example.com").status, 201);
    struct Case {
        const char* why;
        std::string body;
        std::string type;
        int status;
    };
    // Builds the body without level and bricks, so a case fails for the field it names. The JSON
    // library throws when asked to dump invalid UTF-8, which is why that case is written out by
    // hand.
    auto user = [](const char* email, const char* password, const char* nick) {
        return json{{"username", email}, {"password", password}, {"fullname", nick}}.dump();
    };
    // Each case breaks one rule. The two blank passwords are eight characters long, so length
    // alone would let them pass: the second is four tabs, two no-break spaces and two ideographic
    // spaces. The C1 literal is split in two because the compiler would otherwise read the b as a
    // further hex digit of the escape.
    const Case cases[] = {
        {"taken, in other case", user("TAKEN@example.com", "password1", "Abc"), kJson, 409},
        {"form body", "username=a%40b.co&password=password1&fullname=Abc", kForm, 415},
        {"no content type", user("new@example.com", "password1", "Abc"), "text/plain", 415},
        {"malformed JSON", "{\"username\":", kJson, 400},
        {"an array", "[]", kJson, 400},
        {"username a number", R"({"username":5,"password":"password1","fullname":"Abc"})", kJson,
         400},
        {"no password", R"({"username":"n@example.com","fullname":"Abc"})", kJson, 400},
        {"no at sign", user("example.com", "password1", "Abc"), kJson, 400},
        {"no dot", user("a@example", "password1", "Abc"), kJson, 400},
        {"two at signs", user("a@b@example.com", "password1", "Abc"), kJson, 400},
        {"space inside", user("a b@example.com", "password1", "Abc"), kJson, 400},
        {"password of 7", user("n@example.com", "passwor", "Abc"), kJson, 400},
        {"nickname of 2", user("n@example.com", "password1", "Ab"), kJson, 400},
        {"nickname with a space", user("n@example.com", "password1", "Ab c"), kJson, 400},
        {"level negative",
         R"({"username":"n@example.com","password":"password1","fullname":"Abc","level":-1})",
         kJson, 400},
        {"level text",
         R"({"username":"n@example.com","password":"password1","fullname":"Abc","level":"1"})",
         kJson, 400},
        {"invalid UTF-8",
         std::string("{\"username\":\"n@example.com\",\"password\":\"pass\xff"
                     "word\",\"fullname\":\"Abc\"}"),
         kJson, 400},
        {"deeply nested", std::string(200, '[') + std::string(200, ']'), kJson, 400},
        {"control character in the address", user("a\x01b@example.com", "password1", "Abc"), kJson,
         400},
        {"DEL in the address", user("ab\x7f@example.com", "password1", "Abc"), kJson, 400},
        {"C1 control in the address", user("a\xc2\x85" "b@example.com", "password1", "Abc"), kJson,
         400},
        {"control character in the nickname", user("n@example.com", "password1", "Ab\x01"), kJson,
         400},
        {"password of eight spaces", user("n@example.com", "        ", "Abc"), kJson, 400},
        {"password of tabs and no-break spaces",
         user("n@example.com", "\t\t\t\t\xc2\xa0\xc2\xa0\xe3\x80\x80\xe3\x80\x80", "Abc"), kJson, 400},
    };
    for (const Case& c : cases) {
        Reply r = Send("POST", "/api/tallyvest/register", c.body, c.type);
        EXPECT_EQ(r.status, c.status) << c.why << ": " << r.body;
        // Each refusal must also carry some text giving the reason; the wording is left open.
        EXPECT_FALSE(r.body.empty()) << c.why;
    }
    // The lengths just inside the limits pass.
    EXPECT_EQ(Register("n@example.com", "password", "Abc").status, 201);
    EXPECT_EQ(Send("POST", "/api/tallyvest/login",
                   json{{"username", "n@example.com"}, {"password", "wrongpass"}}.dump(), kJson)
                  .status,
              401);
}

TEST_P(ServerTest, LoginRefusals) {
    ASSERT_EQ(Register("ann@example.com").status, 201);
    Reply wrong =
        Send("POST", "/api/tallyvest/login",
             json{{"username", "ann@example.com"}, {"password", "password2"}}.dump(), kJson);
    Reply unknown =
        Send("POST", "/api/tallyvest/login",
             json{{"username", "bob@example.com"}, {"password", "password1"}}.dump(), kJson);
    EXPECT_EQ(wrong.status, 401);
    // Both say the same, so the reply does not tell which addresses have accounts.
    EXPECT_EQ(unknown.status, 401);
    EXPECT_EQ(wrong.body, unknown.body);
    // The credentials are right, so the only reason to refuse is the content type.
    EXPECT_EQ(
        Send("POST", "/api/tallyvest/login", "username=ann%40example.com&password=password1", kForm)
            .status,
        415);
    // Well-formed JSON with a password of the wrong type is a bad request, 400, and not a failed
    // login, 401.
    EXPECT_EQ(Send("POST", "/api/tallyvest/login", R"({"username":"ann@example.com","password":1})",
                   kJson)
                  .status,
              400);
}

// A request that is refused changes nothing, whatever was wrong with it.
TEST_P(ServerTest, BadRequestsLeaveAccountsAsTheyWere) {
    std::string ann = Player("ann@example.com", "Ann");
    std::string bob = Player("bob@example.com", "Bob");
    ASSERT_EQ(
        Form("/api/plinkard/addGems", "username=ann%40example.com&gemAmount=5&coinAmount=70", ann)
            .status,
        200);
    // Taken after the 5 gems and 70 coins were added, so an unwanted reset to zero would show up
    // as clearly as an unwanted addition.
    json before = Bricks("ann@example.com");

    // A valid change for Ann's account. The cases spoil it in one way each, and any that got
    // through would move a balance and break the comparison at the end.
    const std::string good = "username=ann%40example.com&gemAmount=1&coinAmount=1";
    struct Case {
        const char* why;
        std::string body;
        std::string type;
        std::string auth;
        int status;
    };
    // substr(7) drops "Bearer " and leaves the bare token. The unknown token has the 64 characters
    // of a real one, so its length gives no reason to refuse it. In a form a plus sign stands for
    // a space, so gemAmount=+1 arrives as " 1"; 2147483648 is one more than a signed 32-bit number
    // can hold.
    const Case cases[] = {
        {"no authorization", good, kForm, "", 401},
        {"without Bearer", good, kForm, ann.substr(7), 401},
        {"lower-case bearer", good, kForm, "bearer " + ann.substr(7), 401},
        {"unknown token", good, kForm, "Bearer " + std::string(64, 'a'), 401},
        {"another account's token", good, kForm, bob, 403},
        {"JSON content type", good, kJson, ann, 415},
        {"malformed body", "username=ann%40example.com&gemAmount=%zz&coinAmount=1", kForm, ann,
         400},
        {"field twice", good + "&gemAmount=1", kForm, ann, 400},
        {"missing coinAmount", "username=ann%40example.com&gemAmount=1", kForm, ann, 400},
        {"missing username", "gemAmount=1&coinAmount=1", kForm, ann, 400},
        {"not a number", "username=ann%40example.com&gemAmount=one&coinAmount=1", kForm, ann, 400},
        {"a fraction", "username=ann%40example.com&gemAmount=1.5&coinAmount=1", kForm, ann, 400},
        {"a space", "username=ann%40example.com&gemAmount=+1&coinAmount=1", kForm, ann, 400},
        {"past 32 bits", "username=ann%40example.com&gemAmount=2147483648&coinAmount=1", kForm, ann,
         400},
        {"empty number", "username=ann%40example.com&gemAmount=&coinAmount=1", kForm, ann, 400},
        {"a control character", "username=ann%40example.com%00&gemAmount=1&coinAmount=1", kForm,
         ann, 400},
        {"10 MB body", good + "&pad=" + std::string(10 * 1024 * 1024, 'x'), kForm, ann, 413},
    };
    for (const Case& c : cases) {
        Reply r = Send("POST", "/api/plinkard/addGems", c.body, c.type, c.auth);
        EXPECT_EQ(r.status, c.status) << c.why << ": " << r.body;
    }
    // A change that would take a balance past 32 bits is refused whole: the gems stay too.
    EXPECT_EQ(Form("/api/plinkard/addGems",
                   "username=ann%40example.com&gemAmount=1&coinAmount=2147483647", ann)
                  .status,
              409);
    // One comparison covers all the refusals above, the last included: 70 + 2147483647 coins does
    // not fit in 32 bits, and the one gem sent with it must not have been added either.
    EXPECT_EQ(Bricks("ann@example.com"), before);
    // Bob's valid token was used on Ann's account and got 403; his own record must not have taken
    // the change instead.
    EXPECT_EQ(Bricks("bob@example.com")["coins"], 0);
}

TEST_P(ServerTest, GameRecordRoutesCheckTheirFields) {
    std::string ann = Player("ann@example.com");
    ASSERT_EQ(Register("new@example.com").status, 201);
    // This account is registered and logged in but has no game record, so its well-formed requests
    // get 404 and not 400.
    std::string fresh = "Bearer " + Login("new@example.com")["token"].get<std::string>();
    struct Case {
        const char* path;
        std::string body;
        std::string auth;
        int status;
    };
    // A skins value is made of the characters 0 and 1 and is refused at 65 of them. Ann's cases
    // fail on a field, while those of the fresh account are valid in themselves and fail only for
    // want of a record.
    const Case cases[] = {
        {"/api/plinkard/addhighscore", "username=ann%40example.com&highscore=-1", ann, 400},
        {"/api/plinkard/addhighscore", "username=ann%40example.com", ann, 400},
        {"/api/plinkard/setSkins", "skins=01a&username=ann%40example.com", ann, 400},
        {"/api/plinkard/setSkins", "skins=" + std::string(65, '1') + "&username=ann%40example.com",
         ann, 400},
        {"/api/plinkard/setSkins", "username=ann%40example.com", ann, 400},
        // No game record yet: nothing to add to.
        {"/api/plinkard/addGems", "username=new%40example.com&gemAmount=1&coinAmount=0", fresh,
         404},
        {"/api/plinkard/addhighscore", "username=new%40example.com&highscore=5", fresh, 404},
        {"/api/plinkard/setSkins", "skins=1&username=new%40example.com", fresh, 404},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Form(c.path, c.body, c.auth).status, c.status) << c.path << " " << c.body;
    // The create request names the account in its query, and only the caller's own.
    EXPECT_EQ(
        Send("POST", "/api/plinkard/addBricks?username=ann%40example.com", "", kJson, fresh).status,
        403);
    // Without a username in the query the request is incomplete, which is 400 even though the
    // token is good.
    EXPECT_EQ(Send("POST", "/api/plinkard/addBricks", "", kJson, fresh).status, 400);
    EXPECT_EQ(
        Send("POST", "/api/plinkard/addBricks?username=new%40example.com", "", kJson, "").status,
        401);
    EXPECT_EQ(Bricks("ann@example.com"),
              (json{{"highScore", 0}, {"coins", 0}, {"gems", 0}, {"skins", ""}}));
    // The refused requests must not have created a record on the way.
    EXPECT_TRUE(Bricks("new@example.com").is_null());
}

// An unknown path gives 404, and a known path with the wrong method gives 405. No token is sent,
// so these answers also show that path and method are judged before authorization: TopTen and
// addGems would otherwise say 401.
TEST_P(ServerTest, UnknownAddressesAndMethods) {
    EXPECT_EQ(Send("GET", "/api/plinkard/nothing", "", kJson).status, 404);
    EXPECT_EQ(Send("GET", "/api/tallyvest/login", "", kJson).status, 405);
    EXPECT_EQ(Send("POST", "/api/plinkard/TopTen", "", kJson).status, 405);
    EXPECT_EQ(Send("PUT", "/api/plinkard/addGems", "", kForm).status, 405);
}

TEST_P(ServerTest, TopTenByBestScore) {
    std::string viewer;
    // Twelve players; two share a score and keep the order they joined in.
    const int scores[] = {50, 700, 300, 300, 10, 900, 0, 120, 880, 450, 60, 5};
    for (int i = 0; i < 12; ++i) {
        std::string email = "p" + std::to_string(i) + "@example.com";
        std::string auth = Player(email, "Nick" + std::to_string(i));
        ASSERT_EQ(
            Form("/api/plinkard/addhighscore",
                 "username=" + Encode(email) + "&highscore=" + std::to_string(scores[i]), auth)
                .status,
            200);
        // One player's token is enough to read the list; the first one is kept for that.
        if (i == 0) viewer = auth;
    }
    // An account without a game record is not ranked.
    ASSERT_EQ(Register("norecord@example.com", "password1", "Ghost").status, 201);

    Reply r = Send("GET", "/api/plinkard/TopTen", "", kJson, viewer);
    ASSERT_EQ(r.status, 200);
    json list = json::parse(r.body);
    ASSERT_EQ(list.size(), 10u);
    // Sorted scores are 900, 880, 700, 450, 300, 300, 120, 60, 50, 10. Nick2 comes before Nick3 on
    // the tie because he joined first, and the two left out are Nick11 with 5 and Nick6 with 0.
    const char* order[] = {"Nick5", "Nick8", "Nick1",  "Nick9", "Nick2",
                           "Nick3", "Nick7", "Nick10", "Nick0", "Nick4"};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(list[i]["fullname"], order[i]) << i;
        // Nobody's e-mail address or password leaves the server.
        EXPECT_EQ(list[i]["username"], "");
        EXPECT_EQ(list[i]["password"], "");
    }
    EXPECT_EQ(list[0]["bricks"]["highScore"], 900);
    EXPECT_EQ(Send("GET", "/api/plinkard/TopTen", "", kJson, "").status, 401);
}

TEST_P(ServerTest, TopTenOfNobodyIsEmpty) {
    // Registered but without a game record, so there is nobody to rank.
    ASSERT_EQ(Register("solo@example.com").status, 201);
    std::string auth = "Bearer " + Login("solo@example.com")["token"].get<std::string>();
    Reply r = Send("GET", "/api/plinkard/TopTen", "", kJson, auth);
    EXPECT_EQ(r.status, 200);
    // An empty list is still a list: the client gets an empty JSON array with 200, not null and
    // not an error.
    EXPECT_EQ(r.body, "[]");
}

// Adds the helper for reporting ad views. As a suite of its own it runs only the tests declared
// for it, and it needs its own instantiation at the end.
class ChallengeTest : public ServerTest {
protected:
    // Sends one report and returns only its status. The spelling permiumTimeInMilliSeconds is the
    // name the route expects; a report without that field is refused with 400.
    int Report(const std::string& email, const std::string& auth, int32_t key, int ads = 1) {
        return Form("/api/tallyvest/AdsWatched",
                    "username=" + Encode(email) + "&adsAmount=" + std::to_string(ads) +
                        "&key=" + std::to_string(key) + "&permiumTimeInMilliSeconds=0",
                    auth)
            .status;
    }
};

TEST_P(ChallengeTest, KeyIsCheckedAndSpentOnce) {
    server::ServiceOptions options = TestServer::Fast();
    // A factor that makes every product wrap.
    options.challenge = {1 << 30, -77};
    options.clock = [this] { return clock; };
    Start(options);
    std::string ann = Player("ann@example.com");
    std::string bob = Player("bob@example.com");

    int32_t c = Ask("ann@example.com", ann);
    // With this factor and offset a challenge of 5 gives 5 * 2^30, which wraps to 2^30, and then
    // 2^30 + 77 = 1073741901.
    int32_t key = KeyFor(c, 1 << 30, -77);
    // A wrong key does not use up the challenge: the right key is still accepted two lines further
    // down.
    EXPECT_EQ(Report("ann@example.com", ann, key + 1), 403);
    EXPECT_EQ(Report("bob@example.com", bob, key), 403) << "a key of another account's challenge";
    EXPECT_EQ(Report("ann@example.com", ann, key, 3), 200);
    EXPECT_EQ(Report("ann@example.com", ann, key, 3), 403) << "replayed";

    // Two challenges waiting at once are answered in any order.
    int32_t k1 = KeyFor(Ask("ann@example.com", ann), 1 << 30, -77);
    int32_t k2 = KeyFor(Ask("ann@example.com", ann), 1 << 30, -77);
    EXPECT_EQ(Report("ann@example.com", ann, k2), 200);
    EXPECT_EQ(Report("ann@example.com", ann, k1), 200);

    // A challenge left past its ten minutes is no longer accepted.
    int32_t late = KeyFor(Ask("ann@example.com", ann), 1 << 30, -77);
    // Eleven minutes on the server's clock, one more than a challenge lasts.
    clock += 11LL * 60 * 1000000;
    EXPECT_EQ(Report("ann@example.com", ann, late), 403);

    // 3 + 1 + 1 from the accepted reports. The wrong, replayed and late ones add nothing.
    EXPECT_EQ(Login("ann@example.com")["user"]["adsWatched"], 5);
    EXPECT_EQ(Login("bob@example.com")["user"]["adsWatched"], 0);
}

TEST_P(ChallengeTest, RefusalsOfTheExchange) {
    std::string ann = Player("ann@example.com");
    std::string bob = Player("bob@example.com");
    EXPECT_EQ(
        Send("GET", "/api/tallyvest/AskForKey?username=ann%40example.com", "", kJson, bob).status,
        403);
    EXPECT_EQ(
        Send("GET", "/api/tallyvest/AskForKey?username=ann%40example.com", "", kJson, "").status,
        401);
    EXPECT_EQ(Send("GET", "/api/tallyvest/AskForKey", "", kJson, ann).status, 400);
    // The game's own defaults answer the challenge.
    int32_t key = KeyFor(Ask("ann@example.com", ann), 7, 1931);
    const std::string k = std::to_string(key);
    // All but the third carry the right key, so they fail on another field: a negative amount, a
    // missing field, a negative time. The third has an empty key. Each must be refused before the
    // challenge is spent, or the good report afterwards would get 403.
    const std::string bad[] = {
        "username=ann%40example.com&adsAmount=-1&key=" + k + "&permiumTimeInMilliSeconds=0",
        "username=ann%40example.com&adsAmount=1&key=" + k,
        "username=ann%40example.com&adsAmount=1&key=&permiumTimeInMilliSeconds=0",
        "username=ann%40example.com&adsAmount=1&key=" + k + "&permiumTimeInMilliSeconds=-5",
    };
    for (const std::string& body : bad)
        EXPECT_EQ(Form("/api/tallyvest/AdsWatched", body, ann).status, 400) << body;
    // The refusals above did not spend the challenge.
    EXPECT_EQ(Report("ann@example.com", ann, key, 2), 200);
    EXPECT_EQ(Login("ann@example.com")["user"]["adsWatched"], 2);
}

// Neither the log nor the database ever holds a password or a token in the clear.
TEST_P(ServerTest, NoSecretInLogOrDatabase) {
    // An unusual word, so that finding it in a log line or in the stored data cannot be a
    // coincidence.
    const std::string password = "CorrectHorse42";
    ASSERT_EQ(Register("ann@example.com", password).status, 201);
    std::string token = Login("ann@example.com", password)["token"];
    std::string auth = "Bearer " + token;
    // The statuses of these requests are not checked, since they are sent only to give the log and
    // the database something to hold.
    Send("POST", "/api/plinkard/addBricks?username=ann%40example.com", "", kJson, auth);
    Form("/api/plinkard/addGems", "username=ann%40example.com&gemAmount=1&coinAmount=1", auth);
    Send("GET", "/api/tallyvest/AskForKey?username=ann%40example.com", "", kJson, auth);
    // Refusals are logged with their reason; still no secret.
    Send("POST", "/api/tallyvest/login",
         json{{"username", "ann@example.com"}, {"password", password + "x"}}.dump(), kJson);
    Form("/api/plinkard/addGems", "username=ann%40example.com&gemAmount=x&coinAmount=1", auth);

    // A path cannot forge a log line.
    Send("GET", "/api/x%0a2026-01-01T00:00:00Z%20POST%20/api/tallyvest/login%20200", "", kJson);

    // Read while the server still exists, because the lines are fetched from it and it is
    // destroyed further down.
    std::vector<std::string> lines = srv->LogLines();
    // Guards the loop below, which would pass without checking anything if the log were empty.
    ASSERT_GE(lines.size(), 6u);
    for (const std::string& line : lines) {
        // The path above contains %0a, a newline once decoded, followed by text shaped like a log
        // entry. Written out raw it would make a second line.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find(password), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    srv.reset();  // closes the store, so the file holds everything
    std::string stored = db->Everything();
    // Finding the address proves that the text searched really is the stored data. Without this,
    // the two searches that must find nothing would also succeed on an empty string.
    ASSERT_NE(stored.find("ann@example.com"), std::string::npos);
    // The prefix of an encoded Argon2id hash, so the password is stored hashed.
    EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
    EXPECT_EQ(stored.find(password), std::string::npos);
    EXPECT_EQ(stored.find(token), std::string::npos);
}

// Connections the database ended are noticed, answered with 503 and a short Retry-After, and
// replaced: the next request works again, and the refused one changed nothing.
TEST_P(ServerTest, LostDatabaseConnectionsAreReplaced) {
    if (GetParam() != "postgresql") GTEST_SKIP() << "only PostgreSQL connections can be cut";
    std::string auth = Player("ann@example.com");
    const std::string add = "username=ann%40example.com&gemAmount=2&coinAmount=5";
    ASSERT_EQ(Form("/api/plinkard/addGems", add, auth).status, 200);
    db->DropConnections();
    int refused = 0;
    // A request may meet a cut connection or a working one, so both 200 and 503 are allowed here
    // and the refusals are counted. At least one must have occurred, or the cut went unnoticed.
    for (int i = 0; i < 3; ++i) {
        Reply r = Form("/api/plinkard/addGems", add, auth);
        ASSERT_TRUE(r.status == 200 || r.status == 503) << r.status;
        if (r.status == 503) {
            ++refused;
            EXPECT_EQ(r.retryAfter, "2");
        }
    }
    EXPECT_GE(refused, 1);
    EXPECT_EQ(Form("/api/plinkard/addGems", add, auth).status, 200);
    // Five requests were sent: one before the cut, three in the loop and one after it. Each that
    // was not refused added 2 gems, so one refusal leaves 2 * (5 - 1) = 8.
    EXPECT_EQ(Bricks("ann@example.com")["gems"], 2 * (5 - refused));
}


// 86,400,000,000 microseconds. The LL keeps the product in 64 bits; it does not fit in 32.
constexpr int64_t kDay = 24LL * 60 * 60 * 1000000;

// A change sent twice with one Idempotency-Key (the reply to the first was lost, or the client
// library re-sent it) is applied once, and the repeat gets the first answer word for word.
TEST_P(ServerTest, RepeatedChangeAppliesOnce) {
    std::string ann = Player("ann@example.com");
    ASSERT_EQ(Form("/api/plinkard/addGems", "username=ann%40example.com&gemAmount=5&coinAmount=500",
                   ann)
                  .status,
              200);
    // A challenge can be answered once, so the second report below can only get 200 if it receives
    // the recorded answer.
    int32_t challenge = KeyFor(Ask("ann@example.com", ann), 7, 1931);
    json user = {{"username", "new@example.com"}, {"password", "password1"}, {"fullname", "Newt"}};
    struct Case {
        const char* path;
        std::string body;
        int status;
    };
    // The cases run in order on the same record, so the figures build up: coins go 500, 400, 100
    // and gems 5, 7, 6. Several would answer differently if run twice: a second register would get
    // 409, and a second buySkin would say it charged nothing.
    const Case cases[] = {
        {"/api/plinkard/addGems", "username=ann%40example.com&gemAmount=2&coinAmount=-100", 200},
        {"/api/plinkard/buySkin", "username=ann%40example.com&skin=3&coinAmount=300&gemAmount=1",
         200},
        {"/api/plinkard/addhighscore", "username=ann%40example.com&highscore=77", 200},
        {"/api/plinkard/setSkins", "username=ann%40example.com&skins=0001", 200},
        {"/api/tallyvest/AdsWatched",
         "username=ann%40example.com&adsAmount=4&key=" + std::to_string(challenge) +
             "&permiumTimeInMilliSeconds=0",
         200},
        {"/api/plinkard/addBricks?username=ann%40example.com", "", 200},
        {"/api/tallyvest/register", user.dump(), 201},
    };
    for (const Case& c : cases) {
        // A new key for each case, shared by its two requests. With one key for all cases the
        // second route would be refused, as a key belongs to the route it was first used on.
        std::string key = NewKey();
        // Registering is the one case sent as JSON and without a token, because the account does
        // not exist yet. Inside this loop the name json means this flag and not the library's
        // type.
        bool json = std::string(c.path) == "/api/tallyvest/register";
        std::string auth = json ? "" : ann;
        Reply first = Send("POST", c.path, c.body, json ? kJson : kForm, auth, key);
        Reply again = Send("POST", c.path, c.body, json ? kJson : kForm, auth, key);
        EXPECT_EQ(first.status, c.status) << c.path << ": " << first.body;
        EXPECT_EQ(again.status, first.status) << c.path << ": " << again.body;
        EXPECT_EQ(again.body, first.body) << c.path;
    }
    // Each change counted once: 500 - 100 - 300 coins, 5 + 2 - 1 gems, 4 views.
    EXPECT_EQ(Bricks("ann@example.com"),
              (json{{"highScore", 77}, {"coins", 100}, {"gems", 6}, {"skins", "0001"}}));
    EXPECT_EQ(Login("ann@example.com")["user"]["adsWatched"], 4);
    EXPECT_EQ(Login("new@example.com")["user"]["fullname"], "Newt");
}

TEST_P(ServerTest, IdempotencyKeyRefusals) {
    std::string ann = Player("ann@example.com");
    std::string bob = Player("bob@example.com");
    const std::string add = "username=ann%40example.com&gemAmount=0&coinAmount=10";
    // A valid key is exactly 32 lower-case hex digits. The list has one with capitals, one too
    // short, one too long, one whose last character is not a hex digit and one with none at all.
    for (const std::string& bad : {std::string("0123456789ABCDEF0123456789abcdef"),
                                   std::string(31, 'a'), std::string(33, 'a'),
                                   std::string(31, 'a') + "g", std::string(32, 'z')})
        EXPECT_EQ(Form("/api/plinkard/addGems", add, ann, bad).status, 400) << bad;

    // A key is its account's own: Bob's use of the same key is another change.
    std::string key = NewKey();
    ASSERT_EQ(Form("/api/plinkard/addGems", add, ann, key).status, 200);
    EXPECT_EQ(Form("/api/plinkard/addGems", "username=bob%40example.com&gemAmount=0&coinAmount=10",
                   bob, key)
                  .status,
              200);
    // The same key on another route is a client's mistake, and says so.
    Reply other = Form("/api/plinkard/addhighscore", "username=ann%40example.com&highscore=5", ann,
                       key);
    EXPECT_EQ(other.status, 422);
    EXPECT_FALSE(other.body.empty());

    // A refusal is not recorded: the same key is judged afresh once the balance covers it.
    std::string spend = NewKey();
    // Costs 15 coins when Ann has 10, so the first try gets 409. After 10 more coins the same key
    // is tried again, and 20 - 15 leaves 5.
    const std::string buy = "username=ann%40example.com&skin=1&coinAmount=15&gemAmount=0";
    EXPECT_EQ(Form("/api/plinkard/buySkin", buy, ann, spend).status, 409);
    // Sent without a key, so it counts as a new change although the body is the same as the one
    // sent before.
    ASSERT_EQ(Form("/api/plinkard/addGems", add, ann).status, 200);
    EXPECT_EQ(Form("/api/plinkard/buySkin", buy, ann, spend).status, 200);
    EXPECT_EQ(Bricks("ann@example.com")["coins"], 10 + 10 - 15);
    EXPECT_EQ(Bricks("bob@example.com")["coins"], 10);
}

// The first answers are kept a week; older ones are forgotten.
TEST_P(ServerTest, AnswersAreKeptAWeek) {
    StartOnClock();
    std::string ann = Player("ann@example.com");
    const std::string add = "username=ann%40example.com&gemAmount=1&coinAmount=0";
    std::string key = NewKey();
    ASSERT_EQ(Form("/api/plinkard/addGems", add, ann, key).status, 200);
    // One minute short of seven days after the first answer: the repeat is still recognised and
    // the gems stay at 1.
    clock += 7 * kDay - 60 * 1000000;
    ASSERT_EQ(Form("/api/plinkard/addGems", add, ann, key).status, 200);
    EXPECT_EQ(Bricks("ann@example.com")["gems"], 1);
    // Now almost nine days after the first answer but only two after the repeat. The request is
    // applied again, which shows that the week runs from the first answer and is not renewed by a
    // repeat.
    clock += 2 * kDay;
    ASSERT_EQ(Form("/api/plinkard/addGems", add, ann, key).status, 200);
    EXPECT_EQ(Bricks("ann@example.com")["gems"], 2);
}

TEST_P(ServerTest, BuySkinIsAllOrNothing) {
    std::string ann = Player("ann@example.com");
    ASSERT_EQ(Form("/api/plinkard/addGems", "username=ann%40example.com&gemAmount=3&coinAmount=500",
                   ann)
                  .status,
              200);
    // Buys for Ann without an Idempotency-Key, so a repeated purchase is judged by the skins she
    // owns and not by a recorded answer.
    auto buy = [&](int skin, int coins, int gems) {
        return Form("/api/plinkard/buySkin",
                    "username=ann%40example.com&skin=" + std::to_string(skin) +
                        "&coinAmount=" + std::to_string(coins) + "&gemAmount=" + std::to_string(gems),
                    ann);
    };
    struct Case {
        int skin, coins, gems;
        int status;
        std::string body;  // the reply, or the reason of a refusal
    };
    // The order matters, as each case starts from the balance the one before it left. 500 - 200
    // leaves 300 coins and 3 - 1 leaves 2 gems; buying skin 2 again charges nothing; 301 coins and
    // 3 gems are each one too many; 300 and 2 empty the purse. Skin n is the character at position
    // n, so skin 63 stretches the text to 64 characters, and 64 is out of range.
    const Case cases[] = {
        {2, 200, 1, 200, R"({"charged":true,"coins":300,"gems":2,"skins":"001"})"},
        {2, 200, 1, 200, R"({"charged":false,"coins":300,"gems":2,"skins":"001"})"},
        {0, 301, 0, 409, "not enough coins"},
        {0, 0, 3, 409, "not enough gems"},
        {0, 300, 2, 200, R"({"charged":true,"coins":0,"gems":0,"skins":"101"})"},
        {63, 0, 0, 200, R"({"charged":true,"coins":0,"gems":0,"skins":"101)" +
                            std::string(60, '0') + R"(1"})"},
        {64, 0, 0, 400, ""},
        {-1, 0, 0, 400, ""},
        {5, -1, 0, 400, ""},
        {5, 0, -1, 400, ""},
    };
    for (const Case& c : cases) {
        Reply r = buy(c.skin, c.coins, c.gems);
        EXPECT_EQ(r.status, c.status) << c.skin << ": " << r.body;
        // An empty body in the table means that the wording of the refusal is not checked.
        if (!c.body.empty()) {
            EXPECT_EQ(r.body, c.body) << c.skin;
        }
    }
    EXPECT_EQ(Bricks("ann@example.com")["skins"], "101" + std::string(60, '0') + "1");
    ASSERT_EQ(Register("new@example.com").status, 201);
    std::string fresh = "Bearer " + Login("new@example.com")["token"].get<std::string>();
    // The price is zero, so the balance cannot be the reason: it is refused because the account
    // has no game record.
    EXPECT_EQ(Form("/api/plinkard/buySkin",
                   "username=new%40example.com&skin=1&coinAmount=0&gemAmount=0", fresh)
                  .status,
              404);
}

// What the server checks on its own: no balance below 0, no best score past the game's ceiling,
// no more ad views in one report than a device keeps.
TEST_P(ServerTest, FiguresStayInTheirRanges) {
    std::string ann = Player("ann@example.com");
    int32_t challenge = KeyFor(Ask("ann@example.com", ann), 7, 1931);
    // Both reports use the same challenge. The one for 1001 views must be refused before the
    // challenge is spent, or the one for 1000 would then get 403.
    auto ads = [&](int amount) {
        return Form("/api/tallyvest/AdsWatched",
                    "username=ann%40example.com&adsAmount=" + std::to_string(amount) +
                        "&key=" + std::to_string(challenge) + "&permiumTimeInMilliSeconds=0",
                    ann);
    };
    struct Case {
        std::string path, body;
        int status;
        const char* reason;
    };
    // The record starts at zero, so spending one coin or one gem is already too much. The second
    // case also offers 5 coins, which must not be kept when the gem is refused. Adding 2 and 5 and
    // taking them away again shows that a balance may come down to exactly 0.
    const Case cases[] = {
        {"/api/plinkard/addGems", "gemAmount=0&coinAmount=-1", 409, "not enough coins"},
        {"/api/plinkard/addGems", "gemAmount=-1&coinAmount=5", 409, "not enough gems"},
        {"/api/plinkard/addGems", "gemAmount=2&coinAmount=5", 200, nullptr},
        {"/api/plinkard/addGems", "gemAmount=-2&coinAmount=-5", 200, nullptr},
        {"/api/plinkard/addhighscore", "highscore=1000000000", 400, nullptr},
        {"/api/plinkard/addhighscore", "highscore=999999999", 200, nullptr},
    };
    for (const Case& c : cases) {
        Reply r = Form(c.path, "username=ann%40example.com&" + c.body, ann);
        EXPECT_EQ(r.status, c.status) << c.body << ": " << r.body;
        // A null reason means that only the status is checked.
        if (c.reason) {
            EXPECT_EQ(r.body, c.reason);
        }
    }
    EXPECT_EQ(ads(1001).status, 400);
    EXPECT_EQ(ads(1000).status, 200);
    EXPECT_EQ(Bricks("ann@example.com"),
              (json{{"highScore", 999999999}, {"coins", 0}, {"gems", 0}, {"skins", ""}}));
    EXPECT_EQ(Login("ann@example.com")["user"]["adsWatched"], 1000);
}

TEST_P(ServerTest, LogoutRevokesItsToken) {
    std::string ann = Player("ann@example.com");
    // A second token for the same account, to show that logging out ends one login and not all of
    // them.
    std::string other = "Bearer " + Login("ann@example.com")["token"].get<std::string>();
    const std::string add = "username=ann%40example.com&gemAmount=1&coinAmount=0";
    Reply out = Send("POST", "/api/tallyvest/logout", "", "", ann);
    EXPECT_EQ(out.status, 204);
    EXPECT_EQ(out.body, "");
    // A 204 reply has no body, so it should not declare a type for one either.
    EXPECT_FALSE(out.hasContentType) << out.contentType;
    EXPECT_EQ(Form("/api/plinkard/addGems", add, ann).status, 401);
    // The token is already revoked, so logging out a second time is an unauthorized request and
    // not another 204.
    EXPECT_EQ(Send("POST", "/api/tallyvest/logout", "", "", ann).status, 401);
    EXPECT_EQ(Send("POST", "/api/tallyvest/logout", "", "").status, 401);
    EXPECT_EQ(Send("GET", "/api/tallyvest/logout", "", "", other).status, 405);
    // The device's other logins stay.
    EXPECT_EQ(Form("/api/plinkard/addGems", add, other).status, 200);
}

// What a client reads from the wire when it is told to wait: the hashing pool's and the login
// limiter's wait in Retry-After, each with a reason in plain text.
TEST_P(ServerTest, RefusalsToWaitSayHowLong) {
    server::ServiceOptions options = TestServer::Fast();
    options.clock = [this] { return clock; };
    // One thread and no places in the queue. The test keeps its own pointer to the pool the server
    // uses, so that it can occupy that thread itself.
    auto pool = std::make_shared<server::HashPool>(1, 0);
    options.hashPool = pool;
    Start(options);
    // Registered while the pool is still free, before the thread is taken.
    ASSERT_EQ(Register("ann@example.com").status, 201);
    const std::string right = json{{"username", "ann@example.com"}, {"password", "password1"}}.dump();
    const std::string wrong = json{{"username", "ann@example.com"}, {"password", "wrong-one"}}.dump();

    // The pool's one thread held by another job and no room to wait: a login is turned away.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    // Started from a thread of its own, so the test can go on while the job waits for its release.
    std::thread holder([&] { pool->Run([&] { entered.set_value(), released.wait(); }); });
    // Waits until the job is really running. Without this the login could reach the pool first and
    // succeed.
    entered.get_future().wait();
    Reply busy = Send("POST", "/api/tallyvest/login", right, kJson);
    // Released before the join, because the job does not end until then. The checks come after the
    // join, so a failed one cannot leave the thread waiting.
    release.set_value();
    holder.join();
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.retryAfter, "1");
    EXPECT_EQ(busy.contentType, "text/plain; charset=utf-8");
    EXPECT_FALSE(busy.body.empty());
    EXPECT_EQ(Send("POST", "/api/tallyvest/login", right, kJson).status, 200);

    // The clock stands still, so all ten failures fall in the same moment. The next login is then
    // held back with 429 although its password is right.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Send("POST", "/api/tallyvest/login", wrong, kJson).status, 401) << i;
    Reply limited = Send("POST", "/api/tallyvest/login", right, kJson);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.retryAfter, "60");
    EXPECT_EQ(limited.contentType, "text/plain; charset=utf-8");
    EXPECT_NE(limited.body.find("60 seconds"), std::string::npos) << limited.body;
    // Half of the wait has passed, so the header must give the 30 seconds that remain. A fixed 60,
    // or a wait started afresh by the refused login, would fail here.
    clock += 30 * 1000000LL;
    EXPECT_EQ(Send("POST", "/api/tallyvest/login", right, kJson).retryAfter, "30");
}

// A token lasts 30 days from its last use, however old it is.
TEST_P(ServerTest, TokensExpireWhenLeftUnused) {
    StartOnClock();
    std::string ann = Player("ann@example.com");
    const std::string add = "username=ann%40example.com&gemAmount=1&coinAmount=0";
    // 87 days in all, far beyond 30, but never more than 29 between two uses.
    for (int use = 0; use < 3; ++use) {
        clock += 29 * kDay;
        ASSERT_EQ(Form("/api/plinkard/addGems", add, ann).status, 200) << use;
    }
    // One second more than 30 days since the last use.
    clock += 30 * kDay + 1000000;
    EXPECT_EQ(Form("/api/plinkard/addGems", add, ann).status, 401);
    // A shorter setting is taken.
    server::ServiceOptions options = TestServer::Fast();
    options.clock = [this] { return clock; };
    options.tokenDays = 1;
    // Same database and same clock as before, so Ann can log in to the account she already had and
    // gets a token under the shorter setting.
    Start(options);
    std::string fresh = "Bearer " + Login("ann@example.com")["token"].get<std::string>();
    clock += kDay + 1000000;
    EXPECT_EQ(Form("/api/plinkard/addGems", add, fresh).status, 401);
}

// Runs each test once per store. The name reaches the fixture through GetParam, and
// LostDatabaseConnectionsAreReplaced compares it with "postgresql", so the two spellings must
// agree.
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values("sqlite", "postgresql"));
// Tests of a derived fixture are not covered by the line above; without this one they would not
// run.
INSTANTIATE_TEST_SUITE_P(Stores, ChallengeTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
