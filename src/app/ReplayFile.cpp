/*
 * Reads a replay from JSON lines into a ReplayFile and writes one record by record. Load fetches
 * the bytes under a size limit and passes them to Parse, which takes the first line as the header,
 * sends each later line to the reader for its kind, and demands an end record as the last line.
 * The readers throw Bad, and Parse alone catches it and adds the source and line number.
 * ReplayWriter must therefore be called in the same order: Header first, End last, and frames that
 * never go backwards in between.
 */
#include "app/ReplayFile.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/BoundedFile.h"
#include "common/TomlText.h"

namespace Ostrelle::Tarvix {

using nlohmann::json;
using ojson = nlohmann::ordered_json;  // written in the order a reader expects

namespace {

// The settings text and a stored text are at most 1 MiB each, escaped at up to 6 bytes a character.
constexpr std::size_t kMaxLineBytes = 8 * 1024 * 1024;
// A record nests three deep; anything deeper is not ours, and is refused before it costs memory.
constexpr int kMaxDepth = 8;

// These words are the ones ReadInput compares against, so a new kind needs a change in both
// places. Resize is written as "size", which is also the name of the field holding its numbers.
const char* InputName(ReplayInput::Kind k) {
    switch (k) {
        case ReplayInput::Kind::Down:
            return "down";
        case ReplayInput::Kind::Move:
            return "move";
        case ReplayInput::Kind::Up:
            return "up";
        case ReplayInput::Kind::Pause:
            return "pause";
        case ReplayInput::Kind::Resume:
            return "resume";
        case ReplayInput::Kind::Resize:
            return "size";
        case ReplayInput::Kind::Back:
            return "back";
    }
    return "?";
}

// ReadStore accepts exactly these four words, and "?" would be refused there.
const char* TypeName(ReplayStoreRead::Type t) {
    switch (t) {
        case ReplayStoreRead::Type::Int:
            return "int";
        case ReplayStoreRead::Type::Float:
            return "float";
        case ReplayStoreRead::Type::String:
            return "string";
        case ReplayStoreRead::Type::Has:
            return "has";
    }
    return "?";
}

// A value of the file as an error quotes it: short (a line may be megabytes long).
std::string Shown(std::string_view text) {
    if (text.size() <= 40) return std::string(text);
    // Steps back while the first byte left out is a UTF-8 continuation byte. With a two-byte
    // letter on bytes 39 and 40, cut goes from 40 to 39 and the letter is dropped whole.
    std::size_t cut = 40;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return std::string(text.substr(0, cut)) + "...";
}

// Thrown inside Parse with what is wrong on the current line.
struct Bad {
    std::string why;
};

// The reference points into o and lasts only as long as it does. A field holding null counts as
// there; ReadStore depends on that.
const json& Field(const json& o, const char* name) {
    const auto it = o.find(name);
    if (it == o.end()) throw Bad{fmt::format("no \"{}\"", name)};
    return *it;
}

// Keeps the full unsigned 64-bit range, which the seed needs. A negative number is refused, and so
// is 3.0, because the parser stores it as floating point.
std::uint64_t Count(const json& o, const char* name) {
    const json& v = Field(o, name);
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0))
        throw Bad{fmt::format("\"{}\" is not a whole number", name)};
    return v.get<std::uint64_t>();
}

// Both limits are included: for a header width, 64 and 8192 pass and 63 fails. The comparison is
// made in 64 bits, and callers give limits that fit an int, so the narrowing at the end loses
// nothing.
int IntValue(const json& v, const char* name, std::int64_t min, std::int64_t max) {
    if (!v.is_number_integer() || v.get<std::int64_t>() < min || v.get<std::int64_t>() > max)
        throw Bad{fmt::format("\"{}\" is not an integer from {} to {}", name, min, max)};
    return int(v.get<std::int64_t>());
}

int Int(const json& o, const char* name, std::int64_t min, std::int64_t max) {
    return IntValue(Field(o, name), name, min, max);
}

std::string Text(const json& o, const char* name) {
    const json& v = Field(o, name);
    if (!v.is_string()) throw Bad{fmt::format("\"{}\" is not a text", name)};
    return v.get<std::string>();
}

// Positions and sizes in pixels or world units: far beyond any screen is no value a run made.
constexpr std::int64_t kMaxMagnitude = 10'000'000;

// The limit is tested on the double, before the narrowing to float. Whole numbers up to 10,000,000
// are below 2^24, so a float holds them exactly.
float Finite(const json& v, const char* name) {
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw Bad{fmt::format("\"{}\" is not a finite number", name)};
    if (std::fabs(v.get<double>()) > double(kMaxMagnitude))
        throw Bad{fmt::format("\"{}\" is out of range (at most {} either way)", name, kMaxMagnitude)};
    return v.get<float>();
}

// [a, b]
std::pair<const json*, const json*> Pair(const json& o, const char* name) {
    const json& v = Field(o, name);
    if (!v.is_array() || v.size() != 2) throw Bad{fmt::format("\"{}\" is not a pair [a, b]", name)};
    return {&v[0], &v[1]};
}

// from_chars stops at the first character that is no hex digit and accepts short texts, so the
// length and the end pointer are checked as well. Either case of the letters is accepted, a "0x"
// prefix is not.
std::uint64_t ParseHash(const std::string& text) {
    std::uint64_t h = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), h, 16);
    if (text.size() != 16 || ec != std::errc{} || ptr != text.data() + text.size())
        throw Bad{"\"hash\" is not 16 hex digits"};
    return h;
}

// The marker and the format are checked before the other fields, so a file in another format is
// reported as such and not as one with a missing field.
ReplayHeader ReadHeader(const json& o) {
    const auto kind = o.find("replay");
    if (kind == o.end() || *kind != "tarvix")
        throw Bad{"not a Tarvix replay (its first line has no \"replay\": \"tarvix\")"};
    ReplayHeader h;
    h.format = Int(o, "format", 0, 1000000);
    if (h.format != ReplayHeader::kFormat)
        throw Bad{fmt::format("written in replay format {}; this build plays format {}", h.format,
                              ReplayHeader::kFormat)};
    h.program = Text(o, "program");
    h.seed = Count(o, "seed");
    const auto [w, hgt] = Pair(o, "size");
    h.width = IntValue(*w, "w", 64, 8192);
    h.height = IntValue(*hgt, "h", 64, 8192);
    h.game = Int(o, "game", 1, 1 << 30);
    h.settings = Text(o, "settings");
    h.settingsHash = Text(o, "settings_hash");
    // The hash is recomputed from the text just read, so settings edited by hand need a new hash
    // too. Empty settings still need one: no byte is mixed in, and the result is Fnv1a's starting
    // value.
    if (h.settingsHash != HashText(Fnv1a(h.settings.data(), h.settings.size())))
        throw Bad{"the settings text does not match its hash"};
    return h;
}

void ReadInput(const json& o, std::uint64_t frame, ReplayFile& file) {
    const std::string kind = Text(o, "in");
    ReplayInput in;
    in.frame = frame;
    // Set for the three kinds that carry a position; the other kinds have no need of "at", and it
    // is ignored if present.
    bool pointer = false;
    if (kind == "down") {
        in.kind = ReplayInput::Kind::Down, pointer = true;
    } else if (kind == "move") {
        in.kind = ReplayInput::Kind::Move, pointer = true;
    } else if (kind == "up") {
        in.kind = ReplayInput::Kind::Up, pointer = true;
    } else if (kind == "pause") {
        in.kind = ReplayInput::Kind::Pause;
    } else if (kind == "resume") {
        in.kind = ReplayInput::Kind::Resume;
    } else if (kind == "back") {
        in.kind = ReplayInput::Kind::Back;
    } else if (kind == "size") {
        in.kind = ReplayInput::Kind::Resize;
        const auto [w, h] = Pair(o, "size");
        // A resize may go beyond the header's range of 64 to 8192, down to a single pixel and up
        // to 16384.
        in.width = IntValue(*w, "w", 1, 16384);
        in.height = IntValue(*h, "h", 1, 16384);
    } else {
        throw Bad{fmt::format("unknown input \"{}\"", Shown(kind))};
    }
    if (pointer) {
        const auto [x, y] = Pair(o, "at");
        in.at = {Finite(*x, "at"), Finite(*y, "at")};
    }
    file.inputs.push_back(in);
}

void ReadStore(const json& o, std::uint64_t frame, ReplayFile& file) {
    ReplayStoreRead r;
    r.frame = frame;
    r.key = Text(o, "store");
    const std::string as = Text(o, "as");
    const json& v = Field(o, "value");
    // For the first three types null means the key was absent, and the value fields keep their
    // defaults. The field itself must still be there, or the line is refused.
    r.present = !v.is_null();
    if (as == "int") {
        r.type = ReplayStoreRead::Type::Int;
        if (r.present) r.i = Int(o, "value", INT32_MIN, INT32_MAX);
    } else if (as == "float") {
        r.type = ReplayStoreRead::Type::Float;
        if (r.present) r.f = Finite(v, "value");
    } else if (as == "string") {
        r.type = ReplayStoreRead::Type::String;
        if (r.present) r.s = Text(o, "value");
    } else if (as == "has") {
        r.type = ReplayStoreRead::Type::Has;
        // A "has" read always has an answer, so null is refused here and the boolean itself
        // becomes present.
        if (!v.is_boolean()) throw Bad{"\"value\" of a \"has\" read is not true or false"};
        r.present = v.get<bool>();
    } else {
        throw Bad{fmt::format("unknown store read \"{}\"", Shown(as))};
    }
    file.reads.push_back(std::move(r));
}

// The counts cannot be negative, but the score may be.
void ReadCheck(const json& o, std::uint64_t frame, ReplayFile& file) {
    const json& c = Field(o, "check");
    if (!c.is_object()) throw Bad{"\"check\" is not an object"};
    ReplayCheck k;
    k.frame = frame;
    k.turn = Int(c, "turn", 0, INT32_MAX);
    k.score = Int(c, "score", INT32_MIN, INT32_MAX);
    k.balls = Int(c, "balls", 0, INT32_MAX);
    k.grid = Int(c, "grid", 0, INT32_MAX);
    k.hash = ParseHash(Text(c, "hash"));
    file.checks.push_back(k);
}

}  // namespace

std::string ReplayCheck::Describe() const {
    return fmt::format("turn={} score={} balls={} grid={} state={}", turn, score, balls, grid,
                       HashText(hash));
}

// The product wraps modulo 2^64, which the hash relies on. Passing an earlier result as hash
// continues it: hashing "ab" and then "c" from that result equals hashing "abc" at once.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Padded with zeros because ParseHash insists on 16 digits: 255 becomes 00000000000000ff.
std::string HashText(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

std::variant<ReplayFile, std::string> ReplayFile::Load(const std::string& path) {
    // Errors name the file as given, which may hold any character.
    const auto fail = [&](const std::string& why) { return Common::TomlText::OneLine(path + ": " + why); };
    using Status = Common::BoundedFile::Status;
    const Common::BoundedFile file = Common::BoundedFile::Read(path, kMaxFileBytes);
    switch (file.status) {
        case Status::Ok:
            break;
        // A pipe would block until someone writes to it, a device like /dev/zero would never end.
        case Status::NotRegular:
            return fail("the replay file is not a regular file");
        case Status::TooLarge:
            return fail(fmt::format("the replay file is larger than {} MiB", kMaxFileBytes >> 20));
        case Status::Missing:
        case Status::Unreadable:
            return fail("cannot read the replay file");
    }
    // Parse already puts the path into its own errors, so its result is returned without fail,
    // which would name the file twice.
    return Parse(file.text, path);
}

std::variant<ReplayFile, std::string> ReplayFile::Parse(std::string_view all, const std::string& source) {
    // The text quoted from the file (and the file's name) may hold line breaks and escapes.
    const auto fail = [&](const std::string& why) { return Common::TomlText::OneLine(why); };
    if (all.size() > kMaxFileBytes)
        return fail(fmt::format("{}: the replay file is larger than {} MiB", source, kMaxFileBytes >> 20));
    ReplayFile file;
    std::size_t number = 0;
    bool ended = false;
    std::uint64_t last = 0;
    // A run is bounded by the checks its file holds: a minute, then kCheckEvery frames more per check.
    std::uint64_t checks = 0;
    // With no checks yet the limit is frame 3600, and after two checks it is 3660. A check's own
    // frame is tested before that check counts, so it cannot extend the limit for itself.
    const auto checked = [&](std::uint64_t frame) {
        const std::uint64_t most = ReplayFile::kFreeFrames + ReplayFile::kCheckEvery * checks;
        if (frame > most)
            throw Bad{fmt::format(
                "frame {} is further than the file's {} checks of the state let it run (to frame {})", frame,
                checks, most)};
    };
    // Called by the parser as it goes, so deep nesting stops the parse early. Bad is not a
    // json::exception: it passes the inner catch below and keeps its own message.
    const json::parser_callback_t depth = [](int d, json::parse_event_t, json&) {
        if (d > kMaxDepth) throw Bad{fmt::format("nested more than {} deep", kMaxDepth)};
        return true;
    };
    try {
        for (std::size_t at = 0; at < all.size();) {
            // A last line without a line break runs to the end of the text, and a final line break
            // starts no further line. An empty line in between is counted and then refused as
            // damaged JSON.
            const std::size_t cut = std::min(all.find('\n', at), all.size());
            const std::string_view text = all.substr(at, cut - at);
            at = cut + 1;
            ++number;
            if (text.size() > kMaxLineBytes) throw Bad{"the line is too long"};
            if (ended) throw Bad{"there is more after the end record"};
            json o;
            try {
                o = json::parse(text, depth);
            } catch (const json::exception&) {
                throw Bad{"not a JSON object (damaged or cut short)"};
            }
            if (!o.is_object()) throw Bad{"not a JSON object"};
            if (number == 1) {
                file.header = ReadHeader(o);
                continue;
            }
            // Tested before "f" is read, because the end record has no frame field.
            if (o.contains("end")) {
                file.end = Count(o, "end");
                if (file.end < last) throw Bad{"the end comes before the last frame recorded"};
                checked(file.end);
                ended = true;
                continue;
            }
            const std::uint64_t frame = Count(o, "f");
            // Equal frames are allowed, since several records can belong to one frame; each list
            // keeps them in file order.
            if (frame < last) throw Bad{fmt::format("frame {} comes after frame {}", frame, last)};
            last = frame;
            checked(frame);
            // The first key found decides the kind: a record with both "in" and "store" is read as
            // an input.
            if (o.contains("in")) {
                ReadInput(o, frame, file);
            } else if (o.contains("store")) {
                ReadStore(o, frame, file);
            } else if (o.contains("check")) {
                ReadCheck(o, frame, file);
                ++checks;
            } else if (o.contains("line")) {
                file.lines.push_back({frame, Text(o, "line")});
            } else {
                throw Bad{"a record of no known kind"};
            }
        }
    } catch (const Bad& bad) {
        return fail(fmt::format("{}:{}: {}", source, number, bad.why));
    }
    // Only a text of zero bytes gets here with no line counted.
    if (number == 0) return fail(fmt::format("{}: the replay file is empty", source));
    if (!ended) return fail(fmt::format("{}: the replay has no end record (cut short?)", source));
    return file;
}

// Binary mode keeps '\n' as one byte on every platform, and an existing file is emptied. error may
// be null.
bool ReplayWriter::Open(const std::string& path, std::string* error) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    out_ = &file_;
    if (!file_) {
        if (error) *error = fmt::format("{}: cannot write the replay file", path);
        return false;
    }
    return true;
}

// JSON escapes line breaks inside texts, so each record stays on one line, as Parse's splitting
// needs.
void ReplayWriter::Write(const std::string& line) {
    *out_ << line << '\n';
    out_->flush();
}

// The hash is computed here from h.settings; whatever h.settingsHash holds is not used.
void ReplayWriter::Header(const ReplayHeader& h) {
    ojson o = {{"replay", "tarvix"},
               {"format", h.format},
               {"program", h.program},
               {"seed", h.seed},
               {"size", {h.width, h.height}},
               {"game", h.game},
               {"settings", h.settings},
               {"settings_hash", HashText(Fnv1a(h.settings.data(), h.settings.size()))}};
    Write(o.dump(-1, ' ', false, ojson::error_handler_t::replace));
}

void ReplayWriter::Input(const ReplayInput& in) {
    ojson o = {{"f", in.frame}, {"in", InputName(in.kind)}};
    switch (in.kind) {
        case ReplayInput::Kind::Down:
        case ReplayInput::Kind::Move:
        case ReplayInput::Kind::Up:
            o["at"] = {in.at.x, in.at.y};
            break;
        case ReplayInput::Kind::Resize:
            o["size"] = {in.width, in.height};
            break;
        default:
            break;
    }
    Write(o.dump());
}

void ReplayWriter::StoreRead(const ReplayStoreRead& r) {
    ojson o = {{"f", r.frame}, {"store", r.key}, {"as", TypeName(r.type)}};
    // Has must be tested before present: a key that was not there is written as false, while the
    // null of the next branch would be refused by ReadStore.
    if (r.type == ReplayStoreRead::Type::Has)
        o["value"] = r.present;
    else if (!r.present)
        o["value"] = nullptr;
    else if (r.type == ReplayStoreRead::Type::Int)
        o["value"] = r.i;
    else if (r.type == ReplayStoreRead::Type::Float)
        o["value"] = r.f;
    else
        o["value"] = r.s;
    // Stored text is the player's own; anything not UTF-8 is kept as replacement characters.
    Write(o.dump(-1, ' ', false, ojson::error_handler_t::replace));
}

void ReplayWriter::Check(const ReplayCheck& c) {
    ojson o = {{"f", c.frame},
               {"check",
                {{"turn", c.turn},
                 {"score", c.score},
                 {"balls", c.balls},
                 {"grid", c.grid},
                 {"hash", HashText(c.hash)}}}};
    Write(o.dump());
}

void ReplayWriter::Line(const ReplayLine& l) { Write(ojson{{"f", l.frame}, {"line", l.text}}.dump()); }

// Parse refuses any line after this one, so nothing may be written once it is called.
void ReplayWriter::End(std::uint64_t frames) { Write(ojson{{"end", frames}}.dump()); }

}  // namespace Ostrelle::Tarvix
