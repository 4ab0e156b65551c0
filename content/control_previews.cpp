#include "content/control_previews.h"

namespace content {

// Filled in by the control-layout work; until then the panels stay empty.
void buildControlPreviews(engine::GameObject&) {}
void buildPlayControls(engine::GameObject&) {}

}  // namespace content
