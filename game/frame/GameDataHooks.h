#pragma once
// What the coin and gem setters tell the wallet display. The shared UI installs the handlers when
// it has a wallet to refresh; until then a change is only stored.
#include <functional>

class GameDataHooks {
public:
    static std::function<void()> onCoin;
    static std::function<void()> onGem;
    static void CoinChanged() {
        if (onCoin) onCoin();
    }
    static void GemChanged() {
        if (onGem) onGem();
    }
};
