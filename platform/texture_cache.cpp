/*
 * Turns picture files into OpenGL textures and keeps them by asset path until the cache is
 * destroyed. The first Get for a path decodes the file to RGBA and hands it to UploadTexture,
 * which flips the rows and can build the mipmap chain; later calls are a map look-up. Paths that
 * fail share one white texture. Construction, loading and destruction need a current OpenGL
 * context.
 */
#include "platform/texture_cache.h"

#include <stb/stb_image.h>

#include <algorithm>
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
    // Smaller levels averaged here: the driver's own mipmap pass compiles blit shaders on
    // first use, which on a CPU renderer costs tens of milliseconds per picture at start.
    std::vector<unsigned char> level = std::move(flipped), next;
    // n is the last level uploaded: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1, so it ends at 3.
    int w = width, h = height, n = 0;
    while (w > 1 || h > 1) {
      const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
      next.assign(static_cast<size_t>(nw) * nh * 4, 0);
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
          for (int c = 0; c < 4; ++c) {
            // An odd side loses its last column or row: a width of 5 halves to 2, and x = 1 reads
            // columns 2 and 3. The min serves a side of 1, whose only column or row is read twice.
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            auto at = [&](int px, int py) {
              return level[(static_cast<size_t>(py) * w + px) * 4 + c];
            };
            next[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<unsigned char>(
                (at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
          }
      level.swap(next);
      w = nw, h = nh;
      glTexImage2D(GL_TEXTURE_2D, ++n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, n);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

void FreeTexture(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  // The id goes back to 0, so freeing the same object again deletes nothing.
  t = Texture{};
}

TextureCache::TextureCache() {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = UploadTexture(white, 1, 1, false);
}

TextureCache::~TextureCache() {
  // A path that failed holds a copy of white_ with the same id; skipping it leaves that texture to
  // be deleted once, below.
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
  // The reference outlives later loads: unordered_map does not move its elements when it grows,
  // and entries are not erased.
  return byPath_.emplace(assetPath, t).first->second;
}

}  // namespace platform
