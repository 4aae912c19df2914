#pragma once

// The OpenGL ES 3.0 API as the platform layer uses it.

#include <GLES3/gl3.h>
