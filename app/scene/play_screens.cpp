#include "app/scene/play_screens.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "app/scene/confetti.h"
#include "app/scene/main_scene.h"
#include "app/scene/result_lines.h"
#include "app/scene/ui_kit.h"
#include "engine/core/game_object.h"
#include "engine/gfx/material.h"
#include "engine/gfx/particle_system.h"
#include "engine/math/quat.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "ui/board_hint.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/revive_screen.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_manager.h"
#include "ui/ui_manager.h"
#include "ui/widgets/progress_ui.h"
#include "ui/widgets/result_score_ui.h"

namespace app {

using engine::GameObject;
using engine::Vec2;
using namespace ui_kit;

namespace {

// Call through the live objects at click time: templates outlive any one copy.
template <class T, class F>
std::function<void()> On(T* target, F fn) {
  engine::Ptr<T> p = target;
  return [p, fn] {
    if (T* t = p) (t->*fn)();
  };
}

// A number in a disc, drawn twice: a dark copy a little lower gives it depth. The two
// copies are ProgressUI's two labels for the same number. Three digits fit the disc; the
// labels are wider than it so that more never wrap.
void LevelDisc(GameObject* parent, const char* name, Vec2 pos, engine::Color c,
               engine::Ptr<engine::Text>& shadow, const char* shadowName,
               engine::Ptr<engine::Text>& face, const char* faceName) {
  engine::Image* disc = Icon(parent, name, "UI/circle", {0.5f, 0.5f}, pos, {110, 110}, c);
  GameObject* o = disc->gameObject();
  shadow = Label(o, shadowName, {0.5f, 0.5f}, {0, -4}, "1", 54, {0, 0, 0, 0.35f}, 160);
  face = Label(o, faceName, {0.5f, 0.5f}, {0, 0}, "1", 54, kText, 160);
}

// The level row: current level disc, bar, next level disc, with the result lines under it.
ProgressUI* ProgressRow(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos,
                        bool resultLines) {
  GameObject* row = Panel(name, parent, anchor, pos, {620, 120});
  auto* p = row->AddComponent<ProgressUI>();
  LevelDisc(row, "CurrLevel", {-255, 0}, kGo, p->CurrLevelNum2, "CurrLevelNum2", p->CurrLevelNum1,
            "CurrLevelNum1");
  LevelDisc(row, "NextLevel", {255, 0}, kMuted, p->NextLevelNum2, "NextLevelNum2", p->NextLevelNum1,
            "NextLevelNum1");
  GameObject* track = Panel("BarTrack", row, {0.5f, 0.5f}, {0, 0}, {380, 34});
  Card(track, kPanelLight, false);
  GameObject* bar = Stretch("ProgressBar", track);
  engine::Image* fill = Fill(bar, kGo, false);
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->fillOrigin = engine::Image::Left;
  p->ProgressBar = fill;
  p->ProgressBarRange = {0.0f, 1.0f};
  p->CompletedText = Label(row, "CompletedText", {0.5f, 0}, {0, -50}, "0% completed", 48, kMuted);
  p->CleardText = Label(row, "CleardText", {0.5f, 0}, {0, -50}, "Level 1 cleared!", 48, kGold);
  if (!resultLines) {
    p->CompletedText->gameObject()->SetActive(false);
    p->CleardText->gameObject()->SetActive(false);
  }
  return p;
}

// The reset icon dips and springs back: the "Retry" state of the reset button.
void RetryAnimation(GameObject* button, GameObject* icon) {
  auto* anim = button->AddComponent<engine::Animator>();
  engine::Ptr<GameObject> target = icon;
  auto scaleTo = [target](float s) {
    if (GameObject* o = target) o->transform()->SetLocalScale({s, s, 1});
  };
  anim->AddState("Idle", 0.1f, [scaleTo](float) { scaleTo(1); });
  anim->AddState("Retry", 0.45f, [scaleTo](float t) {
    scaleTo(1 - 0.3f * std::sin(2 * std::numbers::pi_v<float> * t) * (1 - t));
  });
  anim->defaultState = "Idle";
}

}  // namespace

GameScreen* BuildGameScreen(GameObject* canvas, const SceneDesign& d) {
  GameObject* hud = Stretch("GameScreen", canvas);
  // Built switched off, so the screen's creation hook runs once its fields are wired.
  hud->SetActive(false);
  auto* s = hud->AddComponent<GameScreen>();

  // Everything sits in the strip above the board, and only the buttons take touches: a
  // press anywhere else reaches the board, knobs near the edge included.
  // The bar is narrow enough to leave the buttons room on a tall phone, whose canvas is
  // narrower than 1080 units; the board's framing keeps the plate below all of it.
  GameObject* bar = Panel("TopBar", hud, {0.5f, 1}, {0, -108}, {440, 188});
  Card(bar, {kPanel.r, kPanel.g, kPanel.b, 0.8f}, false);
  s->LevelText = Label(bar, "LevelText", {0.5f, 1}, {0, -54}, "LEVEL 1", d.levelFontSize);
  s->Progress = ProgressRow(bar, "Progress", {0.5f, 0}, {0, 46}, false);
  s->Progress->transform()->SetLocalScale({0.68f, 0.68f, 1});

  const engine::Vec2 side{112, 112};
  IconButton(hud, "PauseButton", "UI/Icons/pause", "", {0, 1}, {76, -76}, side, kPanelLight, [] {
    if (UIManager* ui = UIManager::Instance) ui->ShowPausedScreen();
  });
  GameObject* reset = IconButton(hud, "ResetButton", "UI/Icons/reset", "", {0, 1}, {200, -76}, side,
                                 kBlue, On(s, &GameScreen::OnClickReset));
  RetryAnimation(reset, reset->transform()->Find("Icon")->gameObject());
  s->ResetAnim = reset->GetComponent<engine::Animator>();
  GameObject* skip = IconButton(hud, "SkipButton", "UI/Icons/skip", "", {1, 1}, {-200, -76}, side,
                                kGo, On(s, &GameScreen::OnClickSkip));
  Icon(skip, "VideoBadge", "UI/Icons/video", {1, 1}, {-10, -10}, {52, 52}, kGold);
  skip->SetActive(false);
  s->SkipButton = skip;
  IconButton(hud, "HomeButton", "UI/Icons/home", "", {1, 1}, {-76, -76}, side, kPanelLight, [] {
    if (UIManager* ui = UIManager::Instance) ui->ShowHallUI();
  });

  // Between the first board's knob and its pin, left of the finger's way up the right side.
  GameObject* guide = Panel("Guide", hud, {0.5f, 0.34f}, {-90, 0}, {440, 110});
  Card(guide, {1, 1, 1, 0.9f}, false);
  Label(guide, "GuideText", {0.5f, 0.5f}, {0, 0}, "Follow the finger", 46, {0.15f, 0.16f, 0.2f, 1},
        420);
  s->Guide = guide;

  // The rule a board brings in, under the top bar, where the board's framing leaves it room;
  // touches go through it.
  GameObject* hint = Panel("HintCard", hud, {0.5f, 1}, {0, -282}, {920, 130});
  Card(hint, {0.12f, 0.13f, 0.17f, 0.88f}, false);
  Icon(hint, "HintIcon", "UI/Icons/star", {0, 0.5f}, {64, 0}, {64, 64}, kGold);
  engine::Text* hintText = Label(hint, "HintText", {0.5f, 0.5f}, {44, 0}, "", 34, kText, 790);
  auto* hints = hud->AddComponent<BoardHint>();
  hints->Card = hint;
  hints->Lines = hintText;
  auto* fade = hint->AddComponent<engine::CanvasGroup>();
  fade->blocksRaycasts = false;
  hints->Fade = fade;
  hud->SetActive(true);
  return s;
}

engine::PrefabRef FailScreenTemplate() {
  return std::make_shared<engine::Prefab>("FailScreen", [] {
    GameObject* root = PopupRoot("FailScreen", 0.7f);
    auto* s = root->AddComponent<FailScreen>();
    GameObject* card = Panel("Card", root, {0.5f, 0.5f}, {0, 0}, {900, 1080});
    Card(card, kPanel);

    s->NoArriveUI =
        Label(card, "NoArriveUI", {0.5f, 1}, {0, -110}, "LEVEL FAILED", 96, kDanger)->gameObject();
    s->ArriveUI =
        Label(card, "ArriveUI", {0.5f, 1}, {0, -110}, "SO CLOSE!", 96, kAlt)->gameObject();

    GameObject* progress = Panel("NodeProgress", card, {0.5f, 1}, {0, -280}, {800, 200});
    s->Progress = ProgressRow(progress, "Progress", {0.5f, 0.5f}, {0, 20}, true);
    s->NodeProgress = progress;

    GameObject* score = Panel("NodeScore", card, {0.5f, 1}, {0, -290}, {800, 220});
    auto* r = score->AddComponent<ResultScoreUI>();
    Label(score, "ScoreCaption", {0.5f, 1}, {0, -20}, "SCORE", 44, kMuted);
    r->ScoreText = Label(score, "ScoreText", {0.5f, 0.5f}, {0, 0}, "0", 110, kText);
    r->BestScoreText =
        Label(score, "BestScoreText", {0.5f, 0}, {0, 20}, "Best score: 0", 44, kMuted);
    GameObject* badge = Panel("NewRecord", score, {0.5f, 0}, {0, 20}, {420, 70});
    Card(badge, kGold, false);
    Label(badge, "Text", {0.5f, 0.5f}, {0, 0}, "NEW RECORD!", 44, kPanel, 420);
    r->NewRecord = badge;
    s->ResultScoreUi = {r};
    s->NodeScore = score;

    // The ring empties over five seconds around the seconds left.
    // Laid out from the card's top: the ring under the progress, the offer under the ring.
    GameObject* countdown = Panel("NodeCountdown", card, {0.5f, 1}, {0, -540}, {300, 300});
    Icon(countdown, "RingTrack", "UI/ring", {0.5f, 0.5f}, {0, 0}, {300, 300}, kPanelLight);
    engine::Image* ring =
        Icon(countdown, "CountdownProgress", "UI/ring", {0.5f, 0.5f}, {0, 0}, {300, 300}, kAlt);
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = engine::Image::Origin360Top;
    ring->fillClockwise = true;
    s->CountdownProgress = ring;
    s->CountdownText =
        Label(countdown, "CountdownText", {0.5f, 0.5f}, {0, 0}, "5", 130, kText, 300);
    s->NodeCountdown = countdown;

    s->BtnRevive = IconButton(card, "BtnRevive", "UI/Icons/video", "REVIVE", {0.5f, 1}, {0, -800},
                              {600, 170}, kGo, On(s, &FailScreen::ClickVideoRevive));
    // Shown without the ring only, when the card is short: just under the progress.
    s->BtnRestart = IconButton(card, "BtnRestart", "UI/Icons/reset", "RESTART", {0.5f, 0}, {0, 150},
                               {600, 170}, kGo, On(s, &FailScreen::ClickRestart));
    GameObject* noThanks = ButtonAt(card, "BtnNoThanks", {0.5f, 1}, {0, -1010}, {420, 100},
                                    {1, 1, 1, 0.001f}, On(s, &FailScreen::ClickNoThanks));
    Label(noThanks, "Caption", {0.5f, 0.5f}, {0, 0}, "No thanks", 50, kMuted, 420);
    noThanks->SetActive(false);
    s->BtnNoThanks = noThanks;
    s->NetworkFail = Label(card, "NetworkFail", {0.5f, 1}, {0, -915},
                           "No video right now, try again", 42, kDanger)
                         ->gameObject();
    s->NetworkFail->SetActive(false);
    auto* layout = root->AddComponent<FailCardLayout>();
    layout->Countdown = countdown;
    layout->Card = card->GetComponent<engine::RectTransform>();
    return root;
  });
}

engine::PrefabRef SuccScreenTemplate() {
  return std::make_shared<engine::Prefab>("SuccScreen", [] {
    // A light veil: the confetti plays in the world behind the canvas, and must stay bright.
    GameObject* root = PopupRoot("SuccScreen", 0.12f);
    auto* s = root->AddComponent<SuccScreen>();
    GameObject* card = Panel("Card", root, {0.5f, 0.45f}, {0, 0}, {900, 980});
    Card(card, kPanel);
    Icon(card, "Trophy", "UI/Icons/trophy", {0.5f, 1}, {0, 10}, {260, 260}, kGold);
    s->LevelText =
        Label(card, "LevelText", {0.5f, 1}, {0, -210}, "Level 1 Passed!", 84, kGold, 860);
    Label(card, "ScoreCaption", {0.5f, 0.5f}, {0, 160}, "SCORE", 44, kMuted);
    s->ScoreText = Label(card, "ScoreText", {0.5f, 0.5f}, {0, 60}, "0", 130, kText);
    auto* breakdown = root->AddComponent<ScoreBreakdown>();
    breakdown->Text = Label(card, "ScoreBreakdown", {0.5f, 0.5f}, {0, -40}, "", 40, kMuted, 860);
    s->BestScoreText =
        Label(card, "BestScoreText", {0.5f, 0.5f}, {0, -120}, "Best Record: 0", 48, kGold);
    GameObject* badge = Panel("NewRecord", card, {0.5f, 0.5f}, {0, -120}, {440, 80});
    Card(badge, kGold, false);
    Label(badge, "Text", {0.5f, 0.5f}, {0, 0}, "NEW RECORD!", 48, kPanel, 440);
    badge->SetActive(false);
    s->NewRecord = badge;
    IconButton(card, "NextButton", "UI/Icons/next", "NEXT", {0.5f, 0}, {0, 150}, {600, 170}, kGo,
               On(s, &SuccScreen::ClickNextLevel));
    return root;
  });
}

engine::PrefabRef ReviveScreenTemplate() {
  return std::make_shared<engine::Prefab>("ReviveScreen", [] {
    GameObject* root = PopupRoot("ReviveScreen");
    root->AddComponent<ReviveScreen>();
    return root;
  });
}

namespace {

// One burst of confetti: paper pieces that spin and turn over as they fall, slowed by the air.
engine::ParticleSystem* Confetti(GameObject* o, engine::ParticleShape shape, float speed, int count,
                                 float size, float aspect, const char* picture) {
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;  // ConfettiShades plays it once it has its colour
  ps->looping = false;
  ps->duration = 1;
  ps->startLifetime = 2.8f;
  ps->startSpeed = speed;
  ps->speedVariation = 0.55f;
  ps->startSize = size;
  ps->sizeVariation = 0.35f;
  ps->aspect = aspect;
  ps->maxSpin = 420;
  ps->maxFlip = 1.6f;
  ps->drag = 1.1f;
  ps->gravityModifier = 0.35f;
  ps->fadeOut = 0.3f;
  ps->simulationSpace = engine::ParticleSimulationSpace::World;
  ps->rateOverTime = 0;
  ps->bursts = {{0, count}};
  ps->shape = shape;
  ps->angle = 22;
  ps->radius = 0.25f;
  ps->maxParticles = 400;
  auto* pr = o->AddComponent<engine::ParticleSystemRenderer>();
  auto mat = std::make_shared<engine::Material>();
  mat->name = "Confetti";
  mat->transparent = true;
  if (picture) mat->texture = picture;
  pr->SetSharedMaterial(mat);
  return ps;
}

}  // namespace

engine::PrefabRef ResultFxTemplate() {
  return std::make_shared<engine::Prefab>("ResultFx", [] {
    // A burst from behind the trophy in the skin's colour, two poppers from the lower corners
    // in its lighter and deeper shades, and gold and white glitter: all of it falls back,
    // spinning and turning over, and fades.
    GameObject* root = GameObject::Create("ResultFx");
    root->transform()->SetPosition({0, 3.4f, 1});
    engine::ParticleSystem* burst =
        Confetti(root, engine::ParticleShape::Sphere, 8, 70, 0.3f, 0.6f, nullptr);
    auto* shades = root->AddComponent<ConfettiShades>();
    shades->Source = burst;
    // The poppers take the skin's hue's neighbours either side, one lighter, one deeper.
    struct Popper {
      const char* name;
      engine::Vec3 at, aim;
      float hueShift, towardWhite, darker;
    };
    for (const Popper& p :
         {Popper{"PopperLeft", {-3.1f, -8.3f, 0}, {0.42f, 1, 0}, 28, 0.2f, 0},
          Popper{"PopperRight", {3.1f, -8.3f, 0}, {-0.42f, 1, 0}, -28, 0, 0.1f}}) {
      GameObject* o = GameObject::Create(p.name, root->transform());
      o->transform()->SetLocalPosition(p.at);
      o->transform()->SetRotation(engine::Quat::FromTo({0, 0, 1}, p.aim));
      engine::ParticleSystem* ps =
          Confetti(o, engine::ParticleShape::Cone, 16, 60, 0.28f, 0.55f, nullptr);
      shades->Shades.push_back({ps, p.hueShift, p.towardWhite, p.darker, {0, 0, 0, 0}});
    }
    GameObject* glitter = GameObject::Create("Glitter", root->transform());
    engine::ParticleSystem* g =
        Confetti(glitter, engine::ParticleShape::Sphere, 5, 45, 0.13f, 1, "UI/circle");
    g->maxFlip = 0;
    g->startLifetime = 2;
    shades->Shades.push_back({g, 0, 0, 0, {1, 0.86f, 0.35f, 1}});
    GameObject* sparkle = GameObject::Create("Sparkle", root->transform());
    engine::ParticleSystem* w =
        Confetti(sparkle, engine::ParticleShape::Sphere, 6, 30, 0.1f, 1, "UI/circle");
    w->maxFlip = 0;
    w->startLifetime = 1.6f;
    shades->Shades.push_back({w, 0, 0, 0, {1, 1, 1, 1}});
    // The skin in use at the moment of the win colours the burst, and through it the shades.
    GGame::Game::SkinManager().CurrentSkin().Apply(nullptr, nullptr, nullptr, burst);
    return root;
  });
}

}  // namespace app
