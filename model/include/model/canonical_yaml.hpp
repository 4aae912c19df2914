#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/yaml_fwd.hpp"

#include "model/canonical_document.hpp"

namespace model {

struct UnresolvedEndpoint {
    std::string relationship_id;
    std::string element_id;
    bool source = false;

    bool operator==(const UnresolvedEndpoint&) const = default;
};

struct CanonicalReadResult {
    bool ok = false;
    CanonicalDocument document;
    std::string error;
    std::vector<std::string> warnings;
    std::vector<UnresolvedEndpoint> unresolved_endpoints;
};

struct CanonicalSaveResult {
    bool ok = false;
    std::string message;
};

struct CanonicalWriteResult {
    bool ok = false;
    std::string text;
    std::string message;  // empty when ok
};

// The canonical YAML text of a document with at most one view (no line
// break after the last line). A document with several views is refused
// rather than written with its first view only.
CanonicalWriteResult write_canonical_yaml(const CanonicalDocument& document);

// Never throws on bad input. A text whose aliases would expand it past
// alias_expansion_limit(text.size()) bytes is refused.
CanonicalReadResult read_canonical_yaml(const std::string& text);
CanonicalReadResult read_canonical_yaml_file(const std::string& path);

// Writes a document with exactly one view through the atomic file writer.
CanonicalSaveResult save_canonical_yaml(const CanonicalDocument& document, const std::string& path);

// Reads the view map's raw_directives, trivia and placements.
void read_view_trivia(const YAML::Node& view_map, View& view, std::vector<std::string>& warnings);

// max(16 x the text size, 64 MiB).
std::size_t alias_expansion_limit(std::size_t text_size) noexcept;

// Measures the first document of text with every alias expanded, without
// expanding it: empty when it stays within limit bytes, else the error that
// refuses it. An alias inside its own anchor is refused as well. Text that
// does not parse passes (the reader reports it).
std::string check_alias_expansion(const std::string& text, std::size_t limit);

// The exactly-one-view message.
std::string view_count_message(std::size_t count);

}  // namespace model
