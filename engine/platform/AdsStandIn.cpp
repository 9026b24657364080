/*
 * Plays the part of an ad network, with a mode deciding which ads are loaded and how they end. The
 * public operations that the game calls note themselves through Call, and the three ways to show
 * an ad meet in Show, which either puts up an AdCard or refuses, and records a Request in both
 * cases. Nothing counts as loaded until Initialize has run. The card's callback later writes the
 * outcome into the recorded request and passes the result on to the game.
 */
#include "platform/AdsStandIn.h"

#include <cstring>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Template.h"
#include "store/PlayerPrefs.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace engine {

namespace {
AdsMediation* installed = nullptr;

// Read in both directions, by ParseAdsMode and AdsModeName. A mode without a row here cannot be
// parsed and is named "always".
const struct {
    const char* name;
    AdsMode mode;
} kModes[] = {
    {"always", AdsMode::Always},
    {"never", AdsMode::Never},
    {"interstitial-only", AdsMode::InterstitialOnly},
    {"skip", AdsMode::Skip},
    {"random", AdsMode::Random},
};

const char* NetworkName(AdNetwork n) {
    return n == AdNetwork::B ? "B" : "A";
}
}  // namespace

AdsMediation& AdsMediation::Instance() {
    return installed ? *installed : AdsStandIn::Get();
}

void AdsMediation::Install(AdsMediation* package) {
    installed = package;
}

AdsStandIn& AdsStandIn::Get() {
    static AdsStandIn standIn;
    return standIn;
}

// The match is exact and case-sensitive. On failure `*mode` keeps its value; `text` goes straight
// to strcmp, so it must not be null.
bool ParseAdsMode(const char* text, AdsMode* mode) {
    for (const auto& m : kModes)
        if (std::strcmp(text, m.name) == 0) {
            *mode = m.mode;
            return true;
        }
    return false;
}

const char* AdsModeName(AdsMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m.name;
    return "always";
}

// Reseeding and dropping the held draws together make a seed repeat the same sequence in random
// mode. Initialisation and the records are left alone.
void AdsStandIn::Configure(Mode mode, uint32_t seed) {
    currentMode = mode;
    draws.seed(seed);
    drawnInterstitial = drawnRewarded = -1;
}

void AdsStandIn::Reset() {
    // The card is destroyed, not closed, so the callback of an ad still showing does not run.
    if (AdCard* c = card.Get()) Destroy(c->gameObject);
    HideBannerNow();
    card = nullptr;
    Configure(Mode::Always, 1);
    initialized = false;
    requests.clear();
    calls.clear();
}

void AdsStandIn::Call(std::string what) {
    // Drops the oldest entry first, so call 201 pushes out call 1.
    if (calls.size() >= 200) calls.erase(calls.begin());
    calls.push_back(std::move(what));
}

bool AdsStandIn::IsBannerShown() const {
    return banner.Get() != nullptr;
}

bool AdsStandIn::IsConsentStored() {
    Call("IsConsentStored");
    // Tests for the key, not its value: a refusal stored as 0 also counts as a stored answer.
    return PlayerPrefs::HasKey(kConsentKey);
}

void AdsStandIn::SetConsent(bool consent) {
    Call(consent ? "SetConsent(true)" : "SetConsent(false)");
    PlayerPrefs::SetInt(kConsentKey, consent ? 1 : 0);
}

void AdsStandIn::Initialize() {
    Call("Initialize");
    if (!initialized) Log::Info(std::string("Ads: initialised (") + AdsModeName(currentMode) + ")");
    initialized = true;
}

bool AdsStandIn::Loaded(Kind kind) {
    if (!initialized) return false;
    switch (currentMode) {
        case Mode::Always:
        case Mode::Skip:
            return true;
        case Mode::Never:
            return false;
        case Mode::InterstitialOnly:
            return kind == Kind::Interstitial;
        case Mode::Random: {
            // The first question draws and the answer is kept, so an availability check and the
            // show that follows it agree.
            int& drawn = kind == Kind::Interstitial ? drawnInterstitial : drawnRewarded;
            if (drawn < 0) drawn = static_cast<int>(draws() & 1u);
            return drawn == 1;
        }
    }
    return false;
}

bool AdsStandIn::IsInterstitialAvailable() {
    Call("IsInterstitialAvailable");
    return Loaded(Kind::Interstitial);
}

bool AdsStandIn::IsRewardedVideoAvailable() {
    Call("IsRewardedVideoAvailable");
    return Loaded(Kind::Rewarded);
}

void AdsStandIn::ShowInterstitial(std::function<void()> closed) {
    Call("ShowInterstitial");
    // Adapts the callback, since an interstitial has no watched result. Show also calls it on a
    // refusal, so a game waiting for `closed` carries on even when no ad appeared.
    Show(Kind::Interstitial, "any", [closed = std::move(closed)](bool) {
        if (closed) closed();
    });
}

void AdsStandIn::ShowInterstitial(AdNetwork network, std::function<void()> closed) {
    Call(std::string("ShowInterstitial(") + NetworkName(network) + ")");
    Show(Kind::Interstitial, NetworkName(network), [closed = std::move(closed)](bool) {
        if (closed) closed();
    });
}

void AdsStandIn::ShowRewardedVideo(AdNetwork network, std::function<void(bool)> completed) {
    Call(std::string("ShowRewardedVideo(") + NetworkName(network) + ")");
    Show(Kind::Rewarded, NetworkName(network), std::move(completed));
}

void AdsStandIn::Show(Kind kind, const char* network, std::function<void(bool)> done) {
    bool rewarded = kind == Kind::Rewarded;
    Request r{rewarded ? "rewarded" : "interstitial", network, "showing"};
    // "busy" is tested first, so a request made while a card is up does not reach Loaded and uses
    // up no random draw.
    const char* refusal = IsShowing() ? "busy" : !Loaded(kind) ? "unavailable" : nullptr;
    if (!refusal) {
        // The ad is used up by this show; random mode draws afresh for the next one.
        (rewarded ? drawnRewarded : drawnInterstitial) = -1;
        // Whether this viewer stays to the end, should the player not close the card first.
        bool staysToEnd =
            currentMode != Mode::Skip && (currentMode != Mode::Random || (draws() & 1u) == 1u);
        // The slot this request will take when it is pushed below, once the card exists.
        size_t index = requests.size();
        std::string caption =
            std::string(rewarded ? "Rewarded video" : "Interstitial") +
            (r.network == "any" ? std::string(" from any network") : " from network " + r.network);
        std::string countdown = !rewarded ? "Closes in" : staysToEnd ? "Reward in" : "Skipping in";
        // `done` is copied into the callback, not moved, because the refusal path below still
        // needs it when Create returns null.
        card = AdCard::Create(
            caption, countdown, kAdSeconds,
            [this, index, rewarded, staysToEnd, done](bool endReached) {
                // Both must hold. In skip mode the countdown can run out with endReached true, yet
                // staysToEnd is false, so a rewarded video ends as "skipped" and the game gets
                // false.
                bool watched = endReached && staysToEnd;
                const char* outcome = !rewarded ? "closed" : watched ? "watched" : "skipped";
                // Reset may have emptied the list since the card was shown, so the index is
                // checked before use.
                if (index < requests.size()) requests[index].outcome = outcome;
                Log::Info(std::string("Ads: ") + (rewarded ? "rewarded " : "interstitial ") +
                          outcome);
                // Cleared before `done` runs, so that the game can show the next ad from inside
                // its callback without being told "busy".
                card = nullptr;
                if (done) done(watched);
            });
        if (card) {
            requests.push_back(r);
            Log::Info(std::string("Ads: showing ") + r.kind + " from " + network);
            return;
        }
        // Reached when Create found no scene to build in; the request is then recorded like any
        // other refusal.
        refusal = "unavailable";
    }
    r.outcome = refusal;
    requests.push_back(r);
    Log::Info(std::string("Ads: ") + r.kind + " " + refusal);
    // Nothing was shown, so a video ends here, unwatched.
    if (done) done(false);
}

void AdsStandIn::ShowBanner(BannerPosition position, BannerType type) {
    Call(type == BannerType::Smart ? "ShowBanner(smart)" : "ShowBanner(standard)");
    // At most one banner exists at a time. The old one goes even if no scene is found below, in
    // which case no banner is left.
    HideBannerNow();
    Engine* e = Engine::Current();
    Scene* s = e ? (e->ActiveScene() ? e->ActiveScene() : e->PersistentScene()) : nullptr;
    if (!s) return;
    GameObject* root = s->CreateGameObject("AdBanner");
    root->layer = 5;
    // One below the card's order of 1000, so a full-screen ad covers the banner.
    root->AddComponent<Canvas>()->sortingOrder = 999;
    GameObject* strip = s->CreateGameObject("Strip", root);
    strip->layer = 5;
    RectTransform* rt = strip->AddComponent<RectTransform>();
    bool top = position == BannerPosition::Top;
    rt->anchorMin = rt->anchorMax = {0.5f, top ? 1.f : 0.f};
    // A smart banner spans the screen's width; a standard one is the usual 320 x 50, scaled.
    rt->sizeDelta = {type == BannerType::Smart ? 1080.f : 960.f, 150};
    // 75 is half the strip's height of 150, measured inward from whichever edge it is anchored to.
    rt->anchoredPosition = {0, top ? -75.f : 75.f};
    strip->AddComponent<ui::Image>()->color = {0.93f, 0.93f, 0.95f, 1};
    GameObject* label = s->CreateGameObject("Label", strip);
    label->layer = 5;
    RectTransform* lr = label->AddComponent<RectTransform>();
    lr->anchorMin = {0, 0};
    lr->anchorMax = {1, 1};
    lr->sizeDelta = {0, 0};
    Text* t = label->AddComponent<Text>();
    t->text = "Advertisement";
    t->fontSize = 54;
    t->color = {0.12f, 0.12f, 0.16f, 1};
    DontDestroyOnLoad(root);
    banner = root;
}

void AdsStandIn::HideBanner() {
    Call("HideBanner");
    HideBannerNow();
}

// Kept apart from HideBanner so that ShowBanner and Reset can remove the banner without adding a
// "HideBanner" entry to the recorded calls.
void AdsStandIn::HideBannerNow() {
    if (GameObject* b = banner.Get()) Destroy(b);
    banner = nullptr;
}

}  // namespace engine
