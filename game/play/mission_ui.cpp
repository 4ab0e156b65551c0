#include "game/play/mission_ui.h"

#include "engine/ui/text.h"
#include "game/progress/preferences.h"

namespace game {

void MissionUI::methods(engine::MethodTable<MissionUI>& t) {
  t.add("btnCloseBriefing", &MissionUI::btnCloseBriefing);
  t.add("btnOpenBriefing", &MissionUI::btnOpenBriefing);
}

void MissionUI::start() {
  const int level = Preferences::Instance().Level();
  // A stored level with no briefing (a damaged save) shows no briefing rather than reading
  // outside the list; no level content is shown for it either.
  if (level < 1 || level > static_cast<int>(missions.size())) return;
  if (engine::GameObject* panel = panelMission.get()) panel->setActive(true);
  if (engine::Text* text = txtMission.get())
    text->setText(missions[static_cast<std::size_t>(level - 1)]);
}

void MissionUI::btnCloseBriefing() {
  if (engine::GameObject* panel = panelMission.get()) panel->setActive(false);
}

void MissionUI::btnOpenBriefing() {
  if (engine::GameObject* panel = panelMission.get()) panel->setActive(true);
}

}  // namespace game
