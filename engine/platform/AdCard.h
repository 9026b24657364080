#pragma once
// The full-screen "Advertisement" card that the ads stand-in shows: a countdown over real time
// (it runs during a pause too) and a close button. When the countdown ends the card closes
// itself; the close button ends it early. Either way `done` runs once, with whether the ad ran
// to its end, and the card is destroyed. While it is up it holds the keys (Input::CaptureKeys).
#include <functional>
#include <string>

#include "core/Component.h"
#include "ui/Text.h"

namespace engine {

class AdCard : public Component {
public:
    // Builds the card on its own top-most canvas, kept across scene loads. `countdownText` is
    // shown before the seconds left ("Reward in", "Closes in").
    static AdCard* Create(const std::string& caption, const std::string& countdownText,
                          float seconds, std::function<void(bool endReached)> done);

    // The close button's handler: ends the ad before its end (or at it, once the time is out).
    void Close();
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

    float remaining = 0;
    std::string countdownText;
    Text* textCountdown = nullptr;

private:
    void Finish(bool endReached);
    void ShowSeconds();
    std::function<void(bool)> done;
    int shownSeconds = -1;
};

}  // namespace engine
