// Rows of the screens that pair a text with an icon, turned the other way round while the language is written
// right to left: the icon trails the text in reading order on every screen, left of it in Arabic.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/SceneObject.h"

namespace Ostrelle::Tarvix {

class RtlMirror : public Common::Component {
public:
    std::vector<Common::SceneObject*> rows;  // each row's children are reflected about its middle

    ~RtlMirror() override;
    void Awake() override;
    bool Mirrored() const { return mirrored_; }

    // Reflects the object's rectangle about its parent's vertical middle line, and its text's alignment.
    static void MirrorX(Common::SceneObject& obj);

private:
    void Follow();
    bool mirrored_ = false;
    bool listening_ = false;
};

}  // namespace Ostrelle::Tarvix
