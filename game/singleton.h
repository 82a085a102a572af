#pragma once
#include <memory>

namespace GGame {

// Holds one instance per class T. T keeps its parameterless constructor private and names
// `friend class GGame::Singleton<T>;` so only this holder builds it. The instance is shared:
// whoever took it (the registry `Game`) keeps it alive after the holder forgets it.
template <class T>
class Singleton {
 public:
  // Builds a new T and holds it, replacing (and no longer referencing) any earlier one.
  static T& Create() {
    _instance = std::shared_ptr<T>(new T());
    return *_instance;
  }
  // The held instance, or null; never creates one.
  static T* Instance() { return _instance.get(); }
  static std::shared_ptr<T> SharedInstance() { return _instance; }
  // Forgets the held instance.
  static void Destroy() { _instance.reset(); }

 private:
  static inline std::shared_ptr<T> _instance;
};

}  // namespace GGame
