// End-to-end runs of the real executable, headless, under scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
struct RunResult {
    int status = -1;
    std::string output;
};

class Headless : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("bricks-e2e-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless; `env` is prepended as "NAME=value" assignments.
    RunResult Bricks(const std::string& args, const std::string& script = "",
                     const std::string& env = "") {
        std::string cmd = env + " " + std::string(BRICKS_EXE) + " --headless --data-dir " +
                          (dir / "data").string() + " " + args;
        if (!script.empty()) {
            std::ofstream(dir / "s.jsonl") << script;
            cmd += " --script " + (dir / "s.jsonl").string();
        }
        cmd += " 2>&1";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    json Load(const std::string& name) {
        std::ifstream in(dir / name);
        return json::parse(in);
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }
};

const json* Component(const json& dump, const std::string& type) {
    for (const json& o : dump["objects"])
        if (o["components"].contains(type)) return &o["components"][type];
    return nullptr;
}

// Active cells under the rows: {row path, components}.
std::vector<const json*> ActiveCells(const json& dump, const std::string& type) {
    std::vector<const json*> out;
    for (const json& o : dump["objects"])
        if (o["active"].get<bool>() && o["components"].contains(type) &&
            o["path"].get<std::string>().find("BlockGroup(Clone)") != std::string::npos)
            out.push_back(&o);
    return out;
}
}  // namespace

TEST_F(Headless, BadInputEndsWithStatusTwoAndSaysWhy) {
    struct Case {
        std::string args, script, expect;
    } cases[] = {
        {"--scene 3_Play", "{\"wait\": 1}\n{\"wait\": oops}\n", "line 2"},
        {"--scene 3_Play", "{\"jump\": 1}\n", "unknown command jump"},
        {"--scene 3_Play", "{\"wait\": -1}\n", "line 1"},
        {"--scene 3_Play", "{\"wait\": 0.1}\n{\"click\": \"NoSuchButton\"}\n",
         "no active object named NoSuchButton"},
        {"--scene 3_Play", "{\"set\": {\"CtrGame.noSuchField\": 1}}\n", "line 1"},
        {"--scene Nowhere", "", "unknown scene Nowhere"},
        {"--scene 3_Play --frobnicate", "", "unknown flag --frobnicate"},
        {"--scene 3_Play --seed -4", "", "--seed"},
        {"--scene 3_Play --screen 10x", "", "--screen"},
    };
    for (const Case& c : cases) {
        RunResult r = Bricks(c.args, c.script);
        EXPECT_EQ(r.status, 2) << c.args << " / " << c.script << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
    }
}

TEST_F(Headless, ATurnFromTheFirstRowToTheSecond) {
    RunResult r =
        Bricks("--scene 3_Play --seed 3",
               "{\"wait\": 1}\n{\"dump\": \"" + Path("a.json") +
                   "\"}\n{\"press_world\": [0, 2]}\n{\"frames\": 1}\n{\"release_world\": [0, 2]}\n"
                   "{\"wait\": 4}\n{\"dump\": \"" +
                   Path("b.json") + "\"}\n");
    ASSERT_EQ(r.status, 0) << r.output;
    json a = Load("a.json");
    EXPECT_EQ((*Component(a, "CtrGame"))["turnCount"], 1);
    auto bricks = ActiveCells(a, "Block");
    auto pickups = ActiveCells(a, "BlockBall");
    EXPECT_EQ(pickups.size(), 1u);
    EXPECT_GE(bricks.size() + pickups.size(), 2u);
    EXPECT_LE(bricks.size() + pickups.size(), 4u);
    for (const json* b : bricks) EXPECT_EQ((*b)["components"]["Block"]["blockHealth"], 1);

    json b = Load("b.json");
    EXPECT_EQ((*Component(b, "CtrGame"))["turnCount"], 2);
    EXPECT_EQ((*Component(b, "Player"))["activeBall"], 0);
    // One ball was fired; the rows came down about 0.55 s after it was home.
    double home = -1, down = -1;
    int launches = 0;
    for (const json& s : b["sounds"]) {
        std::string clip = s["clip"];
        if (clip == "sound_play_sfx_ball_comback" && home < 0) home = s["time"];
        if (clip == "sound_play_sfx_block_down") down = s["time"];
        if (clip == "ball_bounce" && s["time"].get<double>() < 1.05) ++launches;
    }
    EXPECT_EQ(launches, 1);
    ASSERT_GT(home, 0);
    EXPECT_NEAR(down - home, 0.35, 0.05);  // 0.15 s of collection, 0.2 s before the rows move
    int rows = 0;
    for (const json& o : b["objects"])
        if (o["active"].get<bool>() && o["components"].contains("BlockGroup")) ++rows;
    EXPECT_EQ(rows, 2);
}

TEST_F(Headless, AResumedGameStartsFromTheSavedTurnAndScore) {
    RunResult d = Bricks("--scene 3_Play --dump " + Path("d.json"),
                         "{\"pref\": {\"Save_Turn\": 60, \"Save_Score\": 12345}}\n"
                         "{\"set\": {\"PlayManager.isSaveGameStart\": true}}\n{\"wait\": 1}\n");
    ASSERT_EQ(d.status, 0) << d.output;
    json dump = Load("d.json");
    const json& player = *Component(dump, "Player");
    EXPECT_EQ(player["ballCount"], 60);
    EXPECT_EQ(player["ballMaxCount"], 60);
    EXPECT_EQ((*Component(dump, "CtrGame"))["turnCount"], 60);
    for (const json* b : ActiveCells(dump, "Block"))
        EXPECT_EQ((*b)["components"]["Block"]["blockHealth"], 60);
    bool turnShown = false, scoreShown = false;
    for (const json& o : dump["objects"]) {
        if (o["name"] == "textTurn") turnShown = o["components"]["Text"]["text"] == "60";
        if (o["name"] == "textScore") scoreShown = o["components"]["Text"]["text"] == "12,345";
    }
    EXPECT_TRUE(turnShown);
    EXPECT_TRUE(scoreShown);
    EXPECT_EQ(dump["record"]["Save_Turn"], 60);
    EXPECT_EQ(dump["record"]["password"], "unset");
}

TEST_F(Headless, AutoplayPlaysToTheEndOnItsOwn) {
    RunResult r = Bricks("--scene 3_Play --autoplay --seed 4 --dump " + Path("end.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    json dump = Load("end.json");
    EXPECT_TRUE((*Component(dump, "CtrGame"))["isGameOver"].get<bool>());
    bool logged = false;
    for (const json& l : dump["log"]) logged = logged || l["text"] == "GameOver";
    EXPECT_TRUE(logged);
}

TEST_F(Headless, MissingSoundsAreLoggedAndTheGameGoesOn) {
    RunResult r = Bricks("--scene 3_Play --autoplay --seed 2 --dump " + Path("end.json"), "",
                         "BRICKS_ASSETS=" + (dir / "no-assets").string());
    ASSERT_EQ(r.status, 0) << r.output;
    json dump = Load("end.json");
    EXPECT_TRUE((*Component(dump, "CtrGame"))["isGameOver"].get<bool>());
    EXPECT_TRUE(dump["sounds"].empty());
    bool missing = false;
    for (const json& l : dump["log"])
        missing = missing || l["text"].get<std::string>().find("ball_bounce") != std::string::npos;
    EXPECT_TRUE(missing) << "a missing clip is named in the log";
}

TEST_F(Headless, TheBackKeyOnTheHomeScreenOffersToQuitAndOkayQuits) {
    RunResult r = Bricks("--scene 2_Home --dump " + Path("end.json"),
                         "{\"wait\": 0.5}\n{\"key_down\": \"Escape\"}\n{\"frames\": 1}\n"
                         "{\"key_up\": \"Escape\"}\n{\"wait\": 0.5}\n{\"click\": \"btnOkay\"}\n"
                         "{\"wait\": 100}\n");
    ASSERT_EQ(r.status, 0) << r.output;
    json dump = Load("end.json");
    int quits = 0;
    for (const json& l : dump["log"]) quits += l["text"] == "Quit" ? 1 : 0;
    EXPECT_EQ(quits, 1);
    EXPECT_LT(dump["time"].get<double>(), 10.0) << "the run ends when the game quits";
}

TEST_F(Headless, TheSameSeedAndScriptGiveTheSameGameAtFastForwardToo) {
    // A long volley of 300 balls, sped up by the driver through the fast-forward button, twice.
    const std::string script =
        "{\"pref\": {\"Save_Turn\": 300, \"Save_Score\": 500}}\n"
        "{\"set\": {\"PlayManager.isSaveGameStart\": true}}\n"
        "{\"wait\": 1.5}\n{\"press_world\": [-1, 0]}\n{\"release_world\": [-1, 0]}\n"
        "{\"wait\": 4.5}\n{\"click\": \"btnFastForward\"}\n{\"wait\": 3}\n";
    json dumps[2];
    for (int run = 0; run < 2; ++run) {
        fs::remove_all(dir / "data");
        std::string name = "d" + std::to_string(run) + ".json";
        RunResult r = Bricks("--scene 3_Play --seed 9 --dump " + Path(name), script);
        ASSERT_EQ(r.status, 0) << r.output;
        dumps[run] = Load(name);
    }
    EXPECT_EQ((*Component(dumps[0], "FastForward"))["speed"], 2);
    EXPECT_GT((*Component(dumps[0], "Player"))["activeBall"], 0);  // still in flight
    EXPECT_EQ(*Component(dumps[0], "CtrGame"), *Component(dumps[1], "CtrGame"));
    EXPECT_EQ(dumps[0]["objects"], dumps[1]["objects"]);  // every position and field
    EXPECT_EQ(dumps[0]["sounds"], dumps[1]["sounds"]);
}
