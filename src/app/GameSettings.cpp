/*
 * Turns a TOML text into tunables and account values, and tells which of them differ from the
 * defaults. One table of keys drives both: each entry pairs a reader, which checks a value and
 * stores it, with a printer, which writes the stored value back as text. A load runs from the raw
 * bytes through the TOML parser to a check of the names, then to the entries' readers, then to
 * checks across values, and stops at the first error with one line about it. The readers fill a
 * copy of the settings, which replaces the original only after the last check has passed.
 */
#include "app/GameSettings.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <sstream>
#include <type_traits>

#include "app/Templates.h"
#include "common/BoundedFile.h"
#include "common/TomlText.h"
#include "services/RateUsMangaer.h"

namespace Ostrelle::Tarvix {

namespace {

// One key of the settings file: where it lives, what the error says it must be, and how it is read.
struct Key {
    // Section and name are string literals from the table, so they outlive every lookup. They are
    // compared through string_view, by content and not by address.
    const char* section;
    const char* name;
    // Completes the message "[section] name: expected ...", so it is worded as a noun phrase.
    std::string expected;
    // A reader that returns false has left the field as it was: it validates first and assigns
    // last.
    std::function<bool(const toml::node&, GameSettings&)> read;  // false: the value is not as expected
    // Takes a mutable reference because the accessors made by At() do, although printing changes
    // nothing.
    std::function<std::string(GameSettings&)> show;              // the value as the file would hold it
};

// A value as TOML writes it, so a report can list what a file changed.
std::string Show(int v) { return std::to_string(v); }
// With "{}" fmt prints the shortest digits that read back to the same float, so 0.1f gives 0.1 and
// not the longer digits it would have as a double.
std::string Show(float v) { return fmt::format("{}", v); }
std::string Show(double v) { return fmt::format("{}", v); }
std::string Show(bool v) { return v ? "true" : "false"; }
std::string Show(const std::string& v) { return "\"" + Common::TomlText::OneLine(v) + "\""; }
// Channels are clamped to 0..1 and rounded to the nearest byte: 0.5 * 255 = 127.5 becomes 128,
// written 80. Alpha is added only when it is below 1, so an opaque colour keeps the six-digit form
// that ParseColour also reads.
std::string Show(const Common::Rgba& c) {
    const auto byte = [](float f) { return unsigned(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    std::string hex = fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
    if (c.a < 1) hex += fmt::format("{:02X}", byte(c.a));
    return "\"" + hex + "\"";
}
// An unset palette prints as none, without quotes, which sets it apart from a palette's quoted
// name.
std::string Show(const std::optional<BrickPalette::Kind>& kind) {
    return kind ? "\"" + std::string(BrickPalette::Name(*kind)) + "\"" : std::string("none");
}
template <class T>
std::string Show(const std::vector<T>& list) {
    // The opening bracket makes the length 1, so a longer string means an element is already there
    // and a comma is due: {5, 1} gives [5, 1], and an empty list gives [].
    std::string out = "[";
    for (const T& v : list) out += (out.size() > 1 ? ", " : "") + Show(v);
    return out + "]";
}
template <class F>
std::function<std::string(GameSettings&)> Shows(F field) {
    // std::invoke takes either a plain member pointer or an accessor from At(), so one helper
    // serves flat and nested fields.
    return [=](GameSettings& s) { return Show(std::invoke(field, s)); };
}

// Integers are taken only from integer nodes: a float like 1e30 never reaches an integer conversion.
std::optional<std::int64_t> IntIn(const toml::node& n, std::int64_t min, std::int64_t max) {
    // as_integer gives null for a node of another type, so 5.0 is refused where 5 is accepted.
    // Both bounds are inclusive.
    const auto* v = n.as_integer();
    if (!v || v->get() < min || v->get() > max) return std::nullopt;
    return v->get();
}

// The bounds are ints, so a value that passed IntIn fits and the narrowing from 64 bits loses
// nothing.
template <class F>
Key Int(const char* section, const char* name, F field, int min, int max) {
    return {section, name, fmt::format("an integer from {} to {}", min, max),
            [=](const toml::node& n, GameSettings& s) {
                const auto v = IntIn(n, min, max);
                if (v) std::invoke(field, s) = int(*v);
                return v.has_value();
            },
            Shows(field)};
}

template <class F>
Key Number(const char* section, const char* name, F field, double min, double max) {
    return {section, name, fmt::format("a number from {} to {}", min, max),
            [=](const toml::node& n, GameSettings& s) {
                if (!n.is_number()) return false;
                // TOML keeps 10 and 10.0 as different node types; both are taken, so a whole
                // number needs no decimal point in the file.
                const double v =
                    n.is_integer() ? double(n.as_integer()->get()) : n.as_floating_point()->get();
                if (!(v >= min && v <= max)) return false;  // NaN fails too
                auto& out = std::invoke(field, s);
                // The field may be a float or a double. The cast takes its type from the field,
                // and comes after the range check on the double value.
                out = std::remove_reference_t<decltype(out)>(v);
                return true;
            },
            Shows(field)};
}

// C is deduced from the member pointer. For a field inherited from a base struct it is that base
// and not GameSettings, and s.*field still reaches it through the derived object.
template <class C>
Key Weights(const char* section, const char* name, std::vector<int> C::*field, std::size_t count, int max) {
    return {section, name,
            fmt::format("a list of {} integers from 0 to {}, one per brick shape, not all 0", count, max),
            [=](const toml::node& n, GameSettings& s) {
                const toml::array* a = n.as_array();
                if (!a || a->size() != count) return false;
                // Values are gathered in a local list and moved in at the end, so a bad third
                // element does not leave a half-replaced list in the settings.
                std::vector<int> vals;
                for (const toml::node& e : *a) {
                    const auto v = IntIn(e, 0, max);
                    if (!v) return false;
                    vals.push_back(int(*v));
                }
                // Zero switches a single shape off, but at least one weight must be positive. With
                // entries of at most max (1000 in the table), the int sum stays far from overflow.
                if (std::accumulate(vals.begin(), vals.end(), 0) == 0) return false;
                s.*field = std::move(vals);
                return true;
            },
            Shows(field)};
}

// "#RRGGBB" or "#RRGGBBAA", hex digits of either case.
std::optional<Common::Rgba> ParseColour(std::string_view t) {
    // Seven characters are '#' and six digits, nine are '#' and eight; lengths between or beyond
    // these are refused before any digit is read.
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return std::nullopt;
    unsigned v = 0;
    for (const char c : t.substr(1)) {
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return std::nullopt;
        // Each digit shifts the value by four bits, so "#0E7F87" ends as 0x0E7F87. Eight digits
        // fill exactly 32 bits, the most that can arrive here.
        v = v * 16 + unsigned(d);
    }
    if (t.size() == 7) return Common::Rgba::Hex(v);
    // The last two digits are alpha: "#2B6CD080" gives the colour 0x2B6CD0 after the shift and an
    // alpha of 0x80 / 255, about 0.5.
    return Common::Rgba::Hex(v >> 8, float(v & 0xFF) / 255.0f);
}

// An empty list is refused along with one that is too long, so a file cannot leave the settings
// without a colour. One bad element rejects the whole list.
template <class C>
Key Colours(const char* section, const char* name, std::vector<Common::Rgba> C::*field, std::size_t max) {
    return {section, name, fmt::format("a list of 1 to {} colours, each \"#RRGGBB\" or \"#RRGGBBAA\"", max),
            [=](const toml::node& n, GameSettings& s) {
                const toml::array* a = n.as_array();
                if (!a || a->empty() || a->size() > max) return false;
                std::vector<Common::Rgba> vals;
                for (const toml::node& e : *a) {
                    const auto* text = e.as_string();
                    // A non-string element gives no text and so no colour, and fails in the same
                    // way as a badly written one.
                    const auto c = text ? ParseColour(text->get()) : std::nullopt;
                    if (!c) return false;
                    vals.push_back(*c);
                }
                s.*field = std::move(vals);
                return true;
            },
            Shows(field)};
}

// A text taken as it stands when ok(text) holds.
template <class F, class Ok>
Key Text(const char* section, const char* name, F field, std::string expected, Ok ok) {
    return {section, name, std::move(expected), [=](const toml::node& n, GameSettings& s) {
                const auto* text = n.as_string();
                if (!text || !ok(text->get())) return false;
                std::invoke(field, s) = text->get();
                return true;
            },
            Shows(field)};
}

// Letters, digits and the given punctuation, at least one and fewer than 200.
bool IsWord(const std::string& t, std::string_view punctuation) {
    // The explicit list keeps the result independent of the locale. The test goes byte by byte, so
    // a non-ASCII letter fails on its first UTF-8 byte.
    static constexpr std::string_view kAlnum =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    if (t.empty() || t.size() >= 200) return false;
    for (const char c : t)
        if (kAlnum.find(c) == std::string_view::npos && punctuation.find(c) == std::string_view::npos)
            return false;
    return true;
}

// Uses the public IsWebLink as its test, so a link from the file meets the same rule as one
// checked elsewhere with that function. An empty string fails it, so a file can replace a link but
// not blank it.
template <class F>
Key Link(const char* section, const char* name, F field) {
    return Text(section, name, field,
                "an http:// or https:// link without spaces, quotes or control characters", IsWebLink);
}

template <class F>
Key StoreLink(const char* section, const char* name, F field) {
    return Text(section, name, field, "an https://, market:// or itms-apps:// link", Plus::IsStoreLink);
}

// An id appended to a link.
template <class F>
Key Id(const char* section, const char* name, F field) {
    return Text(section, name, field, "an id of letters, digits, '.', '-' or '_'",
                [](const std::string& t) { return IsWord(t, "._-"); });
}

// An ad network's unit id, as its console gives it ("ca-app-pub-0000000000000000/0000000000").
template <class F>
Key AdUnit(const char* section, const char* name, F field) {
    return Text(section, name, field, "an ad unit id of letters, digits, '.', '-', '_', '/', ':' or '~'",
                [](const std::string& t) { return IsWord(t, "._-/:~"); });
}

// A nested field of the settings, for the table: At(&GameSettings::ads, &AdSettings::bannerUnit).
template <class... M>
auto At(M... members) {
    // The fold applies the member pointers from left to right, (s.*first).*second and so on. It
    // returns a reference, so a reader that assigns through it changes s itself and not a copy.
    return [=](GameSettings & s) -> auto& { return (s.*....*members); };
}

template <class C>
Key Bool(const char* section, const char* name, bool C::*field) {
    return {section, name, "true or false", [=](const toml::node& n, GameSettings& s) {
                if (!n.is_boolean()) return false;
                s.*field = n.as_boolean()->get();
                return true;
            },
            Shows(field)};
}

// There is no text in the file for "no palette": leaving the key out keeps the current value, and
// an unknown name is an error.
template <class C>
Key Palette(const char* section, const char* name, std::optional<BrickPalette::Kind> C::*field) {
    return {section, name, "\"standard\" or \"colour_blind\"", [=](const toml::node& n, GameSettings& s) {
                const auto* text = n.as_string();
                const auto kind = text ? BrickPalette::FromName(text->get()) : std::nullopt;
                if (kind) s.*field = kind;
                return kind.has_value();
            },
            Shows(field)};
}

// The simulated ad network: every wait is bounded, so a file cannot keep ads from ever loading or closing.
using SimAds = Platform::SimulatedAdTiers;
constexpr double kMaxAdSeconds = 60;
// Builds the path simulatedAds, tier, loadSeconds from a pointer to the tier, so the tiers share
// one accessor. SimFill does the same for fillRate.
auto SimLoad(Platform::SimulatedAdUnit SimAds::*tier) {
    return At(&GameSettings::simulatedAds, tier, &Platform::SimulatedAdUnit::loadSeconds);
}
auto SimFill(Platform::SimulatedAdUnit SimAds::*tier) {
    return At(&GameSettings::simulatedAds, tier, &Platform::SimulatedAdUnit::fillRate);
}

// Every key the settings file may hold. Adding a tunable is one line here (and its field in GameSettings).
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = {
        Number("game", "speed", &GameSettings::speed, 0.5, 200),
        Number("game", "spawn_frequency", &GameSettings::spawnFrequency, 0.01, 5),
        Int("game", "number_of_row", &GameSettings::numberOfRow, 1, GameSettings::kMaxColumns + 1),
        Int("game", "number_of_column", &GameSettings::numberOfColumn, 1, GameSettings::kMaxColumns),
        Int("game", "start_min_cell_count", &GameSettings::startMinCellCount, 1, 1000),
        Int("game", "turns_to_upgrade_max", &GameSettings::nTurnToUpgradeMaxCellCount, 1, 1000),
        Int("game", "upgrade_max", &GameSettings::upgradeMaxCellCount, 0, 100),
        Int("game", "turns_to_upgrade_min", &GameSettings::nTurnToUpgradeMinCellCount, 1, 1000),
        Int("game", "upgrade_min", &GameSettings::upgradeMinCellCount, 0, 100),
        Number("game", "brick_probability", &GameSettings::brickProbability, 0, 1000),
        Number("game", "power_up_probability", &GameSettings::powerUpProbability, 0, 1000),
        Number("game", "empty_probability", &GameSettings::emptyProbabilty, 0, 1000),
        Number("game", "add_ball_probability", &GameSettings::addBallProbability, 0, 1),
        Int("game", "color_step", &GameSettings::colorStep, 1, 100000),
        Weights("game", "brick_probabilities", &GameSettings::brickProbabilities, kBrickShapeCount, 1000),
        Colours("game", "cell_colors", &GameSettings::cellColors, 64),
        Palette("game", "palette", &GameSettings::palette),
        Link("account", "maker_page", &GameSettings::makerPage),
        Link("account", "facebook_page", &GameSettings::facebookPage),
        Link("account", "twitter_page", &GameSettings::twitterPage),
        Link("account", "tiktok_page", &GameSettings::tiktokPage),
        StoreLink("account", "rate_link", &GameSettings::rateLink),
        Link("account", "google_play_url", &GameSettings::googlePlayUrl),
        Id("account", "google_play_app_id", &GameSettings::googlePlayAppId),
        Link("account", "app_store_url", &GameSettings::appStoreUrl),
        Id("account", "app_store_app_id", &GameSettings::appStoreAppId),
        Bool("review", "request_fails", &GameSettings::reviewRequestFails),
        Bool("review", "launch_fails", &GameSettings::reviewLaunchFails),
        AdUnit("ads", "banner_unit", At(&GameSettings::ads, &Plus::AdSettings::bannerUnit)),
        AdUnit("ads", "rewarded_high", At(&GameSettings::ads, &Plus::AdSettings::rewardedHigh)),
        AdUnit("ads", "rewarded_middle", At(&GameSettings::ads, &Plus::AdSettings::rewardedMiddle)),
        AdUnit("ads", "rewarded_all", At(&GameSettings::ads, &Plus::AdSettings::rewardedAll)),
        AdUnit("ads", "interstitial_high", At(&GameSettings::ads, &Plus::AdSettings::interstitialHigh)),
        AdUnit("ads", "interstitial_middle", At(&GameSettings::ads, &Plus::AdSettings::interstitialMiddle)),
        AdUnit("ads", "interstitial_all", At(&GameSettings::ads, &Plus::AdSettings::interstitialAll)),
        Number("simulated_ads", "init_seconds", At(&GameSettings::simulatedAds, &SimAds::initSeconds), 0,
               kMaxAdSeconds),
        Number("simulated_ads", "high_load_seconds", SimLoad(&SimAds::high), 0, kMaxAdSeconds),
        Number("simulated_ads", "high_fill_rate", SimFill(&SimAds::high), 0, 1),
        Number("simulated_ads", "middle_load_seconds", SimLoad(&SimAds::middle), 0, kMaxAdSeconds),
        Number("simulated_ads", "middle_fill_rate", SimFill(&SimAds::middle), 0, 1),
        Number("simulated_ads", "all_load_seconds", SimLoad(&SimAds::all), 0, kMaxAdSeconds),
        Number("simulated_ads", "all_fill_rate", SimFill(&SimAds::all), 0, 1),
        Number("simulated_ads", "banner_load_seconds", SimLoad(&SimAds::banner), 0, kMaxAdSeconds),
        Number("simulated_ads", "banner_fill_rate", SimFill(&SimAds::banner), 0, 1),
        Number("simulated_ads", "interstitial_close_after",
               At(&GameSettings::simulatedAds, &SimAds::interstitialCloseAfter), 0, kMaxAdSeconds),
        Number("simulated_ads", "rewarded_seconds", At(&GameSettings::simulatedAds, &SimAds::rewardedSeconds),
               0, kMaxAdSeconds),
        Number("simulated_ads", "rewarded_close_after",
               At(&GameSettings::simulatedAds, &SimAds::rewardedCloseAfter), 0, kMaxAdSeconds),
    };
    return keys;
}

// Returns null for an unknown pair. A name that exists under another section is unknown here,
// since both parts must match.
const Key* FindKey(std::string_view section, std::string_view name) {
    for (const Key& k : Keys())
        if (section == k.section && name == k.name) return &k;
    return nullptr;
}

// A section exists only through its keys: the first table entry that names a new section makes it
// known.
bool KnownSection(std::string_view section) {
    for (const Key& k : Keys())
        if (section == k.section) return true;
    return false;
}

// Names as they appear in the file may hold anything; messages quote them on one line.
// Cut to kQuotedChars characters (a 1 MB key would make a 1 MB line).
constexpr std::size_t kQuotedChars = 80;
std::string Cut(std::string_view name) {
    std::size_t chars = 0, end = 0;
    for (; end < name.size(); ++end) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so any other byte starts a character,
        // and only those are counted.
        const bool starts = (static_cast<unsigned char>(name[end]) & 0xC0) != 0x80;
        // Stops at the start of character 81, so no character is split. A name of exactly 80
        // characters runs to its end and gets no ellipsis.
        if (starts && chars++ == kQuotedChars) break;
    }
    return Common::TomlText::OneLine(name.substr(0, end)) + (end < name.size() ? "\u2026" : "");
}
std::string Quoted(std::string_view name) { return "\"" + Cut(name) + "\""; }

// The section a key of this name belongs in, when only one has it: "speed = 10" at the top is a [game] key.
std::optional<std::string_view> SectionOf(std::string_view name) {
    // The same name found twice in one section still counts as one home; only two different
    // sections make the answer ambiguous.
    std::optional<std::string_view> found;
    for (const Key& k : Keys()) {
        if (name != k.name) continue;
        if (found && *found != k.section) return std::nullopt;
        found = k.section;
    }
    return found;
}

// What no single key can say: the values together must give a game that fits the screen and can end.
std::optional<std::string> CheckTogether(const GameSettings& s) {
    if (s.numberOfRow > s.numberOfColumn + 1)
        return fmt::format(
            "[game] number_of_row: expected at most number_of_column + 1 ({}), or the grid is "
            "taller than the screen",
            s.numberOfColumn + 1);
    const Plus::AdSettings& a = s.ads;
    // Each pair is compared once, since j stays below i. Defaults take part too, so a file that
    // sets one unit to the current value of another is refused.
    const std::string units[] = {a.bannerUnit,       a.rewardedHigh,       a.rewardedMiddle, a.rewardedAll,
                                 a.interstitialHigh, a.interstitialMiddle, a.interstitialAll};
    for (std::size_t i = 0; i < std::size(units); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (units[i] == units[j])
                return fmt::format("[ads]: expected seven different ad units, {} is given twice",
                                   Quoted(units[i]));
    // The key's own range lets 0 through, so that it reaches this check and gets a message with
    // the reason.
    if (!(s.brickProbability > 0))
        return std::string(
            "[game] brick_probability: expected a number above 0, or no brick ever comes and "
            "the game never ends");
    return std::nullopt;
}

// Works in two passes, names first and values second, so a misspelt key is reported before a bad
// value wherever each stands. On an error s may already hold some of the new values, so the caller
// must pass a copy it can throw away.
std::optional<std::string> Check(const toml::table& root, GameSettings& s) {
    for (const auto& [sectionKey, node] : root) {
        const std::string_view section = sectionKey.str();
        // A plain value at the top level gets a hint when its name belongs to one section: speed =
        // 10 there is answered with [game].
        if (!node.is_table())
            if (const auto home = SectionOf(section))
                return fmt::format("{} is outside any section: it must be under [{}]", Quoted(section),
                                   *home);
        // From here on each top-level entry is a table, which the second pass relies on when it
        // uses as_table() without a null check.
        if (!node.is_table() || !KnownSection(section))
            return fmt::format("unknown section [{}]", Cut(section));
        for (const auto& [key, value] : *node.as_table())
            if (!FindKey(section, key.str()))
                return fmt::format("[{}] unknown key {}", section, Quoted(key.str()));
    }
    for (const Key& k : Keys()) {
        // Runs over the key table and not the file. An absent section or key is skipped, and its
        // field keeps the value it had.
        const toml::node* section = root.get(k.section);
        const toml::node* n = section ? section->as_table()->get(k.name) : nullptr;
        if (n && !k.read(*n, s)) return fmt::format("[{}] {}: expected {}", k.section, k.name, k.expected);
    }
    return CheckTogether(s);
}

// The limit is 1,048,576 bytes. The same constant goes to the bounded read and into the error
// text, so the two agree.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

}  // namespace

std::vector<std::pair<std::string, std::string>> GameSettings::Changes() const {
    // The copy is needed because this method is const while the printers take a mutable reference.
    GameSettings defaults, mine = *this;
    std::vector<std::pair<std::string, std::string>> changed;
    // Compares printed text and not values, so the field types need no equality operator. Two
    // colours that round to the same bytes count as unchanged.
    for (const Key& k : Keys())
        if (std::string value = k.show(mine); value != k.show(defaults))
            changed.emplace_back(fmt::format("{}.{}", k.section, k.name), std::move(value));
    return changed;
}

// Stricter than the file-local function of the same name: a second match ends the search even
// within one section. Inside member functions the bare name means this one, while Check, a free
// function, gets the other.
std::optional<std::string> GameSettings::SectionOf(std::string_view name) {
    std::optional<std::string> found;
    for (const Key& k : Keys())
        if (name == k.name) {
            if (found) return std::nullopt;  // a name in two sections needs its section
            found = k.section;
        }
    return found;
}

bool IsWebLink(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    bool clean = url.find_first_of(" \"'`") == std::string::npos;
    // The cast keeps bytes of 0x80 and above from turning negative where char is signed, so UTF-8
    // text in a link is not taken for control characters.
    for (const char c : url) clean = clean && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    return scheme && clean && url.size() > 8 && url.size() < 2048;
}

std::optional<std::string> GameSettings::LoadText(const std::string& text, const std::string& source) {
    // Editors on some systems start a UTF-8 file with a byte-order mark; TOML itself has no place for one.
    const std::string_view bom = "\xEF\xBB\xBF";
    // Drops the three mark bytes only when they open the text, and gives the parser a view, so the
    // body is not copied.
    const std::string_view body = std::string_view(text).substr(text.rfind(bom, 0) == 0 ? bom.size() : 0);
    auto parsed = Common::TomlText::Parse(body, source);
    // The parser was given the source name, so its message is passed on as it is; the source is
    // put in front only of errors from Check.
    if (const std::string* error = std::get_if<std::string>(&parsed)) return *error;
    // Starts from the current values and not from fresh defaults, so a second load adds to the
    // first and keeps what its own text leaves out.
    GameSettings s = *this;
    if (const auto error = Check(std::get<toml::table>(parsed), s))
        return Common::TomlText::OneLine(source + ": " + *error);
    *this = std::move(s);
    return std::nullopt;
}

// The text goes to textOut only after a load that succeeded; on an error the caller's string is
// left alone.
std::optional<std::string> GameSettings::LoadFile(const std::string& path, std::string* textOut) {
    auto fail = [&](std::string_view why) {
        return Common::TomlText::OneLine(fmt::format("{}: {}", path, why));
    };
    const Common::BoundedFile file = Common::BoundedFile::Read(path, kMaxFileBytes);
    using Status = Common::BoundedFile::Status;
    switch (file.status) {
        case Status::Ok:
            break;
        case Status::TooLarge:
            return fail(fmt::format("the settings file is larger than {} bytes", kMaxFileBytes));
        case Status::NotRegular:
            return fail("the settings file is not a regular file");
        case Status::Missing:
        case Status::Unreadable:
            return fail("cannot read the settings file: " + file.why.substr(file.why.find(':') + 2));
    }
    // An error from here already starts with the path, which was passed as the source, so it does
    // not go through fail, which would add the path again.
    auto error = LoadText(file.text, path);
    if (!error && textOut) *textOut = file.text;
    return error;
}

}  // namespace Ostrelle::Tarvix
