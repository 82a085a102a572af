/*
 * Decides whether the current world's device counts as notched, trying the model prefix first and
 * then an exact screen size in either orientation.
 */
#include "framework/device_util.h"

#include <string>

#include "engine/core/world.h"

namespace GGame {

bool DeviceUtil::IsIphoneXDevice() {
  const engine::Device& d = engine::World::Current().device();
  if (d.model.starts_with("iPhone10") || d.model.starts_with("iPhone11")) return true;
  const int sizes[][2] = {{2436, 1125}, {1125, 2436}, {720, 1560}, {1560, 720}};
  for (auto& s : sizes)
    if (d.screenWidth == s[0] && d.screenHeight == s[1]) return true;
  return false;
}

}  // namespace GGame
