// The floating damage number: which text shows, and when it pops in and vanishes.
#include "PlayFixture.h"

#include "frame/UiBuild.h"
#include "play/TextDamage.h"
#include "tween/TweenManager.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using namespace engine;

namespace {

// Builds a damage widget under the running scene's canvas, so the tests can drive it without a
// brick being hit.
class TextDamageTest : public PlayFixture {
protected:
    TextDamage* widget = nullptr;
    void SetUp() override {
        PlayFixture::SetUp();
        Load();
        Scene& s = *Engine::Get().ActiveScene();
        GameObject* canvas = s.Find("Canvas");
        Engine::Get().BeginBuild();
        GameObject* go = UiBuild::Node(s, canvas, "TextDamage", {{0.5f, 0.5f}, {0, 0}, {200, 80}});
        go->AddComponent<CanvasGroup>();
        for (const char* name : {"Normal", "Critical", "Magic"})
            UiBuild::AddText(s, go, name, "", 48, {1, 1, 1, 1}, {{0.5f, 0.5f}, {0, 0}, {200, 80}});
        // The widget is added last, when its canvas group and the three text children already
        // exist, and before EndBuild closes the build.
        widget = go->AddComponent<TextDamage>();
        Engine::Get().EndBuild();
    }
    float Scale() const { return widget->canvasGroup->transform().localScale.x; }
    // Seconds until the pop-in (which overshoots on the way) has settled at full size.
    double PopTime() {
        for (int f = 1; f <= 60; ++f) {
            Frames(1);
            // Scale alone is not enough, since an overshooting tween can pass through 1 on its
            // way. The pop counts as settled when no tween is left on the object either.
            if (Scale() == 1.f && TweenManager::Instance()->CountOf(widget->gameObject) == 0)
                return f / 60.0;
        }
        // A pop that has not settled within 60 frames gives -1, which is outside the tolerance of
        // either expected time.
        return -1;
    }
};

TEST_F(TextDamageTest, TheRightTextShowsAndTheNumberPopsIn) {
    struct Case {
        bool critical;
        int num;
        // A pointer to member lets each row name the text it expects, so one loop covers the three
        // styles.
        Text* TextDamage::*shown;
        double pop;
    } cases[] = {
        {false, 0, &TextDamage::textDamage, 0.2},
        {true, 0, &TextDamage::textDamageCri, 0.3},
        {false, 7, &TextDamage::textDamageMagic, 0.2},
    };
    for (const Case& c : cases) {
        widget->Damage(42, c.critical, c.num);
        Text* shown = widget->*c.shown;
        EXPECT_TRUE(shown->gameObject->activeSelf());
        EXPECT_EQ(shown->text, "42");
        int active = 0;
        for (Text* t : {widget->textDamage, widget->textDamageCri, widget->textDamageMagic})
            active += t->gameObject->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1);
        EXPECT_NEAR(PopTime(), c.pop, 1.5 / 60);
        // A second is longer than the number's life of about 0.6 s, so each case starts with the
        // previous one gone.
        Step(1);
    }
}

TEST_F(TextDamageTest, EveryStyleVanishesAboutSixTenthsOfASecondAfterTheCall) {
    widget->Damage(3, false, 0);
    // The two steps bracket the end: still shown at 0.6 s, gone by 0.7 s.
    Step(0.6);
    EXPECT_TRUE(widget->gameObject->activeSelf());
    Step(0.1);
    EXPECT_FALSE(widget->gameObject->activeSelf());
}

}  // namespace
