// The localization framework: one key -> text table per language, loaded from assets/lang/<Language>.toml,
// and one current language. Labels bound to a key (UiText::SetKey) listen to LanguageChanged and refresh
// themselves, so a switch updates every bound label at once, shown or hidden.
//
// A folder's tables are parsed when first needed: English at once, any other when the game switches to it.
// Until then only each language's own name is read from its file, for the picker.
//
// Ready means the English table is held; English is the language every other table is checked against and
// the one current at start. Until then every lookup logs an error and gives nothing.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/Event.h"
#include "common/Language.h"

namespace Ostrelle::Common {

class Localization {
public:
    using Table = std::map<std::string, std::string, std::less<>>;
    // A table is a few kilobytes (the largest, Tamil, under 4 KB); a file past this is not one of ours.
    static constexpr std::size_t kMaxTableBytes = 64 * 1024;

    // The app-wide framework. Lives for the whole run; Reset puts it back to not ready (tests).
    static Localization& Get();

    // Finds every <Language>.toml in dir (file stems match language names without regard to case), loads
    // English and reads only the own name (meta.name) of the others, whose tables SwitchTo loads. A table
    // that does not parse is reported with its file and line and skipped, when it is loaded. Returns
    // Ready(); when English did not load, that is an error and it is logged.
    bool LoadDirectory(const std::filesystem::path& dir);
    // LoadDirectory on Assets::Path("lang").
    bool LoadDefault();
    // Adds or replaces one language's table from TOML text (key = "text"); source names it in reports.
    // Entries that are not texts are reported and skipped. False when the text does not parse.
    // meta.name, the language's own name, is kept apart from the texts.
    bool LoadTable(Language language, std::string_view toml, std::string_view source);
    // No tables, not ready, English current. Bound labels stay registered.
    void Reset();

    bool Ready() const { return ready_; }
    // The language's table is in memory.
    bool Holds(Language language) const { return tables_[Index(language)].has_value(); }
    // The language can be switched to: its table is held, or a file was found for it that has not failed.
    bool Offers(Language language) const { return Holds(language) || !files_[Index(language)].empty(); }
    Language Current() const { return current_; }
    // The language's own name in its own script ("Français"), as its table gives it under meta.name;
    // the name of the set when no table or no such entry is held.
    std::string_view NativeName(Language language) const;
    // The current language's table, or nullptr before the framework is ready.
    const Table* CurrentTable() const;

    // The key's text in the current language; nothing when it has none (or, logged, when not ready).
    std::optional<std::string> Lookup(std::string_view key) const;
    // The key's text used as a format with positional fields "{0}", "{1}", ...; nothing when the text is
    // missing or empty, or (logged) when it is not a valid format for these arguments.
    template <class... Args>
    std::optional<std::string> Format(std::string_view key, const Args&... args) const {
        const std::optional<std::string> text = Lookup(key);
        if (!text || text->empty()) return std::nullopt;
        try {
            return fmt::format(fmt::runtime(*text), args...);
        } catch (const fmt::format_error& e) {
            ReportFormatError(key, *text, e.what());
            return std::nullopt;
        }
    }

    // Makes the language current and refreshes every bound label, loading its table from its file first
    // when it is not held yet. False (nothing changes) when it is not offered, its table does not load,
    // or the name is not a language.
    bool SwitchTo(Language language);
    bool SwitchTo(std::string_view name);

    // Raised after a switch, when the framework becomes ready, and when the current table is reloaded.
    Event<> LanguageChanged;

private:
    static std::size_t Index(Language l) { return static_cast<std::size_t>(l); }
    void ReportFormatError(std::string_view key, const std::string& text, const char* what) const;
    // Reads and loads the table of a file found by LoadDirectory; the file is forgotten when it fails.
    bool LoadFile(Language language);

    std::array<std::optional<Table>, kLanguageCount> tables_;
    std::array<std::string, kLanguageCount> nativeNames_;
    std::array<std::filesystem::path, kLanguageCount> files_;  // tables not loaded yet
    Language current_ = Language::English;
    bool ready_ = false;
};

}  // namespace Ostrelle::Common
