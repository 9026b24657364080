#pragma once
// The shared UI calls the skin, shop and profile panels make: a toast through the shared overlay
// and an effect at the stored volume. Both do nothing on a run without them.
#include <string>
#include <string_view>

#include "CostType.h"

namespace ProgressUi {
void Toast(const std::string& text, float time = 1.5f);
void Effect(std::string_view clip);
// Whether the balance of `currency` (Coin or Gem) covers `cost`; if not, the "Not enough"
// toast and the error sound.
bool Affordable(CostType currency, int cost);
// Takes `cost` off the balance of `currency` (never below 0) and has the wallet show it; `what`
// names the thing bought ("skin 5", "icon 3").
void Pay(CostType currency, int cost, const std::string& what);
// Logged in: the stored user name is not empty.
bool LoggedIn();
}  // namespace ProgressUi
