#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// Whether an environment variable names a program to start (or changes how
// programs are found and loaded). A .env file in a cloned folder must not
// choose what the program runs.
bool names_program_to_run(std::string_view key);

// Whether an environment variable sets where the layout service is: a .env
// file must not send the diagrams' text to a server of its choosing.
bool names_layout_service_address(std::string_view key);

// Whether an environment variable holds a sign-in client id, a secret or a
// service key: a .env file must not sign the user in through an account of
// its choosing or hand the program its keys.
bool names_sign_in_credential(std::string_view key);

// Whether a key holds a byte below 0x20 or 0x7F (a NUL among them).
bool holds_control_byte(std::string_view key);

// The KEY=VALUE lines of a .env text, in order. Only spaces and tabs are
// blanks: leading ones are skipped, a line then empty or starting with '#'
// is skipped, and so is one without '='. The key is the text before the
// first '=' without its trailing blanks; the value the text after it
// without its outer blanks and one pair of matching outer quotes. Nothing
// else is read: no "export", escapes or inline comments. A key that names a
// program, the layout service's address or a sign-in credential, or holds a
// control byte, is refused with the reason.
struct DotenvReading {
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::pair<std::string, std::string>> refused;  // key, reason
};
DotenvReading read_dotenv_text(std::string_view text);

// Reads the lines of the file in the working folder (only there) into the
// environment; a variable already set, even to "", is kept, so the first of
// two lines for a key wins. Refused keys are reported with an "[env]"
// warning on standard error. A missing or unreadable file changes nothing.
void load_dotenv_file(const std::string& file_name);

}  // namespace app
