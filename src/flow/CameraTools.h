// The main camera's visible world rectangle.
#pragma once

#include "common/Math.h"

namespace Ostrelle::Tarvix {

class CameraTools {
public:
    static Common::FloatRect GetScreenRect();
};

}  // namespace Ostrelle::Tarvix
