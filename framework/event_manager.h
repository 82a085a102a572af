#pragma once
#include <any>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/event.h"

namespace GGame {

template <class T>
class Singleton;

// Files an event class under an event name; a class may carry several.
struct GEventAttribute {
  std::string Type;
};
// Files a method as a listener under an event name; a method may carry several.
struct GEventMethodAttribute {
  std::string Type;
};

using EventDelegate = std::function<void()>;
using EventOneParamDelegate = std::function<void(const std::any& eventData)>;

struct EventListener {
  const void* obj = nullptr;  // the owner, not owned
  std::string type;
  EventDelegate funcDelegate;                  // set for a method without parameters
  EventOneParamDelegate funcOneParamDelegate;  // set for a method with one parameter
  const void* method = nullptr;                // which declared method the handler calls
  std::string label;                           // "Class::Method", for error lines

  // Same owner, same name and, for paramNum 0 or 1, the same handler in that slot.
  bool IsEqual(const EventListener& l, int paramNum) const;
};

// The annotated event classes of one library, in declaration order: the registration that
// stands in for class annotations. EventManager::Init instantiates the framework's own.
class EventClassCatalogue {
 public:
  struct Entry {
    std::string shortName;
    std::vector<GEventAttribute> annotations;
    // A fresh instance per call; null when the class is not an IEvent.
    std::function<std::shared_ptr<IEvent>()> create;
  };

  template <class T>
  EventClassCatalogue& Add(std::string shortName, std::vector<GEventAttribute> annotations) {
    entries_.push_back({std::move(shortName), std::move(annotations), [] {
                          auto made = std::make_shared<T>();
                          if constexpr (std::is_base_of_v<IEvent, T>)
                            return std::shared_ptr<IEvent>(made);
                          else
                            return std::shared_ptr<IEvent>();
                        }});
    return *this;
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// The framework library's annotated event classes.
const EventClassCatalogue& FrameworkEventClasses();

// The annotated listener methods of a class C: the registration that stands in for method
// annotations. A class exposes its table as `static const EventMethods<C>& EventMethodTable()`
// (or passes one to Register). Methods take no parameter or one; a one-parameter method
// receives the sent argument converted to its parameter type.
template <class C>
class EventMethods {
 public:
  struct Method {
    std::string name;
    std::vector<GEventMethodAttribute> annotations;
    int paramCount = 0;
    std::function<EventDelegate(C&)> bind0;
    std::function<EventOneParamDelegate(C&)> bind1;
  };

  EventMethods& On(std::string name, void (C::*m)(),
                   std::initializer_list<GEventMethodAttribute> annotations) {
    Method md{std::move(name), annotations, 0, nullptr, nullptr};
    md.bind0 = [m](C& obj) -> EventDelegate { return [&obj, m] { (obj.*m)(); }; };
    methods_.push_back(std::move(md));
    return *this;
  }
  template <class A>
  EventMethods& On(std::string name, void (C::*m)(A),
                   std::initializer_list<GEventMethodAttribute> annotations) {
    Method md{std::move(name), annotations, 1, nullptr, nullptr};
    md.bind1 = [m](C& obj) -> EventOneParamDelegate {
      return [&obj, m](const std::any& a) { (obj.*m)(ConvertArg<std::decay_t<A>>(a)); };
    };
    methods_.push_back(std::move(md));
    return *this;
  }
  const std::vector<Method>& methods() const { return methods_; }

 private:
  template <class V>
  static V ConvertArg(const std::any& a) {
    if constexpr (std::is_same_v<V, std::any>) {
      return a;
    } else {
      if (!a.has_value()) return V{};
      if (const V* v = std::any_cast<V>(&a)) return *v;
      throw InvalidCastError(std::string("event argument is not of the expected type (got ") +
                             a.type().name() + ")");
    }
  }
  std::vector<Method> methods_;
};

// Named events without knowing who reacts: event objects filed by Init, then listeners
// filed by Register, each run in filing order; every call is guarded and its error logged.
class EventManager {
 public:
  // Drops every event object and every listener (the listener map is shared by all
  // managers), then files one instance of each framework event class per annotation.
  void Init();
  // The same, from another catalogue.
  void Init(const EventClassCatalogue& catalogue);

  template <class C>
  void Register(C& obj) {
    Register(obj, C::EventMethodTable());
  }
  template <class C>
  void Register(C& obj, const EventMethods<C>& table) {
    for (const auto& m : table.methods()) {
      for (const auto& a : m.annotations) {
        EventListener l;
        l.obj = &obj;
        l.type = a.Type;
        if (m.paramCount == 0)
          l.funcDelegate = m.bind0(obj);
        else
          l.funcOneParamDelegate = m.bind1(obj);
        l.method = &m;
        l.label = m.name;
        AddListener(std::move(l), m.paramCount);
      }
    }
  }
  // Removes every listener owned by obj, and every listener without an owner.
  void Unregister(const void* obj);

  void Send(const std::string& type);
  template <class A>
  void Send(const std::string& type, A a) {
    SendArg(type, std::any(std::move(a)));
  }
  void Send(const std::string& type, const char* a) { SendArg(type, std::any(std::string(a))); }

  // Inspection, for tools and tests.
  size_t EventCount(const std::string& type) const;
  size_t ListenerCount(const std::string& type) const;

 private:
  friend class Singleton<EventManager>;
  EventManager();
  void RegisterEvent(const std::string& eventType, std::shared_ptr<IEvent> e);
  void AddListener(EventListener l, int paramNum);
  void SendArg(const std::string& type, const std::any& a);

  struct FiledEvent {
    std::shared_ptr<IEvent> event;
    std::string shortName;
  };
  std::unordered_map<std::string, std::vector<FiledEvent>> allEvents;
  static std::unordered_map<std::string, std::vector<EventListener>>& listeners();
};

}  // namespace GGame
