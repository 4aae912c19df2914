#include <cstdio>

#include "app/cli/command_line.hpp"

// Graphviz 2.42 keeps memory from every clustered layout that it never frees,
// all allocated through its own allocator; a sanitizer build must not fail on it.
extern "C" const char* __lsan_default_suppressions() { return "leak:gmalloc\n"; }

int main(int argc, char** argv) {
    if (const std::optional<int> code = app::cli::run_command_line(argc, argv)) return *code;
    std::fprintf(stderr,
                 "korvane-ide: this build offers the command line only; there is no window yet "
                 "(see korvane-ide --help)\n");
    return 1;
}
