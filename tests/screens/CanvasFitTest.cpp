#include "screens/CanvasFit.h"

#include <gtest/gtest.h>

#include "common/CanvasScaler.h"
#include "common/Scene.h"

using namespace Ostrelle::Common;
using Tamberly::Plus::CanvasFit;

namespace {

struct FitCase {
    int w, h;
    float match;
};

// Reference 1080 x 1920 (ratio 1.7778): as tall or taller fits the width, relatively wider fits the height.
TEST(CanvasFit, PicksTheMatchFromTheScreenShape) {
    const FitCase cases[] = {
        {1080, 1920, 0}, {450, 800, 0},   {720, 1280, 0},   // equal aspect: width
        {1440, 3120, 0}, {1080, 2400, 0},                   // taller: width
        {768, 1024, 1},  {1080, 1800, 1}, {1920, 1080, 1},  // wider: height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Scene scene;
        scene.camera.Resize(c.w, c.h);
        SceneObject* root = scene.CreateObject("GameCanvas");
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = 0.5f;
        auto* fit = root->AddComponent<CanvasFit>();
        scene.WakeAll();
        EXPECT_EQ(fit->GameCanvas, scaler);
        EXPECT_FLOAT_EQ(fit->SystemNum, float(c.h) / float(c.w));
        EXPECT_FLOAT_EQ(fit->CanvasNum, 1920.0f / 1080.0f);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    }
}

// A resized window is fitted again, like a fresh start at its new shape; a match set by hand holds until
// then.
TEST(CanvasFit, FollowsEveryResizeAndOffersBothSetters) {
    Scene scene;
    scene.camera.Resize(768, 1024);
    SceneObject* root = scene.CreateObject("GameCanvas");
    auto* scaler = root->AddComponent<CanvasScaler>();
    auto* fit = root->AddComponent<CanvasFit>();
    scene.WakeAll();
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    scene.camera.Resize(450, 800);
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);
    EXPECT_FLOAT_EQ(fit->SystemNum, 800.0f / 450.0f);
    fit->SetMatch1();
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1) << "no resize, so the hand-set match holds";
    fit->SetMatch0();
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);
    scene.camera.Resize(1280, 720);
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
}

TEST(CanvasFit, WithoutAScalerItDoesNothing) {
    Scene scene;
    auto* fit = scene.CreateObject("NoScaler")->AddComponent<CanvasFit>();
    scene.WakeAll();
    EXPECT_EQ(fit->GameCanvas, nullptr);
    fit->SetMatch1();  // no crash
}

}  // namespace
