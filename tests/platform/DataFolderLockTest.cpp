// The data folder's lock: a copy that plays keeps a second one out at once, a copy that is ending is waited
// for, and a lock lasts exactly as long as its holder.
#include "platform/store/DataFolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/Processes.h"

using Ostrelle::Platform::DataFolderLock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

TEST(DataFolderLock, APlayingHolderIsRefusedAtOnceAnEndingOneIsWaitedFor) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("folder-lock");
    auto first = DataFolderLock::Take(dir.string(), 0ms);
    ASSERT_TRUE(first);

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DataFolderLock::Take(dir.string(), 5s)) << "a second copy while the first plays";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "refused at once, not after the wait";

    first->Ending();
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DataFolderLock::Take(dir.string(), 300ms)) << "an ending copy that does not let go";
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

    std::thread ends([&] {
        std::this_thread::sleep_for(400ms);
        first.reset();
    });
    start = std::chrono::steady_clock::now();
    auto second = DataFolderLock::Take(dir.string(), 5s);
    ends.join();
    EXPECT_TRUE(second) << "taken once the ending copy let go";
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    second.reset();
    EXPECT_TRUE(DataFolderLock::Take(dir.string(), 0ms)) << "free again once its holder is gone";
    fs::remove_all(dir);
}

}  // namespace
