// The real game, headless, against the real account server over TLS on 127.0.0.1: registering,
// the automatic login of the next start, a game's coin reward reaching the server (also later,
// after the server was down), a skin bought and a free reward taken, the top ten, and logging out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ServiceSkip.h"
#include "ShellQuote.h"
#include "TempFolder.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class AccountRun : public ::testing::Test {
protected:
    TempFolder folder{"bricks-account-e2e"};
    const fs::path dir = folder.path;
    pid_t server = -1;
    int port = 0;

    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        fs::create_directories(dir / "server");
        ASSERT_EQ(Run(ShellQuote(BRICKS_SERVER_EXE) + " --make-cert " + Arg("server/cert")), 0);
        StartServer();
    }
    void TearDown() override { StopServer(); }

    void StartServer() {
        fs::remove(dir / "server/port");
        std::vector<std::string> args = {BRICKS_SERVER_EXE,
                                         "--cert",
                                         Path("server/cert/cert.pem"),
                                         "--key",
                                         Path("server/cert/key.pem"),
                                         "--db",
                                         Path("server/accounts.db"),
                                         "--port",
                                         port ? std::to_string(port) : "0",
                                         "--port-file",
                                         Path("server/port")};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, Path("server/log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_EQ(posix_spawn(&server, BRICKS_SERVER_EXE, &actions, nullptr, argv.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 400 && !fs::exists(dir / "server/port"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "server/port");
        ASSERT_TRUE(in >> port) << "the account server did not start";
    }
    void StopServer() {
        if (server <= 0) return;
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = -1;
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // The path of `name` as one word of a shell command.
    std::string Arg(const std::string& name) const { return ShellQuote(Path(name)); }
    static int Run(const std::string& cmd) {
        int st = std::system((cmd + " >/dev/null 2>&1").c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    // One start of the game on the home screen, pointed at the server (or at nothing listening),
    // with the script's lines; the run's dump at its end is returned.
    json Game(const std::vector<json>& script, bool serverUp = true,
              const std::string& extra = "") {
        std::ofstream s(dir / "s.jsonl");
        for (const json& line : script) s << line.dump() << "\n";
        s.close();
        std::string url = "https://127.0.0.1:" + std::to_string(serverUp ? port : 1);
        std::string cmd = ShellQuote(BRICKS_EXE) + " --headless --scene 2_Home --seed 4 " + extra +
                          " --data-dir " + Arg("data") + " --server-url " + url + " --ca-file " +
                          Arg("server/cert/cert.pem") + " --script " + Arg("s.jsonl") + " --dump " +
                          Arg("end.json") + " >" + Arg("game.log") + " 2>&1";
        int st = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << Log();
        std::ifstream in(dir / "end.json");
        return json::parse(in, nullptr, false);
    }
    std::string Log() const {
        std::ifstream in(dir / "game.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static json Click(const std::string& name) { return {{"click", name}}; }
    static json Wait(double s) { return {{"wait", s}}; }
    static json Settle() { return {{"settle", 20}}; }
    static json Type(const std::string& field, const std::string& text) {
        return json::array({Click(field), {{"text", text}}});
    }
    static void Append(std::vector<json>& script, const json& lines) {
        for (const json& l : lines) script.push_back(l);
    }
    std::vector<json> Register(const std::string& email, const std::string& nick) {
        std::vector<json> s = {Wait(0.5), Click("GotoRigester"), Wait(0.1)};
        Append(s, Type("emailRegester", email));
        Append(s, Type("textNickInput", nick));
        Append(s, Type("passwordregestry", "correct horse"));
        Append(s, Type("passwordregestry1", "correct horse"));
        Append(s, {Click("Rigester"), Settle(), Wait(0.5)});
        return s;
    }
    // A whole game the autoplay plays to its end, the continue refused, the result shown. The
    // home screen's automatic login is answered first, as a player on the home screen would see
    // it: a login answered after the game would put the server's older balance on the device
    // until the next login brings the reward back.
    static std::vector<json> PlayAGame() {
        return {Wait(0.2),        Settle(),         Wait(0.3),
                Click("btnPlay"), {{"wait", 1500}}, Click("btnNoThanks"),
                {{"wait", 20}},   Settle()};
    }

    static bool Toasted(const json& dump, const std::string& text) {
        for (const json& t : dump["toasts"])
            if (t == text) return true;
        return false;
    }
    static int Requests(const json& dump, const std::string& path, long status) {
        int n = 0;
        for (const json& r : dump["requests"])
            if (r["url"].get<std::string>().find(path) != std::string::npos &&
                r.value("status", 0L) == status)
                ++n;
        return n;
    }
    static bool Has(const json& dump, const std::string& path) {
        for (const json& o : dump["objects"])
            if (o["path"].get<std::string>().find(path) != std::string::npos &&
                o["active"].get<bool>())
                return true;
        return false;
    }
};

TEST_F(AccountRun, RegisterThenTheNextStartLogsInByItselfShowsTheTopTenAndLogsOut) {
    json first = Game(Register("Ada@Example.com", "Ada"));
    ASSERT_TRUE(first.is_object()) << Log();
    EXPECT_EQ(first["record"]["username"], "ada@example.com");
    EXPECT_EQ(first["record"]["NickName"], "ada");
    EXPECT_EQ(first["record"]["havebreak"], "bricks");
    EXPECT_EQ(first["record"]["token"], "set");
    EXPECT_TRUE(Toasted(first, "Success!!"));
    EXPECT_EQ(Requests(first, "/api/tallyvest/register", 201), 1) << first["requests"].dump();
    EXPECT_EQ(Requests(first, "/api/plinkard/addBricks", 200), 1) << first["requests"].dump();
    EXPECT_FALSE(Has(first, "Popup_InputName"));
    // No secret in the game's own log.
    EXPECT_EQ(Log().find("correct horse"), std::string::npos);

    json second =
        Game({Wait(0.2), Settle(), Wait(0.5), Click("btnRanking"), Wait(0.5), Settle(), Wait(0.5)});
    if (second["record"]["password"] != "set")
        SKIP_WITHOUT_SERVICE("no Secret Service here: the password does not outlive a run");
    EXPECT_EQ(Requests(second, "/api/tallyvest/login", 200), 1) << second["requests"].dump();
    EXPECT_FALSE(Toasted(second, " auto Login has failed please login to game"));
    EXPECT_FALSE(Has(second, "Popup_InputName")) << "someone is logged in";
    EXPECT_EQ(Requests(second, "/api/plinkard/TopTen", 200), 1);
    EXPECT_TRUE(Has(second, "content/Rank1"));
    EXPECT_FALSE(Has(second, "content/Rank2")) << "the only account on this server";
    bool named = false;
    for (const json& o : second["objects"])
        if (o["path"].get<std::string>().find("content/Rank1/textName") != std::string::npos)
            named = o["components"]["Text"]["text"] == "Ada";  // the server's display name
    EXPECT_TRUE(named);

    json third = Game({Wait(0.2), Settle(), Wait(0.5), Click("_MyInfo"), Wait(0.5),
                       Click("Logoutbtn"), Settle(), Wait(0.5)});
    EXPECT_EQ(Requests(third, "/api/tallyvest/logout", 204), 1) << "the token is revoked";
    EXPECT_EQ(third["record"]["username"], "");
    EXPECT_EQ(third["record"]["password"], "unset");
    EXPECT_EQ(third["record"]["token"], "unset");
    EXPECT_EQ(third["record"]["NickName"], "");

    json fourth = Game({Wait(0.5)});
    EXPECT_TRUE(Has(fourth, "Popup_InputName")) << "the login is offered again";
    EXPECT_TRUE(Has(fourth, "LoginPage"));
    EXPECT_EQ(fourth["requests"].size(), 0u);
}

TEST_F(AccountRun, AGamesRewardReachesTheServerAlsoWhenItWasDownAtFirst) {
    json joined = Game(Register("bo@example.com", "Bobby"));
    ASSERT_EQ(joined["record"]["username"], "bo@example.com") << Log();

    // Server down: the reward waits as pending.
    json offline = Game(PlayAGame(), false, "--autoplay");
    int reward = offline["record"]["Coin"].get<int>();
    ASSERT_GT(reward, 0) << "the game earned coins";
    EXPECT_EQ(offline["record"]["notsendcoin"], reward);

    // Server up: the home screen sends it at once.
    json online = Game({Wait(0.2), Settle(), Wait(0.2)});
    if (online["record"]["password"] != "set")
        SKIP_WITHOUT_SERVICE("no Secret Service here: the password does not outlive a run");
    EXPECT_EQ(online["record"]["notsendcoin"], 0) << online["requests"].dump();
    EXPECT_EQ(Requests(online, "/api/plinkard/addGems", 200), 1);

    // The login of that start may have been answered before the push arrived (both left in the
    // same frame); the next one brings the server's balance with the reward in it.
    json synced = Game({Wait(0.2), Settle(), Wait(0.2)});
    EXPECT_EQ(synced["record"]["Coin"], reward);

    // A game with the server up reports its reward at the end.
    json played = Game(PlayAGame(), true, "--autoplay");
    EXPECT_EQ(played["record"]["notsendcoin"], 0);
    EXPECT_TRUE(Toasted(played, "Send coin"));
    int device = played["record"]["Coin"].get<int>();

    // The next login takes the server's balance: it equals the device's.
    json again = Game({Wait(0.2), Settle(), Wait(0.2)});
    EXPECT_EQ(Requests(again, "/api/tallyvest/login", 200), 1);
    EXPECT_EQ(again["record"]["Coin"], device)
        << "online: " << online["requests"].dump() << "\nsynced: " << synced["requests"].dump()
        << "\nplayed: " << played["requests"].dump() << "\nagain: " << again["requests"].dump()
        << "\n"
        << Log();
}

TEST_F(AccountRun, ASkinBoughtAndAFreeRewardLeaveTheServersBalancesEqualToTheDevices) {
    json joined = Game(Register("cy@example.com", "Cyd"));
    ASSERT_EQ(joined["record"]["username"], "cy@example.com") << Log();

    // Coins the server has not heard of yet: the home screen sends them.
    json funded =
        Game({{{"pref", {{"Coin", 500}, {"notsendcoin", 500}}}}, Wait(0.2), Settle(), Wait(0.3)});
    if (funded["record"]["password"] != "set")
        SKIP_WITHOUT_SERVICE("no Secret Service here: the password does not outlive a run");
    ASSERT_EQ(funded["record"]["notsendcoin"], 0) << funded["requests"].dump();
    ASSERT_EQ(Requests(funded, "/api/plinkard/addGems", 200), 1) << funded["requests"].dump();

    // With the login answered (the server's 500 on the device): the 300-coin skin is bought,
    // then the shop's free coins are taken after the video.
    json spent = Game({Wait(0.2),
                       Settle(),
                       Wait(0.3),
                       Click("btnBall"),
                       Wait(0.5),
                       Click("skin1"),
                       Wait(0.5),
                       Click("buttonOK"),
                       Settle(),
                       Wait(0.5),
                       Click("btnBack"),
                       Wait(0.5),
                       Click("btnShop"),
                       Wait(0.5),
                       Click("FreeCoin/btnFree"),
                       {{"wait", 8}},
                       Settle(),
                       Wait(1)});
    EXPECT_EQ(Requests(spent, "/api/tallyvest/login", 200), 1) << spent["requests"].dump();
    EXPECT_EQ(Requests(spent, "/api/plinkard/buySkin", 200), 1)
        << "the purchase: " << spent["requests"].dump() << "\n"
        << spent["toasts"].dump() << "\n"
        << Log();
    EXPECT_EQ(Requests(spent, "/api/plinkard/addGems", 200), 1) << "the reward";
    EXPECT_TRUE(Toasted(spent, "coin added")) << spent["toasts"].dump();
    EXPECT_TRUE(Toasted(spent, "Send coin")) << spent["toasts"].dump();
    int coins = spent["record"]["Coin"].get<int>();
    EXPECT_EQ(coins, 500 - 300 + 19) << "the skin paid, the free coins granted";
    EXPECT_EQ(spent["record"]["notsendcoin"], 0);

    // The next login puts the server's balances on the device: they equal the device's. The
    // first skin this new account bought stays owned when the skin list reads the server's
    // string.
    json again = Game({Wait(0.2), Settle(), Wait(0.3), Click("btnBall"), Wait(0.5)});
    EXPECT_EQ(Requests(again, "/api/tallyvest/login", 200), 1) << again["requests"].dump();
    EXPECT_EQ(again["record"]["Coin"], coins) << again["requests"].dump();
    EXPECT_EQ(again["record"]["Gem"], spent["record"]["Gem"]);
    EXPECT_EQ(again["prefs"]["ball 1"], 1) << again["prefs"].dump();

    // A purchase whose answer never came is sent again under its id at the next start: the
    // server charges it once, however often it arrives.
    const std::string waiting = "0123456789abcdef0123456789abcdef buy 2 50 0\n";
    for (int start = 0; start < 2; ++start) {
        json resent = Game({{{"pref", {{"journal", waiting}}}}, Wait(0.2), Settle(), Wait(0.3)});
        EXPECT_EQ(Requests(resent, "/api/plinkard/buySkin", 200), 1) << resent["requests"].dump();
    }
    json charged = Game({Wait(0.2), Settle(), Wait(0.3)});
    EXPECT_EQ(charged["record"]["Coin"], coins - 50) << charged["requests"].dump();

    // One the server refuses (more than the balance) is over: nothing charged, nothing applied.
    json refused =
        Game({{{"pref", {{"journal", "0123456789abcdef0123456789abcde0 buy 3 99999 0\n"}}}},
              Wait(0.2),
              Settle(),
              Wait(0.3)});
    EXPECT_EQ(Requests(refused, "/api/plinkard/buySkin", 409), 1) << refused["requests"].dump();
    EXPECT_TRUE(Toasted(refused, "not enough coins (HTTP 409)")) << refused["toasts"].dump();
    EXPECT_EQ(refused["prefs"]["journal"], "");
    EXPECT_EQ(refused["prefs"].value("ball 3", 0), 0);
    EXPECT_EQ(refused["record"]["Coin"], coins - 50);
}

}  // namespace

namespace {

TEST_F(AccountRun, AGuestWhoRegistersKeepsTheGuestsProgressOnTheServer) {
    std::vector<json> script = {{{"pref", {{"Coin", 19}, {"Gem", 3}, {"BestScore", 1140}}}}};
    Append(script, Register("di@example.com", "Dina"));
    json joined = Game(script);
    ASSERT_EQ(joined["record"]["username"], "di@example.com") << Log();
    EXPECT_EQ(joined["record"]["Coin"], 19);
    EXPECT_EQ(joined["record"]["notsendcoin"], 0) << joined["requests"].dump();
    EXPECT_EQ(joined["record"]["notsendgem"], 0);

    // The next start's login brings it all back from the server.
    json again = Game({Wait(0.2), Settle(), Wait(0.3)});
    if (again["record"]["password"] != "set")
        GTEST_SKIP() << "no Secret Service here: the password does not outlive a run";
    EXPECT_EQ(Requests(again, "/api/tallyvest/login", 200), 1) << again["requests"].dump();
    EXPECT_EQ(again["record"]["Coin"], 19);
    EXPECT_EQ(again["record"]["Gem"], 3);
    EXPECT_EQ(again["record"]["BestScore"], 1140);
}

}  // namespace
