// Opening links: only http and https, and the opener gets the address as its one argument with no
// shell in between.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "LinkOpener.h"
#include "Log.h"
#include "ShellQuote.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using engine::LinkOpener;

namespace {

class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LinkOpener::Reset();
        LinkOpener::UseProgram("");
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        LinkOpener::UseProgram("");
        LinkOpener::Reset();
    }
};

TEST_F(LinkOpenerTest, OnlyHttpAndHttpsAddressesWithAHostOpen) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://store.example/app?id=1&x=a;b", true},
        {"HTTP://Store.Example/", true},
        {"http://127.0.0.1:8080/p", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://files.example/", false},
        {"https://", false},
        {"http:///no-host", false},
        {"https://a.example/with space", false},
        {"https://a.example/\nsecond-line", false},
        {"--help https://a.example", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkOpener::OpenURL(c.url), c.opens) << c.url;
    }
    ASSERT_EQ(LinkOpener::Opened().size(), 3u);
    EXPECT_EQ(LinkOpener::Opened()[1], "HTTP://Store.Example/");
    int refusals = 0;
    for (const auto& e : engine::Log::Entries())
        refusals += e.text.find("Refused to open") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 9);
}

TEST_F(LinkOpenerTest, TheOpenerGetsTheAddressAsItsOneArgumentWithoutAShell) {
    TempFolder folder("bricks-links");
    ASSERT_FALSE(folder.path.empty());
    fs::path dir = folder.path;
    fs::path opener = dir / "opener";
    fs::path out = dir / "args";
    {
        std::ofstream s(opener);
        const std::string tmp = ShellQuote((dir / "args.tmp").string());
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << tmp << "\nmv " << tmp << " "
          << ShellQuote(out.string()) << "\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    LinkOpener::UseProgram(opener.string());
    // Shell syntax in an address stays text: a shell would have made the file.
    // An address holds no spaces: the temp folder's own are written %20.
    std::string made;
    for (char c : (dir / "made").string())
        made += c == ' ' ? std::string("%20") : std::string(1, c);
    std::string url = "https://a.example/$(touch%20" + made + ")`id`;x|y&z";
    ASSERT_TRUE(LinkOpener::OpenURL(url));
    // The opener is a real process: give it a few seconds of wall time to write its arguments.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(dir / "made"));
}

TEST_F(LinkOpenerTest, AMissingOpenerIsLoggedAndTheGameGoesOn) {
    LinkOpener::UseProgram("/nonexistent/bricks-opener");
    EXPECT_TRUE(LinkOpener::OpenURL("https://a.example/"));
    bool logged = false;
    for (const auto& e : engine::Log::Entries())
        logged = logged || e.text.find("could not be started") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
