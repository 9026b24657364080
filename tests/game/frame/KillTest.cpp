// A stored value survives the game being killed right after writing it: the real executable
// writes a coin balance, is killed with SIGKILL as soon as the file holds it, and the next run
// reads it back.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Log.h"
#include "PrefsStore.h"
#include "TempFolder.h"

extern char** environ;

namespace {

class KillTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string Path(const std::string& name) const { return dir + "/" + name; }

    // Starts `bricks --headless` on its own data folder with the script, output to a log file.
    pid_t Start(const std::string& script, const std::string& name) {
        std::ofstream(Path(name + ".jsonl")) << script;
        std::vector<std::string> args{BRICKS_EXE,   "--headless", "--data-dir",
                                      Path("data"), "--script",   Path(name + ".jsonl")};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Its own HOME and XDG folders: nothing of the machine's user is read or written.
        std::vector<std::string> env{"HOME=" + dir, "XDG_DATA_HOME=" + Path("xdg-data"),
                                     "XDG_CONFIG_HOME=" + Path("xdg-config"),
                                     "XDG_CACHE_HOME=" + Path("xdg-cache")};
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_DATA_HOME=", 0) != 0 &&
                v.rfind("XDG_CONFIG_HOME=", 0) != 0 && v.rfind("XDG_CACHE_HOME=", 0) != 0)
                env.push_back(v);
        }
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string log = Path(name + ".log");
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }
    std::string Output(const std::string& name) const {
        std::ifstream in(Path(name + ".log"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder{"bricks-kill"};
    const std::string dir = folder.path;
};

TEST_F(KillTest, ACoinBalanceWrittenJustBeforeASigkillIsThereOnTheNextRun) {
    pid_t writer = Start("{\"pref\": {\"Coin\": 777}}\n{\"wait\": 86400}\n", "write");
    ASSERT_GT(writer, 0);
    // Waiting for another process to reach a point, not for game time: poll the file briefly.
    bool seen = false;
    engine::Log::SetEcho(false);
    for (int i = 0; i < 250 && !seen; ++i) {
        // Only once the game has made the file, so that the two never race to create it.
        std::string error;
        if (std::filesystem::exists(Path("data/prefs.sqlite")))
            if (auto store = engine::PrefsStore::Open(Path("data/prefs.sqlite"), &error))
                seen = store->GetInt("Coin", 0) == 777;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(seen) << "the first run never stored the coins:\n" << Output("write");
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first run ended by itself:\n" << Output("write");
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    pid_t reader = Start("{\"frames\": 1}\n{\"dump\": \"" + Path("dump.json") + "\"}\n", "read");
    ASSERT_GT(reader, 0);
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output("read");
    std::ifstream in(Path("dump.json"));
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << Output("read");
    EXPECT_EQ(dump["record"]["Coin"], 777);
}

}  // namespace
