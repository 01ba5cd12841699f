/*
 * Keeps a second process off a data folder with a non-blocking flock on a small file, whose text
 * tells other starts whether the holder is running or ending. Take opens the file, polls for the
 * lock and marks it running; Ending rewrites the mark, and the destructor releases the lock by
 * closing the descriptor.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "common/Log.h"

namespace Ostrelle::Platform {

namespace {

// Both states as long, so one overwrites the other in place and a reader never meets an empty file.
constexpr std::string_view kRunning = "running", kEnding = "ending ";
constexpr auto kPoll = std::chrono::milliseconds(50);

// A short or failed read counts as not ending, so Take refuses instead of waiting.
bool HolderIsEnding(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    return got >= ssize_t(kEnding.size()) && std::string_view(text, kEnding.size()) == kEnding;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::string& dir, std::chrono::milliseconds wait) {
    const std::string path = (std::filesystem::path(dir) / FILE_NAME).string();
    // O_NONBLOCK keeps a FIFO at this path from hanging the open; O_CLOEXEC keeps programs started
    // later from inheriting the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    // flock also works on a read-only descriptor, so an unwritable file still locks, though Mark
    // then fails.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        Common::Log::Warn("{}: no lock can be kept there; another copy of the game is not kept out", path);
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // The mark is reread after each failed try, so a new holder marked running ends the wait
        // early.
        if (errno != EWOULDBLOCK || !HolderIsEnding(fd) || std::chrono::steady_clock::now() >= until) {
            ::close(fd);
            return nullptr;
        }
        std::this_thread::sleep_for(kPoll);
    }
    auto lock = std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
    if (::ftruncate(fd, 0) != 0) Common::Log::Debug("{}: cannot be emptied", path);
    lock->Mark(kRunning);
    return lock;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void DataFolderLock::Ending() { Mark(kEnding); }

void DataFolderLock::Mark(std::string_view state) {
    if (fd_ < 0) return;
    // The padded pid keeps both marks at 19 bytes (7 + 1 + 10 + 1).
    const std::string text = fmt::format("{} {:>10}\n", state, ::getpid());
    // Only a hint for the next start: a failed write leaves it refusing instead of waiting.
    if (::pwrite(fd_, text.data(), text.size(), 0) != ssize_t(text.size()))
        Common::Log::Debug("the data folder's lock file cannot be marked {}", state);
}

}  // namespace Ostrelle::Platform
