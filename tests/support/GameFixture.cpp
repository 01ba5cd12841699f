/*
 * Gives tests the scene's controller while GameFixture.h only forward-declares its type.
 */
#include "support/GameFixture.h"

#include "flow/GameManager.h"

namespace Ostrelle::Tarvix::Testing {

GameManager& GameFixture::gm() { return *GameManager::instance; }

}  // namespace Ostrelle::Tarvix::Testing
