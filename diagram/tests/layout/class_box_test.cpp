#include "diagram/layout/class_box.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/classdiag/class_model.hpp"

namespace {

using diagram::layout::default_metrics_fn;
using diagram::layout::measure_label_lines;
using diagram::layout::measure_markup_text_wrapped;

TEST(ClassBox, LabelLinesStartWithATwentyHighLine) {
    const diagram::layout::ITextMetrics& metrics = default_metrics_fn()(12);
    const auto three = measure_markup_text_wrapped(metrics, nullptr, 0, "alpha\nbeta\ngamma delta", 0.0f);
    ASSERT_EQ(three.lines, 3);
    ASSERT_GT(three.height, 0.0f);
    const auto [height, width] = measure_label_lines("alpha\nbeta\ngamma delta", metrics, 0, nullptr);
    EXPECT_FLOAT_EQ(height, 20.0f + 2.0f * (three.height / 3.0f));
    EXPECT_FLOAT_EQ(width, three.width);

    const auto one = measure_label_lines("alpha", metrics, 0, nullptr);
    EXPECT_EQ(one.first, 20.0f);
    EXPECT_GT(one.second, 0.0f);
    EXPECT_EQ(measure_label_lines("", metrics, 0, nullptr).first, 20.0f);
}

TEST(ClassBox, DefaultMetricsAreTheThreadsUiFont) {
    const auto fn = default_metrics_fn();
    EXPECT_EQ(&fn(13), &diagram::layout::thread_metrics(ui2::text::FontRole::ui, 13));
}

TEST(ClassBox, NoteLayoutIds) {
    std::vector<diagram::classdiag::ClassNote> notes(2);
    notes[0].alias = "N1";
    notes[1].target = "Car";
    EXPECT_EQ(diagram::layout::classdiag::note_layout_id(notes[0], 0, notes), "__note_N1");
    EXPECT_EQ(diagram::layout::classdiag::note_layout_id(notes[1], 1, notes), diagram::classdiag::note_key(notes[1], 1, notes));
}

}  // namespace
