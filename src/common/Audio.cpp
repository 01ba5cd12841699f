/*
 * Forwards a component's playback calls to the audio service. The device source is made on first
 * use, so calls that arrive before Awake work too.
 */
#include "common/Audio.h"

#include "common/Services.h"

namespace Ostrelle::Common {

int AudioSource::EnsureSource() {
    if (source_ < 0) {
        source_ = Services::Audio().CreateSource();
        Services::Audio().SetMute(source_, mute_);
    }
    return source_;
}

void AudioSource::Awake() { EnsureSource(); }

void AudioSource::SetMute(bool m) {
    // Stored first, because EnsureSource applies mute_ to a source it has just made.
    mute_ = m;
    Services::Audio().SetMute(EnsureSource(), m);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c) {
    if (c) Services::Audio().PlayOneShot(EnsureSource(), c);
}

void AudioSource::Play() {
    if (!clip) return;
    Services::Audio().Play(EnsureSource(), clip, loop);
    playing_ = true;
}

void AudioSource::Stop() {
    Services::Audio().Stop(EnsureSource());
    playing_ = false;
}

}  // namespace Ostrelle::Common
