// The screen's size in pixels, as the running scene's camera knows it (the platform keeps it current).
#pragma once

namespace Ostrelle::Common {

class Screen {
public:
    // 0 when no scene is running.
    static int width();
    static int height();
};

}  // namespace Ostrelle::Common
