// A replay file as --replay reads it: the reader, the recorded settings as the playback applies them, the
// playback's store over the recorded reads, and the writer, whose output must read back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/GameSettings.h"
#include "app/ReplayFile.h"
#include "app/ReplayStore.h"

using namespace Ostrelle::Tarvix;

// A broken rule names itself before the crash that libFuzzer keeps the input of.
#define REQUIRE(rule)                                    \
    do {                                                 \
        if (!(rule)) {                                   \
            std::fprintf(stderr, "broken: %s\n", #rule); \
            __builtin_trap();                            \
        }                                                \
    } while (false)

namespace {

bool OneLine(const std::string& error) { return !error.empty() && error.find('\n') == std::string::npos; }

std::string Written(const ReplayFile& f) {
    std::ostringstream text;
    ReplayWriter w;
    w.Open(text);
    w.Header(f.header);
    // In frame order, as the recorder writes them; within a frame the kinds need no order of their own.
    std::vector<std::pair<std::uint64_t, std::function<void()>>> records;
    for (const ReplayStoreRead& r : f.reads) records.emplace_back(r.frame, [&w, &r] { w.StoreRead(r); });
    for (const ReplayInput& in : f.inputs) records.emplace_back(in.frame, [&w, &in] { w.Input(in); });
    for (const ReplayCheck& c : f.checks) records.emplace_back(c.frame, [&w, &c] { w.Check(c); });
    for (const ReplayLine& l : f.lines) records.emplace_back(l.frame, [&w, &l] { w.Line(l); });
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& r : records) r.second();
    w.End(f.end);
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = ReplayFile::Parse(text, "fuzz.jsonl");
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
        REQUIRE(OneLine(*error) && error->rfind("fuzz.jsonl", 0) == 0);
        return 0;
    }
    const ReplayFile& file = std::get<ReplayFile>(parsed);

    // What bounds a playback: a minute, then kCheckEvery frames per check in the file.
    REQUIRE(file.end <= ReplayFile::kFreeFrames + ReplayFile::kCheckEvery * file.checks.size());
    for (const ReplayCheck& c : file.checks) REQUIRE(c.frame <= file.end);

    GameSettings settings;
    if (const auto error = settings.LoadText(file.header.settings, "fuzz.jsonl (its settings)"))
        REQUIRE(OneLine(*error));

    ReplayStore store(file.reads);
    for (const ReplayStoreRead& r : file.reads) {
        store.HasKey(r.key);
        store.GetInt(r.key, 1);
        store.GetFloat(r.key, 1);
        store.GetString(r.key, "x");
    }
    if (!file.reads.empty()) {
        const std::string& key = file.reads.front().key;
        store.SetInt(key, 5);
        REQUIRE(store.GetInt(key) == 5 && store.HasKey(key));
        store.DeleteKey(key);
        REQUIRE(!store.HasKey(key));
    }

    // Whatever the reader takes, the writer gives back in a form the reader takes again, unchanged.
    const std::string once = Written(file);
    auto again = ReplayFile::Parse(once, "again.jsonl");
    REQUIRE(std::holds_alternative<ReplayFile>(again));
    REQUIRE(Written(std::get<ReplayFile>(again)) == once);
    return 0;
}
