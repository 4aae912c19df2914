/*
 * Tests image decoding from memory, from files and through an asset provider, with emphasis on
 * inputs whose headers claim more than the data can hold. Fixtures supply real images, while small
 * builders write headers for several formats with a chosen amount of data behind them. Expected
 * failures go through one helper that requires the exact message and an empty image. The messages
 * also show how far an input got: the size limit is reported ahead of missing data, and both come
 * before the decoder's own errors.
 */
#include "ui2/assets/image_decode.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace ui2::assets;
using Bytes = std::vector<uint8_t>;

Bytes fixture(const std::string& name) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/images/" + name, std::ios::binary);
    // A missing fixture is reported here but yields empty bytes, so the test goes on and its later
    // checks fail too.
    EXPECT_TRUE(in) << name;
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fixture_path(const std::string& name) { return std::string(KORVANE_TEST_DATA) + "/images/" + name; }

// A file fuzzing or a user found, under fuzz/image_decode/.
Bytes fixture_of(const std::string& name) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/fuzz/image_decode/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Beyond the message, this requires zero sizes and no pixels, so a failed decode cannot hand back
// a half-filled image.
void expect_failed(const DecodeResult& r, const std::string& error) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, error);
    EXPECT_EQ(r.image.width, 0);
    EXPECT_EQ(r.image.height, 0);
    EXPECT_TRUE(r.image.pixels.empty());
}

// Each axis falls back separately: a logical width of 24 wins over 48 pixels, while a logical
// height of 0 gives the 30 pixels. Negative values count as unset.
TEST(ImageData, DisplaySizeFallsBackToPixels) {
    ImageData image{48, 30, {}, 24, 0};
    EXPECT_EQ(image.display_width(), 24);
    EXPECT_EQ(image.display_height(), 30);
    image.logical_width = -3;
    EXPECT_EQ(image.display_width(), 48);
}

TEST(DecodeRasterImage, ExpandsEverySourceToStraightRgba) {
    const Bytes one = fixture("rgba_1x1.png");
    const DecodeResult rgba = decode_raster_image(one.data(), one.size());
    ASSERT_TRUE(rgba.ok) << rgba.error;
    EXPECT_EQ(rgba.image.width, 1);
    EXPECT_EQ(rgba.image.height, 1);
    // Straight alpha keeps the colour as stored; premultiplied by 40/255, the 10 would have become
    // about 2.
    EXPECT_EQ(rgba.image.pixels, (Bytes{10, 20, 30, 40}));
    EXPECT_EQ(rgba.image.logical_width, 0);
    EXPECT_EQ(rgba.image.display_width(), 1);
    EXPECT_TRUE(rgba.error.empty());

    const Bytes grey_png = fixture("grey_2x1.png");
    const DecodeResult grey = decode_raster_image(grey_png.data(), grey_png.size());
    ASSERT_TRUE(grey.ok) << grey.error;
    // Each grey value is repeated in three channels and an opaque alpha is added.
    EXPECT_EQ(grey.image.pixels, (Bytes{0, 0, 0, 255, 200, 200, 200, 255}));
}

// The header decides before any pixel buffer is allocated: the fixtures hold
// a header and no image data.
TEST(DecodeRasterImage, SizeLimitIsCheckedOnTheHeader) {
    const Bytes at_limit = fixture("header_8192x8192.png");
    const ImageInfo info = probe_image_info(at_limit.data(), at_limit.size());
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.width, 8192);
    const DecodeResult within = decode_raster_image(at_limit.data(), at_limit.size());
    // A size of exactly 8192 x 8192 passes the limit and fails later for lack of image data, which
    // is why only the size message is ruled out.
    EXPECT_FALSE(within.ok);
    EXPECT_NE(within.error, "Decoded image dimensions out of range");  // the decoder's own reason

    // One more column is over the limit, and the three entry points must give the same answer.
    const Bytes over = fixture("header_8193x8192.png");
    expect_failed(decode_raster_image(over.data(), over.size()), "Decoded image dimensions out of range");
    expect_failed(decode_image(over.data(), over.size(), "big.png", {}), "Decoded image dimensions out of range");
    expect_failed(decode_image_file(fixture_path("header_8193x8192.png")), "Decoded image dimensions out of range");
}

TEST(DecodeRasterImage, FailuresCarryTheirReason) {
    expect_failed(decode_raster_image(nullptr, 0), "Empty input");
    const Bytes blanks = text("  \n\t ");
    expect_failed(decode_raster_image(blanks.data(), blanks.size()), "unknown image type");
    // A byte order mark with nothing after it is not taken for SVG, so it reaches the raster
    // decoder and gets that decoder's message.
    const Bytes bom = {0xEF, 0xBB, 0xBF};
    expect_failed(decode_image(bom.data(), bom.size(), "", {}), "unknown image type");

    const Bytes truncated = fixture("truncated_after_header.png");
    // Probing needs just the header, so it succeeds on a file whose decode fails. A successful
    // probe therefore does not promise a decodable image.
    const ImageInfo info = probe_image_size(truncated);
    EXPECT_TRUE(info.ok);
    EXPECT_EQ(info.width, 1);
    EXPECT_EQ(info.height, 1);
    const DecodeResult r = decode_raster_image(truncated.data(), truncated.size());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

TEST(ProbeImageInfo, UnreadableHeadersGiveZeroSizes) {
    for (const Bytes& bytes : {Bytes{}, text("not an image"), text("\x89PNG")}) {
        const ImageInfo info = probe_image_size(bytes);
        EXPECT_FALSE(info.ok);
        EXPECT_EQ(info.width, 0);
        EXPECT_EQ(info.height, 0);
    }
}

TEST(DecodeImageFile, ReadsFilesAndReportsMissingOnes) {
    const DecodeResult r = decode_image_file(fixture_path("rgba_1x1.png"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.image.pixels, (Bytes{10, 20, 30, 40}));
    const DecodeResult missing = decode_image_file(fixture_path("missing.png"));
    EXPECT_FALSE(missing.ok);
    // Searching backwards from position 0 makes this a prefix test; the rest of the message is
    // left open.
    EXPECT_EQ(missing.error.rfind("cannot be read: ", 0), 0u) << missing.error;
    // An empty name leaves the path of the images directory itself.
    expect_failed(decode_image_file(fixture_path("")), "is a directory");
}

TEST(LooksLikeSvg, NameThenContentDecide) {
    struct Case {
        std::string data;
        std::string name;
        bool svg;
    };
    // The long comment pushes the tag beyond the first 8192 bytes, where it is no longer found.
    const std::string comment_9000 = "<?xml version=\"1.0\"?><!--" + std::string(9000, 'x') + "--><svg/>";
    // "<?xml" plus padding so that "<svg" ends on the window's last byte.
    std::string at_edge = "<?xml";
    // Five bytes of "<?xml", 8183 spaces and four of "<svg" make 8192. The later variant cuts the
    // text to 8191 bytes, ending in "<sv", and then adds a space, so its complete tag starts at
    // offset 8192 and is missed.
    at_edge += std::string(8192 - 5 - 4, ' ') + "<svg/>";
    // An ending of ".svg" or ".SVG" decides at once, whatever the bytes are; ".Svg" does not count
    // and leaves the choice to the content. The content check is a text search, not a parse: a tag
    // inside an XML comment is enough, and an upper-case tag is not. A doctype in front of the tag
    // gives false.
    const Case cases[] = {
        {"<svg/>", "", true},
        {"\xEF\xBB\xBF\n  <svg/>", "", true},
        {"\x01\x02 <svg", "", true},
        {"<SVG/>", "", false},
        {"", "a.svg", true},
        {"png bytes", "a.SVG", true},
        {"png bytes", "a.Svg", false},
        {"<svg", "svg", true},
        {"<?xml version=\"1.0\"?>\n<svg/>", "", true},
        {"<?xml?><!-- <svg --><g/>", "", true},
        {"<!DOCTYPE svg><svg/>", "", false},
        {comment_9000, "", false},
        {at_edge, "", true},
        {at_edge.substr(0, at_edge.size() - 3) + " <svg", "", false},
        {"<?xm", "", false},
        {"\xEF\xBB\xBF", "", false},
    };
    for (const Case& c : cases) {
        const Bytes bytes = text(c.data);
        EXPECT_EQ(looks_like_svg(bytes.data(), bytes.size(), c.name), c.svg) << c.data.substr(0, 40) << " / " << c.name;
    }
}

TEST(DecodeImage, RoutesSvgToTheRasterizer) {
    const Bytes png = fixture("rgba_1x1.png");
    // The mixed-case ending is not treated as SVG, so the PNG is decoded by its content.
    EXPECT_TRUE(decode_image(png.data(), png.size(), "icon.Svg", {}).ok);
    // Here the name sends the same bytes to the SVG parser, and there is no second try as a raster
    // image.
    expect_failed(decode_image(png.data(), png.size(), "icon.SVG", {}), "Failed to parse SVG");
    expect_failed(decode_image(nullptr, 0, "icon.svg", {}), "Empty SVG input");
    expect_failed(decode_image(nullptr, 0, "icon.png", {}), "Empty input");
}

// Returns whatever result the test has set and remembers the id it was asked for; the field is
// mutable because reading is const.
class FakeProvider : public IAssetProvider {
public:
    ReadResult result;
    mutable std::string asked;
    bool exists(std::string_view) const override { return true; }
    ReadResult read_binary(std::string_view id) const override {
        asked = std::string(id);
        return result;
    }
    TextReadResult read_text(std::string_view) const override { return {}; }
    std::string local_path(std::string_view, std::string*) const override { return {}; }
};

TEST(LoadImageAsset, ReadFailuresAndDecodes) {
    FakeProvider provider;
    // A failed read without a message gets a general one, while the next case shows that a
    // provider's own message is passed on unchanged.
    provider.result = {ReadStatus::failed, {}, ""};
    expect_failed(load_image_asset(provider, "icons/a.png", {}), "Image could not be read");
    provider.result = {ReadStatus::not_found, {}, "Asset not found: icons/a.png"};
    expect_failed(load_image_asset(provider, "icons/a.png", {}), "Asset not found: icons/a.png");
    provider.result = {ReadStatus::read, fixture("rgba_1x1.png"), ""};
    const DecodeResult r = load_image_asset(provider, "icons/a.png", {});
    EXPECT_EQ(provider.asked, "icons/a.png");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.image.pixels, (Bytes{10, 20, 30, 40}));
}

TEST(DecodeAnimatedGif, FramesAndDurations) {
    const Bytes gif = fixture("two_frames_2x2.gif");
    const AnimatedDecodeResult r = decode_animated_gif(gif.data(), gif.size());
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frame_durations, (std::vector<int32_t>{100, 50}));
    for (const ImageData& frame : r.frames) {
        EXPECT_EQ(frame.width, 2);
        EXPECT_EQ(frame.height, 2);
        EXPECT_EQ(frame.logical_width, 0);
        ASSERT_EQ(frame.pixels.size(), 16u);
    }
    // Eight bytes are the first two pixels, red then green; the second frame must start with
    // white, which shows that the frames are separate images.
    EXPECT_EQ(Bytes(r.frames[0].pixels.begin(), r.frames[0].pixels.begin() + 8), (Bytes{255, 0, 0, 255, 0, 255, 0, 255}));
    EXPECT_EQ(Bytes(r.frames[1].pixels.begin(), r.frames[1].pixels.begin() + 4), (Bytes{255, 255, 255, 255}));
}

TEST(DecodeAnimatedGif, RefusesBeforeDecodingEveryFrameCanvas) {
    // Five frames of a 4096 x 4096 canvas: 320 MiB of canvases from 141 bytes.
    const Bytes gif = fixture("canvas_4096_five_frames.gif");
    const AnimatedDecodeResult r = decode_animated_gif(gif.data(), gif.size());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Decoded image dimensions out of range");
    // Both lists stay empty, so a caller never sees frames from a refused file.
    EXPECT_TRUE(r.frames.empty());
    EXPECT_TRUE(r.frame_durations.empty());

    EXPECT_EQ(decode_animated_gif(nullptr, 0).error, "Empty input");
    // A valid image of another format is an error here, not an animation of one frame.
    const Bytes png = fixture("rgba_1x1.png");
    const AnimatedDecodeResult not_gif = decode_animated_gif(png.data(), png.size());
    EXPECT_FALSE(not_gif.ok);
    EXPECT_FALSE(not_gif.error.empty());
}

namespace tga {

// Builds the fixed 18-byte TGA header with its sizes in little-endian order: a width of 3363, or
// 0x0D23, is stored as 0x23, 0x0D. The types used below are 2 for plain colour, 3 for plain grey
// and 10 for run-length colour.
Bytes header(uint8_t type, uint16_t width, uint16_t height, uint8_t bits) {
    Bytes h(18, 0);
    h[2] = type;
    h[12] = static_cast<uint8_t>(width & 0xFF);
    h[13] = static_cast<uint8_t>(width >> 8);
    h[14] = static_cast<uint8_t>(height & 0xFF);
    h[15] = static_cast<uint8_t>(height >> 8);
    h[16] = bits;
    h[17] = 0x20;  // top-left origin
    return h;
}

Bytes with_body(Bytes head, std::size_t body_bytes, uint8_t fill = 0x40) {
    head.insert(head.end(), body_bytes, fill);
    return head;
}

}  // namespace tga

// A TGA has no signature and the decoder fills missing data pixel by pixel,
// so a 30-byte file could claim tens of millions of pixels: such a file is
// refused from its header and size.
TEST(DecodeRasterImage, TgaThatCannotHoldItsPixelsIsRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool decodes;
    };
    Bytes rle_two_runs = tga::header(10, 200, 1, 24);
    // The byte 0xFF marks a run and adds 127 to a base of one, so 4 bytes stand for 128 pixels.
    // Two runs reach 256, enough for the 200 claimed.
    for (int i = 0; i < 2; ++i) rle_two_runs.insert(rle_two_runs.end(), {0xFF, 1, 2, 3});  // 128 pixels each
    // The 4 x 4 image at 32 bits needs 64 bytes and is accepted with 32. The grey one needs 10000
    // and is refused with 4000. In the last row, 12 bytes make three runs, or 384 pixels of a
    // million. The run-length rows show that the check must allow for compression and cannot
    // compare raw sizes.
    const Case cases[] = {
        {"complete uncompressed", tga::with_body(tga::header(2, 2, 2, 24), 12), true},
        {"half the pixels present", tga::with_body(tga::header(2, 4, 4, 32), 32), true},
        {"millions of pixels claimed", tga::with_body(tga::header(2, 3363, 6666, 16), 17), false},
        {"grey, short by more than half", tga::with_body(tga::header(3, 100, 100, 8), 4000), false},
        {"run-length within reach", rle_two_runs, true},
        {"run-length out of reach", tga::with_body(tga::header(10, 1000, 1000, 24), 12, 0xFF), false},
    };
    for (const Case& c : cases) {
        const DecodeResult r = decode_raster_image(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.ok, c.decodes) << c.name << ": " << r.error;
        if (!c.decodes) expect_failed(r, "Image data shorter than its header claims");
    }

    const Bytes claims = tga::with_body(tga::header(2, 3363, 6666, 16), 17);
    const std::string path = testing::TempDir() + "claims_millions.tga";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(claims.data()), static_cast<std::streamsize>(claims.size()));
    }
    expect_failed(decode_image_file(path), "Image data shorter than its header claims");
    std::remove(path.c_str());
    // A body of 0x80 makes each pixel the same grey, so channel order does not matter and the
    // check is on the added alpha of 0xFF.
    const Bytes complete = tga::with_body(tga::header(2, 2, 2, 24), 12, 0x80);
    const DecodeResult ok = decode_raster_image(complete.data(), complete.size());
    ASSERT_TRUE(ok.ok) << ok.error;
    const Bytes grey_opaque = {0x80, 0x80, 0x80, 0xFF};
    for (std::size_t at = 0; at < ok.image.pixels.size(); at += 4) {
        EXPECT_EQ(Bytes(ok.image.pixels.begin() + at, ok.image.pixels.begin() + at + 4), grey_opaque) << at;
    }
    EXPECT_EQ(ok.image.pixels.size(), 16u);
}

namespace gif {

// GIF stores its 16-bit numbers low byte first: 4096 becomes 0x00, 0x10.
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A GIF with a screen of the given size and one frame in a rectangle of
// the given size: one pixel's data, or that many bytes of data.
Bytes one_frame(uint16_t screen_w, uint16_t screen_h, uint16_t frame_w, uint16_t frame_h, std::size_t data = 0) {
    Bytes b = text("GIF89a");
    put16(b, screen_w);
    put16(b, screen_h);
    // A zero flags byte means there is no global colour table, so the frame has to bring its own.
    b.insert(b.end(), {0x00, 0x00, 0x00});
    b.push_back(0x2C);
    put16(b, 0);
    put16(b, 0);
    put16(b, frame_w);
    put16(b, frame_h);
    // The 0x80 flag announces a local table of two entries, here red and blue.
    b.insert(b.end(), {0x80, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF});  // two local colours
    if (data == 0) {
        // The minimum code size of 2 makes codes three bits wide, read from the low bits up. The
        // bytes 0x44, 0x01 hold 4 (clear), 0 (first colour) and 5 (end). A zero-length block and
        // the trailer 0x3B close the file.
        b.insert(b.end(), {0x02, 0x02, 0x44, 0x01, 0x00, 0x3B});
        return b;
    }
    // A clear code, then codes of the first colour.
    Bytes codes(data, 0x00);
    // The low three bits hold the clear code 4 and the rest is zero. The early return for zero
    // data guarantees that this element exists.
    codes[0] = 0x04;
    b.push_back(0x02);
    // A data block's length is one byte, so longer data is split: 1000 bytes become three blocks
    // of 255 and one of 235.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        b.push_back(static_cast<uint8_t>(n));
        b.insert(b.end(), codes.begin() + static_cast<std::ptrdiff_t>(at), codes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    b.insert(b.end(), {0x00, 0x3B});
    return b;
}

}  // namespace gif

// A GIF's screen is filled and composed pixel by pixel whatever its frames
// hold: a frame of one pixel on a screen of millions is refused, and so is
// a frame of millions of pixels with the data of one.
TEST(DecodeRasterImage, GifScreenFarPastItsFramesIsRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool refused;
    };
    // The large screen has 8388608 pixels. A full frame with 2048 data bytes asks for 4096 pixels
    // per byte and passes; with 1000 bytes it asks for over 8000 and is refused. The frame of 1024
    // x 820 also comes to 4096 per byte with its 205 bytes, and it covers about a tenth of the
    // screen, which is enough. The small screens pass even with one pixel's data.
    const Case cases[] = {
        {"a pixel on a small screen", gif::one_frame(64, 64, 1, 1), false},
        {"a pixel on a screen of millions", gif::one_frame(4096, 2048, 1, 1), true},
        {"a frame as large as its screen", gif::one_frame(4096, 2048, 4096, 2048, 2048), false},
        {"a frame a tenth of its screen", gif::one_frame(4096, 2048, 1024, 820, 205), false},
        {"a small frame with a pixel's data", gif::one_frame(64, 64, 64, 64), false},
        {"a frame of millions with a pixel's data", gif::one_frame(4096, 2048, 4096, 2048), true},
        {"a frame of millions with too little data", gif::one_frame(4096, 2048, 4096, 2048, 1000), true},
    };
    for (const Case& c : cases) {
        const DecodeResult r = decode_raster_image(c.bytes.data(), c.bytes.size());
        // The accepted rows are only required not to give this message; the still and the animated
        // decoder must agree on the refusal.
        EXPECT_EQ(r.error == "Image data shorter than its header claims", c.refused) << c.name << ": " << r.error;
        const AnimatedDecodeResult a = decode_animated_gif(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(a.error == "Image data shorter than its header claims", c.refused) << c.name << ": " << a.error;
    }
    const DecodeResult small = decode_raster_image(cases[0].bytes.data(), cases[0].bytes.size());
    ASSERT_TRUE(small.ok) << small.error;
    // The image takes the size of the screen, not that of the one-pixel frame.
    EXPECT_EQ(small.image.width, 64);
}

namespace headers {

// Appends the low bytes of a value in either order: 13 in four bytes is 00 00 00 0D big-endian and
// 0D 00 00 00 little-endian.
void put(Bytes& b, uint32_t v, int bytes, bool big_endian) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = big_endian ? (bytes - 1 - i) * 8 : i * 8;
        b.push_back(static_cast<uint8_t>(v >> shift));
    }
}

// Writes a 14-byte file header and a 40-byte info header, which is where 54 comes from as both
// pixel offset and base of the file size. The body must include the row padding: three 24-bit
// pixels take 9 bytes and are padded to 12.
Bytes bmp(int32_t width, int32_t height, uint16_t bits, std::size_t body) {
    Bytes b = text("BM");
    put(b, static_cast<uint32_t>(54 + body), 4, false);
    put(b, 0, 4, false);
    put(b, 54, 4, false);
    put(b, 40, 4, false);
    put(b, static_cast<uint32_t>(width), 4, false);
    put(b, static_cast<uint32_t>(height), 4, false);
    put(b, 1, 2, false);
    put(b, bits, 2, false);
    // Six zero fields of four bytes complete the 40 bytes of the info header, whose first fields
    // take 16.
    for (int i = 0; i < 6; ++i) put(b, 0, 4, false);
    b.insert(b.end(), body, 0x7F);
    return b;
}

// PSD is big-endian and puts the height before the width. Three zero lengths stand for empty
// sections between the header and the compression field, where 0 means raw and 1 means run-length.
Bytes psd(uint32_t width, uint32_t height, uint16_t channels, uint16_t compression, std::size_t body) {
    Bytes b = text("8BPS");
    put(b, 1, 2, true);
    b.insert(b.end(), 6, 0);
    put(b, channels, 2, true);
    put(b, height, 4, true);
    put(b, width, 4, true);
    put(b, 8, 2, true);
    put(b, 3, 2, true);
    for (int i = 0; i < 3; ++i) put(b, 0, 4, true);
    put(b, compression, 2, true);
    b.insert(b.end(), body, 0x7F);
    return b;
}

// The header is text, with 255 as the largest sample. "P6" needs three bytes per pixel and "P5"
// one.
Bytes pnm(std::string_view magic, int width, int height, std::size_t body) {
    Bytes b = text(std::string(magic) + "\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n");
    b.insert(b.end(), body, 0x7F);
    return b;
}

Bytes hdr(int width, int height, Bytes body = {}) {
    // The resolution line names the height first, so the arguments are written in reverse order.
    Bytes b = text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " +
                   std::to_string(width) + "\n");
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Run-length rows of one colour: each row's header, then per channel runs
// of at most 127.
Bytes hdr_runs(int width, int height) {
    Bytes body;
    for (int y = 0; y < height; ++y) {
        // The two bytes of 2 announce a run-length row, followed by its width with the high byte
        // first: 300 is 1, 44.
        body.insert(body.end(), {2, 2, static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width & 0xFF)});
        for (int channel = 0; channel < 4; ++channel) {
            // A row of 300 splits into runs of 127, 127 and 46, and 128 is added to each length to
            // mark it as a run. That is 24 bytes for four channels plus the 4-byte row header, so
            // 20 rows take 560 bytes in place of 24000.
            for (int left = width; left > 0; left -= 127) {
                body.push_back(static_cast<uint8_t>(128 + std::min(left, 127)));
                // The fourth channel is the exponent shared by the three colours, so it gets its
                // own value.
                body.push_back(channel == 3 ? 128 : 100);
            }
        }
    }
    return body;
}

// A PNG of the IHDR chunk alone (the decoder does not check chunk sums).
Bytes png(uint32_t width, uint32_t height, uint8_t depth) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put(b, 13, 4, true);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    put(b, width, 4, true);
    put(b, height, 4, true);
    // After the depth, 6 selects RGBA, so a pixel has four channels at either depth.
    b.insert(b.end(), {depth, 6, 0, 0, 0});
    put(b, 0, 4, true);
    return b;
}

// Start of image, then a baseline frame header of one component.
Bytes jpeg(uint16_t width, uint16_t height) {
    // The frame header is 11 bytes long with 8-bit samples, and the height comes before the width.
    // The file then ends without a scan, so it holds no image data.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08};
    put(b, height, 2, true);
    put(b, width, 2, true);
    b.insert(b.end(), {0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9});
    return b;
}

}  // namespace headers

// The decoders of these formats build the whole image from whatever data
// there is: a header over a few bytes claiming millions of pixels is refused
// from the header and the file's size; a file that holds its pixels, or half
// of them, or codes them in runs, is decoded.
TEST(DecodeRasterImage, FilesThatCannotHoldTheirPixelsAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool refused;
    };
    // The second BMP has rows of 12 bytes and needs 48; it is accepted with 24. The raw PSD of 100
    // x 100 in three channels needs 30000 bytes and has 3000, and the grey PNM needs 10000 and has
    // 1000, so both are refused. The HDR in runs is far smaller than its flat size and must still
    // pass, as its data really covers the image.
    const Case cases[] = {
        {"BMP complete", headers::bmp(3, 2, 24, 2 * 12), false},
        {"BMP with half its rows", headers::bmp(3, 4, 24, 2 * 12), false},
        {"BMP of a thousand rows with the bytes of one", headers::bmp(1000, 1000, 8, 1000), true},
        {"BMP header alone", fixture_of("bmp-claims-millions-of-pixels"), true},
        {"PSD raw, complete", headers::psd(2, 2, 3, 0, 12), false},
        {"PSD raw, a tenth", headers::psd(100, 100, 3, 0, 3000), true},
        {"PSD header alone", fixture_of("psd-claims-millions-of-pixels"), true},
        {"PSD run-length header alone", headers::psd(4000, 4000, 3, 1, 0), true},
        {"PNM complete", headers::pnm("P6", 2, 2, 12), false},
        {"PNM grey, a tenth", headers::pnm("P5", 100, 100, 1000), true},
        {"PNM header alone", fixture_of("pnm-claims-millions-of-pixels"), true},
        {"HDR flat, complete", headers::hdr(2, 2, Bytes(16, 0x80)), false},
        {"HDR in runs", headers::hdr(300, 20, headers::hdr_runs(300, 20)), false},
        {"HDR header alone", headers::hdr(4000, 4000), true},
        {"PNG header alone", headers::png(4000, 4000, 8), true},
        {"JPEG header alone", headers::jpeg(4000, 4000), true},
        {"GIF frame of the whole screen without data", fixture_of("gif-frame-of-the-whole-screen-without-data"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = decode_raster_image(c.bytes.data(), c.bytes.size());
        if (c.refused) {
            expect_failed(r, "Image data shorter than its header claims");
        } else {
            EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
        }
    }
    // The index picks the row "HDR in runs", so inserting a row before it means changing the
    // number here.
    const DecodeResult runs = decode_raster_image(cases[12].bytes.data(), cases[12].bytes.size());
    ASSERT_TRUE(runs.ok) << runs.error;
    EXPECT_EQ(runs.image.width, 300);
    EXPECT_EQ(runs.image.height, 20);
}

// The size limit counts what the decoder itself holds for a pixel: four
// floats for HDR, 16-bit channels for a 16-bit PNG, 8-bit RGBA for the rest.
TEST(DecodeRasterImage, SizeLimitCountsTheDecodersOwnPixels) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool over;
    };
    // The limit works out at 256 MiB: 8192 x 8192 pixels of 4 bytes. HDR at 16 bytes per pixel
    // reaches it at 4096 x 4096, and a 16-bit PNG at 8 bytes reaches it at 8192 x 4096; one more
    // column or row is over. PNM and 8-bit PNG stay at 4 bytes, so the same larger sizes are still
    // within it.
    const Case cases[] = {
        {"HDR of 4096 x 4096", headers::hdr(4096, 4096), false},
        {"HDR of 4097 x 4096", headers::hdr(4097, 4096), true},
        {"HDR of 8192 x 8191, a header alone", fixture_of("hdr-claims-millions-of-pixels"), true},
        {"PNM of 4097 x 4096", headers::pnm("P6", 4097, 4096, 0), false},
        {"8-bit PNG of 8192 x 4097", headers::png(8192, 4097, 8), false},
        {"16-bit PNG of 8192 x 4097", headers::png(8192, 4097, 16), true},
        {"16-bit PNG of 8192 x 4096", headers::png(8192, 4096, 16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows over the limit lack their pixels too, yet must report the size, which fixes the
        // order of the two checks.
        const DecodeResult r = decode_raster_image(c.bytes.data(), c.bytes.size());
        // Within the limit these headers hold no pixels at all.
        expect_failed(r, c.over ? "Decoded image dimensions out of range" : "Image data shorter than its header claims");
    }
}

}  // namespace
