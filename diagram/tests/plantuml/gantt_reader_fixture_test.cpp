// A whole chart read from a fixture, pinned as a readable dump.

#include "gantt_reader_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace gantt_reader_test;

// Binary mode keeps line ends as they are on disk, which the exact comparison below depends on. A
// file that cannot be opened gives an empty string rather than an error.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Flattens the model, statement keys, kept lines and diagnostics into labelled lines in a fixed
// order. Enumerators are printed as integers and flags as 0 or 1, so reordering an enum changes
// the dump even when the reader behaves the same.
std::string dump(const pu::PumlGanttParseResult& r) {
    const auto& m = r.model;
    std::ostringstream out;
    out << "name " << m.diagram_name << "\ntitle " << m.title << "\nheader " << m.decorations.header << "\nlegend "
        << m.decorations.legend << "\nstart " << m.project_start << "\ntoday " << m.today << " " << m.today_colour
        << "\nscale " << int(m.print_scale) << " numbering " << int(m.week_numbering) << " from "
        << m.week_numbering_from << "\nweeks " << m.week_start << " " << m.first_week_min_days
        << "\nhide resource footbox " << m.hide_resource_footbox << "\n";
    for (const auto& c : m.column_visibility) out << "column " << int(c.column) << " shown " << c.shown << "\n";
    for (const auto& d : m.day_states) {
        out << "day " << d.weekday << " " << d.from << ".." << d.to << (d.open ? " open" : " closed") << " #"
            << d.ordinal << "\n";
    }
    for (const auto& c : m.coloured_days) out << "colour " << c.weekday << " " << c.from << ".." << c.to << " " << c.colour << "\n";
    for (const auto& n : m.named_days) out << "named " << n.from << ".." << n.to << " " << n.name << "\n";
    for (const auto& o : m.resource_off_days) out << "off " << o.resource << " " << o.from << ".." << o.to << " #" << o.ordinal << "\n";
    for (const auto& s : m.separators) out << "separator " << s.task << (s.at_end ? " end" : " start") << " #" << s.ordinal << "\n";
    for (const auto& s : m.sections) {
        out << "section " << s.key << " " << s.name << "\n";
        for (const auto& t : s.tasks) {
            out << "  task " << t.key << " " << t.id << " (" << t.label << ")";
            // Amount and unit number are joined by "u", and a duration of several parts prints
            // them one after another in reading order.
            for (const auto& p : t.duration) out << " " << p.amount << "u" << int(p.unit);
            for (const auto& d : t.dependencies) out << " after " << d.task << (d.at_end ? "'s end" : "'s start");
            for (const auto& res : t.resources) out << " {" << res.resource << ":" << res.load_percent << "}";
            // Optional parts are left out when absent, so a note that appears or vanishes shows as
            // a changed task line.
            if (!t.note.empty()) out << " note " << t.note;
            out << "\n";
        }
    }
    for (const std::string& k : keys_of(r)) out << "key " << k << "\n";
    for (const std::string& k : kept_of(r)) out << "kept " << k << "\n";
    for (const std::string& d : diagnostics_of(r)) out << "diagnostic " << d << "\n";
    return out.str();
}

TEST(PlantumlGanttFixture, ReleasePlan) {
    // The build has to define KORVANE_TEST_DATA as the path of the test data directory.
    const std::filesystem::path dir = std::filesystem::path(KORVANE_TEST_DATA) / "plantuml" / "gantt";
    const std::string text = file_text(dir / "release_plan.puml");
    // Catches a missing or empty chart here, before its dump is compared.
    ASSERT_FALSE(text.empty());
    // The comparison is byte for byte, so a change to the wording or order in dump() needs a
    // matching change in the stored dump.
    EXPECT_EQ(dump(read(text)), file_text(dir / "release_plan.dump"));
}

}  // namespace
