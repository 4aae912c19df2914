// Operations every statement handler of the PlantUML gantt reader shares:
// token tests, numbers, units, dates, colours, sections, tasks, the report
// of unread tails, and the "project starts" statement.

#include "gantt_reader_parser.hpp"

#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

#include <array>

namespace diagram::parser::plantuml {
namespace {

using diagram::gantt::DurationUnit;

// Lower-case spellings only, compared exactly. There is no word for a year, so "2 years" has no
// unit here although days_of can convert DurationUnit::Year.
constexpr std::array<std::string_view, 15> kUnitWords{
    "day",  "days",   "week",    "weeks",  "month",   "months", "hour",         "hours",
    "minute", "minutes", "second", "seconds", "ms",    "millisecond", "milliseconds"};

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// A result equal to text.size() means the text holds digits alone; parse_count relies on that, and
// normalise_date on the exact length of the run.
std::size_t leading_digits(std::string_view text) noexcept {
    std::size_t n = 0;
    while (n < text.size() && is_digit(text[n])) ++n;
    return n;
}

std::size_t trailing_digits(std::string_view text) noexcept {
    std::size_t n = 0;
    while (n < text.size() && is_digit(text[text.size() - 1 - n])) ++n;
    return n;
}

}  // namespace

// The kind is tested along with the text, so a bracket group whose text happens to be "and" or
// "starts" is not taken for the keyword.
bool is_word(const GanttToken& token, std::string_view keyword) noexcept {
    return token.kind == GanttTokenKind::word && token.text == keyword;
}

bool is_word_ci(const GanttToken& token, std::string_view keyword) noexcept {
    return token.kind == GanttTokenKind::word && iequals_ascii(token.text, keyword);
}

// Digits only: "-2", "+3", "1.5" and the empty text give nullopt before parse_int is asked.
// Callers can therefore treat a count as unsigned and apply a sign themselves, as parse_day_offset
// does.
std::optional<std::int32_t> parse_count(std::string_view text) noexcept {
    if (text.empty() || leading_digits(text) != text.size()) return std::nullopt;
    return util::parse_int(text);
}

// This is the gate for time_unit_of, which accepts far more than real units. Test a word here
// before converting it.
bool is_duration_unit(std::string_view word) noexcept {
    for (std::string_view unit : kUnitWords) {
        if (word == unit) return true;
    }
    return false;
}

// Matches by prefix and falls back to Day, so "weekly" would give Week and "foo" would give Day.
// The readers of durations and time points call is_duration_unit first, which keeps such words
// out.
DurationUnit time_unit_of(std::string_view word) noexcept {
    if (word == "ms") return DurationUnit::Millisecond;
    if (word.size() > 3 && word.starts_with("week")) return DurationUnit::Week;
    // "hours" has five letters and is caught in this block, while "hour" has four and needs its
    // own test further down. "millisecond" begins with "milli", not "minute", so it passes through
    // the block untouched.
    if (word.size() > 4) {
        if (word.starts_with("month")) return DurationUnit::Month;
        if (word.starts_with("hour")) return DurationUnit::Hour;
        if (word.size() > 5 && word.starts_with("minute")) return DurationUnit::Minute;
        if (word.size() > 5 && word.starts_with("second")) return DurationUnit::Second;
    }
    if (word.size() >= 5 && word.starts_with("milli")) return DurationUnit::Millisecond;
    if (word == "hour") return DurationUnit::Hour;
    return DurationUnit::Day;
}

// Units shorter than a day count as 0 days, a month as 30 and a year as 365. For example, 2 months
// give 60, and 400,000,000 weeks (2,800,000,000 days) come back as INT32_MAX.
std::int32_t days_of(DurationUnit unit, std::int32_t count) noexcept {
    // Wide arithmetic, clamped: a count near the int32 limit cannot overflow.
    std::int64_t days = count;
    switch (unit) {
    case DurationUnit::Millisecond:
    case DurationUnit::Second:
    case DurationUnit::Minute:
    case DurationUnit::Hour: return 0;
    case DurationUnit::Day: break;
    case DurationUnit::Week: days *= 7; break;
    case DurationUnit::Month: days *= 30; break;
    case DurationUnit::Year: days *= 365; break;
    }
    if (days > INT32_MAX) return INT32_MAX;
    if (days < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(days);
}

// A test of shape, not of the calendar: a leading digit, then digits with at least one '-' or '/'.
// "2024-01-05" and "5/1/2024" pass, "20240105" has no separator and fails, and "-2" fails on its
// first character. A text such as "99-99" passes too, so validity is left to normalise_date.
bool is_date_like(std::string_view text) noexcept {
    if (text.empty() || !is_digit(text.front())) return false;
    bool separator = false;
    for (const char c : text) {
        if (c == '-' || c == '/') {
            separator = true;
        } else if (!is_digit(c)) {
            return false;
        }
    }
    return separator;
}

// Turns a date into ISO form where it can be parsed and otherwise returns the text as written, so
// a caller must not assume that the result is a valid date.
std::string normalise_date(std::string_view text) {
    // The position of the four-digit run picks the order: "05-01-2024" starts with 2 digits and
    // ends with 4, so the day comes first, while "2024-01-05" ends with 2 and is read year first.
    const bool day_first = trailing_digits(text) == 4 && leading_digits(text) != 4;
    const auto date = diagram::gantt::parse_date_by_pattern(text, day_first ? "DD-MM-YYYY" : "YYYY-MM-DD");
    if (!date) return std::string(text);
    return diagram::gantt::format_iso_date(*date);
}

// Joins with single spaces whatever the spacing in the source was. A start index at or past the
// end gives an empty string.
std::string join_token_texts(const GanttStatement& tokens, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (i > from) out.push_back(' ');
        out.append(tokens[i].text);
    }
    return out;
}

std::string normalise_colour_text(std::string_view text) {
    // Colour names and hex texts are kept as written, part by part: the
    // writers print them back unchanged.
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        // On the last part the length is npos, which substr cuts to what remains. "Red / Blue"
        // becomes "Red/Blue", and a text ending in a slash yields an empty last part, because a
        // start equal to the size is still a valid position.
        const std::string_view part = text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        out.append(util::trim_ascii(part));
        if (slash == std::string_view::npos) break;
        out.push_back('/');
        start = slash + 1;
    }
    return out;
}

const std::vector<std::string_view>& gantt_keywords() {
    // Built on the first call and kept for the rest of the program, so the returned reference and
    // the views of string literals in it stay valid.
    static const std::vector<std::string_view> kWords{
        "after",      "and",          "as",        "at",        "before",    "between",  "colored",   "complete",
        "completed",  "daily",        "deleted",   "displays",  "end",       "ends",     "footbox",   "happens",
        "hide",       "show",         "column",    "in",        "is",        "just",     "language",  "lasts",
        "legend",     "link",         "links",     "occurs",    "from",      "monthly",  "note",      "off",
        "on",         "open",         "opened",    "pauses",    "printscale", "projectscale", "quarterly", "requires",
        "resources",  "ressources",   "scale",     "skinparam", "start",     "starts",   "the",       "then",
        "title",      "to",           "weekly",    "weeks",     "with",      "working",  "yearly",    "zoom",
        "header",     "footer",       "caption",   "named",     "names",     "name",     "resource",  "ressource",
        "for",        "calendar",     "date",      "numbering", "day",       "days",     "week",      "month",
        "months",     "hour",         "hours",     "minute",    "minutes",   "second",   "seconds",   "ms",
        "millisecond", "milliseconds"};
    return kWords;
}

const std::vector<std::string_view>& gantt_statement_keywords() {
    static const std::vector<std::string_view> kWords{"print", "project", "separator", "today"};
    return kWords;
}

// The key comes from the running count, not from the name, so unnamed sections and sections with
// equal names still get different counts. Use the returned reference before another section is
// added, since growing the list may move its elements.
diagram::gantt::GanttSection& GanttPumlParser::add_section(std::string name) {
    ++section_count;
    diagram::gantt::GanttSection section;
    section.name = std::move(name);
    section.key = diagram::gantt::section_id(section_count);
    result.model.sections.push_back(std::move(section));
    return result.model.sections.back();
}

// Tasks may come before any section statement; the first of them opens an unnamed section to hold
// them.
diagram::gantt::GanttSection& GanttPumlParser::current_section() {
    if (result.model.sections.empty()) return add_section(std::string());
    return result.model.sections.back();
}

// A lookup with a side effect: each hit also notes the task's place in statement_tasks, so one
// statement can note the same task several times. The index is keyed by the alias if the task was
// declared with one. Do not hold the pointer across declare_task, which can move the tasks.
diagram::gantt::GanttTask* GanttPumlParser::find_task(std::string_view name) {
    const auto found = task_index.find(std::string(name));
    if (found == task_index.end()) return nullptr;
    statement_tasks.push_back(found->second);
    return &result.model.sections[found->second.section].tasks[found->second.task];
}

// Returns the generated key rather than the name, and an empty string for an unknown task. As it
// goes through find_task, a hit counts as a use by the current statement.
std::string GanttPumlParser::task_id_of(std::string_view name) {
    const diagram::gantt::GanttTask* task = find_task(name);
    return task == nullptr ? std::string() : task->key;
}

// Hands out the ordinals that record the order in which task properties and dependencies were
// read. Each call uses one up, so the readers call it only once they have something to store.
std::int32_t GanttPumlParser::take_seq() noexcept {
    const std::int32_t seq = next_seq;
    // Stops at the top instead of wrapping: the order of what is read stays.
    if (next_seq < INT32_MAX) ++next_seq;
    return seq;
}

// Lines count from 1, and a lower number gives an empty view. The '\r' of a CRLF ending is
// dropped, so kept lines and column tests do not see it.
std::string_view GanttPumlParser::line_text(int line) const {
    if (line < 1) return {};
    std::string_view out = lines.line(static_cast<std::size_t>(line));
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    return out;
}

std::string_view GanttPumlParser::trimmed_line(int line) const { return util::trim_ascii(line_text(line)); }

// Only entries at the tail of the list are examined, and the loop stops at the first one that
// belongs to another line or is not a comment.
void GanttPumlParser::keep_line(int line) {
    // The kept line holds its comments: kept again on their own, a rewrite
    // would write them twice.
    auto& kept = recorder.kept_lines;
    while (!kept.empty() && kept.back().line == line && kept.back().kind == diagram::text::kKeptComment) kept.pop_back();
    recorder.keep_verbatim_line(line, line_text(line));
}

// Consumes the line end as well, so the next token read belongs to the following statement.
// Nothing is reported; use reject_statement_rest where the user should hear of it.
void GanttPumlParser::skip_statement_rest() {
    for (;;) {
        const GanttToken t = tokenizer.next_token();
        if (t.kind == GanttTokenKind::line_end || t.kind == GanttTokenKind::end_of_text) return;
    }
}

// Adds a warning and moves nothing: what was already stored from the statement stays, and the
// caller decides whether to go on reading or to jump to the end.
void GanttPumlParser::diagnose_unread_rest(const GanttToken& token) {
    ParseError e;
    e.line = token.line;
    e.column = token.column;
    e.message = "'" + std::string(token.text) + "' and what follows it are not read";
    e.severity = Severity::Warning;
    e.end_line = token.line;
    e.kind = ParseErrorKind::PartiallyRead;
    result.diagnostics.push_back(std::move(e));
}

void GanttPumlParser::reject_statement_rest() {
    bool reported = false;
    for (;;) {
        const GanttToken t = tokenizer.next_token();
        if (t.kind == GanttTokenKind::line_end || t.kind == GanttTokenKind::end_of_text) return;
        // The loop keeps consuming after the report, so a tail gives one warning however many
        // tokens it has. Comments are passed over, so a statement followed only by a comment gives
        // none.
        if (t.kind == GanttTokenKind::comment || reported) continue;
        diagnose_unread_rest(t);
        reported = true;
    }
}

// Tells a comment on a line of its own from one that trails a statement.
bool GanttPumlParser::has_code_before(const GanttToken& token) const {
    const std::string_view line = line_text(token.line);
    // Columns count from 1, so a token at column 5 has 4 characters before it. Column 1 or less
    // leaves an empty prefix and the answer is false.
    const std::size_t before = token.column > 1 ? static_cast<std::size_t>(token.column - 1) : 0;
    return line.substr(0, std::min(before, line.size())).find_first_not_of(" \t") != std::string_view::npos;
}

// Recovers the comment's text from the source. The end is taken from the tokenizer's current
// position, so call this right after reading the comment token and before asking for another.
std::string_view GanttPumlParser::block_comment_text(const GanttToken& token) const {
    const std::size_t start =
        lines.offset_of_line(static_cast<std::size_t>(token.line)) + static_cast<std::size_t>(token.column - 1);
    const std::size_t end = tokenizer.position();
    if (start < end && end <= text.size()) {
        const std::string_view span = text.substr(start, end - start);
        // At least four characters are needed because in "/'/" the opening and the closing mark
        // would share one quote. "/'ab'/" has 6 characters, so 2 are kept from index 2, giving
        // "ab"; anything unclosed falls back to the token's own text.
        if (span.size() > 3 && span.ends_with("'/")) return span.substr(2, span.size() - 4);
    }
    return token.text;
}

void GanttPumlParser::skip_block_lines(const BlockLines& block) { skip_to_offset(block.next); }

std::size_t GanttPumlParser::next_line_offset(int line) const {
    return lines.offset_of_line(static_cast<std::size_t>(line) + 1);
}

// Moves by whole lines, so an offset inside a line leaves the tokenizer after that line. An offset
// already passed changes nothing.
void GanttPumlParser::skip_to_offset(std::size_t offset) {
    while (!tokenizer.at_end() && tokenizer.position() < offset) tokenizer.take_line();
}

// Expects a non-empty statement, since failures are reported at its first token. Until a date has
// been read, each exit leaves project_start as it was.
void GanttPumlParser::read_project(const GanttStatement& s) {
    std::size_t i = 1;
    while (i < s.size() && !is_word(s[i], "starts")) ++i;
    if (i >= s.size()) return report_unread_statement(s.front());
    ++i;
    if (i >= s.size()) return report_unread_statement(s.front());
    if (is_word(s[i], "on") || is_word(s[i], "at")) {
        ++i;
        if (i >= s.size()) return report_unread_statement(s.front());
    }
    // "the" introduces a date in words unless a numeric date follows it, in which case it is a
    // filler skipped further down. Looking one token ahead here also guarantees that the skip
    // lands on an existing token.
    if (is_word(s[i], "the") && !(i + 1 < s.size() && is_date_like(s[i + 1].text))) {
        const auto date = diagram::gantt::parse_named_month_date(join_token_texts(s, i));
        if (!date) return report_unread_statement(s.front());
        result.model.project_start = diagram::gantt::format_iso_date(*date);
        // A date in words counts as five tokens, as in "the 20th of september 2018". With "the" at
        // index 3, the token at index 8 is the first one reported as unread.
        if (i + 5 < s.size()) diagnose_unread_rest(s[i + 5]);
        return;
    }
    if (is_word(s[i], "the")) ++i;
    if (!is_date_like(s[i].text)) return report_unread_statement(s.front());
    result.model.project_start = normalise_date(s[i].text);
    if (i + 1 < s.size()) diagnose_unread_rest(s[i + 1]);
}

}  // namespace diagram::parser::plantuml
