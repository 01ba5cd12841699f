/*
 * Checks the SDL audio device by counting how many channels each source has sounding. Most tests
 * open a device, make the calls through its general interface and cast it to SdlAudio to read the
 * counts. The fixture chooses the audio driver before any device is opened. If no device can be
 * opened, the tests that need one are skipped before their counts are checked, and one test covers
 * that silent state on purpose.
 */
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

using Ostrelle::Common::AudioClip;
using Ostrelle::Platform::SdlAudio;

namespace {

// Long enough that nothing ends while the test looks at the channels.
std::shared_ptr<const AudioClip> Tone(double seconds) {
    // Makes a mono sine tone at 44100 samples per second, so Tone(2) has 88200 samples. Each call
    // returns a separate clip, which matters where repeats of one clip are limited.
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    c->samples.resize(std::size_t(seconds * 44100));
    // A phase step of 0.0627 per sample is about 440 Hz at this rate, and the peak of 3000 stays
    // far within the 16-bit range.
    for (std::size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = std::int16_t(3000 * std::sin(double(i) * 0.0627));
    return c;
}

// Sets the driver through the environment, which SDL reads when audio is started, so it has to
// happen before a test opens its device.
class SdlAudioDevice : public ::testing::Test {
protected:
    // The last argument 0 keeps a driver already set in the environment, so the tests can also be
    // run against a real one. Either way the variable exists afterwards.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(SdlAudioDevice, HitStormNeverCutsTheMusicAndMuteSilencesAtOnce) {
    auto device = SdlAudio::Open();
    ASSERT_NE(device, nullptr);
    auto* sdl = dynamic_cast<SdlAudio*>(device.get());
    ASSERT_NE(sdl, nullptr);
    const int music = device->CreateSource();
    const int effects = device->CreateSource();
    const auto track = Tone(10);
    // Distinct clips, so only the channel count limits them.
    std::vector<std::shared_ptr<const AudioClip>> hits;
    // Twice as many clips as effect channels, so half of them find no free channel. Each lasts 2
    // seconds, so none ends and frees one during the checks.
    for (int i = 0; i < 2 * SdlAudio::kEffectChannels; ++i) hits.push_back(Tone(2));

    device->Play(music, track, true);
    for (const auto& h : hits) device->PlayOneShot(effects, h);
    // The calls above are made before this test on purpose: a device that did not open must still
    // accept them.
    if (!sdl->IsOpen()) {
        EXPECT_EQ(sdl->Sounding(music), 0);
        GTEST_SKIP() << "no audio device here: checked only that the silent device takes every call";
    }
    EXPECT_EQ(sdl->Sounding(music), 1);
    EXPECT_EQ(sdl->Sounding(effects), SdlAudio::kEffectChannels)
        << "extra one-shots are dropped, none stolen";

    device->SetMute(effects, true);
    EXPECT_EQ(sdl->Sounding(effects), 0) << "muting silences what is sounding";
    device->PlayOneShot(effects, hits[0]);
    EXPECT_EQ(sdl->Sounding(effects), 0) << "a one-shot while muted is not played";
    device->SetMute(effects, false);
    EXPECT_EQ(sdl->Sounding(effects), 0) << "nor later";
    device->PlayOneShot(effects, hits[1]);
    EXPECT_EQ(sdl->Sounding(effects), 1);
    EXPECT_EQ(sdl->Sounding(music), 1);

    // Muting treats the two kinds differently. The one-shots above were ended, while the track
    // goes on counting as sounding, so it can be heard again from where it has got to.
    device->SetMute(music, true);
    EXPECT_EQ(sdl->Sounding(music), 1) << "a muted track keeps its place, silently";
    device->Stop(music);
    EXPECT_EQ(sdl->Sounding(music), 0);
    EXPECT_EQ(sdl->Sounding(effects), 1) << "stopping one source leaves the others";
}

TEST_F(SdlAudioDevice, OneClipStartedManyTimesAtOnceIsCappedThenPlaysAgain) {
    auto device = SdlAudio::Open();
    auto* sdl = dynamic_cast<SdlAudio*>(device.get());
    const int a = device->CreateSource(), b = device->CreateSource();
    const auto hit = Tone(5);
    // Ten starts of one clip with no pause between them fall within one burst window, so only
    // kBurstMax of them may sound. The limit is kept for each source, which the single start on
    // the other source shows.
    for (int i = 0; i < 10; ++i) device->PlayOneShot(a, hit);
    device->PlayOneShot(b, hit);
    if (!sdl->IsOpen()) GTEST_SKIP() << "no audio device here";
    EXPECT_EQ(sdl->Sounding(a), SdlAudio::kBurstMax);
    EXPECT_EQ(sdl->Sounding(b), 1) << "another source has its own allowance";
    // Waits a little longer than the burst window so that the next start counts as a new burst.
    SDL_Delay(SdlAudio::kBurstWindowMs + 5);
    device->PlayOneShot(a, hit);
    // The clip lasts 5 seconds, so the first burst is still sounding and the new start adds one to
    // it.
    EXPECT_EQ(sdl->Sounding(a), SdlAudio::kBurstMax + 1) << "the next frame's hit plays";
}

TEST_F(SdlAudioDevice, OddInputsAreIgnored) {
    auto device = SdlAudio::Open();
    auto* sdl = dynamic_cast<SdlAudio*>(device.get());
    ASSERT_NE(sdl, nullptr);
    const int src = device->CreateSource();
    // A clip without samples and a null clip must both be ignored, as a one-shot and, for the
    // empty clip, as a track.
    auto empty = std::make_shared<AudioClip>();
    device->PlayOneShot(src, empty);
    device->PlayOneShot(src, nullptr);
    device->Play(src, empty, true);
    // The ids 42, -1 and 99 are made up here instead of coming from CreateSource. Calls with them
    // must do nothing, whether the id is too high or negative.
    device->PlayOneShot(42, Tone(0.1));
    device->Play(-1, Tone(0.1), false);
    device->SetMute(99, true);
    device->Stop(99);
    EXPECT_EQ(sdl->Sounding(src), 0);

    // More continuous sources than reserved channels: the extra one stays silent, the others play on.
    std::vector<int> loops;
    // The <= makes one source more than there are channels for tracks. Channels go to the sources
    // in the order they ask, so the last one is left without.
    for (int i = 0; i <= SdlAudio::kLoopChannels; ++i) loops.push_back(device->CreateSource());
    const auto tone = Tone(5);
    for (int s : loops) device->Play(s, tone, true);
    if (!sdl->IsOpen()) GTEST_SKIP() << "no audio device here";
    for (int i = 0; i < SdlAudio::kLoopChannels; ++i) EXPECT_EQ(sdl->Sounding(loops[std::size_t(i)]), 1);
    EXPECT_EQ(sdl->Sounding(loops.back()), 0);
}

TEST_F(SdlAudioDevice, OnlyClipsAtAnotherRateAreCopiedToBeConverted) {
    auto device = SdlAudio::Open();
    auto* sdl = dynamic_cast<SdlAudio*>(device.get());
    const int src = device->CreateSource();
    const auto own = Tone(2);
    device->PlayOneShot(src, own);
    device->PlayOneShot(src, own);
    if (!sdl->IsOpen()) GTEST_SKIP() << "no audio device here";
    EXPECT_EQ(sdl->Sounding(src), 2);
    EXPECT_EQ(sdl->CopiedBytes(), 0u) << "a 44.1 kHz mono clip plays from its own samples";

    // The same 88200 samples marked as 22050 Hz. At 44100 Hz they become about 176400 samples of 2
    // bytes each, 352800 bytes in all, which is 4 times the original sample count.
    auto slow = std::make_shared<AudioClip>(*Tone(2));
    slow->sampleRate = 22050;
    device->PlayOneShot(src, slow);
    EXPECT_EQ(sdl->Sounding(src), 3);
    // Twice the samples at the mixer's rate, give or take the resampler's edges.
    EXPECT_NEAR(double(sdl->CopiedBytes()), 4.0 * double(slow->samples.size()), 64.0);
    // Playing the clip again must reuse the converted copy. A second conversion would double the
    // byte count.
    device->PlayOneShot(src, slow);
    EXPECT_NEAR(double(sdl->CopiedBytes()), 4.0 * double(slow->samples.size()), 64.0) << "converted once";
}

TEST_F(SdlAudioDevice, AClipStillRenderingStartsOnTheFirstPumpAfterItIsReady) {
    auto device = SdlAudio::Open();
    auto* sdl = dynamic_cast<SdlAudio*>(device.get());
    if (!sdl->IsOpen()) GTEST_SKIP() << "no audio device here";
    const int music = device->CreateSource();
    const int other = device->CreateSource();
    // The promise lets the test decide when the clip counts as rendered, without a thread or a
    // wait.
    std::promise<void> done;
    auto pending = std::make_shared<AudioClip>(*Tone(5));
    pending->rendering = done.get_future().share();
    // Copying the clip copies the shared future too, so both clips become ready through the same
    // promise while remaining two separate clips.
    auto stopped = std::make_shared<AudioClip>(*pending);

    device->Play(music, Tone(5), true);
    // The request for an unready track takes the place of the one playing at once, so the source
    // is silent until the new one can start.
    device->Play(music, pending, true);
    device->Play(other, stopped, true);
    device->Stop(other);
    EXPECT_EQ(sdl->Sounding(music), 0) << "the old track stops; the new one is not ready";
    device->PlayOneShot(other, pending);
    device->Pump();
    EXPECT_EQ(sdl->Sounding(music), 0);
    EXPECT_EQ(sdl->Sounding(other), 0) << "a one-shot of an unready clip is dropped";

    // Being ready is not enough by itself: the waiting track is started by the Pump that follows.
    done.set_value();
    device->Pump();
    EXPECT_EQ(sdl->Sounding(music), 1);
    EXPECT_EQ(sdl->Sounding(other), 0) << "a stop cancels what waited";
}

TEST_F(SdlAudioDevice, OpenedLaterItStartsTheTrackAskedForMeanwhileAndDropsTheOneShots) {
    // Unopened gives a device that takes requests before there is a sound card. Until OpenCard, a
    // track asked for is remembered, a one-shot is lost and a stop takes back the track that was
    // waiting.
    auto device = SdlAudio::Unopened();
    EXPECT_TRUE(device->Audible()) << "clips are still worth making";
    EXPECT_FALSE(device->IsOpen());
    const int music = device->CreateSource();
    const int effects = device->CreateSource();
    const int stopped = device->CreateSource();
    device->SetMute(music, true);
    device->Play(music, Tone(5), true);
    device->PlayOneShot(effects, Tone(2));
    device->Play(stopped, Tone(5), true);
    device->Stop(stopped);
    // Pumping before the card is open must neither start the waiting track nor forget it.
    device->Pump();
    EXPECT_EQ(device->Sounding(music), 0);

    device->OpenCard();
    if (!device->IsOpen()) GTEST_SKIP() << "no audio device here";
    EXPECT_EQ(device->Sounding(music), 1) << "the track starts as the card opens, muted as it was asked";
    EXPECT_EQ(device->Sounding(effects), 0) << "a one-shot from before is not played late";
    EXPECT_EQ(device->Sounding(stopped), 0) << "a stop from before holds";
    // A second OpenCard must not start the remembered track again, which would leave it on two
    // channels.
    device->OpenCard();
    EXPECT_EQ(device->Sounding(music), 1) << "opening again changes nothing";
}

TEST_F(SdlAudioDevice, WithoutASoundCardEverythingIsSilentAndSafe) {
    // Building a string from a null pointer is not allowed, so this line relies on SetUp having
    // given the variable a value.
    const std::string before = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = SdlAudio::Open();
    auto later = SdlAudio::Unopened();
    later->OpenCard();
    // The old driver is put back before the first check, since a failed ASSERT leaves the test at
    // once and the tests after it would otherwise inherit the bad name.
    setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    auto* sdl = dynamic_cast<SdlAudio*>(device.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(sdl->IsOpen());
    EXPECT_FALSE(sdl->Audible());
    EXPECT_FALSE(later->Audible()) << "a card that failed to open later makes the device silent too";
    const int src = device->CreateSource();
    device->Play(src, Tone(1), true);
    device->PlayOneShot(src, Tone(0.1));
    device->SetMute(src, true);
    device->SetMute(src, false);
    device->Stop(src);
    EXPECT_EQ(sdl->Sounding(src), 0);
}

}  // namespace
