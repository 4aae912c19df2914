#include <malloc.h>

#include <cstdio>

#include "app/cli/command_line.hpp"

// Graphviz 2.42 keeps memory from every clustered layout that it never frees,
// all allocated through its own allocator; a sanitizer build must not fail on it.
extern "C" const char* __lsan_default_suppressions() { return "leak:gmalloc\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
    // Blocks up to 32 MiB come from the heap and freed memory up to 32 MiB
    // stays there: a layout frees and asks again for the same large buffers,
    // which as fresh mappings were unmapped and faulted in anew each time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    if (const std::optional<int> code = app::cli::run_command_line(argc, argv)) return *code;
    std::fprintf(stderr,
                 "korvane-ide: this build offers the command line only; there is no window yet "
                 "(see korvane-ide --help)\n");
    return 1;
}
