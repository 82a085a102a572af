/*
 * Drives the event bus through both kinds of receiver: event objects, which Init builds from a
 * class catalogue, and listener methods, which Register files from a receiver's method table. Send
 * runs the event objects under a name first and the listeners after them, and a failure in one
 * becomes an error log line while the others still run. The receivers here append to a shared call
 * list, so a test can compare what ran and in which order.
 */
#include "framework/event_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "framework/event_name.h"
#include "game/singleton.h"
#include "tests/support/log_capture.h"

using GGame::AEvent;
using GGame::EventManager;
using GGame::EventMethods;

// The framework's event bus, here because only the registry's holder (GGame::Singleton, in
// game/) can build it.
namespace {

// The bus builds the event objects itself, so a test can't hand them a list; they reach the
// running fixture's list through this pointer. It is null outside a test, and Rec then does
// nothing.
std::vector<std::string>* g_calls = nullptr;
void Rec(std::string s) {
  if (g_calls) g_calls->push_back(std::move(s));
}

class OrderEvent : public AEvent<> {
 protected:
  void Run() override { Rec("event"); }
};
class IntEvent : public AEvent<int> {
 protected:
  void Run(int a) override { Rec("int event " + std::to_string(a)); }
};
struct NotAnEvent {};

class Receiver {
 public:
  void OnPing() { Rec("ping"); }
  void OnText(std::string s) { Rec("text " + s); }
  void OnBoom() { throw std::runtime_error("boom"); }

  // Built once on first use and shared by all receivers. A method can stand under several names,
  // as OnPing does for A and B, and the text name given here is what error lines print.
  static const EventMethods<Receiver>& EventMethodTable() {
    static const auto table = EventMethods<Receiver>()
                                  .On("OnPing", &Receiver::OnPing, {{"A"}, {"B"}})
                                  .On("OnText", &Receiver::OnText, {{"T"}})
                                  .On("OnBoom", &Receiver::OnBoom, {{"Boom"}});
    return table;
  }
};

class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  // A fixture is constructed for each test, so each one starts with a newly created manager. The
  // reference is valid only as long as something still holds that manager.
  EventManager& bus = GGame::Singleton<EventManager>::Create();
  std::vector<std::string> calls;
  testing_support::LogCapture log;
};

TEST_F(EventManagerTest, InitFilesOnlyTheFrameworkTestEvent) {
  EXPECT_EQ(bus.EventCount("EventName.Test"), 1u);
  EXPECT_EQ(bus.EventCount(GGame::EventName::Rate), 0u);
  bus.Send("EventName.Test");
  EXPECT_EQ(log.At(engine::LogLevel::Info), std::vector<std::string>{"test"});
  log.Clear();
  // A name without receivers is not an error: nothing runs and nothing is logged.
  bus.Send("Rate");
  bus.Send("Nothing here");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventManagerTest, CatalogueGivesOneInstancePerAnnotationAndReportsNonEvents) {
  GGame::EventClassCatalogue catalogue;
  catalogue.Add<OrderEvent>("OrderEvent", {{"X"}, {"Y"}}).Add<NotAnEvent>("NotAnEvent", {{"X"}});
  bus.Init(catalogue);
  EXPECT_EQ(bus.EventCount("X"), 1u);
  EXPECT_EQ(bus.EventCount("Y"), 1u);
  // Init with a catalogue replaces the events filed before, including the framework's test event.
  EXPECT_EQ(bus.EventCount("EventName.Test"), 0u);
  EXPECT_EQ(log.At(engine::LogLevel::Error), std::vector<std::string>{"NotAnEvent 没有继承IEvent"});
}

TEST_F(EventManagerTest, ListenersFiledOncePerNameAndEventObjectsRunFirst) {
  GGame::EventClassCatalogue catalogue;
  catalogue.Add<OrderEvent>("OrderEvent", {{"A"}});
  bus.Init(catalogue);
  Receiver r;
  bus.Register(r);
  bus.Register(r);
  EXPECT_EQ(bus.ListenerCount("A"), 1u);
  bus.Send("A");
  bus.Send("B");
  bus.Send("T", std::string("hi"));
  // A string literal has to reach a std::string parameter just as a std::string does.
  bus.Send("T", "there");
  EXPECT_EQ(calls, (std::vector<std::string>{"event", "ping", "ping", "text hi", "text there"}));

  calls.clear();
  bus.Unregister(&r);
  bus.Send("A");
  bus.Send("T", std::string("x"));
  EXPECT_EQ(calls, std::vector<std::string>{"event"});  // event objects stay filed
}

// A failing receiver is reported with the error's kind and text and the other receivers
// still run; so are calls of the wrong shape (argument given or missing, wrong type).
TEST_F(EventManagerTest, ReceiversAreGuardedOneByOne) {
  GGame::EventClassCatalogue catalogue;
  catalogue.Add<IntEvent>("IntEvent", {{"Boom"}, {"T"}});
  bus.Init(catalogue);
  Receiver first, second;
  bus.Register(first);
  bus.Register(second);

  struct Case {
    std::function<void()> send;
    std::vector<std::string> ran;
    std::vector<std::string> errorParts;  // one entry per expected error line
  };
  // Each send meets three receivers, one IntEvent and two Receiver objects, so the entries in
  // `ran` and `errorParts` add up to three in every case. Sending "Boom" with 3, for example, runs
  // the int event, while both OnBoom methods take no argument and fail with bad_function_call.
  std::vector<Case> cases = {
      {[&] { bus.Send("Boom", 3); }, {"int event 3"}, {"bad_function_call", "bad_function_call"}},
      {[&] { bus.Send("Boom"); }, {}, {"NotImplementedError", "boom", "boom"}},
      {[&] { bus.Send("T"); },
       {},
       {"NotImplementedError", "bad_function_call", "bad_function_call"}},
      {[&] { bus.Send("T", 2.5); },
       {},
       {"InvalidCastError", "InvalidCastError", "InvalidCastError"}},
      {[&] { bus.Send("T", std::string("ok")); }, {"text ok", "text ok"}, {"InvalidCastError"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    calls.clear();
    log.Clear();
    cases[i].send();
    EXPECT_EQ(calls, cases[i].ran);
    auto errors = log.At(engine::LogLevel::Error);
    // Must be an ASSERT: the loop below indexes errorParts by the number of logged errors.
    ASSERT_EQ(errors.size(), cases[i].errorParts.size());
    for (size_t e = 0; e < errors.size(); ++e)
      EXPECT_NE(errors[e].find(cases[i].errorParts[e]), std::string::npos) << errors[e];
  }
  bus.Send("Boom");
  EXPECT_TRUE(log.Contains("std::runtime_error: boom\n  at OnBoom receiving \"Boom\""));
}

TEST_F(EventManagerTest, InitAgainDropsListenersOfEveryManager) {
  Receiver r;
  bus.Register(r);
  // Keep the first manager alive: Create() lets go of it.
  std::shared_ptr<EventManager> first = GGame::Singleton<EventManager>::SharedInstance();
  // Create() also initialises the new manager, which empties the listeners seen through the first
  // one. The listener list is common to both, so registering through `other` makes `bus` deliver
  // the ping.
  EventManager& other = GGame::Singleton<EventManager>::Create();
  EXPECT_EQ(bus.ListenerCount("A"), 0u);
  other.Register(r);
  bus.Send("A");
  EXPECT_EQ(calls, std::vector<std::string>{"ping"});
}

}  // namespace
