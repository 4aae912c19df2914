/*
 * Carries the results of reading a diagram's text over into a view: statement placements, trivia,
 * the PlantUML diagram name and drilldown links. Placements and trivia go the same way: the
 * reading yields entries tied to the text, an index of the view's text names turns them into model
 * anchors, and the view's old list is replaced as a whole. Drilldown statements are found in the
 * trivia stored on the view, not in the text, so adopt_trivia has to run before
 * apply_drilldown_statements for comments of a new reading to count.
 */
#include "app/bridge/adoption.hpp"

#include "app/bridge/placements.hpp"
#include "app/bridge/statement_keys.hpp"
#include "app/bridge/view_trivia.hpp"
#include "app/pipeline/drilldown_links.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "diagram/plantuml/frame.hpp"
#include "app/reading/include_reader.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/sequence/sequence_text_core.hpp"
#include "diagram/text/statement_keys.hpp"
#include "model/bridge/sequence_bridge.hpp"

#include <algorithm>
#include <unordered_set>
#include <variant>

namespace app::bridge {

namespace {

// A bare participant line looks like no line at all in the model: it is
// kept as a placement so that a rewrite declares the participant again.
// Participants with more to write are always declared and need none.
void add_declared_participants(const model::View& view, const std::vector<diagram::text::StatementSpan>& spans,
                               const TextNameIndex& index, std::vector<model::StatementPlacement>& placements) {
    // get_if gives null when the view holds another kind of content, which the next line treats
    // like any view that is not a sequence diagram.
    const auto* content = std::get_if<model::ViewContent>(&view.content);
    if (view.type != model::ViewType::SequenceDiagram || content == nullptr || spans.empty()) return;
    // The set holds views into the keys of the spans, so the spans have to stay unchanged while it
    // is in use.
    std::unordered_set<std::string_view> read_keys;
    for (const diagram::text::StatementSpan& span : spans) {
        // A span that closes a block declares nothing, so its key must not count as a participant
        // that was read.
        if (!span.closes_block) read_keys.insert(span.key);
    }
    const diagram::sequence::SequenceModel model = model_bridge::sequence_model_to_diagram(*content);
    for (const diagram::sequence::ParticipantInfo& participant : model.participants) {
        if (!diagram::sequence::sequence_text_detail::is_bare_participant(participant)) continue;
        // Statement keys store a participant id with its leading marker escaped, so the id needs
        // the same treatment before it can match.
        const std::string key = diagram::text::escape_leading_marker(participant.id);
        if (read_keys.count(key) == 0) continue;
        auto anchor = anchor_for_statement_key(index, key);
        // A key may also resolve to something other than an element, and such an anchor can't
        // stand for a participant.
        if (!anchor || anchor->target != model::TriviaTarget::element) continue;
        model::StatementPlacement placement;
        placement.statement = std::move(*anchor);
        // Scope and next stay empty here. An equal placement already in the list is not added
        // again, and new ones go to the end, behind those read from the text.
        if (std::find(placements.begin(), placements.end(), placement) == placements.end()) {
            placements.push_back(std::move(placement));
        }
    }
}

}  // namespace

// Replaces the view's placements with those of this reading. A reading without statement keys
// counts as one with no spans.
void adopt_placements(model::CanonicalDocument& document, model::View& view, const ReadingSource& source) {
    static const std::vector<diagram::text::StatementSpan> kNoSpans;
    const auto& spans = source.statement_keys != nullptr ? source.statement_keys->spans : kNoSpans;
    // The callable keeps pointers to the document and the view, so it may only be used while both
    // are alive, as they are throughout this function.
    const PlacedStatements placed = placed_statements_of(document, view);
    const std::vector<diagram::text::StatementPlace> places =
        diagram::text::read_statement_places(source.diagram_kind, spans, placed);
    // A sequence diagram goes on even without places, because its bare participants may still
    // yield placements.
    if (places.empty() && view.type != model::ViewType::SequenceDiagram) {
        view.placements.clear();
        return;
    }
    const TextNameIndex index = text_names_for_view(document, view, {});
    view.placements = placements_from_keys(places, index);
    // Has to follow the assignment above, since it appends to the list and checks it for
    // duplicates.
    add_declared_participants(view, spans, index, view.placements);
}

void adopt_trivia(model::CanonicalDocument& document, model::View& view, const ReadingSource& source) {
    const diagram::text::Trivia trivia = trivia_of_reading(source);
    if (trivia.entries.empty()) {
        view.trivia.clear();
        return;
    }
    const TextNameIndex index = text_names_for_view(document, view, {});
    view.trivia = anchor_trivia_items(trivia.entries, index);
}

void adopt_plantuml_diagram_name(model::View& view, const ReadingSource& source) {
    // Must outlive the use of lines_of, which may build its index in here and return a reference
    // to it.
    std::optional<diagram::parser::LineIndex> own_lines;
    const std::string name = source.dialect == diagram::text::Dialect::plantuml
                                 ? diagram::parser::plantuml::start_line_name(lines_of(source, own_lines).text())
                                 : std::string();
    model::set_property(view.properties, "plantuml_diagram_name", name);
}

// Copies the directives in order with id and text unchanged. The given dialect replaces whatever
// dialect each one had.
std::vector<model::RawDirective> raw_directives_with_dialect(std::span<const model::RawDirective> directives,
                                                             diagram::text::Dialect dialect) {
    std::vector<model::RawDirective> out;
    out.reserve(directives.size());
    for (const model::RawDirective& d : directives) out.push_back({d.id, d.text, dialect});
    return out;
}

// Only comments stored on the view are searched. An unknown view id gives an empty result and
// changes nothing.
std::vector<std::string> apply_drilldown_statements(model::CanonicalDocument& document, std::string_view view_id,
                                                    const std::string& document_path) {
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return {};
    std::map<std::string, std::string> targets;
    for (const model::ViewTrivia& entry : view->trivia) {
        if (entry.kind != model::TriviaKind::comment) continue;
        if (auto statement = parse_drilldown_statement(entry.text)) {
            // The last statement for a name wins: "@drilldown A -> x" followed by "@drilldown A ->
            // y" leaves A with y.
            targets.insert_or_assign(std::move(statement->first), std::move(statement->second));
        }
    }
    // The call is made with an empty map too, so apply_drilldown_links also learns that the view
    // has no drilldown statement.
    return apply_drilldown_links(document, view_id, targets, document_path);
}

}  // namespace app::bridge

namespace app {

namespace {

// The carriage return is included so that text from files with CRLF line ends trims the same way.
bool is_trim_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view text) noexcept {
    while (!text.empty() && is_trim_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_trim_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Splits a comment such as '@drilldown Order Service -> "sub/order.mmd"' into the name Order
// Service and the target sub/order.mmd. Anything that doesn't have this form, or has an empty name
// or target, gives nullopt.
std::optional<std::pair<std::string, std::string>> parse_drilldown_statement(std::string_view text) {
    constexpr std::string_view kKeyword = "@drilldown";
    text = trim(text);
    // The size test comes first because it makes the index behind the keyword valid. The blank
    // test turns down longer words such as "@drilldowns".
    if (text.size() <= kKeyword.size() || !text.starts_with(kKeyword) || !is_trim_blank(text[kKeyword.size()])) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(kKeyword.size());
    // The first arrow splits, so a name can't contain one but a target can: "a -> b -> c" gives a
    // and "b -> c".
    const std::size_t arrow = rest.find("->");
    if (arrow == std::string_view::npos) return std::nullopt;
    const std::string_view name = trim(rest.substr(0, arrow));
    std::string_view target = trim(rest.substr(arrow + 2));
    // A lone quote is too short to be a pair and stays. Blanks inside the quotes are kept, and a
    // target of just two quotes becomes empty and is rejected below.
    if (target.size() >= 2 && target.front() == '"' && target.back() == '"') target = target.substr(1, target.size() - 2);
    if (name.empty() || target.empty()) return std::nullopt;
    return std::make_pair(std::string(name), std::string(target));
}

}  // namespace app
