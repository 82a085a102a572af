#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

namespace engine {

class Routine;

// What a suspended routine waits for. Use them with co_await inside a Routine.
struct WaitFrame {};  // resume in the next frame's routine pass
struct WaitSeconds {
  float seconds = 0;
};  // game time (scaled; stands still at time scale 0)
struct WaitRealSeconds {
  float seconds = 0;
};
struct WaitEndOfFrame {};  // resume after rendering, this frame
struct WaitUntil {
  std::function<bool()> done;
};

namespace detail {
struct WaitChild {
  std::shared_ptr<bool> done;
};
using Wait = std::variant<std::monostate, WaitFrame, WaitSeconds, WaitRealSeconds, WaitEndOfFrame,
                          WaitUntil, WaitChild>;
struct WaitState {
  Wait wait;
  int64_t frame = 0;  // frame in which the wait began
  double until = 0;   // deadline for the timed waits
};
}  // namespace detail

// A timed routine: a C++ coroutine started on a component with StartRoutine. The
// first step runs inside StartRoutine; later steps resume from the frame loop.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::WaitState state;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(WaitFrame w);
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(WaitEndOfFrame w);
    std::suspend_always await_transform(WaitUntil w);
    // Awaiting another routine runs it (owned by the same component) until it ends.
    struct ChildAwaiter {
      std::shared_ptr<bool> done;
      bool await_ready() const noexcept { return !done || *done; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine child);
    class Component* owner = nullptr;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_ = nullptr;
};

// Names a running routine for StopRoutine; a default one names none.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
