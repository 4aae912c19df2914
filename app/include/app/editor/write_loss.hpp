#pragma once

// Why a canvas edit could not be written back into the source, in words.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/pipeline/document_status.hpp"

namespace app {

enum class WriteLossStyle : std::uint32_t { short_form = 0, sentence = 1 };

// A short form for lists and summaries ("include, line 12"), or a sentence
// for toasts ("line 12 includes diagram content"); empty for an unknown code.
std::string describe_write_loss(const PendingLocation& reason, WriteLossStyle style);

// "line N", then the suffix only in the sentence style.
std::string line_reason_text(int line, std::string_view suffix, WriteLossStyle style);

}  // namespace app
