// The background tracks: eight-bar loops, quiet and slow, that end on the chord leading back to their start.
// Every voice of the last bar fades out by the loop point, so the seam never clicks.
#include <algorithm>
#include <chrono>
#include <future>
#include <vector>

#include "common/SlicedWork.h"
#include "screens/SoundBank.h"
#include "screens/Synth.h"

namespace Ostrelle::Tarvix {

namespace {

struct Bar {
    std::vector<int> chord;  // MIDI notes, low to high
    int bass;
    std::vector<int> turn = {};  // a second chord from beat 3 on (sus resolving), if any
};

// Lantern: 80 BPM in F major, a soft pad under a plucked arpeggio; a shaker joins in the second half.
std::unique_ptr<Synth> Lantern(bool deferred) {
    constexpr double kBeat = 0.75;
    const std::vector<Bar> bars = {
        {{53, 57, 60, 64}, 41},                    // Fmaj7
        {{50, 53, 57, 60}, 38},                    // Dm7
        {{46, 50, 53, 57}, 34},                    // Bbmaj7
        {{48, 53, 55, 60}, 36, {48, 52, 55, 60}},  // Csus4 -> C
        {{53, 57, 60, 64}, 41},                    // Fmaj7
        {{45, 48, 52, 55}, 33},                    // Am7
        {{46, 50, 53, 57}, 34},                    // Bbmaj7
        {{48, 50, 55, 60}, 36},                    // Csus2, back to F at the loop
    };
    const int patterns[2][8] = {{0, 1, 2, 3, 2, 1, 3, 2}, {0, 2, 1, 3, 0, 2, 3, 1}};
    const double barLen = 4 * kBeat;
    auto synth = std::make_unique<Synth>(barLen * double(bars.size()), true, deferred);
    Synth& s = *synth;

    for (std::size_t b = 0; b < bars.size(); ++b) {
        const Bar& bar = bars[b];
        const double t0 = barLen * double(b);
        const bool last = b + 1 == bars.size();
        const bool secondHalf = b >= 4;

        // Pads overlap into the next bar for a smooth change, except the last, which breathes out.
        const double padLen = last ? barLen : barLen + 0.4;
        for (int n : bar.chord) s.Pad(t0, Synth::Midi(n), 0.075, padLen, 0.5, last ? 1.6 : 0.6);

        for (int e = 0; e < 8; ++e) {
            const std::vector<int>& tones = (!bar.turn.empty() && e >= 4) ? bar.turn : bar.chord;
            const int note = tones[std::size_t(patterns[secondHalf][e])] + 12;
            const double at = t0 + e * kBeat / 2;
            // In the last bar the strings are damped at the loop point rather than ringing over it.
            const double length = last ? std::min(0.9, t0 + barLen - at) : 0.9;
            s.Pluck(at, Synth::Midi(note), e % 2 ? 0.22 : 0.3, length, 0.33, 3);
            if (secondHalf && e % 2) s.Brush(at, 0.08, 0.07, 0.02);
        }

        s.Bass(t0, Synth::Midi(bar.bass), 0.45, 1.5 * kBeat);
        s.Bass(t0 + 2 * kBeat, Synth::Midi(bar.bass + 7), 0.3, 1.5 * kBeat);
    }
    s.Normalize(SoundBank::kMusicPeak);
    return synth;
}

// Harbor: 84 BPM in A minor, electric-piano chords over a light kick and brush; a bell tune in the second
// half.
std::unique_ptr<Synth> Harbor(bool deferred) {
    constexpr double kBeat = 60.0 / 84.0;
    const std::vector<Bar> bars = {
        {{57, 60, 64, 71}, 45},                    // Am9
        {{53, 57, 60, 64}, 41},                    // Fmaj7
        {{55, 60, 62, 64}, 48},                    // Cadd9
        {{55, 59, 62, 64}, 43},                    // G6
        {{57, 60, 64, 71}, 45},                    // Am9
        {{53, 57, 60, 64}, 41},                    // Fmaj7
        {{53, 57, 60, 64}, 38},                    // Dm9
        {{52, 57, 59, 64}, 40, {52, 56, 59, 64}},  // Esus4 -> E, back to Am at the loop
    };
    // Bell tune of the second half: (bar, beat, note, beats long).
    struct Bell {
        int bar;
        double beat;
        int note;
        double beats;
    };
    const Bell tune[] = {{4, 0, 76, 2}, {4, 2, 79, 2}, {5, 0, 81, 2}, {5, 2, 79, 1},
                         {5, 3, 76, 1}, {6, 0, 74, 2}, {6, 2, 72, 2}, {7, 0, 71, 3}};
    const double barLen = 4 * kBeat;
    auto synth = std::make_unique<Synth>(barLen * double(bars.size()), true, deferred);
    Synth& s = *synth;

    for (std::size_t b = 0; b < bars.size(); ++b) {
        const Bar& bar = bars[b];
        const double t0 = barLen * double(b);
        const bool last = b + 1 == bars.size();

        for (int n : bar.chord) {
            s.EPiano(t0, Synth::Midi(n), 0.16, 1.5 * kBeat, 0.9);
            s.Pad(t0, Synth::Midi(n - 12), 0.035, last ? barLen : barLen + 0.3, 0.4, last ? 1.5 : 0.5);
        }
        // The second chord of the last bar rings right up to the loop point.
        for (int n : bar.turn.empty() ? bar.chord : bar.turn)
            s.EPiano(t0 + 1.5 * kBeat, Synth::Midi(n), 0.13, (last ? 2.5 : 2.0) * kBeat, 0.9);
        if (b < 4) s.Pluck(t0 + 3 * kBeat, Synth::Midi(bar.chord.back() + 12), 0.12, 0.8, 0.3, 3);

        s.Bass(t0, Synth::Midi(bar.bass), 0.45, 2 * kBeat);
        s.Bass(t0 + 2.5 * kBeat, Synth::Midi(bar.bass), 0.25, 1.2 * kBeat);

        s.Thump(t0, 0.32);
        s.Thump(t0 + 2 * kBeat, 0.24);
        s.Brush(t0 + kBeat, 0.1, 0.09, 0.03);
        s.Brush(t0 + 3 * kBeat, 0.1, 0.09, 0.03);
        if (b >= 2)
            for (double off : {0.5, 1.5, 2.5, 3.5}) s.Brush(t0 + off * kBeat, 0.035, 0.06, 0.02);
    }
    for (const Bell& n : tune)
        s.Pluck(barLen * n.bar + n.beat * kBeat, Synth::Midi(n.note), 0.26, n.beats * kBeat, 0.45, 4);

    s.Normalize(SoundBank::kMusicPeak);
    return synth;
}

}  // namespace

namespace {
struct Recipe {
    const char* name;
    // The track's notes in a synth of its length; deferred: kept there to render in slices.
    std::unique_ptr<Synth> (*compose)(bool deferred);
    std::shared_ptr<const Common::AudioClip> make() const { return compose(false)->ToClip(name); }
};
constexpr Recipe kTracks[] = {{"lantern", Lantern}, {"harbor", Harbor}};
}  // namespace

std::vector<std::shared_ptr<const Common::AudioClip>> SoundBank::MakeTracks() {
    std::vector<std::shared_ptr<const Common::AudioClip>> out;
    for (const Recipe& r : kTracks) out.push_back(r.make());
    return out;
}

std::vector<std::shared_ptr<const Common::AudioClip>> SoundBank::SilentTracks() {
    std::vector<std::shared_ptr<const Common::AudioClip>> out;
    for (const Recipe& r : kTracks) out.push_back(Silent(r.name));
    return out;
}

std::shared_ptr<const Common::AudioClip> SoundBank::Silent(std::string name) {
    auto clip = std::make_shared<Common::AudioClip>();
    clip->name = std::move(name);
    return clip;
}

std::vector<std::shared_ptr<const Common::AudioClip>> SoundBank::TracksInSlices() {
    // Rendering both tracks in one go stalls a frame by a tenth of a second: they render note by note in
    // slices after the frames (SlicedWork), and each clip's future is ready once both are done.
    static const std::vector<std::shared_ptr<const Common::AudioClip>> tracks = [] {
        struct Job {
            std::vector<std::shared_ptr<Common::AudioClip>> clips;
            std::size_t next = 0;
            std::unique_ptr<Synth> synth;
            std::promise<void> done;
        };
        auto job = std::make_shared<Job>();
        const std::shared_future<void> done = job->done.get_future().share();
        std::vector<std::shared_ptr<const Common::AudioClip>> out;
        for (const Recipe& r : kTracks) {
            auto c = std::make_shared<Common::AudioClip>();
            c->name = r.name;
            c->rendering = done;
            job->clips.push_back(c);
            out.push_back(c);
        }
        Common::SlicedWork::Add([job](std::chrono::steady_clock::duration budget) {
            using Clock = std::chrono::steady_clock;
            const Clock::time_point until = Clock::now() + budget;
            while (job->next < job->clips.size()) {
                const Recipe& r = kTracks[job->next];
                if (!job->synth) job->synth = r.compose(true);
                if (!job->synth->RenderFor(until - Clock::now())) return false;
                const auto made = job->synth->ToClip(r.name);
                auto& clip = *job->clips[job->next];
                clip.sampleRate = made->sampleRate;
                clip.samples = made->samples;
                job->synth.reset();
                ++job->next;
                if (Clock::now() >= until && job->next < job->clips.size()) return false;
            }
            job->clips.clear();
            job->done.set_value();
            return true;
        });
        return out;
    }();
    return tracks;
}

#ifdef __EMSCRIPTEN__
// The browser has no threads.
std::vector<std::shared_ptr<const Common::AudioClip>> SoundBank::TracksInBackground() { return TracksInSlices(); }
#else
std::vector<std::shared_ptr<const Common::AudioClip>> SoundBank::TracksInBackground() {
    // Kept for the whole run. At exit the render is waited for before the clips go: were they gone first,
    // the worker would drop the last clip, and with it the last hold on its own future, and join itself.
    struct Rendered {
        std::vector<std::shared_ptr<const Common::AudioClip>> tracks;
        std::shared_future<void> done;
        ~Rendered() {
            if (done.valid() && done.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
                done.wait();
        }
    };
    static const Rendered rendered = [] {
        std::vector<std::shared_ptr<Common::AudioClip>> clips;
        for (const Recipe& r : kTracks) {
            auto c = std::make_shared<Common::AudioClip>();
            c->name = r.name;
            clips.push_back(c);
        }
        // The worker writes only these clips' samples; readers wait for the future first. It lets go of
        // the clips when done: they hold its future, and a cycle would never be freed.
        auto render = [clips]() mutable {
            for (std::size_t i = 0; i < clips.size(); ++i) {
                // Only this thread holds the fresh render: its samples move over, not copied.
                auto made = std::const_pointer_cast<Common::AudioClip>(kTracks[i].make());
                clips[i]->sampleRate = made->sampleRate;
                clips[i]->samples = std::move(made->samples);
            }
            clips.clear();
        };
        std::shared_future<void> done =
            std::async(std::launch::async | std::launch::deferred, std::move(render)).share();
        std::vector<std::shared_ptr<const Common::AudioClip>> out;
        for (auto& c : clips) {
            c->rendering = done;
            out.push_back(c);
        }
        return Rendered{std::move(out), done};
    }();
    return rendered.tracks;
}
#endif

}  // namespace Ostrelle::Tarvix
