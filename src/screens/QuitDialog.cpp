#include "screens/QuitDialog.h"

#include "common/Log.h"
#include "common/Scene.h"
#include "common/UiRect.h"
#include "screens/GameOverUIManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

QuitDialog::~QuitDialog() {
    if (instance == this) instance = nullptr;
}

void QuitDialog::Awake() { instance = this; }

void QuitDialog::Back() {
    // Only with nothing open does the key ask about leaving; here it means stay.
    if (!GetScene().dialogs.Back()) UIShow();
}

bool QuitDialog::GameInProgress() {
    // With no game-over manager or no panel on it, a game counts as in progress.
    const GameOverUIManager* over = GameOverUIManager::instance;
    return !(over && over->UI && over->UI->ActiveSelf());
}

void QuitDialog::UIShow() {
    if (!UI) return;
    const bool saved = GameInProgress();
    if (Body) Body->SetActive(saved);
    // Without the body the buttons close up under the title: no empty band where the line would be.
    if (Card) Card->sizeDelta.y = saved ? kCardHeight : kCardHeight - kBodyHeight;
    UI->SetActive(true);
    GetScene().dialogs.Push(*UI, true, [this] { Stay(); });
}

void QuitDialog::UIHide() {
    if (!UI) return;
    UI->SetActive(false);
    GetScene().dialogs.Pop(*UI);
}

bool QuitDialog::IsOpen() const { return UI && GetScene().dialogs.IsOpen(*UI); }

void QuitDialog::Stay() { UIHide(); }

void QuitDialog::Quit() {
    Log::Info("leaving the game at the player's request");
    quitChosen_ = true;
}

}  // namespace Ostrelle::Tarvix
