#include "app/reading/text_reading.hpp"

#include <algorithm>

#include "app/reading/diagram_kind.hpp"
#include "diagram/parser/line_utils.hpp"
#include "model/bridge/sequence_bridge.hpp"
#include "model/id_allocator.hpp"
#include "model/ulid.hpp"

namespace app {

namespace {

std::string new_id(model::IdAllocator& ids, const ReadingOptions& options, std::mt19937& random) {
    if (!options.preferred_name.empty()) return ids.allocate(options.preferred_name, "item");
    std::string id = model::generate_ulid(options.created_ms, random);
    ids.reserve(id);
    return id;
}

}  // namespace

model::CanonicalDocument new_reading_document(const ReadingOptions& options, std::mt19937& random) {
    model::CanonicalDocument document;
    model::IdAllocator ids(options.ids_in_use);
    document.id = new_id(ids, options, random);
    model::View view;
    view.id = new_id(ids, options, random);
    view.type = model::ViewType::Generic;
    view.name = options.preferred_name;
    document.add_view(std::move(view));
    return document;
}

model::CanonicalDocument new_sequence_reading_document(const diagram::sequence::SequenceModel& diagram,
                                                       const ReadingOptions& options, std::mt19937& random) {
    model::CanonicalDocument document = new_reading_document(options, random);
    model::View& view = document.mutable_views().front();
    view.type = model::ViewType::SequenceDiagram;
    if (auto* content = std::get_if<model::ViewContent>(&view.content)) {
        *content = model_bridge::sequence_diagram_to_model(diagram);
    } else {
        view.content.emplace<model::ViewContent>(model_bridge::sequence_diagram_to_model(diagram));
    }
    return document;
}

LineMap map_to_document_lines(const LineMap& lines, const PreparedSource& source) {
    // Walk in line order so that "first inserted wins" does not depend on hashing.
    std::vector<const LineMap::value_type*> entries;
    entries.reserve(lines.size());
    for (const auto& entry : lines) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });

    LineMap out;
    const std::size_t n = std::min(source.line_origins.size(), source.document_lines.size());
    for (const auto* entry : entries) {
        if (entry->first < 0 || static_cast<std::size_t>(entry->first) >= n) continue;
        const auto i = static_cast<std::size_t>(entry->first);
        if (source.line_origins[i] != -1) continue;
        out.try_emplace(source.document_lines[i] - 1, entry->second);
    }
    return out;
}

bool is_included_line(int line, std::span<const int> line_origins) noexcept {
    return line >= 1 && static_cast<std::size_t>(line) <= line_origins.size() &&
           line_origins[static_cast<std::size_t>(line - 1)] != -1;
}

void normalise_line_list(std::vector<int>& lines) {
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
}

void adopt_reading(model::CanonicalDocument& document, const diagram::text::StatementKeyMap& /*keys*/,
                   std::span<const std::string> /*lines*/, std::span<const diagram::text::TriviaLine> /*trivia*/,
                   const std::string& text, std::vector<diagram::parser::ParseError>& /*diagnostics*/,
                   std::span<const int> /*line_origins*/, TargetTextFormat format) {
    if (document.views().empty()) return;
    model::View& view = document.mutable_views().front();
    const std::string_view name = format == TargetTextFormat::PlantUml ? plantuml_diagram_name(text) : "";
    model::set_property(view.properties, "plantuml_diagram_name", name);
}

std::vector<std::string> source_lines(const diagram::parser::LineIndex& lines) {
    const std::vector<std::string_view> views = lines.lines();
    return {views.begin(), views.end()};
}

}  // namespace app
