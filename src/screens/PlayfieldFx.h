// The playfield's answers to the player's actions: a brick that breaks bursts into fading pieces of its own
// colour, a pickup that is collected floats an outlined "+1" inside its own cell, so no brick's number
// under it is covered. Every piece and label is made once at the start and reused, so a
// busy volley allocates nothing. Purely a look: it draws no random numbers and touches no game state.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/SceneObject.h"
#include "common/Sprite.h"

namespace Ostrelle::Tarvix {

class PlayfieldFx : public Common::Component {
public:
    static inline PlayfieldFx* instance = nullptr;

    int piecesPerBurst = 14;
    int pieceCount = 168;  // twelve bursts at once; a thirteenth takes the oldest pieces
    int floatCount = 12;
    float pieceLife = 0.45f;
    float floatLife = 0.7f;

    ~PlayfieldFx() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // A burst of pieces of this colour from a brick's centre; size is the grid step.
    void Burst(Common::Vec3 at, Common::Rgba color, float size);
    // "+1" rising from a collected pickup's cell centre to the top of that cell; size is the grid step.
    void FloatUp(Common::Vec3 at, Common::Rgba color, float size);

    int LivePieces() const;
    int LiveFloats() const;
    const std::vector<Common::SceneObject*>& PieceObjects() const { return pieceObjects_; }

private:
    struct Piece {
        Common::SpriteRenderer* sprite = nullptr;
        Common::Vec3 velocity;
        Common::Vec3 startScale;
        Common::Rgba color;
        float life = 0, maxLife = 1;
    };
    struct Float {
        Common::TextLabel* label = nullptr;
        Common::Rgba color;
        float life = 0, maxLife = 1, rise = 0, startY = 0;
    };
    void MakePool();

    std::vector<Piece> pieces_;
    std::vector<Float> floats_;
    std::vector<Common::SceneObject*> pieceObjects_;
    std::size_t nextPiece_ = 0, nextFloat_ = 0;
    unsigned bursts_ = 0;
};

}  // namespace Ostrelle::Tarvix
