/*
 * Delivers a named event to event objects first and then to listeners. Init fills allEvents, which
 * belongs to one manager, while listeners() is a single static map shared by all managers. Both
 * kinds of send look the name up by exact text, copy the list they find and run each receiver
 * through Guarded, so one that throws does not stop the rest. A name with no receivers does
 * nothing.
 */
#include "framework/event_manager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/log/log.h"

namespace GGame {

namespace {

std::string Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string s = (status == 0 && out) ? out : name;
  // __cxa_demangle returns a malloc'ed buffer that the caller must free; when it fails, out is
  // null and free does nothing.
  std::free(out);
  return s;
}

// Runs one receiver; an error is logged with its kind, message and the receiver it came
// from, and goes no further.
template <class F>
void Guarded(const std::string& type, const std::string& receiver, F&& call) {
  auto report = [&](const std::string& kind, const std::string& what) {
    engine::Log::Error(kind + ": " + what + "\n  at " + receiver + " receiving \"" + type + "\"");
  };
  try {
    call();
  } catch (const std::exception& e) {
    report(Demangle(typeid(e).name()), e.what());
  } catch (...) {
    report("unknown error", "a non-standard exception was thrown");
  }
}

}  // namespace

bool EventListener::IsEqual(const EventListener& l, int paramNum) const {
  if (obj != l.obj || type != l.type) return false;
  if (paramNum == 0) {
    if (bool(funcDelegate) != bool(l.funcDelegate)) return false;
    // std::function values cannot be compared with each other, so the method pointer stands for
    // the handler's identity.
    return !funcDelegate || method == l.method;
  }
  if (paramNum == 1) {
    if (bool(funcOneParamDelegate) != bool(l.funcOneParamDelegate)) return false;
    return !funcOneParamDelegate || method == l.method;
  }
  return false;
}

std::unordered_map<std::string, std::vector<EventListener>>& EventManager::listeners() {
  static std::unordered_map<std::string, std::vector<EventListener>> shared;
  return shared;
}

EventManager::EventManager() {
  Init();
}

void EventManager::Init() {
  Init(FrameworkEventClasses());
}

void EventManager::Init(const EventClassCatalogue& catalogue) {
  allEvents.clear();
  listeners().clear();
  for (const auto& entry : catalogue.entries()) {
    for (const auto& annotation : entry.annotations) {
      // Made inside the annotation loop, so a class filed under two names gets two separate
      // instances.
      std::shared_ptr<IEvent> e = entry.create ? entry.create() : nullptr;
      if (!e) {
        engine::Log::Error(entry.shortName + " 没有继承IEvent");
        continue;
      }
      RegisterEvent(annotation.Type, std::move(e));
      // RegisterEvent files the object with an empty shortName; back() is that object, since a
      // fresh instance cannot match one already filed.
      allEvents[annotation.Type].back().shortName = entry.shortName;
    }
  }
}

void EventManager::RegisterEvent(const std::string& eventType, std::shared_ptr<IEvent> e) {
  auto& list = allEvents[eventType];
  for (const auto& f : list)
    if (f.event == e) return;
  list.push_back({std::move(e), {}});
}

void EventManager::AddListener(EventListener l, int paramNum) {
  auto& list = listeners()[l.type];
  for (const auto& existing : list)
    if (existing.IsEqual(l, paramNum)) return;
  list.push_back(std::move(l));
}

void EventManager::Unregister(const void* obj) {
  for (auto& [type, list] : listeners())
    std::erase_if(list, [obj](const EventListener& l) { return l.obj == obj || l.obj == nullptr; });
}

void EventManager::Send(const std::string& type) {
  if (auto it = allEvents.find(type); it != allEvents.end()) {
    auto events = it->second;  // a receiver may file more while we walk
    for (const auto& f : events) {
      if (!f.event) continue;
      Guarded(type, f.shortName, [&] { f.event->Handle(); });
    }
  }
  // Looked up only after the event objects have run, so a listener that one of them registers is
  // still reached by this send.
  if (auto it = listeners().find(type); it != listeners().end()) {
    auto list = it->second;
    // A one-parameter listener has an empty funcDelegate; calling it throws
    // std::bad_function_call, which Guarded logs before the loop moves on.
    for (const auto& l : list) Guarded(type, l.label, [&] { l.funcDelegate(); });
  }
}

void EventManager::SendArg(const std::string& type, const std::any& a) {
  if (auto it = allEvents.find(type); it != allEvents.end()) {
    auto events = it->second;
    for (const auto& f : events) {
      if (!f.event) continue;
      // An AEvent<> answers this overload with NotImplementedError, so an event object that takes
      // no argument only yields a log line here.
      Guarded(type, f.shortName, [&] { f.event->Handle(a); });
    }
  }
  if (auto it = listeners().find(type); it != listeners().end()) {
    auto list = it->second;
    for (const auto& l : list) Guarded(type, l.label, [&] { l.funcOneParamDelegate(a); });
  }
}

size_t EventManager::EventCount(const std::string& type) const {
  auto it = allEvents.find(type);
  return it == allEvents.end() ? 0 : it->second.size();
}

size_t EventManager::ListenerCount(const std::string& type) const {
  auto it = listeners().find(type);
  return it == listeners().end() ? 0 : it->second.size();
}

}  // namespace GGame
