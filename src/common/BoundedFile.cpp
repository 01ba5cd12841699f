/*
 * Reads whole files under a byte cap and opens files for appending, refusing whatever is not a
 * regular file. Read gets its descriptor from OpenToRead, where CheckRegular judges the opened
 * file, then counts the bytes against the cap again as they arrive. A failure comes back as a
 * Status with a phrase in why, which Line puts after the path.
 */
#include "common/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include <fmt/format.h>

#include "common/TomlText.h"

namespace Ostrelle::Common {

namespace {

// Uses the largest unit that divides the size exactly, so nothing is rounded: 2048 gives "2 KiB",
// 1536 stays "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0) return fmt::format("{} KiB", bytes >> 10);
    return fmt::format("{} bytes", bytes);
}

std::string TooLarge(std::size_t maxBytes) {
    return "is larger than the " + SizeText(maxBytes) + " it may hold";
}

// fstat after the open, not stat before it: the name may be swapped for a pipe in between.
BoundedFile::Status CheckRegular(int fd, std::size_t maxBytes, std::string& why) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return BoundedFile::Status::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "is a folder, not a regular file" : "is not a regular file";
        return BoundedFile::Status::NotRegular;
    }
    // A file of exactly maxBytes passes, as it does in Read's own test.
    if (std::uintmax_t(st.st_size) > maxBytes) {
        why = TooLarge(maxBytes);
        return BoundedFile::Status::TooLarge;
    }
    return BoundedFile::Status::Ok;
}

}  // namespace

// On success the caller owns the descriptor and must close it; on -1 nothing is left open and
// status and why are set.
int BoundedFile::OpenToRead(const std::filesystem::path& path, std::size_t maxBytes, Status& status,
                            std::string& why) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here and never reach
    // CheckRegular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        status = errno == ENOENT   ? Status::Missing
                 : errno == EISDIR ? Status::NotRegular
                                   : Status::Unreadable;
        why = std::string("cannot be read: ") + std::strerror(errno);
        return -1;
    }
    status = CheckRegular(fd, maxBytes, why);
    if (status != Status::Ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

BoundedFile BoundedFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    BoundedFile file;
    const int fd = OpenToRead(path, maxBytes, file.status, file.why);
    if (fd < 0) return file;
    // Within the cap whatever the file has become since fstat: one byte past it tells it grew.
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any byte was read, so the read is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            file.status = Status::Unreadable;
            file.why = std::string("cannot be read: ") + std::strerror(errno);
            break;
        }
        if (got == 0) break;
        // Tested before the append, so text never outgrows the cap: with a cap of 10 and 8 bytes
        // held, 2 more fit and 3 end the read.
        if (file.text.size() + std::size_t(got) > maxBytes) {
            file.status = Status::TooLarge;
            file.why = TooLarge(maxBytes);
            break;
        }
        file.text.append(buffer, std::size_t(got));
    }
    ::close(fd);
    // A failure midway would otherwise hand back part of a file.
    if (!file.Ok()) file.text.clear();
    return file;
}

int BoundedFile::OpenToAppend(const std::filesystem::path& path, Status& status, std::string& why) {
    // O_NONBLOCK: a pipe with no reader fails at once (ENXIO) instead of waiting for one.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        const bool notRegular = errno == ENXIO || errno == EISDIR;
        status = notRegular ? Status::NotRegular : Status::Unreadable;
        why = notRegular
                  ? std::string(errno == EISDIR ? "is a folder, not a regular file" : "is not a regular file")
                  : std::string("cannot be written: ") + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    // Catches what opens for writing without error, such as a device or a pipe that has a reader.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        status = Status::NotRegular;
        why = "is not a regular file";
        ::close(fd);
        return -1;
    }
    status = Status::Ok;
    return fd;
}

// True only the first time a given line is passed; the set lasts as long as the program and is
// never emptied.
bool BoundedFile::FirstReport(const std::string& line) {
    static std::mutex mutex;
    static std::set<std::string> said;
    const std::lock_guard lock(mutex);
    return said.insert(line).second;
}

std::string BoundedFile::Line(const std::filesystem::path& path) const {
    return TomlText::OneLine(path.string() + ": " + why);
}

}  // namespace Ostrelle::Common
