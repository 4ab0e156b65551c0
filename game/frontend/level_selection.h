// LevelSelection: the level-selection screen. Locks the levels above the highest unlocked one
// (level 1 is always open) and those whose file did not load,
// stores the level the player taps, shows that level's mission and cover with the start object,
// and leads on to the loading screen (start) or back to the main menu.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/sprite.h"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

namespace game {

class LevelSelection : public engine::Component {
  VM_COMPONENT(LevelSelection)
 public:
  // How many levels the selection display knows: mission and cover objects 1 to 40.
  static constexpr int kDisplayedLevels = 40;

  static void methods(engine::MethodTable<LevelSelection>& t);

  engine::AudioClipPtr BtnClickClip;             // never played by this screen
  engine::Ref<engine::AudioSource> srcBtnClick;  // added when the scene starts
  // levels[i] is the button of level i + 1; each has a direct child "lock" with an Image.
  std::vector<engine::Ref<engine::Button>> levels;
  // playable[i]: level i + 1 has a level file that loaded. A level without one is not offered,
  // whatever is unlocked; an empty list offers every unlocked level.
  std::vector<bool> playable;
  engine::Sprite lockSprite;
  bool multipleLocks = false;
  std::vector<engine::Sprite> multipleLockSprite;  // indexed like levels
  engine::Ref<engine::GameObject> startmission;    // holds the start button; has an Animation
  int mylevelselect = 0;                           // 0: nothing selected yet
  // mission[N - 1] and Cover[N - 1] are missionN and CoverN, the objects of level N.
  std::array<engine::Ref<engine::GameObject>, kDisplayedLevels> mission;
  std::array<engine::Ref<engine::GameObject>, kDisplayedLevels> Cover;

  // Shows the device's busy indicator in its large style; nothing ever stops it.
  static void startDialog();

  void start() override;
  void update() override;

  void btnSelectLevel(int levelNum);
  void playbutton();
  void btn_back();
  engine::Routine LoadLoading();
  engine::Routine Backtomenu();
};

}  // namespace game
