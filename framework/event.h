#pragma once
#include <any>
#include <stdexcept>
#include <string>

namespace GGame {

// Raised by a receiver asked for the kind of call it does not take.
class NotImplementedError : public std::logic_error {
 public:
  NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

// Raised when an event argument is not of the type its receiver takes.
class InvalidCastError : public std::runtime_error {
 public:
  explicit InvalidCastError(const std::string& what) : std::runtime_error(what) {}
};

// What the event bus calls on an event object.
class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual void Handle() = 0;
  virtual void Handle(const std::any& a) = 0;
};

// AEvent<> takes no argument; AEvent<A> takes one argument of type A.
template <class A = void>
class AEvent;

// An event that takes no argument.
template <>
class AEvent<void> : public IEvent {
 public:
  void Handle() override { Run(); }
  void Handle(const std::any&) override { throw NotImplementedError(); }

 protected:
  virtual void Run() = 0;
};

// An event that takes one argument of type A; an empty argument arrives as A{}.
template <class A>
class AEvent : public IEvent {
 public:
  void Handle() override { throw NotImplementedError(); }
  void Handle(const std::any& a) override {
    if (!a.has_value()) return Run(A{});
    const A* v = std::any_cast<A>(&a);
    if (!v)
      throw InvalidCastError(std::string("event argument is not of the expected type (got ") +
                             a.type().name() + ")");
    Run(*v);
  }

 protected:
  virtual void Run(A a) = 0;
};

// Base of event payloads.
struct EventData {
  virtual ~EventData() = default;
};

struct RechargeEventData : EventData {
  std::string identifier;
};

}  // namespace GGame
