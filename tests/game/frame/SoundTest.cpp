// The sound service: music switching and its real-time fade, and the clip names with variants.
#include <set>

#include "FrameFixture.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "tween/TweenManager.h"

namespace {

class SoundTest : public FrameFixture {
protected:
    SoundTest() { sm = SoundManager::Instance(); }
    engine::RecordedVoiceState Music() const { return audio.VoiceState(voice); }
    SoundManager* sm = nullptr;
    // Set by a test from the first audio record; until then Music() has no voice to ask about.
    int voice = -1;
};

TEST_F(SoundTest, TheSameTrackChangesNothingAndAnotherFadesOutOverATenthOfASecondFirst) {
    ASSERT_NE(sm, nullptr);
    sm->PlayBGM(SoundList::sound_home_bgm, true);
    Frames(1);
    ASSERT_EQ(audio.Records().size(), 1u);
    voice = audio.Records()[0].voice;
    EXPECT_EQ(Music().stream, "Sounds/sound_home_bgm");
    EXPECT_TRUE(Music().looping);
    EXPECT_FLOAT_EQ(sm->activeBGM->volume(), 1);

    sm->PlayBGM(SoundList::sound_home_bgm, true);
    // Six frames last as long as a whole fade, so a switch started by mistake would show by now.
    Frames(6);
    EXPECT_EQ(audio.Records().size(), 1u);
    EXPECT_FLOAT_EQ(sm->activeBGM->volume(), 1);
    EXPECT_EQ(engine::TweenManager::Instance()->CountOf(sm->activeBGM), 0);

    // The fade runs on real time: a paused game switches tracks all the same.
    engine::Time::SetTimeScale(0);
    // The old track keeps playing until its fade ends, and only then does the new one start at
    // full volume. Three frames of 1/60 s are 0.05 s of the 0.1 s fade, hence half volume and
    // still one record.
    sm->PlayBGM("sound_play_bgm3", false);
    Frames(3);
    EXPECT_NEAR(sm->activeBGM->volume(), 0.5f, 0.01f);  // linear, half way
    EXPECT_EQ(Music().stream, "Sounds/sound_home_bgm");
    EXPECT_EQ(audio.Records().size(), 1u);
    Frames(4);
    ASSERT_EQ(audio.Records().size(), 2u);
    const engine::AudioRecord& next = audio.Records()[1];
    EXPECT_EQ(next.clip(), "Sounds/sound_play_bgm3");
    EXPECT_EQ(next.kind, engine::AudioPlayKind::Once);
    EXPECT_FLOAT_EQ(next.volume, 1);
    // Music() still asks about the first voice, so the new track has taken over the voice of the
    // old one.
    EXPECT_EQ(Music().stream, "Sounds/sound_play_bgm3");
    EXPECT_FALSE(Music().looping);
}

TEST_F(SoundTest, PauseAndResumeWithoutMusicDoNothing) {
    sm->PauseBGM();
    sm->ResumeBGM();
    Step(0.5);
    EXPECT_TRUE(audio.Records().empty());
    EXPECT_EQ(engine::TweenManager::Instance()->CountOf(sm->activeBGM), 0);
    EXPECT_FALSE(sm->activeBGM->clip);
}

// The function is named for block6 but hands out block5 clips. With three about equally likely
// names, 300 draws make it practically impossible to miss one, so the exact set can be compared.
TEST_F(SoundTest, TheSixthDestroyLevelDrawsOnlyTheFifthLevelsThreeClips) {
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        std::string clip = SoundList::sound_play_sfx_block6_dsstory();
        EXPECT_EQ(clip.find("block6"), std::string::npos) << clip;
        seen.insert(clip);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"sound_play_sfx_block5_destory0",
                                           "sound_play_sfx_block5_destory1",
                                           "sound_play_sfx_block5_destory2"}));
    // Names alone prove nothing about the assets, so each drawn clip is also loaded.
    for (const std::string& clip : seen)
        EXPECT_TRUE(SoundManager::Load(clip)) << clip << " has no file";
}

}  // namespace
