#pragma once
// The account record as sent to the server (registration, automatic login). Members never set are
// written as empty text, 0 and a `Bricks` of zeros. Its static routines apply the server's record
// to the device and send the owned skins.
#include <cstdint>
#include <functional>
#include <string>

#include "Bricks.h"
#include "GameData.h"
#include "LoginReply.h"
#include "Routine.h"

struct User {
    std::string username;  // the e-mail address
    std::string password;
    std::string fullname;  // the nickname
    int32_t level = 0;
    Bricks bricks;

    // Applies the "user" member of a login reply to the stored record: the server's values
    // replace the device's (experience excepted). Numbers are kept in their stored ranges; an
    // ownership string that is not made of "0" and "1" (at most one per skin) is refused with a
    // warning and the device's kept.
    static void GetUserData(const LoginReply::Account& u);
    // Sends the ownership string `skin` while logged in (see Sync::ReportSkins); reached: toast
    // and `skinsended` set, otherwise the other toast and `skinsended` cleared.
    static engine::Routine sendSkin(std::string skin);
    // The skin panel becoming active: unless `Getskin` is complete (one character per skin) or
    // the skins have reached the server already, `Getskinnotsended` is rebuilt by `rebuild` (the
    // device's own ownership string) and sent.
    static engine::Routine SendSkinsIfPending(const std::function<std::string()>& rebuild);
    // A string the server may hand over as the owned skins.
    static bool IsSkinString(const std::string& skin);
    static constexpr size_t kSkinCount = GameData::kBallSkinCount;
};
