#pragma once
// The shared UI with its wallet: the frame's "CommonUI" template, with the coin and gem counters
// built into its wallet slot. Registering it replaces the frame's plain "CommonUI" resource.
#include "core/Template.h"

namespace WalletTemplate {
const engine::Template* CommonUI();
void Register();
}  // namespace WalletTemplate
