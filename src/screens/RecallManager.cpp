/*
 * Shows the resume prompt and passes the player's choice to GameManager. Either choice closes the
 * prompt first; without a GameManager, closing it is all that happens.
 */
#include "screens/RecallManager.h"

#include "flow/GameManager.h"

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
    if (GameManager::instance) GameManager::instance->ResetGameFromData();
}

void RecallManager::NewGame() {
    UIHide();
    if (GameManager::instance) GameManager::instance->ReStartGame();
}

}  // namespace Ostrelle::Tarvix
