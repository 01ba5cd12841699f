#include "screens/RecallManager.h"

#include "flow/GameManager.h"
#include "screens/FirstVolleyHint.h"

namespace Ostrelle::Tarvix {

RecallManager::~RecallManager() {
    if (instance == this) instance = nullptr;
}

void RecallManager::Awake() { instance = this; }

void RecallManager::UIShow() {
    if (UI) UI->SetActive(true);
}

void RecallManager::UIHide() {
    if (UI) UI->SetActive(false);
}

void RecallManager::RecallData() {
    UIHide();
    // A game worth continuing has had its volleys: the first game's lesson is not for this player.
    if (FirstVolleyHint::instance) FirstVolleyHint::instance->Passed();
    if (GameManager::instance) GameManager::instance->ResetGameFromData();
}

void RecallManager::NewGame() {
    UIHide();
    if (GameManager::instance) GameManager::instance->ReStartGame();
}

}  // namespace Ostrelle::Tarvix
