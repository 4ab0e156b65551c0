#include "content/gameplay_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "content/control_previews.h"
#include "content/frontend_style.h"
#include "content/gameplay_shooter.h"
#include "content/gameplay_tutorial.h"
#include "content/play/level_builder.h"
#include "content/play/play_context.h"
#include "content/player_weapons.h"
#include "content/settings_panel.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/key_press_paused.h"
#include "game/play/level_manager.h"
#include "game/play/mission_ui.h"
#include "game/play/player_character.h"
#include "game/play/tags.h"
#include "kits/minimap/minimap_marker.h"
#include "kits/shooter/walk_surface.h"

namespace content {

namespace {

using engine::GameObject;
using namespace engine::ui::layout;

constexpr glm::vec2 kEndButton{260, 84};
constexpr glm::vec4 kCaptionColour{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kBloodColour{0.55f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 kBackColour{0.25f, 0.28f, 0.33f, 1.0f};
constexpr std::string_view kMusicClip = "gameplayMusic";

GameObject& hidden(GameObject& object) {
  object.setActive(false);
  return object;
}

// Scene-level controllers: created first, so the buttons below can bind to them.
void buildControllers(GamePlayScene& s) {
  s.gameManager = &GameObject::create("GameManager").addComponent<game::GameManager>();
  s.levelManager = &GameObject::create("LevelManager").addComponent<game::LevelManager>();
  s.missionUI = &GameObject::create("MissionUI").addComponent<game::MissionUI>();
}

// Wraps real touch controls in a full-size group named after the objective field that hides
// them, so hiding the group hides the controls without renaming them. The controls are named by
// their rows of game::kControlKeys.
GameObject& wrapControls(GameObject& hud, const PlayControls& controls, std::string name,
                         std::initializer_list<std::string_view> controlNames) {
  GameObject& wrapper = group(hud, std::move(name), Anchor::Stretch, {0, 0}, {0, 0});
  for (std::string_view controlName : controlNames)
    for (std::size_t i = 0; i < controls.size(); ++i)
      if (game::kControlKeys[i].control == controlName && controls[i])
        controls[i]->setParent(&wrapper, true);
  return wrapper;
}

void buildHud(GamePlayScene& s) {
  s.canvas = &canvas("GamePlayCanvas");
  GameObject& hud = group(*s.canvas, "pnGamePlay", Anchor::Stretch, {0, 0}, {0, 0});
  s.pnGamePlay = &hud;

  const PlayControls controls = buildPlayControls(hud);
  // The movement stick, jump and run (hidden by the stand-and-shoot mission) and every control
  // that works a weapon (hidden where the objective is not a fight, which leaves the player
  // unarmed).
  s.moveJoystick = &wrapControls(hud, controls, "moveJoystick", {"Movement", "Jump", "Run"});
  s.btnWeapon =
      &wrapControls(hud, controls, "btnWeapon",
                    {"Fire", "Zoom", "GunChange", "GunPickup", "GunDrop", "Reload", "Gernade"});

  onClick(button(hud, "btnPause", Anchor::TopRight, {-20, -20}, {96, 96}, "II"), *s.gameManager,
          "btn_pause");
  s.btnBriefing = &onClick(button(hud, "btnBriefing", Anchor::TopRight, {-136, -20}, {96, 96}, "?"),
                           *s.missionUI, "btnOpenBriefing");

  GameObject& countdown =
      hidden(image(hud, "Countdown", Anchor::Top, {0, -20}, {220, 72}, kPanelColour));
  s.txtTimer = label(countdown, "txtTimer", Anchor::Stretch, {0, 0}, {0, 0}, "", 44)
                   .getComponent<engine::Text>();
  s.enemyCounter = label(hud, "finalEnemyShowText", Anchor::TopLeft, {20, -20}, {220, 64}, "", 36)
                       .getComponent<engine::Text>();
}

// A centred end-of-level or menu panel with a caption at the top.
GameObject& menuPanel(GameObject& parent, std::string name, glm::vec2 size) {
  return hidden(panel(parent, std::move(name), Anchor::Center, {0, 0}, size));
}

GameObject& caption(GameObject& parent, std::string name, std::string_view text) {
  GameObject& c = label(parent, std::move(name), Anchor::Top, {0, -30}, {640, 80}, text, 52);
  c.getComponent<engine::Text>()->setColor(kCaptionColour);
  return c;
}

void buildPanels(GamePlayScene& s) {
  GameObject& root = *s.canvas;
  game::GameManager& gm = *s.gameManager;

  // Below every panel: the blood overlay lets the game-over panel show on top of it.
  GameObject& blood = hidden(image(root, "pnBlood", Anchor::Stretch, {0, 0}, {0, 0}, kBloodColour));
  blood.getComponent<engine::Image>()->setRaycastTarget(false);
  s.pnBlood = &blood;

  // The briefing's lines fit between the caption and Play, clear of both (the longest takes
  // five lines at this size).
  GameObject& briefing = menuPanel(root, "panelMission", {760, 420});
  // Opaque: on a narrow screen it lies over controls of the HUD, whose captions would show
  // through its lines.
  briefing.getComponent<engine::Image>()->setColor(glm::vec4(glm::vec3(kPanelColour), 1.0f));
  caption(briefing, "Title", "Mission");
  s.txtMission = label(briefing, "txtMission", Anchor::Center, {0, 0}, {680, 184}, "", 28)
                     .getComponent<engine::Text>();
  onClick(button(briefing, "btnCloseBriefing", Anchor::Bottom, {0, 30}, kEndButton, "Play"),
          *s.missionUI, "btnCloseBriefing");
  s.panelMission = &briefing;

  GameObject& pause = menuPanel(root, "pnPause", {640, 520});
  caption(pause, "Title", "Paused");
  // Four rows 100 apart, the last on the panel's bottom margin: clear of each other.
  onClick(button(pause, "btnResume", Anchor::Center, {0, 110}, kEndButton, "Resume"), gm,
          "btn_resume");
  onClick(button(pause, "btnReplay", Anchor::Center, {0, 10}, kEndButton, "Replay"), gm,
          "btn_Replay");
  onClick(button(pause, "btnSettings", Anchor::Center, {0, -90}, kEndButton, "Settings"), gm,
          "SettingOn");
  onClick(
      button(pause, "btnMainMenu", Anchor::Bottom, {0, 30}, kEndButton, "Main Menu", kBackColour),
      gm, "btn_MainMenu");
  s.pnPause = &pause;

  GameObject& complete = menuPanel(root, "pnLevelComplete", {720, 460});
  s.levelComp = &caption(complete, "levelComp", "Level Complete");
  s.gameComp = &hidden(caption(complete, "GameComp", "Game Complete"));
  s.nextButton = &onClick(
      button(complete, "nextButton", Anchor::Center, {0, 30}, kEndButton, "Next"), gm, "btn_Next");
  onClick(button(complete, "btnReplay", Anchor::BottomLeft, {60, 40}, kEndButton, "Replay"), gm,
          "btn_Replay");
  onClick(button(complete, "btnMainMenu", Anchor::BottomRight, {-60, 40}, kEndButton, "Main Menu",
                 kBackColour),
          gm, "btn_MainMenu");
  s.pnLevelComplete = &complete;

  GameObject& over = menuPanel(root, "pnGameOver", {720, 420});
  caption(over, "Title", "Mission Failed");
  onClick(button(over, "btnReplay", Anchor::BottomLeft, {60, 40}, kEndButton, "Replay"), gm,
          "btn_Replay");
  onClick(button(over, "btnMainMenu", Anchor::BottomRight, {-60, 40}, kEndButton, "Main Menu",
                 kBackColour),
          gm, "btn_MainMenu");
  s.pnGameOver = &over;

  GameObject& settings = buildSettingsPanel(
      root, {gm,
             *s.music,
             {controlsButton(),
              {"btnMoreGames", "MORE GAMES", "btn_moreVelmora", frontend::kSecondaryColour},
              {"btnExit", "EXIT GAME", "ExitGame", frontend::kDangerColour},
              backButton()}});
  s.settingPanel = &settings;

  // Full screen, so the previews can be dragged to any place the real controls may take.
  GameObject& custom = hidden(panel(root, "customizationPanel", Anchor::Stretch, {0, 0}, {0, 0}));
  buildControlPreviews(custom);
  onClick(button(custom, "btnSave", Anchor::Top, {0, -20}, kEndButton, "Save"), gm,
          "CustomizationSave");
  s.customizationPanel = &custom;
}

engine::AudioClipPtr musicClip() {
  return musicPad(kMusicClip, 8.0f, 0.5f, 0.2f);
}

void buildMusic(GamePlayScene& s) {
  GameObject& music = GameObject::create("Music");
  auto& source = music.addComponent<engine::AudioSource>();
  source.setClip(musicClip());
  source.setLoop(true);
  source.setVolume(0.6f);
  source.setBus(engine::AudioBus::Music);
  source.setPlayOnAwake(true);
  s.music = &music;
}

void buildPlayer(GamePlayScene& s) {
  GameObject& player = GameObject::create("Player");
  player.setTag(std::string(game::kPlayerTag));
  auto& controller = player.addComponent<engine::CharacterController>();
  controller.center = {0.0f, 1.0f, 0.0f};  // the object stands on its feet
  // Up a stair step of the level's raised floors (a level, half a unit) without jumping.
  controller.stepOffset = shooter::kMaxStepRise + 0.05f;
  GameObject& eyes = GameObject::create("PlayerCamera", &player);
  eyes.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
  eyes.addComponent<engine::Camera>();
  auto& marker = player.addComponent<minimap::MinimapMarker>();
  marker.kind = minimap::MarkerKind::Player;
  marker.colour = {0.3f, 0.8f, 1.0f, 1.0f};
  // The game's subclass: the kit's player body with the low-health check.
  player.addComponent<game::PlayerCharacter>();
  s.weapons = addGunPurchaseCheck(player);  // the weapons, and those bought in the shop handed over
  s.player = &player;
  s.eyes = &eyes;
}

// A level's number is its file's ("07.level" is level 7); a file without one counts by place.
int levelNumber(const LevelFile& file, std::size_t index) {
  return file.number > 0 ? file.number : static_cast<int>(index) + 1;
}

void wireControllers(GamePlayScene& s) {
  game::GameManager& gm = *s.gameManager;
  gm.pnGamePlay = s.pnGamePlay;
  gm.pnPause = s.pnPause;
  gm.pnLevelComplete = s.pnLevelComplete;
  gm.levelComp = s.levelComp;
  gm.GameComp = s.gameComp;
  gm.nextButton = s.nextButton;
  gm.pnGameOver = s.pnGameOver;
  gm.settingPanel = s.settingPanel;
  gm.customizationPanel = s.customizationPanel;
  gm.Music = s.music;
  gm.levelManager = s.levelManager;

  game::LevelManager& lm = *s.levelManager;
  lm.Player = s.player;
  lm.respawnPlayer = true;
  game::MissionUI& briefing = *s.missionUI;
  briefing.panelMission = s.panelMission;
  briefing.txtMission = s.txtMission;
  // Indexed by level number: a level whose file did not load leaves its entries empty, so the
  // levels after it keep their numbers.
  for (std::size_t i = 0; i < s.files.size(); ++i) {
    const auto n = static_cast<std::size_t>(levelNumber(s.files[i], i));
    if (lm.loaded.size() < n) {
      lm.loaded.resize(n);
      briefing.missions.resize(n);
    }
    lm.loaded[n - 1] = true;
    briefing.missions[n - 1] = s.files[i].briefing;
  }
  lm.Levels.resize(lm.loaded.size());
  lm.playerSpawns.resize(lm.loaded.size());
}

}  // namespace

namespace {

// The build in three parts, so a background load can spread it over frames: the scene's own
// parts, what every level's builders need and the level controller's list of levels; then the
// root of the one level that will be played; then what binds to it. Only that level's objects
// are built: a play of another level loads the scene afresh.
struct GamePlayBuild {
  GamePlayScene scene;
  PlayContext play;
  LevelTutorialBuilder tutorial;  // set once the tutorial's shared parts exist
};

// Builds the root of level `number` and the tutorial it has, once those parts exist.
game::LevelManager::BuiltLevel buildLevel(GamePlayBuild& b, int number) {
  GamePlayScene& s = b.scene;
  for (std::size_t i = 0; i < s.files.size(); ++i) {
    if (levelNumber(s.files[i], i) != number) continue;
    GamePlayLevel& level = s.levels.emplace_back(buildLevelRoot(s, b.play, s.files[i], number));
    if (b.tutorial) b.tutorial(level);
    return {level.root, level.spawn};
  }
  return {};
}

void buildShared(const std::shared_ptr<GamePlayBuild>& b) {
  GamePlayScene& s = b->scene;
  // The scene's own parts: the controllers first, so the buttons can bind to them.
  buildControllers(s);
  buildHud(s);
  buildMusic(s);  // before the panels: the settings' music switch shows it
  buildPanels(s);
  buildPlayer(s);
  // What every builder of a level's things needs.
  b->play = buildPlayContext(s);
  wireControllers(s);
  // The level controller builds a level through this when the scene starts without it. It is
  // the only holder of the build past the builder's own steps, and drops it then.
  s.levelManager->build = [b](int number) { return buildLevel(*b, number); };
}

// The level the controller will play, as it would choose it now.
void buildChosenLevel(GamePlayBuild& b) {
  b.scene.levelManager->buildLevel(b.scene.levelManager->chosenLevel());
}

void buildFinish(GamePlayBuild& b) {
  GamePlayScene& s = b.scene;
  // What binds to the level, and the HUD's last displays over everything before them.
  b.tutorial = buildTutorial(s);
  GameObject::create("KeyPressPaused").addComponent<game::KeyPressPaused>();  // time-scale keys
  buildShooter(s);
}

std::shared_ptr<GamePlayBuild> buildAtOnce(std::vector<LevelFile> files) {
  auto b = std::make_shared<GamePlayBuild>();
  b->scene.files = std::move(files);
  buildShared(b);
  buildChosenLevel(*b);
  buildFinish(*b);
  return b;
}

}  // namespace

GamePlayScene buildGamePlay(std::vector<LevelFile> files) {
  // A copy: the level controller keeps the build until the scene starts.
  return buildAtOnce(std::move(files))->scene;
}

void buildGamePlayScene(const std::filesystem::path& levelsDir) {
  buildAtOnce(loadShippedLevels(levelsDir));
}

engine::SceneSteps gamePlaySceneSteps(const std::filesystem::path& levelsDir) {
  // The steps of one load share the scene being built; the level files are read in the first.
  auto s = std::make_shared<GamePlayBuild>();
  engine::SceneSteps steps;
  steps.push_back([s, levelsDir] {
    s->scene.files = loadShippedLevels(levelsDir);
    buildShared(s);
  });
  steps.push_back([s] { buildChosenLevel(*s); });
  steps.push_back([s] { buildFinish(*s); });
  return steps;
}

}  // namespace content
