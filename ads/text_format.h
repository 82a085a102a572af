#pragma once
#include <charconv>
#include <string>

// Texts in the adapters' log lines, written the way the networks' own tools print them.
inline const char* BoolText(bool b) {
  return b ? "True" : "False";
}

// Shortest form that reads back to the same double: 1 -> "1", 0.5 -> "0.5".
inline std::string NumberText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
