// The OpenGL entry points the renderer uses: the 3.3 core profile on the desktop, declared straight
// from the system's core header; OpenGL ES 3.0 (WebGL2) in the browser, of which the renderer uses
// only the common subset. Only engine/render and the platform layers include this file.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// The ES name of the depth clear.
inline void glClearDepth(double depth) {
  glClearDepthf(static_cast<float>(depth));
}
#define VELMORA_GLES 1
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
