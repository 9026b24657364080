#pragma once
// The game in process against a real HTTPS account server on 127.0.0.1 whose answers the test
// sets per path: a status, a body, or holding the request until the test lets it go.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "CommonUI.h"
#include "CredentialStore.h"
#include "GameData.h"
#include "GameSettings.h"
#include "HttpClient.h"
#include "TempFolder.h"
#include "TlsTestServer.h"

class AccountFixture : public ScreenFixture {
protected:
    struct Reply {
        int status = 200;
        std::string body;
        bool hold = false;
    };

    AccountFixture() : credentials(credentialFolder.path), savedUrl(GameSettings::Get().serverUrl) {
        engine::PlayerPrefs::SetCredentials(&credentials);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            Reply a;
            {
                std::lock_guard lock(mutex);
                a = answers[req.path];
            }
            if (a.hold) {
                ++held;
                tls.Hold();
            }
            res.status = a.status;
            // A refusal's reason is one line of plain text; an answer to read is JSON.
            bool json = !a.body.empty() && (a.body[0] == '{' || a.body[0] == '[');
            res.set_content(a.body, json ? "application/json" : "text/plain");
        };
        for (const char* path :
             {"/api/tallyvest/login", "/api/tallyvest/register", "/api/plinkard/addBricks",
              "/api/plinkard/addGems", "/api/plinkard/addhighscore", "/api/plinkard/setSkins",
              "/api/tallyvest/AdsWatched", "/api/plinkard/buySkin", "/api/tallyvest/logout"})
            tls.server->Post(path, handler);
        for (const char* path : {"/api/plinkard/TopTen", "/api/tallyvest/AskForKey"})
            tls.server->Get(path, handler);
        started = tls.Start();
        UseServer(tls.url());
    }
    ~AccountFixture() override {
        tls.Release();
        run.reset();
        credentials.Remove("password");
        credentials.Remove("token");
        GameSettings::Get().serverUrl = savedUrl;
    }

    void UseServer(const std::string& url) {
        GameSettings::Get().serverUrl = url;
        engine::HttpConfig config;
        config.caFile = tls.certificates.caFile;
        config.connectTimeout = 5;
        config.requestTimeout = 10;
        engine::HttpClient::Current()->Configure(config);
    }
    // Nothing listens there: every request fails in the transport.
    void ServerDown() { UseServer("https://127.0.0.1:1"); }
    void ServerUp() { UseServer(tls.url()); }

    void Answer(const std::string& path, int status, std::string body = "", bool hold = false) {
        std::lock_guard lock(mutex);
        answers[path] = {status, std::move(body), hold};
    }
    void LogIn() {
        GameData::username("player@example.com");
        GameData::token("Bearer t0k3n");
    }
    // Frames until every request has been answered and handed over, and half a second of game
    // time has passed with none on the way: a routine's next step may start another after a wait
    // (at most 10 s of real time). How many frames a reply takes depends on the machine's load,
    // so the quiet stretch is counted in frames, not in polls.
    void SettleRequests() {
        engine::HttpClient* http = engine::HttpClient::Current();
        int quiet = 0;
        for (int i = 0; i < 1000 && quiet < 30; ++i) {
            Frames(1);
            if (http->InFlight() == 0) {
                ++quiet;
                continue;
            }
            quiet = 0;
            http->AwaitFinished(0.01);
        }
    }
    // Frames until the server holds `n` requests (at most 10 s of real time).
    bool AwaitHeld(int n) {
        for (int i = 0; i < 1000 && held < n; ++i) {
            Frames(1);
            usleep(10000);
        }
        return held >= n;
    }
    std::vector<TlsTestServer::Seen> Seen(const std::string& path) const {
        std::vector<TlsTestServer::Seen> out;
        for (const auto& s : tls.Requests())
            if (s.target.rfind(path, 0) == 0) out.push_back(s);
        return out;
    }

    TempFolder credentialFolder{"bricks-account"};
    engine::CredentialStore credentials;
    std::string savedUrl;
    TlsTestServer tls;
    bool started = false;
    std::atomic<int> held{0};
    std::mutex mutex;
    std::map<std::string, Reply> answers;
};
