#pragma once

#include "diagram/text/statement.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace diagram::text {

// Index of one of the nine parts of a written document, in writing order.
using DocumentPart = std::uint8_t;

namespace document_part {
inline constexpr DocumentPart header = 0;
inline constexpr DocumentPart title = 1;
inline constexpr DocumentPart settings = 2;
inline constexpr DocumentPart body = 3;
inline constexpr DocumentPart notes = 4;
inline constexpr DocumentPart styles = 5;
inline constexpr DocumentPart interactions = 6;
inline constexpr DocumentPart decorations = 7;
inline constexpr DocumentPart closing = 8;
}  // namespace document_part

inline constexpr std::size_t kDocumentPartCount = 9;

using DocumentParts = std::array<std::vector<Statement>, kDocumentPartCount>;

// The statements of one part. `part` must be below kDocumentPartCount.
inline std::vector<Statement>& statements_of_part(DocumentParts& parts, DocumentPart part) {
    return parts.at(part);
}
inline const std::vector<Statement>& statements_of_part(const DocumentParts& parts, DocumentPart part) {
    return parts.at(part);
}

}  // namespace diagram::text
