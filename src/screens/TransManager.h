// The language picker and the choice of language at start: the stored choice, else the device's language
// when the picker offers it, else English. The picker lists one Flag per language that has a table.
#pragma once

#include <string>

#include "common/Component.h"
#include "common/SceneObject.h"

namespace Ostrelle::Common {
class Scene;
class UiBuilder;
}  // namespace Ostrelle::Common

namespace Ostrelle::Plus {

class TransManager : public Common::Component {
public:
    static inline TransManager* instance = nullptr;

    // Set by Build.
    Common::SceneObject* TransUI = nullptr;
    // Its direct children are the entries, each named as its language is stored ("English").
    Common::SceneObject* TransList = nullptr;
    // A language for this run alone (tarvix --language): Start applies it instead of the stored or the
    // device's choice and stores nothing.
    std::string RunLanguage;

    // The controller on its own root object and the picker (hidden) under ui, with an entry for every
    // language the localization framework holds (TransManagerLayout.cpp).
    static TransManager* Build(Common::Scene& scene, Common::UiBuilder& ui);

    ~TransManager() override;
    void Awake() override;
    // Chooses and applies the language (RunLanguage, else the stored choice, else the device's).
    void Start() override;

    // Switches to the named language (any case) and stores the name as passed. A name outside the set, or
    // of a language without a table, changes nothing and stores nothing.
    void Changelanguage(const std::string& name);
    void UIShow();
    void UIHide();

private:
    // The entry the device's language selects, or "English".
    std::string DeviceChoice() const;
    bool Offers(const std::string& name) const;
};

}  // namespace Ostrelle::Plus
