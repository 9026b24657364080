#pragma once
// What the server answers to a skin purchase: whether it charged this time (false: the account
// owned the skin already), the balances after it and the account's ownership string.
#include <cstdint>
#include <string>

struct SkinPurchaseReply {
    bool charged = false;
    int32_t coins = 0;
    int32_t gems = 0;
    std::string skins;
};
