#include "screens/PlayfieldFx.h"

#include <cmath>
#include <string>

#include "common/Scene.h"
#include "common/Time.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
// The playfield's dark, so the "+1" reads on a brick's colour and on the empty field alike.
constexpr Rgba kFloatRim = Rgba::Hex(0x10131C);
// The "+1"'s height, and how far its centre rises, in grid steps: its top reaches the cell's top edge and no
// further, where the next brick's number would begin.
constexpr float kFloatHeight = 0.46f;
constexpr float kFloatStart = -0.06f;
constexpr float kFloatTop = 0.5f - kFloatHeight / 2;
}  // namespace

// Awake takes over instance unconditionally, so an older object must not clear a newer one's
// claim.
PlayfieldFx::~PlayfieldFx() {
    if (instance == this) instance = nullptr;
}

void PlayfieldFx::Awake() { instance = this; }

void PlayfieldFx::Start() { MakePool(); }

void PlayfieldFx::MakePool() {
    if (!pieces_.empty()) return;
    Scene& scene = GetScene();
    pieces_.resize(std::size_t(pieceCount));
    for (Piece& p : pieces_) {
        SceneObject* o = scene.CreateObject("Piece", &Object());
        p.sprite = o->AddComponent<SpriteRenderer>();
        p.sprite->shape = Shape::RoundedRect;
        p.sprite->cornerRadius = 0.3f;
        p.sprite->order = 20;  // over the bricks and their numbers
        o->SetActive(false);
        pieceObjects_.push_back(o);
    }
    floats_.resize(std::size_t(floatCount));
    for (Float& f : floats_) {
        SceneObject* o = scene.CreateObject("PlusOne", &Object());
        f.label = o->AddComponent<TextLabel>();
        f.label->text = "+1";
        f.label->bold = true;
        f.label->order = 21;  // after every brick's number
        f.label->outline = kFloatRim;
        o->SetActive(false);
    }
}

void PlayfieldFx::Burst(Vec3 at, Rgba color, float size) {
    MakePool();
    if (pieces_.empty()) return;
    // Evenly spread, each burst turned by the golden angle so that neighbours do not look stamped.
    const float turn = float(bursts_++) * 2.39996f;
    for (int k = 0; k < piecesPerBurst; ++k) {
        Piece& p = pieces_[nextPiece_];
        nextPiece_ = (nextPiece_ + 1) % pieces_.size();
        const float a = turn + 2 * kPi * float(k) / float(piecesPerBurst);
        const float speed = size * (1.5f + 0.8f * float((k * 5) % 3) / 2);
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed + size * 1.2f, 0};
        // Three sizes, the largest a quarter of the brick, so the break reads as the brick coming apart.
        p.startScale = Vec3{0.26f, 0.26f, 1} * (size * (1 - 0.22f * float(k % 3)));
        // The brick's own colour; every third piece a shade lighter, so the burst keeps an edge on the field.
        p.color = k % 3 == 2 ? Rgba::Lerp(color, {1, 1, 1, color.a}, 0.3f) : color;
        p.maxLife = p.life = pieceLife * (0.8f + 0.2f * float(k % 3));
        SceneObject& o = p.sprite->Object();
        o.SetWorldPosition({at.x + std::cos(a) * size * 0.2f, at.y + std::sin(a) * size * 0.2f, 0});
        o.SetLocalScale(p.startScale);
        p.sprite->color = p.color;
        o.SetActive(true);
    }
}

void PlayfieldFx::FloatUp(Vec3 at, Rgba color, float size) {
    MakePool();
    if (floats_.empty()) return;
    Float& f = floats_[nextFloat_];
    nextFloat_ = (nextFloat_ + 1) % floats_.size();
    f.color = color;
    f.maxLife = f.life = floatLife;
    f.rise = size * (kFloatTop - kFloatStart);
    f.startY = at.y + size * kFloatStart;
    f.label->height = size * kFloatHeight;
    f.label->color = color;
    SceneObject& o = f.label->Object();
    o.SetWorldPosition({at.x, f.startY, 0});
    o.SetActive(true);
}

void PlayfieldFx::Update() {
    const float dt = Time::deltaTime();
    for (Piece& p : pieces_) {
        if (p.life <= 0) continue;
        SceneObject& o = p.sprite->Object();
        p.life -= dt;
        if (p.life <= 0) {
            o.SetActive(false);
            continue;
        }
        const float left = p.life / p.maxLife;
        p.velocity.y -= 9.0f * p.startScale.x * dt * 4;  // a little weight: the pieces arc down as they fade
        o.SetWorldPosition(o.WorldPosition() + p.velocity * dt);
        o.SetLocalScale(p.startScale * (0.4f + 0.6f * left));
        // Whole for the first half of its life, so the burst shows the brick's colour, then fading out.
        p.sprite->color = {p.color.r, p.color.g, p.color.b, p.color.a * std::min(1.0f, 2 * left)};
    }
    for (Float& f : floats_) {
        if (f.life <= 0) continue;
        SceneObject& o = f.label->Object();
        f.life -= dt;
        if (f.life <= 0) {
            o.SetActive(false);
            continue;
        }
        const float left = f.life / f.maxLife;
        // Quickly up, then slowing into the cell's top edge.
        const float done = 1 - left;
        const Vec3 p = o.WorldPosition();
        o.SetWorldPosition({p.x, f.startY + f.rise * (1 - (1 - done) * (1 - done)), p.z});
        // Full strength for the first half, then fading.
        f.label->color = {f.color.r, f.color.g, f.color.b, f.color.a * std::min(1.0f, left * 2)};
    }
}

int PlayfieldFx::LivePieces() const {
    int n = 0;
    for (const Piece& p : pieces_) n += p.life > 0 ? 1 : 0;
    return n;
}

int PlayfieldFx::LiveFloats() const {
    int n = 0;
    for (const Float& f : floats_) n += f.life > 0 ? 1 : 0;
    return n;
}

}  // namespace Ostrelle::Tarvix
