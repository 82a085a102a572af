#include "platform/texture_cache.h"

#include <stb/stb_image.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace platform {

Texture UploadTexture(const unsigned char* rgba, int width, int height, bool mipmaps) {
  Texture t;
  t.width = width;
  t.height = height;
  // OpenGL's first row is the bottom one.
  std::vector<unsigned char> flipped(static_cast<size_t>(width) * height * 4);
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy(rgba + row * y, rgba + row * (y + 1), flipped.data() + row * (height - 1 - y));
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

void FreeTexture(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  t = Texture{};
}

TextureCache::TextureCache() {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = UploadTexture(white, 1, 1, false);
}

TextureCache::~TextureCache() {
  for (auto& [_, t] : byPath_)
    if (t.id != white_.id) FreeTexture(t);
  FreeTexture(white_);
}

const Texture& TextureCache::Get(const std::string& assetPath) {
  if (assetPath.empty()) return white_;
  auto it = byPath_.find(assetPath);
  if (it != byPath_.end()) return it->second;
  Texture t = white_;
  auto file = engine::Resources::FullPath(assetPath, ".png");
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = file ? stbi_load(file->c_str(), &w, &h, &channels, 4) : nullptr;
  if (pixels) {
    t = UploadTexture(pixels, w, h, true);
    stbi_image_free(pixels);
  } else {
    engine::Log::Warning("Texture " + assetPath + ": no readable picture, drawn plain");
  }
  return byPath_.emplace(assetPath, t).first->second;
}

}  // namespace platform
