#pragma once

// PlantUML label text: the single-line form with backslash escapes and the
// block form in which only tabs are escaped. Spans from "<latex>" to
// "</latex>" and from "<math>" to "</math>" pass every conversion untouched.

#include <string>
#include <string_view>

namespace diagram::plantuml {

// Backslash as two backslashes, newline as backslash-n, tab as backslash-t.
std::string escape_line_text(std::string_view text);

// Also reads backslash-l, backslash-r and line-break tags as newlines.
std::string unescape_line_text(std::string_view text);

std::string escape_tabs(std::string_view text);
std::string unescape_tabs(std::string_view text);

bool line_text_round_trips(std::string_view text);
bool tab_escape_round_trips(std::string_view text);

}  // namespace diagram::plantuml
