#pragma once

// Orthogonal connector routing around rectangular obstacles.
#include <avoid/geometry.h>
#include <avoid/router.h>
