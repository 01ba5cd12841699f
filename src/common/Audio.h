// Audio: clips are mono 16-bit PCM made in code; sources play them once (mixed) or continuously, with mute.
// The mixer behind the sources is the platform's IAudioDevice (common/AudioDevice.h).
#pragma once

#include <memory>

#include "common/AudioDevice.h"
#include "common/Component.h"

namespace Ostrelle::Common {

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
