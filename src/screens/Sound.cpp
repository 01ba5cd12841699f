/*
 * Plays the effect clips as one-shots on the source that ClaimSinglePlayer finds or adds during
 * Awake. Until a source is set, the play and mute calls do nothing.
 */
#include "screens/Sound.h"

#include "screens/SinglePlayer.h"

namespace Ostrelle::Tarvix {

using namespace Common;

Sound::~Sound() {
    // A duplicate is destroyed while the survivor is registered, so only the registered player may
    // clear the pointer.
    if (instance == this) instance = nullptr;
}

void Sound::Awake() { ClaimSinglePlayer(*this, "Sound"); }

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
