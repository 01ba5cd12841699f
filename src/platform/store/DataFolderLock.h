// One running game per data folder: a second copy on the same folder would overwrite the first one's
// progress with its own (or, locked out of the store, keep nothing at all). The lock is an advisory lock on
// a small file in the folder that the kernel drops when the process ends, however it ends.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace Ostrelle::Platform {

class DataFolderLock {
public:
    static inline const std::string FILE_NAME = "tarvix.lock";
    // What a refused start says (the browser build's second tab says the same).
    static constexpr const char* kAlreadyRunning = "Tarvix is already running with this data folder";

    // Takes dir's lock. When another process holds it and has begun to end, waits up to wait for it; when it
    // is still playing, refuses at once. nullptr when refused; a folder where no lock file can be made (a
    // read-only one, whose store keeps nothing) gets a lock that holds nothing.
    static std::unique_ptr<DataFolderLock> Take(const std::string& dir, std::chrono::milliseconds wait);
    // How long a start waits for a copy that is ending: its last save and the store's close.
    static constexpr std::chrono::milliseconds kWaitForEnding{5000};

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // From now a start on this folder waits for this process to let go rather than refusing.
    void Ending();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    void Mark(std::string_view state);

    int fd_ = -1;
};

}  // namespace Ostrelle::Platform
