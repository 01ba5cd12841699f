// The game's sounds, synthesised in code: three effects and the background tracks. Mono 16-bit, 44.1 kHz.
// Effects peak near -6 dBFS (the hit lower, as it comes in bursts); music near -14 dBFS so effects sit on
// top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Audio.h"

namespace Ostrelle::Tarvix {

class SoundBank {
public:
    // Made on first use and shared afterwards.
    static std::shared_ptr<const Common::AudioClip> Hit();
    static std::shared_ptr<const Common::AudioClip> Coin();
    static std::shared_ptr<const Common::AudioClip> Over();
    static std::vector<std::shared_ptr<const Common::AudioClip>> Tracks();
    // The same tracks, returned at once and rendered on a worker thread (each clip's `rendering`), so the
    // first frame does not wait for the music. Made once and shared afterwards.
    static std::vector<std::shared_ptr<const Common::AudioClip>> TracksInBackground();
    // The same tracks, returned at once and rendered in slices after the frames (Common::SlicedWork), for
    // a build without threads; there TracksInBackground gives these. Made once and shared afterwards.
    static std::vector<std::shared_ptr<const Common::AudioClip>> TracksInSlices();
    // Named clips without samples, one per track, for a device that plays nothing.
    static std::vector<std::shared_ptr<const Common::AudioClip>> SilentTracks();
    static std::shared_ptr<const Common::AudioClip> Silent(std::string name);

    // Fresh renders, for measuring and listening.
    static std::shared_ptr<const Common::AudioClip> MakeHit();
    static std::shared_ptr<const Common::AudioClip> MakeCoin();
    static std::shared_ptr<const Common::AudioClip> MakeOver();
    static std::vector<std::shared_ptr<const Common::AudioClip>> MakeTracks();

    static constexpr double kEffectPeak = 0.5;  // -6 dBFS
    static constexpr double kHitPeak = 0.3;     // about -10.5 dBFS
    static constexpr double kMusicPeak = 0.2;   // -14 dBFS
};

}  // namespace Ostrelle::Tarvix
