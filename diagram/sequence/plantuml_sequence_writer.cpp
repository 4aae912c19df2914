/*
 * Turns a sequence model into a PlantUML text document, filling one part after another from the
 * start line to the closing line. The body comes from an event list built once: a plan made from
 * it decides where participants are introduced, then the up-front declarations, the event walk and
 * the late declarations append to the same statement list in that order. Content with no PlantUML
 * form is not dropped silently, because the steps add a note about it to the notes of the same
 * document.
 */
#include "diagram/sequence/plantuml_sequence_writer.hpp"

#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/sequence/mermaid_sequence_writer.hpp"
#include "diagram/sequence/plantuml_sequence_lines.hpp"
#include "diagram/sequence/sequence_text_core.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/statement_keys.hpp"

#include <span>

namespace diagram::sequence {

namespace {

using namespace sequence_text_detail;
using text::Statement;

// Shared by the hide and mainframe lines and by the directives that are written as statements, so
// all of them carry the same statement kind.
constexpr std::uint8_t kSettingKind = 7;

// The message is copied into the note, so the view has to live only until this returns.
text::WriteNote loss_note(std::string subject, std::string_view message) {
    return {std::move(subject), std::string(message), text::WriteNoteCode::NotationLoss};
}

// The caller passes the list of the title part, so the hide and mainframe lines land there beside
// the title and not in the settings part. An empty title or mainframe writes nothing.
void add_header_settings(std::vector<Statement>& out, const SequenceModel& model) {
    if (!model.title.empty()) out.push_back(plantuml::title_statement(plantuml_line_ends(model.title)));
    if (model.hide_footbox) out.emplace_back(kSettingKind, text::setting_key("hide footbox"), "hide footbox");
    if (model.hide_unlinked) out.emplace_back(kSettingKind, text::setting_key("hide unlinked"), "hide unlinked");
    if (!model.mainframe.empty()) {
        // Line ends are converted first and the escape then works on that result, so the two calls
        // cannot be swapped freely.
        out.emplace_back(kSettingKind, text::setting_key("mainframe"),
                         "mainframe " + escape_backslashes_and_newlines(plantuml_line_ends(model.mainframe)));
    }
}

// What the PlantUML text has no place for.
void note_mermaid_only_content(std::vector<text::WriteNote>& notes, const SequenceModel& model) {
    // Title and description share one subject, so a model with both gets two notes under "@acc",
    // told apart by their message.
    if (!model.acc_title.empty()) notes.push_back(loss_note("@acc", kAccTitleMessage));
    if (!model.acc_descr.empty()) notes.push_back(loss_note("@acc", kAccDescrMessage));
    if (!model.front_matter_config.empty()) notes.push_back(loss_note("@header", kFrontMatterMessage));
    for (const HeaderDirective& d : model.directives) {
        // Statement directives are skipped here because write_plantuml_sequence_text copies them
        // into the settings part. The two tests are opposites, so each directive ends up either
        // written or noted.
        if (!d.is_statement) notes.push_back(loss_note(text::directive_key(d.key), kMermaidDirectiveMessage));
    }
    for (const ParticipantInfo& p : model.participants) {
        if (!p.metadata.empty()) notes.push_back(loss_note(text::escape_leading_marker(p.id), kParticipantMetadataMessage));
    }
}

// Walks the events with callbacks that supply the PlantUML wording, while walk_event_stream drives
// them. The callbacks hold references to the arguments and to locals of this function, so they
// must not be kept beyond this call.
void emit_stream(std::vector<Statement>& body, const SequenceModel& model, const ParticipantIntroductions& introductions,
                 std::span<const SequenceEvent> events, StreamWriter& writer, std::vector<text::WriteNote>& notes) {
    StreamEmitters emitters;
    emitters.item_statement = [&model](const SequenceEvent& event, StreamWriter& w) {
        return plantuml_item_statement(model, event, w);
    };
    emitters.fragment_header = plantuml_fragment_header;
    emitters.branch_header = plantuml_branch_header;
    // Collected once for the whole model before the walk, so that the statements of each message
    // draw on the same result instead of gathering it again.
    const LifelineChanges changes = collect_lifeline_changes(model);
    emitters.message_statements = [&model, &introductions, &changes, &notes](
                                      std::vector<Statement>& out, const SequenceEvent& event, StreamWriter& w) {
        plantuml_message_statements(model, introductions, changes, &notes, out, event, w);
    };
    walk_event_stream(body, model, events.data(), events.size(), writer, emitters);
}

// Participants with no message to stand before are declared after the last one.
void emit_late_declarations(std::vector<Statement>& body, const SequenceModel& model,
                            const ParticipantIntroductions& introductions, std::vector<text::WriteNote>& notes) {
    // The plan holds indices into model.participants, so the order of that vector must not change
    // between planning and writing. An index past the end is skipped.
    for (std::size_t j : introductions.introduced_after_last_message) {
        if (j >= model.participants.size()) continue;
        const ParticipantInfo& p = model.participants[j];
        Statement s = plantuml_participant_statement(p);
        // A participant with created_at of 0 or more keeps its creation mark even though no
        // message is left to introduce it; a negative value means a plain declaration.
        if (p.created_at >= 0) s.text = "create " + s.text;
        body.push_back(std::move(s));
    }
    // These get no statement in the body, just a note that names them.
    for (std::size_t j : introductions.without_place) {
        if (j >= model.participants.size()) continue;
        notes.push_back(loss_note(text::escape_leading_marker(model.participants[j].id), kUnplacedParticipantMessage));
    }
    // A destroy line stands after the message it follows; none is written
    // for a place before the first message or past the last one.
    const auto count = static_cast<std::int32_t>(model.messages.size());
    // With 3 messages, destroyed_at of 1 to 3 passes without a note, while 0 and 4 are noted. A
    // negative value passes too, as it stands for a participant that is not destroyed.
    for (const ParticipantInfo& p : model.participants) {
        if (p.destroyed_at == 0 || p.destroyed_at > count) {
            notes.push_back(loss_note(text::escape_leading_marker(p.id), kUnplacedDestroyMessage));
        }
    }
}

}  // namespace

// Builds the document in the order its parts are read. Notes gather along the way, so their order
// follows these calls: content without a place in PlantUML first, then notes from the walk, from
// the late declarations and from the decorations.
text::TextDocument write_plantuml_sequence_text(const SequenceModel& model, const text::Trivia& trivia) {
    text::TextDocument document;
    text::DocumentParts& parts = document.parts;
    text::statements_of_part(parts, text::document_part::header)
        .push_back(plantuml::startuml_statement(DiagramType::PlantumlSequence));
    add_header_settings(text::statements_of_part(parts, text::document_part::title), model);
    std::vector<Statement>& settings = text::statements_of_part(parts, text::document_part::settings);
    // The text is taken over as it stands and may span several lines, hence the multiline
    // statement.
    for (const HeaderDirective& d : model.directives) {
        if (d.is_statement) settings.push_back(text::make_multiline_statement(kSettingKind, text::directive_key(d.key), d.text));
    }
    note_mermaid_only_content(document.notes, model);

    // Both the introduction plan and the later walk use this one list. Building it again with
    // another flag could make the planned places disagree with the events that are walked.
    const std::vector<SequenceEvent> events = build_event_stream(model, false);
    StreamWriter writer;
    const ParticipantIntroductions introductions =
        plan_participant_introductions(model, false, events.data(), events.size(), trivia);
    std::vector<Statement>& body = text::statements_of_part(parts, text::document_part::body);
    // The final true turns on nested boxes, so emit_declarations writes the parents of a box
    // around it and keeps shared ones open from one run to the next.
    const DeclarationStyle style{plantuml_box_header, plantuml_box_end(), plantuml_participant_statement, true};
    emit_declarations(body, model, style, introductions);
    emit_stream(body, model, introductions, events, writer, document.notes);
    emit_late_declarations(body, model, introductions, document.notes);

    // This assigns the whole list, so anything put into the decorations part earlier would be
    // lost.
    text::statements_of_part(parts, text::document_part::decorations) = plantuml::decoration_statements(
        plantuml_line_ends(model.header), plantuml_line_ends(model.footer), plantuml_line_ends(model.caption),
        plantuml_line_ends(model.legend), model.legend_placement, &document.notes);
    text::statements_of_part(parts, text::document_part::closing).push_back(plantuml::append_enduml());
    return document;
}

}  // namespace diagram::sequence
