// The save-trouble message shared by the front-end screens: its own canvas over the screen, a
// hidden strip with a line of text (placed along an edge when it shows), and the SaveNotice that
// shows it.
#pragma once

namespace content {

void buildSaveNotice();

}  // namespace content
