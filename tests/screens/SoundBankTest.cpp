/*
 * Checks that the game's sounds keep their promised length, level and quiet edges, and that
 * rendering them again gives the same samples. Everything() pairs the clips with their limits and
 * feeds the tests that loop over effects and music together. The background, silent and sliced
 * forms of the music are compared index by index with Tracks(), so the order of the tracks counts
 * too. Work that is not finished on return has to be driven first: the background tracks are
 * waited for, and the sliced ones run until nothing is pending.
 */
#include "screens/SoundBank.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/SlicedWork.h"
#include "support/WavWriter.h"

using Ostrelle::Common::AudioClip;
using Ostrelle::Tarvix::SoundBank;

namespace {

struct Expect {
    std::shared_ptr<const AudioClip> clip;
    // Both ends are allowed: a clip of exactly minSeconds or maxSeconds passes.
    double minSeconds, maxSeconds;
    double peak;  // the level the bank promises, linear
};

// A new effect has to be added here to get the length, level, distinctness and WAV checks; new
// music tracks come in by themselves through Tracks().
std::vector<Expect> Everything() {
    std::vector<Expect> all = {{SoundBank::Hit(), 0.06, 0.09, SoundBank::kHitPeak},
                               {SoundBank::Coin(), 0.12, 0.2, SoundBank::kEffectPeak},
                               {SoundBank::Over(), 0.8, 1.3, SoundBank::kEffectPeak}};
    for (const auto& t : SoundBank::Tracks()) all.push_back({t, 16, 32, SoundBank::kMusicPeak});
    return all;
}

int PeakOf(const AudioClip& c) {
    int p = 0;
    // Widening to int lets a sample of -32768 count as 32768, which 16 bits cannot hold as a
    // positive number. A clip without samples gives 0.
    for (auto s : c.samples) p = std::max(p, std::abs(int(s)));
    return p;
}

TEST(SoundBank, ClipsHaveTheirLengthLevelAndQuietEdges) {
    ASSERT_GE(SoundBank::Tracks().size(), 2u);
    for (const Expect& e : Everything()) {
        const AudioClip& c = *e.clip;
        SCOPED_TRACE(c.name);
        // Must stop the test here, because front() and back() below are undefined on an empty
        // vector.
        ASSERT_FALSE(c.samples.empty());
        EXPECT_EQ(c.sampleRate, 44100);
        EXPECT_GE(c.Seconds(), e.minSeconds);
        EXPECT_LE(c.Seconds(), e.maxSeconds);
        const int peak = PeakOf(c);
        EXPECT_LT(peak, 32767) << "clipped";
        // The tolerance of 0.01 is about 328 sample steps either way.
        EXPECT_NEAR(peak / 32767.0, e.peak, 0.01) << "off its level";
        // An edge far from zero clicks when the clip starts, ends or loops round.
        const int edge = 32767 / 200;  // -46 dBFS
        // Integer division makes edge 163, so the first and last samples must lie within -163 to
        // 163.
        EXPECT_LE(std::abs(int(c.samples.front())), edge);
        EXPECT_LE(std::abs(int(c.samples.back())), edge);
    }
}

TEST(SoundBank, EveryClipIsDistinctAndRendersTheSameEachTime) {
    const auto all = Everything();
    // Starting j after i compares each pair once and no clip with itself.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_NE(all[i].clip->samples, all[j].clip->samples);
    // Equal samples mean a render depends on nothing that changes between calls, such as an
    // unseeded random source.
    EXPECT_EQ(SoundBank::MakeHit()->samples, SoundBank::Hit()->samples);
    EXPECT_EQ(SoundBank::MakeCoin()->samples, SoundBank::Coin()->samples);
    EXPECT_EQ(SoundBank::MakeOver()->samples, SoundBank::Over()->samples);
    const auto again = SoundBank::MakeTracks();
    ASSERT_EQ(again.size(), SoundBank::Tracks().size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i]->samples, SoundBank::Tracks()[i]->samples);
}

TEST(SoundBank, BackgroundAndSilentTracksMatchTheRenderedOnes) {
    const auto rendered = SoundBank::Tracks();
    const auto background = SoundBank::TracksInBackground();
    const auto silent = SoundBank::SilentTracks();
    ASSERT_EQ(background.size(), rendered.size());
    ASSERT_EQ(silent.size(), rendered.size()) << "the music's random draw depends on the count";
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        SCOPED_TRACE(rendered[i]->name);
        // The wait must come before the samples are looked at, as the render may still be writing
        // them.
        background[i]->rendering.wait();
        EXPECT_EQ(background[i]->name, rendered[i]->name);
        EXPECT_EQ(background[i]->sampleRate, rendered[i]->sampleRate);
        EXPECT_EQ(background[i]->samples, rendered[i]->samples);
        EXPECT_EQ(silent[i]->name, rendered[i]->name);
        EXPECT_TRUE(silent[i]->samples.empty());
    }
}

TEST(SoundBank, TracksInSlicesRenderOverManyShortSlicesToTheSameSamples) {
    namespace Sliced = Ostrelle::Common::SlicedWork;
    const auto rendered = SoundBank::Tracks();
    const auto sliced = SoundBank::TracksInSlices();
    ASSERT_EQ(sliced.size(), rendered.size()) << "the music's random draw depends on the count";
    // Work must be queued and not yet done when TracksInSlices returns; otherwise the loop below
    // would prove nothing.
    ASSERT_TRUE(Sliced::Pending());
    EXPECT_FALSE(sliced[0]->Ready()) << "nothing is rendered before a slice ran";
    int slices = 0;
    // The limit keeps the test from hanging if the queue never drains. At 500 microseconds a slice
    // it allows about 50 s of work.
    while (Sliced::Pending() && slices < 100000) {
        Sliced::Run(std::chrono::microseconds(500));
        ++slices;
    }
    EXPECT_GT(slices, 20) << "the work must be spread, not done in one go";
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        SCOPED_TRACE(rendered[i]->name);
        // If the loop stopped at its limit, the test ends here instead of comparing half-rendered
        // samples.
        ASSERT_TRUE(sliced[i]->Ready());
        EXPECT_EQ(sliced[i]->name, rendered[i]->name);
        EXPECT_EQ(sliced[i]->sampleRate, rendered[i]->sampleRate);
        EXPECT_EQ(sliced[i]->samples, rendered[i]->samples);
    }
}

TEST(SoundBank, TracksStayQuietUnderTheEffectsOnAverage) {
    // The peak alone can hide a dense mix; the RMS keeps the music a bed under the effects.
    for (const auto& t : SoundBank::Tracks()) {
        SCOPED_TRACE(t->name);
        double sum = 0;
        // Summed as double, because two squares of -32768 already pass the largest 32-bit int.
        for (auto s : t->samples) sum += double(s) * double(s);
        const double rmsDb = 20 * std::log10(std::sqrt(sum / double(t->samples.size())) / 32767.0);
        // The two bounds put the RMS between about 519 and 2603 on the 32767 scale: 32767 *
        // 10^(-22/20) is about 2603.
        EXPECT_LT(rmsDb, -22.0);
        EXPECT_GT(rmsDb, -36.0) << "so quiet it would vanish on a phone speaker";
    }
}

// The WAV writer is how these sounds get listened to and measured (sox stat). Set TARVIX_WAV_DIR to keep
// them.
TEST(SoundBank, ClipsSurviveAWavRoundTrip) {
    const char* keep = std::getenv("TARVIX_WAV_DIR");
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    const auto dir =
        keep ? std::filesystem::path(keep)
             : std::filesystem::temp_directory_path() / ("tarvix-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Expect& e : Everything()) {
        const AudioClip& c = *e.clip;
        SCOPED_TRACE(c.name);
        const std::string path = (dir / (c.name + ".wav")).string();
        ASSERT_TRUE(Ostrelle::Testing::WriteWav(c, path));
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
        EXPECT_EQ(spec.freq, 44100);
        EXPECT_EQ(spec.channels, 1);
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        // Two bytes a sample, so one second is 88200 bytes. This has to hold before memcmp, which
        // reads len bytes from both buffers.
        ASSERT_EQ(len, c.samples.size() * 2);
        // A byte-for-byte match also relies on a little-endian host, since the file's samples are
        // stored low byte first.
        EXPECT_EQ(std::memcmp(buf, c.samples.data(), len), 0);
        // SDL allocates the buffer on each load and leaves it to the caller to free.
        SDL_FreeWAV(buf);
    }
    // A folder named through the environment is left in place, files and all.
    if (!keep) std::filesystem::remove_all(dir);
}

}  // namespace
