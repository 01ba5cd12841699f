// The platform's mixer. Source ids come from CreateSource. A muted source is silent, and a one-shot played
// while muted is never heard later.
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace Ostrelle::Common {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    // Valid while the samples are still being made on another thread: read them only once Ready().
    std::shared_future<void> rendering;
    bool Ready() const {
        if (!rendering.valid()) return true;
        const std::future_status status = rendering.wait_for(std::chrono::seconds(0));
        // A render that could not get a thread of its own (a loaded machine) is deferred: it runs here.
        if (status == std::future_status::deferred) rendering.wait();
        return status != std::future_status::timeout;
    }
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
    // false: nothing is ever heard, so clips need no samples (the game then skips making them).
    virtual bool Audible() const { return true; }
    // Once a frame: starts what waited for a clip that was still rendering.
    virtual void Pump() {}
};

// No sound card, or none wanted (headless runs): every call is accepted and nothing is heard.
class SilentAudioDevice final : public IAudioDevice {
public:
    int CreateSource() override { return next_++; }
    void PlayOneShot(int, std::shared_ptr<const AudioClip>) override {}
    void Play(int, std::shared_ptr<const AudioClip>, bool) override {}
    void Stop(int) override {}
    void SetMute(int, bool) override {}
    bool Audible() const override { return false; }

private:
    int next_ = 0;
};

}  // namespace Ostrelle::Common
