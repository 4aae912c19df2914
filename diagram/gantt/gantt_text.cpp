#include "diagram/gantt/gantt_text.hpp"

#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/statement_keys.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace diagram::gantt {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays{"sunday",   "monday", "tuesday", "wednesday",
                                                    "thursday", "friday", "saturday"};

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

std::string numbered(std::string_view prefix, std::uint64_t n) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    std::string out(prefix);
    out.append(digits, r.ptr);
    return out;
}

}  // namespace

std::int32_t weekday_index(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
        if (parser::iequals_ascii(name, kWeekdays[i])) return static_cast<std::int32_t>(i);
    }
    return -1;
}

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

std::string task_id(std::uint64_t n) { return numbered("t", n); }
std::string section_id(std::uint64_t n) { return numbered("s", n); }
std::string mermaid_default_task_name(std::uint64_t n) { return numbered("task", n); }

void GanttTextRecorder::add_key(int line, std::string key) {
    if (line <= 0 || key.empty()) return;
    text::StatementSpan span;
    span.first_line = line;
    span.last_line = line;
    span.key = key;
    span.read_key = std::move(key);
    keys.spans.push_back(std::move(span));
}

void GanttTextRecorder::keep_comment_line(int line, std::string_view text, bool trailing) {
    text::TriviaLine kept;
    kept.line = line;
    kept.text = std::string(text);
    kept.kind = text::kKeptComment;
    kept.statement_bound = trailing;
    kept_lines.push_back(std::move(kept));
}

void GanttTextRecorder::keep_verbatim_line(int line, std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    text::TriviaLine kept;
    kept.line = line;
    kept.text = first == std::string_view::npos ? std::string() : std::string(text.substr(first));
    kept.kind = text::kKeptVerbatim;
    kept.dialect = dialect;
    kept_lines.push_back(std::move(kept));
}

void GanttTextRecorder::hand_over(text::StatementKeyMap& keys_out, std::vector<text::TriviaLine>& lines_out) {
    std::stable_sort(keys.spans.begin(), keys.spans.end(),
                     [](const text::StatementSpan& a, const text::StatementSpan& b) { return a.first_line < b.first_line; });
    keys_out = std::move(keys);
    lines_out = std::move(kept_lines);
    keys = {};
    kept_lines.clear();
}

}  // namespace diagram::gantt

namespace diagram::text {
namespace {

constexpr std::array<std::string_view, 15> kSettingWords{
    "today",      "weeks",      "title",      "footer",      "project",     "weekday",      "topaxis",          "language",
    "printscale", "dateformat", "axisformat", "todaymarker", "displaymode", "tickinterval", "inclusiveenddates"};

// A date-like word rewritten as YYYY-MM-DD: its digit runs taken as year,
// month and day (day first when four digits end a word whose first separator
// is not at 4); no value when it does not read so.
std::optional<std::string> normalised_date_word(std::string_view word) {
    if (word.empty() || word[0] < '0' || word[0] > '9') return std::nullopt;
    if (word.find_first_not_of("0123456789-/") != std::string_view::npos) return std::nullopt;
    const std::size_t first = word.find_first_of("-/");
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t last = word.find_last_of("-/");
    const bool day_first = first != 4 && word.size() - last == 5;
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i < word.size();) {
        if (word[i] < '0' || word[i] > '9') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < word.size() && word[j] >= '0' && word[j] <= '9') ++j;
        std::uint32_t v = 0;
        if (std::from_chars(word.data() + i, word.data() + j, v).ec != std::errc()) v = 0;
        numbers.push_back(v);
        i = j;
    }
    if (numbers.size() < 3) return std::nullopt;
    std::uint32_t year = day_first ? numbers[2] : numbers[0];
    const std::uint32_t month = numbers[1];
    const std::uint32_t day = day_first ? numbers[0] : numbers[2];
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
    if (year < 100) year += 2000;
    return gantt::pad_number(year, 4, '0') + '-' + gantt::pad_number(month, 2, '0') + '-' +
           gantt::pad_number(day, 2, '0');
}

}  // namespace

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
        if (w == "colored" || w == "named") break;
    }
    return setting_key(body);
}

}  // namespace diagram::text
