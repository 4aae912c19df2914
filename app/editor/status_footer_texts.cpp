/*
 * Builds the strings of the status footer from one input struct. status_footer_texts fills the
 * fields one by one through the helpers, and a field stays empty when its source has nothing to
 * show. line_column_at stands apart: it turns a byte offset into a line and column, while the
 * footer takes caret numbers that are already worked out.
 */
#include "app/editor/status_footer_texts.hpp"

#include <algorithm>
#include <filesystem>

#include "app/editor/diagnostics_model.hpp"
#include "diagram/diagram_type.hpp"
#include "util/text.hpp"

namespace app {

namespace {

// Only the text is folded to lower case, so the suffix must be given in lower case: "A.PUML"
// matches ".puml".
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (util::ascii_lower(tail[i]) != suffix[i]) return false;
    }
    return true;
}

std::string_view notation_of(std::string_view path) {
    for (std::string_view suffix : {".puml", ".plantuml", ".pu", ".wsd"}) {
        if (ends_with_ignoring_case(path, suffix)) return "PlantUML";
    }
    // The PlantUML suffixes above ignore case, but from here on the match is exact, so "a.MMD"
    // gets no notation. The size check keeps a bare ".md" from counting as Markdown.
    if (path.size() > 3 && path.ends_with(".md")) return "Markdown";
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".mmd" || extension == ".mermaid") return "Mermaid";
    if (extension == ".yml" || extension == ".yaml") return "YAML";
    return {};
}

}  // namespace

std::string sync_state_label(int state) {
    if (state == 1) return "Not synced";
    if (state == 2) return "Syncing\xE2\x80\xA6";
    return {};
}

// A label from the state wins over the flag: state 1 with synced true still reads "Not synced".
// With state 0 the text is "Synced" or empty.
std::string sync_status_text(int state, bool synced) {
    std::string label = sync_state_label(state);
    if (label.empty() && synced) label = "Synced";
    return label;
}

// Both results count from 1, and an offset past the end is cut to the text's size. For "a\nbé" and
// offset 5 one newline lies before the offset, so the line is 2, and "bé" holds two characters, so
// the column is 3.
LineColumn line_column_at(std::uint64_t offset, std::string_view text) {
    const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(offset, text.size()));
    const std::string_view before = text.substr(0, end);
    LineColumn at;
    at.line = 1 + static_cast<std::uint32_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t last_break = before.rfind('\n');
    const std::string_view line = last_break == std::string_view::npos ? before : before.substr(last_break + 1);
    // Skips UTF-8 continuation bytes (10xxxxxx), so the column counts code points and not bytes.
    at.column = 1 + static_cast<std::uint32_t>(std::count_if(line.begin(), line.end(), [](char c) {
                        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                    }));
    return at;
}

std::string notation_label(std::string_view path, std::uint8_t diagram_kind) {
    if (path.empty()) return {};
    const std::string_view notation = notation_of(path);
    if (notation.empty()) return {};
    if (diagram_kind == 0 || notation == "Markdown") return std::string(notation);
    std::string_view name = diagram::diagram_type_display_name(static_cast<diagram::DiagramType>(diagram_kind));
    if (name == notation) return std::string(notation);
    // Avoids saying the notation twice: a name "PlantUML Class" is cut to "Class" before the two
    // are joined. The test for a space keeps a longer word that merely begins with the notation
    // whole.
    if (name.size() > notation.size() && name.starts_with(notation) && name[notation.size()] == ' ') {
        name.remove_prefix(notation.size() + 1);
    }
    return std::string(notation) + " \xC2\xB7 " + std::string(name);
}

StatusFooterTexts status_footer_texts(const StatusFooterInput& input) {
    StatusFooterTexts texts;
    // Selected nodes take precedence; edges are counted only when selected_count is zero.
    if (input.selected_count > 0) {
        texts.selection = util::decimal_text(input.selected_count) + " selected";
    } else if (input.edge_selected > 0) {
        texts.selection = count_with_noun(static_cast<std::uint64_t>(input.edge_selected), "edge", "edges");
    }
    texts.document = std::string(input.document_label);
    texts.sync = sync_status_text(static_cast<int>(input.sync_state), input.synced);
    if (input.diagnostics != nullptr) texts.diagnostics = diagnostics_summary(*input.diagnostics);
    texts.notation = notation_label(input.path, input.diagram_kind);
    if (input.has_caret) {
        texts.caret = "Ln " + util::decimal_text(input.caret_line) + ", Col " + util::decimal_text(input.caret_column);
    }
    return texts;
}

}  // namespace app
