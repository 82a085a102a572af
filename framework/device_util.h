#pragma once

namespace GGame {

class DeviceUtil {
 public:
  // A notched phone: a model "iPhone10…" or "iPhone11…", or one of the notched screen
  // sizes in pixels (2436 x 1125, 720 x 1560, either way round).
  static bool IsIphoneXDevice();
};

}  // namespace GGame
