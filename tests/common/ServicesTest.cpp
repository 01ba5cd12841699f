#include "common/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Ostrelle::Common;

namespace {

struct RecordingLinks : ILinkOpener {
    std::vector<std::string> opened;
    void OpenURL(const std::string& url) override { opened.push_back(url); }
};

// A service the locator has never heard of: one header is all it takes.
class SilentGreeter;
struct IGreeter {
    using Silent = SilentGreeter;
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};
struct SilentGreeter final : IGreeter {
    std::string Greet() override { return ""; }
};
struct LoudGreeter final : IGreeter {
    std::string Greet() override { return "hello"; }
};

TEST(Services, EveryServiceHasAStandInUntilSetAndAfterReset) {
    Services::Reset();
    EXPECT_EQ(Services::Get<IGreeter>().Greet(), "");
    Services::Store().SetInt("k", 3);
    EXPECT_EQ(Services::Store().GetInt("k"), 3);
    Services::Links().OpenURL("https://example.org/");  // only logged

    // The test keeps its own share of the recorder and can still read it after Reset has made the
    // locator let go.
    auto links = std::make_shared<RecordingLinks>();
    Services::Set<ILinkOpener>(links);
    Services::Set<IGreeter>(std::make_shared<LoudGreeter>());
    Services::Links().OpenURL("https://example.org/a");
    EXPECT_EQ(links->opened, std::vector<std::string>{"https://example.org/a"});
    EXPECT_EQ(Services::Get<IGreeter>().Greet(), "hello");

    Services::Set<IGreeter>(nullptr);
    EXPECT_EQ(Services::Get<IGreeter>().Greet(), "");

    Services::Set<IGreeter>(std::make_shared<LoudGreeter>());
    Services::Reset();
    EXPECT_EQ(Services::Get<IGreeter>().Greet(), "");
    EXPECT_EQ(Services::Store().GetInt("k"), 0);  // a fresh in-memory store
    Services::Links().OpenURL("https://example.org/b");
    EXPECT_EQ(links->opened.size(), 1u);
}

}  // namespace
