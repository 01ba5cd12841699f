#include "screens/Sound.h"

#include "common/SceneObject.h"
#include "common/Scene.h"
#include "common/Services.h"

namespace Ostrelle::Tarvix {

using namespace Common;

Sound::~Sound() {
    if (instance == this) instance = nullptr;
}

void Sound::Awake() {
    if (instance && instance != this) {
        GetScene().Destroy(&Object());
        return;
    }
    instance = this;
    dontDestroyOnLoad = true;
    if (!audioSource) audioSource = Object().GetComponent<AudioSource>();
    if (!audioSource) audioSource = Object().AddComponent<AudioSource>();
    if (Services::Store().GetInt("Sound", 1) == 0) audioSource->SetMute(true);
}

void Sound::PlayHitSound() {
    if (audioSource) audioSource->PlayOneShot(hit_sound);
}

void Sound::PlayCoinSound() {
    if (audioSource) audioSource->PlayOneShot(coin_sound);
}

void Sound::PlayOverSound() {
    if (audioSource) audioSource->PlayOneShot(over_sound);
}

void Sound::Mute() {
    if (audioSource) audioSource->SetMute(true);
}

void Sound::UnMute() {
    if (audioSource) audioSource->SetMute(false);
}

}  // namespace Ostrelle::Tarvix
