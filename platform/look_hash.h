#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.h"

namespace engine {
class Graphic;
class Mesh;
class Renderer;
}  // namespace engine

namespace platform {

// Not a secure hash: it only has to change when a picture's inputs change.
class Hasher {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Mix(w);
      p += 8;
      size -= 8;
    }
    uint64_t tail = 0;
    if (size > 0) std::memcpy(&tail, p, size);  // an empty list's data may be null
    Mix(tail ^ (static_cast<uint64_t>(size) << 56));
  }
  template <class T>
  void Value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  template <class T>
  void List(const std::vector<T>& v) {
    Value(v.size());
    Bytes(v.data(), v.size() * sizeof(T));
  }
  uint64_t hash() const { return h_; }

 private:
  void Mix(uint64_t w) {
    h_ ^= w;
    h_ *= 0x100000001b3ULL;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

// What a mesh holds, kept per mesh version: rope tubes are rebuilt every frame (a new
// version) even when they come out the same, so their content is hashed, and their bounds
// are wanted where the picture is redrawn in parts.
class MeshLooks {
 public:
  struct Look {
    uint64_t hash = 0;
    engine::Vec3 min, max;  // bounds of the vertices, in the mesh's own space
  };
  const Look& Of(const std::shared_ptr<engine::Mesh>& mesh);
  // Forgets meshes that are gone.
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<engine::Mesh> mesh;
    uint64_t version = 0;
    Look look;
  };
  std::unordered_map<const engine::Mesh*, Entry> entries_;
};

// Everything the scene pass reads of a renderer (with its object's transform, materials and
// mesh, sprite or line); particles are left out, they count as motion. A field the scene
// pass starts to draw must be added here too. `moving` is set for particles in flight.
void HashRenderer(Hasher& h, engine::Renderer& r, MeshLooks& meshes, bool* moving);
// Everything the canvas pass reads of a graphic (rectangle, colour, picture, fill, text).
void HashGraphic(Hasher& h, engine::Graphic& g);

}  // namespace platform
