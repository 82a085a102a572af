#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The way into a phone's native plug-ins: open a class by name, call a static method that
// hands back an object, call methods on that object. Phone builds install a real bridge;
// tests install a fake one; the desktop has none.
class PluginObject {
 public:
  virtual ~PluginObject() = default;
  // An instance method taking an array of 64-bit integers and a 32-bit integer.
  virtual void Call(const std::string& method, const std::vector<int64_t>& longs,
                    int32_t value) = 0;
};

class PluginClass {
 public:
  virtual ~PluginClass() = default;
  // A static method taking one string and returning an object (null when it gives none).
  virtual std::unique_ptr<PluginObject> CallStatic(const std::string& method,
                                                   const std::string& arg) = 0;
};

class PluginBridge {
 public:
  virtual ~PluginBridge() = default;
  // The class of that name, or null when the plug-in is missing.
  virtual std::unique_ptr<PluginClass> Open(const std::string& className) = 0;
};
