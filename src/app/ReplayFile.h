// A replay: what a run needs to be played again exactly (seed, settings, size, the stored values it read)
// and every input it consumed, with the frame it was consumed in, plus checks of the game state to tell a
// faithful playback from a diverging one. Stored as JSON lines; docs/replay-format.md describes them.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/Math.h"

namespace Ostrelle::Tarvix {

struct ReplayHeader {
    static constexpr int kFormat = 1;
    int format = kFormat;
    std::string program;  // the build that wrote it, for people; playback trusts the checks instead
    std::uint64_t seed = 0;
    int width = 450, height = 800;
    int game = 1;              // the number of the run's first game in the game lines
    std::string settings;      // the settings file's text in force (empty: the defaults)
    std::string settingsHash;  // of that text
};

struct ReplayInput {
    enum class Kind { Down, Move, Up, Pause, Resume, Resize, Back };
    std::uint64_t frame = 0;
    Kind kind = Kind::Down;
    Common::Vec2 at;            // pointer events: pixels, y from the bottom
    int width = 0, height = 0;  // Resize
};

// A value the run found in the store when it first read the key (before writing it).
struct ReplayStoreRead {
    enum class Type { Int, Float, String, Has };
    std::uint64_t frame = 0;
    std::string key;
    Type type = Type::Int;
    bool present = false;  // false: the key was absent (the reader got its default)
    int i = 0;
    float f = 0;
    std::string s;
};

struct ReplayCheck {
    std::uint64_t frame = 0;  // the state after this frame
    int turn = 0, score = 0, balls = 0, grid = 0;
    std::uint64_t hash = 0;

    bool operator==(const ReplayCheck&) const = default;
    std::string Describe() const;
};

struct ReplayLine {
    std::uint64_t frame = 0;
    std::string text;  // "game 3: turns=..."
};

struct ReplayFile {
    ReplayHeader header;
    std::vector<ReplayInput> inputs;
    std::vector<ReplayStoreRead> reads;
    std::vector<ReplayCheck> checks;
    std::vector<ReplayLine> lines;
    std::uint64_t end = 0;  // frames the run ran

    // A recording checks the state at least this often. A file may run a minute of frames, then this many
    // more per check line in it, so a file of a given size cannot make a playback run for ever, and a
    // recording cut and given inputs of one's own still plays.
    static constexpr std::uint64_t kCheckEvery = 30;
    static constexpr std::uint64_t kFreeFrames = 3600;
    // An hour of play records about 2 MiB; a larger file is refused before it is read.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    // The file's contents, or one line saying why it cannot be played (naming the file and the line).
    static std::variant<ReplayFile, std::string> Load(const std::string& path);
    static std::variant<ReplayFile, std::string> Parse(std::string_view text, const std::string& source);
};

// Writes a replay line by line as the run goes, flushed as it is written, so a crash keeps what came before.
class ReplayWriter {
public:
    // False (and error) when the file cannot be made.
    bool Open(const std::string& path, std::string* error);
    // Into out instead (which must outlive the writer).
    void Open(std::ostream& out) { out_ = &out; }
    void Header(const ReplayHeader& h);
    void Input(const ReplayInput& in);
    void StoreRead(const ReplayStoreRead& r);
    void Check(const ReplayCheck& c);
    void Line(const ReplayLine& l);
    void End(std::uint64_t frames);

private:
    void Write(const std::string& line);
    std::ofstream file_;
    std::ostream* out_ = &file_;
};

// FNV-1a, 64 bits: the settings text's hash and the state checks.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 0xcbf29ce484222325ull);
std::string HashText(std::uint64_t hash);  // 16 hex digits

}  // namespace Ostrelle::Tarvix
