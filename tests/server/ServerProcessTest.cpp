// The real executable: it writes a certificate for local play, serves on a free port that it
// names in its port file, and stops cleanly on SIGTERM; a flag it cannot use ends it with
// status 2.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ServiceSkip.h"
#include "TempFolder.h"
#include "TestServer.h"

extern char** environ;

namespace {

pid_t Spawn(std::vector<std::string> args, const std::string& errFile) {
    args.insert(args.begin(), SERVER_EXE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, SERVER_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Read(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(ServerProcess, ServesOnItsOwnCertificateAndStopsOnTerm) {
    TempFolder folder("bricks-server-process");
    ASSERT_FALSE(folder.path.empty());
    const std::string& dir = folder.path;
    ASSERT_EQ(Wait(Spawn({"--make-cert", dir + "/cert"}, dir + "/make.log")), 0);
    EXPECT_EQ(std::filesystem::status(dir + "/cert/key.pem").permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    pid_t pid = Spawn({"--cert", dir + "/cert/cert.pem", "--key", dir + "/cert/key.pem", "--db",
                       dir + "/accounts.db", "--port", "0", "--port-file", dir + "/port",
                       "--hash-ops", "1", "--hash-memory-kib", "8192"},
                      dir + "/server.log");
    ASSERT_GT(pid, 0);
    // The port file appears once the socket is bound.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir + "/port"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int port = std::atoi(Read(dir + "/port").c_str());
    ASSERT_GT(port, 0) << Read(dir + "/server.log");

    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path((dir + "/cert/cert.pem").c_str());
    client.enable_server_certificate_verification(true);
    auto r = client.Post("/api/tallyvest/register",
                         R"({"username":"a@example.com","password":"password1","fullname":"Ann"})",
                         "application/json");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 201);

    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0);
    std::string log = Read(dir + "/server.log");
    EXPECT_NE(log.find("POST /api/tallyvest/register 201"), std::string::npos) << log;
    EXPECT_EQ(log.find("password1"), std::string::npos);
}

// The address of a database is part of the start-up line; its password is not.
TEST(ServerProcess, StartUpLineHidesTheDatabasePassword) {
    const char* base = std::getenv("BRICKS_TEST_POSTGRES");
    if (!base || !*base) SKIP_WITHOUT_SERVICE("BRICKS_TEST_POSTGRES is not set (tools/with-postgres.sh)");
    TempFolder folder("bricks-server-password");
    ASSERT_FALSE(folder.path.empty());
    const std::string& dir = folder.path;
    ASSERT_EQ(Wait(Spawn({"--make-cert", dir + "/cert"}, dir + "/make.log")), 0);
    // The throwaway cluster trusts every local connection, so any password logs in.
    std::string db = std::string(base) + "&password=hunter2-secret";
    pid_t pid = Spawn({"--cert", dir + "/cert/cert.pem", "--key", dir + "/cert/key.pem", "--db", db,
                       "--port-file", dir + "/port"},
                      dir + "/server.log");
    for (int i = 0; i < 500 && !std::filesystem::exists(dir + "/port"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0);
    std::string log = Read(dir + "/server.log");
    EXPECT_NE(log.find("password=***"), std::string::npos) << log;
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
}

TEST(ServerProcess, UnusableFlagsEndWithStatusTwo) {
    TempFolder folder("bricks-server-flags");
    ASSERT_FALSE(folder.path.empty());
    const std::string& dir = folder.path;
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "70000", "--cert", "c", "--key", "k"},
        {"--challenge-factor", "x7", "--cert", "c", "--key", "k"},
        {"--challenge-offset", "2147483648", "--cert", "c", "--key", "k"},
        {"--db", "a.db"},
        {"--threads", "65", "--cert", "c", "--key", "k"},
        {"--threads", "0", "--cert", "c", "--key", "k"},
        {"--port"},
        {"--bogus", "1"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Wait(Spawn(args, dir + "/err")), 2) << args[0];
        EXPECT_FALSE(Read(dir + "/err").empty()) << args[0];
    }
    // A certificate that cannot be read is a start-up failure, not a bad flag.
    EXPECT_EQ(
        Wait(Spawn({"--cert", dir + "/none.pem", "--key", dir + "/none.pem", "--db", dir + "/a.db"},
                   dir + "/err")),
        1);
    // So is a web folder that is not there.
    ASSERT_EQ(Wait(Spawn({"--make-cert", dir + "/cert"}, dir + "/make.log")), 0);
    EXPECT_EQ(Wait(Spawn({"--cert", dir + "/cert/cert.pem", "--key", dir + "/cert/key.pem", "--db",
                          dir + "/a.db", "--web", dir + "/no-such-folder"},
                         dir + "/err")),
              1);
    EXPECT_NE(Read(dir + "/err").find("no-such-folder cannot be read"), std::string::npos)
        << Read(dir + "/err");
}

}  // namespace
