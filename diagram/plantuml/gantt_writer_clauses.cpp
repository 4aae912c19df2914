// The wording of one task clause, of time points and of lengths.

#include "diagram/gantt/gantt_text.hpp"
#include "diagram/plantuml/gantt_writer.hpp"
#include "gantt_writer_context.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace diagram::plantuml {

namespace {

using gantt::DurationUnit;
using text::GanttClauseKind;

// An int64 needs at most 20 characters with its sign, so the buffer always suffices and the error
// code need not be checked. to_chars writes no terminator, hence the length from r.ptr.
std::string decimal(std::int64_t value) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, r.ptr);
}

std::string_view unit_word(DurationUnit unit, bool singular) noexcept {
    switch (unit) {
        case DurationUnit::Millisecond: return "ms";
        case DurationUnit::Second: return singular ? "second" : "seconds";
        case DurationUnit::Minute: return singular ? "minute" : "minutes";
        case DurationUnit::Hour: return singular ? "hour" : "hours";
        case DurationUnit::Day: return singular ? "day" : "days";
        case DurationUnit::Week: return singular ? "week" : "weeks";
        case DurationUnit::Month: return singular ? "month" : "months";
        case DurationUnit::Year: return singular ? "year" : "years";
    }
    // Reached only by a value outside the enum; readable_part treats such a unit as days as well.
    return "days";
}

std::string part_text(std::string number, DurationUnit unit, bool singular) {
    number.push_back(' ');
    number += unit_word(unit, singular);
    return number;
}

// How many of the next smaller unit make one of this unit; 0 when the step
// is not fixed (weeks follow the closed days, months the calendar) or there
// is no smaller unit.
double smaller_unit_factor(DurationUnit unit) noexcept {
    switch (unit) {
        case DurationUnit::Second: return 1000;
        case DurationUnit::Minute: return 60;
        case DurationUnit::Hour: return 60;
        case DurationUnit::Day: return 24;
        // Zero ends the search for a whole count in readable_part.
        default: return 0;
    }
}

// Relies on the enumerators running from small to large in steps of one. readable_part calls it
// only after smaller_unit_factor gave a non-zero step, so the unit is between Second and Day.
DurationUnit smaller_unit(DurationUnit unit) noexcept {
    return static_cast<DurationUnit>(static_cast<std::uint8_t>(unit) - 1);
}

// The amount as a whole number, when it is one up to rounding noise of the
// decimal text it came from.
std::optional<double> whole_amount(double amount) noexcept {
    const double rounded = std::round(amount);
    // The tolerance is 1e-9, scaled by the amount once that exceeds 1. For 36.0000000001 the
    // difference of 1e-10 is within 3.6e-8 and gives 36, while 36.001 gives none.
    if (std::fabs(amount - rounded) <= 1e-9 * std::max(1.0, std::fabs(amount))) return rounded;
    return std::nullopt;
}

// A double holds this value, 2147483647, exactly, so the comparison below is exact too.
constexpr double kLargestCount = std::numeric_limits<std::int32_t>::max();

// A whole count of at most int32 in a unit the reader knows, or none.
std::optional<std::string> readable_part(double amount, DurationUnit unit) {
    // NaN, infinity and negative lengths have no readable form. Zero passes and becomes, for
    // instance, "0 days".
    if (!std::isfinite(amount) || amount < 0) return std::nullopt;
    // Brings an unknown unit into range before the casts and steps below depend on it.
    if (static_cast<std::uint8_t>(unit) > static_cast<std::uint8_t>(DurationUnit::Year)) unit = DurationUnit::Day;
    // A year counts as 365 days, leap years aside, and is never the unit of the result. 1.5 years
    // become 547.5 days, which the next loop turns into 13140 hours.
    if (unit == DurationUnit::Year) {
        amount *= 365;
        unit = DurationUnit::Day;
    }
    // Down to smaller units while the amount has a fraction.
    std::optional<double> count = whole_amount(amount);
    // 0.25 hours become 15 minutes. Half a week or half a millisecond has no fixed smaller step,
    // so the factor is 0 and there is no result.
    while (!count) {
        const double factor = smaller_unit_factor(unit);
        if (factor == 0) return std::nullopt;
        amount *= factor;
        unit = smaller_unit(unit);
        count = whole_amount(amount);
    }
    // Up to larger units while the count is too large and divides evenly.
    while (*count > kLargestCount) {
        // Above days there is no fixed step, so a count of days, weeks or months that is too large
        // cannot be rescued.
        if (static_cast<std::uint8_t>(unit) >= static_cast<std::uint8_t>(DurationUnit::Day)) return std::nullopt;
        const DurationUnit larger = static_cast<DurationUnit>(static_cast<std::uint8_t>(unit) + 1);
        const double factor = smaller_unit_factor(larger);
        // Only an exact division is accepted. 3000000000 ms leave no remainder by 1000 and become
        // 3000000 seconds; 3000000001 ms leave 1 and give none.
        if (std::fmod(*count, factor) != 0) return std::nullopt;
        *count /= factor;
        unit = larger;
    }
    // The count is now at most int32, so the cast cannot overflow. Only exactly 1 takes the
    // singular.
    return part_text(decimal(static_cast<std::int64_t>(*count)), unit, *count == 1);
}

// Drops the sign; the caller expresses it as "after" or "before". For example, -2 with working set
// gives "2 working days".
std::string offset_words(std::int32_t count, bool working, std::string_view singular, std::string_view plural) {
    // Widened first, because the smallest int32 has no positive counterpart in int32.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(count));
    std::string out = decimal(magnitude);
    if (working) out += " working";
    out.push_back(' ');
    out += magnitude == 1 ? singular : plural;
    return out;
}

}  // namespace

std::string gantt_duration_text(const std::vector<gantt::GanttDurationPart>& parts, bool& readable) {
    readable = true;
    std::vector<std::string> texts;
    texts.reserve(parts.size());
    for (const gantt::GanttDurationPart& part : parts) {
        if (std::optional<std::string> text = readable_part(part.amount, part.unit)) {
            texts.push_back(std::move(*text));
            continue;
        }
        // One unreadable part clears the flag for the whole length, but the other parts are still
        // converted: 1.5 weeks and 1.5 days give "1.5 weeks and 36 hours".
        readable = false;
        texts.push_back(part_text(gantt::format_number(part.amount), part.unit, part.amount == 1.0));
    }
    return gantt::join_texts(texts, " and ");
}

std::string gantt_anchor_text(const gantt::GanttDependency& point) {
    // Without a task the point is the start of the chart, written as a bare word.
    if (point.task.empty()) return "start";
    std::string out = "[";
    out += point.task;
    out += point.at_end ? "]'s end" : "]'s start";
    return out;
}

std::string gantt_constraint_text(const gantt::GanttDependency& point, bool day_offset_allowed) {
    const std::int32_t d = point.days;
    const std::int32_t w = point.weeks;
    std::string out;
    // The short form counts plain days from the chart's start, so a task, working days or weeks
    // rule it out. 0 gives "D+0" and -3 gives "D-3". With day_offset_allowed false, 3 becomes "3
    // days after start".
    if (day_offset_allowed && point.task.empty() && !point.working_days && w == 0) {
        out = d < 0 ? "D-" : "D+";
        out += decimal(std::llabs(static_cast<std::int64_t>(d)));
    } else if (d == 0 && w == 0) {
        out = "at " + gantt_anchor_text(point);
    } else {
        std::vector<std::string> terms;
        if (w != 0) terms.push_back(offset_words(w, point.working_days, "week", "weeks"));
        if (d != 0) terms.push_back(offset_words(d, point.working_days, "day", "days"));
        out = gantt::join_texts(terms, " and ");
        // The terms carry no sign, so one word gives the direction for both: weeks -1 and days -2
        // read "1 week and 2 days before". At least one of them is non-zero here.
        out += d > 0 || w > 0 ? " after " : " before ";
        out += gantt_anchor_text(point);
    }
    // The link style may follow any of the three forms above.
    if (!point.link_style.empty()) {
        out += " with ";
        out += point.link_style;
        out += " link";
    }
    return out;
}

// clause.index is used only by the constraint, link and pause clauses, and each checks it against
// its list. An index out of range gives empty text.
std::string gantt_clause_text(const gantt::GanttTask& task, const text::GanttTaskClause& clause) {
    switch (clause.kind) {
        case GanttClauseKind::Requires: {
            bool readable = true;
            // The flag is dropped here; callers that must report an unreadable length go through
            // GanttWriteContext::clause_text.
            return "requires " + gantt_duration_text(task.duration, readable);
        }
        case GanttClauseKind::Starts:
            return (task.has_flag(gantt::kTaskMilestone) ? "happens " : "starts ") + task.start_text;
        case GanttClauseKind::Ends: return "ends " + task.end_text;
        case GanttClauseKind::Constraint: {
            if (clause.index >= task.dependencies.size()) return {};
            const gantt::GanttDependency& c = task.dependencies[clause.index];
            // The happens flag wins over the constrained end; without either, the start is meant.
            const char* verb = c.happens                                      ? "happens "
                               : c.constrains == gantt::ConstrainedEnd::End ? "ends "
                                                                              : "starts ";
            return verb + gantt_constraint_text(c, true);
        }
        case GanttClauseKind::Completed: return "is " + decimal(task.completion) + "% completed";
        case GanttClauseKind::Colour: return "is colored in " + task.colour;
        case GanttClauseKind::Deleted: return "is deleted";
        case GanttClauseKind::Link:
            if (clause.index >= task.links.size()) return {};
            return "links to [[" + task.links[clause.index].url + "]]";
        case GanttClauseKind::Pause:
            if (clause.index >= task.pauses.size()) return {};
            return "pauses on " + task.pauses[clause.index].day;
        case GanttClauseKind::Row: return "displays on same row as [" + task.same_row_as + "]";
        case GanttClauseKind::Resource: return {};
    }
    return {};
}

// Returns a reference into the task, so it is valid only as long as the task is.
const std::string& gantt_task_reference(const gantt::GanttTask& task) noexcept {
    return task.id.empty() ? task.label : task.id;
}

}  // namespace diagram::plantuml
