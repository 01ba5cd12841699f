// Shared set-up for the SDL tests: a headless app (450 x 800, camera half-height 5, so 80 pixels per unit
// with the origin at pixel (225, 400)) and helpers to place sprites and read pixels by world position.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "common/Scene.h"
#include "common/Services.h"
#include "common/Sprite.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"

namespace TarvixTest {

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;

// Opaque black, so a pixel nothing has drawn on reads 0 in red, green and blue.
inline constexpr Rgba kBackground = {0.0f, 0.0f, 0.0f, 1.0f};

class SdlSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        SdlAppConfig config;
        config.headless = true;
        app = SdlApp::Open(config);
        // A failed open ends SetUp here with scene still null; gtest then skips the test body but
        // still runs TearDown, where resetting null pointers does nothing.
        ASSERT_NE(app, nullptr);
        scene = std::make_unique<Scene>();
        scene->camera.Resize(app->Width(), app->Height());
        scene->camera.background = kBackground;
    }
    void TearDown() override {
        scene.reset();
        app.reset();
    }

    SceneObject* Sprite(const char* name, Shape shape, Vec3 position, Vec3 scale, Rgba color, int order = 0,
                        SceneObject* parent = nullptr) {
        SceneObject* obj = scene->CreateObject(name, parent);
        obj->SetLocalPosition(position);
        obj->SetLocalScale(scale);
        auto* s = obj->AddComponent<SpriteRenderer>();
        s->shape = shape;
        s->color = color;
        s->order = order;
        return obj;
    }

    RgbaImage Draw() {
        app->Render(*scene);
        return app->ReadFrame();
    }

    // The pixel under a world point.
    std::array<std::uint8_t, 4> At(const RgbaImage& img, float wx, float wy) const {
        // The camera counts screen y upwards while image rows run down, so y is flipped: world (0,
        // 3) is at screen y 640, which is row 160 of 800. This matches the frame because SetUp
        // sizes the camera to the app.
        const Vec2 s = scene->camera.WorldToScreenPoint({wx, wy, 0});
        return img.At(int(std::floor(s.x)), int(std::floor(float(img.height) - s.y)));
    }

    // Compares red, green and blue only; alpha is ignored. Wanted channels round to the nearest
    // byte: 0.2 becomes 51, so 49 to 53 pass at the default tolerance.
    static bool Near(std::array<std::uint8_t, 4> px, Rgba c, int tolerance = 2) {
        const int want[3] = {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(px[i]) - want[i]) > tolerance) return false;
        return true;
    }

    std::unique_ptr<SdlApp> app;
    std::unique_ptr<Scene> scene;
};

}  // namespace TarvixTest
