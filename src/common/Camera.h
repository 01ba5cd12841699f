// The orthographic main camera. Screen coordinates are pixels with y measured from the bottom edge.
#pragma once

#include "common/Math.h"

namespace Ostrelle::Common {

struct Camera {
    float orthographicSize = 5;   // half of the visible height, in world units
    float aspect = 9.0f / 16.0f;  // width / height
    Vec3 position;
    int pixelWidth = 450;
    int pixelHeight = 800;
    Rgba background = Rgba::Hex(0x14161F);

    FloatRect VisibleRect() const {
        const float h = 2 * orthographicSize;
        const float w = h * aspect;
        return {position.x - w / 2, position.y - h / 2, w, h};
    }
    Vec3 ScreenToWorldPoint(const Vec3& screen) const {
        const FloatRect r = VisibleRect();
        return {r.x + screen.x / float(pixelWidth) * r.width, r.y + screen.y / float(pixelHeight) * r.height,
                0};
    }
    Vec2 WorldToScreenPoint(const Vec3& world) const {
        const FloatRect r = VisibleRect();
        return {(world.x - r.x) / r.width * float(pixelWidth),
                (world.y - r.y) / r.height * float(pixelHeight)};
    }
    // Pixels per world unit, vertically.
    float PixelsPerUnit() const { return float(pixelHeight) / (2 * orthographicSize); }
    void Resize(int width, int height) {
        pixelWidth = width;
        pixelHeight = height;
        aspect = float(width) / float(height);
    }
};

}  // namespace Ostrelle::Common
