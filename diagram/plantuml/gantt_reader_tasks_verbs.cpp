// The verbs of a PlantUML gantt task statement: duration, start, end,
// milestone, span and successor, and the attributes (deletion, colour,
// completion, resources, pauses, links, shared row).

#include "gantt_reader_parser.hpp"

#include <utility>

namespace diagram::parser::plantuml {

namespace {

using diagram::gantt::ConstrainedEnd;
using diagram::gantt::GanttDependency;
using diagram::gantt::GanttDurationPart;
using diagram::gantt::GanttPause;
using diagram::gantt::GanttResourceAssignment;
using diagram::gantt::GanttTask;
using diagram::gantt::GanttTaskLink;
using diagram::gantt::TaskEndKind;
using diagram::gantt::TaskStartKind;

// Like the two helpers below, false past the end, so a verb reader can test the next token without
// first checking that there is one.
bool is_kind(const GanttStatement& tokens, std::size_t pos, GanttTokenKind kind) noexcept {
    return pos < tokens.size() && tokens[pos].kind == kind;
}

bool is_word_at(const GanttStatement& tokens, std::size_t pos, std::string_view keyword) noexcept {
    return pos < tokens.size() && is_word(tokens[pos], keyword);
}

bool is_date_at(const GanttStatement& tokens, std::size_t pos) noexcept {
    return pos < tokens.size() && is_date_like(tokens[pos].text);
}

// What a time point reader expects before it reads: the point anchors at the
// referenced task's end unless the text says otherwise.
GanttDependency prepared_time_point() {
    GanttDependency record;
    record.at_end = true;
    return record;
}

// A span's bound: the start of the first task or the end of the last.
GanttDependency task_bound(std::string_view task, bool at_end, std::int32_t ordinal) {
    GanttDependency record;
    record.task = std::string(task);
    record.at_end = at_end;
    // The end that is constrained follows the end that is referred to: the first task's start
    // bounds this task's start, and the last task's end bounds its end.
    record.constrains = at_end ? ConstrainedEnd::End : ConstrainedEnd::Start;
    record.ordinal = ordinal;
    return record;
}

// A word meant as an amount that is no whole number the reader takes:
// "1.5", "1e+06", "-2".
bool looks_like_amount(std::string_view text) noexcept {
    if (text.empty()) return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(text[0])) return true;
    // The second character must be a digit, which keeps the arrow "->" from passing for a signed
    // amount.
    return text.size() > 1 && (text[0] == '-' || text[0] == '+' || text[0] == '.') && digit(text[1]);
}

// A verb whose words ran to the end of the statement without giving a value
// ("starts 3 days", "links to") is reported at its first word, so that no
// statement reads as done when nothing of it was used.
void report_unfinished(GanttPumlParser& parser, const GanttStatement& tokens, std::size_t from, std::size_t pos) {
    // Silent while tokens remain, because the verb loop will then meet the unread word and report
    // it itself; reporting here too would give two warnings for one tail.
    if (pos >= tokens.size() && from < tokens.size()) parser.diagnose_unread_rest(tokens[from]);
}

}  // namespace

// A duration is taken whole or not at all: an amount the reader cannot take
// (a fraction, an exponent, a sign, a count without a unit) or an unknown
// unit ("2 years") leaves the task's duration as it was, so that a length
// stated earlier is not replaced by a shorter or empty one.
void GanttPumlParser::read_duration(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    std::vector<GanttDurationPart> parts;
    while (pos < tokens.size()) {
        const GanttToken& amount = tokens[pos];
        const auto count = amount.kind == GanttTokenKind::word ? parse_count(amount.text) : std::nullopt;
        const bool unit_follows = pos + 1 < tokens.size() && tokens[pos + 1].kind == GanttTokenKind::word &&
                                  is_duration_unit(tokens[pos + 1].text);
        // Both halves are needed before anything is stored. A count without a unit, or a word such
        // as "1.5", is reported and ends the statement.
        if (!count || !unit_follows) {
            if (count || (amount.kind == GanttTokenKind::word && looks_like_amount(amount.text))) {
                diagnose_unread_rest(amount);
                pos = tokens.size();
                return;
            }
            // Some other word simply ends the list. In "lasts 3 days and is deleted" the "and" has
            // been consumed, "is" is no amount, and the verb loop goes on from "is" with the 3
            // days kept.
            break;
        }
        // Parts keep their own units: "1 week and 2 days" is stored as two entries, not as 9 days.
        parts.push_back(GanttDurationPart{time_unit_of(tokens[pos + 1].text), static_cast<double>(*count)});
        pos += 2;
        if (!is_word_at(tokens, pos, "and")) break;
        ++pos;
    }
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    // An end date read earlier takes precedence: the length is still stored, but it does not
    // become what fixes the end.
    if (target->end_text.empty()) target->end_kind = TaskEndKind::Length;
    // The new length replaces the earlier one as a whole; parts of two statements are not added
    // together.
    target->duration = std::move(parts);
    target->duration_ordinal = take_seq();
}

// A date overwrites the start date read before it, while a time point is appended, so repeated
// "starts" verbs build up a list of dependencies.
void GanttPumlParser::read_starts(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    const std::size_t from = pos;
    if (is_word_at(tokens, pos, "at")) ++pos;
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    // Tried before the time point, since a date such as "2024-01-05" is no count and
    // read_time_point would refuse it.
    if (is_date_at(tokens, pos)) {
        target->start_kind = TaskStartKind::Date;
        target->start_text = normalise_date(tokens[pos].text);
        target->start_ordinal = take_seq();
        ++pos;
        return;
    }
    GanttDependency record = prepared_time_point();
    if (!read_time_point(tokens, pos, false, record)) {
        report_unfinished(*this, tokens, from, pos);
        return;
    }
    // The ordinal is drawn only after the point has been read in full, so a failed attempt uses up
    // no number and adds no dependency.
    record.ordinal = take_seq();
    // Set for any time point, even "D+5", whose record names no task. The kind follows whichever
    // start was read last, while a start_text from an earlier date stays in place.
    target->start_kind = TaskStartKind::AfterTasks;
    target->dependencies.push_back(std::move(record));
}

// Mirrors read_starts, with the time point constraining the task's end.
void GanttPumlParser::read_ends(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    const std::size_t from = pos;
    if (is_word_at(tokens, pos, "at")) ++pos;
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    if (is_date_at(tokens, pos)) {
        // A filled end_text is also what read_duration checks, so a length stated after this date
        // leaves the end kind at Date.
        target->end_kind = TaskEndKind::Date;
        target->end_text = normalise_date(tokens[pos].text);
        target->end_ordinal = take_seq();
        ++pos;
        return;
    }
    GanttDependency record = prepared_time_point();
    if (!read_time_point(tokens, pos, true, record)) {
        report_unfinished(*this, tokens, from, pos);
        return;
    }
    record.ordinal = take_seq();
    // Neither the start kind nor the end kind changes here: an end tied to another task is known
    // only from the dependency and its constrains field.
    target->dependencies.push_back(std::move(record));
}

// Accepts several points joined by "and". Time points add up as dependencies, whereas each further
// date replaces the one before.
void GanttPumlParser::read_happens(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    // Set before any point is read, so the task is a milestone even if what follows cannot be
    // used.
    target->tags |= diagram::gantt::kTaskMilestone;
    while (true) {
        // Remembered for each point, so a warning names the first word of the one that broke off,
        // not that of the whole list.
        const std::size_t item = pos;
        if (is_word_at(tokens, pos, "at") || is_word_at(tokens, pos, "on")) ++pos;
        if (is_date_at(tokens, pos)) {
            target->start_kind = TaskStartKind::Date;
            target->start_text = normalise_date(tokens[pos].text);
            target->start_ordinal = take_seq();
            ++pos;
        } else {
            GanttDependency record = prepared_time_point();
            // Also fails harmlessly when "and" led to another verb: in "happens on 2024-01-05 and
            // is deleted" the position stays on "is", nothing is reported and the verb loop
            // continues there.
            if (!read_time_point(tokens, pos, false, record)) {
                report_unfinished(*this, tokens, item, pos);
                return;
            }
            record.happens = true;
            record.ordinal = take_seq();
            target->start_kind = TaskStartKind::AfterTasks;
            target->dependencies.push_back(std::move(record));
        }
        if (!is_word_at(tokens, pos, "and")) return;
        ++pos;
    }
}

// Reads "from [A] to [B]" as two dependencies, one for each end of the task. Without "from"
// nothing is taken, and the verb loop deals with the word found instead.
void GanttPumlParser::read_occurs(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    if (!is_word_at(tokens, pos, "from")) return;
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    std::size_t from = pos++;
    if (is_kind(tokens, pos, GanttTokenKind::bracket_group)) {
        // Stored at once, so the start bound holds even if no usable "to" follows; "occurs from
        // [A]" alone is accepted as a start.
        target->dependencies.push_back(task_bound(tokens[pos].text, false, take_seq()));
        target->start_kind = TaskStartKind::AfterTasks;
        if (++pos >= tokens.size()) return;
        // The first bound has been used, so a later warning has to begin after it: "occurs from
        // [A] to" is reported at "to".
        from = pos;
    }
    if (!is_word_at(tokens, pos, "to")) {
        report_unfinished(*this, tokens, from, pos);
        return;
    }
    ++pos;
    if (!is_kind(tokens, pos, GanttTokenKind::bracket_group)) {
        report_unfinished(*this, tokens, from, pos);
        return;
    }
    target->dependencies.push_back(task_bound(tokens[pos].text, true, take_seq()));
    ++pos;
}

// The dependency goes onto the task after the arrow, and applies to one declared earlier as well
// as to a new one. Verbs further on in the statement still belong to the task on the left, because
// the verb loop keeps passing that name.
void GanttPumlParser::read_successor(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    if (!is_kind(tokens, pos, GanttTokenKind::bracket_group)) return;
    // Declared first: a new task may move the tasks of its section.
    const std::string successor = declare_task(tokens[pos].text, {});
    ++pos;
    // Looked up afresh after the declaration; a pointer obtained earlier could refer to memory the
    // task list has since left.
    GanttTask* target = find_task(successor);
    if (target == nullptr) return;
    GanttDependency after;
    after.task = task;
    after.at_end = true;
    after.ordinal = take_seq();
    target->dependencies.push_back(std::move(after));
    target->start_kind = TaskStartKind::AfterTasks;
}

void GanttPumlParser::read_is(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    if (pos >= tokens.size()) return;
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    const GanttToken& word = tokens[pos];
    if (is_word(word, "deleted")) {
        target->deleted = true;
        target->deleted_ordinal = take_seq();
        ++pos;
        return;
    }
    // "colored for" is not read as a colour and neither is "colored" as the last word: both go on
    // to the percent test, fail it and are reported.
    if (is_word(word, "colored") && pos + 1 < tokens.size() && !is_word(tokens[pos + 1], "for")) {
        ++pos;
        if (is_word(tokens[pos], "in")) {
            ++pos;
            // "is colored in" with no colour names none: say so rather than
            // take the statement as read.
            if (pos >= tokens.size()) {
                diagnose_unread_rest(tokens[pos - 1]);
                return;
            }
        }
        // The position stays on a token that is not a word, such as a bracket group, so the verb
        // loop reports it and the earlier colour remains.
        if (!is_kind(tokens, pos, GanttTokenKind::word)) return;
        target->colour = normalise_colour_text(tokens[pos].text);
        target->colour_ordinal = take_seq();
        ++pos;
        return;
    }
    const std::string_view text = word.text;
    // Needs at least one digit before the sign: "50%" gives 50, while "%" and "-5%" give nothing.
    // There is no upper limit, so "150%" is stored as 150.
    const auto percent =
        text.size() >= 2 && text.back() == '%' ? parse_count(text.substr(0, text.size() - 1)) : std::nullopt;
    if (!percent) {
        diagnose_unread_rest(word);
        // The warning already covers what follows, so the rest is skipped rather than searched for
        // verbs.
        pos = tokens.size();
        return;
    }
    target->completion = *percent;
    target->completion_ordinal = take_seq();
    ++pos;
    if (is_word_at(tokens, pos, "complete") || is_word_at(tokens, pos, "completed")) ++pos;
}

// Each brace group becomes one assignment, added to those the task already has. Groups may follow
// one another directly or with "and" between them.
void GanttPumlParser::read_resources(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    while (is_kind(tokens, pos, GanttTokenKind::brace_group)) {
        const std::string_view text = tokens[pos].text;
        ++pos;
        GanttResourceAssignment use;
        const auto colon = text.find(':');
        // "{Dev:50%}" gives the resource "Dev" and a load of 50. Without a colon find returns
        // npos, and the whole text is the name.
        use.resource = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) {
            std::string_view share = text.substr(colon + 1);
            if (!share.empty() && share.back() == '%') share.remove_suffix(1);
            // A share that is no whole number leaves load_percent at its default; the resource is
            // still assigned.
            if (const auto count = parse_count(share)) use.load_percent = *count;
        }
        use.ordinal = take_seq();
        target->resources.push_back(std::move(use));
        // "and" is consumed only if another brace group comes next. Otherwise it joins a new verb
        // and is left to the verb loop.
        if (is_word_at(tokens, pos, "and") && is_kind(tokens, pos + 1, GanttTokenKind::brace_group)) ++pos;
    }
}

// Takes one day for each "pauses" verb and adds it to the task's list.
void GanttPumlParser::read_pause(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    const std::size_t from = pos;
    if (is_word_at(tokens, pos, "on")) ++pos;
    if (pos >= tokens.size()) {
        report_unfinished(*this, tokens, from, pos);
        return;
    }
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    const std::string_view day = tokens[pos].text;
    if (is_date_like(day)) {
        target->pauses.push_back(GanttPause{normalise_date(day), take_seq()});
    } else if (diagram::gantt::weekday_index(day) >= 0) {
        // Weekday names are stored as written, dates in normalised form, so code that reads the
        // list has to accept both.
        target->pauses.push_back(GanttPause{std::string(day), take_seq()});
    } else {
        // The position still points at the unknown word, which the verb loop then reports unless
        // it is a verb.
        return;
    }
    ++pos;
}

void GanttPumlParser::read_link(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    const std::size_t from = pos;
    if (is_word_at(tokens, pos, "to")) ++pos;
    if (!is_kind(tokens, pos, GanttTokenKind::bracket_group)) {
        report_unfinished(*this, tokens, from, pos);
        return;
    }
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    // The group's text can still hold brackets from the doubled form "[[...]]"; they are stripped
    // at both ends so that only the address is kept.
    std::string_view url = tokens[pos].text;
    while (!url.empty() && url.front() == '[') url.remove_prefix(1);
    while (!url.empty() && url.back() == ']') url.remove_suffix(1);
    target->links.push_back(GanttTaskLink{std::string(url), take_seq()});
    ++pos;
    // A closing bracket may be left over as a word of its own. Skipping it keeps a link that was
    // read in full from being reported as partly unread.
    if (is_word_at(tokens, pos, "]")) ++pos;
}

// The words before the bracket group are skipped without being checked, so the reference is found
// whatever the phrase in between.
void GanttPumlParser::read_same_row(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    const std::size_t from = pos;
    while (pos < tokens.size() && tokens[pos].kind != GanttTokenKind::bracket_group) ++pos;
    if (pos >= tokens.size()) {
        report_unfinished(*this, tokens, from, pos);
        return;
    }
    GanttTask* target = find_task(task);
    if (target == nullptr) return;
    // Kept as a name and not looked up, so it may refer to a task declared later or not at all. A
    // second "displays" replaces the first.
    target->same_row_as = std::string(tokens[pos].text);
    target->same_row_ordinal = take_seq();
    ++pos;
}

}  // namespace diagram::parser::plantuml
