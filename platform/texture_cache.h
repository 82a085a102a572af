#pragma once
#include "platform/gl.h"

#include <string>
#include <unordered_map>

namespace platform {

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
};

// Uploads RGBA rows given top row first; the texture's v = 0 is the picture's bottom.
Texture UploadTexture(const unsigned char* rgba, int width, int height, bool mipmaps);
void FreeTexture(Texture& t);

// PNG pictures by asset path (without extension), loaded once. A missing or unreadable
// picture is logged once and drawn as plain white.
class TextureCache {
 public:
  TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  const Texture& Get(const std::string& assetPath);
  const Texture& White() const { return white_; }

 private:
  std::unordered_map<std::string, Texture> byPath_;
  Texture white_;
};

}  // namespace platform
