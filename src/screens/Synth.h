// A tiny offline synthesiser: notes are summed into a float buffer, then scaled to a peak and turned into a
// clip. Every voice has its own attack and release, so nothing starts or stops with a click. A looping
// buffer wraps note tails past its end round to its start, which makes the loop point seamless. A deferred
// synth keeps its notes and renders them in slices (RenderFor), for a build whose frames cannot wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Audio.h"

namespace Ostrelle::Tarvix {

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    Synth(double seconds, bool looping, bool deferred = false);

    static double Midi(int note);  // equal temperament, A4 = 69 = 440 Hz

    // Struck or plucked tone: harmonic partials whose decay shortens with their number, so the attack is
    // bright and the tail mellow. decay is the fundamental's time to fall by 1/e.
    void Pluck(double start, double freq, double amp, double length, double decay, int partials = 3);
    // Two-operator FM (1:1) with a decaying index: a soft electric-piano tone.
    void EPiano(double start, double freq, double amp, double length, double decay);
    // Slow-swelling chord tone: three slightly detuned copies for a gentle chorus, plus a soft octave.
    void Pad(double start, double freq, double amp, double length, double attack, double release);
    // Sine bass with a touch of second harmonic.
    void Bass(double start, double freq, double amp, double length);
    // Wooden knock: a short sine that drops a little in pitch, with one inharmonic partial.
    void Knock(double start, double freq, double amp, double length, double decay);
    // Soft brushed noise (high-passed), for shakers and rims.
    void Brush(double start, double amp, double length, double decay);
    // Round low thump with a falling pitch.
    void Thump(double start, double amp);

    std::size_t Size() const { return buf_.size(); }
    float Peak() const;
    // Scales everything so the loudest sample sits at peak (linear, 0..1).
    void Normalize(double peak);
    std::shared_ptr<const Common::AudioClip> ToClip(std::string name) const;

    // Renders kept notes, in their order, until the budget is spent; true once none is left (at once for a
    // synth that is not deferred).
    bool RenderFor(std::chrono::steady_clock::duration budget);

private:
    // A cleared scratch note of the given length; each voice fills it, shapes its edges, then Mix adds it.
    std::vector<float>& Note(double length);
    // Adds the scratch note from start on, wrapping round (looping) or cut off at the end.
    void Mix(double start);
    // A deferred synth's note, kept for RenderFor.
    void Keep(std::function<void()> call);

    std::vector<float> buf_;
    std::vector<float> note_;
    bool looping_;
    bool deferred_;
    std::vector<std::function<void()>> later_;
    std::size_t rendered_ = 0;  // calls of later_ done
    std::uint32_t noise_ = 0x2545F491u;  // fixed seed: every build makes the same sound
};

}  // namespace Ostrelle::Tarvix
