/*
 * Checks how SDL mouse and finger events become one pointer with a position in drawable pixels, y
 * counted up from the bottom. Each test builds raw events and hands them to Feed, which translates
 * the whole list before the first frame and then samples the pointer frame by frame. A press and a
 * release queued together therefore show up in successive frames, and the expected values are
 * indexed by frame.
 */
#include "platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Ostrelle::Common;
using Ostrelle::Platform::SdlInput;

// SDL_Event is a union, so coordinates must go into the member that matches the type. For a motion
// event the button argument is ignored.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger coordinates as fractions of the window with y downwards, so 0 to 1 is inside
// and values beyond that are past an edge.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = finger;
    e.tfinger.touchId = touch;
    return e;
}

struct Frame {
    bool down, held, up;
    Vec2 position;
};

// Feeds the events, then reads the pointer over as many frames as given.
std::vector<Frame> Feed(const std::vector<SDL_Event>& events, int frames, SdlInput::Geometry g = {}) {
    // Both objects are new on each call, so no held button or tracked finger carries over between
    // cases.
    SdlInput translator;
    PointerInput input;
    for (const SDL_Event& e : events) translator.Translate(e, g, input);
    std::vector<Frame> out;
    for (int i = 0; i < frames; ++i) {
        input.BeginFrame();
        out.push_back({input.GetDown(), input.GetHeld(), input.GetUp(), input.Position()});
    }
    return out;
}

TEST(SdlInput_Translate, MousePressDragAndReleaseArriveWithYFromTheBottom) {
    const auto f = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 700), Mouse(SDL_MOUSEMOTION, 120, 650),
                         Mouse(SDL_MOUSEBUTTONUP, 130, 600)},
                        3);
    EXPECT_TRUE(f[0].down && f[0].held);
    EXPECT_EQ(f[0].position, Vec2(100.5f, 99.5f));  // 800 - (700 + 0.5)
    EXPECT_TRUE(f[1].up && !f[1].held);
    EXPECT_EQ(f[1].position, Vec2(130.5f, 199.5f));
    EXPECT_FALSE(f[2].down || f[2].held || f[2].up);
}

TEST(SdlInput_Translate, FingerIsThePrimaryPointerInPixels) {
    const auto f = Feed({Finger(SDL_FINGERDOWN, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 0.6f, 0.5f)}, 2);
    EXPECT_TRUE(f[0].down);
    // On the default 450 x 800 geometry, 0.5 * 450 = 225 and 800 - 0.25 * 800 = 600. Unlike the
    // mouse, a finger gets no half-pixel offset.
    EXPECT_EQ(f[0].position, Vec2(225, 600));
    EXPECT_TRUE(f[1].held && !f[1].down);
    EXPECT_EQ(f[1].position, Vec2(270, 400));
}

TEST(SdlInput_Translate, IgnoresWhatIsNotThePrimaryPointer) {
    struct Case {
        const char* label;
        std::vector<SDL_Event> events;
    };
    const std::vector<Case> cases = {
        {"right button", {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)}},
        {"mouse copy of a touch", {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}},
        {"touch copy of the mouse", {Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID)}},
        {"release without a press", {Mouse(SDL_MOUSEBUTTONUP, 10, 10), Finger(SDL_FINGERUP, 0.5f, 0.5f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto f = Feed(c.events, 1);
        EXPECT_FALSE(f[0].down || f[0].held || f[0].up);
    }
}

TEST(SdlInput_Translate, SecondFingerNeitherPressesNorReleasesNorMoves) {
    const auto f = Feed({Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1), Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2),
                         Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 2), Finger(SDL_FINGERUP, 0.9f, 0.9f, 2)},
                        2);
    EXPECT_TRUE(f[0].down);
    EXPECT_TRUE(f[1].held && !f[1].up);
    // Still the first finger's place: 0.1 * 450 = 45 and 800 - 0.1 * 800 = 720.
    EXPECT_EQ(f[1].position, Vec2(45, 720));
}

// A page's canvas is not the whole screen: a finger can slide past its edge, into a safe-area margin or
// off the page, and the browser keeps reporting it there until it lifts.
TEST(SdlInput_Translate, FingerLeavingTheCanvasReleasesAtTheEdgeAndIsDoneWith) {
    struct Case {
        const char* edge;
        float x, y;
        Vec2 release;
    };
    // The release point is clamped to the canvas: y = 1.3 counts as 1, which is 0 from the bottom.
    const Case cases[] = {
        {"bottom", 0.5f, 1.3f, {225, 0}},
        {"left", -0.2f, 0.5f, {0, 400}},
        {"top right", 1.1f, -0.1f, {450, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // Finger 1 comes back inside and finger 2 taps while finger 1 is still touching; neither
        // may press. Only after finger 1 lifts does finger 3 start a new press, seen in frame 2.
        const auto f = Feed({Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Finger(SDL_FINGERMOTION, c.x, c.y, 1),
                             Finger(SDL_FINGERMOTION, 0.5f, 0.6f, 1), Finger(SDL_FINGERDOWN, 0.2f, 0.2f, 2),
                             Finger(SDL_FINGERUP, 0.2f, 0.2f, 2), Finger(SDL_FINGERUP, 0.5f, 0.6f, 1),
                             Finger(SDL_FINGERDOWN, 0.25f, 0.75f, 3)},
                            4);
        EXPECT_TRUE(f[0].down);
        EXPECT_TRUE(f[1].up && !f[1].held) << "the swipe ends as the finger leaves";
        EXPECT_EQ(f[1].position, c.release);
        EXPECT_TRUE(f[2].down) << "a new finger steers once the one that left is lifted";
        EXPECT_EQ(f[2].position, Vec2(112.5f, 200));
        EXPECT_TRUE(f[3].held && !f[3].up);
    }
}

TEST(SdlInput_Translate, WindowUnitsAreScaledToDrawablePixels) {
    SdlInput::Geometry g;
    g.windowWidth = 450;
    g.windowHeight = 800;
    g.pixelWidth = 900;
    g.pixelHeight = 1600;
    const auto f = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 0, 0)}, 1, g);
    // The half-pixel offset is added before scaling: (0 + 0.5) * 2 = 1, and 1600 - 1 = 1599.
    EXPECT_EQ(f[0].position, Vec2(1, 1599));
}

}  // namespace
