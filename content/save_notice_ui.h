// The save-trouble message shared by the front-end screens: its own canvas over the screen, a
// hidden line of text near the bottom, and the SaveNotice that shows it.
#pragma once

namespace content {

void buildSaveNotice();

}  // namespace content
