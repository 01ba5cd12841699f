// The cross-promotion list's text: parsed, then each kept entry shown on the panel of a real game scene.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "app/GameScene.h"
#include "common/KeyValueStore.h"
#include "common/PackagedResources.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "services/AppButton.h"
#include "services/AppParseManager.h"
#include "services/RandomAppsManager.h"

using namespace Ostrelle;

namespace {

struct ListOnly : Common::AssetTextsOnly {
    std::string text;
    std::optional<std::string> LoadText(std::string_view) override { return text; }
};

std::string WithLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const Plus::AppParseManager list(text);
    for (const Plus::AppInfo& app : list.GetAppList())
        if (!app.IsValid() || !Plus::AppInfo::IsOpenableLink(app.aaddres)) __builtin_trap();
    // CR LF and LF line ends read the same.
    const Plus::AppParseManager lf(WithLf(text));
    if (lf.GetAppList().size() != list.GetAppList().size()) __builtin_trap();
    for (std::size_t i = 0; i < lf.GetAppList().size(); ++i)
        if (lf.GetAppList()[i].aaddres != list.GetAppList()[i].aaddres ||
            lf.GetAppList()[i].name != list.GetAppList()[i].name)
            __builtin_trap();
    if (list.GetAppList().size() > 64) return 0;

    // One game scene for the whole run (a scene per input would leave few inputs per second); each input
    // replaces the panel's entries the way its start-up makes them.
    static const auto resources = std::make_shared<ListOnly>();
    static Common::Scene* scene = [] {
        auto store = std::make_shared<Common::MemoryKeyValueStore>();
        store->SetInt("GameTime", 6);  // the panel is unlocked
        Common::Services::Set<Common::IKeyValueStore>(store);
        Common::Services::Set<Common::IPackagedResources>(resources);
        Common::Random::Seed(7);
        auto* s = new Common::Scene;
        s->camera.Resize(450, 800);
        Tarvix::BuildGameScene(*s);
        s->RunFrame(1.0 / 60.0);
        return s;
    }();
    Plus::RandomAppsManager* panel = Plus::RandomAppsManager::Instance;
    if (!panel) __builtin_trap();
    for (Plus::AppButton* entry : panel->uiList) scene->Destroy(&entry->Object());
    panel->uiList.clear();
    resources->text = text;
    panel->Strat();
    if (panel->uiList.size() != list.GetAppList().size()) __builtin_trap();
    for (std::size_t i = 0; i < panel->uiList.size(); ++i) {
        panel->holder->SetActive(true);
        panel->_showIcon(int(i));
        scene->RunFrame(1.0 / 60.0);
    }
    scene->RunFrame(1.0 / 60.0);
    return 0;
}
