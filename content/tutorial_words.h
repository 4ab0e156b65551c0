// The words a tutorial tip uses for the input in use. A tip in a level file names the input
// words it needs in braces ("Welcome! {Move} to walk."): each name stands for a phrase on the
// touch screen, another with the desktop's keys and mouse and a third with a gamepad's sticks and
// buttons, written capitalised when the name is ("{Tap}" gives "Tap", "Click" or "Select"). The
// table is the one home of those phrases: the play scene writes its tips from it and the level
// checker accepts only the names it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kits/touch/touch_axes.h"

namespace content {

// The tip with every input word written for `kind`. A name the table lacks is left as written
// (the level checker rejects such files before they are played).
std::string tipText(std::string_view tip, touch::InputKind kind);

// Why the tip's braces do not name input words (an unknown name, a brace left open), or nothing.
std::optional<std::string> tipWordsError(std::string_view tip);

// The names, as the checker's message and the docs list them: "{tap} {move} ...".
std::string tipWordNames();

}  // namespace content
