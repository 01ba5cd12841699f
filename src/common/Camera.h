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
    // A world rectangle the view keeps whole and centred through every resize (empty: none). The world is
    // drawn between its sides only; the bars beside it show the background colour.
    FloatRect framed;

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
        Fit();
    }
    void Frame(const FloatRect& rect) {
        framed = rect;
        Fit();
    }
    // The framed rectangle in screen pixels; the whole screen when nothing is framed.
    FloatRect FramedPixels() const {
        if (framed.width <= 0 || framed.height <= 0) return {0, 0, float(pixelWidth), float(pixelHeight)};
        const Vec2 lo = WorldToScreenPoint({framed.x, framed.y, 0});
        const Vec2 hi = WorldToScreenPoint({framed.xMax(), framed.yMax(), 0});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Re-centres on the framed rectangle and sizes the view to hold it whole.
    void Fit() {
        if (framed.width <= 0 || framed.height <= 0 || !(aspect > 0)) return;
        position.x = framed.x + framed.width / 2;
        position.y = framed.y + framed.height / 2;
        // Keep the height exactly when it already fits, so a screen of the framed shape sees no rounding.
        const float heightForWidth = framed.width / aspect;
        const float h = heightForWidth > framed.height * 1.000001f ? heightForWidth : framed.height;
        orthographicSize = h / 2;
    }
};

}  // namespace Ostrelle::Common
