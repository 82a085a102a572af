/*
 * Turns a bottom-up RGBA picture into a PNG file: the size is checked, the rows are turned over
 * into a second buffer, alpha is made opaque, and stb writes the result. The caller's pixels stay
 * untouched.
 */
#include "platform/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/log/log.h"
#include "engine/platform/private_files.h"

namespace platform {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width,
              int height, bool ownerOnly) {
  const size_t row = static_cast<size_t>(width) * 4;
  // The signs are tested first, since a negative width has already wrapped to a huge `row`. A
  // buffer longer than needed passes, and its tail is ignored.
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < row * height) {
    engine::Log::Error("Picture " + path + ": no pixels to write");
    return false;
  }
  std::vector<uint8_t> top(row * height);
  // With height 3, output row 0 comes from input row 2, and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::copy(rgbaBottomUp.begin() + row * (height - 1 - y),
              rgbaBottomUp.begin() + row * (height - y), top.begin() + row * y);
  for (size_t i = 3; i < top.size(); i += 4) top[i] = 255;
  // Made first with its mode: the writer's fopen keeps the mode of a file that exists.
  bool made = false;
  if (ownerOnly) {
    const int fd = engine::OpenPrivateFile(path, O_WRONLY | O_EXCL);
    if (fd >= 0) ::close(fd);
    made = fd >= 0;
  }
  // The last argument is the distance between rows in bytes, width times 4, as the rows are packed
  // without padding.
  if (!stbi_write_png(path.c_str(), width, height, 4, top.data(), static_cast<int>(row))) {
    // A failed write removes the path just when the open above succeeded; otherwise whatever is
    // there stays.
    if (made) ::unlink(path.c_str());
    engine::Log::Error("Picture " + path + ": cannot be written");
    return false;
  }
  return true;
}

}  // namespace platform
