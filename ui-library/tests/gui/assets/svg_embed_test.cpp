/*
 * Replaces SVG documents embedded in image elements with PNG data rendered at the size they cover,
 * and checks what the pass changes, drops, leaves alone or refuses. Most tests build a document
 * from small string helpers, load it into a tree, run the pass with a budget and look at the saved
 * text. The budget is shared by all images of one pass, so pixels and image counts add up across
 * them. Later tests cover the tree's saved form, the PNG byte sink and the full path through
 * rasterize_svg.
 */
#include "ui2/assets/svg_embed.hpp"

#include <pugixml.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui2/assets/base64.hpp"
#include "ui2/assets/image_decode.hpp"
#include "ui2/assets/svg_raster.hpp"

namespace {

using namespace ui2::assets;

// Both namespaces are declared on every generated root, so image elements may use either href or
// xlink:href.
constexpr const char* kNs = "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

// No viewBox is written, so one user unit is one pixel at scale 1, and sizes in the tests can be
// worked out directly.
std::string doc(int w, int h, const std::string& body) {
    return "<svg " + std::string(kNs) + " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">" +
           body + "</svg>";
}

std::string svg_uri(const std::string& svg) { return "data:image/svg+xml;base64," + encode_base64(svg.data(), svg.size()); }

// The href is pasted in unescaped. Callers must escape markup characters themselves, and may use
// that to pass in character or entity references.
std::string image(const std::string& href, int w = 10, int h = 10, const std::string& attr = "href") {
    return "<image width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" " + attr + "=\"" + href +
           "\"/>";
}

const std::string kRed = doc(10, 10, "<rect width=\"10\" height=\"10\" fill=\"#f00\"/>");

struct Pass {
    bool ok = false;
    std::string error;
    std::string text;
    SvgEmbedBudget budget;
};

// Runs the pass at depth 0, the outermost document, and saves the tree even when the pass fails. A
// spent value of 0 means "not given": the budget then starts with the output's own area, such as
// 200 * 200 = 40000.
Pass run(const std::string& svg, int width, int height, uint64_t spent = 0) {
    pugi::xml_document tree;
    // A function that returns a value cannot use ASSERT, so a failed load is recorded and the run
    // goes on.
    EXPECT_TRUE(load_svg_tree(tree, reinterpret_cast<const uint8_t*>(svg.data()), svg.size()));
    Pass p;
    p.budget.pixels = spent ? spent : static_cast<uint64_t>(width) * height;
    p.ok = embed_svg_images_at_depth(tree, p.budget, 0, p.error, width, height);
    p.text = save_svg_tree(tree);
    return p;
}

// The PNG an href now holds, decoded.
ImageData png_of(const std::string& text) {
    const std::size_t at = text.find("data:image/png;base64,");
    EXPECT_NE(at, std::string::npos) << text.substr(0, 200);
    // Stops before substr, which would throw for a position of npos. The caller then sees an image
    // of size zero.
    if (at == std::string::npos) return {};
    const std::size_t end = text.find('"', at);
    const ReadResult bytes = decode_data_uri(text.substr(at, end - at), 1u << 24);
    return decode_raster_image(bytes.bytes.data(), bytes.bytes.size()).image;
}

TEST(EmbedSvgImages, RendersEachImageAtThePixelsItCovers) {
    // A 20 x 40 box at scale 2 holding a 10 x 10 document: factor 8, 80 x 80.
    const Pass p = run(doc(100, 100, "<g transform=\"translate(5 5)\">" + image(svg_uri(kRed), 20, 40) + "</g>"), 200, 200);
    ASSERT_TRUE(p.ok) << p.error;
    const ImageData png = png_of(p.text);
    // The box covers 40 x 80 output pixels. The 10 x 10 document would need factor 4 for the width
    // and 8 for the height. The larger one is used for both sides, which keeps the document's
    // shape and loses no detail.
    EXPECT_EQ(png.width, 80);
    EXPECT_EQ(png.height, 80);
    ASSERT_FALSE(png.pixels.empty());
    EXPECT_EQ(std::vector<uint8_t>(png.pixels.begin(), png.pixels.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    // The budget holds the output plus the rendered image: 40000 + 6400 = 46400 pixels.
    EXPECT_EQ(p.budget.pixels, 200u * 200u + 80u * 80u);
    EXPECT_EQ(p.budget.images, 1u);
    EXPECT_EQ(p.text.find("embedded-svg-"), std::string::npos);  // the ids it measured by are gone
    // xlink:href is read and replaced the same way.
    const Pass xlink = run(doc(10, 10, image(svg_uri(kRed), 10, 10, "xlink:href")), 10, 10);
    ASSERT_TRUE(xlink.ok) << xlink.error;
    EXPECT_EQ(png_of(xlink.text).width, 10);
}

// A 1 x 1 PNG.
const std::string kPng =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGPgUZH5DwABvAFN6Uqj0AAAAABJRU5ErkJggg==";

TEST(EmbedSvgImages, LeavesOtherReferencesAlone) {
    const std::string& png = kPng;
    // None of these holds an SVG to render: there is no image, a raster, a plain file name, or a
    // box with zero width. The last case holds a comment, significant spaces and a reference,
    // which loading and saving must carry through.
    const std::string cases[] = {
        doc(10, 10, "<rect width=\"10\" height=\"10\"/>"),
        doc(10, 10, image(png)),
        doc(10, 10, image("icon.svg")),
        doc(10, 10, image(svg_uri(kRed), 0, 10)),
        doc(10, 10, image("data:image/svg+xml,&lt;svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/&gt;", 0, 4)),
        doc(10, 10, "<!-- kept --><text xml:space=\"preserve\">  a &amp; b  </text>"),
    };
    for (const std::string& svg : cases) {
        const Pass p = run(svg, 20, 20);
        EXPECT_TRUE(p.ok) << p.error;
        // The text must match byte for byte, so the pass may not tidy up a document it has no
        // reason to change.
        EXPECT_EQ(p.text, svg);
        EXPECT_EQ(p.budget.images, 0u);
        EXPECT_EQ(p.budget.decoded_bytes, 0u);
    }
}

// Every spelling under which the renderer would open an embedded document
// is either rendered by the pass or taken out.
TEST(EmbedSvgImages, OtherWaysToEmbeddedDocumentsAreTakenOnOrDropped) {
    const std::string b64 = encode_base64(kRed.data(), kRed.size());
    // The variants differ in letter case, surrounding spaces, a character reference for the first
    // letter, a missing or shortened media type, and percent-free text instead of base64. A check
    // on the literal prefix would miss them.
    const std::string replaced[] = {
        image("DATA:IMAGE/SVG+XML;BASE64," + b64),
        image("  data:image/svg+xml;base64," + b64 + " "),
        image("&#100;ata:image/svg+xml;base64," + b64),
        image("data:;base64," + b64),
        image("data:image/svg;base64," + b64),
        image("data:image/svg+xml,&lt;svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'&gt;&lt;rect "
              "width='10' height='10' fill='red'/&gt;&lt;/svg&gt;"),
    };
    for (const std::string& body : replaced) {
        pugi::xml_document tree;
        const std::string svg = doc(10, 10, body);
        ASSERT_TRUE(load_svg_tree(tree, reinterpret_cast<const uint8_t*>(svg.data()), svg.size()));
        SvgEmbedBudget budget{100, 0, 0, 0};
        std::string error;
        EXPECT_TRUE(embed_svg_images_at_depth(tree, budget, 0, error, 10, 10)) << error;
        EXPECT_EQ(png_of(save_svg_tree(tree)).width, 10) << body;
    }
    // Pairs a document with a piece of text whose absence from the saved tree proves that the
    // reference is gone.
    struct Dropped {
        std::string svg;
        std::string gone;  // text that must not survive
    };
    const std::string uri = "data:image/svg+xml;base64," + b64;
    // The references hide in places other than a plain image href: entities, paint values, style
    // sheets and processing instructions. In the style case the CSS escape \64 stands for "d", and
    // the last case splits "data:" over two entities, so neither half shows it alone.
    const Dropped dropped[] = {
        {doc(10, 10, image("data:text/plain,hello")), "hello"},
        {"<!DOCTYPE svg [<!ENTITY u \"" + uri + "\">]>" + doc(10, 10, image("&u;")), "&u;"},
        {doc(10, 10, "<rect width=\"9\" height=\"9\" fill=\"url(" + uri + "#p)\"/>"), "fill="},
        {doc(10, 10, "<rect width=\"9\" height=\"9\" style=\"fill:url(\\64 ata:x)\"/>"), "style="},
        {doc(10, 10, "<style>@import url(\"" + uri + "\");</style>"), "@import"},
        {"<?xml-stylesheet href=\"" + uri + "\"?>" + doc(10, 10, ""), "xml-stylesheet"},
        {"<!DOCTYPE svg [<!ENTITY e \"<image href='" + uri + "'/>\">]>" + doc(10, 10, ""), "ENTITY"},
        {doc(10, 10, "<defs><image id=\"i\" href=\"" + uri + "\"/></defs><use href=\"#i\"/>"), b64},
        {"<!DOCTYPE svg [<!ENTITY a \"url(da\"><!ENTITY b \"ta:x)\">]>" + doc(10, 10, "<rect fill=\"&a;&b;\"/>"),
         "ENTITY"},
    };
    for (const Dropped& d : dropped) {
        pugi::xml_document tree;
        ASSERT_TRUE(load_svg_tree(tree, reinterpret_cast<const uint8_t*>(d.svg.data()), d.svg.size())) << d.svg;
        SvgEmbedBudget budget{100, 0, 0, 0};
        std::string error;
        // Dropping runs before embedding, as two separate steps. A case passes whichever of them
        // removes the text.
        drop_outside_data_references(tree);
        EXPECT_TRUE(embed_svg_images_at_depth(tree, budget, 0, error, 10, 10)) << error;
        const std::string text = save_svg_tree(tree);
        EXPECT_EQ(text.find(d.gone), std::string::npos) << text;
        // The root must survive, otherwise throwing away the whole document would satisfy the
        // check above.
        EXPECT_NE(text.find("<svg"), std::string::npos);
    }
    // Entities that only name things stay, and so do local references.
    const std::string plain = "<!DOCTYPE svg [<!ENTITY ns \"http://www.w3.org/2000/svg\">]><svg xmlns=\"&ns;\">"
                              "<rect fill=\"url(#g)\" style=\"stroke:url(#g)\"/><style>rect{fill:red}</style></svg>";
    pugi::xml_document kept;
    ASSERT_TRUE(load_svg_tree(kept, reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    // False goes with a tree that was left as it was, which the next line confirms by comparing
    // the text.
    EXPECT_FALSE(drop_outside_data_references(kept));
    EXPECT_EQ(save_svg_tree(kept), plain);

    // An embedded raster larger than the pass's pixel budget is refused
    // before the renderer decodes it.
    const std::string huge_png = "data:image/png;base64," + encode_base64(std::string(
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x10\x01\0\0\x10\0\x08\x06\0\0\0\x9a\x9b\x9c\x9d", 33).data(), 33);
    // The 33 bytes are just a PNG signature (8) and header chunk (25), with no pixel data, so the
    // refusal can only rest on the size stated in the header. The explicit length keeps the zero
    // bytes that would otherwise end the string.
    const Pass p = run(doc(10, 10, image(huge_png)), 10, 10);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, "Embedded SVG pixel limit exceeded");
}

// Wraps the red square in the given number of documents, each holding the previous one as base64.
// Zero levels gives the square itself, and every level makes the text about a third longer.
std::string nested(int levels) {
    std::string inner = kRed;
    for (int i = 0; i < levels; ++i) inner = doc(10, 10, image(svg_uri(inner)));
    return inner;
}

TEST(EmbedSvgImages, LimitsAndBadDocumentsFailWithTheirMessage) {
    // The two lists sit on either side of the image limit: 128 is accepted and 129 is refused. The
    // images are 1 x 1, which keeps the pixel budget out of the way.
    std::string many;
    for (int i = 0; i < 129; ++i) many += image(svg_uri(kRed), 1, 1);
    std::string at_image_limit;
    for (int i = 0; i < 128; ++i) at_image_limit += image(svg_uri(kRed), 1, 1);
    // 5 MiB of spaces make a document that is large in bytes but tiny in pixels. Two of them
    // decode to more than 10 MiB together, so the byte limit is what stops the pass.
    const std::string big(5u << 20, ' ');
    const std::string padded = "<svg " + std::string(kNs) + " width=\"1\" height=\"1\">" + big + "</svg>";
    struct Case {
        std::string name;
        std::string svg;
        uint64_t spent;
        std::string error;
    };
    // An empty error means the case must succeed. The pixel cases meet the limit exactly: the
    // image adds 10 * 10 = 100, so a start of 16777216 - 100 ends on the limit and passes, while
    // 16777216 - 99 ends one above it and fails.
    const Case cases[] = {
        {"eight levels", nested(8), 0, ""},
        {"nine levels", nested(9), 0, "Embedded SVG nesting limit exceeded"},
        {"128 images", doc(10, 10, at_image_limit), 0, ""},
        {"129 images", doc(10, 10, many), 0, "Embedded SVG nesting limit exceeded"},
        {"bare prefix", doc(10, 10, image("data:image/svg+xml")), 0, "Malformed data URI"},
        {"not svg", doc(10, 10, image("data:image/svg+xml,hello")), 0, "Invalid embedded SVG"},
        {"zero size", doc(10, 10, image(svg_uri("<svg " + std::string(kNs) + " width=\"0\" height=\"0\"/>"))), 0,
         "Invalid embedded SVG dimensions"},
        {"pixels spent", doc(10, 10, image(svg_uri(kRed))), 16777216 - 99, "Embedded SVG pixel limit exceeded"},
        {"pixels left", doc(10, 10, image(svg_uri(kRed))), 16777216 - 100, ""},
        {"decoded bytes", doc(10, 10, image(svg_uri(padded)) + image(svg_uri(padded))), 0, "Invalid or oversized base64 data"},
    };
    for (const Case& c : cases) {
        const Pass p = run(c.svg, 10, 10, c.spent);
        EXPECT_EQ(p.ok, c.error.empty()) << c.name;
        EXPECT_EQ(p.error, c.error) << c.name;
    }
}

TEST(EmbedSvgImages, NodeLimitCountsEveryElement) {
    // The root counts as well: 99999 children make 100000 elements and pass, and one more child
    // fails.
    for (const int children : {99999, 100000}) {
        std::string svg = "<svg " + std::string(kNs) + ">";
        for (int i = 0; i < children; ++i) svg += "<g/>";
        svg += "</svg>";
        const Pass p = run(svg, 10, 10);
        EXPECT_EQ(p.ok, children == 99999) << children;
        EXPECT_EQ(p.error, children == 99999 ? "" : "SVG node limit exceeded");
    }
}

// Deep trees are saved on one line: an indented save of 100,000 nested
// elements would be gigabytes.
TEST(SaveSvgTree, SavesWithoutIndentation) {
    std::string svg = "<svg>";
    for (int i = 0; i < 100000; ++i) svg += "<g>";
    for (int i = 0; i < 100000; ++i) svg += "</g>";
    svg += "</svg>";
    pugi::xml_document tree;
    ASSERT_TRUE(load_svg_tree(tree, reinterpret_cast<const uint8_t*>(svg.data()), svg.size()));
    const std::string saved = save_svg_tree(tree);
    // Only the innermost element is empty. Writing it as <g/> takes 4 characters instead of 7, so
    // the saved text is slightly shorter than the source.
    EXPECT_LT(saved.size(), svg.size());  // empty elements written as <g/>
    EXPECT_EQ(saved.find('\n'), std::string::npos);
    EXPECT_EQ(saved.find("  "), std::string::npos);
}

// Values are saved as written, between double quotes: the save must read
// back to the same tree whatever quotes and references the source used.
TEST(SaveSvgTree, ReadsBackAsTheSameTree) {
    // Each source puts a double quote, an apostrophe or a reference where rewriting the delimiters
    // as double quotes could end a value early or change it.
    const char* sources[] = {
        "<s m='\"'/>",
        "<svg><text font-family='\"Inter\", sans' x=\"1\">a &amp; b &lt; c</text></svg>",
        "<svg title='say \"hi\" &amp; &apos;bye&apos;'/>",
        "<svg a=\"it's\" b='&quot;'/>",
    };
    for (const char* source : sources) {
        const std::string svg = source;
        pugi::xml_document tree;
        ASSERT_TRUE(load_svg_tree(tree, reinterpret_cast<const uint8_t*>(svg.data()), svg.size())) << svg;
        const std::string saved = save_svg_tree(tree);
        pugi::xml_document again;
        ASSERT_TRUE(load_svg_tree(again, reinterpret_cast<const uint8_t*>(saved.data()), saved.size())) << saved;
        // The saved text is compared with a second save and not with the source, because the
        // quotes around values may have changed. Saving again must alter nothing.
        EXPECT_EQ(save_svg_tree(again), saved) << svg;
        // What a reader that decodes references sees is what the source said.
        pugi::xml_document decoded_source, decoded_saved;
        ASSERT_TRUE(decoded_source.load_string(source));
        ASSERT_TRUE(decoded_saved.load_string(saved.c_str()));
        // This walks the root's attributes only. Values on child elements, such as the font family
        // in the second source, are covered by the round trip above.
        for (pugi::xml_attribute a = decoded_source.document_element().first_attribute(); a; a = a.next_attribute()) {
            EXPECT_STREQ(decoded_saved.document_element().attribute(a.name()).value(), a.value()) << svg;
        }
    }
}

TEST(AppendPngBytes, RefusesNegativeAndOversizedChunks) {
    const std::vector<uint8_t> chunk(16, 7);
    PngByteSink sink;
    // An empty chunk is accepted and leaves the sink usable.
    append_png_bytes(sink, chunk.data(), 0);
    append_png_bytes(sink, chunk.data(), 16);
    EXPECT_EQ(sink.bytes.size(), 16u);
    EXPECT_FALSE(sink.failed);
    // The size is signed, so a negative one must be caught before it turns into a huge unsigned
    // length. The sink is marked as failed and keeps its 16 bytes.
    append_png_bytes(sink, chunk.data(), -1);
    EXPECT_TRUE(sink.failed);
    EXPECT_EQ(sink.bytes.size(), 16u);
    PngByteSink full;
    // Starting 8 bytes below the cap, a chunk of 8 fills the sink exactly and is allowed. One more
    // byte is refused, and the sink does not grow.
    full.bytes.resize(kMaxSvgEmbedPngBytes - 8);
    append_png_bytes(full, chunk.data(), 8);
    EXPECT_FALSE(full.failed);
    append_png_bytes(full, chunk.data(), 1);
    EXPECT_TRUE(full.failed);
    EXPECT_EQ(full.bytes.size(), kMaxSvgEmbedPngBytes);
}

TEST(RasterizeSvg, DrawsEmbeddedSvgImagesAndReportsTheirFailures) {
    // At scale 2 the output is 40 x 20, and the translated square covers its right half. Pixel (5,
    // 5) lies left of it, while (30, 10) maps to (15, 5) in the document and lies inside.
    const std::string svg = doc(20, 10, "<g transform=\"translate(10 0)\">" + image(svg_uri(kRed)) + "</g>");
    const DecodeResult r = rasterize_svg(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), 0, 2);
    ASSERT_TRUE(r.ok) << r.error;
    auto alpha = [&](int x, int y) { return r.image.pixels[(static_cast<std::size_t>(y) * r.image.width + x) * 4 + 3]; };
    EXPECT_EQ(alpha(5, 5), 0);
    EXPECT_EQ(alpha(30, 10), 255);
    EXPECT_EQ(r.image.pixels[(10 * 40 + 30) * 4], 255);

    const std::string bad = doc(20, 10, image("data:image/svg+xml,hello"));
    const DecodeResult failed = rasterize_svg(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), 0, 2);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "Invalid embedded SVG");
    // A failure in an embedded image fails the whole document, with the same message and no partly
    // drawn pixels.
    EXPECT_TRUE(failed.image.pixels.empty());
}

}  // namespace
