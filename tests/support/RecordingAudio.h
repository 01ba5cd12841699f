// A fake audio device that records every call and keeps each source's state, as a mixer would see it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Audio.h"

namespace Ostrelle::Testing {

class RecordingAudio : public Common::IAudioDevice {
public:
    struct OneShot {
        int source;
        std::shared_ptr<const Common::AudioClip> clip;
        bool heard;  // false when the source was muted: the mixer drops it
    };
    struct SourceState {
        bool mute = false;
        bool playing = false;
        bool loop = false;
        std::shared_ptr<const Common::AudioClip> clip;  // what Play last started
        int plays = 0;
        int stops = 0;
    };

    int CreateSource() override {
        sources.emplace_back();
        return int(sources.size()) - 1;
    }
    void PlayOneShot(int source, std::shared_ptr<const Common::AudioClip> clip) override {
        oneShots.push_back({source, clip, !At(source).mute});
    }
    void Play(int source, std::shared_ptr<const Common::AudioClip> clip, bool loop) override {
        SourceState& s = At(source);
        s.clip = std::move(clip);
        s.loop = loop;
        s.playing = true;
        ++s.plays;
    }
    void Stop(int source) override {
        SourceState& s = At(source);
        s.playing = false;
        ++s.stops;
    }
    void SetMute(int source, bool mute) override { At(source).mute = mute; }

    SourceState& At(int source) {
        if (source < 0 || source >= int(sources.size())) throw std::out_of_range("unknown audio source");
        return sources[std::size_t(source)];
    }
    // One-shots of a source that reached the speaker.
    int Heard(int source) const {
        int n = 0;
        for (const auto& o : oneShots) n += o.source == source && o.heard;
        return n;
    }

    std::vector<SourceState> sources;
    std::vector<OneShot> oneShots;
};

}  // namespace Ostrelle::Testing
