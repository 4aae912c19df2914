#include <malloc.h>

#include <cstdio>
#include <exception>

#include "app/bootstrap/window_main.hpp"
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
    // Nothing that fails on the way ends the program without a word.
    try {
        if (const std::optional<int> code = app::cli::run_command_line(argc, argv)) return *code;
        return app::bootstrap::run_window(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvane-ide: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "korvane-ide: an unexpected error ended the program\n");
    }
    return 1;
}
