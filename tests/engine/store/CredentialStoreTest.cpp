#include "CredentialStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Log.h"
#include "PrefsStore.h"
#include "ServiceSkip.h"
#include "TempFolder.h"

using engine::CredentialStore;
using engine::Log;
using engine::LogLevel;
using engine::PrefsStore;

namespace {

const char* const kUnavailable =
    "Secret Service unavailable; the login will not be remembered after this run";

int CountWarnings() {
    int count = 0;
    for (const auto& e : Log::Entries()) count += e.level == LogLevel::Warning;
    return count;
}

// Talks to the Secret Service on the session bus; tools/with-keyring.sh provides one.
class CredentialServiceTest : public testing::Test {
protected:
    void SetUp() override {
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (bus == nullptr || bus[0] == '\0')
            SKIP_WITHOUT_SERVICE(
                "DBUS_SESSION_BUS_ADDRESS is not set: run the tests under tools/with-keyring.sh to "
                "use a real Secret Service");
        ASSERT_FALSE(folder.path.empty());
        Log::Clear();
    }
    TempFolder folder;
};

TEST_F(CredentialServiceTest, SecretsRoundTripThroughTheServiceAndNeverReachAFile) {
    const std::string token = "token-7f3a9c-" + folder.path;
    const std::string password = "p\xc3\xa4ss word\nwith 'quotes' and \"more\"";
    std::string error;
    auto prefs = PrefsStore::Open(folder / "prefs.db", &error);
    ASSERT_NE(prefs, nullptr) << error;
    prefs->SetString("userId", "player-1");
    {
        CredentialStore store(folder.path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Get("token"), "");
        store.Set("token", "first");
        store.Set("token", token);
        store.Set("password", password);
        EXPECT_EQ(store.Get("token"), token);
    }
    prefs->SetInt("loggedIn", 1);
    // A fresh object has nothing in memory: what it reads came from the service.
    CredentialStore again(folder.path);
    EXPECT_EQ(again.Get("token"), token);
    EXPECT_EQ(again.Get("password"), password);
    EXPECT_TRUE(again.IsPersistent());

    // While the preferences are open their journal is on disk too: look at both states.
    std::string files = folder.AllBytes();
    prefs.reset();
    files += folder.AllBytes();
    EXPECT_EQ(files.find(token), std::string::npos);
    EXPECT_EQ(files.find(password), std::string::npos);
    EXPECT_NE(files.find("player-1"), std::string::npos) << "the file check reads nothing";

    again.Set("token", "");
    again.Remove("password");
    again.Remove("never set");
    CredentialStore third(folder.path);
    EXPECT_EQ(third.Get("token"), "");
    EXPECT_EQ(third.Get("password"), "");

    EXPECT_FALSE(Log::Contains(kUnavailable));
    for (const auto& e : Log::Entries()) {
        EXPECT_EQ(e.text.find(token), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("p\xc3\xa4ss"), std::string::npos) << e.text;
    }
}

TEST_F(CredentialServiceTest, ProfilesNeverSeeEachOthersSecrets) {
    CredentialStore a(folder / "a");
    CredentialStore b(folder / "b");
    a.Set("token", "token-a");
    EXPECT_EQ(b.Get("token"), "");
    b.Set("token", "token-b");
    EXPECT_EQ(a.Get("token"), "token-a");
    a.Remove("token");
    EXPECT_EQ(a.Get("token"), "");
    EXPECT_EQ(b.Get("token"), "token-b");
    b.Remove("token");
    EXPECT_TRUE(a.IsPersistent() && b.IsPersistent());
}

// Runs in a process of its own and exits 0 only if every check held: the session bus
// connection, once made, lives as long as the process, so a bus-less run cannot share one.
[[noreturn]] void RunWithoutBus() {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // No other way to a bus either: no user bus socket, no X11 autolaunch.
    setenv("XDG_RUNTIME_DIR", "/nonexistent/bricks-no-bus", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Log::Clear();

    std::vector<const char*> failures;
    auto check = [&](bool held, const char* what) {
        if (!held) failures.push_back(what);
    };
    const std::string secret = "s3cr3t-token-value";
    CredentialStore store("/data/profile");
    store.Set("token", secret);
    check(store.Get("token") == secret, "the token reads back from memory");
    store.Set("password", "pw-value");
    store.Set("password", "");
    check(store.Get("password").empty(), "an empty value removes the entry");
    check(store.Get("token") == secret, "removing one key keeps the others");
    store.Remove("token");
    check(store.Get("token").empty(), "Remove removes");
    check(!store.IsPersistent(), "the store says it is not persistent");
    store.Set("token", secret);
    check(store.Get("token") == secret, "the store still works after Remove");

    int unavailable = 0;
    for (const auto& e : Log::Entries()) {
        unavailable += e.level == LogLevel::Warning && e.text == kUnavailable;
        check(e.text.find(secret) == std::string::npos, "the secret stays out of the log");
    }
    check(unavailable == 1, "the unavailable warning is logged once");
    check(CountWarnings() == 1, "no other warning is logged");

    for (const char* f : failures) std::fprintf(stderr, "failed: %s\n", f);
    std::exit(failures.empty() ? 0 : 1);
}

TEST(CredentialStoreDeathTest, WithoutABusSecretsStayInMemoryAndOneWarningSaysSo) {
    // Threadsafe style starts the child as a fresh program, before any bus connection exists.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithoutBus(), testing::ExitedWithCode(0), "");
}

}  // namespace
