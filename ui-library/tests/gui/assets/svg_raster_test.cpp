/*
 * Turns SVG bytes or files into RGBA pixels and checks output sizes, error messages, colours,
 * fonts and limits. Tests compose documents with a small sizing helper, rasterize them with a
 * width cap and a scale, then read single pixels or count the drawn ones. The last tests treat
 * documents as outside input: they plant files and a local server that must not be reached, and
 * feed in entities and nesting that must be refused.
 */
#include "ui2/assets/svg_raster.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui2/assets/image_decode.hpp"

namespace {

using namespace ui2::assets;

// The viewBox repeats the size, so user units equal pixels at scale 1.
std::string sized(double w, double h, const std::string& body = "") {
    auto num = [](double v) {
        std::ostringstream s;
        // The classic locale keeps the decimal separator a dot. Under another global locale, 0.5
        // could be written with a comma and read as two numbers.
        s.imbue(std::locale::classic());
        s << v;
        return s.str();
    };
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" + num(w) +
           "\" height=\"" + num(h) + "\" viewBox=\"0 0 " + num(w) + " " + num(h) + "\">" + body + "</svg>";
}

DecodeResult raster(const std::string& svg, int32_t max_width, float scale) {
    return rasterize_svg(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), max_width, scale);
}

// Returns the four channels in RGBA order. There is no bounds check, so callers assert success or
// stay within the known size.
std::vector<uint8_t> pixel(const ImageData& image, int x, int y) {
    const auto* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Counts pixels with any alpha at all, so zero means that nothing was drawn, whatever the colour.
int ink(const ImageData& image) {
    int n = 0;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) n += image.pixels[i] > 0;
    return n;
}

TEST(RasterizeSvg, OutputSizeAndItsLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        double w, h;
        int32_t max_width;
        float scale;
        int out_w, out_h, logical_w, logical_h;
        std::string error;
    };
    // A width cap of 0 means no cap. With 4096, a 3000 wide document at scale 2 would be 6000
    // wide, so it shrinks to 4096 and its height follows to 2048. The area limit is 4096 * 4096,
    // which is still accepted. Sizes round to the nearest pixel: 0.4 gives 0 and fails, 0.5 gives
    // 1, and 50 * 0.33 = 16.5 gives 17. Output uses the size before rounding: 0.5 at scale 2 is 1
    // pixel, not 2.
    const Case cases[] = {
        {100, 50, 4096, 2.0f, 200, 100, 100, 50, ""},
        {3000, 1500, 4096, 2.0f, 4096, 2048, 3000, 1500, ""},
        {24, 24, 4096, 2.0f, 48, 48, 24, 24, ""},
        {4096, 4096, 0, 1.0f, 4096, 4096, 4096, 4096, ""},
        {4097, 4096, 0, 1.0f, 0, 0, 0, 0, "SVG output area exceeds limit"},
        {20000000, 1, 0, 1.0f, 0, 0, 0, 0, "SVG output area exceeds limit"},
        {1, 1, 0, 0.4f, 0, 0, 0, 0, "SVG rasterization produced zero dimensions"},
        {1, 1, 0, 0.5f, 1, 1, 1, 1, ""},
        {100, 50, 0, 0.33f, 33, 17, 100, 50, ""},
        {0.4, 10, 0, 1.0f, 0, 0, 0, 0, "SVG has zero or negative dimensions"},
        {0.5, 10, 0, 2.0f, 1, 20, 1, 10, ""},
        {10, 10, 0, 0.0f, 0, 0, 0, 0, "SVG has zero or negative dimensions"},
        {10, 10, 0, -1.0f, 0, 0, 0, 0, "SVG has zero or negative dimensions"},
        {10, 10, 0, nan, 0, 0, 0, 0, "SVG has zero or negative dimensions"},
        {3e9, 10, 0, 1e-9f, 0, 0, 0, 0, "SVG has zero or negative dimensions"},
    };
    for (const Case& c : cases) {
        const DecodeResult r = raster(sized(c.w, c.h), c.max_width, c.scale);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.scale));
        EXPECT_EQ(r.ok, c.error.empty());
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.image.width, c.out_w);
        EXPECT_EQ(r.image.height, c.out_h);
        EXPECT_EQ(r.image.logical_width, c.logical_w);
        EXPECT_EQ(r.image.logical_height, c.logical_h);
        // Failed cases expect 0 * 0 * 4 = 0 bytes, so this line also checks that an error leaves
        // no pixels behind.
        EXPECT_EQ(r.image.pixels.size(), static_cast<std::size_t>(c.out_w) * c.out_h * 4);
    }
}

TEST(RasterizeSvg, BadInputFailsWithItsMessage) {
    EXPECT_EQ(rasterize_svg(nullptr, 0, 0, 1).error, "Empty SVG input");
    // These fail in different ways: no markup, an unfinished tag, another root element and
    // mismatched tags. Only some message is required of each, and the exact text is pinned for the
    // first alone.
    for (const std::string svg : {"not svg", "<svg", "<html/>", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>"}) {
        const DecodeResult r = raster(svg, 0, 1);
        EXPECT_FALSE(r.ok) << svg;
        EXPECT_FALSE(r.error.empty()) << svg;
        EXPECT_TRUE(r.image.pixels.empty());
    }
    EXPECT_EQ(raster("not svg", 0, 1).error, "Failed to parse SVG");

    const std::string missing = ::testing::TempDir() + "no-such-icon.svg";
    EXPECT_EQ(rasterize_svg_file(missing, 0, 1).error, "Failed to open SVG file: " + missing);
    // A directory can exist at the path and still not be readable as a file, so it gets a message
    // of its own.
    EXPECT_EQ(rasterize_svg_file(::testing::TempDir(), 0, 1).error, "SVG file " + ::testing::TempDir() + " is a directory");
    const std::string empty = ::testing::TempDir() + "empty-icon.svg";
    std::ofstream(empty).close();
    EXPECT_EQ(rasterize_svg_file(empty, 0, 1).error, "Empty SVG input");
    const std::string good = ::testing::TempDir() + "good-icon.svg";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(good) << sized(8, 4);
    EXPECT_EQ(rasterize_svg_file(good, 0, 2).image.width, 16);
}

TEST(RasterizeSvg, FillsWithStraightAlphaAndStretches) {
    // Column 0 is opaque red, column 2 is red at half opacity, and column 3 is left empty.
    const DecodeResult r = raster(sized(4, 2,
                                        "<rect width=\"2\" height=\"2\" fill=\"#ff0000\"/>"
                                        "<rect x=\"2\" width=\"1\" height=\"2\" fill=\"#ff0000\" fill-opacity=\"0.5\"/>"),
                                  0, 1);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(pixel(r.image, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    const std::vector<uint8_t> half = pixel(r.image, 2, 1);
    // With straight alpha the red channel stays near 255 at half opacity. Premultiplied output
    // would show about 128 here. The margin allows for rounding when alpha is divided out.
    EXPECT_GE(half[0], 250);
    EXPECT_EQ(half[1], 0);
    EXPECT_NEAR(half[3], 128, 2);
    EXPECT_EQ(pixel(r.image, 3, 0), (std::vector<uint8_t>(4, 0)));

    // A 100 x 50 document drawn into 33 x 17 pixels fills all of them.
    const DecodeResult stretched = raster(sized(100, 50, "<rect width=\"100\" height=\"50\" fill=\"#00f\"/>"), 0, 0.33f);
    ASSERT_TRUE(stretched.ok);
    // 33 x 17 is not quite the document's 2:1 shape. Keeping the shape would leave an edge partly
    // covered or empty, so all 561 pixels having ink shows that each axis is scaled on its own.
    EXPECT_EQ(ink(stretched.image), 33 * 17);
    EXPECT_EQ(pixel(stretched.image, 32, 16), (std::vector<uint8_t>{0, 0, 255, 255}));
}

// Text is drawn with the UI's fonts only: an unknown family falls back to
// the default UI face, aliases and lower-cased names reach their family.
TEST(RasterizeSvg, TextUsesTheUiFontsByFamilyAndAlias) {
    // Returns the raw pixels of a fixed sample, so two families count as the same font when their
    // pictures are identical.
    auto text = [](const std::string& family, const std::string& weight = "normal") {
        const DecodeResult r = raster(sized(160, 24,
                                            "<text x=\"2\" y=\"18\" font-size=\"16\" font-weight=\"" + weight +
                                                "\" font-family=\"" + family + "\">Illegal 0O1l</text>"),
                                      0, 1);
        EXPECT_TRUE(r.ok) << r.error;
        return r.image.pixels;
    };
    const auto inter = text("Inter");
    const auto fira = text("Fira Code");
    ASSERT_FALSE(inter.empty());
    int inked = 0;
    for (std::size_t i = 3; i < inter.size(); i += 4) inked += inter[i] > 0;
    // Without enough ink in the sample, the equal comparisons below could pass on blank pictures.
    EXPECT_GT(inked, 100);
    EXPECT_NE(inter, fira);
    EXPECT_EQ(text("Nowhere Sans"), inter);
    EXPECT_EQ(text("Arial"), inter);
    EXPECT_EQ(text("monospace"), fira);
    // The list is tried in order, and quotes and letter case do not matter: the first name already
    // reaches the family, so the serif fallback is not used.
    EXPECT_EQ(text("'fira code', serif"), fira);
    EXPECT_EQ(text("FiraCode"), fira);
    EXPECT_NE(text("Inter", "bold"), inter);
    EXPECT_GT(register_svg_fonts(), 0);
}

TEST(SvgIntrinsicSize, ParsesOnly) {
    // The sizes round like those of the rasterizer: 23.6 becomes 24 and 0.5 becomes 1.
    const std::string svg = sized(23.6, 0.5);
    const ImageInfo info = svg_intrinsic_size(reinterpret_cast<const uint8_t*>(svg.data()), svg.size());
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.width, 24);
    EXPECT_EQ(info.height, 1);
    // With neither width nor height given, the size comes from the viewBox.
    const std::string no_size = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30 10\"/>";
    EXPECT_EQ(svg_intrinsic_size(reinterpret_cast<const uint8_t*>(no_size.data()), no_size.size()).width, 30);
    // Unusable input, including a width of 0.4 that rounds to zero, reports failure with both
    // sizes at 0, so no half-filled result gets out.
    for (const std::string& bad : {std::string(), std::string("junk"), sized(0.4, 4)}) {
        const ImageInfo r = svg_intrinsic_size(reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
    }
}

TEST(DecodeImage, SvgDocumentsComeBackAtTwiceTheirSize) {
    const std::string svg = sized(24, 24, "<circle cx=\"12\" cy=\"12\" r=\"10\"/>");
    const DecodeResult r = decode_image(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), "", {});
    ASSERT_TRUE(r.ok) << r.error;
    // The picture has 48 pixels for a document 24 wide, while display_width still gives the layout
    // size of 24. That leaves detail for screens with two pixels per unit.
    EXPECT_EQ(r.image.width, 48);
    EXPECT_EQ(r.image.display_width(), 24);
    EXPECT_GT(ink(r.image), 0);
}

// A listening socket on the loopback interface that must see no connection.
class Listener {
public:
    // The port in the zeroed address is 0, which lets the system pick a free one. The real number
    // is known only after getsockname, so parallel runs do not compete for a fixed port.
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~Listener() { ::close(fd_); }
    int port() const { return port_; }
    // The socket does not block, so accept returns at once with -1 when nobody has connected. An
    // earlier connection waits in the queue and is still found here. Each call takes one
    // connection out of the queue.
    bool was_contacted() const {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client >= 0) ::close(client);
        return client >= 0;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Documents are outside input: no file, network or entity reference leaves
// the bytes handed in.
TEST(RasterizeSvg, ReachesNothingOutsideTheDocument) {
    const std::string dir = ::testing::TempDir() + "svg-outside/";
    std::filesystem::create_directories(dir);
    const std::string red = sized(4, 4, "<rect width=\"4\" height=\"4\" fill=\"red\"/>");
    // The target exists and would draw red if it were loaded, so an empty picture means the
    // reference was not followed and not that the file was missing.
    std::ofstream(dir + "red.svg") << red;
    std::ofstream(dir + "secret.txt") << "SECRET TEXT";
    Listener server;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/red.svg";
    const std::string image = "<image width=\"4\" height=\"4\" href=\"";
    // The same targets are tried as file URL, absolute path, relative name and web address,
    // through images, paint values, use elements and external entities.
    const std::string documents[] = {
        sized(4, 4, image + "file://" + dir + "red.svg\"/>"),
        sized(4, 4, image + dir + "red.svg\"/>"),
        sized(4, 4, image + "red.svg\"/>"),
        sized(4, 4, image + url + "\"/>"),
        sized(4, 4, "<image width=\"4\" height=\"4\" xlink:href=\"" + url + "\"/>"),
        sized(4, 4, "<rect width=\"4\" height=\"4\" fill=\"url(" + url + "#p)\"/>"),
        sized(4, 4, "<use href=\"file://" + dir + "red.svg#r\"/>"),
        "<!DOCTYPE svg [<!ENTITY secret SYSTEM \"file://" + dir + "secret.txt\">]>" +
            sized(4, 4, "<text y=\"4\" font-size=\"4\">&secret;</text>"),
        "<!DOCTYPE svg [<!ENTITY remote SYSTEM \"" + url + "\">]>" + sized(4, 4, "<text y=\"4\">&remote;</text>"),
    };
    // Relative names would resolve against the working folder, if at all.
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working folder belongs to the whole process and is restored after the loop. The checks
    // in between are EXPECTs, since an ASSERT would leave the function early and keep later tests
    // in this folder.
    std::filesystem::current_path(dir);
    for (const std::string& svg : documents) {
        const DecodeResult r = raster(svg, 0, 1);
        // Refusing the document and drawing it without the outside part are both acceptable. What
        // may not happen is a successful result with ink in it.
        if (r.ok) {
            EXPECT_EQ(ink(r.image), 0) << svg;
        }
    }
    std::filesystem::current_path(previous);
    // Asked once after all the documents, which is enough because any connection made during the
    // loop is still queued.
    EXPECT_FALSE(server.was_contacted());
}

TEST(RasterizeSvg, EntityLoopsAndDeepNestingAreRefused) {
    // Entity a holds 10 characters, and each of the ten entities from b to k repeats the one
    // before it 10 times. Expanding k would give 10 to the power of 11 characters, from a source
    // of well under a thousand.
    std::string laughs = "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'k'; ++c) {
        laughs += std::string("<!ENTITY ") + c + " \"";
        for (int i = 0; i < 10; ++i) laughs += std::string("&") + static_cast<char>(c - 1) + ";";
        laughs += "\">";
    }
    laughs += "]>" + sized(4, 4, "<text>&k;</text>");
    // The two entities refer to each other, so expansion would never end without a check.
    const std::string loop = "<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>" + sized(4, 4, "<text>&a;</text>");
    // The nesting limit is pinned only as a range: 300 groups must be refused and 200 must still
    // draw.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<g>";
    for (int i = 0; i < 300; ++i) deep += "</g>";
    std::string shallow;
    for (int i = 0; i < 200; ++i) shallow += "<g>";
    shallow += "<rect width=\"4\" height=\"4\"/>";
    for (int i = 0; i < 200; ++i) shallow += "</g>";
    for (const std::string& svg : {laughs, loop, sized(4, 4, deep)}) {
        const DecodeResult r = raster(svg, 0, 1);
        EXPECT_FALSE(r.ok) << svg.substr(0, 60);
    }
    EXPECT_TRUE(raster(sized(4, 4, shallow), 0, 1).ok);
}

}  // namespace
