/*
 * Pins down how RecordingAudioDevice models playback, using a clock that the tests move by hand
 * with SetTime. A voice carries one stream, started by PlayLoop, with one-shots sounding on top of
 * it; pause, stop and volume changes reach both. Records lists the plays in the order they were
 * made, while VoiceState shows what a voice holds at the current time. The tests therefore start
 * sounds, move the clock to just before or after a computed end, and compare. Expected times
 * follow from the clip lengths set up in the fixture.
 */
#include "RecordingAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Log.h"
#include "TestWav.h"

namespace engine {
namespace {

// Clips of known length in a fresh folder, a recording device over it and one voice.
class RecordingAudioDeviceTest : public ::testing::Test {
protected:
    // The device member is built before this body runs, over a folder still without clips, so
    // files have to be looked up in LoadClip and not at construction. The WAV files must be
    // written before the loads below.
    RecordingAudioDeviceTest() {
        Log::SetEcho(false);
        Log::Clear();
        test::WriteWav(folder / "tick.wav", test::Pcm(44100, 1, 16, 4410));     // 0.1 s
        test::WriteWav(folder / "jingle.wav", test::Pcm(44100, 1, 16, 44100));  // 1 s
        test::WriteWav(folder / "music.wav", test::Pcm(22050, 2, 16, 44100));   // 2 s
        tick = device.LoadClip("tick");
        jingle = device.LoadClip("jingle");
        music = device.LoadClip("music");
        voice = device.CreateVoice();
    }
    ~RecordingAudioDeviceTest() override { Log::SetEcho(true); }

    // Declared before the device, which takes its path, and so destroyed after it.
    TempFolder folder{"bricks-audio"};
    RecordingAudioDevice device{folder.path};
    std::shared_ptr<AudioClip> tick, jingle, music;
    int voice = 0;
};

TEST_F(RecordingAudioDeviceTest, ClipsCarryTheirLengthFromTheFile) {
    ASSERT_TRUE(tick && jingle && music);
    EXPECT_NEAR(tick->length, 0.1f, 1e-6);
    EXPECT_NEAR(music->length, 2.0f, 1e-6);
    EXPECT_EQ(music->sampleRate, 22050);
    EXPECT_EQ(music->channels, 2);
    EXPECT_EQ(music->name, "music");
    // Cached by name: every audio source asking for a clip shares one.
    EXPECT_EQ(device.LoadClip("music"), music);
}

TEST_F(RecordingAudioDeviceTest, MissingClipIsNullAndLoggedOnce) {
    // A file that exists but holds a format the reader refuses; it must end the same way as a
    // missing one.
    test::WavShape compressed = test::Pcm(44100, 1, 16, 10);
    compressed.format = 2;
    test::WriteWav(folder / "broken.wav", compressed);
    for (const char* name : {"nothing_here", "broken", ""}) {
        SCOPED_TRACE(name);
        Log::Clear();
        EXPECT_EQ(device.LoadClip(name), nullptr);
        // The failure is remembered by name: this second call returns null again but adds no
        // entry, so the log stays at one.
        EXPECT_EQ(device.LoadClip(name), nullptr);
        ASSERT_EQ(Log::Entries().size(), 1u);
        EXPECT_EQ(Log::Entries()[0].level, LogLevel::Info);
        EXPECT_NE(Log::Entries()[0].text.find("'" + std::string(name) + "'"), std::string::npos);
    }
}

TEST_F(RecordingAudioDeviceTest, OneShotsOverlapAndEndOnTheirOwn) {
    // tick lasts 0.1 s, so the two one-shots end at 1.1 and 1.15. The clock later stops 0.01 s
    // past each end, clear of rounding.
    device.SetTime(1.0);
    device.PlayOneShot(voice, *tick, 1.0f);
    device.SetTime(1.05);
    device.PlayOneShot(voice, *tick, 0.5f);
    EXPECT_EQ(device.VoiceState(voice).oneShotsPlaying, 2);

    ASSERT_EQ(device.Records().size(), 2u);
    EXPECT_EQ(device.Records()[0].clip(), "tick");
    EXPECT_EQ(device.Records()[0].kind, AudioPlayKind::OneShot);
    EXPECT_DOUBLE_EQ(device.Records()[0].time, 1.0);
    EXPECT_DOUBLE_EQ(device.Records()[1].time, 1.05);
    EXPECT_FLOAT_EQ(device.Records()[1].volume, 0.5f);

    device.SetTime(1.11);  // the first has run its 0.1 s, the second has not
    EXPECT_EQ(device.VoiceState(voice).oneShotsPlaying, 1);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.SetTime(1.16);
    EXPECT_EQ(device.VoiceState(voice).oneShotsPlaying, 0);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(RecordingAudioDeviceTest, OneShotsLeaveTheStreamAlone) {
    device.PlayLoop(voice, *music, 1.0f);
    device.PlayOneShot(voice, *tick, 1.0f);
    // Past the end of tick at 0.1 s but well inside the music, so the one-shot alone has gone.
    device.SetTime(0.5);
    auto state = device.VoiceState(voice);
    EXPECT_EQ(state.stream, "music");
    EXPECT_TRUE(state.streamPlaying);
    EXPECT_EQ(state.oneShotsPlaying, 0);
}

TEST_F(RecordingAudioDeviceTest, PlayLoopReplacesTheStreamAndKeepsOneShots) {
    device.PlayLoop(voice, *music, 0.6f);
    device.PlayOneShot(voice, *jingle, 1.0f);
    // The 1 s jingle is half over here, so it is still sounding when the stream is replaced and
    // has to survive that.
    device.SetTime(0.5);
    device.PlayLoop(voice, *tick, 0.6f);

    auto state = device.VoiceState(voice);
    EXPECT_EQ(state.stream, "tick");
    EXPECT_TRUE(state.looping);
    EXPECT_EQ(state.oneShotsPlaying, 1);
    ASSERT_EQ(device.Records().size(), 3u);
    EXPECT_EQ(device.Records()[2].kind, AudioPlayKind::Loop);

    // A loop goes on long past its own length.
    device.SetTime(30.0);
    EXPECT_TRUE(device.VoiceState(voice).streamPlaying);
    EXPECT_TRUE(device.IsPlaying(voice));
}

TEST_F(RecordingAudioDeviceTest, MusicPlayedOnceEndsAfterItsLength) {
    device.SetTime(10.0);
    // With false the stream plays once, recorded as Once and not Loop. It ends at 10 + 2 = 12 s,
    // after which the voice no longer names a stream.
    device.PlayLoop(voice, *music, 1.0f, false);
    EXPECT_EQ(device.Records().back().kind, AudioPlayKind::Once);
    device.SetTime(11.99);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.SetTime(12.01);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_EQ(device.VoiceState(voice).stream, "");
}

TEST_F(RecordingAudioDeviceTest, PauseHoldsSoundsWhereTheyAre) {
    device.PlayLoop(voice, *music, 1.0f, false);
    device.PlayOneShot(voice, *tick, 1.0f);
    // tick has 0.05 s left here and the music 1.95 s. Resumed at 100, they end at 100.05 and
    // 101.95, and the checks below fall on either side of the music's end.
    device.SetTime(0.05);
    device.Pause(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    auto paused = device.VoiceState(voice);
    // A held stream counts as paused and not as playing, so telling held from ended takes both
    // flags.
    EXPECT_TRUE(paused.streamPaused);
    EXPECT_FALSE(paused.streamPlaying);
    EXPECT_EQ(paused.oneShotsPaused, 1);

    // Paused time does not count: both sounds keep what they had left.
    device.SetTime(100.0);
    device.Resume(voice);
    auto resumed = device.VoiceState(voice);
    EXPECT_TRUE(resumed.streamPlaying);
    EXPECT_EQ(resumed.oneShotsPlaying, 1);
    device.SetTime(100.06);
    EXPECT_EQ(device.VoiceState(voice).oneShotsPlaying, 0);
    device.SetTime(101.94);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.SetTime(101.96);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(RecordingAudioDeviceTest, OneShotDuringPausePlaysAndResumeTouchesOnlyWhatWasHeld) {
    device.PlayLoop(voice, *music, 1.0f);
    device.Pause(voice);
    // Pause holds the sounds present at that moment, not the voice itself. A one-shot played
    // afterwards sounds at once, and IsPlaying turns true while the stream is still held.
    device.PlayOneShot(voice, *tick, 1.0f);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_TRUE(device.VoiceState(voice).streamPaused);
    device.Resume(voice);
    EXPECT_TRUE(device.VoiceState(voice).streamPlaying);
    // Resume on a voice that holds nothing changes nothing.
    device.Stop(voice);
    device.Resume(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_EQ(device.VoiceState(voice).stream, "");
}

TEST_F(RecordingAudioDeviceTest, StopEndsStreamAndOneShotsOfThatVoiceOnly) {
    const int other = device.CreateVoice();
    device.PlayLoop(voice, *music, 1.0f);
    device.PlayOneShot(voice, *jingle, 1.0f);
    // The same clip on both voices: Stop must go by voice, since going by clip would silence this
    // one too.
    device.PlayOneShot(other, *jingle, 1.0f);
    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_EQ(device.VoiceState(voice).oneShotsPlaying, 0);
    EXPECT_TRUE(device.IsPlaying(other));
}

TEST_F(RecordingAudioDeviceTest, VolumesAreClampedNeverLouder) {
    // Volumes are kept within 0 to 1. NaN compares false with everything, so an ordinary clamp
    // would let it through; it has to come out as 0.
    const std::pair<float, float> cases[] = {
        {0.7f, 0.7f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f},
    };
    for (const auto& [asked, heard] : cases) {
        SCOPED_TRACE(asked);
        // Clearing for each row makes records 0 and 1 this row's one-shot and loop.
        device.ClearRecords();
        device.PlayOneShot(voice, *tick, asked);
        device.PlayLoop(voice, *music, asked);
        ASSERT_EQ(device.Records().size(), 2u);
        EXPECT_FLOAT_EQ(device.Records()[0].volume, heard);
        EXPECT_FLOAT_EQ(device.Records()[1].volume, heard);
        // The voice's own volume comes from PlayLoop, clamped like the recorded one.
        EXPECT_FLOAT_EQ(device.VoiceState(voice).volume, heard);
    }
}

TEST_F(RecordingAudioDeviceTest, OneShotPlaysAtItsOwnVolumeWhateverTheVoiceVolume) {
    device.SetVolume(voice, 0.5f);
    device.PlayOneShot(voice, *jingle, 0.3f);
    // The volume given to a one-shot is final: multiplied by the voice's it would be 0.5 * 0.3 =
    // 0.15.
    EXPECT_FLOAT_EQ(device.Records().back().volume, 0.3f);
    EXPECT_EQ(device.VoiceState(voice).oneShotVolumes, std::vector<float>{0.3f});
}

TEST_F(RecordingAudioDeviceTest, VolumeChangesScaleRunningOneShotsInProportion) {
    struct Case {
        const char* what;
        float voiceBefore, played, voiceAfter, heard;
    };
    // A running one-shot goes to level * after / before, capped at 1: 0.4 * 0.4 / 0.8 = 0.2, and
    // 0.8 * 1 / 0.2 = 4 becomes 1. From a muted voice there is no ratio to apply, so the level
    // stays at 0.6.
    const Case cases[] = {
        {"halving the voice halves the one-shot", 0.8f, 0.4f, 0.4f, 0.2f},
        {"muting the voice mutes it", 0.8f, 0.4f, 0.0f, 0.0f},
        {"raising the voice never goes past full", 0.2f, 0.8f, 1.0f, 1.0f},
        {"a one-shot played on a muted voice keeps its level", 0.0f, 0.6f, 0.5f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new voice per row, because one-shots of earlier rows would still be sounding and add
        // to oneShotVolumes.
        const int v = device.CreateVoice();
        device.SetVolume(v, c.voiceBefore);
        device.PlayOneShot(v, *jingle, c.played);
        device.SetVolume(v, c.voiceAfter);
        const auto state = device.VoiceState(v);
        ASSERT_EQ(state.oneShotVolumes.size(), 1u);
        EXPECT_NEAR(state.oneShotVolumes[0], c.heard, 1e-6);
    }
}

TEST_F(RecordingAudioDeviceTest, PlayLoopSetsTheVoiceVolume) {
    device.PlayOneShot(voice, *jingle, 0.6f);
    device.PlayLoop(voice, *music, 0.3f);
    // The loop's volume is the voice's, so the one-shot already sounding follows it down.
    const auto state = device.VoiceState(voice);
    EXPECT_FLOAT_EQ(state.volume, 0.3f);
    ASSERT_EQ(state.oneShotVolumes.size(), 1u);
    // A new voice starts at full volume, so the one-shot goes to 0.6 * 0.3 / 1 = 0.18.
    EXPECT_NEAR(state.oneShotVolumes[0], 0.18f, 1e-6);
}

TEST_F(RecordingAudioDeviceTest, UnknownVoicesAreLoggedAndIgnored) {
    const int released = device.CreateVoice();
    device.ReleaseVoice(released);
    // 0 is no valid id either, so a voice variable that was never assigned is caught like a
    // released one.
    for (int bad : {0, -3, released, 999}) {
        SCOPED_TRACE(bad);
        Log::Clear();
        device.PlayOneShot(bad, *tick, 1.0f);
        device.PlayLoop(bad, *music, 1.0f);
        device.Pause(bad);
        device.SetVolume(bad, 0.5f);
        EXPECT_FALSE(device.IsPlaying(bad));
        EXPECT_TRUE(device.Records().empty());
        // One warning for each of the four calls that act on the voice; IsPlaying just answers
        // false and logs nothing.
        EXPECT_EQ(Log::Entries().size(), 4u);
        EXPECT_EQ(Log::Entries()[0].level, LogLevel::Warning);
    }
    // New ids never reuse a released one.
    EXPECT_GT(device.CreateVoice(), released);
}

TEST_F(RecordingAudioDeviceTest, TimeGoingBackwardsMovesNothing) {
    device.SetTime(5.0);
    device.PlayOneShot(voice, *tick, 1.0f);
    // If the end stayed at 5.1 on the old clock, tick would seem to play for five more seconds. It
    // keeps its remaining 0.1 s instead and ends at 0.1 on the new clock.
    device.SetTime(0.0);  // a new run restarts the clock
    EXPECT_TRUE(device.IsPlaying(voice));
    device.SetTime(0.11);
    EXPECT_FALSE(device.IsPlaying(voice));
}

}  // namespace
}  // namespace engine
