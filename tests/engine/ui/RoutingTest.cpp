// Which element the pointer reaches: draw order, canvas groups, press targets, clicks and the
// EventSystem switch, all through queued input and real frames.
#include <vector>

#include "UiFixture.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/PointerEvents.h"
#include "ui/Text.h"

namespace engine {
namespace {

// A game component that takes every pointer call and writes it down.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IDragHandler,
                 public IPointerClickHandler {
public:
    struct Event {
        std::string kind;
        Vector2 position, delta;
        GameObject* press;
    };
    void OnPointerDown(const PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Add("up", d); }
    void OnDrag(const PointerEventData& d) override { Add("drag", d); }
    void OnPointerClick(const PointerEventData& d) override { Add("click", d); }
    // Joins the kinds with single spaces, so one string comparison checks both the order and the
    // number of calls; with no events it is empty.
    std::string Kinds() const {
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : " ") + e.kind;
        return s;
    }
    std::vector<Event> events;

private:
    void Add(const char* kind, const PointerEventData& d) {
        events.push_back({kind, d.position, d.delta, d.pointerPress});
    }
};

// Each test gets its own fixture, so its engine, canvas and queued input start fresh. Queued
// actions take effect in the next Step; Click queues a press and a release and runs one frame for
// both.
class RoutingTest : public UiFixture {};

TEST_F(RoutingTest, TheLaterSiblingIsOnTopAndTakesTheClick) {
    int a = 0, b = 0;
    // Rects are x, y, width, height: A covers 100 to 400 on both axes and B 200 to 500, so (250,
    // 250) lies in both.
    Button* first = ButtonBox("A", {100, 100, 300, 300}, &a);
    Button* second = ButtonBox("B", {200, 200, 300, 300}, &b);
    EXPECT_EQ(UiModule::RaycastTop({250, 250}), second->gameObject);
    Click({250, 250});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    Click({150, 150});  // only A is there
    EXPECT_EQ(a, 1);
    EXPECT_EQ(UiModule::RaycastTop({150, 150}), first->gameObject);
}

TEST_F(RoutingTest, OnlyEnabledRaycastTargetsCatchThePointer) {
    int clicks = 0;
    Button* button = ButtonBox("Button", {100, 100, 300, 300}, &clicks);
    // Later siblings over the button that must not steal it: a label (not a raycast target by
    // default) and an image that is switched off.
    Box("Label", {100, 100, 300, 300})->gameObject->AddComponent<Text>()->text = "Play";
    ImageBox("Hidden", {100, 100, 300, 300})->enabled = false;
    EXPECT_EQ(UiModule::RaycastTop({200, 200}), button->gameObject);
    Click({200, 200});
    EXPECT_EQ(clicks, 1);

    // A clear image on top still blocks: that is how a popup's backdrop works.
    ImageBox("Backdrop", {0, 0, 1080, 1920})->color.a = 0;
    Click({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, HigherSortingOrderWinsOverCreationOrder) {
    int first = 0, second = 0;
    // This canvas was made first, by the fixture, so creation order alone would put the other one
    // on top; 5 against 1 has to outweigh that.
    canvas->sortingOrder = 5;
    ButtonBox("First", {0, 0, 1080, 1920}, &first);
    GameObject* otherRoot = Make("Other canvas");
    otherRoot->AddComponent<Canvas>()->sortingOrder = 1;
    ButtonBox("Second", {0, 0, 1080, 1920}, &second, otherRoot);
    Click({500, 500});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Now it is 0 against 1. The order changes after both canvases are in use, so it must not be
    // fixed at creation.
    canvas->sortingOrder = 0;
    Click({500, 500});
    EXPECT_EQ(second, 1);
    // An inactive canvas neither draws nor catches anything.
    otherRoot->SetActive(false);
    Click({500, 500});
    // One from the first click and one from this; the click in between left it alone.
    EXPECT_EQ(first, 2);
}

TEST_F(RoutingTest, CanvasGroupsLetThePointerThroughOrFreezeTheirButtons) {
    struct Case {
        const char* name;
        bool outerInteractable, outerBlocks, innerInteractable, innerBlocks;
        int expectedFront, expectedBack;
    };
    // A frozen group still catches the pointer, so neither button counts; a group that does not
    // block lets it fall to Back, even when it is frozen too. The outer group's flags reach Front
    // although the inner group has its own set to true.
    const Case cases[] = {
        {"both open", true, true, true, true, 1, 0},
        {"outer passes through", true, false, true, true, 0, 1},
        {"inner passes through", true, true, true, false, 0, 1},
        {"outer frozen", false, true, true, true, 0, 0},
        {"inner frozen", true, true, false, true, 0, 0},
        {"frozen and passing through", false, false, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int front = 0, back = 0;
        GameObject* root = Make(std::string("Canvas ") + c.name);
        root->AddComponent<Canvas>()->sortingOrder = 10;
        ButtonBox("Back", {0, 0, 1080, 1920}, &back, root);
        // Panel and Holder carry no graphic, so only Front and Back can catch the click.
        RectTransform* panel = Box("Panel", {0, 0, 1080, 1920}, root);
        auto* outer = panel->gameObject->AddComponent<CanvasGroup>();
        RectTransform* holder = Box("Holder", {0, 0, 1080, 1920}, panel->gameObject);
        auto* inner = holder->gameObject->AddComponent<CanvasGroup>();
        ButtonBox("Front", {400, 400, 200, 200}, &front, holder->gameObject);
        outer->interactable = c.outerInteractable;
        outer->blocksRaycasts = c.outerBlocks;
        inner->interactable = c.innerInteractable;
        inner->blocksRaycasts = c.innerBlocks;
        Click({500, 500});
        EXPECT_EQ(front, c.expectedFront);
        EXPECT_EQ(back, c.expectedBack);
        // The next case builds another full-screen canvas with the same sorting order, and these
        // buttons' listeners point at front and back, which end with this pass.
        root->SetActive(false);
    }
}

TEST_F(RoutingTest, DragAndReleaseGoToThePressTargetWhereverThePointerIs) {
    // The handler sits on a parent; only its child has a graphic.
    RectTransform* pad = Box("Pad", {100, 100, 200, 200});
    auto* recorder = pad->gameObject->AddComponent<Recorder>();
    // Placed relative to Pad, so on the canvas it covers 100 to 300 on both axes.
    ImageBox("Face", {0, 0, 200, 200}, pad->gameObject);

    Down({150, 150});
    Step();
    Move({400, 400});
    Step();
    Move({500, 600});
    Move({500, 600});  // no movement, no drag
    Step();
    // The release point differs from the last move, so a drag to (700, 700) comes before the up.
    Up({700, 700});  // released elsewhere, away from the last move
    Step();
    // Three drags: two from the moves that changed position, one from the release. No click
    // follows, as the pointer came up off the pad. The assert also guards the indexing below.
    ASSERT_EQ(recorder->Kinds(), "down drag drag drag up");
    const auto& e = recorder->events;
    // Each delta counts from the previous position: (400, 400) minus the press at (150, 150), then
    // (500, 600) minus (400, 400).
    EXPECT_EQ(e[1].delta, (Vector2{250, 250}));
    EXPECT_EQ(e[2].delta, (Vector2{100, 200}));
    EXPECT_EQ(e[3].position, (Vector2{700, 700}));
    EXPECT_EQ(e[3].delta, (Vector2{200, 100}));
    EXPECT_EQ(e[4].position, (Vector2{700, 700}));
    // The press target is the object with the handler, not the Face that was hit.
    for (auto& ev : e) EXPECT_EQ(ev.press, pad->gameObject);

    recorder->events.clear();
    Click({250, 250});
    EXPECT_EQ(recorder->Kinds(), "down up click");
}

TEST_F(RoutingTest, APressTargetDestroyedBeforeTheReleaseHearsNothingMore) {
    RectTransform* pad = Box("Pad", {100, 100, 200, 200});
    pad->gameObject->AddComponent<ui::Image>();
    auto* recorder = pad->gameObject->AddComponent<Recorder>();
    Down({150, 150});
    Step();
    ASSERT_EQ(recorder->Kinds(), "down");
    // Last use of the recorder; the pointer dangles once its object has been destroyed.
    recorder->events.clear();
    Destroy(pad->gameObject);
    Step();
    Move({160, 160});
    Up({160, 160});
    Step();  // must not reach the freed component
    // A new button in the same place shows that the lost target has not jammed later presses.
    int clicks = 0;
    ButtonBox("Next", {100, 100, 200, 200}, &clicks);
    Click({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    // A covers x 100 to 300 and B x 400 to 600, both y 100 to 300; (800, 800) is in neither.
    const Vector2 onA{150, 150}, onB{450, 150}, outside{800, 800};
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // press, moves, release
        bool oneFrame;              // press and release in the same frame, as a script's click
        int expectedA, expectedB;
    };
    // The two ends of the path decide: the last case leaves A, crosses B and still clicks A,
    // because it comes up there.
    const Case cases[] = {
        {"on A", {onA, onA}, false, 1, 0},
        {"on A in one frame", {onA, onA}, true, 1, 0},
        {"A to B", {onA, onB}, false, 0, 0},
        {"B to A", {onB, onA}, false, 0, 0},
        {"outside to A", {outside, onA}, false, 0, 0},
        {"A to outside", {onA, outside}, false, 0, 0},
        {"out of A and back", {onA, outside, onB, onA}, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int a = 0, b = 0;
        GameObject* root = Make(std::string("Canvas ") + c.name);
        root->AddComponent<Canvas>()->sortingOrder = 10;
        ButtonBox("A", {100, 100, 200, 200}, &a, root);
        ButtonBox("B", {400, 100, 200, 200}, &b, root);
        Down(c.path.front());
        if (!c.oneFrame) Step();
        // Visits the points between press and release: a two-point path runs no pass, the
        // four-point one moves through indexes 1 and 2.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            Move(c.path[i]);
            Step();
        }
        Up(c.path.back());
        Step();
        EXPECT_EQ(a, c.expectedA);
        EXPECT_EQ(b, c.expectedB);
        root->SetActive(false);
    }
}

TEST_F(RoutingTest, ButtonLooksPressedWhileHeldWithoutTouchingItsColour) {
    int clicks = 0;
    Button* button = ButtonBox("Button", {100, 100, 200, 200}, &clicks);
    auto* image = button->gameObject->GetComponent<ui::Image>();
    image->color = {1, 0, 0, 0.5f};
    Down({150, 150});
    Step();
    EXPECT_EQ(image->stateTint, button->pressedColor);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
    Up({150, 150});
    Step();
    EXPECT_EQ(image->stateTint, Color{});
    EXPECT_EQ(clicks, 1);

    // Hidden mid-press (its popup closed): it comes back unpressed.
    Down({150, 150});
    Step();
    button->gameObject->SetActive(false);
    // No frame runs before this check: switching the object off clears the tint itself.
    EXPECT_EQ(image->stateTint, Color{});
    button->gameObject->SetActive(true);
    // The object is active again and the pointer is over it, but the press was dropped when it was
    // hidden, so no click.
    Up({150, 150});
    Step();
    EXPECT_EQ(clicks, 1);

    // Not interactable: no pressed look and no click.
    button->interactable = false;
    Down({150, 150});
    Step();
    EXPECT_EQ(image->stateTint, Color{});
    Up({150, 150});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, ADerivedButtonReplacesThePressedLook) {
    // The overrides take the place of the tint, which the check on stateTint below confirms by
    // finding the default.
    struct Bouncy : Button {
        void OnPress() override { transform().localScale = {0.9f, 0.9f, 1}; }
        void OnRelease() override { transform().localScale = {1, 1, 1}; }
    };
    RectTransform* rt = Box("Bouncy", {100, 100, 200, 200});
    rt->pivot = {0.5f, 0.5f};  // shrink about the centre
    // With the pivot at the centre the position is the centre too: 100 + 200 / 2 = 200, and y is
    // negative because anchored y points up.
    rt->anchoredPosition = {200, -200};
    auto* image = rt->gameObject->AddComponent<ui::Image>();
    auto* button = rt->gameObject->AddComponent<Bouncy>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    Down({105, 105});  // near the edge: the shrunk button no longer covers this point
    Step();
    EXPECT_FLOAT_EQ(rt->transform().localScale.x, 0.9f);
    EXPECT_EQ(image->stateTint, Color{});
    // At 0.9 the half width is 90, so the button spans 110 to 290 and 105 falls outside.
    Up({105, 105});
    Step();
    EXPECT_FLOAT_EQ(rt->transform().localScale.x, 1);
    EXPECT_EQ(clicks, 0);  // released outside the button as the player saw it
    Down({200, 200});
    Up({200, 200});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, EventSystemSwitchesTheWholeUi) {
    int clicks = 0;
    Button* button = ButtonBox("Button", {100, 100, 200, 200}, &clicks);
    Click({150, 150});
    EXPECT_EQ(clicks, 1) << "no EventSystem at all: routed anyway";

    GameObject* es = Make("EventSystem");
    es->AddComponent<EventSystem>();
    Click({150, 150});
    EXPECT_EQ(clicks, 2) << "an active EventSystem";

    es->SetActive(false);
    // Having no EventSystem leaves routing on; having only an inactive one turns it off.
    EXPECT_FALSE(EventSystem::IsRoutingEnabled());
    Click({150, 150});
    EXPECT_EQ(clicks, 2) << "only an inactive one";

    // Switched off mid-press: the button lets go and the release does not click.
    es->SetActive(true);
    Down({150, 150});
    Step();
    auto* image = button->gameObject->GetComponent<ui::Image>();
    EXPECT_EQ(image->stateTint, button->pressedColor);
    es->SetActive(false);
    // The press must be gone before routing is switched back on, or the Up below would complete
    // it.
    Step();
    EXPECT_EQ(image->stateTint, Color{});
    es->SetActive(true);
    Up({150, 150});
    Step();
    EXPECT_EQ(clicks, 2);

    // It is destroyed while inactive, so clicks return only if a destroyed EventSystem no longer
    // counts as a switched-off one.
    es->SetActive(false);
    Destroy(es);
    Step();
    Click({150, 150});
    EXPECT_EQ(clicks, 3) << "the last one destroyed: routed again";
}

}  // namespace
}  // namespace engine
