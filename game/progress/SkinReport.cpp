#include "SkinReport.h"

#include "Log.h"

namespace SkinReport {

// This build has no account sync yet: nothing is sent, and a purchase made while logged in is
// refused with the text a failed request would show, so nothing is paid that the server would
// not know of.
void sendSkin(engine::Component*, const std::string&) {
    engine::Log::Info("The skin report waits for the account sync");
}

void sendPurchase(engine::Component*, int, int,
                  std::function<void(bool reached, const std::string& error)> done) {
    if (done) done(false, "The account server cannot be reached from this build");
}

}  // namespace SkinReport
