// End-to-end runs of the real executable, headless, under scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ShellQuote.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The status is the exit code of the run, or -1 when it did not end by a normal exit. The output
// holds stdout and stderr together, in the order they arrived.
struct RunResult {
    int status = -1;
    std::string output;
};

// GoogleTest builds a new fixture for each test, while all runs inside one test get the same
// `data` folder. What one run stores, the next one finds, so a test that needs a fresh start must
// move or remove that folder between runs.
class Headless : public ::testing::Test {
protected:
    TempFolder folder{"bricks-e2e"};
    // Members are initialised in the order they are declared, so this must stay below `folder`,
    // whose path it copies.
    const fs::path dir = folder.path;
    // A fatal failure in SetUp keeps the test body from running. With an empty path, the files
    // named below would land in the working directory.
    void SetUp() override { ASSERT_FALSE(folder.path.empty()); }

    // Runs the game headless; `env` is prepended as "NAME=value" assignments.
    RunResult Bricks(const std::string& args, const std::string& script = "",
                     const std::string& env = "") {
        // `env` goes in unquoted so that the shell reads it as an assignment; a caller must quote
        // the value itself, as the missing-sounds test does with Arg.
        std::string cmd = env + " " + ShellQuote(BRICKS_EXE) + " --headless --data-dir " +
                          Arg("data") + " " + args;
        // An empty script means no `--script` flag at all. Tests that replay a recording rely on
        // this and pass their own `--script` in `args`.
        if (!script.empty()) {
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the executable opens it. Each scripted run overwrites the
            // previous script.
            std::ofstream(dir / "s.jsonl") << script;
            cmd += " --script " + Arg("s.jsonl");
        }
        // popen captures stdout alone; without this, messages written to stderr would be missing
        // from the output the tests search.
        cmd += " 2>&1";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        // The loop reads until fread gives 0 at the end of the output, so a run can print more
        // than one buffer holds. Appending by length keeps any zero bytes. Reading to the end
        // before pclose also means the child is not cut off while still writing.
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
        // pclose waits for the child and gives a wait status, not an exit code: an exit with 2
        // typically arrives as 512, and WEXITSTATUS turns it back into 2.
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    // A missing or malformed file makes parse throw, which GoogleTest reports as a failure of the
    // test. Callers therefore assert the run's status first, so that a failed run shows its own
    // output instead of a parse error.
    json Load(const std::string& name) {
        std::ifstream in(dir / name);
        return json::parse(in);
    }
    // The plain path, for use inside the JSON of a script, where shell quotes would become part of
    // the file name.
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // The path of `name` as one word of a shell command.
    std::string Arg(const std::string& name) const { return ShellQuote(Path(name)); }
};

// Gives the first object in dump order that has the component, or null if there is none. The
// pointer leads into `dump`, so the dump must outlive it; never pass a temporary and keep the
// result. The contains check comes first because a const json must not be indexed with a key it
// lacks.
const json* Component(const json& dump, const std::string& type) {
    for (const json& o : dump["objects"])
        if (o["components"].contains(type)) return &o["components"][type];
    return nullptr;
}

// Active cells under the rows: {row path, components}.
std::vector<const json*> ActiveCells(const json& dump, const std::string& type) {
    // Each entry points to the whole object inside `dump`, not to its component, so callers still
    // go through ["components"][type]. The pointers are valid as long as the dump is.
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
        {"--scene 3_Play --renderer opengl", "", "--renderer takes auto, gpu or software"},
        {"--scene 3_Play", "{\"screen\": [1200]}\n", "screen takes [width, height]"},
        {"--scene 3_Play", "{\"screen\": [0, 700]}\n", "line 1"},
        {"--scene 3_Play", "{\"seed\": -1}\n", "seed takes"},
        {"", "{\"wait\": 1}\n{\"scene\": \"3_Play\"}\n", "before the first wait"},
        {"", "{\"scene\": \"Nowhere\"}\n", "unknown scene Nowhere"},
    };
    // The checks here are EXPECT, not ASSERT, so one failing case does not hide those after it.
    for (const Case& c : cases) {
        RunResult r = Bricks(c.args, c.script);
        EXPECT_EQ(r.status, 2) << c.args << " / " << c.script << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
    }
}

TEST_F(Headless, ATurnFromTheFirstRowToTheSecond) {
    // The seed fixes the random layout. Press and release are a frame apart at the same point,
    // which fires the volley, and the four-second wait leaves time for the ball to return and the
    // rows to move.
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
    // One pickup and a total of two to four cells means that the first row holds one to three
    // bricks.
    EXPECT_EQ(pickups.size(), 1u);
    EXPECT_GE(bricks.size() + pickups.size(), 2u);
    EXPECT_LE(bricks.size() + pickups.size(), 4u);
    // A new brick's health equals the turn: 1 here, and 60 in the resumed game below.
    for (const json* b : bricks) EXPECT_EQ((*b)["components"]["Block"]["blockHealth"], 1);

    json b = Load("b.json");
    EXPECT_EQ((*Component(b, "CtrGame"))["turnCount"], 2);
    EXPECT_EQ((*Component(b, "Player"))["activeBall"], 0);
    // One ball was fired; the rows came down about 0.55 s after it was home.
    double home = -1, down = -1;
    // `home` keeps the first return heard and `down` the last row move; -1 stands for not heard.
    // The first wait lasts 1 s and the shot follows it, so counting bounce sounds before 1.05 s
    // takes in the launch and leaves out hits later in the flight.
    int launches = 0;
    for (const json& s : b["sounds"]) {
        std::string clip = s["clip"];
        if (clip == "sound_play_sfx_ball_comback" && home < 0) home = s["time"];
        if (clip == "sound_play_sfx_block_down") down = s["time"];
        if (clip == "ball_bounce" && s["time"].get<double>() < 1.05) ++launches;
    }
    EXPECT_EQ(launches, 1);
    // Stops here if the return was never heard, since -1 would make the difference below
    // meaningless.
    ASSERT_GT(home, 0);
    EXPECT_NEAR(down - home, 0.35, 0.05);  // 0.15 s of collection, 0.2 s before the rows move
    // Inactive rows stay in the dump, so the active flag is checked too; two turns give two rows
    // in play.
    int rows = 0;
    for (const json& o : b["objects"])
        if (o["active"].get<bool>() && o["components"].contains("BlockGroup")) ++rows;
    EXPECT_EQ(rows, 2);
}

TEST_F(Headless, AResumedGameStartsFromTheSavedTurnAndScore) {
    // The saved values and the resume flag are set ahead of the first wait, so they are in place
    // before the game has run any time.
    RunResult d = Bricks("--scene 3_Play --dump " + Arg("d.json"),
                         "{\"pref\": {\"Save_Turn\": 60, \"Save_Score\": 12345}}\n"
                         "{\"set\": {\"PlayManager.isSaveGameStart\": true}}\n{\"wait\": 1}\n");
    ASSERT_EQ(d.status, 0) << d.output;
    json dump = Load("d.json");
    const json& player = *Component(dump, "Player");
    // The number of balls follows the saved turn, so turn 60 starts with 60 of them.
    EXPECT_EQ(player["ballCount"], 60);
    EXPECT_EQ(player["ballMaxCount"], 60);
    EXPECT_EQ((*Component(dump, "CtrGame"))["turnCount"], 60);
    for (const json* b : ActiveCells(dump, "Block"))
        EXPECT_EQ((*b)["components"]["Block"]["blockHealth"], 60);
    // Both start false, so a label that is missing from the dump fails the test just as a wrong
    // text does.
    bool turnShown = false, scoreShown = false;
    for (const json& o : dump["objects"]) {
        // The HUD's labels; the continue popup has its own of the same names.
        if (o["path"] == "Canvas/TopBar/textTurn")
            turnShown = o["components"]["Text"]["text"] == "60";
        if (o["path"] == "Canvas/TopBar/textScore")
            scoreShown = o["components"]["Text"]["text"] == "12,345";
    }
    EXPECT_TRUE(turnShown);
    EXPECT_TRUE(scoreShown);
    EXPECT_EQ(dump["record"]["Save_Turn"], 60);
    EXPECT_EQ(dump["record"]["password"], "unset");
}

TEST_F(Headless, AutoplayPlaysToTheEndOnItsOwn) {
    // No script is given, so no wait sets the length: the run has to end by itself once the game
    // is over.
    RunResult r = Bricks("--scene 3_Play --autoplay --seed 4 --dump " + Arg("end.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    json dump = Load("end.json");
    EXPECT_TRUE((*Component(dump, "CtrGame"))["isGameOver"].get<bool>());
    bool logged = false;
    for (const json& l : dump["log"]) logged = logged || l["text"] == "GameOver";
    EXPECT_TRUE(logged);
}

TEST_F(Headless, MissingSoundsAreLoggedAndTheGameGoesOn) {
    // The variable points at a folder the test never creates, so no clip can be found there.
    RunResult r = Bricks("--scene 3_Play --autoplay --seed 2 --dump " + Arg("end.json"), "",
                         "BRICKS_ASSETS=" + Arg("no-assets"));
    ASSERT_EQ(r.status, 0) << r.output;
    json dump = Load("end.json");
    EXPECT_TRUE((*Component(dump, "CtrGame"))["isGameOver"].get<bool>());
    // A clip that could not be loaded must not be listed as played; the log is where it shows up.
    EXPECT_TRUE(dump["sounds"].empty());
    bool missing = false;
    for (const json& l : dump["log"])
        missing = missing || l["text"].get<std::string>().find("ball_bounce") != std::string::npos;
    EXPECT_TRUE(missing) << "a missing clip is named in the log";
}

TEST_F(Headless, TheBackKeyOnTheHomeScreenOffersToQuitAndOkayQuits) {
    // The final wait is the trap. The steps before it take about 1.5 s, so a quit that works ends
    // the run far below the 10 s limit, while an ignored one would let the clock pass 100.
    RunResult r = Bricks("--scene 2_Home --dump " + Arg("end.json"),
                         "{\"wait\": 0.5}\n{\"click\": \"exit\"}\n{\"wait\": 0.5}\n"
                         "{\"key_down\": \"Escape\"}\n{\"frames\": 1}\n"
                         "{\"key_up\": \"Escape\"}\n{\"wait\": 0.5}\n{\"click\": \"btnOkay\"}\n"
                         "{\"wait\": 100}\n");
    ASSERT_EQ(r.status, 0) << r.output;
    json dump = Load("end.json");
    // Counted instead of merely found, so that quitting twice also fails.
    int quits = 0;
    for (const json& l : dump["log"]) quits += l["text"] == "Quit" ? 1 : 0;
    EXPECT_EQ(quits, 1);
    EXPECT_LT(dump["time"].get<double>(), 10.0) << "the run ends when the game quits";
}

TEST_F(Headless, AContinueAfterAVideoAndASecondGameOverThatOffersOnlyTheWayOut) {
    // Each 150 s wait gives the autoplay time to lose a game. The dumps catch three moments: the
    // first game over, the game after the continue, and the second game over.
    RunResult r = Bricks("--scene 3_Play --autoplay --ads always --dump " + Arg("end.json"),
                         "{\"wait\": 150}\n{\"dump\": \"" + Path("over1.json") +
                             "\"}\n{\"click\": \"buttonContinue\"}\n{\"wait\": 6}\n"
                             "{\"dump\": \"" +
                             Path("continued.json") +
                             "\"}\n{\"wait\": 150}\n"
                             "{\"dump\": \"" +
                             Path("over2.json") +
                             "\"}\n"
                             "{\"click\": \"btnNoThanks\"}\n{\"wait\": 3}\n");
    ASSERT_EQ(r.status, 0) << r.output;
    // The first object of that name decides, and a missing one counts as inactive. EXPECT_FALSE on
    // it therefore also passes when the object is not in the dump.
    auto active = [](const json& dump, const std::string& name) {
        for (const json& o : dump["objects"])
            if (o["name"] == name) return o["active"].get<bool>();
        return false;
    };
    // The log grows over the whole run, so the count is 1 at the first game over and 2 at the
    // second.
    auto gameOvers = [](const json& dump) {
        int n = 0;
        for (const json& l : dump["log"]) n += l["text"] == "GameOver" ? 1 : 0;
        return n;
    };

    json over1 = Load("over1.json");
    ASSERT_EQ(gameOvers(over1), 1);
    EXPECT_TRUE(active(over1, "PopupContinue"));
    EXPECT_TRUE(active(over1, "buttonContinue"));
    EXPECT_TRUE(active(over1, "btnNoThanks"));
    // Kept to show below that a continue goes on in the same turn instead of starting afresh.
    int turn = (*Component(over1, "CtrGame"))["turnCount"];

    json continued = Load("continued.json");
    EXPECT_EQ(continued["scene"], "3_Play");
    EXPECT_FALSE(active(continued, "PopupContinue"));
    EXPECT_EQ((*Component(continued, "CtrGame"))["turnCount"], turn);
    EXPECT_EQ((*Component(continued, "CtrGame"))["isGameOver"], false);
    EXPECT_EQ(continued["toasts"], json::array({"Continue"}));
    // Comparing the whole array also proves that no other ad was shown up to this point.
    EXPECT_EQ(continued["ads"],
              json::parse(R"([{"kind": "rewarded", "network": "A", "outcome": "watched"}])"));

    json over2 = Load("over2.json");
    ASSERT_EQ(gameOvers(over2), 2);
    EXPECT_TRUE(active(over2, "PopupContinue"));
    EXPECT_FALSE(active(over2, "buttonContinue")) << "one continue a game";
    EXPECT_TRUE(active(over2, "btnNoThanks"));

    json end = Load("end.json");
    EXPECT_EQ(end["scene"], "4_Result");
    // The one video of the game; the result screen may add an interstitial after it.
    ASSERT_GE(end["ads"].size(), 1u);
    EXPECT_EQ(end["ads"][0]["kind"], "rewarded");
    for (size_t i = 1; i < end["ads"].size(); ++i) EXPECT_EQ(end["ads"][i]["kind"], "interstitial");
}

TEST_F(Headless, AWholeOfflineRoundStoresTheGameAndComesHome) {
    // Splash, home, Play, a game the autoplay plays to its end, no continue, the result show, then
    // Home.
    RunResult r =
        Bricks("--scene 0_Splash --autoplay --seed 4 --dump " + Arg("end.json"),
               "{\"wait\": 4}\n{\"dump\": \"" + Path("home.json") +
                   "\"}\n{\"click\": \"exit\"}\n{\"wait\": 0.5}\n{\"click\": "
                   "\"btnPlay\"}\n{\"wait\": 150}\n"
                   "{\"click\": \"btnNoThanks\"}\n{\"wait\": 20}\n{\"dump\": \"" +
                   Path("result.json") + "\"}\n{\"click\": \"buttonHome\"}\n{\"wait\": 1}\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Load("home.json")["scene"], "2_Home");
    json result = Load("result.json");
    ASSERT_EQ(result["scene"], "4_Result");
    // Points into `result`, which must stay alive and unchanged to the end of the test, where the
    // score and turn are read from it.
    const json* shown = Component(result, "CtrResult");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE((*shown)["isShow"].get<bool>()) << "the show is long over";
    json end = Load("end.json");
    EXPECT_EQ(end["scene"], "2_Home");

    // The record comes from the last dump, after the return home, and is compared with what the
    // result screen showed earlier. This was the first game in a new data folder, so its score and
    // turn are also the best ones.
    const json& rec = end["record"];
    int score = (*shown)["score"], turn = (*shown)["turn"];
    EXPECT_GT(score, 0);
    EXPECT_EQ(rec["CountPlay"], 1);
    EXPECT_GT(rec["CountBreakBricks"].get<int>(), 0);
    EXPECT_EQ(rec["BestScore"], score);
    EXPECT_EQ(rec["BestTurn"], turn);
    EXPECT_EQ(rec["Save_Score"], score);
    EXPECT_EQ(rec["Save_Turn"], turn);
    // What the game paid: at least one coin per turn, and experience or a level gained.
    EXPECT_GE(rec["Coin"].get<int>(), turn);
    // Gaining a level may leave the experience at zero, so either sign of progress is enough.
    EXPECT_TRUE(rec["PlayerLevel"].get<int>() > 1 || rec["PlayerExp"].get<double>() > 0);
    EXPECT_TRUE(end["links"].empty());
}

// A recorded game is a script: played back, it reaches the same state, dump for dump. The run
// takes in a resize, keys and the wheel besides the autoplay's own presses.
TEST_F(Headless, RecordedAutoplayGameReplaysToTheSameDump) {
    RunResult rec = Bricks("--autoplay --seed 5 --screen 1200x700 --record " + Arg("rec.jsonl") +
                               " --dump " + Arg("a.json"),
                           "{\"wait\": 6}\n{\"screen\": [270, 960]}\n{\"wheel\": 2}\n"
                           "{\"wait\": 4}\n{\"key_down\": \"Left\"}\n{\"wait\": 0.3}\n"
                           "{\"key_up\": \"Left\"}\n{\"wait\": 15}\n");
    ASSERT_EQ(rec.status, 0) << rec.output;
    // The recording starts with the seed, which is why the replay below is given no `--seed`.
    std::ifstream in(dir / "rec.jsonl");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "{\"seed\":5}");
    // The replay must start from an empty record as the recorded run did; stored coins or scores
    // would make the two dumps differ.
    fs::rename(dir / "data", dir / "recorded-data");
    // Neither autoplay nor a screen size is passed: the presses and the window must come from the
    // recording alone.
    RunResult play = Bricks("--dump " + Arg("b.json") + " --script " + Arg("rec.jsonl"));
    ASSERT_EQ(play.status, 0) << play.output;
    json a = Load("a.json"), b = Load("b.json");
    EXPECT_EQ(a["scene"], "3_Play");
    // Guards against two dumps that agree only because hardly anything happened.
    EXPECT_GT((*Component(a, "CtrGame"))["turnCount"].get<int>(), 3) << "a game was played";
    // The frame count is compared first, as a short hint when the runs drift apart. The full
    // comparison uses EXPECT_TRUE so that a failure does not print both dumps.
    EXPECT_EQ(a["frame"], b["frame"]);
    EXPECT_TRUE(a == b) << "the replay's dump differs from the recorded run's";
}

// The consent given in one run is stored: the next start, from the splash, loads its ads from
// the home screen on, so the shop's free buttons are live and its first interstitial shows.
TEST_F(Headless, ASecondStartFindsTheShopsFreeButtonsLive) {
    const std::string toShop =
        "{\"wait\": 4.5}\n{\"click\": \"exit\"}\n{\"wait\": 1}\n{\"click\": \"btnShop\"}\n"
        "{\"wait\": 1}\n";
    // Both runs share the data folder, and nothing may clear it in between: the second run depends
    // on what this one stores after the click on the free button.
    RunResult first = Bricks("--ads always", toShop + "{\"click\": \"btnFree\"}\n{\"wait\": 6}\n");
    ASSERT_EQ(first.status, 0) << first.output;
    RunResult second = Bricks("--ads always --dump " + Path("d.json"), toShop);
    ASSERT_EQ(second.status, 0) << second.output;
    json d = Load("d.json");
    // The count makes the test fail when no button matches; the checks inside the loop would then
    // never run.
    int live = 0;
    for (const json& o : d["objects"])
        if (o["path"].get<std::string>().find("panelShop/Free") != std::string::npos &&
            o["name"] == "btnFree") {
            const json& group = o["components"]["CanvasGroup"];
            EXPECT_EQ(group["alpha"], 1.0) << o["path"];
            EXPECT_TRUE(group["interactable"].get<bool>()) << o["path"];
            ++live;
        }
    EXPECT_EQ(live, 2);
}

// A window dragged smaller than a thumbnail or wider than a wall of screens is recorded as it
// was, and the recording replays to the same state.
TEST_F(Headless, ARecordingOfATinyAndAHugeWindowReplays) {
    // If the recording altered either size, the replay would run in a different window and its
    // dump would not match.
    RunResult rec = Bricks("--autoplay --seed 8 --record " + Path("rec.jsonl") + " --dump " +
                               Path("a.json"),
                           "{\"wait\": 5}\n{\"screen\": [40, 30]}\n{\"wait\": 3}\n"
                           "{\"screen\": [9000, 1200]}\n{\"wait\": 3}\n");
    ASSERT_EQ(rec.status, 0) << rec.output;
    fs::rename(dir / "data", dir / "recorded-data");
    RunResult play = Bricks("--dump " + Path("b.json") + " --script " + Path("rec.jsonl"));
    ASSERT_EQ(play.status, 0) << play.output;
    json a = Load("a.json"), b = Load("b.json");
    EXPECT_EQ(a["frame"], b["frame"]);
    EXPECT_TRUE(a == b) << "the replay's dump differs from the recorded run's";
}

// The keyboard plays through the same input a script drives: the arrows turn the aim, which the
// guide line follows, and Space fires along it.
TEST_F(Headless, KeyboardAimsAndFires) {
    // Right is held for 0.5 s at 60 degrees a second, which gives 30 degrees, negative to the
    // right. The two frames after the release let the guide line catch up before the dump is
    // taken, and that dump has to come before Space fires.
    RunResult r = Bricks("--scene 3_Play --seed 3 --dump " + Arg("end.json"),
                         "{\"wait\": 1.5}\n{\"key_down\": \"Right\"}\n{\"wait\": 0.5}\n"
                         "{\"key_up\": \"Right\"}\n{\"frames\": 2}\n{\"dump\": \"" +
                             Path("aim.json") +
                             "\"}\n{\"key_down\": \"Space\"}\n{\"frames\": 1}\n"
                             "{\"key_up\": \"Space\"}\n{\"frames\": 3}\n");
    ASSERT_EQ(r.status, 0) << r.output;
    json aim = Load("aim.json"), end = Load("end.json");
    double angle = 0;
    bool bounceShown = false;
    for (const json& o : aim["objects"]) {
        if (o["name"] == "PlayerCenter") angle = o["rotation"].get<double>();
        if (o["name"] == "Dot0") bounceShown = o["active"].get<bool>();
    }
    EXPECT_NEAR(angle, -30, 1.5) << "60 degrees a second, to the right";
    EXPECT_TRUE(bounceShown) << "the guide line shows the first bounce on the right wall";
    EXPECT_TRUE((*Component(end, "CtrGame"))["isLock"].get<bool>()) << "the volley is away";
    // The first turn has a single ball, so none is left to fire a few frames after Space.
    EXPECT_EQ((*Component(end, "Player"))["ballCount"], 0);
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
        // The first run leaves its record behind; removing it gives both runs the same start.
        fs::remove_all(dir / "data");
        std::string name = "d" + std::to_string(run) + ".json";
        RunResult r = Bricks("--scene 3_Play --seed 9 --dump " + Arg(name), script);
        ASSERT_EQ(r.status, 0) << r.output;
        dumps[run] = Load(name);
    }
    // This and the next check make sure that fast-forward was on and balls were moving, as equal
    // dumps of an idle game would prove little.
    EXPECT_EQ((*Component(dumps[0], "FastForward"))["speed"], 2);
    EXPECT_GT((*Component(dumps[0], "Player"))["activeBall"], 0);  // still in flight
    EXPECT_EQ(*Component(dumps[0], "CtrGame"), *Component(dumps[1], "CtrGame"));
    EXPECT_EQ(dumps[0]["objects"], dumps[1]["objects"]);  // every position and field
    EXPECT_EQ(dumps[0]["sounds"], dumps[1]["sounds"]);
}

TEST_F(Headless, TheLedgerHasOneLineForEachWalletChangeThePlayerMade) {
    // A guest with 500 coins buys the 300-coin skin and takes the shop's free coins; the stored
    // balance set by the script is no change the player made.
    const std::string script =
        "{\"pref\": {\"Coin\": 500}}\n{\"wait\": 0.5}\n{\"click\": \"exit\"}\n{\"wait\": 0.5}\n"
        "{\"click\": \"btnBall\"}\n{\"wait\": 0.5}\n{\"click\": \"skin1\"}\n{\"wait\": 0.5}\n"
        "{\"click\": \"buttonOK\"}\n{\"wait\": 0.5}\n{\"click\": \"btnBack\"}\n{\"wait\": 0.5}\n"
        "{\"click\": \"btnShop\"}\n{\"wait\": 0.5}\n{\"click\": \"FreeCoin/btnFree\"}\n"
        "{\"wait\": 8}\n";
    std::ofstream(dir / "ledger") << "coin +7 game\n";  // appended to, never truncated
    RunResult r = Bricks("--scene 2_Home --ledger " + Path("ledger"), script);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir / "ledger");
    std::string ledger(std::istreambuf_iterator<char>(in), {});
    // The lines follow the order of the clicks, the purchase before the reward, and the 500 coins
    // set by the script leave no line.
    EXPECT_EQ(ledger, "coin +7 game\ncoin -300 skin 1\ncoin +19 reward\n") << r.output;

    // A ledger that cannot be opened gives status 1, unlike the 2 for bad flags and scripts; the
    // missing parent folders are not created for it.
    EXPECT_EQ(Bricks("--ledger " + Path("no/such/folder/ledger")).status, 1);
}
