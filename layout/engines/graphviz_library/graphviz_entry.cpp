/*
 * Exports the library's single C entry point, which runs Graphviz on the given text; the catch-all
 * keeps a C++ exception inside the library, and the caller rethrows it from the error slot.
 */
#include "graphviz_library.hpp"

extern "C" __attribute__((visibility("default"))) void korvane_graphviz_run(const char* dot, std::size_t dot_size,
                                                                          int program,
                                                                          layout::GraphvizRunResult* result,
                                                                          std::exception_ptr* error) {
    try {
        layout::NativeGraphvizRunner runner;
        *result = runner.run({dot, dot_size}, static_cast<layout::GraphvizProgram>(program));
    } catch (...) {
        *error = std::current_exception();
    }
}
