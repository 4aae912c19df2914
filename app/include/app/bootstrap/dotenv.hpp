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

// Letters, digits and underscores, not starting with a digit.
bool is_variable_name(std::string_view key);

// The KEY=VALUE lines of a .env text, in order; a key that names a program,
// the layout service's address or a sign-in credential, or is no variable
// name, is refused, with the reason.
struct DotenvReading {
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::pair<std::string, std::string>> refused;  // key, reason
};
DotenvReading read_dotenv_text(std::string_view text);

// Reads KEY=VALUE lines of the file in the working folder (only there) into
// the environment; a variable already set is kept. Blank lines and lines
// starting with '#' are skipped; "export " before a key and one pair of
// matching quotes around a value are dropped. Refused keys are reported
// with an "[env]" warning on standard error. No file: nothing.
void load_dotenv_file(const std::string& file_name);

}  // namespace app
