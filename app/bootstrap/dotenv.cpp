#include "app/bootstrap/dotenv.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "util/text.hpp"

namespace app {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

bool names_program_to_run(std::string_view key) {
    static constexpr std::array<std::string_view, 5> kSuffixes{"_BINARY", "_EXECUTABLE", "_BIN", "_CMD", "_COMMAND"};
    static constexpr std::array<std::string_view, 7> kNames{"PATH", "SHELL", "BROWSER", "EDITOR", "VISUAL",
                                                            "PAGER", "TERMINAL"};
    for (const std::string_view suffix : kSuffixes) {
        if (ends_with(key, suffix)) return true;
    }
    for (const std::string_view name : kNames) {
        if (key == name) return true;
    }
    return key.starts_with("LD_") || key.starts_with("DYLD_");
}

void load_dotenv_file(const std::string& file_name) {
    std::ifstream in(file_name, std::ios::binary);
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view text = util::trim_ascii(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.starts_with("export ")) text = util::trim_ascii(text.substr(7));
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(util::trim_ascii(text.substr(0, eq)));
        if (key.empty()) continue;
        if (names_program_to_run(key)) {
            std::fprintf(stderr, "[env] %s: %s ignored: a .env file may not name a program to run\n",
                         file_name.c_str(), key.c_str());
            continue;
        }
        const std::string value(unquoted(util::trim_ascii(text.substr(eq + 1))));
        ::setenv(key.c_str(), value.c_str(), 0);
    }
}

}  // namespace app
