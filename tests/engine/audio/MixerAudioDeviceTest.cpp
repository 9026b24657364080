/*
 * Runs MixerAudioDevice on SDL's dummy driver and checks how voices share the mixer's channels,
 * how clips are cached or refused, and what still works when no sound device opens. The fixture
 * writes two clips into a temporary folder; a test then opens a device on it, loads clips by name,
 * creates a voice and plays on it. IsPlaying answers for one voice, PlayingChannels for the whole
 * device. The driver choice and the log are shared by the whole process, so they carry over from
 * one test to the next unless set again.
 */
#include "MixerAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Log.h"
#include "RecordingAudioDevice.h"
#include "TestWav.h"

namespace engine {
namespace {

// The real mixer on SDL's dummy driver: it mixes as on a sound card, without one. Clips last long
// enough (5 s) that nothing ends by itself while a test looks.
class MixerAudioDeviceTest : public ::testing::Test {
protected:
    // Entries left by an earlier test would upset the tests that count or index log entries, hence
    // the Clear. Both clips are 40000 frames at 8000 Hz; they differ in being mono and stereo.
    MixerAudioDeviceTest() {
        Log::SetEcho(false);
        Log::Clear();
        test::WriteWav(folder / "hum.wav", test::Pcm(8000, 1, 16, 40000));
        test::WriteWav(folder / "drone.wav", test::Pcm(8000, 2, 16, 40000));
    }
    ~MixerAudioDeviceTest() override { Log::SetEcho(true); }

    std::unique_ptr<MixerAudioDevice> Open(const char* driver = "dummy") {
        // SDL reads this variable when its audio starts, so it must be set before the device is
        // built. The final 1 overwrites the value of an earlier Open; without it "no_such_driver"
        // would stick for later tests.
        setenv("SDL_AUDIODRIVER", driver, 1);
        return std::make_unique<MixerAudioDevice>(folder.path);
    }

    // Devices are locals of the test bodies, so they are gone before the folder is.
    TempFolder folder{"bricks-audio"};
};

TEST_F(MixerAudioDeviceTest, OneShotsTakeAChannelEachAndALoopIsReplaced) {
    auto device = Open();
    ASSERT_TRUE(device->IsOpen());
    auto hum = device->LoadClip("hum");
    auto drone = device->LoadClip("drone");
    ASSERT_TRUE(hum && drone);
    const int voice = device->CreateVoice();

    device->PlayLoop(voice, *drone, 0.5f);
    device->PlayOneShot(voice, *hum, 1.0f);
    device->PlayOneShot(voice, *hum, 1.0f);
    // One channel for the loop and one per one-shot, 1 + 2 = 3, though all belong to one voice.
    EXPECT_EQ(device->PlayingChannels(), 3);
    EXPECT_TRUE(device->IsPlaying(voice));

    // The new stream takes the old one's place; the one-shots sound on.
    device->PlayLoop(voice, *hum, 0.5f);
    EXPECT_EQ(device->PlayingChannels(), 3);
}

TEST_F(MixerAudioDeviceTest, PauseResumeAndStopActOnOneVoice) {
    auto device = Open();
    ASSERT_TRUE(device->IsOpen());
    auto hum = device->LoadClip("hum");
    ASSERT_TRUE(hum);
    const int music = device->CreateVoice();
    const int effects = device->CreateVoice();
    device->PlayLoop(music, *hum, 1.0f);
    device->PlayOneShot(music, *hum, 1.0f);
    device->PlayOneShot(effects, *hum, 1.0f);

    // The voice holds a loop and a one-shot. A pause that reached just the loop would leave
    // IsPlaying true through the one-shot.
    device->Pause(music);
    EXPECT_FALSE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(effects));
    EXPECT_EQ(device->PlayingChannels(), 3);  // held, not ended

    device->Resume(music);
    EXPECT_TRUE(device->IsPlaying(music));

    device->Stop(music);
    EXPECT_FALSE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(effects));
    // Both channels of the stopped voice are freed, 3 - 2 = 1, and the other voice's one-shot
    // remains.
    EXPECT_EQ(device->PlayingChannels(), 1);

    // A stopped voice plays again on its own stream channel.
    device->PlayLoop(music, *hum, 1.0f);
    EXPECT_TRUE(device->IsPlaying(music));
    // Released while its loop runs: the loop must end with the voice, or the count would be 2.
    device->ReleaseVoice(music);
    EXPECT_EQ(device->PlayingChannels(), 1);
}

TEST_F(MixerAudioDeviceTest, PlayAfterPauseStartsUnpaused) {
    auto device = Open();
    ASSERT_TRUE(device->IsOpen());
    auto hum = device->LoadClip("hum");
    const int voice = device->CreateVoice();
    device->PlayLoop(voice, *hum, 1.0f);
    device->Pause(voice);
    // The pause belongs to the loop being replaced and must not carry over to the new one.
    device->PlayLoop(voice, *hum, 1.0f);
    EXPECT_TRUE(device->IsPlaying(voice));
}

TEST_F(MixerAudioDeviceTest, MissingClipIsNullAndLoggedOnce) {
    auto device = Open();
    EXPECT_EQ(device->LoadClip("absent"), nullptr);
    EXPECT_EQ(device->LoadClip("absent"), nullptr);
    int mentions = 0;
    // Counting just the entries that quote the name keeps other messages, such as those from
    // opening the device, out of the result.
    for (const LogEntry& e : Log::Entries())
        mentions += e.text.find("'absent'") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(device->LoadClip("hum"), device->LoadClip("hum"));
}

TEST_F(MixerAudioDeviceTest, ClipFromAnotherDeviceIsRefused) {
    auto device = Open();
    ASSERT_TRUE(device->IsOpen());
    RecordingAudioDevice recorder(folder.path);
    auto foreign = recorder.LoadClip("hum");
    ASSERT_TRUE(foreign);
    device->LoadClip("hum");  // same name, but not the same clip
    const int voice = device->CreateVoice();
    Log::Clear();
    // The log was cleared just above, so the two entries expected are one refusal for each of
    // these calls.
    device->PlayOneShot(voice, *foreign, 1.0f);
    device->PlayLoop(voice, *foreign, 1.0f);
    EXPECT_EQ(device->PlayingChannels(), 0);
    EXPECT_EQ(Log::Entries().size(), 2u);
}

TEST_F(MixerAudioDeviceTest, WithoutASoundDeviceItRunsSilentButKnowsLengths) {
    auto device = Open("no_such_driver");
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(Log::Entries().at(0).level, LogLevel::Warning);
    auto hum = device->LoadClip("hum");
    ASSERT_TRUE(hum);
    // 40000 frames / 8000 Hz = 5 s, known here although the mixer never opened.
    EXPECT_NEAR(hum->length, 5.0f, 1e-6);
    const int voice = device->CreateVoice();
    device->PlayLoop(voice, *hum, 1.0f);
    device->PlayOneShot(voice, *hum, 1.0f);
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_EQ(device->PlayingChannels(), 0);
}

TEST_F(MixerAudioDeviceTest, OnlyOneDeviceDrivesTheMixer) {
    auto first = Open();
    ASSERT_TRUE(first->IsOpen());
    auto second = Open();
    EXPECT_FALSE(second->IsOpen());
    second.reset();
    // The silent one closing must not have closed the mixer under the first.
    auto hum = first->LoadClip("hum");
    const int voice = first->CreateVoice();
    first->PlayOneShot(voice, *hum, 1.0f);
    EXPECT_TRUE(first->IsPlaying(voice));
    first.reset();
    // Destroying the first device frees the mixer, so a new one can open it again.
    EXPECT_TRUE(Open()->IsOpen());
}

}  // namespace
}  // namespace engine
