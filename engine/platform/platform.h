#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the machine beyond the scene: vibration, web addresses, the
// application's identifier and the user's folders. Settings and counters belong to the
// current world.
class Platform {
 public:
  // The platform's default vibration. On the desktop there is no motor: the call is
  // counted and logged. In a browser it goes to the page's vibration API.
  static void Vibrate();
  static int vibrateCount();

  // Logs the address; when opening is enabled, an http or https address is handed to
  // `xdg-open` (as one argument, never through a shell). Other addresses are refused.
  static void OpenURL(std::string_view url);
  static void SetOpenURLEnabled(bool enabled);          // off by default (tests, simulator)
  static const std::vector<std::string>& openedURLs();  // every address asked for

  // The application's package identifier, "com.windlass.game" unless set.
  static std::string ApplicationIdentifier();
  static void SetApplicationIdentifier(std::string id);

  // The one place the user's data folder is worked out (preferences, analytics events):
  // $XDG_DATA_HOME/windlass, else ~/.local/share/windlass; created when missing. Empty
  // when no home folder is known, and callers then keep their data in memory.
  static std::string UserDataDir();
  // The pictures folder as `xdg-user-dir PICTURES` finds it: XDG_PICTURES_DIR from
  // $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/...), else from the environment; else
  // ~/Pictures when it exists, else the data folder.
  static std::string UserPicturesDir();

  // The one place the assets root is worked out (resources, build settings): $WINDLASS_ASSETS
  // when set; else the assets installed beside the executable ("<its folder>/../share/
  // windlass/assets" in the usual layout) when they exist; else the source tree's assets
  // folder (a program in a build tree).
  static std::string AssetsRoot();
  // One XDG_<name>_DIR setting of a user-dirs.dirs text ("$HOME/..." or "/..." in double
  // quotes, as the desktop writes it); empty when absent or malformed.
  static std::string ParseUserDir(std::string_view text, std::string_view name,
                                  const std::string& home);
};

}  // namespace engine
