/*
 * Turns the document's status into a sorted list of problem rows and shows them in a scrolling
 * list. build_problems_panel creates the list and the empty note once and stores their ids;
 * update_problems_panel then compares the status revision with the one last built and redoes the
 * rows when they differ. Existing row elements are refilled where possible instead of being
 * created again. A click on a row leaves a line number in jump_to_line_request for other code to
 * act on.
 */
#include "app/editor/problems_panel.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/editor/diagnostics_model.hpp"
#include "diagram/parser/line_index.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/theme.hpp"
#include "util/text.hpp"

namespace app {

namespace {

constexpr glm::vec4 kMessageColor{0.843f, 0.859f, 0.898f, 1.0f};
constexpr glm::vec4 kDimColor{0.537f, 0.565f, 0.624f, 1.0f};
constexpr glm::vec4 kWarningColor{0.831f, 0.651f, 0.298f, 1.0f};
constexpr glm::vec4 kErrorColor{0.878f, 0.392f, 0.392f, 1.0f};
constexpr glm::vec4 kRowHovered{0.137f, 0.153f, 0.184f, 1.0f};
constexpr glm::vec4 kRowPressed{0.122f, 0.137f, 0.165f, 1.0f};

// Carries the sort key next to the row, because the row's own severity only tells errors from
// warnings and would lose the order among warnings.
struct RankedRow {
    DiagnosticsPanelRow row;
    std::int32_t rank = 0;  // 0 error, 1 lost-line warning, 2 other warning
};

RankedRow ranked_row(const diagram::parser::ParseError& d, const diagram::parser::LineIndex& lines) {
    RankedRow ranked;
    ranked.row.line = d.line;
    // Line numbers count from 1 here; 0 or less means the problem has no line, and its line_text
    // stays empty.
    if (d.line > 0) {
        ranked.row.line_text = std::string(util::trim_ascii(lines.line(static_cast<std::size_t>(d.line))));
    }
    ranked.row.message = d.message;
    if (d.severity == diagram::parser::Severity::Error) {
        ranked.rank = 0;
    } else {
        // Lost-line warnings sort ahead of other warnings on the same line.
        ranked.rank = diagram::parser::is_lost_line_kind(d.kind) ? 1 : 2;
    }
    return ranked;
}

std::function<void()> row_action(DiagnosticsUiState& state, std::int32_t line) {
    // The line is captured by value and the state by reference, so the action survives changes to
    // problem_rows but needs the state to stay in place. For a row without a line the click does
    // nothing.
    return [&state, line] {
        if (line > 0) state.jump_to_line_request = line;
    };
}

// Creates the elements of one row and returns the ids that refill_row needs later. The index
// serves only to make the element names distinct, so a refilled row keeps its names.
ProblemRowElements build_row(ui2::UIContext& ui, AppState& app, unsigned long index, const DiagnosticsPanelRow& row) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    const std::string suffix = std::to_string(index);
    const bool error = row.severity == 0;

    ProblemRowElements ids;
    ui2::ButtonTrait button(row_action(state, row.line));
    button.normal.color = glm::vec4{0.0f};
    button.hovered.color = kRowHovered;
    button.pressed.color = kRowPressed;
    button.disabled.color = glm::vec4{0.0f};
    ui2::ElementBuilder row_element;
    row_element.name("problem_row_" + suffix)
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Horizontal, 7.0f)
        .padding(8.0f)
        .corner_radius(5.0f)
        .interactable(true)
        .button(std::move(button));
    // Created first, because the icon, the text column and the kind letter take it as their
    // parent.
    ids.row = ui.create(std::move(row_element), state.problems_list_id);

    ui2::IIconProvider* icons = app.icon_registry;
    ui2::IconTrait icon;
    icon.provider = icons;
    icon.icon_id = static_cast<std::int32_t>(ui2::lookup_icon(icons, error ? "circle-alert" : "triangle-alert"));
    icon.tint = error ? kErrorColor : kWarningColor;
    icon.width = 14.0f;
    icon.height = 14.0f;
    ui2::ElementBuilder icon_element;
    icon_element.name("problem_icon_" + suffix)
        .width(ui2::Size::fixed(18.0f))
        .height(ui2::Size::fixed(18.0f))
        .icon(std::move(icon));
    ids.icon = ui.create(std::move(icon_element), ids.row);

    ui2::ElementBuilder column;
    column.name("problem_text_" + suffix)
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 3.0f);
    // This id is not kept: refilling writes straight to the two labels inside the column.
    const std::uint32_t column_id = ui.create(std::move(column), ids.row);
    ids.message = ui.create(
        std::move(make_problem_label(app, row.message, 13, kMessageColor, 0).name("problem_message_" + suffix)),
        column_id);
    ids.detail = ui.create(std::move(make_problem_label(app, problem_detail_text(row), 11, kDimColor, 1)
                                         .name("problem_detail_" + suffix)),
                           column_id);

    ui2::ElementBuilder letter;
    letter.name("problem_kind_" + suffix)
        .width(ui2::Size::fit())
        .height(ui2::Size::fit())
        .text(error ? "E" : "W")
        .text_style({ui2::style_family(app.font_resources.regular), ui2::TextFace::Regular,
                     app.font_resources.scaled_px(11), kDimColor});
    ids.kind = ui.create(std::move(letter), ids.row);
    return ids;
}

// Puts another row into the elements of a kept one; false when they are gone.
bool refill_row(ui2::UIContext& ui, AppState& app, const ProblemRowElements& ids, const DiagnosticsPanelRow& row) {
    ui2::ButtonTrait* button = ui.try_trait<ui2::ButtonTrait>(ids.row);
    ui2::IconTrait* icon = ui.try_trait<ui2::IconTrait>(ids.icon);
    if (button == nullptr || icon == nullptr) return false;
    const bool error = row.severity == 0;
    // The action holds a fixed line number, so a reused row needs a new one or it would jump to
    // the line of its former problem.
    button->on_click = row_action(app.diagnostics_ui, row.line);
    const auto icon_id = static_cast<std::int32_t>(ui2::lookup_icon(icon->provider, error ? "circle-alert" : "triangle-alert"));
    const glm::vec4 tint = error ? kErrorColor : kWarningColor;
    // Repaints only on a real change, such as a warning row turning into an error row.
    if (icon->icon_id != icon_id || icon->tint != tint) {
        icon->icon_id = icon_id;
        icon->tint = tint;
        ui.mark_dirty(ids.icon, ui2::Dirty::Paint);
    }
    // Stops at the first label that cannot be set. The half-filled row does no harm, because the
    // caller then destroys all rows and builds them anew.
    return ui.set_label_text(ids.message, row.message) && ui.set_label_text(ids.detail, problem_detail_text(row)) &&
           ui.set_label_text(ids.kind, error ? "E" : "W");
}

// Refills the rows the list already has, makes the missing ones and drops
// the rest; when the kept elements are not what they were, makes all anew.
void rebuild_rows(ui2::UIContext& ui, AppState& app) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    std::vector<ProblemRowElements>& elements = state.problem_row_elements;
    const ui2::Element* list = ui.find_element(state.problems_list_id);
    // A differing child count means the list was changed elsewhere, so the stored ids no longer
    // describe it.
    bool kept = list != nullptr && list->children.size() == elements.size();
    const std::size_t count = state.problem_rows.size();
    // With 5 kept elements and 3 rows, 3 are refilled and elements 4 and 3 are destroyed. With 3
    // elements and 5 rows, 3 are refilled and rows 3 and 4 are built.
    const std::size_t reused = kept ? std::min(count, elements.size()) : 0;
    for (std::size_t i = 0; kept && i < reused; ++i) kept = refill_row(ui, app, elements[i], state.problem_rows[i]);
    if (!kept) {
        ui.destroy_children(state.problems_list_id);
        // Empties the ids along with the elements, so the last loop starts at 0 and builds every
        // row.
        elements.clear();
    } else {
        // Must run before the resize, which discards the ids needed for destroying.
        for (std::size_t i = elements.size(); i > count; --i) ui.destroy(elements[i - 1].row);
        elements.resize(reused);
    }
    for (std::size_t i = elements.size(); i < count; ++i) elements.push_back(build_row(ui, app, i, state.problem_rows[i]));
}

}  // namespace

// Merges the layout failure, the diagnostics and the layout warnings into one list. The text must
// be the one the status was made from, or the quoted lines will not match their problems.
std::vector<DiagnosticsPanelRow> build_problem_rows(const DocumentStatus& status, std::string_view text) {
    std::vector<RankedRow> ranked;
    if (status.layout_failure) {
        // Keeps the default rank 0, so the failure is listed as an error.
        RankedRow failure;
        failure.row.message = format_layout_failure(*status.layout_failure, status.layout_failure->message, true);
        ranked.push_back(std::move(failure));
    }
    // One pass over the text, not one per diagnostic.
    const diagram::parser::LineIndex lines(text);
    ranked.reserve(ranked.size() + status.diagnostics.size() + status.layout_diagnostics.size() +
                   status.layout_notices.size());
    for (const diagram::parser::ParseError& d : status.diagnostics) ranked.push_back(ranked_row(d, lines));
    for (const diagram::parser::ParseError& d : layout_warnings(status)) ranked.push_back(ranked_row(d, lines));
    std::stable_sort(ranked.begin(), ranked.end(), [](const RankedRow& a, const RankedRow& b) {
        if (a.row.line != b.row.line) return a.row.line < b.row.line;
        return a.rank < b.rank;
    });
    std::vector<DiagnosticsPanelRow> rows;
    rows.reserve(ranked.size());
    for (RankedRow& r : ranked) {
        // Ranks 1 and 2 both become severity 1, which the row elements show as a warning.
        r.row.severity = r.rank == 0 ? 0 : 1;
        rows.push_back(std::move(r.row));
    }
    return rows;
}

std::string problem_detail_text(const DiagnosticsPanelRow& row) {
    if (row.line <= 0) return "document";
    std::string text = "line " + util::decimal_text(row.line);
    if (!row.line_text.empty()) text += " \xC2\xB7 " + row.line_text;
    return text;
}

std::string problems_title(std::uint64_t count) {
    if (count == 0) return "Problems";
    return "Problems \xC2\xB7 " + util::decimal_text(count);
}

// Returns the builder unfinished so that callers can add a name or padding before creating it. The
// font size is given unscaled and scaled here, and only an overflow of 1 turns on the ellipsis;
// the message label passes 0 and the detail label 1.
ui2::ElementBuilder make_problem_label(AppState& app, const std::string& text, int font_px, glm::vec4 color,
                                       std::uint8_t overflow) {
    ui2::ElementBuilder label;
    label.width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .text(text)
        .text_style({ui2::style_family(app.font_resources.regular), ui2::TextFace::Regular,
                     app.font_resources.scaled_px(font_px), color});
    if (overflow == 1) label.ellipsis(ui2::TextOverflow::Ellipsis);
    return label;
}

void build_problems_panel(ui2::UIContext& ui, AppState& app, unsigned parent) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    ui2::ElementBuilder list;
    list.name("problems_list")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::flex(1.0f))
        .layout(ui2::LayoutDirection::Vertical, 0.0f)
        .padding(8.0f)
        .scroll(1);
    state.problems_list_id = ui.create(std::move(list), parent);
    // The scroll trait can only be adjusted once the element exists.
    if (ui2::ScrollTrait* scroll = ui.try_trait<ui2::ScrollTrait>(state.problems_list_id)) {
        scroll->thickness = 6.0f;
        scroll->track_color = glm::vec4{0.0f};
        scroll->thumb_color = glm::vec4{0.35f, 0.35f, 0.40f, 0.55f};
    }
    ui2::ElementBuilder empty = make_problem_label(app, "No problems in this document", 13, kDimColor, 0);
    empty.name("problems_empty").padding(16.0f);
    state.problems_empty_id = ui.create(std::move(empty), parent);
    // Starts hidden; update_problems_panel shows it when the built list turns out empty.
    ui.set_active(state.problems_empty_id, false);
}

void update_problems_panel(AppState& app, ui2::UIContext& ui) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    const ProblemsSectionHooks& section = state.problems_section;
    // An unset hook counts as hidden. Forgetting the built revision makes the next call with the
    // section shown rebuild the rows, whatever the revision is by then.
    if (!section.shown || !section.shown()) {
        state.problems_built_revision.reset();
        return;
    }
    const std::uint64_t revision = app.status_counters.revision;
    // An empty optional equals no revision, so the first pass always builds.
    if (state.problems_built_revision == revision) return;
    state.problem_rows = build_problem_rows(app.document_status, app.document_text.text);
    state.problems_built_revision = revision;
    // The rows are computed even without a list element; only the drawing is skipped.
    if (state.problems_list_id != 0) rebuild_rows(ui, app);
    if (state.problems_empty_id != 0) ui.set_active(state.problems_empty_id, state.problem_rows.empty());
    // Runs last, so a title that reads the row count sees the new rows.
    if (section.refresh_title) section.refresh_title();
}

}  // namespace app
