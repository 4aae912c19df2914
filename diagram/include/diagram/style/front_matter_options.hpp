#pragma once

// Configuration options of a Mermaid diagram looked up across its init
// directives and front matter, and the layout engine it asks for.

#include "diagram/diagram_type.hpp"
#include "diagram/layout/layout_engine_kind.hpp"
#include "diagram/text/writer_mermaid.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram {

struct LayoutEngineRequest {
    ::layout::LayoutEngineKind engine = ::layout::LayoutEngineKind::elk_layered;  // one of the ELK kinds
    std::string reason;

    bool operator==(const LayoutEngineRequest&) const = default;
};

// Without blanks, tabs and carriage returns at either end.
std::string_view trim_blanks(std::string_view text) noexcept;
bool is_flowchart_elk_header(std::string_view line) noexcept;

// The texts of the entries that are not suppressed, in order.
std::vector<std::string_view> directive_texts(std::span<const text::MermaidDirective> entries);

// The value of "config." + key: the last directive that sets it wins, then
// the front matter.
std::optional<std::string> front_matter_option(std::span<const std::string_view> directives,
                                               std::optional<std::string_view> front_matter, std::string_view key);
std::optional<std::string> directive_option(std::string_view directive, std::string_view key);

std::optional<LayoutEngineRequest> requested_layout_engine_in_text(std::string_view text, DiagramType type);
// As above for a diagram kept as front matter and header entries.
std::optional<LayoutEngineRequest> requested_layout_engine_from(std::span<const std::string_view> directives,
                                                                std::optional<std::string_view> front_matter,
                                                                DiagramType type);

struct ElkOptionAlias {
    std::string_view key;
    std::string_view option;
    std::span<const std::string_view> values;
};

std::span<const ElkOptionAlias> elk_option_aliases() noexcept;
std::vector<std::pair<std::string, std::string>> elk_layout_options_from(std::span<const std::string_view> directives,
                                                                        std::optional<std::string_view> front_matter);

}  // namespace diagram
