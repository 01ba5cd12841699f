// The effects player: hit, coin and game-over one-shots on one source whose mute is the sound setting.
#pragma once

#include <memory>

#include "common/Audio.h"
#include "common/Component.h"

namespace Ostrelle::Tarvix {

class Sound : public Common::Component {
public:
    static inline Sound* instance = nullptr;

    Common::AudioSource* audioSource = nullptr;
    // Kept across scene changes; the runtime has one scene, so this records the intent for a second one.
    bool dontDestroyOnLoad = false;
    std::shared_ptr<const Common::AudioClip> hit_sound;
    std::shared_ptr<const Common::AudioClip> coin_sound;
    std::shared_ptr<const Common::AudioClip> over_sound;

    ~Sound() override;
    void Awake() override;
    void PlayHitSound();
    void PlayCoinSound();
    void PlayOverSound();
    void Mute();
    void UnMute();
};

}  // namespace Ostrelle::Tarvix
