#include "screens/SoundBank.h"

#include "screens/Synth.h"

namespace Ostrelle::Tarvix {

std::shared_ptr<const Common::AudioClip> SoundBank::MakeHit() {
    // A soft wooden tock, short enough that a burst of hits stays a patter rather than a drone.
    Synth s(0.075, false);
    s.Knock(0, 640, 1.0, 0.075, 0.014);
    s.Normalize(kHitPeak);
    return s.ToClip("hit");
}

std::shared_ptr<const Common::AudioClip> SoundBank::MakeCoin() {
    // B5 then E6: a rising fourth reads as "got it".
    Synth s(0.16, false);
    s.Pluck(0.0, Synth::Midi(83), 0.75, 0.16, 0.05, 4);
    s.Pluck(0.055, Synth::Midi(88), 1.0, 0.105, 0.06, 4);
    s.Normalize(kEffectPeak);
    return s.ToClip("coin");
}

std::shared_ptr<const Common::AudioClip> SoundBank::MakeOver() {
    // C5 A4 F4 D4 falling onto a D minor chord: sad, but soft enough not to punish.
    constexpr double kLength = 1.15;
    Synth s(kLength, false);
    const int notes[] = {72, 69, 65, 62};
    for (int i = 0; i < 4; ++i) {
        const double at = 0.17 * i;
        const bool last = i == 3;
        s.EPiano(at, Synth::Midi(notes[i]), last ? 1.0 : 0.8, last ? kLength - at : 0.45, last ? 0.45 : 0.22);
    }
    for (int n : {50, 53, 57}) s.Pad(0.45, Synth::Midi(n), 0.22, kLength - 0.45, 0.12, 0.45);
    s.Normalize(kEffectPeak);
    return s.ToClip("over");
}

std::shared_ptr<const Common::AudioClip> SoundBank::Hit() {
    static const auto clip = MakeHit();
    return clip;
}

std::shared_ptr<const Common::AudioClip> SoundBank::Coin() {
    static const auto clip = MakeCoin();
    return clip;
}

std::shared_ptr<const Common::AudioClip> SoundBank::Over() {
    static const auto clip = MakeOver();
    return clip;
}

std::vector<std::shared_ptr<const Common::AudioClip>> SoundBank::Tracks() {
    static const auto tracks = MakeTracks();
    return tracks;
}

}  // namespace Ostrelle::Tarvix
