/*
 * Gathers the state of the running game into one JSON object. BuildDump reads the world, the
 * gameplay controller and the stage, and leaves ropes, screens, ads, widgets and prefs to the
 * helpers above it and the hall to HallDump. Without a controller or a UI manager the fields hold
 * null, empty or default values, so a dump can be taken at any stage of the game. Building one is
 * not a pure read: ad calls and analytics events are taken from their queues on the way. HoleId
 * also serves the session when it looks up a rope.
 */
#include "app/sim/sim_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/sdk/ad_simulator.h"
#include "analytics/sdk/game_analytics.h"
#include "app/sim/sim_hall.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "rope/obstacle.h"
#include "rope/pin.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/touch_pad.h"
#include "ui/ui_manager.h"

namespace sim {

namespace {

using nlohmann::json;

// Rounded to 1e-4 so dumps compare as text across runs and machines.
double R(float v) {
  // Widened to double before scaling, so float noise drops out: 0.1f is about 0.1000000015, scales
  // to 1000.000015, rounds to 1000 and comes back as 0.1.
  return std::round(static_cast<double>(v) * 10000.0) / 10000.0;
}
json V3(engine::Vec3 v) {
  return json::array({R(v.x), R(v.y), R(v.z)});
}
std::string C(engine::Color c) {
  return ColorText(c.r, c.g, c.b, c.a);
}
const char* StateName(GameState s) {
  switch (s) {
    case GameState::Hall:
      return "Hall";
    case GameState::Gaming:
      return "Gaming";
    case GameState::Result:
      return "Result";
  }
  // Reached only by a value outside the cases above, so the dump still gets a text.
  return "Unknown";
}
const char* LookName(Pin::Look l) {
  switch (l) {
    case Pin::Look::Normal:
      return "normal";
    case Pin::Look::Lit:
      return "lit";
    case Pin::Look::Invalid:
      return "invalid";
  }
  return "unknown";
}
std::string RopeHoleId(const Rope3D* rope) {
  // A rope is identified by the hole it starts in; a null rope or a rope without a start hole
  // gives an empty id.
  const RopeHole* hole = rope ? rope->StartHole.get() : nullptr;
  return hole ? HoleId(*hole) : std::string();
}

json Rope(const RopeHole& hole) {
  json r;
  r["hole"] = HoleId(hole);
  const Rope3D* rope = hole.Rope;
  // A hole without a rope still gets an entry, holding nothing but "hole"; readers must not expect
  // the other keys there.
  if (!rope) return r;
  r["knob"] = V3(rope->transform()->position());
  r["complete"] = rope->IsComplete();
  r["valid"] = rope->IsVaild();
  r["hasObstacle"] = rope->HasObstacle();
  r["cross"] = rope->IsCrossOtherRope;
  json windings = json::array();
  for (const PinRoll& roll : rope->PinRolls) {
    const Pin* pin = roll.Pin;
    // The pin is null-checked, so a winding without one keeps its angles and has an empty pin id.
    windings.push_back({{"pin", pin ? PieceId(pin->gameObject()->name(), "Pin") : ""},
                        {"start", R(roll.StartAngle)},
                        {"end", R(roll.EndAngle)},
                        {"clockwise", roll.clockwise}});
  }
  r["windings"] = windings;
  r["ropeColor"] = C(rope->RopeColor());
  r["knobColor"] = C(rope->KnobColor());
  json path = json::array();
  for (const engine::Vec3& p : rope->Path()) path.push_back(V3(p));
  r["path"] = path;
  return r;
}

json Screens() {
  json out = json::array();
  UIManager* ui = UIManager::Instance;
  if (!ui) return out;
  // Takes null as well as an inactive object, and lists neither.
  auto resident = [&](engine::Component* c) {
    if (c && c->gameObject()->activeInHierarchy()) out.push_back(c->gameObject()->name());
  };
  resident(ui->MainScreen.get());
  resident(ui->GameScreen.get());
  resident(ui->TouchPad.get());
  if (engine::RectTransform* popup = ui->Popup)
    for (engine::Transform* t : popup->transform()->children()) {
      engine::GameObject* o = t->gameObject();
      // An object waiting to be destroyed can still be a child here, so activeSelf alone would
      // list a popup that is already on its way out.
      if (o->activeSelf() && !o->destroyPending()) out.push_back(o->name());
    }
  return out;
}

// The simulated networks: the banner strip, the full-screen ad up, and the SDK calls made
// since the previous dump.
json Ads(const engine::World& w) {
  sdk::AdSimulator& sim = sdk::AdSimulator::Get();
  json a;
  a["banner"] = sim.bannerNetwork().empty() ? json(nullptr) : json(sim.bannerNetwork());
  json full = nullptr;
  if (const sdk::Playback* p = sim.playing()) {
    // Both terms are on the unscaled clock: a 30 second ad started at 12.0 has 24.5 seconds left
    // at 17.5. The clamp below keeps an ad that has run past its length at 0 rather than negative.
    const double left = p->seconds - (w.time().unscaledTime - p->startedAt);
    full = {{"network", p->network},
            {"format", sdk::FormatName(p->format)},
            {"secondsLeft", R(static_cast<float>(std::max(0.0, left)))}};
  }
  a["fullScreen"] = full;
  json calls = json::array();
  // Taking the calls moves the mark, so Ads must run once per dump; a second run would find the
  // list already emptied.
  for (const sdk::SdkCall& c : sim.TakeCallsSinceMark())
    calls.push_back({{"frame", c.frame},
                     {"time", std::round(c.time * 10000.0) / 10000.0},
                     {"network", c.network},
                     {"call", c.call}});
  a["calls"] = calls;
  return a;
}

// Whether a press on the middle of `b` reaches it, as a player's finger would: a button
// under a full-screen ad or a popup is not one the player can press.
bool Reachable(const engine::Button* b) {
  const auto* rt = b->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  const engine::Rect r = rt->WorldRect();
  // Casts at the centre of the rectangle: x 100 and width 40 give 120. The graphic hit may be a
  // child of the button, such as its label, so the button is searched for upwards from it and must
  // be this very one.
  const engine::Graphic* hit = engine::World::Current().Get<engine::EventSystem>().Raycast(
      {r.x + r.width / 2, r.y + r.height / 2});
  return hit && hit->gameObject()->GetComponentInParent<engine::Button>() == b;
}

// What a player sees on the canvas: the buttons that can be pressed now (the game's and a
// simulated ad's) and the game's labels shown, by object name (the first of a name in
// hierarchy order).
json Widgets() {
  json buttons = json::array(), texts = json::object();
  // Goes through every root of the world rather than the UI manager's tree alone, so buttons
  // outside that tree are found too. The texts below come from the UI manager's tree only.
  for (engine::GameObject* root : engine::World::Current().roots())
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>())
      if (b->IsInteractable() && !b->gameObject()->destroyPending() && Reachable(b))
        buttons.push_back(b->gameObject()->name());
  UIManager* ui = UIManager::Instance;
  if (!ui) return {{"buttons", buttons}, {"texts", texts}};
  for (engine::Text* t : ui->gameObject()->GetComponentsInChildren<engine::Text>())
    if (!t->gameObject()->destroyPending() && !texts.contains(t->gameObject()->name()))
      texts[t->gameObject()->name()] = t->text;
  // nlohmann reads a braced list of pairs that each start with a text as an object, so this gives
  // two keys and not nested arrays.
  return {{"buttons", buttons}, {"texts", texts}};
}

json Prefs() {
  json out = json::object();
  // The key is copied into k because a structured binding cannot be captured by reference in
  // C++17. The visitor stores each value in its own type, so an int pref stays an int in the JSON.
  for (const auto& [key, value] : engine::Prefs::Store().All())
    std::visit([&, k = key](const auto& v) { out[k] = v; }, value);
  return out;
}

}  // namespace

// With kind "Pin", the name "Pin 12" gives "12". The space belongs to the prefix, so "Pinball"
// comes back whole, as does any name without the prefix.
std::string PieceId(const std::string& objectName, const std::string& kind) {
  const std::string prefix = kind + " ";
  return objectName.rfind(prefix, 0) == 0 ? objectName.substr(prefix.size()) : objectName;
}

std::string HoleId(const RopeHole& hole) {
  return PieceId(hole.gameObject()->name(), "Hole");
}

// Channels are clamped to 0..1 before scaling, so each takes exactly two hex digits: (1, 0.5, 0,
// 1) becomes 255, 128, 0, 255 and gives "#FF8000FF". The result needs 10 bytes with its
// terminator, which the buffer holds.
std::string ColorText(float r, float g, float b, float a) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

json BuildDump(const DumpInputs& in) {
  engine::World& w = engine::World::Current();
  json d;
  d["label"] = in.label;
  d["frame"] = w.time().frameCount;
  d["time"] = std::round(w.time().time * 10000.0) / 10000.0;
  d["timeScale"] = R(w.time().timeScale);
  GamePlay* play = GamePlay::Instance;
  // With no controller the state is "None", the level 0 and the rope null, while the keys stay
  // present so that dumps keep one shape.
  d["state"] = play ? StateName(play->GameState) : "None";
  d["currentLevel"] = play ? play->CurrentLevel() : 0;
  d["levelNum"] = GGame::Game::User().LevelNum();
  const Rope3D* current = play ? play->CurrentRope() : nullptr;
  d["currentRope"] = current ? json(RopeHoleId(current)) : json(nullptr);

  json ropes = json::array(), pins = json::array(), obstacles = json::array(),
       sockets = json::array();
  if (const Stage* stage = play ? play->Stage.get() : nullptr) {
    // Each hole that is not null adds one entry to ropes and one to sockets, so the two arrays
    // have equal length and matching order.
    for (const auto& h : stage->Holes) {
      const RopeHole* hole = h;
      if (!hole) continue;
      ropes.push_back(Rope(*hole));
      const RopeSocket* socket = hole->Socket;
      json entry = {{"hole", HoleId(*hole)}, {"shown", socket && socket->IsShow()}};
      // The colour comes from the first snap visual; without one the entry has no "color" key at
      // all.
      if (socket && !socket->SnapVisuals.empty() && socket->SnapVisuals[0])
        entry["color"] = C(socket->SnapVisuals[0]->color);
      sockets.push_back(entry);
    }
    for (const Pin* pin : stage->gameObject()->GetComponentsInChildren<Pin>(true))
      pins.push_back({{"id", PieceId(pin->gameObject()->name(), "Pin")},
                      {"look", LookName(pin->look())},
                      {"color", C(pin->CurrentColor())}});
    for (const Obstacle* o : stage->gameObject()->GetComponentsInChildren<Obstacle>(true))
      obstacles.push_back(
          {{"id", PieceId(o->gameObject()->name(), "Obstacle")}, {"color", C(o->CurrentColor())}});
  }
  d["ropes"] = ropes;
  d["pins"] = pins;
  d["obstacles"] = obstacles;
  d["sockets"] = sockets;
  d["screens"] = Screens();
  d["hall"] = HallDump();
  // Both fields come from a single walk over the UI, so they describe the same moment.
  const json widgets = Widgets();
  d["buttons"] = widgets["buttons"];
  d["texts"] = widgets["texts"];
  json events = json::array();
  for (const auto& e : sdk::GameAnalytics::Get().TakeSinceMark()) events.push_back(e.ToJson());
  d["events"] = events;
  d["ads"] = Ads(w);
  d["sounds"] = in.sounds;
  const std::string& music = engine::Audio::Music();
  d["music"] = music.empty() ? json(nullptr) : json(music);
  d["log"] = in.log;
  d["prefs"] = Prefs();
  return d;
}

}  // namespace sim
