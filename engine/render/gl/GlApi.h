#pragma once
// The GL the device draws with (engine-internal): OpenGL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (the browser's WebGL2) in the web build. The device keeps to what both have, and
// the shaders differ only in their first line (GlShaders.h).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
