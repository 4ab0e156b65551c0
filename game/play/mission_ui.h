// MissionUI: the briefing of the played level, shown when the scene starts and closed or opened
// again by the briefing buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class MissionUI : public engine::Component {
  VM_COMPONENT(MissionUI)
 public:
  static void methods(engine::MethodTable<MissionUI>& t);

  engine::Ref<engine::GameObject> panelMission;
  engine::Ref<engine::Text> txtMission;
  // Entry i is the briefing of level i + 1.
  std::vector<std::string> missions;

  void start() override;
  void btnCloseBriefing();
  void btnOpenBriefing();
};

}  // namespace game
