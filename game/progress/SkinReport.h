#pragma once
// Where the skin panel hands its reports to the account sync: the owned-skin string, and the
// balance change of a skin bought while logged in.
#include <functional>
#include <string>

#include "Component.h"

namespace SkinReport {
// Reports `skin` (one "0" or "1" a skin) for the logged-in player, as a routine of `owner`.
void sendSkin(engine::Component* owner, const std::string& skin);
// Reports a purchase's balance change; `reached` runs with true once the server was reached,
// with false and the failure's text otherwise.
void sendPurchase(engine::Component* owner, int gem, int coin,
                  std::function<void(bool reached, const std::string& error)> done);
}  // namespace SkinReport
