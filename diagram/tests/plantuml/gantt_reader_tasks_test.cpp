/*
 * Feeds short gantt statements to the PlantUML reader and compares the stored tasks, diagnostics
 * and statement keys with literal text. read() wraps a body in start and end marks, and helpers
 * flatten the result into strings that leave out unset fields. Sequence numbers are left out of
 * those strings too and have a test of their own. Later tests send the model through the writer
 * and back, and repeat date cases under other host settings.
 */
#include "diagram/plantuml/gantt_reader.hpp"

#include "diagram/plantuml/gantt_writer.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/writer_core.hpp"

#include "../support/host_settings.hpp"
#include "diagram/text/statement_keys.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
namespace gantt = diagram::gantt;

pu::PumlGanttParseResult read(std::string_view body) {
    return pu::parse_plantuml_gantt("@startgantt\n" + std::string(body) + "\n@endgantt\n");
}

std::string unit_text(gantt::DurationUnit unit) {
    // Indexed by the enumerator's value, so the order must match DurationUnit and a unit added to
    // the enum needs an entry here.
    static constexpr std::string_view kUnits[] = {"ms", "s", "min", "h", "d", "w", "mo", "y"};
    return std::string(kUnits[static_cast<int>(unit)]);
}

// "start<-A.end" for a dependency, with its offsets and marks when set.
std::string dependency_text(const gantt::GanttDependency& d) {
    // The end being constrained comes first, then the point it hangs on, then the offsets that are
    // not zero. "starts 1 week and 2 days before [A]'s start" gives "start<-A.start,d=-2,w=-1".
    std::string out = d.constrains == gantt::ConstrainedEnd::End ? "end<-" : "start<-";
    // An empty task name stands for the project start, so "D+10" prints as "start<-project,d=10".
    out += d.task.empty() ? std::string("project") : d.task + (d.at_end ? ".end" : ".start");
    if (d.days != 0) out += ",d=" + std::to_string(d.days);
    if (d.weeks != 0) out += ",w=" + std::to_string(d.weeks);
    if (d.working_days) out += ",working";
    if (!d.link_style.empty()) out += ",style=" + d.link_style;
    if (d.happens) out += ",happens";
    return out;
}

// What the reader stored in a task, in a fixed order; sequence numbers left out.
std::string task_text(const gantt::GanttTask& t) {
    std::vector<std::string> parts;
    // Label and id differ when an alias was given: "[A] as [B]" has id B and prints "label=A".
    if (t.label != t.id) parts.push_back("label=" + t.label);
    if (t.milestone()) parts.push_back("milestone");
    // The start kind shows which form was set last. Dependencies are printed whatever the kind, so
    // a task can show a date and still list the tasks it was tied to.
    if (t.start_kind == gantt::TaskStartKind::Date) parts.push_back("starts=" + t.start_text);
    if (t.start_kind == gantt::TaskStartKind::AfterTasks) parts.push_back("starts=after");
    if (t.end_kind == gantt::TaskEndKind::Date) parts.push_back("ends=" + t.end_text);
    if (!t.duration.empty()) {
        std::string lasts = "lasts=";
        for (std::size_t i = 0; i < t.duration.size(); ++i) {
            if (i > 0) lasts += "+";
            // The amount is printed as a whole number, so a fraction would not show here.
            // Fractional durations are covered through their diagnostics instead.
            lasts += std::to_string(static_cast<long long>(t.duration[i].amount)) + unit_text(t.duration[i].unit);
        }
        parts.push_back(lasts);
    }
    for (const auto& d : t.dependencies) parts.push_back(dependency_text(d));
    // -1 means that no completion was given, which keeps "is 0%" visible as "done=0".
    if (t.completion != -1) parts.push_back("done=" + std::to_string(t.completion));
    if (!t.colour.empty()) parts.push_back("colour=" + t.colour);
    if (t.deleted) parts.push_back("deleted");
    for (const auto& r : t.resources) parts.push_back("on=" + r.resource + ":" + std::to_string(r.load_percent));
    for (const auto& l : t.links) parts.push_back("link=" + l.url);
    for (const auto& p : t.pauses) parts.push_back("pause=" + p.day);
    if (!t.same_row_as.empty()) parts.push_back("row=" + t.same_row_as);
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

// "line:column kind: message" for each diagnostic.
std::vector<std::string> diagnostics_of(const pu::PumlGanttParseResult& r) {
    std::vector<std::string> out;
    for (const auto& d : r.diagnostics) {
        out.push_back(std::to_string(d.line) + ":" + std::to_string(d.column) + " " +
                      std::string(diagram::parser::parse_error_kind_name(d.kind)) + ": " + d.message);
    }
    return out;
}

// Builds the expected text for the first token a statement could not use. For a bracketed name the
// token is the name without brackets, while the column is that of the opening bracket.
std::string unread(int line, int column, std::string_view token) {
    return std::to_string(line) + ":" + std::to_string(column) + " partially-read: '" + std::string(token) +
           "' and what follows it are not read";
}

// "section name/key: task key id" for every task, in model order.
std::vector<std::string> task_places(const gantt::GanttDiagramModel& m) {
    // A task before the first heading has an empty section name and prints as "/s1: t1 A".
    std::vector<std::string> out;
    for (const auto& s : m.sections) {
        for (const auto& t : s.tasks) out.push_back(s.name + "/" + s.key + ": " + t.key + " " + t.id);
    }
    return out;
}

std::string task_named(const pu::PumlGanttParseResult& r, std::string_view name) {
    const gantt::GanttTask* t = r.model.find_task(name);
    return t == nullptr ? std::string("<none>") : task_text(*t);
}

// ---- declarations, aliases and "then" ----

TEST(GanttReaderTasks, DeclarationsAliasesAndThen) {
    struct Case {
        std::string_view name;
        std::string_view body;
        std::vector<std::string> places;
        std::vector<std::pair<std::string, std::string>> tasks;  // name, stored values
    };
    // An alias becomes the task's id, so after "[A] as [B]" a later "[A]" matches nothing and
    // creates a second task, t2. "then" links to the task created last, not the one mentioned
    // last: after A and B, a further line about A still chains C to B. It adds a link only when it
    // creates its task. A task stays in the section where it first appeared, and ids keep counting
    // across sections.
    const Case cases[] = {
        {"bare name", "[A]", {"/s1: t1 A"}, {{"A", ""}}},
        {"alias names the task",
         "[A] as [B]\n[B] lasts 2 days\n[A] lasts 3 days",
         {"/s1: t1 B", "/s1: t2 A"},
         {{"B", "label=A; lasts=2d"}, {"A", "lasts=3d"}}},
        {"empty alias", "[A] as []", {"/s1: t1 A"}, {{"A", ""}}},
        {"second mention keeps the first text", "[A] as [X]\n[B] as [X]", {"/s1: t1 X"}, {{"X", "label=A"}}},
        {"then chains to the task created before",
         "[A] lasts 1 day\nthen [B] lasts 2 days",
         {"/s1: t1 A", "/s1: t2 B"},
         {{"B", "starts=after; lasts=2d; start<-A.end"}}},
        {"then an existing task adds nothing",
         "[B] lasts 1 day\n[A] lasts 1 day\nthen [B] is 10%",
         {"/s1: t1 B", "/s1: t2 A"},
         {{"B", "lasts=1d; done=10"}}},
        {"then as the first task statement", "then [C]", {"/s1: t1 C"}, {{"C", ""}}},
        {"then with an alias",
         "[Design] as [D]\nthen [Build] as [B] lasts 2 days",
         {"/s1: t1 D", "/s1: t2 B"},
         {{"B", "label=Build; starts=after; lasts=2d; start<-D.end"}}},
        {"self successor stays one task", "[A] -> [A]", {"/s1: t1 A"}, {{"A", "starts=after; start<-A.end"}}},
        {"empty bracket names a task", "[] lasts 1 day", {"/s1: t1 "}, {{"", "lasts=1d"}}},
        {"then follows the last created, not the last named",
         "[A]\n[B]\n[A] lasts 1 day\nthen [C]",
         {"/s1: t1 A", "/s1: t2 B", "/s1: t3 C"},
         {{"C", "starts=after; start<-B.end"}}},
        {"ids count across sections",
         "[A]\n-- QA --\n[B]\n[A] is 5%\n[C]",
         {"/s1: t1 A", "QA/s2: t2 B", "QA/s2: t3 C"},
         {{"A", "done=5"}}},
        {"successor is declared where the statement stands",
         "[A] -> [B]\n-- Two --\n[A] -> [C]",
         {"/s1: t1 A", "/s1: t2 B", "Two/s2: t3 C"},
         {{"C", "starts=after; start<-A.end"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = read(c.body);
        EXPECT_EQ(task_places(r.model), c.places);
        // A case here must also read without a diagnostic, so a clause that is dropped but
        // reported cannot pass.
        EXPECT_TRUE(r.diagnostics.empty()) << ::testing::PrintToString(diagnostics_of(r));
        for (const auto& [name, values] : c.tasks) EXPECT_EQ(task_named(r, name), values) << name;
    }
}

// ---- what the verbs store ----

TEST(GanttReaderTasks, VerbValues) {
    struct Case {
        std::string_view body;
        std::string_view task;
        std::string_view values;
    };
    // A later duration, colour or completion replaces the earlier one, while resources, links and
    // pauses pile up, even for the same resource. In "[A] -> [B] lasts 2 days" the duration goes
    // to A, and in "[A] -> [B] -> [C]" both successors start at A's end. A resource load that is
    // missing or not a number counts as 100, and a completion above 100 is stored as given. Dates
    // are normalised, but a weekday after "pauses" keeps its spelling.
    const Case cases[] = {
        // durations
        {"[A] lasts 5 days", "A", "lasts=5d"},
        {"[A] requires 1 month and 2 weeks", "A", "lasts=1mo+2w"},
        {"[A] lasts 2 weeks and 3 days", "A", "lasts=2w+3d"},
        {"[A] lasts 3 hours and 30 minutes and 10 seconds and 5 ms", "A", "lasts=3h+30min+10s+5ms"},
        {"[A] lasts 5 days\n[A] requires 2 days", "A", "lasts=2d"},
        {"[A] lasts 3 days and is colored in Red", "A", "lasts=3d; colour=Red"},
        {"[A] lasts 3 days starts 2024-01-08 is 50% completed", "A", "starts=2024-01-08; lasts=3d; done=50"},
        {"[A] and and lasts 1 day", "A", "lasts=1d"},
        {"[A] ends 2024-02-01\n[A] lasts 2 days", "A", "ends=2024-02-01; lasts=2d"},
        // starts and ends
        {"[A] starts 2024-01-08", "A", "starts=2024-01-08"},
        {"[A] starts at 2024-01-08", "A", "starts=2024-01-08"},
        {"[A] starts 8/1/2024", "A", "starts=2024-01-08"},
        {"[A] starts 2024/1/8", "A", "starts=2024-01-08"},
        {"[A] starts 13/07/20", "A", "starts=2013-07-20"},
        {"[A] starts 2024-13-45", "A", "starts=2024-13-45"},
        {"[A] starts at [B]'s end", "A", "starts=after; start<-B.end"},
        {"[A] starts 2024-01-08\n[A] starts at [B]'s end", "A", "starts=after; start<-B.end"},
        {"[A] ends 2024-02-01", "A", "ends=2024-02-01"},
        {"[A] ends at [B]'s start", "A", "end<-B.start"},
        {"[A] ends 3 days after [B]'s end", "A", "end<-B.end,d=3"},
        // milestones
        {"[M] happens", "M", "milestone"},
        {"[M] happens on 2024-03-01", "M", "milestone; starts=2024-03-01"},
        {"[M] happens at [A]'s end and [B]'s end", "M",
         "milestone; starts=after; start<-A.end,happens; start<-B.end,happens"},
        {"[M] happens at [A]'s end and is colored in Red", "M",
         "milestone; starts=after; start<-A.end,happens; colour=Red"},
        {"[M] happens 2 days after [A]'s start", "M", "milestone; starts=after; start<-A.start,d=2,happens"},
        // spans
        {"[A] occurs from [B] to [C]", "A", "starts=after; start<-B.start; end<-C.end"},
        {"[A] occurs from [B]", "A", "starts=after; start<-B.start"},
        {"[A] occurs from to [C]", "A", "end<-C.end"},
        // successors
        {"[A] -> [B]", "B", "starts=after; start<-A.end"},
        {"[A] as [X]\n[X] -> [B]", "B", "starts=after; start<-X.end"},
        {"[A] -> [B] -> [C]", "C", "starts=after; start<-A.end"},
        {"[A] -> [B] lasts 2 days", "A", "lasts=2d"},
        {"[A] -> [B] lasts 2 days", "B", "starts=after; start<-A.end"},
        // "is"
        {"[A] is deleted", "A", "deleted"},
        {"[A] is colored in LightBlue", "A", "colour=LightBlue"},
        {"[A] is colored LightBlue", "A", "colour=LightBlue"},
        {"[A] is colored in Red/Green", "A", "colour=Red/Green"},
        {"[A] is colored in Red\n[A] is colored in Blue", "A", "colour=Blue"},
        {"[A] is 40% completed", "A", "done=40"},
        {"[A] is 40% complete", "A", "done=40"},
        {"[A] is 40%", "A", "done=40"},
        {"[A] is 0%", "A", "done=0"},
        {"[A] is 150%", "A", "done=150"},
        {"[A] is", "A", ""},
        // resources
        {"[A] on {Alice:50%}", "A", "on=Alice:50"},
        {"[A] on {Alice:50}", "A", "on=Alice:50"},
        {"[A] on {Alice:half}", "A", "on=Alice:100"},
        {"[A] on {Alice:}", "A", "on=Alice:100"},
        {"[A] on {Alice} {Bob}", "A", "on=Alice:100; on=Bob:100"},
        {"[A] on {Alice} and {Bob:25%} lasts 2 days", "A", "lasts=2d; on=Alice:100; on=Bob:25"},
        {"[A] on {Alice}\n[A] on {Alice:20%}", "A", "on=Alice:100; on=Alice:20"},
        // pauses
        {"[A] pauses on monday", "A", "pause=monday"},
        {"[A] pauses Monday", "A", "pause=Monday"},
        {"[A] pauses on 10/01/2024", "A", "pause=2024-01-10"},
        {"[A] pauses on monday and pauses on 2024-01-12", "A", "pause=monday; pause=2024-01-12"},
        // links
        {"[A] links to [[design notes]]", "A", "link=design notes"},
        {"[A] links [x]", "A", "link=x"},
        {"[A] links to [[x]]\n[A] links to [[y]]", "A", "link=x; link=y"},
        // shared row
        {"[A] displays on same row as [B]", "A", "row=B"},
        {"[A] displays [B]", "A", "row=B"},
        {"[A] displays on same row as [B] and is 5%", "A", "done=5; row=B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = read(c.body);
        // Values alone are compared here; the expected diagnostics have tests further down.
        EXPECT_EQ(task_named(r, c.task), c.values);
    }
}

// ---- time points, through "starts" ----

TEST(GanttReaderTasks, TimePoints) {
    struct Case {
        std::string_view point;
        std::string_view values;  // of task T
    };
    // A task without "'s end" or "'s start" means its end. Days and weeks stay in separate fields,
    // so "2 days and 1 week" is d=2,w=1, while months are turned into days at 30 each. Hours
    // amount to 0 days and a count without a unit is dropped, so neither leaves an offset. Large
    // counts stop at 2147483647 before "before" negates them, which gives -2147483647, a value
    // that still fits in 32 bits.
    const Case cases[] = {
        {"[A]'s end", "starts=after; start<-A.end"},
        {"[A]'s start", "starts=after; start<-A.start"},
        {"[A]", "starts=after; start<-A.end"},
        {"2 days after [A]'s end", "starts=after; start<-A.end,d=2"},
        {"1 week and 2 days before [A]'s start", "starts=after; start<-A.start,d=-2,w=-1"},
        {"3 working days after [A]'s end", "starts=after; start<-A.end,d=3,working"},
        {"2 months after [A]'s end", "starts=after; start<-A.end,d=60"},
        {"5 days after start", "starts=after; start<-project,d=5"},
        {"D+10", "starts=after; start<-project,d=10"},
        {"D-3", "starts=after; start<-project,d=-3"},
        {"D+0", "starts=after; start<-project"},
        {"[A]'s end with blue dotted link", "starts=after; start<-A.end,style=blue dotted"},
        {"[A] with link", "starts=after; start<-A.end"},
        {"3 days [A]'s end", "starts=after; start<-A.end,d=3"},
        {"3 hours after [A]'s end", "starts=after; start<-A.end"},
        {"5 after [A]'s end", "starts=after; start<-A.end"},
        {"2 days and 1 week after [A]'s end", "starts=after; start<-A.end,d=2,w=1"},
        // "before" negates counts of any size without wrapping
        {"2147483647 months before [A]'s end", "starts=after; start<-A.end,d=-2147483647"},
        {"2147483647 days and 2147483647 days after [A]'s end", "starts=after; start<-A.end,d=2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        const auto r = read("[T] starts " + std::string(c.point));
        EXPECT_EQ(task_named(r, "T"), c.values);
        // None of these points may cause a diagnostic, including those whose offset comes to
        // nothing.
        EXPECT_TRUE(r.diagnostics.empty()) << ::testing::PrintToString(diagnostics_of(r));
    }
}

// Points that do not read leave the task without a start and the rest to the
// verb loop, which reports the first token it cannot use.
TEST(GanttReaderTasks, TimePointsThatDoNotRead) {
    struct Case {
        std::string_view body;
        std::string_view values;
        std::vector<std::string> diagnostics;
    };
    // An offset without a point to count from is given up as a whole, so the report names its
    // first token, "3", or "at" when that stands before it. The "D" form needs the capital, a sign
    // and a plain count. After "[A]'s middle" the task itself was readable, so its end is used and
    // only "middle" at column 18 is reported. "with dotted" lacks the word "link" and is left
    // unread from "with" on.
    const Case cases[] = {
        {"[T] starts 3 days", "", {unread(1, 12, "3")}},
        {"[T] starts at 3 days", "", {unread(1, 12, "at")}},
        {"[T] starts 3 days 2 weeks after [A]'s end", "", {unread(1, 19, "2")}},
        {"[T] starts [A]'s middle", "starts=after; start<-A.end", {unread(1, 18, "middle")}},
        {"[T] starts [A] with dotted", "starts=after; start<-A.end", {unread(1, 16, "with")}},
        {"[T] starts d+3", "", {unread(1, 12, "d+3")}},
        {"[T] starts D3", "", {unread(1, 12, "D3")}},
        {"[T] starts D+3x", "", {unread(1, 12, "D+3x")}},
        {"[T] starts after", "", {unread(1, 12, "after")}},
        {"[T] ends 2 weeks before", "", {unread(1, 10, "2")}},
        {"[T] starts soon", "", {unread(1, 12, "soon")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The first line of the body is line 2 of the text.
        std::vector<std::string> expected;
        for (std::string d : c.diagnostics) expected.push_back("2" + d.substr(1));
        const auto r = read(c.body);
        EXPECT_EQ(task_named(r, "T"), c.values);
        EXPECT_EQ(diagnostics_of(r), expected);
    }
}

// ---- warnings ----

TEST(GanttReaderTasks, Diagnostics) {
    struct Case {
        std::string_view body;
        std::string_view task;
        std::string_view values;
        std::vector<std::string> diagnostics;  // line numbers counted in the body
    };
    // The report names the first token that could not be used, and values read before it stay.
    // When a verb's words run out, the last of them is named: "[A] links to" reports "to" at
    // column 11. A verb with nothing after it gives no diagnostic, as the case with six bare verbs
    // shows. Words are case-sensitive, so "Lasts" and "Deleted" are not understood. A failed
    // statement ends at its line, and the next one still applies.
    const Case cases[] = {
        {"[A] as", "A", "", {unread(1, 5, "as")}},
        {"[A] Lasts 5 days", "A", "", {unread(1, 5, "Lasts")}},
        {"[A] lasts 5 days [B]", "A", "lasts=5d", {unread(1, 18, "B")}},
        {"[A] lasts 1 day and [B]", "A", "lasts=1d", {unread(1, 21, "B")}},
        {"[A] is Deleted", "A", "", {unread(1, 8, "Deleted")}},
        {"[A] is colored in [X]", "A", "", {unread(1, 19, "X")}},
        {"[A] is colored", "A", "", {unread(1, 8, "colored")}},
        {"[A] is colored for [B]", "A", "", {unread(1, 8, "colored")}},
        {"[A] is colored in", "A", "", {unread(1, 16, "in")}},
        {"[A] is % lasts 2 days", "A", "", {unread(1, 8, "%")}},
        {"[A] is forty% lasts 2 days", "A", "", {unread(1, 8, "forty%")}},
        {"[A] is 99999999999%", "A", "", {unread(1, 8, "99999999999%")}},
        {"[A] pauses on holiday", "A", "", {unread(1, 15, "holiday")}},
        {"[A] pauses on 2024-01-10 and 2024-01-11", "A", "pause=2024-01-10", {unread(1, 30, "2024-01-11")}},
        {"[A] occurs to [C]", "A", "", {unread(1, 12, "to")}},
        {"[A] -> soon", "A", "", {unread(1, 8, "soon")}},
        {"[A] on Alice", "A", "", {unread(1, 8, "Alice")}},
        {"[A] links to nowhere", "A", "", {unread(1, 14, "nowhere")}},
        {"[A] {Bob}", "A", "", {unread(1, 5, "Bob")}},
        {"[A] is 5% and is 7% then", "A", "done=7", {unread(1, 21, "then")}},
        // verbs whose words run out before they give a value
        {"[A] displays on same row", "A", "", {unread(1, 14, "on")}},
        {"[A] links to", "A", "", {unread(1, 11, "to")}},
        {"[A] pauses on", "A", "", {unread(1, 12, "on")}},
        {"[A] occurs from", "A", "", {unread(1, 12, "from")}},
        {"[A] occurs from [B] to", "A", "starts=after; start<-B.start", {unread(1, 21, "to")}},
        {"[M] happens at [A]'s end and 2 days", "M", "milestone; starts=after; start<-A.end,happens",
         {unread(1, 30, "2")}},
        {"[M] happens at", "M", "milestone", {unread(1, 13, "at")}},
        {"[A] pauses\n[A] links\n[A] displays\n[A] occurs\n[A] starts\n[M] happens", "A", "", {}},
        {"[A] lasts 1 day\n[B] is colored in [X]\n[A] is 5%", "A", "lasts=1d; done=5", {unread(2, 19, "X")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::vector<std::string> expected;
        for (const std::string& d : c.diagnostics) {
            const auto colon = d.find(':');
            // Shifts the number before the first colon by one for the start mark, so "2:19 ..."
            // becomes "3:19 ...". The column and message stay untouched.
            expected.push_back(std::to_string(std::stoi(d.substr(0, colon)) + 1) + d.substr(colon));
        }
        const auto r = read(c.body);
        EXPECT_EQ(task_named(r, c.task), c.values);
        EXPECT_EQ(diagnostics_of(r), expected);
        // Unread words lose part of a statement but not the chart, so they are reported as
        // warnings and not as errors.
        for (const auto& d : r.diagnostics) EXPECT_EQ(d.severity, diagram::parser::Severity::Warning);
    }
}

// Durations the reader cannot take whole (fractions, exponents, signs, a
// count without a unit, units it does not know) are reported at the amount
// and leave an earlier duration of the task in place.
TEST(GanttReaderTasks, DurationsNotReadWhole) {
    struct Case {
        std::string_view statement;
        std::string_view amount;
        int column;
    };
    // A duration is taken whole or not at all: in "1 month and 2.5 weeks" the report points at
    // "2.5" in column 26, and the month before it is dropped too. "2 years" is refused although
    // the unit exists in the model.
    const Case cases[] = {
        {"[A] requires 1.5 days", "1.5", 14},
        {"[A] requires 1.25 hours", "1.25", 14},
        {"[A] requires 1e+06 days", "1e+06", 14},
        {"[A] requires 2 years", "2", 14},
        {"[A] requires -2 days", "-2", 14},
        {"[A] requires 99999999999 days", "99999999999", 14},
        {"[A] lasts 5", "5", 11},
        {"[A] lasts 5 [B]", "5", 11},
        {"[A] requires 1 month and 2.5 weeks", "2.5", 26},
        {"[A] requires 1 month and 2", "2", 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const auto r = read("[A] lasts 4 days\n" + std::string(c.statement) + "\n[A] is 10%");
        EXPECT_EQ(task_named(r, "A"), "lasts=4d; done=10");
        EXPECT_EQ(diagnostics_of(r), std::vector<std::string>{unread(3, c.column, c.amount)});
    }
    // With nothing after the verb the statement still reads as an empty duration.
    EXPECT_EQ(task_named(read("[A] lasts 4 days\n[A] lasts"), "A"), "");
}

// ---- sequence numbers ----

TEST(GanttReaderTasks, ClausesAreNumberedInReadingOrder) {
    // The clauses are spread over several tasks and lines so that the numbers must come from one
    // counter for the whole chart, not one per task or statement.
    const auto r = read(
        "[A] lasts 2 days and is 10% and is colored in Red\n"
        "[B] starts at [A]'s end and on {Alice} {Bob}\n"
        "[A] links to [[x]] and pauses on monday and displays on same row as [B] and is deleted\n"
        "[A] -> [C]\n"
        "[C] ends 2024-01-10 and occurs from [A] to [B]\n"
        "then [D] happens at [C]'s end and 2024-01-20");
    const auto& m = r.model;
    // These references point into the model held by r, so r must outlive them.
    const gantt::GanttTask& a = *m.find_task("A");
    const gantt::GanttTask& b = *m.find_task("B");
    const gantt::GanttTask& c = *m.find_task("C");
    const gantt::GanttTask& d = *m.find_task("D");
    // Listed in reading order, so the values must be 0 to 16. The first line gives A its duration
    // 0, completion 1 and colour 2; B's start is 3 and its two resources take 4 and 5. The arrow
    // numbers the clause it adds to C as 10, and "occurs from" takes 12 and 13, one for each end.
    // "then" puts D's link at 14, ahead of the "happens" point at 15 and the date at 16. Creating
    // a task takes no number.
    const std::vector<std::int32_t> order = {
        a.duration_ordinal,          a.completion_ordinal,        a.colour_ordinal,
        b.dependencies[0].ordinal,   b.resources[0].ordinal,      b.resources[1].ordinal,
        a.links[0].ordinal,          a.pauses[0].ordinal,         a.same_row_ordinal,
        a.deleted_ordinal,           c.dependencies[0].ordinal,   c.end_ordinal,
        c.dependencies[1].ordinal,   c.dependencies[2].ordinal,   d.dependencies[0].ordinal,
        d.dependencies[1].ordinal,   d.start_ordinal,
    };
    std::vector<std::int32_t> expected(order.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::int32_t>(i);
    EXPECT_EQ(order, expected);
    // D has two links to C's end, one from "then" and one from "happens", which is marked. The
    // date that follows decides the start kind but removes neither link.
    EXPECT_EQ(task_text(d), "milestone; starts=2024-01-20; start<-C.end; start<-C.end,happens");
}

// ---- statement keys ----

std::vector<std::string> keys_of(const pu::PumlGanttParseResult& r) {
    // Uses the first line of the span, so a key can be checked against the statement that produced
    // it.
    std::vector<std::string> out;
    for (const auto& span : r.keys.spans) out.push_back(std::to_string(span.first_line) + " " + span.key);
    return out;
}

TEST(GanttReaderTasks, StatementKeys) {
    using diagram::text::clause_key;
    using diagram::text::task_key;
    struct Case {
        std::string_view name;
        std::string_view body;
        std::vector<std::string> keys;  // body lines, counted from 1
    };
    // The statement that creates a task gets the task key, and later statements get the key of the
    // clause they add. Clause keys use the generated id for the task but the written name for the
    // target, so an alias changes nothing before the colon. The end points "[A]'s end" and "[A]'s
    // start" share the target A, so the second becomes "c:end:A#2". An arrow is keyed under the
    // successor: "[A] -> [B]" belongs to t2.
    const Case cases[] = {
        {"declaration and clauses",
         "[A] lasts 1 day\n[T] lasts 2 days\n[T] ends at [A]'s end\n[T] ends at [A]'s start\n[T] is 5%",
         {"1 " + task_key("t1"), "2 " + task_key("t2"), "3 " + clause_key("t2", "c:end:A"),
          "4 " + clause_key("t2", "c:end:A#2"), "5 " + clause_key("t2", "completed")}},
        {"repeated link targets",
         "[T]\n[T] links to [[T]]\n[T] links to [[T]]",
         {"1 " + task_key("t1"), "2 " + clause_key("t1", "link:T"), "3 " + clause_key("t1", "link:T#2")}},
        {"alias keys by the generated id",
         "[Design] as [D]\n[D] starts at [Other]'s end",
         {"1 " + task_key("t1"), "2 " + clause_key("t1", "c:start:Other")}},
        {"successor of an existing task keys the successor's clause",
         "[A]\n[B]\n[A] -> [B]\n[A] -> [C]",
         {"1 " + task_key("t1"), "2 " + task_key("t2"), "3 " + clause_key("t2", "c:start:A"),
          "4 " + clause_key("t3", "c:start:A")}},
        {"then naming an existing task",
         "[A]\n[B] lasts 1 day\nthen [A] is 20%",
         {"1 " + task_key("t1"), "2 " + task_key("t2"), "3 " + clause_key("t1", "completed")}},
        {"then creating a task", "[A]\nthen [B]", {"1 " + task_key("t1"), "2 " + task_key("t2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected = {"1 @prologue"};
        for (const std::string& k : c.keys) {
            const auto blank = k.find(' ');
            expected.push_back(std::to_string(std::stoi(k.substr(0, blank)) + 1) + k.substr(blank));
        }
        const auto r = read(c.body);
        auto got = keys_of(r);
        ASSERT_FALSE(got.empty());
        // The epilogue's line depends on the length of the body, so its name is checked alone and
        // the entry is removed before the rest is compared.
        EXPECT_EQ(got.back().substr(got.back().find(' ') + 1), "@epilogue");
        got.pop_back();
        EXPECT_EQ(got, expected);
    }
}

// A long "->" chain: every line keys the clause it added, not an earlier one.
TEST(GanttReaderTasks, SuccessorChainKeys) {
    // T0 is declared first so that the first arrow finds an existing task and adds a clause to T1
    // rather than creating T0 itself.
    std::string body = "[T0]\n";
    for (int i = 0; i < 300; ++i) body += "[T" + std::to_string(i) + "] -> [T" + std::to_string(i + 1) + "]\n";
    // Gives T5 a second clause after the one from T4, so the key has to name the newest clause and
    // not the first one found.
    body += "[T0] -> [T5]";
    const auto r = read(body);
    const auto keys = keys_of(r);
    // The prologue, the line for T0, 300 arrows, the last arrow and the epilogue make 304.
    ASSERT_EQ(keys.size(), 304u);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(keys[static_cast<std::size_t>(i) + 2],
                  std::to_string(i + 3) + " " +
                      diagram::text::clause_key("t" + std::to_string(i + 2), "c:start:T" + std::to_string(i)))
            << i;
    }
    EXPECT_EQ(keys[302], "303 " + diagram::text::clause_key("t6", "c:start:T0"));
}

// ---- written back and read again ----

// Every task fact the reader stores is written by the PlantUML writer in a
// form the reader takes back unchanged.
TEST(GanttReaderTasks, WrittenTasksReadBackTheSame) {
    const std::string_view bodies[] = {
        "[Design] lasts 5 days\nthen [Build] lasts 3 days",
        "[Design] as [D1] requires 2 weeks and 3 days\n[D1] is 40% completed and is colored in LightBlue",
        "[A] lasts 1 day\n[B] starts 2 days after [A]'s end and ends 1 week before [A]'s start",
        "[A] lasts 1 day\n[B] starts 3 working days after [A]'s end with blue dotted link",
        "[B] starts D+5 and lasts 4 days\n[C] starts 5 days after start",
        "[A] lasts 2 days\n[M] happens at [A]'s end\n[N] happens on 2024-03-01",
        "[A] starts 8/1/2024 and ends 2024-02-01",
        "[A] lasts 2 days and links to [[http://x/a b]] and pauses on monday and pauses on 2024-01-10",
        "[A] on {Alice} {Bob:50%} lasts 3 days\n[B] displays on same row as [A]\n[B] is deleted",
        "[A] lasts 1 day\n[A] -> [B]\n[B] occurs from [A] to [A]",
        "[A] lasts 3 hours and 30 minutes",
    };
    for (const std::string_view body : bodies) {
        SCOPED_TRACE(body);
        const auto first = read(body);
        // A statement that was not read in full would make the comparison below meaningless, so
        // the case stops here.
        ASSERT_TRUE(first.diagnostics.empty()) << ::testing::PrintToString(diagnostics_of(first));
        // Rendered without kept lines, so whatever comes back has passed through the model.
        const std::string written = diagram::text::render_document_text(
                                        diagram::plantuml::write_gantt_text(first.model),
                                        diagram::text::dialect_profile(diagram::text::Dialect::plantuml), {})
                                        .text;
        // The written text brings its own start and end marks, so it goes to the parser directly
        // and not through read(), which would add a second pair.
        const auto second = pu::parse_plantuml_gantt(written);
        EXPECT_TRUE(second.diagnostics.empty()) << written << ::testing::PrintToString(diagnostics_of(second));
        std::vector<std::string> before;
        std::vector<std::string> after;
        for (const auto& s : first.model.sections) {
            // The generated key is compared too, so the writer must keep the tasks in an order
            // that gives them the same ids. Sequence numbers may differ, since task_text leaves
            // them out.
            for (const auto& t : s.tasks) before.push_back(t.key + " " + t.id + ": " + task_text(t));
        }
        for (const auto& s : second.model.sections) {
            for (const auto& t : s.tasks) after.push_back(t.key + " " + t.id + ": " + task_text(t));
        }
        EXPECT_EQ(after, before) << written;
    }
}

// ---- dates under a foreign locale and time zone ----

class GanttReaderTasksOnHost : public ::testing::TestWithParam<test_support::Host> {};

TEST_P(GanttReaderTasksOnHost, DatesReadTheSame) {
    test_support::HostSettings settings;
    // A host whose settings cannot be entered counts as skipped, not failed, so the suite also
    // runs on machines that lack them.
    if (!test_support::enter_host(settings, GetParam())) GTEST_SKIP() << test_support::host_name(GetParam());
    struct Case {
        std::string_view body;
        std::string_view values;
    };
    // The dates cover the day-first order, the short form with the year first, and a leap day.
    // None of the results may depend on how the host would write a date or on its offset from UTC.
    const Case cases[] = {
        {"[A] starts 8/1/2024", "starts=2024-01-08"},
        {"[A] starts 2024-1-8 and ends 31/12/2024", "starts=2024-01-08; ends=2024-12-31"},
        {"[A] happens on 1/2/3", "milestone; starts=2001-02-03"},
        {"[A] pauses on 29/02/2024", "pause=2024-02-29"},
        {"[A] lasts 3 days and 12 hours", "lasts=3d+12h"},
        {"[A] starts 1 week and 2 days before [B]'s start", "starts=after; start<-B.start,d=-2,w=-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(task_named(read(c.body), "A"), c.values);
    }
}

// Runs the date cases once for each entry in kHosts, with the host's name in the test name.
INSTANTIATE_TEST_SUITE_P(Hosts, GanttReaderTasksOnHost, ::testing::ValuesIn(test_support::kHosts),
                         [](const auto& info) {
                             std::string name = test_support::host_name(info.param);
                             for (char& ch : name) {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names, so other characters are replaced. Names must stay
                                 // distinct afterwards, so two hosts may not differ in punctuation
                                 // alone. The cast is needed because isalnum is undefined for
                                 // negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

}  // namespace
