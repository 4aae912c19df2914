/*
 * Checks the size of a class box: its width is the wider of title and member rows plus padding,
 * raised to a minimum, and its height grows from a 32 high header. Text widths come from the real
 * UI font, so expected widths are measured with the same metrics instead of being written as
 * numbers. bare_config takes away padding and minimum so that a box can be compared with its text
 * alone. Of the two sizes passed to measure_class_box, the title's comes first and the members'
 * second.
 */
#include "diagram/layout/class_box.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagram/classdiag/class_model.hpp"

namespace {

using diagram::LabelTextFormat;
using diagram::classdiag::ClassInfo;
using diagram::layout::default_metrics_fn;
using diagram::layout::measure_label_lines;
using diagram::layout::measure_markup_text_wrapped;
using diagram::layout::classdiag::ClassLayoutConfig;
using diagram::layout::classdiag::measure_class_box;
using structure::ClassMember;
using structure::ClassMemberDivider;
using structure::ClassMemberRaw;

ClassMember raw(std::string text) {
    ClassMemberRaw member;
    member.text = std::move(text);
    return member;
}

// One such member affects the whole box: the plain rows beside it are then indented, as
// MemberRowsWidenTheBox shows.
ClassMember mandatory_raw(std::string text) {
    ClassMemberRaw member;
    member.text = std::move(text);
    member.ie.mandatory = true;
    return member;
}

ClassMember divider(std::string text) {
    ClassMemberDivider member;
    member.text = std::move(text);
    return member;
}

// Width of the text without wrapping, which a limit of 0 turns off.
float width_at(int size, std::string_view text) {
    return measure_markup_text_wrapped(default_metrics_fn()(size), nullptr, LabelTextFormat::Plain, text, 0.0f).width;
}

ClassInfo class_named(std::string id, std::vector<ClassMember> members = {}) {
    ClassInfo info(std::move(id));
    info.members = std::move(members);
    return info;
}

// No padding and no minimum: the widths come out bare.
ClassLayoutConfig bare_config(LabelTextFormat notation = LabelTextFormat::Plain) {
    ClassLayoutConfig config;
    config.min_class_width = 0.0f;
    config.class_padding = 0.0f;
    config.text_metrics = default_metrics_fn();
    config.notation = notation;
    return config;
}

TEST(ClassBoxSize, PaddingMinimumAndHeights) {
    ClassLayoutConfig config = bare_config(LabelTextFormat::MermaidClass);
    config.min_class_width = 160.0f;
    config.class_padding = 12.0f;
    const std::string long_name = "AccountStatementReconciliationService";
    const float long_width = width_at(13, long_name);
    // Padding counts on both sides, 2 * 12 = 24. If the long name came out too narrow, the minimum
    // would hide its width and the case would prove nothing.
    ASSERT_GT(long_width + 24.0f, 160.0f);

    struct Case {
        const char* label;
        ClassInfo info;
        bool annotated;
        glm::vec2 size;
    };
    ClassInfo annotated = class_named("Shape");
    annotated.stereotype = "interface";
    // A short name ends at the minimum of 160. The annotation adds 14 to the header, 32 + 14 = 46,
    // and the field section adds 24, 32 + 24 = 56.
    const std::vector<Case> cases = {
        // Header 32; no members, no sections.
        {"short name", class_named("A"), false, {160.0f, 32.0f}},
        {"long name", class_named(long_name), false, {long_width + 24.0f, 32.0f}},
        {"annotation line", annotated, true, {160.0f, 46.0f}},
        // One field row of 18 in its section: 4 + 18 + 6 - 4.
        {"one field", class_named("B", {raw("x")}), false, {160.0f, 56.0f}},
    };
    for (const Case& c : cases) {
        const auto box = measure_class_box(c.info, config, 13, 12);
        EXPECT_EQ(box.has_annotation, c.annotated) << c.label;
        EXPECT_FLOAT_EQ(box.size.x, c.size.x) << c.label;
        EXPECT_FLOAT_EQ(box.size.y, c.size.y) << c.label;
    }
}

TEST(ClassBoxSize, TitleAndSizesAreMeasuredAtTheirFontSizes) {
    const ClassLayoutConfig config = bare_config();
    EXPECT_FLOAT_EQ(measure_class_box(class_named("Order"), config, 13, 12).size.x, width_at(13, "Order"));
    EXPECT_FLOAT_EQ(measure_class_box(class_named("Order"), config, 20, 12).size.x, width_at(20, "Order"));
    ClassInfo labelled = class_named("o1");
    // The label replaces the id in the title, and the generic type follows it in angle brackets.
    labelled.label = "Order line";
    labelled.generic_type = "T";
    EXPECT_FLOAT_EQ(measure_class_box(labelled, config, 13, 12).size.x, width_at(13, "Order line<T>"));
}

TEST(ClassBoxSize, KindBadgeOnPlantUmlBoxesOtherThanObjects) {
    ClassInfo plain = class_named("Car");
    ClassInfo object = class_named("car1");
    object.stereotype = "object";
    ClassInfo entity = class_named("Car");
    entity.stereotype = "entity";
    struct Case {
        const ClassInfo* info;
        LabelTextFormat notation;
        float badge;
    };
    // The badge adds 28 to the title under Creole, except where the stereotype is object. Under
    // MermaidClass even the entity gets none.
    const Case cases[] = {{&plain, LabelTextFormat::Creole, 28.0f},
                          {&entity, LabelTextFormat::Creole, 28.0f},
                          {&object, LabelTextFormat::Creole, 0.0f},
                          {&entity, LabelTextFormat::MermaidClass, 0.0f}};
    for (const Case& c : cases) {
        const float title = width_at(13, diagram::classdiag::display_name_of(*c.info));
        EXPECT_FLOAT_EQ(measure_class_box(*c.info, bare_config(c.notation), 13, 12).size.x, title + c.badge)
            << c.info->stereotype << " " << int(c.notation);
    }
}

TEST(ClassBoxSize, MemberRowsWidenTheBox) {
    const std::string wide = "a_rather_long_member_line_that_beats_the_title";
    const float member = width_at(12, wide);
    // The row must be wider than the title, or the box would take the title's width and hide the
    // row's.
    ASSERT_GT(member, width_at(13, "C"));
    struct Case {
        const char* label;
        std::vector<ClassMember> members;
        float width;
    };
    // A mandatory row is measured with its "* " mark. A titled separator counts as its title
    // without the dashes plus 16; a bare one adds nothing, so the title "C" decides the width.
    const std::vector<Case> cases = {
        {"plain row", {raw(wide)}, member},
        // Beside a mandatory row the others are indented by the member size.
        {"indented row", {mandatory_raw("x"), raw(wide)}, member + 12.0f},
        {"mandatory row", {mandatory_raw(wide)}, width_at(12, "* " + wide)},
        {"titled separator", {divider("-- " + wide + " --")}, member + 16.0f},
        {"bare separator", {divider("------")}, width_at(13, "C")},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(measure_class_box(class_named("C", c.members), bare_config(), 13, 12).size.x, c.width)
            << c.label;
}

TEST(ClassBoxSize, NeedsTextMetrics) {
    ClassLayoutConfig config = bare_config();
    // Null leaves the function empty, and calling it throws. There is no fallback to the default
    // metrics, so a config must bring its own.
    config.text_metrics = nullptr;
    EXPECT_THROW(measure_class_box(class_named("A"), config, 13, 12), std::bad_function_call);
}

TEST(ClassBox, LabelLinesStartWithATwentyHighLine) {
    // The reference outlives the temporary function, since the metrics belong to the thread.
    const diagram::layout::ITextMetrics& metrics = default_metrics_fn()(12);
    const auto three =
        measure_markup_text_wrapped(metrics, nullptr, LabelTextFormat::Plain, "alpha\nbeta\ngamma delta", 0.0f);
    ASSERT_EQ(three.lines, 3);
    ASSERT_GT(three.height, 0.0f);
    const auto [height, width] =
        measure_label_lines("alpha\nbeta\ngamma delta", metrics, LabelTextFormat::Plain, nullptr);
    // The first line is fixed at 20 and each further one adds a measured line height. If the three
    // lines measured 45, the result would be 20 + 2 * 15 = 50.
    EXPECT_FLOAT_EQ(height, 20.0f + 2.0f * (three.height / 3.0f));
    EXPECT_FLOAT_EQ(width, three.width);

    const auto one = measure_label_lines("alpha", metrics, LabelTextFormat::Plain, nullptr);
    EXPECT_EQ(one.first, 20.0f);
    EXPECT_GT(one.second, 0.0f);
    EXPECT_EQ(measure_label_lines("", metrics, LabelTextFormat::Plain, nullptr).first, 20.0f);
}

TEST(ClassBox, DefaultMetricsAreTheThreadsUiFont) {
    const auto fn = default_metrics_fn();
    // Addresses are compared, so it must be the same object and not just an equal one.
    EXPECT_EQ(&fn(13), &diagram::layout::thread_metrics(ui2::text::FontRole::ui, 13));
}

TEST(ClassBox, NoteLayoutIds) {
    std::vector<diagram::classdiag::ClassNote> notes(2);
    notes[0].alias = "N1";
    notes[1].target = "Car";
    // An alias is enough to make the id; without one the id is the key built from the note, its
    // index and the whole list.
    EXPECT_EQ(diagram::layout::classdiag::note_layout_id(notes[0], 0, notes), "__note_N1");
    EXPECT_EQ(diagram::layout::classdiag::note_layout_id(notes[1], 1, notes), diagram::classdiag::note_key(notes[1], 1, notes));
}

}  // namespace
