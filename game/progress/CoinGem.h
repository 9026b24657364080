#pragma once
// The wallet display of the shared UI: the stored coin and gem balances, a count-up after a
// reward, a smaller dimmed look behind the home screen's settings sheet, and hidden where balances
// do not matter. Its object carries a CanvasGroup for the dimming.
#include "CanvasGroup.h"
#include "Component.h"
#include "Ref.h"
#include "Text.h"

class CoinGem : public engine::Component {
public:
    // The wallet of the shared UI, or nullptr when there is none.
    static CoinGem* Shared();

    void Hide();
    void Show();
    // Show the stored balance, thousands-separated.
    void SetCoin();
    void SetGem();
    // Count up to the stored balance from `value` below it, over 0.5 s.
    void SetCoin(int value);
    void SetGem(int value);
    void SetSmallSize();
    void SetLargeSize();
    // Dimmed with the screen behind a popup, and back.
    void SetDimmed(bool dimmed);

    // The coin and gem setters of the stored record refresh the figures from now on; the
    // wallet starts hidden.
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textGem;

private:
    engine::Routine CountCo(engine::Ref<engine::Text> label, int (*stored)(), int value);
};
