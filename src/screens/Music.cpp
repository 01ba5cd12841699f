#include "screens/Music.h"

#include "screens/SinglePlayer.h"

#include "common/Log.h"
#include "common/Random.h"

namespace Ostrelle::Tarvix {

using namespace Common;

Music::~Music() {
    if (instance == this) instance = nullptr;
}

void Music::Awake() {
    if (ClaimSinglePlayer(*this, "Music")) ReSetBGM();
}

void Music::ReSetBGM() {
    if (!audioSource) return;
    audioSource->Stop();
    if (BGM.empty()) {
        Log::Debug("no background tracks: music stays silent");
        return;
    }
    const int index = Random::Range(0, int(BGM.size()));
    // A forced draw in a test could be anything; a real one is always in range.
    if (index < 0 || index >= int(BGM.size())) return;
    audioSource->clip = BGM[std::size_t(index)];
    audioSource->Play();
}

void Music::Mute() {
    if (audioSource) audioSource->SetMute(true);
}

void Music::UnMute() {
    if (audioSource) audioSource->SetMute(false);
}

}  // namespace Ostrelle::Tarvix
