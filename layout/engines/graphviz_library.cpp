#include "engines/graphviz_library/graphviz_library.hpp"

#include <exception>
#include <type_traits>

#include "engines/program_library.hpp"

namespace layout {

namespace {

using RunFunction = decltype(&korvane_graphviz_run);

constexpr const char* kGraphvizLibrary = "libkorvane_graphviz.so";

// libgvc, libcgraph and their plugins' libraries come with the Graphviz
// library, opened beside the program on the first run: an export laid out
// by another engine never maps them.
RunFunction graphviz_library_run() {
    static const RunFunction run = program_library_entry<std::remove_pointer_t<RunFunction>>(
        kGraphvizLibrary, "korvane_graphviz_run", "[graphviz] library");
    return run;
}

}  // namespace

GraphvizRunResult NativeGraphvizRunner::run(std::string_view dot, GraphvizProgram program) {
    const RunFunction run = graphviz_library_run();
    if (run == nullptr) return {};
    GraphvizRunResult result;
    std::exception_ptr error;
    run(dot.data(), dot.size(), static_cast<int>(program), &result, &error);
    if (error) std::rethrow_exception(error);
    return result;
}

}  // namespace layout
