#pragma once

// Keyword sets of the PlantUML highlighters, one per diagram kind, and the
// token scanners they share.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace editor {

struct PlantumlKeyword {
    std::string_view text;
    std::uint8_t case_insensitive = 0;
};

using PlantumlKeywordSet = std::vector<PlantumlKeyword>;

// The set of a diagram kind (0 to 28); a kind above 28 reads set 0. All sets
// are built together on the first call and kept until exit.
std::span<const PlantumlKeyword> plantuml_keywords_for_kind(std::uint8_t kind);

// Assembly steps of the sets, each returning a new set.
// Block markers, then the rows of the case-sensitive sources.
PlantumlKeywordSet plantuml_keywords_with_markers(std::span<const std::span<const std::string_view>> sources);
// Block markers, then the case-sensitive sources, then the case-insensitive ones.
PlantumlKeywordSet plantuml_keywords_mixed(std::span<const std::span<const std::string_view>> insensitive,
                                           std::span<const std::span<const std::string_view>> sensitive);
PlantumlKeywordSet append_plantuml_directives(PlantumlKeywordSet set);
PlantumlKeywordSet append_plantuml_direction_words(PlantumlKeywordSet set);

// Length of the comment at start ("/' ... '/", or "'" to the line end when
// only blanks precede it on its line), 0 for none.
std::size_t scan_plantuml_comment(std::size_t length, const char* text, std::size_t start) noexcept;
// Length of the stereotype at pos ("<<" to ">>", or to the end of the text);
// sets kind to 5 when there is one.
std::size_t scan_plantuml_stereotype(std::size_t length, const char* text, std::size_t pos,
                                     std::uint8_t& kind) noexcept;

// Length of the PlantUML arrow at pos, 0 for none or outside the text.
std::size_t plantuml_arrow_length(std::string_view text, std::size_t pos);
// The same for the relation arrows of class diagrams.
std::size_t plantuml_class_arrow_length(std::string_view text, std::size_t pos);

}  // namespace editor
