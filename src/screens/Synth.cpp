/*
 * Turns note calls into samples: a voice clears the shared scratch note through Note, adds its
 * oscillators to it, lets Shape take both ends to zero and has Mix sum it into buf_. While
 * deferred_ is set, a voice call only stores itself in later_, and RenderFor replays the stored
 * calls in order. Normalize is stored the same way, so it scales what was queued before it,
 * whereas Peak and ToClip act at once on what has been rendered so far. The voices share note_ and
 * Brush also advances noise_, so they must run one at a time and the order of Brush calls affects
 * the sound.
 */
#include "screens/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Ostrelle::Tarvix {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSr = Synth::kSampleRate;
constexpr double kCycle = 4294967296.0;  // one turn of a 32-bit phase

// std::sin per sample would cost most of the start-up budget; an interpolated table is plenty for sines.
const float* SineTable() {
    // Built on the first call and kept. The 4097th entry closes the turn, so Sin can read t[i + 1]
    // at i = 4095 without wrapping.
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = float(std::sin(2.0 * kPi * double(i) / 4096.0));
        return t;
    }();
    return table.data();
}

inline float Sin(const float* t, std::uint32_t phase) {
    // The top 12 bits pick the table entry and the low 20 bits the place between two entries:
    // phase 0x40080000 gives i = 1024 and frac = 0.5. Overflow of the phase is simply the next
    // turn.
    const std::uint32_t i = phase >> 20;
    const float frac = float(std::int32_t(phase & 0xFFFFFu)) * (1.0f / 1048576.0f);
    return t[i] + (t[i + 1] - t[i]) * frac;
}

std::uint32_t Inc(double freq) { return std::uint32_t(std::llround(freq / kSr * kCycle)); }
// The factor per sample that leaves 1/e after tau seconds; for tau = 0.9 that is after 39690
// samples.
double DecayStep(double tau) { return std::exp(-1.0 / (tau * kSr)); }

// Up to four sines, each with its own exponential decay, advanced together by rotating (cos, sin) pairs.
// The four lanes are independent, so they run side by side: several times faster than table lookups.
class Sines4 {
public:
    // Places lane k on a circle of radius level, startTurn turns round; each sample then turns it
    // by w and shrinks it by step. Only the sine half is heard, so startTurn 0 begins at zero. A
    // lane that is never set keeps radius 0 and adds nothing.
    void Set(int k, double freq, double level, double step = 1.0, double startTurn = 0) {
        const double w = 2.0 * kPi * freq / kSr, a = 2.0 * kPi * startTurn;
        c_[k] = float(level * std::cos(a));
        s_[k] = float(level * std::sin(a));
        rc_[k] = float(step * std::cos(w));
        rs_[k] = float(step * std::sin(w));
        level_[k] = level;
        step_[k] = step;
    }
    void AddTo(std::vector<float>& out) {
        constexpr std::size_t kBlock = 1024;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            const std::size_t n = std::min(kBlock, out.size() - at);
            float* o = out.data() + at;
            // Local copies cannot overlap the samples written through o, so the lanes need not be
            // reloaded after each write.
            float c[4], s[4], rc[4], rs[4];
            for (int k = 0; k < 4; ++k) c[k] = c_[k], s[k] = s_[k], rc[k] = rc_[k], rs[k] = rs_[k];
            for (std::size_t i = 0; i < n; ++i) {
                o[i] += (s[0] + s[1]) + (s[2] + s[3]);
                // Both halves of the rotation need the old c and s, so the results wait in nc and
                // ns until the whole step is computed.
                float nc[4], ns[4];
                for (int k = 0; k < 4; ++k) {
                    nc[k] = c[k] * rc[k] - s[k] * rs[k];
                    ns[k] = s[k] * rc[k] + c[k] * rs[k];
                }
                for (int k = 0; k < 4; ++k) c[k] = nc[k], s[k] = ns[k];
            }
            for (int k = 0; k < 4; ++k) c_[k] = c[k], s_[k] = s[k];
            // Float rounding drifts the radius; put it back where the decay says it should be.
            for (int k = 0; k < 4; ++k) {
                // The last block may be short, so the decay uses n: a 0.3 s note has 13230
                // samples, twelve blocks of 1024 and one of 942.
                level_[k] *= std::pow(step_[k], double(n));
                const double r = std::hypot(double(c_[k]), double(s_[k]));
                // An unused lane has radius 0, and dividing by it would put NaN into the sum.
                if (r > 0) {
                    c_[k] = float(double(c_[k]) * level_[k] / r);
                    s_[k] = float(double(s_[k]) * level_[k] / r);
                }
            }
        }
    }

private:
    alignas(16) float c_[4] = {}, s_[4] = {}, rc_[4] = {1, 1, 1, 1}, rs_[4] = {};
    double level_[4] = {}, step_[4] = {1, 1, 1, 1};
};

// Raised-cosine attack at the head of a note and release at its tail, both reaching exactly zero.
// The gain, sin^2 of a quarter turn, is stepped by rotation too.
void Shape(std::vector<float>& v, double attackSec, double releaseSec) {
    const long n = long(v.size());
    // Each ramp covers at least one sample and at most the whole note; an empty note gets length 0
    // and the loops do not run. If the two ramps overlap, their gains multiply.
    const long a = std::min(n, std::max(1L, long(attackSec * kSr)));
    const long r = std::min(n, std::max(1L, long(releaseSec * kSr)));
    auto ramp = [](long len, auto&& apply) {
        // The angle starts at 0 and stops one step short of a quarter turn: for len = 4 the gains
        // are 0, 0.146, 0.5 and 0.854.
        const double w = kPi / (2.0 * double(len)), cw = std::cos(w), sw = std::sin(w);
        double c = 1, s = 0;
        for (long i = 0; i < len; ++i) {
            apply(i, float(s * s));
            const double nc = c * cw - s * sw;
            s = s * cw + c * sw;
            c = nc;
        }
    };
    ramp(a, [&](long i, float g) { v[std::size_t(i)] *= g; });
    // Runs backwards from the last sample, so gain 0 lands on the very end.
    ramp(r, [&](long i, float g) { v[std::size_t(n - 1 - i)] *= g; });
}

}  // namespace

Synth::Synth(double seconds, bool looping, bool deferred)
    : buf_(std::size_t(std::llround(seconds * kSr)), 0.0f), looping_(looping), deferred_(deferred) {}

void Synth::Keep(std::function<void()> call) { later_.push_back(std::move(call)); }

bool Synth::RenderFor(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    // Must be cleared before the replay, or each voice would queue itself again instead of
    // rendering, growing later_ while one of its calls runs.
    deferred_ = false;
    while (rendered_ < later_.size()) {
        later_[rendered_++]();
        // The clock is checked after a call, so even a zero budget makes progress, and one long
        // note can overrun the budget.
        if (std::chrono::steady_clock::now() >= until) break;
    }
    const bool done = rendered_ == later_.size();
    if (done) later_.clear(), rendered_ = 0;
    // With calls left over, new notes still join the end of the queue; once all are done, later
    // calls render at once.
    deferred_ = !done;
    return done;
}

// Twelve notes double the frequency: note 60 gives 440 * 2^(-9/12), about 261.63 Hz.
double Synth::Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::vector<float>& Synth::Note(double length) {
    // Clears old samples as well as resizing. A negative length gives an empty note.
    note_.assign(std::size_t(std::max(0LL, std::llround(length * kSr))), 0.0f);
    return note_;
}

void Synth::Mix(double start) {
    const std::size_t size = buf_.size();
    // Past this point size is a valid divisor for the wrap below.
    if (size == 0) return;
    std::size_t at = std::size_t(std::max(0LL, std::llround(start * kSr)));
    if (at >= size) {
        if (!looping_) return;
        // In a 2 s loop of 88200 samples, a start at 2.5 s is sample 110250 and lands on 22050.
        at %= size;
    }
    std::size_t done = 0;
    // A note of 30000 samples at 80000 in that loop adds 8200 at the end and 21800 from 0. A note
    // longer than the buffer goes round more than once.
    while (done < note_.size()) {
        const std::size_t n = std::min(note_.size() - done, size - at);
        for (std::size_t i = 0; i < n; ++i) buf_[at + i] += note_[done + i];
        done += n;
        at = 0;
        if (!looping_) return;
    }
}

void Synth::Pluck(double start, double freq, double amp, double length, double decay, int partials) {
    // The arguments are copied but this is a plain pointer, so the synth must stay alive at the
    // same address until its kept calls have run.
    if (deferred_) return Keep([=, this] { Pluck(start, freq, amp, length, decay, partials); });
    auto& v = Note(length);
    // Sines4 has four lanes, so a higher count would write past them.
    partials = std::clamp(partials, 1, 4);
    double sum = 0;
    for (int k = 1; k <= partials; ++k) sum += 1.0 / std::pow(k, 1.4);
    Sines4 sines;
    // Partials from 12 kHz up are left out, though sum still counts them: at 5000 Hz with three
    // partials, 5000 and 10000 sound and the share of 15000 is dropped, not spread over the
    // others.
    for (int k = 1; k <= partials && freq * k < 12000.0; ++k)
        sines.Set(k - 1, freq * k, amp / std::pow(k, 1.4) / sum, DecayStep(decay / k));
    sines.AddTo(v);
    Shape(v, 0.003, std::min(0.03, length / 2));
    Mix(start);
}

void Synth::EPiano(double start, double freq, double amp, double length, double decay) {
    if (deferred_) return Keep([=, this] { EPiano(start, freq, amp, length, decay); });
    auto& v = Note(length);
    const float* t = SineTable();
    std::uint32_t carrier = 0, mod = 0;
    const std::uint32_t inc = Inc(freq);
    float level = float(amp);
    // Phase swing in turns of 2^32: a little bark at the attack, a pure sine later.
    float index = float(1.3 / (2.0 * kPi) * kCycle);
    const float levelStep = float(DecayStep(decay)), indexStep = float(DecayStep(decay * 0.3));
    for (float& s : v) {
        // The swing can be negative, and converting a negative float straight to unsigned is
        // undefined; going through int32_t makes it wrap to a backward phase shift. At about 0.21
        // of a turn it fits the signed range.
        const auto swing = std::uint32_t(std::int32_t(index * Sin(t, mod)));
        s += Sin(t, carrier + swing) * level;
        carrier += inc;
        mod += inc;
        level *= levelStep;
        index *= indexStep;
    }
    Shape(v, 0.004, std::min(0.05, length / 2));
    Mix(start);
}

void Synth::Pad(double start, double freq, double amp, double length, double attack, double release) {
    if (deferred_) return Keep([=, this] { Pad(start, freq, amp, length, attack, release); });
    auto& v = Note(length);
    // Different start phases keep the three copies from lining up into one hard attack.
    Sines4 sines;
    // The levels add up to amp and step 1.0 means no decay, so only Shape fades this voice. At 440
    // Hz the outer copies are 438.68 and 441.54, which beat slowly against the middle one.
    sines.Set(0, freq * 0.9970, 0.30 * amp, 1.0, 0.0);
    sines.Set(1, freq, 0.30 * amp, 1.0, 0.31);
    sines.Set(2, freq * 1.0035, 0.30 * amp, 1.0, 0.67);
    sines.Set(3, freq * 2.0, 0.10 * amp, 1.0, 0.5);
    sines.AddTo(v);
    Shape(v, attack, release);
    Mix(start);
}

void Synth::Bass(double start, double freq, double amp, double length) {
    if (deferred_) return Keep([=, this] { Bass(start, freq, amp, length); });
    auto& v = Note(length);
    const double step = DecayStep(0.9);
    Sines4 sines;
    sines.Set(0, freq, 0.75 * amp, step);
    sines.Set(1, freq * 2.0, 0.25 * amp, step);
    sines.AddTo(v);
    Shape(v, 0.008, std::min(0.08, length / 2));
    Mix(start);
}

void Synth::Knock(double start, double freq, double amp, double length, double decay) {
    if (deferred_) return Keep([=, this] { Knock(start, freq, amp, length, decay); });
    auto& v = Note(length);
    const float* t = SineTable();
    std::uint32_t phase = 0, phase2 = 0;
    const double inc = freq / kSr * kCycle;
    float bend = 0.25f;  // starts a little sharp and settles: the "t" of the tock
    float level = float(amp), level2 = float(amp) * 0.25f;
    const float bendStep = float(DecayStep(0.008)), step = float(DecayStep(decay)),
                step2 = float(DecayStep(decay / 3));
    for (float& s : v) {
        s += Sin(t, phase) * level + Sin(t, phase2) * level2;
        // Both partials follow the bend: the pitch starts at 1.25 times freq and is down to about
        // 1.09 times after 8 ms.
        const double i = inc * (1.0 + double(bend));
        phase += std::uint32_t(i);
        phase2 += std::uint32_t(i * 2.71);
        bend *= bendStep;
        level *= step;
        level2 *= step2;
    }
    Shape(v, 0.0015, std::min(0.02, length / 2));
    Mix(start);
}

void Synth::Brush(double start, double amp, double length, double decay) {
    if (deferred_) return Keep([=, this] { Brush(start, amp, length, decay); });
    auto& v = Note(length);
    float prev = 0, low = 0, level = float(amp);
    const float step = float(DecayStep(decay));
    std::uint32_t noise = noise_;
    for (float& s : v) {
        noise = noise * 1664525u + 1013904223u;
        const float white = float(std::int32_t(noise)) * (1.0f / 2147483648.0f);
        const float high = white - prev;  // first difference: takes the rumble out
        prev = white;
        low += 0.55f * (high - low);  // and a one-pole smoothing takes the hiss out
        s += low * level;
        level *= step;
    }
    // Saved so that the next Brush continues the sequence instead of repeating the same noise.
    noise_ = noise;
    Shape(v, 0.001, std::min(0.01, length / 2));
    Mix(start);
}

void Synth::Thump(double start, double amp) {
    if (deferred_) return Keep([=, this] { Thump(start, amp); });
    auto& v = Note(0.3);
    const float* t = SineTable();
    std::uint32_t phase = 0;
    float sweep = 1, level = float(amp);
    const float sweepStep = float(DecayStep(0.03)), step = float(DecayStep(0.09));
    const double hzToInc = kCycle / kSr;
    for (float& s : v) {
        s += Sin(t, phase) * level;
        // Falls from 110 Hz towards 48 Hz, passing about 71 Hz after 30 ms. Adding up increments
        // keeps the wave continuous while the pitch moves.
        phase += std::uint32_t((48.0 + 62.0 * double(sweep)) * hzToInc);
        sweep *= sweepStep;
        level *= step;
    }
    Shape(v, 0.002, 0.05);
    Mix(start);
}

float Synth::Peak() const {
    float p = 0;
    for (float v : buf_) p = std::max(p, std::fabs(v));
    return p;
}

void Synth::Normalize(double peak) {
    if (deferred_) return Keep([=, this] { Normalize(peak); });
    const float p = Peak();
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (p <= 0) return;
    const float k = float(peak) / p;
    for (float& v : buf_) v *= k;
}

std::shared_ptr<const Common::AudioClip> Synth::ToClip(std::string name) const {
    auto clip = std::make_shared<Common::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kSampleRate;
    clip->samples.resize(buf_.size());
    std::transform(buf_.begin(), buf_.end(), clip->samples.begin(), [](float v) {
        // Limits both signs to 32767; the half added below makes the truncating cast round to
        // nearest, so 0.5 becomes 16384 and -0.5 becomes -16384.
        const float s = std::clamp(v * 32767.0f, -32767.0f, 32767.0f);
        return std::int16_t(s < 0 ? s - 0.5f : s + 0.5f);
    });
    return clip;
}

}  // namespace Ostrelle::Tarvix
