#pragma once

#include <string>
#include <string_view>

namespace app {

// Whether an environment variable names a program to start (or changes how
// programs are found and loaded). A .env file in a cloned folder must not
// choose what the program runs.
bool names_program_to_run(std::string_view key);

// Reads KEY=VALUE lines of the file in the working folder (only there) into
// the environment; a variable already set is kept. Blank lines and lines
// starting with '#' are skipped; "export " before a key and one pair of
// matching quotes around a value are dropped. Keys that name a program are
// refused with an "[env]" warning on standard error. No file: nothing.
void load_dotenv_file(const std::string& file_name);

}  // namespace app
