/*
 * Turns the dates, durations, day numbers and labels of a Gantt chart into text in one of eight
 * languages, with English for any other code. The wording sits in a constant table; the lookup by
 * language code picks one entry, and the functions copy pieces of it into new strings. The cells
 * and headers of the task table build on the date, duration and label functions. Nothing here
 * changes state, so calls may come in any order. A new language needs a table entry, and a branch
 * in month_day_text unless the English order fits.
 */
#include "layout/gantt/puml_texts.hpp"

#include "diagram/gantt/gantt_dates.hpp"

#include <array>

namespace diagram::layout::gantt::puml {
namespace {

using Twelve = std::array<std::string_view, 12>;

// One unit's forms; an empty form is one the language does not use.
struct UnitForms {
    // Goes with a count of one, or with any count in a language that leaves the other two empty.
    std::string_view one;
    std::string_view other;
    std::string_view few;
};

// The functions below pick array entries by fixed index, so a shifted entry gives wrong text
// without an error.
struct CalendarLanguage {
    std::string_view code;
    Twelve short_months;
    Twelve full_months;
    std::array<std::string_view, 7> weekdays;  // Monday first
    std::array<std::string_view, 8> labels;    // indexed by CalendarLabel
    // When true, a number and its unit are joined without a space, as in 3日 against 3 days.
    bool compact;
    std::array<UnitForms, 4> units;  // day, hour, minute, second
};

// English must stay first, since find_calendar_language falls back to entry 0.
const std::array<CalendarLanguage, 8> kLanguages{{
    {"en",
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
      "December"},
     {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"},
     {"Task", "Start", "End", "Duration", "Day ", "", "none", ", "},
     false,
     {{{"day", "days", ""}, {"hour", "hours", ""}, {"minute", "minutes", ""}, {"second", "seconds", ""}}}},
    {"de",
     {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
     {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
      "Dezember"},
     {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
     {"Aufgabe", "Start", "Ende", "Dauer", "Tag ", "", "keine", ", "},
     false,
     {{{"Tag", "Tage", ""}, {"Stunde", "Stunden", ""}, {"Minute", "Minuten", ""}, {"Sekunde", "Sekunden", ""}}}},
    {"es",
     {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"},
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre",
      "diciembre"},
     {"lu", "ma", "mi", "ju", "vi", "sá", "do"},
     {"Tarea", "Inicio", "Fin", "Duración", "Día ", "", "ninguna", ", "},
     false,
     {{{"día", "días", ""}, {"hora", "horas", ""}, {"minuto", "minutos", ""}, {"segundo", "segundos", ""}}}},
    {"fr",
     {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."},
     {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre",
      "décembre"},
     {"lu", "ma", "me", "je", "ve", "sa", "di"},
     {"Tâche", "Début", "Fin", "Durée", "Jour ", "", "aucune", ", "},
     false,
     {{{"jour", "jours", ""}, {"heure", "heures", ""}, {"minute", "minutes", ""}, {"seconde", "secondes", ""}}}},
    {"ja",
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"月", "火", "水", "木", "金", "土", "日"},
     {"タスク", "開始", "終了", "期間", "", "日目", "なし", ""},
     true,
     {{{"日", "", ""}, {"時間", "", ""}, {"分", "", ""}, {"秒", "", ""}}}},
    {"ko",
     {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
     {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
     {"월", "화", "수", "목", "금", "토", "일"},
     {"작업", "시작", "끝", "기간", "", "일째", "없음", ", "},
     true,
     {{{"일", "", ""}, {"시간", "", ""}, {"분", "", ""}, {"초", "", ""}}}},
    {"ru",
     {"янв.", "февр.", "март", "апр.", "май", "июнь", "июль", "авг.", "сент.", "окт.", "нояб.", "дек."},
     {"январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август", "сентябрь", "октябрь", "ноябрь",
      "декабрь"},
     {"пн", "вт", "ср", "чт", "пт", "сб", "вс"},
     {"Задача", "Начало", "Окончание", "Длительность", "День ", "", "нет", ", "},
     false,
     {{{"день", "дней", "дня"}, {"час", "часов", "часа"}, {"минута", "минут", "минуты"},
       {"секунда", "секунд", "секунды"}}}},
    {"zh",
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
     {"周一", "周二", "周三", "周四", "周五", "周六", "周日"},
     {"任务", "开始", "结束", "持续时间", "第", "天", "无", ""},
     true,
     {{{"天", "", ""}, {"小时", "", ""}, {"分钟", "", ""}, {"秒", "", ""}}}},
}};

// The match is exact, so DE, a longer tag such as de-AT and an empty code all get English, and
// callers need no error path.
const CalendarLanguage& find_calendar_language(std::string_view code) {
    for (const CalendarLanguage& l : kLanguages) {
        if (code.size() == 2 && code == l.code) return l;
    }
    return kLanguages[0];
}

// An empty second form means that the unit never changes, as in Japanese, Korean and Chinese. A
// filled third form selects the Russian rules; otherwise a count of one differs from the rest.
std::string_view unit_form(const UnitForms& forms, std::int64_t n) {
    if (forms.other.empty()) return forms.one;
    if (!forms.few.empty()) {
        // The last digit decides, except in the teens: 21 takes the first form, while 11 falls
        // through to the last return.
        if (n % 10 == 1 && n % 100 != 11) return forms.one;
        // 22 to 24 take this form but 12 to 14 do not, since 12 % 100 is neither below 12 nor
        // above 14.
        if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return forms.few;
        return forms.other;
    }
    return n == 1 ? forms.one : forms.other;
}

// Months count from 1. Adding 1200, a multiple of 12, keeps the index from going negative for
// months down to -1199, so 0 gives December and 13 gives January.
std::string month_at(const Twelve& names, std::int32_t month) {
    return std::string(names[static_cast<std::size_t>((month - 1 + 1200) % 12)]);
}

}  // namespace

// Writes the non-zero parts, largest first. 90,060 seconds splits into 1, 1, 1 and 0, giving "1
// day, 1 hour, 1 minute" in English and 1日1時間1分 in Japanese.
std::string duration_text(std::string_view language, std::int64_t seconds) {
    const CalendarLanguage& l = find_calendar_language(language);
    // Past this test at least one part is positive, so the text below cannot end up empty.
    if (seconds < 1) return std::string(l.labels[6]);
    // The order must match that of the units array, which is read with the same index.
    const std::array<std::int64_t, 4> parts{seconds / 86'400, seconds % 86'400 / 3'600, seconds % 3'600 / 60,
                                            seconds % 60};
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::int64_t n = parts[i];
        if (n < 1) continue;
        // Testing the text so far, not the index, keeps a separator from coming first when larger
        // parts were skipped.
        if (!out.empty()) out += l.labels[7];
        out += std::to_string(n);
        if (!l.compact) out += ' ';
        out += unit_form(l.units[i], n);
    }
    return out;
}

// The number stands between a prefix and a suffix, either of which may be empty: Day 3, 3日目, 第3天.
std::string day_number_text(std::string_view language, std::int32_t day) {
    const CalendarLanguage& l = find_calendar_language(language);
    return std::string(l.labels[4]) + std::to_string(day) + std::string(l.labels[5]);
}

// 3 May becomes "3. Mai" in German, 5月3日 in Chinese and "May 3" in English. The tests use the code
// of the entry found, not the argument, so an unknown language reaches the last line with English
// names.
std::string month_day_text(std::string_view language, std::int32_t month, std::int32_t day) {
    const CalendarLanguage& l = find_calendar_language(language);
    const std::string d = std::to_string(day);
    const std::string m = month_at(l.short_months, month);
    if (l.code == "de") return d + ". " + m;
    if (l.code == "es") return d + " de " + m;
    if (l.code == "fr") return d + " " + m;
    if (l.code == "ja") return m + "/" + d + "日";
    if (l.code == "ko") return m + " " + d + "일";
    if (l.code == "ru") return d + " " + month_at(l.full_months, month);
    if (l.code == "zh") return m + d + "日";
    return m + " " + d;
}

std::string two_digit_text(std::int64_t value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

// Gives a calendar date when the schedule has a project start, otherwise a day number. The time
// follows on request, unless the moment is exactly midnight.
std::string date_label_text(const diagram::gantt::GanttDiagramModel& model, const PumlSchedule& schedule,
                            std::int64_t moment, bool with_time) {
    const diagram::gantt::CivilDateTime c = diagram::gantt::to_civil(moment);
    const std::int64_t day_start = day_of(moment);
    // Day numbers start at 1, hence the + 1: a moment two days after the start day gives 2 + 1 =
    // 3.
    std::string out = schedule.has_project_start
                          ? month_day_text(model.language, c.month, c.day)
                          : day_number_text(model.language,
                                            static_cast<std::int32_t>((day_start - project_start_day(model)) / kDayMs + 1));
    if (with_time && moment != day_start) {
        out += ' ' + two_digit_text(c.hour) + ':' + two_digit_text(c.minute);
        // Seconds appear only when set: 09:05:00 prints as 09:05, but 09:05:30 in full.
        if (c.second != 0) out += ':' + two_digit_text(c.second);
    }
    return out;
}

std::string column_cell_text(const diagram::gantt::GanttDiagramModel& model, const PumlSchedule& schedule,
                             TaskColumn column, const diagram::gantt::GanttTask& task, const TaskSpan& span) {
    switch (column) {
        case TaskColumn::Task: return task.label;
        case TaskColumn::Start: return date_label_text(model, schedule, span.start, true);
        case TaskColumn::End:
            // The end is exclusive, so one at midnight belongs to the day before. Taking off 1000
            // ms moves it there: a span ending on 4 May at 00:00 shows 3 May, without a time.
            if (span.end % kDayMs == 0) return date_label_text(model, schedule, span.end - 1000, false);
            return date_label_text(model, schedule, span.end, true);
        // Span moments are in milliseconds; the division drops any part of a second.
        case TaskColumn::Duration: return duration_text(model.language, (span.end - span.start) / 1000);
    }
    return {};
}

// The cast needs each column to have the same numeric value as its label, so reordering one enum
// means reordering the other and the label arrays.
std::string column_header_text(const diagram::gantt::GanttDiagramModel& model, TaskColumn column) {
    return calendar_label_text(model.language, static_cast<CalendarLabel>(column));
}

std::string month_abbrev_text(std::string_view language, std::int32_t month) {
    return month_at(find_calendar_language(language).short_months, month);
}

std::string month_name_text(std::string_view language, std::int32_t month) {
    return month_at(find_calendar_language(language).full_months, month);
}

// Sunday is 0 but the table starts on Monday, so the index shifts by 6: 0 gives 6 and 1 gives 0.
// The second + 7 brings negative input back into range, so -1 gives 5, Saturday.
std::string weekday_abbrev_text(std::string_view language, std::int32_t weekday) {
    return std::string(find_calendar_language(language).weekdays[static_cast<std::size_t>(((weekday + 6) % 7 + 7) % 7)]);
}

// A label past the end of the array gives an empty string instead of a read out of bounds.
std::string calendar_label_text(std::string_view language, CalendarLabel label) {
    const auto index = static_cast<std::size_t>(label);
    const CalendarLanguage& l = find_calendar_language(language);
    return index < l.labels.size() ? std::string(l.labels[index]) : std::string();
}

}  // namespace diagram::layout::gantt::puml
