// Reading a file that anyone could have put there: a regular file only (a pipe would block, a device like
// /dev/zero never ends, a folder reads as nothing), opened without blocking and read within a cap that fits
// what the file holds. Every file the game reads from the data, asset or config folders goes through here.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Ostrelle::Common {

class BoundedFile {
public:
    // Missing is often no fault at all (a file not made yet); the others are refused.
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };

    // Ok: text holds the whole file. Otherwise why says what is wrong in a few words ("is not a regular
    // file") and Line() gives the whole message.
    static BoundedFile Read(const std::filesystem::path& path, std::size_t maxBytes);

    // An open descriptor on a regular file of at most maxBytes, for readers that take a FILE* or a
    // descriptor (-1 with why and status set otherwise). The caller closes it.
    static int OpenToRead(const std::filesystem::path& path, std::size_t maxBytes, Status& status,
                          std::string& why);
    // Opens (creating it if needed) a regular file to append to; -1 with status and why set when it is a
    // pipe, a device or a folder (NotRegular), or cannot be opened (Unreadable). Never blocks. The caller
    // closes it.
    static int OpenToAppend(const std::filesystem::path& path, Status& status, std::string& why);
    // True the first time this process reports line: a file read by every game of a run is named once.
    static bool FirstReport(const std::string& line);

    Status status = Status::Missing;
    std::string text;
    std::string why;

    bool Ok() const { return status == Status::Ok; }
    bool Refused() const { return status != Status::Ok && status != Status::Missing; }
    // "<path>: <why>" on one line, whatever the path holds.
    std::string Line(const std::filesystem::path& path) const;
};

}  // namespace Ostrelle::Common
