/*
 * Reads, checks and writes the list of source locations kept as JSON text in an element's
 * source_evidence property. Both directions pass through validate_source_evidence, so the same
 * limits apply to entries supplied in code and to text parsed back. Problems are reported by
 * exceptions, not by dropping the bad entry.
 */
#include "model/fields/source_evidence.hpp"

#include <set>
#include <stdexcept>
#include <tuple>

#include "model/c4/c4_tables.hpp"
#include "util/json.hpp"

namespace model {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxEntries = 32;
constexpr std::uint32_t kMaxLine = 1000000000;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

bool is_forbidden_path_byte(unsigned char c) {
    // Control bytes (TAB, CR and LF among them) and DEL are never part of a
    // path a user means; "\\" and ":" would make it absolute elsewhere.
    return c < 0x20 || c == 0x7F || c == '\\' || c == ':';
}

bool is_allowed_piece(std::string_view piece) {
    // Only exact names are refused, at any depth: ".git" fails in "a/.git/b", while ".gitignore"
    // passes. The empty check catches doubled and trailing slashes.
    return !piece.empty() && piece != "." && piece != ".." && piece != ".git" && piece != ".korvane";
}

bool is_normalized_path(std::string_view path) {
    if (!is_valid_text_value(path, 4096, true)) return false;
    if (path.front() == '/') return false;
    for (const char c : path) {
        if (is_forbidden_path_byte(static_cast<unsigned char>(c))) return false;
    }
    std::size_t start = 0;
    // For "src/a.cpp" the pieces are "src" and then, from start 4, "a.cpp". For "src/" the last
    // piece is empty, so the path is refused.
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view piece =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!is_allowed_piece(piece)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::uint32_t read_line(const json& value) {
    constexpr const char* kMessage = "Source evidence lines must be positive bounded integers";
    // The range is checked at 64 bits before narrowing; cast first, 4294967297 would become 1 and
    // pass. Floating-point numbers such as 3.0 match neither branch and fail.
    if (value.is_number_unsigned()) {
        const auto line = value.get<std::uint64_t>();
        if (line < 1 || line > kMaxLine) fail(kMessage);
        return static_cast<std::uint32_t>(line);
    }
    if (value.is_number_integer()) {
        const auto line = value.get<std::int64_t>();
        if (line < 1 || line > kMaxLine) fail(kMessage);
        return static_cast<std::uint32_t>(line);
    }
    fail(kMessage);
}

SourceEvidence read_entry(const json& item) {
    if (!item.is_object()) fail("A source evidence entry must be an object");
    // An unknown name fails instead of being ignored, so a misspelt optional "symbol" does not
    // vanish unnoticed.
    for (const auto& [name, member] : item.items()) {
        if (name != "path" && name != "symbol" && name != "startLine" && name != "endLine" && name != "revision") {
            fail("Unknown source evidence field: " + name);
        }
    }
    SourceEvidence entry;
    // For a missing field, at() throws the JSON library's own exception, a different type from the
    // runtime_error raised by fail().
    entry.path = item.at("path").get<std::string>();
    if (const auto symbol = item.find("symbol"); symbol != item.end()) entry.symbol = symbol->get<std::string>();
    entry.startLine = read_line(item.at("startLine"));
    entry.endLine = read_line(item.at("endLine"));
    entry.revision = item.at("revision").get<std::string>();
    return entry;
}

}  // namespace

void validate_source_evidence(std::span<const SourceEvidence> entries) {
    if (entries.size() > kMaxEntries) fail("An element supports at most 32 source evidence entries");
    // The revision is not part of the identity: two entries with the same path, symbol and lines
    // but different revisions count as duplicates.
    std::set<std::tuple<std::string_view, std::string_view, std::uint32_t, std::uint32_t>> identities;
    for (const SourceEvidence& entry : entries) {
        if (!is_normalized_path(entry.path)) fail("Source evidence requires a normalized workspace-relative path");
        if (!is_valid_text_value(entry.symbol, 4096, false) || !is_valid_text_value(entry.revision, 8192, true)) {
            fail("Source evidence requires bounded symbol text and an observed revision");
        }
        if (entry.startLine == 0 || entry.endLine < entry.startLine || entry.endLine > kMaxLine) {
            fail("Source evidence requires a one-based inclusive line range");
        }
        if (!identities.emplace(entry.path, entry.symbol, entry.startLine, entry.endLine).second) {
            fail("Source evidence entries must be unique");
        }
    }
}

std::vector<SourceEvidence> parse_source_evidence(const json& value) {
    if (!value.is_array() || value.size() > kMaxEntries) fail("Source evidence must be an array of at most 32 entries");
    std::vector<SourceEvidence> entries;
    entries.reserve(value.size());
    for (const json& item : value) entries.push_back(read_entry(item));
    validate_source_evidence(entries);
    return entries;
}

json source_evidence_json(std::span<const SourceEvidence> entries) {
    validate_source_evidence(entries);
    json list = json::array();
    for (const SourceEvidence& entry : entries) {
        list.push_back({{"path", entry.path},
                        {"symbol", entry.symbol},
                        {"startLine", entry.startLine},
                        {"endLine", entry.endLine},
                        {"revision", entry.revision}});
    }
    return list;
}

std::vector<SourceEvidence> source_evidence_of(const Element& element) {
    const std::string_view text = find_property(element.properties, "source_evidence");
    if (text.empty()) return {};
    return parse_source_evidence(json::parse(text.begin(), text.end(), nullptr, true, false));
}

void store_source_evidence(Element& element, std::span<const SourceEvidence> entries) {
    // Validation and dumping come before set_property, so a throw from either leaves the element
    // as it was. An empty list is passed on as empty text, not "[]", and source_evidence_of reads
    // empty text as no entries.
    const json list = source_evidence_json(entries);
    const std::string text =
        entries.empty() ? std::string() : list.dump(-1, ' ', false, json::error_handler_t::strict);
    set_property(element.properties, "source_evidence", text);
}

}  // namespace model
