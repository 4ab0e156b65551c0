// The OpenGL entry points the renderer uses: the 3.3 core profile, declared straight from the
// system's core header. Only engine/render and the app's window include this file.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
