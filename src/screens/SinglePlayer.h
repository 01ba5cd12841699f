// The start both audio players share: the first one created stays for the whole run; a later duplicate
// removes its own object. The survivor gets its source and applies the stored mute setting.
#pragma once

#include <string>

#include "common/Audio.h"
#include "common/Scene.h"
#include "common/SceneObject.h"
#include "common/Services.h"

namespace Ostrelle::Tarvix {

// True when player is now T::instance; false when it was a duplicate and is going away.
template <class T>
bool ClaimSinglePlayer(T& player, const std::string& muteKey) {
    if (T::instance && T::instance != &player) {
        player.GetScene().Destroy(&player.Object());
        return false;
    }
    T::instance = &player;
    player.dontDestroyOnLoad = true;
    if (!player.audioSource)
        player.audioSource = player.Object().template GetComponent<Common::AudioSource>();
    if (!player.audioSource)
        player.audioSource = player.Object().template AddComponent<Common::AudioSource>();
    if (Common::Services::Store().GetInt(muteKey, 1) == 0) player.audioSource->SetMute(true);
    return true;
}

}  // namespace Ostrelle::Tarvix
