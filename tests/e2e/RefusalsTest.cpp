// The executable's answers to what it cannot use: a window with no display, a script that is no
// script, flags without their values, settings it must not take, and a record it may only read.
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

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

class Refusals : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        // Every user may work here: the read-only case runs as another user.
        fs::permissions(dir, fs::perms::all);
    }

    // Runs the executable with `args`; `unset` holds env(1)'s "-u NAME" options. HOME and the XDG
    // folders point into the test's folder. A run that does not end is stopped, and fails.
    // `through` runs the executable through another program (setpriv).
    Outcome Run(const std::string& args, const std::string& unset = "",
                const std::string& through = "") {
        const std::string home = (dir / "home").string();
        fs::create_directories(home);
        fs::permissions(home, fs::perms::all);
        const std::string h = ShellQuote(home);
        std::string cmd = "timeout -s KILL 60 env " + unset + " HOME=" + h + " XDG_DATA_HOME=" + h +
                          " XDG_RUNTIME_DIR=" + h + " XDG_CONFIG_HOME=" + h + " " + through + " " +
                          ShellQuote(BRICKS_EXE) + " " + args + " 2>&1";
        Outcome o;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) o.output.append(buf, n);
        const int st = pclose(p);
        o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return o;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // The path of `name` as one word of a shell command.
    std::string Arg(const std::string& name) const { return ShellQuote(Path(name)); }
    // Writes `text` to the file `name`; gives its path as one word of a shell command.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return Arg(name);
    }

    TempFolder folder{"bricks-refusals"};
    const fs::path dir = folder.path;
};

TEST_F(Refusals, EachCaseEndsWithItsStatusAndSaysWhy) {
    fs::create_directories(dir / "folder");
    const std::string data = " --data-dir " + Arg("data");
    struct Case {
        std::string args;
        int status;
        std::string says;
        std::string unset = "";
    } const cases[] = {
        // The window mode never runs unseen on a driver that shows nothing.
        {data, 1, "bricks: no display to open a window on (try --headless)",
         "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
        {"--headless" + data + " --script " + Arg("folder"), 2,
         "bricks: the script " + Path("folder") + " is a folder"},
        {"--headless" + data + " --script " + Write("huge.jsonl", "{\"wait\": 1e300}\n"), 2,
         "bricks: line 1: wait takes a number of seconds from 0 to 86400 (a day)"},
        {"--headless" + data + " --script " + Write("long.jsonl", "{\"frames\": 100000000}\n"), 2,
         "bricks: line 1: frames takes a whole number from 0 to 5184000 (a day)"},
        {"--headless" + data + " --server-url", 2, "bricks: --server-url needs a value"},
        {"--server-url --headless" + data, 2, "bricks: --server-url needs a value"},
        {"--headless" + data + " --scene ''", 2, "bricks: --scene needs a value"},
        // A setting that cannot be used is logged and its default kept; the run goes on.
        {"--headless" + data + " --server-url https://accounts.example:99999", 0,
         "Ignoring the server address: it is not an address"},
        {"--headless" + data + " --server-url \"$(printf 'https://accounts.example/\\001')\"", 0,
         "Ignoring the server address: it holds a space or a control character"},
        {"--headless" + data + " --ca-file " + Arg("folder"), 0,
         "Ignoring the CA file " + Path("folder") + ": it is a folder"},
    };
    for (const Case& c : cases) {
        const Outcome o = Run(c.args, c.unset);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << c.args << "\n" << o.output;
    }
}

// The record as another build left it, read-only to this run: the run shows what it holds, says
// once that changes will not be kept, and leaves the file as it was.
TEST_F(Refusals, AReadOnlyRecordShowsTheStoredCoins) {
    const std::string data = Path("data");
    ASSERT_EQ(Run("--headless --data-dir " + ShellQuote(data) + " --script " +
                  Write("fill.jsonl", "{\"pref\": {\"Coin\": 4321, \"BestScore\": 900}}\n"))
                  .status,
              0);
    const std::string file = data + "/prefs.sqlite";
    ASSERT_TRUE(fs::exists(file));
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();

    // Root writes whatever the modes say: the run goes as an unprivileged user.
    const std::string as =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    const Outcome o =
        Run("--headless --data-dir " + ShellQuote(data) + " --scene 2_Home --dump " +
                Arg("end.json") + " --script " +
                Write("spend.jsonl", "{\"wait\": 0.5}\n{\"dump\": \"" + Path("shown.json") +
                                         "\"}\n{\"pref\": {\"Coin\": 1}}\n{\"frames\": 1}\n"),
            "", as);
    ASSERT_EQ(o.status, 0) << o.output;
    auto load = [&](const std::string& name) {
        return nlohmann::json::parse(std::ifstream(Path(name)));
    };
    EXPECT_EQ(load("shown.json")["record"]["Coin"], 4321);
    EXPECT_EQ(load("shown.json")["record"]["BestScore"], 900);
    const nlohmann::json dump = load("end.json");
    EXPECT_EQ(dump["record"]["Coin"], 1) << "the run sees its own change";
    int said = 0;
    for (const auto& l : dump["log"])
        said += l["text"].get<std::string>().find("changes will not be kept") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(bytes() == before) << "the read-only file was written to";
}

}  // namespace
