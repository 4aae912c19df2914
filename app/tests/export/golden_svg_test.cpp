// Whole SVG documents pinned: two small diagrams through the export, and a
// sequence diagram from a hand-made layout drawn straight into the SVG
// context. A change to any drawing shows as a diff of the document.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/cli/export_pipeline.hpp"
#include "app/export/svg_render_context.hpp"
#include "diagram/render/sequence_render.hpp"
#include "tests/support/pinned_dump.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

// Binary mode keeps line endings as they are in the file. A file that cannot be opened gives empty
// text, not an error.
std::string read_fixture(const std::string& name) {
    std::ifstream in(korvane_test::fixture_path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A failed ASSERT_TRUE leaves just this helper, so the calling test goes on to its next check. The
// first 200 characters are printed to show what was produced instead.
void expect_well_formed(const std::string& svg) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(svg.c_str())) << svg.substr(0, 200);
    EXPECT_STREQ(doc.document_element().name(), "svg");
}

TEST(GoldenSvg, ExamplesExportToThePinnedDocuments) {
    for (const char* name : {"checkout", "release-plan"}) {
        SCOPED_TRACE(name);
        const std::string source = std::string("golden/") + name + ".mmd";
        app::cli::CliOptions options;
        options.mode = app::cli::CliMode::Export;
        const app::cli::ExportResult result =
            app::cli::export_document(read_fixture(source), korvane_test::fixture_path(source).string(), options);
        // Checked before the document, so that a failed export shows its own message and ends the
        // test.
        ASSERT_EQ(result.status, app::cli::ExportStatus::exported) << result.message;
        expect_well_formed(result.svg);
        EXPECT_TRUE(korvane_test::matches_fixture(std::string("golden/") + name + ".svg", result.svg));
    }
}

TEST(GoldenSvg, SequenceDiagramDrawsThePinnedDocument) {
    namespace sequence = diagram::sequence;
    namespace render = diagram::render;
    namespace dl = diagram::layout;
    // Model and layout are filled side by side and have to agree: boxes are keyed by participant
    // id, and each message gets its layout entry at the same index.
    sequence::SequenceModel model;
    dl::seqdiag::SequenceLayout layout;
    for (const char* id : {"Client", "Server"}) {
        sequence::ParticipantInfo p;
        p.id = id;
        model.participants.push_back(p);
    }
    for (int i = 0; i < 2; ++i) {
        dl::seqdiag::ParticipantBox p;
        // Boxes are 100 wide and 200 apart, which puts the centres at 70 and 270. The message ends
        // below use the same two numbers.
        p.x = 20 + i * 200.0f;
        p.y = 20;
        p.width = 100;
        p.height = 40;
        p.centre_x = 70 + i * 200.0f;
        // The foot boxes start at 240, equal to content_bottom below, and end at 280.
        p.foot_box = {20 + i * 200.0f, 240, 100, 40, true};
        layout.participant_boxes.emplace(model.participants[static_cast<std::size_t>(i)].id, p);
    }
    const char* labels[] = {"GET /orders", "200 OK"};
    for (int i = 0; i < 2; ++i) {
        sequence::MessageInfo message;
        message.label = labels[i];
        // A call with a filled head, its dashed reply.
        message.arrow_style = i == 0 ? sequence::ArrowKind::sync : sequence::ArrowKind::return_;
        model.messages.push_back(message);
        dl::seqdiag::MessageLayout m;
        m.visible = true;
        // The call runs from 70 to 270 and the reply back again, so arrowheads pointing both ways
        // are drawn.
        m.start_x = i == 0 ? 70.0f : 270.0f;
        m.end_x = i == 0 ? 270.0f : 70.0f;
        // Equal heights at both ends make a level arrow. The call lies at 120 and the reply at
        // 180.
        m.y = m.end_y = 120.0f + 60 * i;
        m.label_rect = {90, 100.0f + 60 * i, 160, 16};
        m.text = labels[i];
        // The text spans 120 to 220, centred on 170 between the participants. The background adds
        // 4 on each side and spans 116 to 224.
        m.text_box = {120, 100.0f + 60 * i, 100, 16};
        m.label_background = {116, 100.0f + 60 * i, 108, 16};
        layout.message_layouts.push_back(m);
    }
    layout.content_bottom = 240;

    // Declared before root, which is built from it, so that it is destroyed after root.
    ui2::text::HeadlessTextStack fonts(ui2::text::builtin_font_specs(), nullptr);
    app::export_utils::SvgRenderContext root(fonts.text_measure(), fonts, ui2::text::builtin_font_specs(),
                                            ui2::assets::asset_path("icons"));
    render::SequenceRenderStyle style;
    render::init_sequence_render_style(style, render::SequenceDialect::Mermaid);
    render::render_sequence_diagram(root, model, layout, style, render::make_export_viewport(root, {0, 0}, 1.0f), 0,
                                    render::VisibleArea{});
    // The right box ends at 320 and the foot boxes at 280, so a size of 340 by 300 leaves a margin
    // of 20 on both sides.
    const std::string svg = app::export_utils::write_svg_document(root, 340, 300);
    // Looks for one label by itself, so that lost text is reported plainly and not just as a
    // difference from the pinned document.
    EXPECT_NE(svg.find("GET /orders"), std::string::npos);
    expect_well_formed(svg);
    EXPECT_TRUE(korvane_test::matches_fixture("golden/sequence.svg", svg));
}

}  // namespace
