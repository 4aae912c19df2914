#include "engines/graphviz_library/graphviz_library.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "ui2/assets/asset_path.hpp"
#include "util/symbol_binder.hpp"

namespace layout {

namespace {

using RunFunction = decltype(&korvane_graphviz_run);

constexpr const char* kGraphvizLibrary = "libkorvane_graphviz.so";

// libgvc, libcgraph and their plugins' libraries come with the Graphviz
// library, opened beside the program on the first run: an export laid out
// by another engine never maps them.
RunFunction graphviz_library_run() {
    static const RunFunction run = []() -> RunFunction {
        const std::string path = ui2::assets::base_directory() + "/" + kGraphvizLibrary;
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            std::fprintf(stderr, "[graphviz] library not loaded: %s\n", why != nullptr ? why : path.c_str());
            return nullptr;
        }
        RunFunction found = nullptr;
        util::SymbolBinder bind(library);
        bind(found, "korvane_graphviz_run");
        if (!bind.complete()) {
            std::fprintf(stderr, "[graphviz] library not loaded: %s has no korvane_graphviz_run\n", path.c_str());
            return nullptr;
        }
        return found;
    }();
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
