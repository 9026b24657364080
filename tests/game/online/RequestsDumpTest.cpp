/*
 * Sends three requests to a local TLS server, makes the state dump and checks that it lists
 * method, address, field names and status, but no field value, password or token. The server has
 * to be started before its address and certificate file go into the settings and the HTTP client.
 * The settings are shared, so the fixture copies them first and its destructor puts them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "../GameRunFixture.h"
#include "GameSettings.h"
#include "HttpClient.h"
#include "StateDump.h"
#include "TlsCaptureServer.h"
#include "WireFormat.h"

namespace {
struct RequestsDump : GameRunFixture {
    RequestsDump() : GameRunFixture(1) {}
    GameSettings saved = GameSettings::Get();
    ~RequestsDump() override { GameSettings::Get() = saved; }
};
}  // namespace

TEST_F(RequestsDump, ListsEachRequestWithoutAnyHeaderPasswordOrToken) {
    // Answers 401 on a login path and 200 elsewhere, so the dump shows a refused request beside an
    // accepted one.
    TlsCaptureServer server([](const std::string& line) {
        return TlsCaptureServer::Reply{line.find("/login") != std::string::npos ? 401 : 200, ""};
    });
    ASSERT_TRUE(server.Start());
    GameSettings::Get().serverUrl = server.url();
    engine::HttpClient* http = engine::HttpClient::Current();
    ASSERT_NE(http, nullptr);
    engine::HttpConfig config;
    config.caFile = server.certificates.caFile;
    http->Configure(config);

    const std::string token = "Bearer tok-3f9a", password = "hunter2-pw";
    http->Send(
        WireFormat::Login(JustLogin{"ann@x.io", password}), [](const std::string&) {},
        [](const std::string&) {});
    engine::HttpOperation push =
        http->Start(WireFormat::AddToBalance("ann@x.io", Currency::Coins, -50, token));
    engine::HttpOperation pending = http->Start(WireFormat::TopTen(token));
    for (int i = 0; i < 2000 && !push.isDone(); ++i) {
        http->AwaitFinished(0.01);
        Frames(1);
    }
    nlohmann::json dump = engine::StateDump::Make(Game::Hooks(), nullptr);
    const nlohmann::json& requests = dump["requests"];
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(requests[0]["url"], server.url() + "/api/tallyvest/login");
    EXPECT_EQ(requests[0]["fields"], nlohmann::json::array());
    EXPECT_EQ(requests[0]["status"], 401);
    EXPECT_EQ(requests[1]["url"], server.url() + "/api/plinkard/addGems");
    EXPECT_EQ(requests[1]["fields"], nlohmann::json({"username", "gemAmount", "coinAmount"}));
    EXPECT_EQ(requests[1]["status"], 200);
    // The loop waited for push alone, so this request may still be open and its status is not
    // checked.
    EXPECT_EQ(requests[2]["method"], "GET");
    std::string text = dump.dump();
    EXPECT_EQ(text.find("tok-3f9a"), std::string::npos);
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_EQ(text.find("-50"), std::string::npos);  // field values stay out too
}
