#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/notification.h"

namespace GGame {

// Change handlers of an attribute value; removing takes one registration away.
using AttrHandlerId = HandlerId;
template <class Arg>
using AttrHandlers = Notification<Arg>;

// One named int of the saved state, mirrored into the preference store under `Name`.
class IntAttrValue {
 public:
  using Handler = std::function<void(int)>;
  IntAttrValue(std::string name, int defaultValue) : Name(std::move(name)), Default(defaultValue) {}

  int Value() const { return m_value; }
  // Caches, writes the store, then calls every handler, even when the value is unchanged.
  void SetValue(int v);
  // Loads the stored int (Default when absent or of another kind) and assigns it.
  void Init();
  void Refresh() const { onChanged.Call(m_value); }
  AttrHandlerId AddChangedHandler(Handler h) { return onChanged.Add(std::move(h)); }
  void RemoveChangedHandler(AttrHandlerId id) { onChanged.Remove(id); }

 private:
  int m_value = 0;
  AttrHandlers<int> onChanged;

 public:
  std::string Name;
  int Default;
};

// One named flag, stored as the int 1 or 0; any non-zero stored int reads as true.
class BoolAttrValue {
 public:
  using Handler = std::function<void(bool)>;
  BoolAttrValue(std::string name, bool defaultValue)
      : Name(std::move(name)), Default(defaultValue) {}

  bool Value() const { return m_value; }
  void SetValue(bool v);
  void Init();
  void Refresh() const { onChanged.Call(m_value); }
  AttrHandlerId AddChangedHandler(Handler h) { return onChanged.Add(std::move(h)); }
  void RemoveChangedHandler(AttrHandlerId id) { onChanged.Remove(id); }

 private:
  bool m_value = false;
  AttrHandlers<bool> onChanged;

 public:
  std::string Name;
  bool Default;
};

// One named text, stored unchanged. Before Init it holds the empty string.
class StringAttrValue {
 public:
  using Handler = std::function<void(const std::string&)>;
  StringAttrValue(std::string name, std::string defaultValue)
      : Name(std::move(name)), Default(std::move(defaultValue)) {}

  const std::string& Value() const { return m_value; }
  void SetValue(std::string v);
  void Init();
  void Refresh() const { onChanged.Call(m_value); }
  AttrHandlerId AddChangedHandler(Handler h) { return onChanged.Add(std::move(h)); }
  void RemoveChangedHandler(AttrHandlerId id) { onChanged.Remove(id); }

 private:
  std::string m_value;
  AttrHandlers<const std::string&> onChanged;

 public:
  std::string Name;
  std::string Default;
};

// One named list of ints, stored as decimal numbers joined by "|". Unlike the scalar kinds
// it is stored only by Save (and by Add, Remove, Clear and Init, which end with Save).
// Before Init it holds an empty list, so every operation works at any time.
class IntListAttrValue {
 public:
  using Handler = std::function<void(const std::vector<int>&)>;
  IntListAttrValue(std::string name, std::string defaultValue)
      : Name(std::move(name)), Default(std::move(defaultValue)) {}

  // The live list: callers see later changes and may edit it (stored at the next Save).
  std::vector<int>& Value() { return m_value; }
  const std::vector<int>& Value() const { return m_value; }
  // Replaces the list and notifies; does not write the store.
  void SetValue(std::vector<int> list);
  // Reloads from the store (Default when absent), then Save normalises the stored text.
  void Init();
  void Add(int v);
  // Removes the first equal element if any; saves in every case.
  void Remove(int v);
  void Clear();
  void Save();
  void Refresh() const { onChanged.Call(m_value); }
  AttrHandlerId AddChangedHandler(Handler h) { return onChanged.Add(std::move(h)); }
  void RemoveChangedHandler(AttrHandlerId id) { onChanged.Remove(id); }

  // The stored form: "3|0|-2"; the empty list is "".
  static std::string Encode(const std::vector<int>& list);
  // Splits at "|", skips empty or blank pieces, and reads each other piece as a decimal
  // 32-bit int (blanks around it and one leading "+" or "-" allowed). A piece that is not
  // such a number, or lies outside the 32-bit range, reads as 0.
  static std::vector<int> Decode(std::string_view text);

 private:
  std::vector<int> m_value;
  AttrHandlers<const std::vector<int>&> onChanged;

 public:
  std::string Name;
  std::string Default;
};

}  // namespace GGame
