/*
 * Builds a full-screen card from scene nodes, counts its time down and reports the outcome through
 * a callback. Create lays out the nodes, takes the keys and returns the card; from then on Update
 * drives the countdown. The countdown's end and the close button both arrive at Finish. The `done`
 * callback doubles as the card's state: it is set while the card is up and empty once Finish has
 * taken it, and that is what Update, Finish and OnDestroy test.
 */
#include "platform/AdCard.h"

#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Template.h"
#include "core/Time.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace engine {

namespace {
// Above every screen and popup of the game, and above its toasts.
constexpr int kCardOrder = 1000;

GameObject* Node(Scene& s, GameObject* parent, const char* name, Vector2 anchor, Vector2 position,
                 Vector2 size) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->layer = 5;
    RectTransform* rt = go->AddComponent<RectTransform>();
    // A width of zero or less asks for a node stretched over its whole parent; anchor and position
    // are then ignored. The backdrop uses this.
    if (size.x <= 0) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    } else {
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
    }
    return go;
}

Text* Label(Scene& s, GameObject* parent, const char* name, const std::string& text, float size,
            Vector2 anchor, Vector2 position, Vector2 box) {
    Text* t = Node(s, parent, name, anchor, position, box)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = {1, 1, 1, 1};
    return t;
}
}  // namespace

AdCard* AdCard::Create(const std::string& caption, const std::string& countdownText, float seconds,
                       std::function<void(bool)> done) {
    Engine* e = Engine::Current();
    // Prefers the active scene and falls back to the persistent one. With neither, Create returns
    // null and `done` is not called, so the caller has to report the failure itself.
    Scene* s = e ? (e->ActiveScene() ? e->ActiveScene() : e->PersistentScene()) : nullptr;
    if (!s) {
        Log::Warning("Ads: no running game to show an advertisement in");
        return nullptr;
    }
    GameObject* root = s->CreateGameObject("AdCard");
    root->layer = 5;
    root->AddComponent<Canvas>()->sortingOrder = kCardOrder;
    AdCard* card = root->AddComponent<AdCard>();
    card->remaining = seconds;
    card->countdownText = countdownText;
    card->done = std::move(done);

    // The backdrop catches every touch, so nothing behind the advertisement can be pressed.
    GameObject* back = Node(*s, root, "Backdrop", {}, {}, {0, 0});
    back->AddComponent<ui::Image>()->color = {0.06f, 0.06f, 0.08f, 0.97f};
    GameObject* panel = Node(*s, root, "Panel", {0.5f, 0.5f}, {0, 40}, {900, 1100});
    panel->AddComponent<ui::Image>()->color = {0.93f, 0.93f, 0.95f, 1};
    Label(*s, panel, "Title", "Advertisement", 96, {0.5f, 1}, {0, -160}, {860, 120})->color = {
        0.12f, 0.12f, 0.16f, 1};
    Label(*s, panel, "Caption", caption, 48, {0.5f, 0.5f}, {0, 40}, {860, 80})->color = {
        0.35f, 0.35f, 0.42f, 1};
    card->textCountdown = Label(*s, panel, "textCountdown", "", 60, {0.5f, 0}, {0, 200}, {860, 90});
    card->textCountdown->color = {0.12f, 0.12f, 0.16f, 1};

    GameObject* closeObj = Node(*s, root, "btnCloseAd", {1, 1}, {-110, -110}, {150, 150});
    Button* close = closeObj->AddComponent<Button>();
    ui::Image* closeImage = closeObj->AddComponent<ui::Image>();
    closeImage->color = {0.25f, 0.25f, 0.3f, 0.9f};
    close->targetGraphic = closeImage;
    Label(*s, closeObj, "Label", "X", 72, {0.5f, 0.5f}, {0, 0}, {150, 150});
    Ref<AdCard> self = card;
    close->AddListener([self] {
        if (AdCard* c = self.Get()) c->Close();
    });

    // The label was created empty, so this fills in the first number before any Update has run.
    card->ShowSeconds();
    Input::CaptureKeys(true);
    DontDestroyOnLoad(root);
    return card;
}

void AdCard::Close() {
    // Closing with 2 s left reports false. A card created with 0 seconds and closed before its
    // first Update reports true.
    Finish(remaining <= 0);
}

void AdCard::Update() {
    if (!done) return;
    remaining -= Time::unscaledDeltaTime();
    // Rounding keeps a 5 s ad at 5 s of 1/60 s frames rather than one frame more.
    if (remaining <= 1e-4f) {
        remaining = 0;
        Finish(true);
        return;
    }
    ShowSeconds();
}

void AdCard::ShowSeconds() {
    // Rounds up, so 4.2 s left reads 5. The small offset matches the one in Update: 4.00005 s
    // reads 4 instead of lingering at 5.
    int seconds = static_cast<int>(std::ceil(remaining - 1e-4f));
    // The text is rebuilt only when the whole second changes. The initial -1 lets the first call
    // through.
    if (seconds == shownSeconds || !textCountdown) return;
    shownSeconds = seconds;
    textCountdown->text = countdownText + " " + std::to_string(seconds);
}

// Torn down with the game, never finished: let the keys go. A finished card let them go in
// Finish already, and a card shown straight after it may hold them again by now.
void AdCard::OnDestroy() {
    if (done) Input::CaptureKeys(false);
}

void AdCard::Finish(bool endReached) {
    if (!done) return;
    // The order matters. `done` is emptied first, so a repeated Finish or the OnDestroy that
    // follows does nothing. The keys are released before the callback, because the callback may
    // show another card that captures them again. The callback runs last and from a local, so it
    // does not depend on the card still existing.
    auto step = std::move(done);
    done = nullptr;
    Input::CaptureKeys(false);
    Destroy(gameObject);
    step(endReached);
}

void AdCard::Fields(FieldVisitor& v) {
    v.Field("remaining", remaining);
}

}  // namespace engine
