#include "app/GameSettings.h"

#include <toml++/toml.h>

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "services/RateUsMangaer.h"

namespace Ostrelle::Tarvix {

namespace {

struct Reader {
    const toml::table& root;
    const std::string& source;
    std::optional<std::string> error;

    const toml::node* Find(const char* section, const char* key) {
        const toml::node* s = root.get(section);
        if (!s || !s->is_table()) return nullptr;
        return s->as_table()->get(key);
    }
    void Fail(const char* section, const char* key, const char* expected) {
        if (!error) error = fmt::format("{}: [{}] {}: expected {}", source, section, key, expected);
    }

    void Int(const char* section, const char* key, int& out, int min) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        const auto v = n->value<std::int64_t>();
        if (!n->is_integer() || !v || *v < min || *v > 1000000)
            return Fail(section, key, fmt::format("an integer >= {}", min).c_str());
        out = int(*v);
    }
    void Float(const char* section, const char* key, float& out, double min) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        const auto v = n->value<double>();
        if (!(n->is_floating_point() || n->is_integer()) || !v || !(*v >= min) || *v > 1e6)
            return Fail(section, key, fmt::format("a number >= {}", min).c_str());
        out = float(*v);
    }
    void IntList(const char* section, const char* key, std::vector<int>& out) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        const toml::array* a = n->as_array();
        std::vector<int> vals;
        if (a)
            for (const auto& e : *a) {
                const auto v = e.value<std::int64_t>();
                if (!e.is_integer() || !v || *v < 0 || *v > 1000000) {
                    a = nullptr;
                    break;
                }
                vals.push_back(int(*v));
            }
        if (!a || vals.empty()) return Fail(section, key, "a non-empty list of integers >= 0");
        out = std::move(vals);
    }
    void Colours(const char* section, const char* key, std::vector<Common::Rgba>& out) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        const toml::array* a = n->as_array();
        std::vector<Common::Rgba> vals;
        if (a)
            for (const auto& e : *a) {
                const auto s = e.value<std::string>();
                unsigned rgb = 0;
                if (!s || s->size() != 7 || (*s)[0] != '#' || std::sscanf(s->c_str() + 1, "%6x", &rgb) != 1) {
                    a = nullptr;
                    break;
                }
                vals.push_back(Common::Rgba::Hex(rgb));
            }
        if (!a || vals.empty()) return Fail(section, key, "a non-empty list of colours like \"#3FC1C9\"");
        out = std::move(vals);
    }
    void StoreLink(const char* section, const char* key, std::string& out) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        const auto v = n->value<std::string>();
        if (!v || !Plus::IsStoreLink(*v))
            return Fail(section, key, "an https://, market:// or itms-apps:// link");
        out = *v;
    }
    // An id appended to a link: letters, digits, dots, dashes and underscores.
    void Text(const char* section, const char* key, std::string& out) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        const auto v = n->value<std::string>();
        const bool ok =
            v && !v->empty() && v->size() < 200 &&
            v->find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
                std::string::npos;
        if (!ok || !n->is_string()) return Fail(section, key, "an id of letters, digits, '.', '-' or '_'");
        out = *v;
    }
    void Bool(const char* section, const char* key, bool& out) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        if (!n->is_boolean()) return Fail(section, key, "true or false");
        out = n->as_boolean()->get();
    }
    void Palette(const char* section, const char* key, std::optional<BrickPalette::Kind>& out) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        const auto v = n->value<std::string>();
        const auto kind = v && n->is_string() ? BrickPalette::FromName(*v) : std::nullopt;
        if (!kind) return Fail(section, key, "\"standard\" or \"colour_blind\"");
        out = kind;
    }
    void Link(const char* section, const char* key, std::string& out) {
        const toml::node* n = Find(section, key);
        if (!n) return;
        const auto v = n->value<std::string>();
        if (!v || !IsWebLink(*v)) return Fail(section, key, "an http:// or https:// link");
        out = *v;
    }
};

}  // namespace

bool IsWebLink(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    const bool clean = url.find_first_of(" \t\r\n\"'`") == std::string::npos;
    return scheme && clean && url.size() > 8 && url.size() < 2048;
}

std::optional<std::string> GameSettings::LoadText(const std::string& text, const std::string& source) {
    toml::table root;
    try {
        root = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        return fmt::format("{}:{}: {}", source, e.source().begin.line, e.description());
    }
    GameSettings s = *this;
    Reader r{root, source, {}};
    r.Float("game", "speed", s.speed, 0.1);
    r.Float("game", "spawn_frequency", s.spawnFrequency, 0.01);
    r.Int("game", "number_of_row", s.numberOfRow, 1);
    r.Int("game", "number_of_column", s.numberOfColumn, 1);
    r.Int("game", "start_min_cell_count", s.startMinCellCount, 1);
    r.Int("game", "turns_to_upgrade_max", s.nTurnToUpgradeMaxCellCount, 1);
    r.Int("game", "upgrade_max", s.upgradeMaxCellCount, 0);
    r.Int("game", "turns_to_upgrade_min", s.nTurnToUpgradeMinCellCount, 1);
    r.Int("game", "upgrade_min", s.upgradeMinCellCount, 0);
    r.Float("game", "brick_probability", s.brickProbability, 0);
    r.Float("game", "power_up_probability", s.powerUpProbability, 0);
    r.Float("game", "empty_probability", s.emptyProbabilty, 0);
    r.Float("game", "add_ball_probability", s.addBallProbability, 0);
    r.Int("game", "color_step", s.colorStep, 0);
    r.IntList("game", "brick_probabilities", s.brickProbabilities);
    r.Colours("game", "cell_colors", s.cellColors);
    r.Palette("game", "palette", s.palette);
    r.Link("account", "maker_page", s.makerPage);
    r.Link("account", "facebook_page", s.facebookPage);
    r.Link("account", "twitter_page", s.twitterPage);
    r.Link("account", "tiktok_page", s.tiktokPage);
    r.StoreLink("account", "rate_link", s.rateLink);
    r.Link("account", "google_play_url", s.googlePlayUrl);
    r.Text("account", "google_play_app_id", s.googlePlayAppId);
    r.Link("account", "app_store_url", s.appStoreUrl);
    r.Text("account", "app_store_app_id", s.appStoreAppId);
    r.Bool("review", "request_fails", s.reviewRequestFails);
    r.Bool("review", "launch_fails", s.reviewLaunchFails);
    if (r.error) return r.error;
    *this = std::move(s);
    return std::nullopt;
}

std::optional<std::string> GameSettings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fmt::format("{}: cannot read the settings file", path);
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

}  // namespace Ostrelle::Tarvix
