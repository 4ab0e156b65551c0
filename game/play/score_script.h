// ScoreScript: the play scene's coin-pickup service. Each paid pickup shows one of `scoreobjects`
// (a reward prompt) picked at random and credits 100 to 199 coins to the stored balance.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ScoreScript : public engine::Component {
  VM_COMPONENT(ScoreScript)
 public:
  static void methods(engine::MethodTable<ScoreScript>& t);

  std::vector<engine::Ref<engine::GameObject>> scoreobjects;
  int curentindex = 0;   // index in scoreobjects of the object shown last
  int score = 0;         // the coin balance after the latest credit
  int currentscore = 0;  // the credit in progress; 0 when none is

  // Set when the scene starts.
  static engine::Ref<ScoreScript> instance;

  void start() override;

  // Shows a random object of scoreobjects, then pays one pickup.
  void NewRandomObject();
  // Pays one pickup: adds 100 to 199 coins to the balance read from the store at this moment.
  void Coinsadd();
};

// The show step of NewRandomObject, shared with the enemies' death hook: hides the object at
// `current`, then shows a random one and makes it current. An empty list shows nothing (the
// payment that follows must still happen); a missing or destroyed entry is skipped.
void showRandomScoreObject(const std::vector<engine::Ref<engine::GameObject>>& objects,
                           int& current);

}  // namespace game
