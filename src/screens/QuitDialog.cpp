#include "screens/QuitDialog.h"

#include "common/Log.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

using namespace Common;

QuitDialog::~QuitDialog() {
    if (instance == this) instance = nullptr;
}

void QuitDialog::Awake() { instance = this; }

void QuitDialog::Back() {
    if (IsOpen())
        Stay();
    else
        UIShow();
}

void QuitDialog::UIShow() {
    if (!UI) return;
    UI->SetActive(true);
    GetScene().dialogs.Push(*UI, true);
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
