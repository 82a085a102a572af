#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

// Texts in the adapters' log lines, written the way the networks' own tools print them.
inline const char* BoolText(bool b) {
  return b ? "True" : "False";
}

// Shortest form that reads back to the same double: 1 -> "1", 0.5 -> "0.5".
inline std::string NumberText(double v) {
  char buf[64];
#if defined(__cpp_lib_to_chars)
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#else
  // Emscripten's libc++ writes no floating-point numbers with to_chars: the fewest digits
  // that read back the same.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
#endif
}
