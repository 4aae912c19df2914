/*
 * Turns parts of a Gantt diagram into short texts and statement keys, and records which source
 * lines those statements and the kept lines came from. The statement builders pair a text with a
 * key that is either derived from the text or taken from the model entry. GanttTextRecorder
 * collects key spans and kept lines as they are reported, and its hand_over sorts the spans, moves
 * both collections to the caller and leaves the recorder empty.
 */
#include "diagram/gantt/gantt_text.hpp"

#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/gantt/gantt_model.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/statement_keys.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace diagram::gantt {
namespace {

// The position is the weekday number used here, with Sunday as 0, so reordering the names would
// change what weekday_index and weekday_name mean.
constexpr std::array<std::string_view, 7> kWeekdays{"sunday",   "monday", "tuesday", "wednesday",
                                                    "thursday", "friday", "saturday"};

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The largest 64-bit value has 20 digits, so the conversion fits the buffer and its error code
// needs no test.
std::string numbered(std::string_view prefix, std::uint64_t n) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    std::string out(prefix);
    out.append(digits, r.ptr);
    return out;
}

}  // namespace

std::span<const std::string_view, 7> weekday_names() noexcept { return kWeekdays; }

// Upper and lower case are treated alike, so "Friday" gives 5. The result -1 means no match and is
// what parse_exclusion tests for.
std::int32_t weekday_index(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
        if (parser::iequals_ascii(name, kWeekdays[i])) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Tries the readings from the narrowest to the widest, and a word that fits none is kept as Other,
// so parsing has no failure result.
GanttExclusion parse_exclusion(std::string_view word) {
    GanttExclusion out;
    if (parser::iequals_ascii(word, "weekends")) {
        out.kind = GanttExclusionKind::Weekends;
        return out;
    }
    if (const std::int32_t day = weekday_index(word); day >= 0) {
        out.kind = GanttExclusionKind::Weekday;
        out.weekday = day;
        return out;
    }
    // Only the shape is tested: ten characters, hyphens at positions 4 and 7, digits elsewhere.
    // "2024-01-05" passes, while "2024-1-5" has eight characters and ends up as Other.
    bool date = word.size() == 10;
    for (std::size_t i = 0; date && i < word.size(); ++i) {
        date = (i == 4 || i == 7) ? word[i] == '-' : is_digit(word[i]);
    }
    if (date) {
        out.kind = GanttExclusionKind::Date;
        out.date = std::string(word);
        return out;
    }
    out.kind = GanttExclusionKind::Other;
    out.text = std::string(word);
    return out;
}

// The reverse of parse_exclusion, except that keywords come back in lower case: "FRIDAY" was
// stored as day 5 and returns as "friday". Dates and other words keep their spelling.
std::string day_spec_text(const GanttExclusion& exclusion) {
    switch (exclusion.kind) {
        case GanttExclusionKind::Weekends: return "weekends";
        case GanttExclusionKind::Weekday: return std::string(weekday_name(exclusion.weekday));
        case GanttExclusionKind::Date: return exclusion.date;
        case GanttExclusionKind::Other: break;
    }
    return exclusion.text;
}

std::string_view weekday_name(std::int32_t day) noexcept {
    // A day outside 0 to 6 reads as Monday, index 1, which also keeps the array access below
    // within bounds.
    if (day < 0 || day > 6) return kWeekdays[1];
    return kWeekdays[static_cast<std::size_t>(day)];
}

std::string task_id(std::uint64_t n) { return numbered("t", n); }
std::string section_id(std::uint64_t n) { return numbered("s", n); }
// The prefix differs from that of task_id: number 3 gives the name "task3" but the id "t3".
std::string mermaid_default_task_name(std::uint64_t n) { return numbered("task", n); }

std::string today_colour_key() { return text::setting_key("today:colour"); }
std::string style_block_key(std::uint64_t n) { return text::setting_key(numbered("<style>", n)); }

// The key is built in its own statement because the text is moved away on the next line. Within a
// single call the argument order is unspecified, and the key could be read from a string already
// moved from.
text::Statement setting_statement(std::string text) {
    std::string key = text::gantt_setting_key(text);
    return text::Statement(gantt_statement_kind::setting, std::move(key), std::move(text));
}

// The key comes from the task and not from the text, so rewording the statement leaves its key
// unchanged.
text::Statement task_statement(const GanttTask& task, std::string text) {
    return text::Statement(gantt_statement_kind::task, text::task_key(task.key), std::move(text));
}

text::Statement section_statement(const GanttSection& section, std::string text) {
    return text::Statement(gantt_statement_kind::section, text::section_key(section.key), std::move(text));
}

// Keeps six significant digits and drops trailing zeros: 2.0 gives "2", 1.5 gives "1.5" and
// 1234567 gives "1.23457e+06".
std::string format_number(double value) {
    // to_chars ignores the locale, where "%g" would write "1,5" under a
    // decimal-comma locale.
    char digits[32];  // "-1.23457e+308" at most
    const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    return std::string(digits, r.ptr);
}

// Empty entries still get their separators: "a", "" and "b" joined with "," give "a,,b". An empty
// list gives an empty string.
std::string join_texts(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out.append(separator);
        out += texts[i];
    }
    return out;
}

// Case carries meaning here, since "m" is a minute and "M" a month.
std::string_view time_unit_letter(DurationUnit unit) noexcept {
    switch (unit) {
        case DurationUnit::Millisecond: return "ms";
        case DurationUnit::Second: return "s";
        case DurationUnit::Minute: return "m";
        case DurationUnit::Hour: return "h";
        case DurationUnit::Day: return "d";
        case DurationUnit::Week: return "w";
        case DurationUnit::Month: return "M";
        case DurationUnit::Year: return "y";
    }
    return "d";
}

// Months and years vary in length, so they have no value and the caller must handle them by the
// calendar. A week is 7 times 86400000, which is 604800000.
std::optional<double> time_unit_milliseconds(DurationUnit unit) noexcept {
    switch (unit) {
        case DurationUnit::Millisecond: return 1.0;
        case DurationUnit::Second: return 1000.0;
        case DurationUnit::Minute: return 60000.0;
        case DurationUnit::Hour: return 3600000.0;
        case DurationUnit::Day: return 86400000.0;
        case DurationUnit::Week: return 604800000.0;
        case DurationUnit::Month:
        case DurationUnit::Year: break;
    }
    return std::nullopt;
}

// A line of zero or less, or an empty key, records nothing and leaves the caller's key as it was.
// Otherwise the key is cleared after the move, so the caller can refill the same string.
void GanttTextRecorder::add_key(int line, std::string&& key) {
    if (line <= 0 || key.empty()) return;
    keys.spans.push_back(text::statement_span(line, line, std::move(key)));
    key.clear();
}

// Differs from add_key only in the final true passed to statement_span, the same flag
// add_block_keys sets on a block's closing line.
void GanttTextRecorder::add_end_key(int line, std::string&& key) {
    if (line <= 0 || key.empty()) return;
    keys.spans.push_back(text::statement_span(line, line, std::move(key), {}, true));
    key.clear();
}

void GanttTextRecorder::add_block_keys(int first_line, int end_line, std::string&& key) {
    if (first_line <= 0 || key.empty()) return;
    // Without a later closing line the block shrinks to one ordinary span, and add_key does the
    // clearing of the key.
    if (end_line <= first_line) {
        add_key(first_line, std::move(key));
        return;
    }
    // The key is copied here because the closing span still needs it.
    keys.spans.push_back(text::statement_span(first_line, end_line - 1, key));
    keys.spans.push_back(text::statement_span(end_line, end_line, std::move(key), {}, true));
    key.clear();
}

void GanttTextRecorder::keep_comment_line(int line, std::string_view text, bool trailing) {
    text::TriviaLine kept;
    kept.line = line;
    kept.text = std::string(text);
    kept.kind = text::kKeptComment;
    kept.statement_bound = trailing;
    kept_lines.push_back(std::move(kept));
}

// Drops the indentation but keeps a blank line as an empty text, so its position is not lost. The
// dialect is stored along with it, which keep_comment_line does not do.
void GanttTextRecorder::keep_verbatim_line(int line, std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    text::TriviaLine kept;
    kept.line = line;
    kept.text = first == std::string_view::npos ? std::string() : std::string(text.substr(first));
    kept.kind = text::kKeptVerbatim;
    kept.dialect = dialect;
    kept_lines.push_back(std::move(kept));
}

void GanttTextRecorder::keep_block_lines(int first_line, std::string_view text) {
    std::vector<text::TriviaLine> lines = text::split_trivia_lines(first_line, text);
    kept_lines.insert(kept_lines.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

// Searches from the newest entry and stops at the first smaller line number, so it relies on lines
// being kept in ascending order. An entry of another kind on the same line does not end the
// search.
bool GanttTextRecorder::has_verbatim_line(int line) const noexcept {
    for (auto it = kept_lines.rbegin(); it != kept_lines.rend(); ++it) {
        if (it->line < line) return false;
        if (it->line == line && it->kind == text::kKeptVerbatim) return true;
    }
    return false;
}

void GanttTextRecorder::hand_over(text::StatementKeyMap& keys_out, std::vector<text::TriviaLine>& lines_out) {
    // Spans can be recorded out of order, as a block's closing span is added together with its
    // body. The stable sort keeps spans that start on the same line in the order they were
    // recorded.
    std::stable_sort(keys.spans.begin(), keys.spans.end(),
                     [](const text::StatementSpan& a, const text::StatementSpan& b) { return a.first_line < b.first_line; });
    keys_out = std::move(keys);
    lines_out = std::move(kept_lines);
    // A moved-from object has no specified content, so both members are reset before further use.
    keys = {};
    kept_lines.clear();
}

}  // namespace diagram::gantt

namespace diagram::text {
namespace {

// Settings starting with one of these words are keyed by that word alone, so "title A" and "title
// B" share a key. The entries must be lower case, as the words are lowered before the lookup.
constexpr std::array<std::string_view, 15> kSettingWords{
    "today",      "weeks",      "title",      "footer",      "project",     "weekday",      "topaxis",          "language",
    "printscale", "dateformat", "axisformat", "todaymarker", "displaymode", "tickinterval", "inclusiveenddates"};

// A date-like word rewritten as YYYY-MM-DD: day first when four digits end a
// word whose first separator is not at 4; no value when it does not read.
std::optional<std::string> normalised_date_word(std::string_view word) {
    if (word.empty() || word[0] < '0' || word[0] > '9') return std::nullopt;
    if (word.find_first_not_of("0123456789-/") != std::string_view::npos) return std::nullopt;
    const std::size_t first = word.find_first_of("-/");
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t last = word.find_last_of("-/");
    // A distance of 5 means the last separator plus four characters. In "31/12/2024" the first
    // separator is at 2 and the last at 5 of 10, so the day comes first; in "2024/1/5" the first
    // is at 4, so the year does.
    const bool day_first = first != 4 && word.size() - last == 5;
    const auto date = gantt::parse_date_by_pattern(word, day_first ? "DD-MM-YYYY" : "YYYY-MM-DD");
    if (!date) return std::nullopt;
    return gantt::format_iso_date(*date);
}

}  // namespace

// Reduces a setting line to a key that ignores letter case, the amount of blank space and the way
// a date is written. A blank line gives an empty key, which the recorder then skips.
std::string gantt_setting_key(std::string_view line) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        const std::string_view word = line.substr(i, j - i);
        if (auto date = normalised_date_word(word)) {
            words.push_back(std::move(*date));
        } else {
            words.push_back(parser::to_lower_ascii(word));
        }
        i = j;
    }
    if (words.empty()) return {};
    if (std::find(kSettingWords.begin(), kSettingWords.end(), words[0]) != kSettingWords.end()) {
        return setting_key(words[0]);
    }
    std::string body;
    for (const std::string& w : words) {
        if (!body.empty()) body.push_back(' ');
        body += w;
        // What follows these words is the value and stays out of the key: "Saturday are colored in
        // red" is keyed as "saturday are colored", so a new colour replaces the old one under the
        // same key.
        if (w == "colored" || w == "named") break;
    }
    return setting_key(body);
}

}  // namespace diagram::text
