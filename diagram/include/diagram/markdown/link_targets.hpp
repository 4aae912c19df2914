#pragma once

// What a Markdown link target is and what clicking it does. Pure text rules:
// paths are "/"-separated and nothing touches the file system.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ui2::md {
struct Block;
}

namespace diagram::markdown {

enum class LinkTargetKind : std::uint8_t { local_file = 0, external = 1, element = 2, anchor = 3, invalid = 4 };

// The part before the first "#" or "?".
std::string_view link_path_part(std::string_view target) noexcept;
// False for an empty target and for one that starts with a URI scheme
// ("https:", "mailto:", "c:notes"); a drive path such as "C:/a.md" is local.
bool is_local_link_target(std::string_view target) noexcept;
LinkTargetKind classify_link_target(std::string_view target) noexcept;

// "%XX" decoded; empty when a decoded byte is a control character.
std::string percent_decode(std::string_view text);
// Bytes 0x00..0x20 and # % ( ) ? [ ] as "%XX" in upper-case hex.
std::string percent_encode_link(std::string_view path);

// Lexically normal form: separators collapsed, "." dropped, "x/.." folded,
// ".." after the root dropped; "." when nothing is left, "" for "".
std::string normalize_link_path(std::string_view path);
// The target made relative to the folder; empty when no relative form
// exists (one side absolute, or the folder climbs above the target).
std::string lexically_relative_path(std::string_view target, std::string_view folder);

// The target relative to the folder of the document that will hold it
// (normalised when the document has no folder), percent-encoded.
std::string relative_link_target(std::string_view target_path, std::string_view document_path);
// The path a target written in the document points at: decoded, joined to
// the document's folder and normalised; empty when unusable.
std::string resolve_link_path(std::string_view document_path, std::string_view target);
// A local target resolved against the base folder; other targets unchanged.
std::string resolve_local_link(std::string_view target, std::string_view base_folder);

bool is_diagram_link_target(std::string_view target) noexcept;
bool is_markdown_link_target(std::string_view target) noexcept;
bool is_yaml_link_target(std::string_view target) noexcept;
bool is_data_uri(std::string_view reference) noexcept;
// "mermaid" for ".mmd", "plantuml" for ".puml", else empty.
std::string_view fence_language_for_path(std::string_view path) noexcept;

// A paragraph that is exactly one link to a local diagram or Markdown
// document; a paragraph that is exactly one image.
bool is_doc_link_paragraph(const ui2::md::Block& block) noexcept;
bool is_image_paragraph(const ui2::md::Block& block) noexcept;

using LinkAction = std::function<void()>;
using OpenLink = std::function<void(const std::string&)>;
using OpenAnchor = std::function<void(const std::string&, const std::string&)>;

// What a click on the target does; empty when it does nothing. The action
// holds copies of everything it calls.
LinkAction make_link_action(std::string_view target, std::string_view document_path, const OpenLink& open_file,
                            const OpenLink& open_url, const OpenLink& open_element, const OpenAnchor& open_anchor);

}  // namespace diagram::markdown
