#pragma once
// Where the OpenGL functions come from: epoxy on the desktop (it finds both desktop GL and
// GLES entry points at run time), the browser's WebGL 2 through Emscripten's GLES 3 headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
