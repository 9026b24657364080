#pragma once
// What the game reads from a login reply. Read leniently: a member missing, null or of the wrong
// type reads as 0 or as no text.
#include <cstdint>
#include <string>

struct LoginReply {
    std::string token;  // without "Bearer "
    struct Account {
        std::string username;
        std::string fullname;
        int32_t level = 0;
        int32_t adsWatched = 0;
        // The account has a record of this game: "bricks" is there and not null.
        bool hasBricks = false;
        struct Record {
            int32_t highScore = 0;
            int32_t coins = 0;
            int32_t gems = 0;
            std::string skins;
        } bricks;
    } user;
};
