// The one place that includes the GL headers: libepoxy natively (GL 3.3 core or GLES 3), the
// GLES 3 headers under emscripten (WebGL2). Only render/*.cpp and app backends include this.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
