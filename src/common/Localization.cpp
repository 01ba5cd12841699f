/*
 * Turns TOML text into key -> text tables, one slot per language, and answers lookups from the
 * current language's slot. A folder scan records the file of each language it recognises but loads
 * only English; a later switch takes the recorded file through LoadFile into LoadTable, which
 * fills the slot. ready_ is set only once English is held, and current_ moves only to a language
 * whose table is held, so lookups need no check of the slot after testing ready_. LanguageChanged
 * is raised last, when tables and state already agree.
 */
#include "common/Localization.h"

#include <algorithm>
#include <vector>

#include "common/Assets.h"
#include "common/BoundedFile.h"
#include "common/Log.h"
#include "common/TomlText.h"

namespace Ostrelle::Common {

namespace {

// Only "{0}" to "{9}" and the escapes "{{" and "}}": a width or precision taken from a table (say
// "{0:>500000000}") would have fmt build a text of that size.
bool PlainPlaceholders(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') {
            if (i + 1 >= text.size() || text[i + 1] != '}') return false;
            ++i;
        } else if (text[i] == '{') {
            if (i + 1 < text.size() && text[i + 1] == '{') {
                ++i;
                continue;
            }
            // The placeholder must be exactly three characters: "{0}" passes, while "{}" fails at
            // the digit and "{10}" at the closing brace.
            if (i + 2 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9' || text[i + 2] != '}')
                return false;
            // Stops on the closing brace, which the loop then steps over; otherwise it would be
            // taken for a lone "}" and refused.
            i += 2;
        }
    }
    return true;
}

// The meta.name a table gives, without parsing the whole table: the shipped tables write it on one line
// of its own, which alone is parsed; a table that writes it otherwise ([meta]) is parsed whole.
std::string ReadNativeName(std::string_view toml, std::string_view source) {
    const auto nameOf = [](const toml::table& table) {
        return table["meta"]["name"].value<std::string>().value_or(std::string());
    };
    for (std::size_t at = 0; at < toml.size();) {
        std::size_t end = toml.find('\n', at);
        if (end == std::string_view::npos) end = toml.size();
        std::string_view line = toml.substr(at, end - at);
        at = end + 1;
        // On a blank line the search gives npos; the min turns that into the line's length, since
        // removing more than the view holds is undefined.
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        constexpr std::string_view kKey = "meta.name";
        if (!line.starts_with(kKey)) continue;
        const std::string_view rest = line.substr(kKey.size());
        const std::size_t sign = rest.find_first_not_of(" \t");
        // The next sign must be "=", so a longer key such as "meta.names" is not taken for this
        // one.
        if (sign == std::string_view::npos || rest[sign] != '=') continue;
        auto parsed = TomlText::Parse(line, source);
        if (const auto* table = std::get_if<toml::table>(&parsed)) return nameOf(*table);
        // The line alone did not parse, for example because its value runs over several lines: the
        // whole table decides.
        break;
    }
    auto parsed = TomlText::Parse(toml, source);
    const auto* table = std::get_if<toml::table>(&parsed);
    return table ? nameOf(*table) : std::string();
}

}  // namespace

Localization& Localization::Get() {
    static Localization instance;
    return instance;
}

bool Localization::LoadTable(Language language, std::string_view toml, std::string_view source) {
    auto parsed = TomlText::Parse(toml, source);
    // Returning here leaves the slot untouched, so a table held from before stays in use.
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
        Log::Error("{}; the {} table is skipped", *error, LanguageName(language));
        return false;
    }
    Table table;
    std::string nativeName;
    for (const auto& [key, node] : std::get<toml::table>(parsed)) {
        // TOML reads the dotted key meta.name as a table "meta" holding "name", so it arrives here
        // as a table and never becomes a text.
        if (key.str() == "meta" && node.is_table()) {
            if (const auto name = node.as_table()->get_as<std::string>("name")) nativeName = name->get();
            continue;
        }
        const auto* text = node.as_string();
        if (text && PlainPlaceholders(text->get())) {
            table.emplace(std::string(key.str()), text->get());
            continue;
        }
        Log::Warn("{}:{}: \"{}\" {}; the entry is skipped", TomlText::OneLine(source),
                  node.source().begin.line, TomlText::OneLine(key.str()),
                  text ? "has a placeholder other than {0} to {9}" : "is not a text");
    }
    // The finished table replaces the old one whole: keys missing from the new text are gone, and
    // so is the own name if it gives none.
    tables_[Index(language)] = std::move(table);
    nativeNames_[Index(language)] = std::move(nativeName);

    // The first English table makes the framework ready. ready_ is set before the event because a
    // lookup made by a listener would otherwise be refused.
    if (language == Language::English && !ready_) {
        ready_ = true;
        current_ = Language::English;
        LanguageChanged.Raise();
    } else if (ready_ && language == current_) {
        // A table being loaded by SwitchTo is not current yet and does not come here; SwitchTo
        // raises the event itself, so a switch raises it once.
        LanguageChanged.Raise();
    }
    return true;
}

bool Localization::LoadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // An error ends the listing, but the files found before it are still used.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".toml") files.push_back(it->path());
    if (ec)
        Log::Error("language folder {} cannot be read: {}", TomlText::OneLine(dir.string()), ec.message());
    // English first, so the framework is ready (and labels filled) before the other tables arrive.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        const bool ea = ParseLanguage(a.stem().string()) == Language::English;
        const bool eb = ParseLanguage(b.stem().string()) == Language::English;
        return ea != eb ? ea : a < b;
    });

    for (const auto& file : files) {
        const std::optional<Language> language = ParseLanguage(file.stem().string());
        if (!language) {
            Log::Warn("{}: not the name of a language; skipped", TomlText::OneLine(file.string()));
            continue;
        }
        // Recorded before loading because LoadFile takes the path from here. If two stems differ
        // only in case, the later one in sort order wins.
        files_[Index(*language)] = file;
        // English is the one every start shows; the others wait for a switch and give only their names.
        if (*language == Language::English) {
            LoadFile(*language);
            continue;
        }
        // A failed read is not reported here: the file stays recorded, and LoadFile reports it if
        // the language is switched to.
        const BoundedFile text = BoundedFile::Read(file, kMaxTableBytes);
        if (text.Ok()) nativeNames_[Index(*language)] = ReadNativeName(text.text, file.string());
    }
    if (!Holds(Language::English))
        Log::Error("the English language table did not load from {}; texts stay empty",
                   TomlText::OneLine(dir.string()));
    return Ready();
}

bool Localization::LoadFile(Language language) {
    // Taking the path out means a file is tried once. The clear is needed because a moved-from
    // path has no guaranteed value, and Offers counts a non-empty one as available.
    const std::filesystem::path file = std::move(files_[Index(language)]);
    files_[Index(language)].clear();
    const BoundedFile text = BoundedFile::Read(file, kMaxTableBytes);
    if (!text.Ok()) {
        if (BoundedFile::FirstReport(text.Line(file)))
            Log::Error("{}; the {} table is skipped{}", text.Line(file), LanguageName(language),
                       language == Language::English ? "" : " and English is shown instead");
        return false;
    }
    return LoadTable(language, text.text, file.string());
}

bool Localization::LoadDefault() { return LoadDirectory(Assets::Path("lang")); }

// Raises no event; the class raises the next one when an English table is loaded.
void Localization::Reset() {
    for (auto& t : tables_) t.reset();
    for (auto& n : nativeNames_) n.clear();
    for (auto& f : files_) f.clear();
    current_ = Language::English;
    ready_ = false;
}

// The view may point into the stored name, so it must not be kept across a load of that language
// or a Reset.
std::string_view Localization::NativeName(Language language) const {
    const std::string& name = nativeNames_[Index(language)];
    return name.empty() ? LanguageName(language) : std::string_view(name);
}

const Localization::Table* Localization::CurrentTable() const {
    return ready_ ? &*tables_[Index(current_)] : nullptr;
}

std::optional<std::string> Localization::Lookup(std::string_view key) const {
    if (!ready_) {
        Log::Error("localization is not ready: no text for \"{}\"", key);
        return std::nullopt;
    }
    const Table& table = *tables_[Index(current_)];
    // The map's transparent comparison finds a string_view without building a string.
    const auto it = table.find(key);
    // There is no fall back to English for a single missing key.
    if (it == table.end()) return std::nullopt;
    return it->second;
}

bool Localization::SwitchTo(Language language) {
    if (!ready_) {
        Log::Error("localization is not ready: cannot switch to {}", LanguageName(language));
        return false;
    }
    // The order matters: a held table is never read again, and LoadFile runs only when a path is
    // recorded.
    if (!Holds(language) && (files_[Index(language)].empty() || !LoadFile(language))) {
        Log::Warn("no texts are held for {}; the language stays {}", LanguageName(language),
                  LanguageName(current_));
        return false;
    }
    // Set before the event, so listeners look up texts in the new language.
    current_ = language;
    LanguageChanged.Raise();
    return true;
}

bool Localization::SwitchTo(std::string_view name) {
    const std::optional<Language> language = ParseLanguage(name);
    if (!language) {
        Log::Error("\"{}\" is not a language; the language stays {}", name, LanguageName(current_));
        return false;
    }
    return SwitchTo(*language);
}

// Reached from Format when a text passed the placeholder check at loading but does not fit the
// call, such as "{2}" with only two arguments.
void Localization::ReportFormatError(std::string_view key, const std::string& text, const char* what) const {
    Log::Error("text \"{}\" of \"{}\" in {} is not a usable format: {}", text, key, LanguageName(current_),
               what);
}

}  // namespace Ostrelle::Common
