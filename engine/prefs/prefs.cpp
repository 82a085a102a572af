/*
 * Holds the preference store in a service of the current world, so callers reach whichever store
 * belongs to that world.
 */
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/pref_store.h"

namespace engine {
namespace {

struct PrefsService : Service {
  std::unique_ptr<PrefStore> store;
};

}  // namespace

std::string PrefStore::DefaultPath() {
  std::string dir = Platform::UserDataDir();
  return dir.empty() ? std::string(":memory:") : dir + "/prefs.db";
}

PrefStore& Prefs::Store() {
  auto& svc = World::Current().Get<PrefsService>();
  if (!svc.store) svc.store = PrefStore::Open(":memory:");
  return *svc.store;
}

void Prefs::Use(std::unique_ptr<PrefStore> store) {
  // Destroys the store held before, so references from an earlier Store() end here.
  World::Current().Get<PrefsService>().store = std::move(store);
}

}  // namespace engine
