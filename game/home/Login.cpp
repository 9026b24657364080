/*
 * Logs the stored account in again without the player's help and copies the server's answer into
 * the device's state. The stored name and password go out through Sync::LogIn; a readable reply
 * stores the token, then the user record, and then redraws the home screen if one is current. A
 * failed request and an unreadable reply share one path: a log line and a toast.
 */
#include "home/Login.h"

#include <string>

#include "ads/ADManager.h"
#include "core/Log.h"
#include "frame/GameData.h"
#include "frame/PlayManager.h"
#include "home/CtrHome.h"
#include "net/HttpClient.h"
#include "online/Sync.h"
#include "online/User.h"
#include "online/WireFormat.h"

using namespace engine;

Routine Login::LoginApp() {
    if (GameData::watchNotsended() != 0)
        if (ADManager* ads = ADManager::Instance()) ads->Checksend();
    if (!HttpClient::Current()) {
        Log::Warning("Login: no HTTP client to log in with");
        return {};
    }
    User body;
    body.username = GameData::username();
    body.password = GameData::password();
    auto failed = [](const std::string& why) {
        Log::Info("Login: the automatic login failed: " + why);
        Sync::Toast(" auto Login has failed please login to game");
    };
    // A logout while the login is on its way wins: its reply logs nobody back in.
    const uint64_t session = Sync::Session();
    return Sync::LogIn(
        WireFormat::Login(body),
        [failed, session](const std::string& text) {
            if (session != Sync::Session()) return;
            LoginReply reply;
            std::string error;
            // An unreadable reply counts as a failed login and returns before the stored token or
            // user record is touched.
            if (!WireFormat::ReadLoginReply(text, &reply, &error)) {
                failed(error);
                return;
            }
            GameData::token("Bearer " + reply.token);
            User::GetUserData(reply.user);
            if (CtrHome* home = CtrHome::Current()) home->SetMyInfoMyPage();
            if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = false;
        },
        [failed, session](const std::string& why) {
            if (session == Sync::Session()) failed(why);
        });
}
