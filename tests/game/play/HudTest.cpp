// The play HUD and the pause popup: camera size, score count-up, the bounce-sound limiter, the
// back key, pausing and the music track arrows.
#include "PlayFixture.h"

#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>

using namespace engine;

namespace {

using HudTest = PlayFixture;

// Width over height is divided in float, so a row can land exactly on a limit: 940 / 2000 rounds
// to the same float as 0.47f. Traced through the table, 2280 high gives 0.474 and 7.6, 2200 gives
// 0.491 and 7.4, 2160 gives 0.5 and 7.2, while 0.47, 0.48 and 0.495 themselves fall back to 6.4,
// as the square screen does.
TEST(CameraSizeTest, ScreenShapePicksTheCameraSize) {
    struct Case {
        int width, height;
        float size;
    };
    const Case cases[] = {
        {1080, 1920, 6.4f}, {1080, 2340, 7.8f}, {1080, 2280, 7.6f}, {1080, 2160, 7.2f},
        {1080, 2250, 6.4f},  // exactly 0.48: a band limit belongs to no band
        {1080, 2200, 7.4f}, {540, 960, 6.4f},   {1440, 3200, 7.8f}, {1080, 1080, 6.4f},
        {1170, 2532, 7.8f}, {1242, 2688, 7.8f}, {1080, 2400, 7.8f}, {1000, 2000, 7.2f},
        {940, 2000, 6.4f},  {990, 2000, 6.4f},  {1100, 2000, 6.4f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(
            CtrUI::CameraSizeFor(static_cast<float>(c.width) / static_cast<float>(c.height)),
            c.size)
            << c.width << " x " << c.height;
}

// The limiter holds three plays at a time. A fourth call in the same frame adds no sound, and a
// slot frees only once the 0.06 s clip has run out.
TEST_F(HudTest, FourBouncesWithinTheClipPlayThree) {
    // Preferences go in before the load, so that the scene starts with this volume. 0.5 has an
    // exact float form, which allows the plain equality check on each record below.
    prefs->SetFloat("VolumeEffect", 0.5f);
    Load();
    StepToAiming();
    // The mark serves as an index into the audio records, so sounds from the load and the opening
    // stay out of the counts.
    size_t mark = Mark();
    for (int i = 0; i < 4; ++i) game()->ShotSound();
    EXPECT_EQ(CountSounds("ball_bounce", mark), 3);
    EXPECT_EQ(game()->num, 3);
    for (size_t i = mark; i < audio.Records().size(); ++i)
        EXPECT_EQ(audio.Records()[i].volume, 0.5f);
    Frames(3);  // 0.05 s: the clip is 0.06 s long
    game()->ShotSound();
    EXPECT_EQ(CountSounds("ball_bounce", mark), 3);
    // The fourth frame brings the time to 0.067 s, past the clip's 0.06 s. The refused call at
    // 0.05 s must not have taken a slot, or `num` would still be above 0 here.
    Frames(1);
    EXPECT_EQ(game()->num, 0);
    game()->ShotSound();
    EXPECT_EQ(CountSounds("ball_bounce", mark), 4);
}

TEST_F(HudTest, ScoreCountsUpToTheNewScore) {
    Load();
    StepToAiming();
    manager->score = 1000;
    // The stored score jumps to 1000 + 1500 at once; only the text on screen lags behind while
    // `isScoreAnim` is set.
    ui()->AddScore(1500);
    EXPECT_EQ(manager->score, 2500);
    EXPECT_TRUE(ui()->isScoreAnim);
    Step(0.25);
    // The thousands separators must go first: std::stoi stops at a comma and would read "1,750" as
    // 1.
    int shown = std::stoi([&] {
        std::string t = ui()->textScore->text;
        t.erase(std::remove(t.begin(), t.end(), ','), t.end());
        return t;
    }());
    EXPECT_GT(shown, 1000);
    EXPECT_LT(shown, 2500);
    // 0.25 + 0.3 = 0.55 s after the call, the count-up has ended and the text shows the exact
    // total.
    Step(0.3);
    EXPECT_FALSE(ui()->isScoreAnim);
    EXPECT_EQ(ui()->textScore->text, "2,500");

    // Nothing to add still runs a count-up, from the score to itself.
    ui()->AddScore(0);
    EXPECT_TRUE(ui()->isScoreAnim);
    Step(0.6);
    EXPECT_FALSE(ui()->isScoreAnim);
    EXPECT_EQ(ui()->textScore->text, "2,500");
}

// The back key acts on the frame it goes down: held for ten frames it opens the pause once.
TEST_F(HudTest, HeldBackKeyOpensThePauseOnce) {
    Load();
    StepToAiming();
    // This only queues the key; the next frame stepped is the one that takes it in.
    KeyDown("Escape");
    // A key that acted on every frame it is held would open the popup on frame 0 and close it on
    // frame 1, so the check inside the loop catches a repeat at once.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_TRUE(pause()->isOn) << "frame " << i;
        EXPECT_EQ(Time::timeScale(), 0.f);
    }
    KeyUp("Escape");
    Frames(3);
    EXPECT_TRUE(pause()->isOn) << "letting go leaves the popup as it was";
}

TEST_F(HudTest, BackKeyTapsOpenAndCloseThePause) {
    Load();
    StepToAiming();
    // Down and up get a frame each, so one tap takes two frames, about 0.033 s.
    auto tap = [this] {
        KeyDown("Escape");
        Frames(1);
        KeyUp("Escape");
        Frames(1);
    };
    tap();
    EXPECT_TRUE(pause()->isOn);
    tap();
    EXPECT_FALSE(pause()->isOn);
    EXPECT_EQ(Time::timeScale(), 1.f);
    // Reopened before the close's fade is over: that fade's end must not take the popup away.
    tap();
    // The close came about two frames before the reopening, well inside its 0.15 s fade. Waiting
    // 0.3 s passes the moment that fade would have ended, when a leftover ending would hide the
    // popup or leave it transparent.
    Step(0.3);
    EXPECT_TRUE(pause()->isOn);
    EXPECT_TRUE(pause()->gameObject->activeSelf());
    EXPECT_FLOAT_EQ(pause()->canvasGroup->alpha, 1.f);
    EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST_F(HudTest, PauseOpensAndClosesOnceAndStopsGameTime) {
    prefs->SetInt("BestScore", 45678);
    Load();
    StepToAiming();
    size_t mark = Mark();
    ui()->Click_Pause();
    EXPECT_EQ(CountSounds("sound_common_btn_in", mark), 1);
    PopupPause* popup = pause();
    EXPECT_TRUE(popup->isOn);
    EXPECT_TRUE(popup->gameObject->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(popup->textBest->text, "45,678");
    EXPECT_EQ(popup->textMusic->text, "Music 1");
    // Opening a popup that is already open must leave it open; it is not a toggle.
    popup->Open();
    EXPECT_TRUE(popup->isOn);

    // Game time stands still; the popup's fade runs on real time.
    double t = Time::timeAsDouble();
    Step(1);
    EXPECT_EQ(Time::timeAsDouble(), t);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1.f);

    mark = Mark();
    popup->Close();
    EXPECT_FALSE(popup->isOn);
    // Game time resumes with the call itself, not at the end of the fade, and `isOn` drops just as
    // early. Only the object stays active a little longer.
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(CountSounds("sound_common_btn_in", mark), 1);
    popup->Close();
    EXPECT_EQ(CountSounds("sound_common_btn_in", mark), 1) << "a second close is silent";
    // This counts records of any clip, so the second close may not make some other sound either.
    EXPECT_EQ(Mark(), mark + 1);
    Frames(1);
    EXPECT_TRUE(popup->gameObject->activeSelf()) << "stays up for its 0.15 s fade";
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1.f);
    // With the frame before it this makes about 0.217 s, past the 0.15 s fade, after which the
    // object is switched off.
    Step(0.2);
    EXPECT_FALSE(popup->gameObject->activeSelf());
    EXPECT_GT(Time::timeAsDouble(), t);
}

// The stored number counts from 0 and the label from 1, so 5 to the right stores 6 and shows
// "Music 7". The wrap comes a step before the end: right from 8 gives 0, and left from 1 gives 9.
TEST_F(HudTest, TrackArrowsWrapBetweenTheTenTracks) {
    struct Case {
        int from;
        bool right;
        int stored;
        const char* shown;
    };
    const Case cases[] = {
        {0, true, 1, "Music 2"},   {8, true, 0, "Music 1"},   {5, true, 6, "Music 7"},
        {0, false, 9, "Music 10"}, {1, false, 9, "Music 10"}, {9, false, 8, "Music 9"},
    };
    Load();
    StepToAiming();
    PopupPause* popup = pause();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.right ? " right" : " left"));
        // The call with an argument stores the starting track behind the popup's back; the label
        // is brought up to date by the arrow's click. The popup is never opened here, so the
        // arrows have to work while it is closed.
        GameData::BgmCount(c.from);
        if (c.right)
            popup->Click_Music_Right_Arrow();
        else
            popup->Click_Music_Left_Arrow();
        EXPECT_EQ(GameData::BgmCount(), c.stored);
        EXPECT_EQ(popup->textMusic->text, c.shown);
    }
}

TEST_F(HudTest, AgainFromThePauseStartsANewGame) {
    ResumeSaved(12, 3000);
    Load();
    StepToAiming();
    // Moves the resumed game on without a shot, so its turn, score, balls and field all differ
    // from those of a new game.
    game()->NextTurn();
    StepToNextTurn(2);
    // Weak: the new controller may well be made at the old one's address.
    engine::Ref<CtrGame> old = game();
    size_t mark = Mark();
    pause()->Open();
    pause()->Click_Again();
    EXPECT_EQ(CountSounds("sound_common_btn_in", mark), 1);
    EXPECT_EQ(CountSounds("sound_play_sfx_in", mark), 1);
    // Waits until the old controller is gone and a new one exists. It has to be an ASSERT, since
    // the steps after it read the new scene.
    ASSERT_TRUE(StepUntil([&] { return game() && !old; }, 2));
    EXPECT_EQ(Time::timeScale(), 1.f);
    StepToAiming();
    EXPECT_EQ(game()->turnCount, 1);
    EXPECT_EQ(manager->score, 0);
    EXPECT_EQ(player()->ballMaxCount, 1);
    EXPECT_EQ(field()->blockGroups.size(), 1u);
    EXPECT_FALSE(pause()->isOn);
    for (const LogEntry& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    // A shot and a finished turn show that the new scene really plays: one ball flies, as a new
    // game owns one, and the turn goes from 1 to 2.
    ShootUp();
    EXPECT_EQ(player()->activeBall.size(), 1u);
    StepToNextTurn();
    EXPECT_EQ(game()->turnCount, 2);
}

TEST_F(HudTest, PausedPopupAnswersTapsOnItsButtons) {
    Load();
    StepToAiming();
    // A missing button makes the ASSERT inside Tap leave Tap alone; the failure is recorded and
    // this test runs on.
    auto tap = [this](const std::string& name) { Tap(name); };
    tap("btnPause");
    ASSERT_TRUE(pause()->isOn);
    Step(0.2);  // faded in on real time while the game stands still
    tap("ArrowR");
    EXPECT_EQ(GameData::BgmCount(), 1);
    EXPECT_EQ(pause()->textMusic->text, "Music 2");
    tap("ArrowL");
    EXPECT_EQ(GameData::BgmCount(), 9) << "left from 1 skips the first track";
    EXPECT_EQ(pause()->textMusic->text, "Music 10");
    tap("btnResume");
    EXPECT_FALSE(pause()->isOn);
    EXPECT_EQ(Time::timeScale(), 1.f);
    // Outlasts the 0.15 s closing fade, during which the popup object is still active.
    Step(0.2);
    // The field takes the pointer again.
    ShootUp();
    EXPECT_EQ(player()->activeBall.size(), 1u);
}

}  // namespace
