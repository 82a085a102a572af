#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// Loading by path from the assets folder (Platform::AssetsRoot()). Paths are relative to the assets
// root, written with "/" and checked before any file is touched; a missing resource is none (null).
//
//   Resources::Register<Sprite>("Sprites/", LoadSprite);   // at start-up
//   auto s = Resources::Load<Sprite>("Sprites/knob");      // cached in the current world
class Resources {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

  // True for a relative path of non-empty segments, none of them "." or "..", without
  // backslash or NUL. A refused path is logged as an error.
  static bool CheckPath(std::string_view path);

  // The file "<root>/<path><extension>"; none for a refused path.
  static std::optional<std::string> FullPath(std::string_view path,
                                             std::string_view extension = {});
  static bool Exists(std::string_view path, std::string_view extension = {});
  // The file's bytes; none when refused or missing.
  static std::optional<std::string> ReadText(std::string_view path,
                                             std::string_view extension = {});

  // The loader for T used for paths starting with `prefix` (the longest matching prefix
  // wins; "" matches every path). Registering again for the same prefix replaces it.
  // Loaders are process-wide; they get the checked path.
  template <class T>
  static void Register(std::string prefix, Loader<T> loader) {
    RegisterErased(typeid(T), std::move(prefix),
                   [loader = std::move(loader)](const std::string& path) {
                     return std::static_pointer_cast<void>(loader(path));
                   });
  }
  static void Unregister(std::type_index type, const std::string& prefix);

  // The resource at `path` as a T: refused paths, unknown types and missing files give
  // null. Loaded resources are kept for the current world, so a second load is the same
  // object.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
  }
  // Forgets the current world's loaded resources.
  static void ClearCache();

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
  static void RegisterErased(std::type_index type, std::string prefix, ErasedLoader loader);
  static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
};

}  // namespace engine
