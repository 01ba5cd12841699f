// The tags by which objects recognise one another on contact and in ray casts. Compared case-sensitively.
#pragma once

#include <string>

namespace Ostrelle::Tarvix {

struct Constants {
    static inline const std::string BALL_TAG = "Ball";
    static inline const std::string FLOOR_TAG = "Floor";
    static inline const std::string HITABLE_TAG = "Hitable";
    static inline const std::string PICKABLE_TAG = "Pickable";
};

// Collision layers: balls cast against everything but their own layer; the loss probe skips bricks and
// pickups.
constexpr int BALL_LAYER = 8;
constexpr int BRICK_LAYER = 9;
constexpr int PICKUP_LAYER = 10;

}  // namespace Ostrelle::Tarvix
