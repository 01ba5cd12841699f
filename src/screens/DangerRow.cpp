#include "screens/DangerRow.h"

#include <algorithm>
#include <cmath>

#include "common/Scene.h"
#include "common/Time.h"
#include "flow/GameManager.h"
#include "launcher/Player.h"
#include "screens/LookSprite.h"
#include "screens/PlayfieldEdges.h"

namespace Ostrelle::Tarvix {

using namespace Common;

DangerRow::~DangerRow() {
    if (instance == this) instance = nullptr;
}

void DangerRow::Awake() {
    instance = this;
    // Over the playfield's backdrop, under the walls and every brick.
    band_ = LookSprite(Object(), "DangerBand", Shape::Rect, -60);
    edge_ = LookSprite(Object(), "DangerEdge", Shape::Rect, -59);
}

void DangerRow::Clear() {
    danger_ = false;
    // Judged as it stands: the lost grid is not judged again.
    judged_ = true;
    if (const GameManager* gm = GameManager::instance) {
        turn_ = gm->nTurn;
        objects_ = gm->gameObjsList.size();
    }
    band_->Object().SetActive(false);
    edge_->Object().SetActive(false);
}

void DangerRow::Update() {
    GameManager* gm = GameManager::instance;
    const Player* player = gm ? gm->player : nullptr;
    if (!player || gm->gameObjsList.empty()) {
        danger_ = judged_ = false;
    } else if (player->Listening() || player->InFlight()) {
        // The grid stands still from the hand-over to the next slide; a brick that breaks may end the danger.
        if (!judged_ || turn_ != gm->nTurn || objects_ != gm->gameObjsList.size()) {
            danger_ = gm->CheckLoose();
            judged_ = true;
            turn_ = gm->nTurn;
            objects_ = gm->gameObjsList.size();
        }
    }
    const std::optional<PlayfieldEdges> edges = PlayfieldEdges::Of(gm);
    const bool shown = danger_ && edges;
    band_->Object().SetActive(shown);
    edge_->Object().SetActive(shown);
    if (!shown) {
        clock_ = 0;
        return;
    }
    clock_ += Time::deltaTime();
    const float wave = 0.5f - 0.5f * std::cos(clock_ * 2 * kPi / period);
    const float alpha = faintest + (strongest - faintest) * wave;
    const float s = edges->step;
    band_->color = {color.r, color.g, color.b, alpha};
    // From the floor's face to the top of the last row, which the launcher stands in.
    const float top = std::max(edges->lastRowTop, edges->floor + s * 0.5f);
    band_->Object().SetWorldPosition({edges->CentreX(), (edges->floor + top) / 2, 0});
    band_->Object().SetLocalScale({edges->Width(), top - edges->floor, 1});
    edge_->color = {color.r, color.g, color.b, std::min(1.0f, alpha * 2.2f)};
    edge_->Object().SetWorldPosition({edges->CentreX(), top, 0});
    edge_->Object().SetLocalScale({edges->Width(), s * 0.06f, 1});
}

}  // namespace Ostrelle::Tarvix
