#pragma once
#include <cstdio>
#include <string>

namespace app {

// "WIDTHxHEIGHT" as the window and picture options take it, each side 1..8192.
inline bool ParseSize(const std::string& text, int* w, int* h) {
  char x = 0, rest = 0;
  return std::sscanf(text.c_str(), "%d%c%d%c", w, &x, h, &rest) == 3 && (x == 'x' || x == 'X') &&
         *w > 0 && *h > 0 && *w <= 8192 && *h <= 8192;
}

}  // namespace app
