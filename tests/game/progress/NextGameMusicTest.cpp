// A game over pauses the play track; whatever way the next game starts, its music plays at the
// player's music volume.
#include "../ScreenFixture.h"
#include "frame/Data.h"
#include "frame/SoundManager.h"
#include "play/CtrGame.h"
#include "progress/CtrResult.h"

namespace {

// Plays through a game over to the result screen, takes each route from there into a new game, and
// checks that the play track is running again at the stored volume. All the routes run in one
// engine, so each starts with whatever sound state the one before left behind. ToGameOver must
// come first each time, since it brings about the paused track that the route has to undo.
class NextGameMusicTest : public ScreenFixture {
protected:
    void ToGameOver() {
        Open("3_Play");
        ASSERT_TRUE(
            StepUntil([] { return CtrGame::instance() && CtrGame::instance()->isStart; }, 3));
        CtrGame::instance()->GameOver();
        // The continue offer comes first; its way out shows after a moment.
        ASSERT_TRUE(StepUntil([this] { return Find("btnNoThanks") != nullptr; }, 3));
        Step(1.6);
        ASSERT_TRUE(Tap("btnNoThanks"));
        ASSERT_TRUE(StepUntil([this] { return SceneName() == "4_Result"; }, 3));
        auto showing = [] {
            // Looks the result screen up afresh on each call, because it may not exist yet when
            // the waiting begins. The two waits below need isShow to turn true and then false
            // again.
            CtrResult* r = engine::FindObjectOfType<CtrResult>();
            return r && r->isShow;
        };
        ASSERT_TRUE(StepUntil(showing, 1));
        ASSERT_TRUE(StepUntil([&] { return !showing(); }));
        Step(0.5);
    }
    void WaitFor(const std::string& scene) {
        ASSERT_TRUE(StepUntil([&] { return SceneName() == scene; }, 3)) << scene;
        Step(1);
    }
    engine::AudioSource* Music() const { return SoundManager::Instance()->activeBGM; }
};

TEST_F(NextGameMusicTest, EveryWayIntoTheNextGamePlaysTheTrackAtTheMusicVolume) {
    struct Way {
        const char* what;
        std::vector<std::pair<const char*, const char*>> taps;  // button, scene it leads to
    } ways[] = {
        {"Play on the result screen", {{"buttonPlay", "3_Play"}}},
        {"Home, then Play", {{"buttonHome", "2_Home"}, {"exit", "2_Home"}, {"btnPlay", "3_Play"}}},
        {"Play, then Again from the pause",
         {{"buttonPlay", "3_Play"}, {"btnPause", "3_Play"}, {"btnAgain", "3_Play"}}},
    };
    Data::VolumeMusic(0.6f);
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        ToGameOver();
        EXPECT_FALSE(Music()->isPlaying()) << "the game over paused the track";

        // A tap may stay in the same scene, as btnPause does in 3_Play. WaitFor then returns from
        // its wait at once, and its one-second Step is what gives the pause panel time to open.
        for (const auto& [button, scene] : w.taps) {
            ASSERT_TRUE(Tap(button)) << button;
            WaitFor(scene);
        }
        EXPECT_TRUE(Music()->isPlaying());
        EXPECT_FLOAT_EQ(Music()->volume(), 0.6f);
        EXPECT_EQ(Music()->clip->name, "Sounds/sound_play_bgm0");
    }
}

}  // namespace
