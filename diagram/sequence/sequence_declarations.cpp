/*
 * Writes the participants declared ahead of the messages, grouped into their boxes. The
 * participants are split into runs, and for each run the chain of boxes around it is compared with
 * the boxes still open: those no longer shared are closed, the missing ones opened, and the
 * declarations placed inside. The wording comes from the style passed in, so the same walk can
 * serve more than one notation. Boxes that were never opened this way follow at the end.
 */
#include "diagram/sequence/sequence_text_core.hpp"

#include "diagram/text/statement_keys.hpp"

#include <algorithm>
#include <string>

namespace diagram::sequence::sequence_text_detail {

namespace {

// A participant with a creation point is refused even if it is flagged, and an index past the
// flags counts as not declared.
bool declared_in_block(const ParticipantInfo& p, const ParticipantIntroductions& introductions, std::size_t i) {
    return p.created_at < 0 && i < introductions.declared_up_front.size() && introductions.declared_up_front[i];
}

}  // namespace

// Returns the boxes from outermost to innermost. A null box gives a chain of one null entry, not
// an empty chain, so the caller still opens one level for it.
std::vector<const BoxInfo*> box_chain(const SequenceModel& model, const BoxInfo* box, bool nested) {
    std::vector<const BoxInfo*> chain{box};
    if (nested && box != nullptr) {
        const BoxInfo* current = box;
        while (current->parent_key != 0) {
            const auto parent = std::find_if(model.boxes.begin(), model.boxes.end(),
                                             [&](const BoxInfo& b) { return b.key == current->parent_key; });
            // The size test ends the climb if parent keys form a cycle; an unknown parent key ends
            // it as well, leaving the boxes found so far.
            if (parent == model.boxes.end() || chain.size() > model.boxes.size()) break;
            current = &*parent;
            chain.push_back(current);
        }
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::string box_statement_key(const BoxInfo* box) {
    if (box == nullptr) return {};
    return text::box_key(std::to_string(box->key));
}

void emit_declarations(std::vector<text::Statement>& body, const SequenceModel& model, const DeclarationStyle& style,
                       const ParticipantIntroductions& introductions, const DeclarationHook& before_top_level) {
    const BoxRuns runs = collect_box_runs(model);
    ContainerStack stack(body);
    // Mirrors the containers held by stack, so each open or close has to change both. The written
    // list only grows, and tells later which boxes have appeared.
    std::vector<const BoxInfo*> open;
    std::vector<const BoxInfo*> written;
    const auto close_from = [&](std::size_t keep) {
        while (open.size() > keep) {
            stack.close(std::string(style.box_end));
            open.pop_back();
        }
    };
    for (const BoxRun& run : runs.runs) {
        bool any = false;
        for (std::size_t i = run.first; i <= run.last && !any; ++i) {
            any = declared_in_block(model.participants[i], introductions, i);
        }
        // A run with nobody to declare here opens no box and leaves the open ones as they are.
        if (!any) continue;
        std::vector<const BoxInfo*> chain;
        if (run.in_box) chain = box_chain(model, run.box, style.nested_boxes);
        std::size_t common = 0;
        // With A and B open and a chain of A, C, one box is shared: B is closed and C opened
        // inside A. A null entry does not match, so a run without box data gets a new box each
        // time.
        while (common < chain.size() && common < open.size() && chain[common] != nullptr &&
               chain[common] == open[common]) {
            ++common;
        }
        close_from(common);
        // The hook must run before the outermost box opens, and it gets all participants of the
        // run at once. Participants outside boxes are handed over one by one further down.
        if (before_top_level && open.empty() && !chain.empty()) {
            std::vector<const ParticipantInfo*> next;
            for (std::size_t i = run.first; i <= run.last; ++i) {
                if (declared_in_block(model.participants[i], introductions, i)) next.push_back(&model.participants[i]);
            }
            before_top_level(next);
        }
        for (std::size_t j = common; j < chain.size(); ++j) {
            const BoxInfo* box = chain[j];
            const std::string_view color = box != nullptr ? std::string_view(box->color) : std::string_view{};
            // The innermost box takes its title from the run, while the boxes around it use their
            // own names.
            const std::string_view title =
                j + 1 == chain.size() ? run.box_id : (box != nullptr ? std::string_view(box->name) : std::string_view{});
            stack.open(text::Statement(4, box_statement_key(box), style.box_header(color, title)));
            open.push_back(box);
            written.push_back(box);
        }
        for (std::size_t i = run.first; i <= run.last; ++i) {
            if (declared_in_block(model.participants[i], introductions, i)) {
                if (before_top_level && open.empty()) before_top_level({&model.participants[i]});
                stack.current_list().push_back(style.participant_statement(model.participants[i]));
            }
        }
        // Without nesting, a box ends with its run, so the next run starts with nothing open.
        if (!style.nested_boxes) close_from(0);
    }
    close_from(0);
    for (const BoxInfo* box : runs.empty_boxes) {
        // A box with no participants of its own may already have been written as the parent of
        // another, and writing it again would duplicate it.
        if (std::find(written.begin(), written.end(), box) != written.end()) continue;
        text::Statement s(4, box_statement_key(box), style.box_header(box->color, box->name));
        s.closing = std::string(style.box_end);
        s.opens_block = true;
        body.push_back(std::move(s));
    }
}

}  // namespace diagram::sequence::sequence_text_detail
