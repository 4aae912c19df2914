#pragma once

// Graphviz in a library of its own that the engine opens on its first run.

#include <cstddef>
#include <exception>

#include "layout/graphviz/graphviz_runner.hpp"

// Runs the Graphviz program on the DOT text into result; a thrown error is
// handed back in error instead of crossing the library's edge.
extern "C" void korvane_graphviz_run(const char* dot, std::size_t dot_size, int program,
                                     layout::GraphvizRunResult* result, std::exception_ptr* error);
