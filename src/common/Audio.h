// Audio: clips are mono 16-bit PCM made in code; sources play them once (mixed) or continuously, with mute.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Component.h"

namespace Ostrelle::Common {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    float Seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

// The platform's mixer. Source ids come from CreateSource. A muted source is silent, and a one-shot played
// while muted is never heard later.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual int CreateSource() = 0;
    virtual void PlayOneShot(int source, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void Play(int source, std::shared_ptr<const AudioClip> clip, bool loop) = 0;
    virtual void Stop(int source) = 0;
    virtual void SetMute(int source, bool mute) = 0;
};

// A scene component that owns one source of the device.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = true;

    void Awake() override;
    bool mute() const { return mute_; }
    void SetMute(bool m);
    void PlayOneShot(const std::shared_ptr<const AudioClip>& c);
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

private:
    int EnsureSource();
    int source_ = -1;
    bool mute_ = false;
    bool playing_ = false;
};

}  // namespace Ostrelle::Common
