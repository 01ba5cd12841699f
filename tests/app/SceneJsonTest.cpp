/*
 * Checks the JSON text made from a scene in two ways: exact fragments pin the escaping, field
 * order and spacing, and a separate validity check covers the text as a whole. Scenes are built in
 * memory, written out and searched as strings, so a change of layout in the writer shows up here
 * even if the result is still valid JSON. The last test turns the validity checker on known good
 * and bad texts, because the other tests rely on its verdict.
 */
#include "app/SceneJson.h"

#include <gtest/gtest.h>

#include "JsonCheck.h"
#include "common/Physics2D.h"

namespace {

using namespace Ostrelle::Common;
using Ostrelle::Tarvix::SceneJson;
using TarvixTest::JsonCheck;

TEST(SceneJson_Quote, EscapesWhatJsonRequires) {
    struct Case {
        std::string_view in, out;
    };
    // Quotes, backslashes, line breaks and tabs get short escapes, other control characters the
    // four-digit form, and non-ASCII letters pass through unchanged.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nbreak\ttab", "\"line\\nbreak\\ttab\""},
        {std::string_view("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {"(Clone) über", "\"(Clone) über\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneJson::Quote(c.in), c.out) << c.in;
        EXPECT_TRUE(JsonCheck::Valid(SceneJson::Quote(c.in))) << c.in;
    }
}

TEST(SceneJson_Write, ListsTheTreeWithTransformsFlagsAndBoxSizes) {
    Scene scene;
    // The quotes in the name show that Write escapes names too.
    SceneObject* grid = scene.CreateObject("Grid \"main\"");
    grid->SetLocalPosition({1, 2, 0});
    grid->tag = "Hitable";
    grid->layer = 9;
    SceneObject* brick = scene.CreateObject("Brick(Clone)", grid);
    // Local to the grid at (1, 2), so the world position expected below is (1 + 0.5, 2 - 1) =
    // (1.5, 1).
    brick->SetLocalPosition({0.5f, -1, 0});
    brick->SetLocalScale({0.25f, 0.5f, 1});
    brick->AddComponent<BoxCollider2D>()->size = {0.9f, 0.8f};
    // An inactive object must still be listed, with its flag false.
    brick->SetActive(false);
    scene.CreateObject("Floor");

    const std::string json = SceneJson::Write(scene);
    EXPECT_TRUE(JsonCheck::Valid(json)) << json;
    EXPECT_NE(
        json.find("\"name\": \"Grid \\\"main\\\"\", \"tag\": \"Hitable\", \"layer\": 9, \"active\": true, "
                  "\"position\": [1, 2, 0]"),
        std::string::npos)
        << json;
    // World position through the parent; the local scale as it is; the collider's size.
    EXPECT_NE(json.find("\"name\": \"Brick(Clone)\", \"tag\": \"\", \"layer\": 0, \"active\": false, "
                        "\"position\": [1.5, 1, 0], \"scale\": [0.25, 0.5, 1], \"colliderSize\": [0.9, 0.8], "
                        "\"children\": []"),
              std::string::npos)
        << json;
    // A root's whole subtree comes before the next root.
    EXPECT_LT(json.find("Brick(Clone)"), json.find("Floor"));
    // The search starts at Floor, past the brick's entry, so it shows that an object without a
    // collider gets no size field.
    EXPECT_EQ(json.find("colliderSize", json.find("Floor")), std::string::npos);
}

TEST(SceneJson_Write, EmptySceneAndOddNumbersStayValid) {
    Scene scene;
    EXPECT_TRUE(JsonCheck::Valid(SceneJson::Write(scene)));
    SceneObject* o = scene.CreateObject("odd");
    // JSON has no literal for infinity or NaN, and a tiny value may be printed with an exponent.
    // Only validity is asserted, not which replacement is written.
    o->SetLocalScale({std::numeric_limits<float>::infinity(), std::nanf(""), 1e-7f});
    const std::string json = SceneJson::Write(scene);
    EXPECT_TRUE(JsonCheck::Valid(json)) << json;
}

TEST(JsonCheck_Self, RejectsBrokenText) {
    // Each text breaks a different rule, among them a trailing comma, a missing colon, an unknown
    // escape, a leading zero and text after the end.
    for (std::string_view bad : {"", "{", "[1,]", "{\"a\" 1}", "\"\\x\"", "01", "[1 2]", "{\"a\":1}x", "nul"})
        EXPECT_FALSE(JsonCheck::Valid(bad)) << bad;
    for (std::string_view good :
         {"{}", "[]", "[1, -2.5e3, true, null, \"x\\u00e9\"]", "{\"a\": {\"b\": []}}"})
        EXPECT_TRUE(JsonCheck::Valid(good)) << good;
}

}  // namespace
