/*
 * Reads KEY=value lines from an environment file and puts them into the process environment
 * without replacing variables that are already set. read_dotenv_text does the splitting and sorts
 * each key into entries or refused, touching nothing outside its result. load_dotenv_file then
 * prints the refusals to stderr and sets the entries.
 */
#include "app/bootstrap/dotenv.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "diagram/parser/line_utils.hpp"
#include "util/read_whole_file.hpp"

namespace app {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    // The size test has to come first: with a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view unquoted(std::string_view value) {
    // One matching pair is removed and no more. The size test keeps a lone quote, which is its own
    // front and back, from being taken for a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

// Matches by ending, by whole name or by prefix, with letter case counting. A key such as
// MY_TOOL_BIN is caught by its ending, while PATH has to match whole.
bool names_program_to_run(std::string_view key) {
    static constexpr std::array<std::string_view, 5> kSuffixes{"_BINARY", "_EXECUTABLE", "_BIN", "_CMD", "_COMMAND"};
    // NODE_OPTIONS and NODE_PATH make the layout server's runtime load code.
    static constexpr std::array<std::string_view, 9> kNames{"PATH",  "SHELL",    "BROWSER",      "EDITOR",   "VISUAL",
                                                            "PAGER", "TERMINAL", "NODE_OPTIONS", "NODE_PATH"};
    for (const std::string_view suffix : kSuffixes) {
        if (ends_with(key, suffix)) return true;
    }
    for (const std::string_view name : kNames) {
        if (key == name) return true;
    }
    // The dynamic loaders of Linux and macOS read variables with these prefixes; LD_PRELOAD, for
    // one, loads a library into programs started later.
    return key.starts_with("LD_") || key.starts_with("DYLD_");
}

bool names_layout_service_address(std::string_view key) {
    return key == "ELK_SERVER_URL" || key == "KORVANE_BUNDLED_ELK_PORT";
}

bool names_sign_in_credential(std::string_view key) {
    if (key.starts_with("GOOGLE_") || key.starts_with("GITHUB_") || key.starts_with("FIREBASE_")) return true;
    static constexpr std::array<std::string_view, 5> kSuffixes{"_SECRET", "_API_KEY", "_TOKEN", "_CLIENT_ID",
                                                               "_PASSWORD"};
    for (const std::string_view suffix : kSuffixes) {
        if (ends_with(key, suffix)) return true;
    }
    return false;
}

bool holds_control_byte(std::string_view key) {
    for (const char c : key) {
        // Without the cast, bytes from 0x80 up are negative where char is signed, and every
        // non-ASCII key would count as holding a control byte.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Lines that are blank, start with #, have no equals sign or have an empty key are skipped
// silently. The order of the checks settles which reason is given: GOOGLE_CMD is refused as a
// program to run, before the credential check sees it.
DotenvReading read_dotenv_text(std::string_view text) {
    DotenvReading reading;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Only spaces and tabs are blanks: a carriage return stays in the line.
        std::string_view line = text.substr(start, end - start);
        line.remove_prefix(diagram::parser::skip_blanks_from(line, 0));
        // On a last line without a newline, end is the text's size, so start passes it and the
        // loop stops.
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        // The first equals sign splits the line, so A=b=c gives the value b=c.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(diagram::parser::trim_blanks_right(line.substr(0, eq)));
        if (key.empty()) continue;
        // A NUL among the bytes would cut the key where the environment
        // reads it, past the check of what it names.
        if (holds_control_byte(key)) {
            reading.refused.emplace_back(key, "holds a control character");
        } else if (names_program_to_run(key)) {
            reading.refused.emplace_back(key, "a .env file may not name a program to run");
        } else if (names_layout_service_address(key)) {
            reading.refused.emplace_back(key, "a .env file may not set the layout service's address");
        } else if (names_sign_in_credential(key)) {
            reading.refused.emplace_back(key, "a .env file may not set a sign-in id, secret or key");
        } else {
            const std::string_view value = diagram::parser::trim_blanks(line.substr(eq + 1));
            // Quotes come off after the blanks around the value are trimmed, so blanks inside the
            // quotes survive.
            reading.entries.emplace_back(key, std::string(unquoted(value)));
        }
    }
    return reading;
}

void load_dotenv_file(const std::string& file_name) {
    const util::FileReadResult read = util::read_whole_file(file_name);
    if (read.error == util::FileReadError::not_found) return;
    // One that is there but cannot be read is named: its settings are not in force.
    if (!read.ok()) {
        std::fprintf(stderr, "[env] %s ignored: %s\n", file_name.c_str(), read.message.c_str());
        return;
    }
    const DotenvReading reading = read_dotenv_text(read.bytes);
    for (const auto& [key, reason] : reading.refused) {
        std::string shown;
        // Control bytes are shown as question marks, so a refused key cannot send escape sequences
        // to the terminal.
        for (const char c : key) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        std::fprintf(stderr, "[env] %s: %s ignored: %s\n", file_name.c_str(), shown.c_str(), reason.c_str());
    }
    // The final 0 tells setenv to keep an existing value. The same rule covers duplicates in the
    // file: A=1 followed by A=2 leaves A at 1.
    for (const auto& [key, value] : reading.entries) ::setenv(key.c_str(), value.c_str(), 0);
}

}  // namespace app
