/*
 * Builds the menu screens in code: the main screen directly under a canvas, and the pause popup,
 * guide and skin reward as prefabs whose lambdas create the objects when run. Small helpers stack
 * panels, pictures, labels and buttons; siblings made later draw on top, so creation order is part
 * of the layout. The main screen and the popup share BuildSettings, which returns an animator and
 * a button for the caller to wire to its own component. Clicks reach the screens through
 * engine::Ptr handles tested at each call, so a callback without its target does nothing.
 */
#include "app/scene/hall_screens.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/scene/ui_kit.h"
#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_check.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/animation_event.h"
#include "game/game.h"
#include "game/user.h"
#include "ui/level_one_guide.h"
#include "ui/screens/guide_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/screens/setting_menu.h"
#include "ui/skin_reward.h"
#include "ui/widgets/coin_ui.h"
#include "ui/widgets/sound_button.h"
#include "ui/widgets/vibrator_button.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

using ui_kit::kAlt;
using ui_kit::kDanger;
using ui_kit::kGo;
using ui_kit::kGold;
using ui_kit::kMuted;
using ui_kit::kPanel;
using ui_kit::kPanelLight;
using ui_kit::kText;
using ui_kit::Panel;
using ui_kit::Stretch;

engine::SpriteRef Picture(const std::string& name) {
  return engine::Resources::Load<engine::Sprite>(kHallIcons + name);
}

// A picture (or a plain block without one) on the object.
engine::Image* Paint(GameObject* o, Color c, const std::string& picture = {},
                     bool takesPointer = false) {
  engine::Image* img = ui_kit::Fill(o, c, takesPointer);
  if (!picture.empty()) {
    img->sprite = Picture(picture);
    // The panel picture is sliced so its corners keep their shape at any size and it may stretch;
    // the others keep their proportions.
    if (picture == "panel") img->type = engine::Image::Type::Sliced;
    img->preserveAspect = picture != "panel";
  }
  return img;
}

// The kit's label, wider by default and bold only when asked.
engine::Text* Label(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos,
                    const std::string& text, int fontSize, Color color = kText, float width = 900,
                    bool bold = false) {
  engine::Text* t = ui_kit::Label(parent, name, anchor, pos, text, fontSize, color, width);
  t->bold = bold;
  return t;
}

// A rounded button with an optional icon and caption; `onClick` runs on a click.
GameObject* Button(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                   Color face, const std::string& icon, const std::string& caption,
                   std::function<void()> onClick = {}, bool round = false) {
  GameObject* o = Panel(name, parent, anchor, pos, size);
  // The face takes the pointer and the icon below does not, so a press on the icon still lands on
  // the button.
  Paint(o, face, round ? "circle" : "panel", true);
  auto* b = o->AddComponent<engine::Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
  // Sizes follow the button: at 600 by 160 the icon is 99.2 wide with its centre at -300 + 88 =
  // -212, and the caption moves right by 48, at font size 57 and width 504.
  const float iconSize = std::min(size.x, size.y) * 0.62f;
  if (!icon.empty()) {
    const float x = caption.empty() ? 0 : -size.x / 2 + size.y * 0.55f;
    Paint(Panel("Icon", o, {0.5f, 0.5f}, {x, 0}, {iconSize, iconSize}), kText, icon);
  }
  if (!caption.empty()) {
    const float shift = icon.empty() ? 0 : size.y * 0.3f;
    Label(o, "Caption", {0.5f, 0.5f}, {shift, 0}, caption, static_cast<int>(size.y * 0.36f), kText,
          size.x - size.y * 0.6f, true);
  }
  return o;
}

// Clamps, then eases with zero slope at both ends: 0.25 gives about 0.156 and 0.5 gives 0.5.
float Smooth(float t) {
  t = std::fmin(1.0f, std::fmax(0.0f, t));
  return t * t * (3 - 2 * t);
}

// Keeps presses and clicks that land on a panel from reaching the screen below it (the main
// screen plays on a press, the pause popup resumes on a click).
class PressStop : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerClickHandler {
 public:
  void OnPointerDown(const engine::PointerEventData&) override {}
  void OnPointerClick(const engine::PointerEventData&) override {}
};

// Shows the stored level whenever the main screen comes up.
class StoredLevelText : public engine::Component {
 public:
  engine::Ptr<engine::Text> text;

 protected:
  void OnEnable() override {
    // Read again on each enable, so a level gained since the last showing appears; it replaces the
    // text the builder put in.
    if (engine::Text* t = text) t->text = "LEVEL " + std::to_string(GGame::Game::User().LevelNum());
  }
};

// A round toggle on the settings panel; the caller adds its toggle component.
GameObject* Toggle(GameObject* panel, const char* name, Vec2 at, const char* picture,
                   engine::Image** icon) {
  // Button gets no icon name here: the toggle component needs the Image itself, so it is made
  // separately and handed back through `icon`.
  GameObject* b = Button(panel, name, {0.5f, 0.5f}, at, {150, 150}, kPanel, "", "", {}, true);
  *icon = Paint(Panel("Icon", b, {0.5f, 0.5f}, {0, 0}, {96, 96}), kText, picture);
  return b;
}

// The settings button with the sound and vibration toggles on a rounded panel that slides
// out of it. The animator's "Open" and "Close" states move and fade the panel and switch
// its touches on and off; `onEnd` hears the end of each.
struct SettingsParts {
  engine::Animator* anim = nullptr;
  engine::Button* button = nullptr;
};

// `slide` is the open panel's offset from the button, so its sign sets the way it comes out, and
// `vertical` should agree with its axis. The button is returned without a listener; the caller
// adds one.
SettingsParts BuildSettings(GameObject* parent, Vec2 anchor, Vec2 at, Vec2 slide, bool vertical,
                            bool unscaled, std::function<void()> onEnd) {
  GameObject* group = Panel("Settings", parent, anchor, at, {150, 150});
  const float step = 170;
  // Two toggles of 170 plus 40 of edge make the long side 380.
  const Vec2 panelSize = vertical ? Vec2{190, 2 * step + 40} : Vec2{2 * step + 40, 190};
  GameObject* panel = Panel("SettingPanel", group, {0.5f, 0.5f}, slide, panelSize);
  Paint(panel, kPanelLight, "panel", true);
  panel->AddComponent<PressStop>();
  auto* fade = panel->AddComponent<engine::CanvasGroup>();
  auto* rt = panel->GetComponent<engine::RectTransform>();

  auto spot = [&](float i) {
    // The centres fall 85 either side of the middle, the first on top in a column and on the left
    // in a row.
    return vertical ? Vec2{0, -(i - 0.5f) * step} : Vec2{(i - 0.5f) * step, 0};
  };
  engine::Image* icon = nullptr;
  // `icon` is reused for both toggles, so each must be taken from it before the next Toggle call.
  GameObject* sound = Toggle(panel, "SoundButton", spot(0), "sound_on", &icon);
  auto* sb = sound->AddComponent<SoundButton>();
  sb->img = icon;
  sb->onSprite = Picture("sound_on");
  sb->offSprite = Picture("sound_off");
  GameObject* vib = Toggle(panel, "VibratorButton", spot(1), "vibrate_on", &icon);
  auto* vb = vib->AddComponent<VibratorButton>();
  vb->img = icon;
  vb->onSprite = Picture("vibrate_on");
  vb->offSprite = Picture("vibrate_off");

  // Drawn after the panel, so the panel slides out from under it.
  GameObject* button = Button(group, "SettingButton", {0.5f, 0.5f}, {0, 0}, {150, 150}, kPanel,
                              "gear", "", {}, true);

  const Vec2 shown = slide;
  // The closed panel keeps a quarter of the offset: with a slide of -270 it moves from -67.5 to
  // -270, passing -168.75 halfway.
  const Vec2 hidden = slide * 0.25f;
  // Captured by value because the states outlive this call; the raw pointers belong to a panel
  // under the same group as the animator.
  auto place = [rt, fade, shown, hidden](float open, bool touchable) {
    const float e = Smooth(open);
    rt->SetAnchoredPosition(hidden + (shown - hidden) * e);
    fade->alpha = e;
    fade->blocksRaycasts = fade->interactable = touchable;
  };
  auto* anim = group->AddComponent<engine::Animator>();
  anim->updateUnscaled = unscaled;
  anim->AddState("Open", 0.25f, [place](float t) { place(t, true); });
  // Close runs the move backwards, and touches go off only when t reaches 1, so a hidden panel
  // does not catch presses.
  anim->AddState("Close", 0.25f, [place](float t) { place(1 - t, t < 1); });
  anim->defaultState = "Close";
  // The state's name is dropped, so `onEnd` hears Open and Close alike and its target has to know
  // which one ran.
  if (onEnd) anim->onStateEnd.AddListener([onEnd](const std::string&) { onEnd(); });
  return {anim, button->GetComponent<engine::Button>()};
}

// The coin counter: a pill with the spinning coin and the number.
CoinUI* BuildCoins(GameObject* parent) {
  GameObject* pill = Panel("CoinUI", parent, {0, 1}, {190, -120}, {280, 110});
  Paint(pill, kPanel, "panel");
  GameObject* icon = Panel("CoinIcon", pill, {0, 0.5f}, {60, 0}, {84, 84});
  Paint(icon, kText, "coin");
  auto* spin = icon->AddComponent<engine::ClipPlayer>();
  engine::Transform* iconT = icon->transform();
  spin->AddClip("Spin", 0.6f, [iconT](float t) {
    // The width goes 1, 0, 1 over the clip, which reads as half a turn; fabs keeps it from
    // mirroring, and equal ends let the clip repeat without a jump.
    iconT->SetLocalScale({std::fabs(std::cos(t * 3.14159265f)), 1, 1});
  });
  engine::Text* num = Label(pill, "CoinNum", {0.5f, 0.5f}, {40, 0}, "0", 56, kGold, 170, true);
  auto* pop = num->gameObject()->AddComponent<engine::ClipPlayer>();
  engine::Transform* numT = num->transform();
  pop->AddClip("Pop", 0.3f, [numT](float t) {
    // Swells to 1.25 at the middle and returns to 1, so the number is left at its own size.
    const float s = 1 + 0.25f * std::sin(t * 3.14159265f);
    numT->SetLocalScale({s, s, 1});
  });
  auto* coins = pill->AddComponent<CoinUI>();
  coins->Icon = spin;
  coins->Num = pop;
  coins->CoinNum = num;
  return coins;
}

}  // namespace

HallParts BuildMainScreen(GameObject* canvas) {
  // Built switched off, so the creation hooks see every field; switched on at the end.
  GameObject* root = Stretch("MainScreen", canvas);
  root->SetActive(false);
  Paint(root, {0.06f, 0.07f, 0.1f, 0.72f}, {}, true);  // a press anywhere plays
  auto* screen = root->AddComponent<MainScreen>();

  // Well inside the board's rim, whatever the board behind the veil.
  Label(root, "Title", {0.5f, 0.67f}, {0, 0}, "WINDLASS", 118, kGold, 820, true);
  Label(root, "Subtitle", {0.5f, 0.67f}, {0, -130}, "wind every rope home", 52, kMuted);
  GameObject* chip = Panel("LevelChip", root, {0.5f, 0.52f}, {0, 0}, {420, 120});
  Paint(chip, kPanel, "panel");
  // Sits on the root, which is still off, so its OnEnable first runs at the SetActive(true) below,
  // when `text` is set.
  auto* levelText = root->AddComponent<StoredLevelText>();
  levelText->text = Label(chip, "LevelText", {0.5f, 0.5f}, {0, 0}, "LEVEL 1", 64, kText, 400, true);

  GameObject* play = Panel("PlayBadge", root, {0.5f, 0.36f}, {0, 0}, {260, 260});
  Paint(play, kGo, "circle");
  Paint(Panel("Icon", play, {0.5f, 0.5f}, {16, 0}, {150, 150}), kText, "play");
  Label(root, "TapToPlay", {0.5f, 0.36f}, {0, -220}, "TAP TO PLAY", 60, kText, 900, true);

  HallParts parts;
  parts.coins = BuildCoins(root);
  auto* animEvent = root->AddComponent<GGame::AnimationEvent>();
  engine::Ptr<GGame::AnimationEvent> relay = animEvent;
  // Anchored at the top right corner, so the panel drops downward by 270 to stay on the screen.
  SettingsParts settings =
      BuildSettings(root, {1, 1}, {-120, -120}, {0, -270}, true, true, [relay] {
        if (GGame::AnimationEvent* e = relay) e->OnAnimFinished();
      });
  engine::Ptr<MainScreen> self = screen;
  settings.button->onClick.AddListener([self] {
    if (MainScreen* s = self) s->ClickSetting();
  });
  screen->SettingAnimator = settings.anim;
  screen->SettingAnimEvent = animEvent;
  parts.mainScreen = screen;
  root->SetActive(true);
  return parts;
}

engine::PrefabRef PausedScreenTemplate() {
  // Nothing is built yet: each run of the lambda makes a new tree with no parent, so it takes no
  // pointers from outside.
  return std::make_shared<engine::Prefab>("PausedScreen", [] {
    GameObject* root = Stretch("PausedScreen", nullptr);
    Paint(root, {0, 0, 0, 0.6f}, {}, true);
    root->AddComponent<PausedScreen>();
    // The settings sit on the card's lower part, the gear on the left and its panel sliding
    // out to the right, inside the card.
    GameObject* card = Panel("Card", root, {0.5f, 0.5f}, {0, 40}, {760, 900});
    Paint(card, kPanel, "panel");
    Label(card, "Title", {0.5f, 1}, {0, -120}, "PAUSED", 110, kGold, 700, true);
    GameObject* badge = Panel("PlayBadge", card, {0.5f, 0.5f}, {0, 90}, {200, 200});
    Paint(badge, kGo, "circle");
    Paint(Panel("Icon", badge, {0.5f, 0.5f}, {12, 0}, {116, 116}), kText, "play");
    Label(card, "Hint", {0.5f, 0.5f}, {0, -80}, "Tap anywhere to resume", 50, kMuted, 700);
    // Lies at -410 + 250 = -160, just above the settings panel's top edge at -190.
    Paint(Panel("Divider", card, {0.5f, 0}, {0, 250}, {640, 4}), kPanelLight, {});

    // The menu comes before the settings, as their callback needs its handle, while Anim can only
    // be filled in afterwards.
    auto* menu = root->AddComponent<SettingMenu>();
    engine::Ptr<SettingMenu> self = menu;
    // The popup stops game time, so the panel animates in real time.
    SettingsParts settings =
        BuildSettings(root, {0.5f, 0.5f}, {-230, -285}, {260, 0}, false, true, [self] {
          if (SettingMenu* m = self) m->OnSettingAnimFinished();
        });
    settings.button->onClick.AddListener([self] {
      if (SettingMenu* m = self) m->ClickSetting();
    });
    menu->Anim = settings.anim;
    return root;
  });
}

engine::PrefabRef GuideScreenTemplate() {
  // The hint over the board: world objects at the origin, moved onto the first rope.
  auto guide = std::make_shared<engine::Prefab>("Guide", [] {
    GameObject* root = GameObject::Create("Guide");
    root->AddComponent<GuideFingers>();
    for (const char* step : {"Step1", "Step2"}) {
      GameObject* s = GameObject::Create(step, root->transform());
      GameObject* ring = GameObject::Create("ring", s->transform());
      auto* rr = ring->AddComponent<engine::SpriteRenderer>();
      rr->sprite = Picture("ring");
      rr->size = {1.3f, 1.3f};
      rr->color = {kPanel.r, kPanel.g, kPanel.b, 0.8f};  // dark: the boards are light
      rr->sortingOrder = 40;
      GameObject* finger = GameObject::Create("finger", s->transform());
      auto* fr = finger->AddComponent<engine::SpriteRenderer>();
      fr->sprite = Picture("finger");
      fr->size = {1.1f, 1.1f};
      // One above the ring's 40, so the finger draws over it.
      fr->sortingOrder = 41;
    }
    engine::LogSpritesWithoutPicture(*root, "guide");
    return root;
  });
  // Captures the inner prefab by value, so the shared pointer keeps it alive as long as this
  // template.
  return std::make_shared<engine::Prefab>("GuideScreen", [guide] {
    GameObject* root = Stretch("GuideScreen", nullptr);
    Paint(root, {0, 0, 0, 0}, {}, true);  // invisible, but takes the touches it passes on
    root->AddComponent<GuideScreen>()->GuidePrefab = guide;
    return root;
  });
}

engine::PrefabRef SkinRewardTemplate() {
  return std::make_shared<engine::Prefab>("SkinReward", [] {
    GameObject* root = Stretch("SkinReward", nullptr);
    Paint(root, {0, 0, 0, 0.75f}, {}, true);
    auto* screen = root->AddComponent<SkinReward>();
    engine::Ptr<SkinReward> self = screen;
    screen->LevelText =
        Label(root, "LevelText", {0.5f, 0.5f}, {0, 760}, "Level 1 Passed!", 84, kText, 1000, true);

    GameObject* card = Panel("Card", root, {0.5f, 0.5f}, {0, 40}, {860, 1100});
    Paint(card, {kPanel.r, kPanel.g, kPanel.b, 1}, "panel");  // opaque: the success popup is below
    GameObject* ribbon = Panel("Ribbon", card, {0.5f, 1}, {0, 0}, {560, 130});
    Paint(ribbon, kAlt, "panel");
    Label(ribbon, "Title", {0.5f, 0.5f}, {0, 0}, "NEW SKIN!", 76, kText, 540, true);
    // Made before the icon and on the same centre, so it shows behind it, reaching (620 - 480) / 2
    // = 70 units past the middle of each side.
    GameObject* glow = Panel("Glow", card, {0.5f, 0.5f}, {0, 90}, {620, 620});
    Paint(glow, {kGold.r, kGold.g, kGold.b, 0.22f}, "circle");
    GameObject* icon = Panel("Icon", card, {0.5f, 0.5f}, {0, 90}, {480, 480});
    screen->Icon = Paint(icon, kText);
    // Paint sets this only along with a picture, and none is given here, so it is set by hand.
    screen->Icon->preserveAspect = true;
    Label(card, "Pitch", {0.5f, 0.5f}, {0, -250}, "Watch a video to wear it", 50, kMuted, 800);

    Button(card, "UseButton", {0.5f, 0}, {0, 130}, {600, 160}, kGo, "video", "GET IT", [self] {
      if (SkinReward* s = self) s->OnClickUse();
    });
    // A face with alpha 0 leaves just the caption visible, yet it still takes the pointer over the
    // full 420 by 110.
    GameObject* cancel = Button(root, "BtnCancel", {0.5f, 0.5f}, {0, -640}, {420, 110},
                                {0, 0, 0, 0}, "", "No, thanks", [self] {
                                  if (SkinReward* s = self) s->OnClickCancel();
                                });
    // Button paints captions in kText and returns the object alone, so the label is looked up
    // again to change its colour.
    if (auto* caption = cancel->GetComponentInChildren<engine::Text>()) caption->color = kMuted;
    screen->BtnCancel = cancel;

    GameObject* notice = Panel("NetworkFail", root, {0.5f, 0.5f}, {0, -780}, {860, 110});
    Paint(notice, kDanger, "panel");
    Label(notice, "Text", {0.5f, 0.5f}, {0, 0}, "No video right now. Try again later.", 44, kText,
          840);
    // Switched off once its label is in place; the screen holds the handle set below.
    notice->SetActive(false);
    screen->NetworkFail = notice;
    return root;
  });
}

}  // namespace app
