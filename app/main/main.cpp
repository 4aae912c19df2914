#include <cstdio>

#include "app/cli/command_line.hpp"

int main(int argc, char** argv) {
    if (const std::optional<int> code = app::cli::run_command_line(argc, argv)) return *code;
    std::fprintf(stderr,
                 "korvane-ide: this build offers the command line only; there is no window yet "
                 "(see korvane-ide --help)\n");
    return 1;
}
