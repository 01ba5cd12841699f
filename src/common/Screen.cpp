/*
 * Reads the current scene's camera on each call, so no size is stored here.
 */
#include "common/Screen.h"

#include "common/Scene.h"

namespace Ostrelle::Common {

int Screen::width() { return Scene::Current() ? Scene::Current()->camera.pixelWidth : 0; }
int Screen::height() { return Scene::Current() ? Scene::Current()->camera.pixelHeight : 0; }

}  // namespace Ostrelle::Common
