/*
 * Turns an ordered run of sequence events into a nested tree of text statements. For each event
 * walk_event_stream first hands the position to the writer, then puts the resulting statements
 * into the list ContainerStack names as innermost: the root body, or the body of the fragment
 * block opened last. Fragment events open, swap or close these levels, while the emitters supply
 * headers, items and messages. Keys are built from the writer's current position, so it has to be
 * set before a statement is made.
 */
#include "diagram/sequence/sequence_text_core.hpp"

#include "diagram/text/label_text.hpp"
#include "diagram/text/statement_keys.hpp"

#include <algorithm>

namespace diagram::sequence::sequence_text_detail {

// Walks down from the root by index on every call, because a push_back can move the statements
// that hold the deeper lists and leave a kept pointer dangling. With path_ {2, 0} the result is
// the body of statement 0 inside the body of statement 2; an empty path gives the root list.
std::vector<text::Statement>& ContainerStack::current_list() {
    std::vector<text::Statement>* list = root_;
    for (std::size_t index : path_) list = &(*list)[index].body;
    return *list;
}

void ContainerStack::open(text::Statement statement) {
    statement.opens_block = true;
    std::vector<text::Statement>& list = current_list();
    list.push_back(std::move(statement));
    path_.push_back(list.size() - 1);
}

// A branch becomes a sibling of the block before it, not its child. The block it replaces gets no
// closing text, so only the last branch of a fragment ends with one.
void ContainerStack::replace_innermost(text::Statement statement) {
    if (!path_.empty()) path_.pop_back();
    open(std::move(statement));
}

void ContainerStack::close(std::string closing) {
    if (path_.empty()) return;
    path_.pop_back();
    // After the pop the current list is the one that holds the block, and the block is still its
    // last entry, since additions went inside it while it was open.
    current_list().back().closing = std::move(closing);
}

// Statements made at one position get ordinals 0, 1, 2 and so on, which keeps their keys apart; a
// new position starts again at 0. Two at position 7 and one at 9 give (7,0), (7,1), (9,0).
text::Statement make_stream_statement(StreamWriter& writer, std::uint8_t kind, std::string text) {
    // A negative position would wrap to a huge number in the unsigned cast below.
    const std::int32_t p = std::max(writer.position, 0);
    std::size_t ordinal = 0;
    if (p == writer.key_position) {
        ordinal = writer.key_ordinal;
    } else {
        writer.key_position = p;
    }
    writer.key_ordinal = ordinal + 1;
    return text::Statement(kind, text::stream_key(static_cast<std::uint64_t>(p), ordinal), std::move(text));
}

std::string one_line(std::string_view text) { return strip_line_breaks(text); }

void walk_event_stream(std::vector<text::Statement>& body, const SequenceModel& model, const SequenceEvent* events,
                       std::size_t count, StreamWriter& writer, const StreamEmitters& emitters) {
    ContainerStack stack(body);
    for (std::size_t i = 0; i < count; ++i) {
        const SequenceEvent& event = events[i];
        writer.set_position(event.position);
        switch (event.kind) {
            case SequenceEventKind::item:
                if (emitters.item_statement) {
                    if (std::optional<text::Statement> s = emitters.item_statement(event, writer)) {
                        stack.current_list().push_back(std::move(*s));
                    }
                }
                break;
            case SequenceEventKind::fragment_start:
                if (event.index < model.fragments.size()) {
                    stack.open(make_stream_statement(writer, 4, emitters.fragment_header(model.fragments[event.index])));
                }
                break;
            case SequenceEventKind::fragment_branch:
                if (event.index < model.fragments.size() &&
                    event.branch < model.fragments[event.index].sections.size()) {
                    const FragmentInfo& f = model.fragments[event.index];
                    stack.replace_innermost(
                        make_stream_statement(writer, 5, emitters.branch_header(f, f.sections[event.branch])));
                }
                break;
            case SequenceEventKind::fragment_end:
                stack.close("end");
                break;
            case SequenceEventKind::empty_fragment:
                if (event.index < model.fragments.size()) {
                    // The whole block is appended at once without entering path_, so it needs no
                    // fragment_end and later events stay at the present level.
                    text::Statement s =
                        make_stream_statement(writer, 4, emitters.fragment_header(model.fragments[event.index]));
                    s.closing = "end";
                    s.opens_block = true;
                    stack.current_list().push_back(std::move(s));
                }
                break;
            case SequenceEventKind::message:
                if (emitters.message_statements) emitters.message_statements(stack.current_list(), event, writer);
                break;
            default:
                break;
        }
    }
}

}  // namespace diagram::sequence::sequence_text_detail
