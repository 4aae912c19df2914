/*
 * Exports hand-built application states to SVG and examines the resulting text, mostly by parsing
 * it with pugixml. with_node_box() supplies a laid-out flowchart with one node, and the image
 * tests add a media source to that node before exporting. The cases cover refusals, document size,
 * group opacity, images that are embedded, linked, skipped or rescaled, and finally writing to a
 * file. No parser or layout step runs, so graph and layout have to be filled in consistently by
 * hand.
 */
#include "app/export/svg_export.hpp"

#include <fstream>

#include <pugixml.hpp>

#include "app/export/png_encode.hpp"
#include "ui2/assets/base64.hpp"
#include "ui2/assets/image_decode.hpp"

namespace {

namespace ex = app::export_utils;

std::unique_ptr<app::AppState> with_node_box(diagram::layout::NodeBox box) {
    auto app = std::make_unique<app::AppState>();
    app::FlowchartState state;
    diagram::DiagramNode node;
    node.name = "A";
    state.graph.add_node(std::move(node));
    // The first node added gets id 1, while its place in graph.nodes is index 0; the image tests
    // below reach the same node by that index.
    state.layout.nodes[1] = box;
    // Without this flag the layout would not count as done, whatever boxes it holds.
    state.layout.laid_out = true;
    app->diagram_state = app::FlowchartFamilyState{std::move(state)};
    return app;
}

TEST(SvgExport, NothingToDrawIsRefused) {
    const app::AppState none;
    const ex::SvgExportResult no_diagram = ex::export_diagram_to_svg_string(none, false);
    EXPECT_EQ(no_diagram.status, ex::SvgExportStatus::no_diagram);
    EXPECT_EQ(no_diagram.message, "No diagram to export");
    EXPECT_TRUE(no_diagram.svg.empty());

    // A box without width and a default box both leave nothing to draw, although the graph has a
    // node. This is reported apart from having no diagram at all.
    for (const diagram::layout::NodeBox box : {diagram::layout::NodeBox{0, 0, 0, 40}, diagram::layout::NodeBox{}}) {
        const ex::SvgExportResult empty = ex::export_diagram_to_svg_string(*with_node_box(box), false);
        EXPECT_EQ(empty.status, ex::SvgExportStatus::empty_layout);
        EXPECT_EQ(empty.message, "Diagram has empty layout");
    }
    app::AppState unlaid;
    unlaid.diagram_state = app::FlowchartFamilyState{};
    EXPECT_EQ(ex::export_diagram_to_svg_string(unlaid, false).status, ex::SvgExportStatus::empty_layout);
}

// A margin of 20 on each side makes 100 x 50 into 140 x 90. The view box starts at 0 0 although
// the node starts at -10, 5, so the content has to be shifted into it.
TEST(SvgExport, DocumentIsTheBoundsWithAMargin) {
    const ex::SvgExportResult result = ex::export_diagram_to_svg_string(*with_node_box({-10, 5, 100, 50}), false);
    ASSERT_TRUE(result.ok()) << result.message;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(result.svg.c_str()));
    EXPECT_STREQ(document.document_element().attribute("viewBox").value(), "0 0 140 90");
}

// A translucent group is one SVG group at its opacity: its overlapping nodes
// are drawn opaque inside it, so the overlap is no darker than either node.
TEST(SvgExport, TranslucentGroupIsOneGroupAtItsOpacity) {
    app::AppState app;
    app::FlowchartState state;
    std::uint32_t ids[3] = {};
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        diagram::DiagramNode node;
        node.name = names[i];
        node.shape = model::NodeShape::Rect;
        // Opaque blue marks the nodes: the check below counts them by this fill.
        node.style.fill = {0.0f, 0.0f, 1.0f, 1.0f};
        ids[i] = state.graph.add_node(std::move(node));
    }
    diagram::DiagramSubgraph group;
    group.name = "G";
    group.members = {ids[1], ids[2]};
    const std::uint32_t g = state.graph.add_subgraph(std::move(group));
    // Opacity is keyed by the group's name and not by its id, so this string must match
    // group.name.
    state.graph.opacity_by_name["G"] = 0.5f;
    state.layout.nodes[ids[0]] = {0, 0, 120, 60};
    // This box and the next overlap from 200 to 240 across and 40 to 60 down. Were each node
    // translucent by itself, that area would come out darker.
    state.layout.nodes[ids[1]] = {160, 20, 80, 40};
    state.layout.nodes[ids[2]] = {200, 40, 80, 40};
    state.layout.subgraph_boxes[g] = {150, 0, 210, 100};
    state.layout.laid_out = true;
    app.diagram_state = app::FlowchartFamilyState{std::move(state)};

    const ex::SvgExportResult result = ex::export_diagram_to_svg_string(app, false);
    ASSERT_TRUE(result.ok()) << result.message;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(result.svg.c_str()));
    const pugi::xpath_node_set groups = document.select_nodes("//g[@opacity]");
    // Exactly one group may carry an opacity; a second one would mean that it was applied again
    // further down.
    ASSERT_EQ(groups.size(), 1u) << result.svg;
    const pugi::xml_node layer = groups.first().node();
    EXPECT_NEAR(layer.attribute("opacity").as_float(), 0.5f, 1e-6f);
    // The group's two nodes are inside it, the lone node outside.
    auto blue_rects = [](const pugi::xml_node& under) {
        int n = 0;
        // The leading dot keeps the search below the given node. A plain //rect would start at the
        // document root and count three nodes for the group as well.
        for (const pugi::xpath_node& rect : under.select_nodes(".//rect[@fill='rgb(0,0,255)']")) {
            const pugi::xml_attribute opacity = rect.node().attribute("fill-opacity");
            EXPECT_TRUE(!opacity || opacity.as_float() == 1.0f) << "a node inside the group is translucent itself";
            ++n;
        }
        return n;
    };
    EXPECT_EQ(blue_rects(layer), 2) << result.svg;
    // Three in all and two in the group leave one outside, which must be the lone node.
    EXPECT_EQ(blue_rects(document.document_element()), 3) << result.svg;
}

// Without an application image reader the export reads through one of its
// own: a data image is embedded, and a web image that must be embedded fails
// the export with that reader's answer.
TEST(SvgExport, ImagesAreReadWithoutAnApplicationReader) {
    ui2::assets::ImageData red;
    red.width = red.height = 2;
    // Four RGBA pixels fill the 2 x 2 image.
    for (int i = 0; i < 4; ++i) red.pixels.insert(red.pixels.end(), {255, 0, 0, 255});
    const std::vector<std::uint8_t> png = ex::encode_png(red);
    const std::string data_uri = "data:image/png;base64," + ui2::assets::encode_base64(png.data(), png.size());

    const auto with_image = [](const std::string& source) {
        std::unique_ptr<app::AppState> app = with_node_box({0, 0, 80, 80});
        auto& state = *app::graph_state_part(app->diagram_state);
        state.graph.nodes[0].media = diagram::NodeMedia{};
        state.graph.nodes[0].media->source = source;
        return app;
    };
    const std::unique_ptr<app::AppState> data_owned = with_image(data_uri);
    const app::AppState& data = *data_owned;
    // The test is only meaningful while no reader is set, as one would be used instead.
    ASSERT_FALSE(data.image_provider);
    const ex::SvgExportResult embedded = ex::export_diagram_to_svg_string(data, false);
    ASSERT_TRUE(embedded.ok()) << embedded.message;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(embedded.svg.c_str()));
    const pugi::xpath_node image = document.select_node("//image");
    ASSERT_TRUE(image) << embedded.svg;
    // The source is already a PNG data address, so it has to come through unchanged and not be
    // encoded again.
    EXPECT_EQ(std::string(image.node().attribute("xlink:href").value()), data_uri);

    // No server is needed: without embedding the address is only linked, and with embedding the
    // read is refused because it is HTTP.
    const std::unique_ptr<app::AppState> web_owned = with_image("http://127.0.0.1:9/pic.png");
    const app::AppState& web = *web_owned;
    EXPECT_TRUE(ex::export_diagram_to_svg_string(web, false).ok()) << "a linked web image needs no read";
    const ex::SvgExportResult refused = ex::export_diagram_to_svg_string(web, true);
    EXPECT_EQ(refused.status, ex::SvgExportStatus::image_failed);
    EXPECT_EQ(refused.message, "Cannot embed http://127.0.0.1:9/pic.png: HTTP images require asynchronous reads");
    // A failed embed yields no partial document.
    EXPECT_TRUE(refused.svg.empty());
}

// An image that cannot be drawn is left out with one warning naming it, at
// the first line that names it; the rest of the drawing is exported.
TEST(SvgExport, ImagesNotDrawnAreReported) {
    // The process id in the folder name keeps parallel runs apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvane-svg-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "docs");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before any export reads them. short.png has a valid PNG signature and nothing after
    // it, so it fails in decoding and not in recognising the type.
    std::ofstream(dir / "docs" / "bad.png", std::ios::binary) << "not an image";
    std::ofstream(dir / "docs" / "short.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";
    std::ofstream(dir / "docs" / "empty.png", std::ios::binary);
    // This file exists and can be read, so its refusal can only come from where it lies.
    std::ofstream(dir / "outside.png", std::ios::binary) << "x";

    struct Case {
        const char* reference;
        const char* problem;
        diagram::parser::ParseErrorKind kind;
    };
    // The kind tells the two stages apart: Include when the reference could not be read at all,
    // Unsupported when a file was read but its bytes cannot be used.
    const Case cases[] = {
        {"missing.png", "cannot be read", diagram::parser::ParseErrorKind::Include},
        {"../outside.png", "is outside the project and the document's folder", diagram::parser::ParseErrorKind::Include},
        {"ftp://host/pic.png", "has an address the export does not read", diagram::parser::ParseErrorKind::Include},
        {"bad.png", "cannot be decoded", diagram::parser::ParseErrorKind::Unsupported},
        {"short.png", "cannot be decoded", diagram::parser::ParseErrorKind::Unsupported},
        {"empty.png", "is empty", diagram::parser::ParseErrorKind::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const std::unique_ptr<app::AppState> owned = with_node_box({0, 0, 80, 80});
        app::AppState& app = *owned;
        // Relative references are resolved from this document's folder, which is docs.
        app.active_path = (dir / "docs" / "a.mmd").string();
        // The reference stands on the third line, after the header and a blank one, which is the
        // line the warning must give. The graph is not parsed from this text, so the media source
        // is set separately below and has to match it.
        app.document_text.text = std::string("flowchart LR\n\n  A@{ img: \"") + c.reference + "\" }\n";
        auto& state = *app::graph_state_part(app.diagram_state);
        state.graph.nodes[0].media = diagram::NodeMedia{};
        state.graph.nodes[0].media->source = c.reference;

        const ex::SvgExportResult result = ex::export_diagram_to_svg_string(app, false);
        ASSERT_TRUE(result.ok()) << result.message;
        // The export succeeds without an image element, so one bad picture does not cost the user
        // the drawing.
        EXPECT_EQ(result.svg.find("<image"), std::string::npos);
        ASSERT_EQ(result.image_warnings.size(), 1u);
        const diagram::parser::ParseError& warning = result.image_warnings[0];
        EXPECT_EQ(warning.line, 3);
        EXPECT_EQ(warning.severity, diagram::parser::Severity::Warning);
        EXPECT_EQ(warning.kind, c.kind);
        EXPECT_NE(warning.message.find(std::string("image \"") + c.reference + "\" " + c.problem), std::string::npos)
            << warning.message;
    }
    std::filesystem::remove_all(dir);
}

// A 24-bit BMP of one colour: a type the export decodes and writes as PNG.
std::vector<std::uint8_t> solid_bmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // BMP rows are padded to a multiple of four bytes: a width of 2 needs 6 bytes and takes 8.
    // Widths 400 and 40 give 1200 and 120, so they need no padding.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out = {'B', 'M'};
    // BMP numbers are little-endian, so the lowest byte goes first.
    const auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // The pixels follow a 14-byte file header and a 40-byte info header, hence 54. A 40 x 20 image
    // comes to 54 + 120 * 20 = 2454 bytes.
    put32(static_cast<std::uint32_t>(54 + stride * height));
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    // Two 16-bit values: one colour plane and 24 bits per pixel.
    out.insert(out.end(), {1, 0, 24, 0});
    // The six remaining header fields may be zero for uncompressed pixels; their 24 bytes complete
    // the 40 of the info header.
    for (int i = 0; i < 6; ++i) put32(0);
    for (int y = 0; y < height; ++y) {
        // BMP stores blue first. Rows also run bottom to top, which does not matter for a single
        // colour.
        for (int x = 0; x < width; ++x) out.insert(out.end(), {b, g, r});
        out.insert(out.end(), static_cast<std::size_t>(stride - width * 3), 0);
    }
    return out;
}

// An image the export writes as PNG is written at about twice its drawn
// size when it is drawn smaller than it is, never larger than it is, in its
// own proportions and colours.
TEST(SvgExport, ImagesWrittenAsPngAreScaledToTheirDrawnSize) {
    struct Case {
        int width, height;
        bool shrunk;
    };
    // The first image is far wider than twice the 80-unit box and must shrink. The second is
    // smaller than the box, so it must keep its 40 pixels and not be enlarged.
    for (const Case c : {Case{400, 200, true}, Case{40, 20, false}}) {
        SCOPED_TRACE(c.width);
        const std::vector<std::uint8_t> bmp = solid_bmp(c.width, c.height, 200, 40, 10);
        const std::unique_ptr<app::AppState> owned = with_node_box({0, 0, 80, 80});
        app::AppState& app = *owned;
        auto& state = *app::graph_state_part(app.diagram_state);
        state.graph.nodes[0].media = diagram::NodeMedia{};
        state.graph.nodes[0].media->source = "data:image/bmp;base64," + ui2::assets::encode_base64(bmp.data(), bmp.size());
        const ex::SvgExportResult result = ex::export_diagram_to_svg_string(app, false);
        ASSERT_TRUE(result.ok()) << result.message;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(result.svg.c_str()));
        const pugi::xml_node image = document.select_node("//image").node();
        ASSERT_TRUE(image) << result.svg;
        const std::string href = image.attribute("xlink:href").value();
        const std::string prefix = "data:image/png;base64,";
        ASSERT_TRUE(href.starts_with(prefix)) << href.substr(0, 40);
        const ui2::assets::ReadResult png = ui2::assets::decode_data_uri(href, 1u << 24);
        ASSERT_EQ(png.status, ui2::assets::ReadStatus::read) << png.error;
        const ui2::assets::DecodeResult decoded = ui2::assets::decode_raster_image(png.bytes.data(), png.bytes.size());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        const float drawn_width = image.attribute("width").as_float();
        if (c.shrunk) {
            // Compared with the width written in the SVG, as the image may be drawn narrower than
            // the node's box. One pixel is allowed for rounding.
            EXPECT_NEAR(decoded.image.width, drawn_width * 2.0f, 1.0f);
        } else {
            EXPECT_EQ(decoded.image.width, c.width);
        }
        // Both sources are twice as wide as high. Height is rounded to whole pixels, and one pixel
        // there shifts the doubled value by two.
        EXPECT_NEAR(decoded.image.width, decoded.image.height * 2, 2);
        for (std::size_t at = 0; at < decoded.image.pixels.size(); at += 4) {
            // Scaling a single colour must return exactly that colour, edges included, so any
            // blending with empty pixels or swapped channels shows up here. Alpha is 255 because
            // the source has none.
            ASSERT_EQ(std::vector<std::uint8_t>(decoded.image.pixels.begin() + static_cast<std::ptrdiff_t>(at),
                                                decoded.image.pixels.begin() + static_cast<std::ptrdiff_t>(at + 4)),
                      (std::vector<std::uint8_t>{200, 40, 10, 255}))
                << at;
        }
    }
}

TEST(SvgExport, FileExport) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvane-svg-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::unique_ptr<app::AppState> owned = with_node_box({0, 0, 10, 10});
    app::AppState& app = *owned;
    app.active_path = (dir / "notes.mmd").string();
    // An empty path means beside the active document, with its extension replaced, so notes.mmd
    // becomes notes.svg.
    const ex::SvgFileExport beside = ex::export_svg_file(app, "");
    EXPECT_TRUE(beside.ok);
    EXPECT_EQ(beside.message, "Exported: " + (dir / "notes.svg").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.svg"));

    const ex::SvgFileExport nothing = ex::export_svg_file(app::AppState{}, (dir / "x.svg").string());
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(nothing.message, "Nothing to export");
    // The refusal must come before the file is opened, or an empty x.svg would be left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.svg"));
    std::filesystem::remove_all(dir);

    // Without a document the name is untitled; otherwise only the last extension is replaced, so
    // a.b.mmd keeps its a.b part. The folder /p/docs does not have to exist.
    EXPECT_EQ(ex::default_export_path("", ".svg"), "untitled.svg");
    EXPECT_EQ(ex::default_export_path("/p/docs/a.b.mmd", ".png"), "/p/docs/a.b.png");
}

}  // namespace
