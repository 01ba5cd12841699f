/*
 * Checks the assert macro itself, then two entry points that depend on it to stop bad calls.
 * Failures are observed as death tests, which run the statement in a child process and match its
 * error output.
 */
#include "common/Assert.h"

#include <gtest/gtest.h>

#include "common/Scene.h"
#include "common/SceneObject.h"
#include "flow/GameManager.h"

namespace {

#if !defined(NDEBUG) || defined(TARVIX_ASSERTS)
constexpr bool kAssertsOn = true;
#else
constexpr bool kAssertsOn = false;
#endif

TEST(TarvixAssert, AHoldingConditionIsEvaluatedOnceABrokenOneStopsNamingIt) {
    // With asserts compiled out nothing would die, so the death tests could not pass.
    if (!kAssertsOn) GTEST_SKIP() << "asserts are compiled out of this build";
    int evaluated = 0;
    TARVIX_ASSERT(++evaluated == 1, "holds");
    EXPECT_EQ(evaluated, 1);
    // The pattern is a regular expression, hence the escaped parentheses around the condition's
    // text.
    EXPECT_DEATH(TARVIX_ASSERT(evaluated == 2, "the count is off"),
                 "assertion failed: the count is off \\(evaluated == 2\\)");
}

TEST(TarvixAssert, EntryPointsRefuseWhatTheyWouldOtherwiseReadOutOfBounds) {
    if (!kAssertsOn) GTEST_SKIP() << "asserts are compiled out of this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Ostrelle::Common::Scene scene;
            scene.CreateObject("parent")->Child(0);
        },
        "child index out of range");
    EXPECT_DEATH(
        {
            Ostrelle::Common::Scene scene;
            scene.CreateObject("controller")
                ->AddComponent<Ostrelle::Tarvix::GameManager>()
                ->GetBlockFromPool(0);
        },
        "the pools are not in the scene");
}

}  // namespace
