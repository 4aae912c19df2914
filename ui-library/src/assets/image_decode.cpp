#include "ui2/assets/image_decode.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <stb/stb_image.h>

#include "ui2/assets/svg_raster.hpp"
#include "util/read_whole_file.hpp"

namespace ui2::assets {
namespace detail {
void clear_decoder_reason() noexcept;
}
namespace {

constexpr std::size_t kMaxInputBytes = static_cast<std::size_t>(std::numeric_limits<int>::max());
constexpr const char* kOutOfRange = "Decoded image dimensions out of range";
constexpr const char* kTruncated = "Image data shorter than its header claims";
// Past this many pixels a GIF's screen is refused when its frames together
// cover less than one pixel in this many.
constexpr uint64_t kGifScreenFreePixels = uint64_t{2048} * 2048;
constexpr uint64_t kGifScreenPerFramePixel = 16;

struct StbFree {
    void operator()(void* p) const noexcept { stbi_image_free(p); }
};
using StbPixels = std::unique_ptr<stbi_uc, StbFree>;

DecodeResult failure(std::string error) {
    DecodeResult r;
    r.error = std::move(error);
    return r;
}

// Some decoder paths fail without a reason of their own.
std::string decoder_reason() {
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "Image data could not be decoded";
}

// `pixel_bytes`: what the decoder holds for a pixel of its own image.
bool size_in_range(int64_t width, int64_t height, uint64_t frames = 1, uint64_t pixel_bytes = 4) {
    if (width <= 0 || height <= 0 || frames == 0) return false;
    const uint64_t frame = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * pixel_bytes;
    return frame <= kMaxDecodedImageBytes && frames <= kMaxDecodedImageBytes / frame;
}

DecodeResult wrap(StbPixels pixels, int width, int height) {
    if (!size_in_range(width, height)) return failure(kOutOfRange);
    DecodeResult r;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    r.image.pixels.assign(pixels.get(), pixels.get() + bytes);
    pixels.reset();
    r.image.width = width;
    r.image.height = height;
    r.ok = true;
    return r;
}

bool starts_with(const uint8_t* data, std::size_t size, std::string_view prefix) {
    return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

struct GifFrames {
    uint64_t count = 0;
    uint64_t area = 0;  // pixels of all frame rectangles together
    bool past_its_data = false;  // a frame larger than its data can code
};

// Pixels one byte of LZW data can code at most, with room to spare: after
// each clear code the decoder takes at most 8192 codes, the k-th coding at
// most k pixels, the later ones 12 bits wide; under 3000 pixels a byte.
constexpr uint64_t kGifPixelsPerDataByte = 4096;

// Image descriptors of a GIF, read from its block structure without
// decoding; stops at the trailer or where the data end.
GifFrames gif_frames(const uint8_t* data, std::size_t size) {
    GifFrames found;
    if (size < 13 || !(starts_with(data, size, "GIF87a") || starts_with(data, size, "GIF89a"))) return found;
    std::size_t at = 13;
    if (data[10] & 0x80) at += 3u * (std::size_t{1} << ((data[10] & 7) + 1));
    uint64_t held = 0;  // data bytes of the sub-blocks skipped, as far as the file holds them
    auto skip_sub_blocks = [&] {
        held = 0;
        while (at < size) {
            const std::size_t n = data[at++];
            if (n == 0) return true;
            held += std::min(n, size - at);
            at += n;
        }
        return false;
    };
    while (at < size) {
        const uint8_t block = data[at++];
        if (block == 0x3B) break;
        if (block == 0x21) {
            if (++at > size || !skip_sub_blocks()) break;
        } else if (block == 0x2C) {
            ++found.count;
            if (at + 9 > size) break;
            const uint64_t area = uint64_t{static_cast<uint16_t>(data[at + 4] | (data[at + 5] << 8))} *
                                  static_cast<uint16_t>(data[at + 6] | (data[at + 7] << 8));
            found.area += area;
            const uint8_t flags = data[at + 8];
            at += 9;
            if (flags & 0x80) at += 3u * (std::size_t{1} << ((flags & 7) + 1));
            // The code size, then the data; a frame cut off by the end holds what is there.
            held = 0;
            const bool whole = ++at <= size && skip_sub_blocks();
            if (area > (held + 1) * kGifPixelsPerDataByte) found.past_its_data = true;
            if (!whole) break;
        } else {
            break;
        }
    }
    return found;
}

// A GIF whose frames cover a small part of a large screen: the decoder fills
// and composes every pixel of the screen, whatever little the frames draw.
bool gif_screen_far_past_its_frames(const uint8_t* data, std::size_t size, int width, int height) {
    const uint64_t screen = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (screen <= kGifScreenFreePixels) return false;
    const GifFrames frames = gif_frames(data, size);
    return frames.count > 0 && screen / kGifScreenPerFramePixel > frames.area;
}

// A TGA has no signature: the decoder takes it when no other format's does.
bool has_other_signature(const uint8_t* data, std::size_t size) {
    static constexpr std::string_view kSignatures[] = {
        "\xFF\xD8", "\x89PNG", "BM", "GIF8", "8BPS", "\x53\x80\xF6\x34", "P5", "P6", "#?RADIANCE", "#?RGBE",
    };
    for (std::string_view s : kSignatures) {
        if (starts_with(data, size, s)) return true;
    }
    return false;
}

// A TGA whose file cannot hold the pixels its header claims: the decoder
// would fill the missing data pixel by pixel. Uncompressed data needs every
// pixel's bytes (half of them are allowed to be missing); a run-length packet
// of at most five bytes covers at most 128 pixels.
// `data` holds at least the file's first 18 bytes, `size` is the whole file's.
bool tga_claims_more_than_it_holds(const uint8_t* data, std::size_t head, uint64_t size, int width, int height) {
    if (head < 18 || size < 18 || has_other_signature(data, head)) return false;
    const uint8_t type = data[2];
    const bool raw = type == 1 || type == 2 || type == 3;
    const bool rle = type == 9 || type == 10 || type == 11;
    if (!raw && !rle) return false;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint64_t colormap = (data[1] == 1) ? static_cast<uint64_t>(data[5] | (data[6] << 8)) * ((data[7] + 7u) / 8u) : 0;
    const uint64_t header = 18u + data[0] + colormap;
    const uint64_t body = size > header ? size - header : 0;
    if (rle) return pixels > body * 128u;
    const uint64_t pixel_bytes = std::max<uint64_t>((data[16] + 7u) / 8u, 1u);
    return body < pixels * pixel_bytes / 2u;
}

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8u); }
uint32_t le32(const uint8_t* p) { return le16(p) | (le16(p + 2) << 16u); }
uint32_t be16(const uint8_t* p) { return (p[0] << 8u) | p[1]; }
uint32_t be32(const uint8_t* p) { return (be16(p) << 16u) | be16(p + 2); }

// The fewest bytes that can code the pixels a file's header claims, for the
// formats whose decoder fills what the data lack instead of failing; 0 when
// the format is none of them or its header is not read here.
uint64_t least_bytes_for(const uint8_t* data, std::size_t size, uint64_t width, uint64_t height) {
    const uint64_t pixels = width * height;
    if (starts_with(data, size, "BM")) {
        // Uncompressed rows, each padded to four bytes.
        const uint32_t header = size >= 18 ? le32(data + 14) : 0;
        const std::size_t bits_at = header == 12 ? 24 : 28;
        const uint64_t bits = size >= bits_at + 2 ? std::max<uint32_t>(le16(data + bits_at), 1) : 1;
        return (width * bits + 31) / 32 * 4 * height;
    }
    if (starts_with(data, size, "8BPS")) {
        // Up to four channels are read, each raw or run-length coded: a row
        // length table, then two bytes for a run of at most 128.
        const uint64_t channels = size >= 14 ? std::clamp<uint32_t>(be16(data + 12), 1, 4) : 1;
        std::size_t at = 26;
        for (int section = 0; section < 3 && at + 4 <= size; ++section) at += 4 + std::size_t{be32(data + at)};
        const bool raw = at + 2 <= size && be16(data + at) == 0;
        const uint64_t depth = size >= 24 && be16(data + 22) == 16 ? 2 : 1;
        if (raw) return pixels * channels * depth;
        return height * channels * 2 + channels * ((pixels + 127) / 128) * 2;
    }
    if (starts_with(data, size, "P5") || starts_with(data, size, "P6")) {
        return pixels * (data[1] == '6' ? 3 : 1);
    }
    if (starts_with(data, size, "#?RADIANCE") || starts_with(data, size, "#?RGBE")) {
        // Four bytes a pixel, or run-length rows: a four-byte row header,
        // then two bytes for a run of at most 127 of each of four channels.
        const uint64_t flat = pixels * 4;
        if (width < 8 || width >= 32768) return flat;
        return std::min(flat, height * (4 + 4 * ((width + 126) / 127) * 2));
    }
    if (starts_with(data, size, "\x53\x80\xF6\x34")) {
        // A mixed run packet of a few bytes repeats a pixel up to 65535 times.
        return pixels / 16384;
    }
    if (starts_with(data, size, "\xFF\xD8")) {
        // Every 8 x 8 block of the widest component codes its DC value in a
        // bit at least.
        return pixels / 512;
    }
    if (starts_with(data, size, "\x89PNG")) {
        // Filtered rows behind a deflate stream, which packs at most 1032
        // bytes into one.
        const uint64_t depth = size >= 25 ? std::max<uint8_t>(data[24], 1) : 1;
        const uint8_t type = size >= 26 ? data[25] : 0;
        const uint64_t samples = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
        return height * (1 + (width * samples * depth + 7) / 8) / 1032;
    }
    return 0;
}

// A file that cannot hold the pixels its header claims: the decoders of
// these formats would build the whole image from the little there is. Raw
// data may lack up to half its bytes, as a cut-off file does.
bool claims_more_than_it_holds(const uint8_t* data, std::size_t size, int width, int height) {
    if (tga_claims_more_than_it_holds(data, size, size, width, height)) return true;
    if (gif_frames(data, size).past_its_data) return true;
    const uint64_t least = least_bytes_for(data, size, static_cast<uint64_t>(width), static_cast<uint64_t>(height));
    return size < least / 2;
}

// Bytes a pixel of the decoder's own image takes: floats for Radiance HDR,
// 16-bit channels where the file has them, else 8-bit RGBA.
uint64_t decoder_pixel_bytes(const uint8_t* data, int length) {
    if (stbi_is_hdr_from_memory(data, length)) return 16;
    if (stbi_is_16_bit_from_memory(data, length)) return 8;
    return 4;
}

}  // namespace

ImageInfo probe_image_info(const uint8_t* data, std::size_t size) {
    ImageInfo info;
    if (!data || size == 0 || size > kMaxInputBytes) return info;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0) return info;
    info.ok = true;
    info.width = w;
    info.height = h;
    return info;
}

ImageInfo probe_image_size(std::span<const uint8_t> bytes) { return probe_image_info(bytes.data(), bytes.size()); }

DecodeResult decode_raster_image(const uint8_t* data, std::size_t size) {
    if (!data || size == 0) return failure("Empty input");
    if (size > kMaxInputBytes) return failure("Input too large");
    const int length = static_cast<int>(size);
    // The header decides before the decoder allocates anything.
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(data, length, &w, &h, &channels)) {
        if (!size_in_range(w, h, 1, decoder_pixel_bytes(data, length))) return failure(kOutOfRange);
        if (claims_more_than_it_holds(data, size, w, h) || gif_screen_far_past_its_frames(data, size, w, h)) {
            return failure(kTruncated);
        }
    }
    detail::clear_decoder_reason();
    StbPixels pixels(stbi_load_from_memory(data, length, &w, &h, nullptr, 4));
    if (!pixels) return failure(decoder_reason());
    return wrap(std::move(pixels), w, h);
}

bool looks_like_svg(const uint8_t* data, std::size_t size, std::string_view name) {
    if (name.size() > 3) {
        const std::string_view ext = name.substr(name.size() - 4);
        if (ext == ".svg" || ext == ".SVG") return true;
    }
    if (!data || size == 0) return false;
    std::size_t at = 0;
    if (size > 2 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        if (size == 3) return false;
        at = 3;
    }
    while (at < size && data[at] <= 0x20) ++at;
    const uint8_t* p = data + at;
    const std::size_t left = size - at;
    if (left < 4) return false;
    if (starts_with(p, left, "<svg")) return true;
    if (left == 4 || !starts_with(p, left, "<?xml")) return false;
    const std::size_t window = std::min<std::size_t>(left, 8192);
    for (std::size_t i = 0; i + 4 <= window; ++i) {
        if (p[i] == '<' && std::memcmp(p + i, "<svg", 4) == 0) return true;
    }
    return false;
}

DecodeResult decode_image(const uint8_t* data, std::size_t size, std::string_view name, SvgRasterOptions options) {
    if (looks_like_svg(data, size, name)) return rasterize_svg(data, size, options.max_width, options.scale);
    return decode_raster_image(data, size);
}

DecodeResult load_image_asset(const IAssetProvider& provider, std::string_view path, SvgRasterOptions options) {
    ReadResult read = provider.read_binary(path);
    if (read.status != ReadStatus::read) return failure(read.error.empty() ? "Image could not be read" : read.error);
    return decode_image(read.bytes.data(), read.bytes.size(), path, options);
}

DecodeResult decode_image_file(std::string_view path) {
    const util::FileReadResult read = util::read_whole_file(std::string(path), kMaxInputBytes);
    if (read.error == util::FileReadError::too_large) return failure("Input too large");
    if (!read.ok()) return failure(read.message);
    return decode_raster_image(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size());
}

AnimatedDecodeResult decode_animated_gif(const uint8_t* data, std::size_t size) {
    AnimatedDecodeResult r;
    if (!data || size == 0) {
        r.error = "Empty input";
        return r;
    }
    if (size > kMaxInputBytes) {
        r.error = "Input too large";
        return r;
    }
    const int length = static_cast<int>(size);
    // Every frame is a full canvas: the limit holds for all of them together.
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(data, length, &w, &h, &channels)) {
        const uint64_t frames = std::max<uint64_t>(gif_frames(data, size).count, 1);
        if (!size_in_range(w, h, frames)) {
            r.error = kOutOfRange;
            return r;
        }
        if (claims_more_than_it_holds(data, size, w, h) || gif_screen_far_past_its_frames(data, size, w, h)) {
            r.error = kTruncated;
            return r;
        }
    }
    int* delays = nullptr;
    int frames = 0;
    detail::clear_decoder_reason();
    StbPixels block(stbi_load_gif_from_memory(data, length, &delays, &w, &h, &frames, nullptr, 4));
    std::unique_ptr<int, StbFree> delay_array(delays);
    if (!block) {
        r.error = decoder_reason();
        return r;
    }
    if (frames <= 0 || !size_in_range(w, h, static_cast<uint64_t>(frames))) {
        r.error = frames <= 0 || w <= 0 || h <= 0 ? "GIF decode returned invalid dimensions" : kOutOfRange;
        return r;
    }
    const std::size_t frame_bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    r.frames.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        ImageData frame;
        frame.width = w;
        frame.height = h;
        const stbi_uc* src = block.get() + frame_bytes * static_cast<std::size_t>(i);
        frame.pixels.assign(src, src + frame_bytes);
        r.frames.push_back(std::move(frame));
        // The decoder reports the GIF's centiseconds already as milliseconds.
        const int duration = delays ? delays[i] : 0;
        r.frame_durations.push_back(duration > 0 ? duration : 100);
    }
    r.ok = true;
    return r;
}

}  // namespace ui2::assets
