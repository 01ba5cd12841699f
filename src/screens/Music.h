// The background music player: one randomly chosen track per run of the app.
#pragma once

#include <memory>
#include <vector>

#include "common/Audio.h"
#include "common/Component.h"

namespace Ostrelle::Tarvix {

class Music : public Common::Component {
public:
    static inline Music* instance = nullptr;

    Common::AudioSource* audioSource = nullptr;
    // Kept across scene changes; the runtime has one scene, so this records the intent for a second one.
    bool dontDestroyOnLoad = false;
    std::vector<std::shared_ptr<const Common::AudioClip>> BGM;

    ~Music() override;
    void Awake() override;
    void ReSetBGM();
    void Mute();
    void UnMute();
};

}  // namespace Ostrelle::Tarvix
