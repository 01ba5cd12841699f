// The platform's mixer. Source ids come from CreateSource. A muted source is silent, and a one-shot played
// while muted is never heard later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ostrelle::Common {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    float Seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

class SilentAudioDevice;

class IAudioDevice {
public:
    using Silent = SilentAudioDevice;
    virtual ~IAudioDevice() = default;
    virtual int CreateSource() = 0;
    virtual void PlayOneShot(int source, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void Play(int source, std::shared_ptr<const AudioClip> clip, bool loop) = 0;
    virtual void Stop(int source) = 0;
    virtual void SetMute(int source, bool mute) = 0;
};

// No sound card, or none wanted (headless runs): every call is accepted and nothing is heard.
class SilentAudioDevice final : public IAudioDevice {
public:
    int CreateSource() override { return next_++; }
    void PlayOneShot(int, std::shared_ptr<const AudioClip>) override {}
    void Play(int, std::shared_ptr<const AudioClip>, bool) override {}
    void Stop(int) override {}
    void SetMute(int, bool) override {}

private:
    int next_ = 0;
};

}  // namespace Ostrelle::Common
