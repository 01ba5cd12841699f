// The game-over screen: final score, best score, replay, a rewarded video, sharing and the maker's page.
// Each showing advances a per-run count of game-over screens, stored for the cross-promotion panel.
#pragma once

#include <string>

#include "common/Component.h"
#include "common/SceneObject.h"
#include "common/UiText.h"

namespace Ostrelle::Tarvix {

class GameOverUIManager : public Common::Component {
public:
    static inline GameOverUIManager* instance = nullptr;

    // Set by the layout.
    Common::SceneObject* UI = nullptr;
    Common::SceneObject* ShareBtnAndroid = nullptr;
    Common::SceneObject* ShareBtniOS = nullptr;
    Common::SceneObject* RewardButton = nullptr;
    Common::UiText* BestScoreTxt = nullptr;
    Common::UiText* CurrentScoreTxt = nullptr;
    // The maker's web page; the layout sets it only to a web link, and More opens nothing while it is empty.
    std::string makerPage;

    ~GameOverUIManager() override;
    void Awake() override;

    void SetBestScore(int score);
    void SetCurrentScore(int score);
    void UIShow();
    void UIHide();

    // Buttons.
    void ShowRewardVideo();
    void Repaly();
    void More();

private:
    int GameTime = 0;  // game-over screens shown since the app started; never loaded from the store
};

}  // namespace Ostrelle::Tarvix
