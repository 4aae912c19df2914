// Project, calendar, resource and display statements of the PlantUML gantt
// reader: scales, weeks, print range, today, hide/show, day rules, resource
// days off, section headings and separators.

#include "gantt_reader_parser.hpp"

#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace diagram::parser::plantuml {
namespace {

using diagram::gantt::GanttColouredDays;
using diagram::gantt::GanttDayState;
using diagram::gantt::GanttDependency;
using diagram::layout::gantt::puml::TaskColumn;

// Turns calendar, display, resource and section statements into fields and list entries of the
// gantt model. Each reader gets a whole statement as tokens and steps an index through it, mostly
// from 1, because the first token has already selected the reader. Weekday and date statements
// build a partial day rule and pass it to read_day_words, which stores rules, colours or day
// names. Statement order matters: ClosedDays lets later rules win, and read_today uses only the
// project start and day rules read before it. Sequence numbers from take_seq record the order of
// stored rules, days off and separators.
constexpr std::array<std::string_view, 8> kFillerWords{"and", "are", "is", "close", "closed", "open", "opened", "in"};

// Working days the walk of "today" counts; past it, days are calendar days.
constexpr std::int64_t kMaxWorkingWalk = 100'000;

bool is_number_token(const GanttToken& t) noexcept { return parse_count(t.text).has_value(); }

bool is_weekday(const GanttToken& t) noexcept { return diagram::gantt::weekday_index(t.text) >= 0; }

bool is_filler(const GanttToken& t) noexcept {
    for (std::string_view w : kFillerWords) {
        if (is_word(t, w)) return true;
    }
    return false;
}

bool is_resource_word(const GanttToken& t) noexcept {
    return is_word(t, "resources") || is_word(t, "ressources") || is_word(t, "resource") || is_word(t, "ressource");
}

// "TASK" and "task" name a column, "Task" does not.
std::optional<TaskColumn> column_of(const GanttToken& t) {
    std::string name(t.text);
    if (name.empty()) return std::nullopt;
    bool upper = true;
    // One character outside A to Z clears the flag, so mixed-case names go to the lookup
    // unchanged.
    for (const char c : name) upper = upper && c >= 'A' && c <= 'Z';
    if (upper) name = to_lower_ascii(name);
    return diagram::gantt::parse_column_name(name);
}

// Weekday 0 (Sunday) .. 6 of a Julian day number.
int weekday_of_julian(std::int32_t jdn) noexcept { return static_cast<int>((static_cast<std::int64_t>(jdn) + 1) % 7); }

std::optional<std::int32_t> julian_of(std::string_view iso) {
    // The length test admits only the full ten-character form before the parser is asked.
    if (iso.size() != 10) return std::nullopt;
    const auto date = diagram::gantt::parse_iso_date(iso);
    if (!date) return std::nullopt;
    return diagram::gantt::julian_day_number(date->year, date->month, date->day);
}

// Which days the chart's own day rules close (rules for one task aside).
class ClosedDays {
public:
    // Rules are applied in list order, so a later rule for the same weekday replaces an earlier
    // one. A weekday from 0 to 6 makes it a weekday rule and its dates are ignored. Otherwise it
    // is a date range, where an empty end means a single day and a date that cannot be read drops
    // the rule.
    explicit ClosedDays(const std::vector<GanttDayState>& rules) {
        for (const GanttDayState& rule : rules) {
            if (!rule.task.empty()) continue;
            if (rule.weekday >= 0 && rule.weekday <= 6) {
                weekday_closed_[static_cast<std::size_t>(rule.weekday)] = !rule.open;
                continue;
            }
            const auto from = julian_of(rule.from);
            if (!from) continue;
            const auto to = rule.to.empty() ? from : julian_of(rule.to);
            if (!to) continue;
            ranges_.push_back({*from, *to, !rule.open});
        }
    }

    // Counts by weekday rules alone; date ranges do not change the length of a week.
    int open_weekdays() const noexcept {
        int n = 0;
        for (const bool closed : weekday_closed_) n += closed ? 0 : 1;
        return n;
    }

    // Date ranges override the weekday whatever order the statements came in, and among
    // overlapping ranges the last one wins. A range that opens a holiday week therefore also opens
    // its Sundays.
    bool closed(std::int32_t jdn) const noexcept {
        // Adding 1 lines the remainder up with Sunday as 0: 2000-01-01 is Julian day 2451545, and
        // 2451546 % 7 is 6, a Saturday.
        bool out = weekday_closed_[static_cast<std::size_t>(weekday_of_julian(jdn))];
        for (const Range& r : ranges_) {
            if (jdn >= r.from && jdn <= r.to) out = r.closed;
        }
        return out;
    }

private:
    struct Range {
        std::int32_t from;
        std::int32_t to;
        bool closed;
    };
    std::array<bool, 7> weekday_closed_{};
    std::vector<Range> ranges_;
};

// The day a time point counted from the project start names. A week is as
// many working days as a week has open weekdays; days are working days when
// the point says so, calendar days otherwise. Empty when the start is no
// "YYYY-MM-DD" date.
std::string day_after_start(std::string_view start, const GanttDependency& point,
                            const std::vector<GanttDayState>& rules) {
    const ClosedDays calendar(rules);
    const std::int64_t open = calendar.open_weekdays();
    // With Saturday and Sunday closed a week counts 5 working days. One week from a Monday walks
    // Tuesday to Friday as 1 to 4, passes the weekend and reaches the next Monday as 5.
    const std::int64_t walked = static_cast<std::int64_t>(point.weeks) * open + (point.working_days ? point.days : 0);
    // Calendar days are kept apart from the walk and added after it, so closed days do not stretch
    // them.
    const std::int64_t plain = point.working_days ? 0 : point.days;
    const auto from = julian_of(start);
    if (!from) return diagram::gantt::add_days_to_iso_date(start, walked + plain);
    std::int64_t day = *from;
    // With no open weekday the walk might never reach its count, and a very long one would cost
    // too much time, so both fall back to calendar days.
    if (open == 0 || std::llabs(walked) > kMaxWorkingWalk) {
        day += walked;
    } else {
        // The step carries the sign, so negative offsets walk backwards. The count moves only on
        // open days and reaches the target exactly; a target of 0 stays on the start day even when
        // that day is closed.
        const std::int64_t step = walked < 0 ? -1 : 1;
        for (std::int64_t counted = 0; counted != walked;) {
            day += step;
            if (!calendar.closed(static_cast<std::int32_t>(day))) counted += step;
        }
    }
    // Only the distance walked is handed on, as the date function adds days to the original text.
    return diagram::gantt::add_days_to_iso_date(start, day - *from + plain);
}

}  // namespace

// The word "in" is optional, so "colored in red" and "colored red" read alike. The index is a copy
// and the caller's position does not move; leftover tokens are reported here, so callers can stop
// after the call. An empty result means no colour word was found.
std::string GanttPumlParser::read_colour(const GanttStatement& s, std::size_t i) {
    if (i < s.size() && is_word(s[i], "in")) ++i;
    if (i >= s.size()) return {};
    if (s[i].kind != GanttTokenKind::word) {
        diagnose_unread_rest(s[i]);
        return {};
    }
    std::string colour = normalise_colour_text(s[i].text);
    if (i + 1 < s.size()) diagnose_unread_rest(s[i + 1]);
    return colour;
}

void GanttPumlParser::read_print_scale(const GanttStatement& s) {
    auto& model = result.model;
    using diagram::gantt::PrintScale;
    using diagram::gantt::WeekNumbering;
    std::size_t i = 1;
    // Options may come in any order, and a repeated one overwrites the earlier value. The first
    // word that fits no option is reported and ends the reading, but settings made before it stay.
    while (i < s.size()) {
        const GanttToken& t = s[i];
        if (is_word(t, "daily")) {
            model.print_scale = PrintScale::Daily;
        } else if (is_word(t, "weekly")) {
            model.print_scale = PrintScale::Weekly;
        } else if (is_word(t, "monthly")) {
            model.print_scale = PrintScale::Monthly;
        } else if (is_word(t, "quarterly")) {
            model.print_scale = PrintScale::Quarterly;
        } else if (is_word(t, "yearly")) {
            model.print_scale = PrintScale::Yearly;
        } else if (is_word(t, "zoom") && i + 1 < s.size() && is_number_token(s[i + 1])) {
            // The optional is known to hold a value, because is_number_token parsed the same text
            // in the condition.
            model.zoom = *parse_count(s[i + 1].text);
            // Options of several words advance by their own length and continue, which avoids the
            // extra step at the loop's end.
            i += 2;
            continue;
        } else if (is_word(t, "with") && i + 2 < s.size() && is_word(s[i + 1], "calendar") &&
                   is_word(s[i + 2], "date")) {
            model.week_numbering = WeekNumbering::WithCalendarDate;
            i += 3;
            continue;
        } else if (is_word(t, "with") && i + 4 < s.size() && is_word(s[i + 1], "week") &&
                   is_word(s[i + 2], "numbering") && is_word(s[i + 3], "from") && is_number_token(s[i + 4])) {
            model.week_numbering = WeekNumbering::NumberedFrom;
            model.week_numbering_from = *parse_count(s[i + 4].text);
            i += 5;
            continue;
        } else {
            diagnose_unread_rest(t);
            return;
        }
        ++i;
    }
}

void GanttPumlParser::read_zoom(const GanttStatement& s) {
    if (s.size() < 2) return;
    // Text that is no plain count leaves the earlier zoom in place.
    if (const auto n = parse_count(s[1].text)) result.model.zoom = *n;
}

void GanttPumlParser::read_weeks(const GanttStatement& s) {
    std::size_t i = 1;
    while (i < s.size() && !is_weekday(s[i])) ++i;
    if (i >= s.size()) return report_unread_statement(s.front());
    // The first weekday sets the start and the first number after it the minimum: "weeks start on
    // sunday and must have at least 4 days" gives 0 and 4. Without a number the minimum is left
    // unchanged.
    result.model.week_start = diagram::gantt::weekday_index(s[i].text);
    for (++i; i < s.size(); ++i) {
        if (const auto n = parse_count(s[i].text)) {
            result.model.first_week_min_days = *n;
            return;
        }
    }
}

void GanttPumlParser::read_print_range(const GanttStatement& s) {
    if (s.size() < 2) return;
    std::size_t i = is_word(s[1], "between") ? 2 : 1;
    // The index moves only when a date was read, so either end can be absent and the other is
    // still found. An end that is not given keeps its earlier value.
    if (i < s.size() && is_date_like(s[i].text)) result.model.print_from = normalise_date(s[i++].text);
    if (i < s.size() && is_word(s[i], "and")) ++i;
    if (i < s.size() && is_date_like(s[i].text)) result.model.print_to = normalise_date(s[i].text);
}

void GanttPumlParser::read_today(const GanttStatement& s) {
    auto& model = result.model;
    // The marker is switched on before the date is read, so a statement that only gives a colour
    // shows it as well.
    model.today_marker_visible = true;
    std::size_t i = s.size() > 1 && is_word(s[1], "is") ? 2 : 1;
    if (i < s.size() && is_date_like(s[i].text)) {
        model.today = normalise_date(s[i].text);
        ++i;
    } else {
        GanttDependency point;
        point.at_end = true;
        // A relative day counts from the project start, so it is resolved only when that start is
        // already known and the point names no task. Otherwise the model's day is left as it was.
        if (read_time_point(s, i, false, point) && point.task.empty() && !model.project_start.empty()) {
            model.today = day_after_start(model.project_start, point, model.day_states);
        }
    }
    // The search begins where the date or time point ended and passes over other words until
    // "colored".
    for (std::size_t j = i; j < s.size(); ++j) {
        if (is_word(s[j], "colored")) {
            model.today_colour = read_colour(s, j + 1);
            return;
        }
    }
}

void GanttPumlParser::read_hide(const GanttStatement& s) {
    auto& model = result.model;
    // Exact token counts make a form with extra words fall through to the report at the end, as
    // does an unknown column name.
    if (s.size() == 3 && is_word(s[1], "column")) {
        if (const auto column = column_of(s[2])) {
            // Entries are appended, not replaced, so hiding and then showing a column leaves both
            // in source order.
            model.column_visibility.push_back({*column, false});
            return;
        }
    }
    if (s.size() == 2 && is_word(s[1], "footbox")) {
        model.hide_footbox = true;
        return;
    }
    if (s.size() == 3 && is_resource_word(s[1]) && (is_word(s[2], "names") || is_word(s[2], "name"))) {
        model.hide_resource_names = true;
        return;
    }
    if (s.size() == 3 && is_resource_word(s[1]) && is_word(s[2], "footbox")) {
        model.hide_resource_footbox = true;
        return;
    }
    report_unread_statement(s.front());
}

// False means nothing was stored or reported; the caller decides what becomes of the statement.
bool GanttPumlParser::read_show(const GanttStatement& s) {
    if (s.size() != 3 || !is_word(s[1], "column")) return false;
    const auto column = column_of(s[2]);
    if (!column) return false;
    result.model.column_visibility.push_back({*column, true});
    return true;
}

void GanttPumlParser::read_label_on(const GanttToken& first) {
    // The command changes no model field, so its line is kept as written.
    keep_line(first.line);
    result.diagnostics.push_back(
        make_note_diagnostic(first.line, first.column, "the reference marks this command deprecated and ignores it"));
}

void GanttPumlParser::read_weekday_statement(const GanttStatement& s) {
    GanttDayState rule;
    rule.weekday = diagram::gantt::weekday_index(s.front().text);
    read_day_words(s, 1, std::move(rule), false);
}

void GanttPumlParser::read_date_statement(const GanttStatement& s) {
    GanttDayState rule;
    rule.from = normalise_date(s.front().text);
    std::size_t start = 1;
    if (s.size() > 1 && is_word(s[1], "to")) {
        // With nothing after "to" there is no third token to read. The rule is stored with an
        // empty end, which ClosedDays takes as the single start day.
        if (s.size() == 2) {
            rule.ordinal = take_seq();
            result.model.day_states.push_back(std::move(rule));
            return;
        }
        rule.to = normalise_date(s[2].text);
        // The day words begin after the three tokens of the range: date, "to", date.
        start = 3;
    }
    read_day_words(s, start, std::move(rule), true);
}

void GanttPumlParser::read_day_words(const GanttStatement& s, std::size_t i, GanttDayState rule, bool date_form) {
    auto& model = result.model;
    // Further weekday names of a weekday statement name more days alike
    // ("saturday and sunday are closed").
    std::vector<std::int32_t> weekdays{rule.weekday};
    bool rule_words = false;  // "closed", "open" or "for": a rule even beside a colour
    std::optional<std::string> colour;
    bool named = false;
    // The loop only gathers facts, and rules and colours are stored after it. An unknown word
    // therefore ends the reading without losing what was understood before it.
    for (; i < s.size(); ++i) {
        const GanttToken& t = s[i];
        if (is_word(t, "colored")) {
            colour = read_colour(s, i + 1);
            // read_colour has dealt with everything after the colour, so the colour must be the
            // last part of the statement for other words to count.
            break;
        }
        // Only dates can be named; in a weekday statement the word falls through and is reported
        // as unread.
        if (date_form && is_word(t, "named")) {
            named = true;
            if (i + 1 < s.size() && s[i + 1].kind == GanttTokenKind::bracket_group) {
                model.named_days.push_back({rule.from, rule.to, std::string(s[i + 1].text)});
                if (i + 2 < s.size()) diagnose_unread_rest(s[i + 2]);
            } else {
                diagnose_unread_rest(t);
            }
            break;
        }
        if (is_word(t, "open") || is_word(t, "opened")) {
            rule.open = true;
            rule_words = true;
            continue;
        }
        if (is_word(t, "for")) {
            if (i + 1 < s.size() && s[i + 1].kind == GanttTokenKind::bracket_group) {
                rule.task = std::string(s[i + 1].text);
                rule_words = true;
                // This step and the loop's own pass both "for" and its bracketed task.
                ++i;
                continue;
            }
            diagnose_unread_rest(t);
            break;
        }
        // There is no continue here: the word is also a filler and is passed over by the next
        // test. The open flag is left untouched.
        if (is_word(t, "close") || is_word(t, "closed")) rule_words = true;
        if (t.kind == GanttTokenKind::word && is_filler(t)) continue;
        if (t.kind == GanttTokenKind::word && is_weekday(t)) {
            const std::int32_t day = diagram::gantt::weekday_index(t.text);
            // Duplicates are dropped, so "saturday and sunday and saturday" stores 6 and 0 once
            // each. In the date form weekday names are passed over, because the date already fixes
            // the day.
            if (!date_form && std::find(weekdays.begin(), weekdays.end(), day) == weekdays.end()) {
                weekdays.push_back(day);
            }
            continue;
        }
        diagnose_unread_rest(t);
        break;
    }
    // A naming statement stores no rule, even when words such as "open" came before the name.
    if (named) return;
    // "closed and colored in red" states both facts.
    if (!colour || rule_words) {
        // One statement, one number: the days it names are written back together.
        const auto ordinal = take_seq();
        // A date statement has just the rule's own weekday value in this list, so it yields one
        // entry; "saturday and sunday are closed" yields two that share a number.
        for (const std::int32_t day : weekdays) {
            GanttDayState one = rule;
            one.weekday = day;
            one.ordinal = ordinal;
            model.day_states.push_back(std::move(one));
        }
    }
    if (colour) {
        for (const std::int32_t day : weekdays) model.coloured_days.push_back({rule.from, rule.to, day, *colour});
    }
}

// Works on a local record and stores it only when the whole statement was understood, so a partly
// read one changes nothing but the diagnostics.
void GanttPumlParser::read_resource_days_off(const GanttStatement& s) {
    std::size_t i = s.size() > 1 && is_word(s[1], "is") ? 2 : 1;
    if (i < s.size() && is_word(s[i], "off")) ++i;
    if (i < s.size() && is_word(s[i], "on")) ++i;
    diagram::gantt::GanttResourceOff off;
    off.resource = std::string(s.front().text);
    if (i < s.size() && is_date_like(s[i].text)) off.from = normalise_date(s[i++].text);
    if (i < s.size() && is_word(s[i], "to")) {
        if (i + 1 < s.size() && is_date_like(s[i + 1].text)) {
            off.to = normalise_date(s[i + 1].text);
            i += 2;
        } else {
            // The word "to" is passed even without a date. In "to friday" the index then stands on
            // "friday", and the leftover test below rejects the statement.
            ++i;
        }
    }
    if (off.from.empty() || i < s.size()) return report_unread_statement(s.front());
    off.ordinal = take_seq();
    result.model.resource_off_days.push_back(std::move(off));
}

void GanttPumlParser::read_section_heading(const GanttStatement& s) {
    // Names keep brackets and braces as written, so that a heading written
    // back reads as the same name.
    std::string joined;
    for (const GanttToken& t : s) {
        // Tokens made only of dashes are the heading's decoration and are dropped wherever they
        // stand: "-- A - B --" gives "A B".
        if (t.text.empty() || t.text.find_first_not_of('-') == std::string_view::npos) continue;
        if (!joined.empty()) joined.push_back(' ');
        joined.append(source_text_of(t));
    }
    // Dashes may also be attached to the words. In "--Phase 1--" the first kept index is 2 and the
    // last 8, giving the 7 characters "Phase 1". Dashes inside a word stay.
    const std::size_t first = joined.find_first_not_of(" -");
    const std::size_t last = joined.find_last_not_of(" -");
    // A heading of nothing but dashes still starts a section, with an empty name.
    add_section(first == std::string::npos ? std::string() : joined.substr(first, last - first + 1));
}

std::string_view GanttPumlParser::source_text_of(const GanttToken& token) const {
    const std::string_view line = line_text(token.line);
    // Columns count from 1 and string positions from 0.
    const std::size_t start = token.column > 1 ? static_cast<std::size_t>(token.column - 1) : 0;
    // A position past the line's end cannot be looked up, so the token's own text is used.
    if (start >= line.size()) return token.text;
    if (token.kind == GanttTokenKind::word) return token.text;
    const char close = token.kind == GanttTokenKind::bracket_group ? ']' : '}';
    // The search runs from the opening sign to the first closing one: in "-- [A] --" a token at
    // column 4 starts at 3, the bracket closes at 5, and the 3 characters "[A]" are returned. With
    // no closer on the line, the rest of the line is taken.
    const std::size_t end = line.find(close, start + 1);
    return util::trim_ascii(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start + 1));
}

void GanttPumlParser::read_separator(const GanttStatement& s) {
    std::size_t i = 1;
    // Both "just" and "at" may be left out; the time point is expected at whatever token follows
    // them.
    if (i < s.size() && is_word(s[i], "just")) i = 2;
    if (i < s.size() && is_word(s[i], "at")) ++i;
    GanttDependency point;
    point.at_end = true;
    if (!read_time_point(s, i, false, point)) return report_unread_statement(s.front());
    // Extra words are reported, but the separator is still stored because its time point was read.
    if (i < s.size()) diagnose_unread_rest(s[i]);
    // The number is drawn after the point was read, so a failed statement does not take one here.
    point.ordinal = take_seq();
    result.model.separators.push_back(std::move(point));
}

}  // namespace diagram::parser::plantuml
