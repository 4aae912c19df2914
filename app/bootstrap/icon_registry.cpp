/*
 * Turns named SVG icons into white bitmaps, packs them onto one texture page and hands out their
 * regions. find_icon gives a name its id, icon_image answers from what is packed or queues the
 * missing size, and a later pack_pending rasterizes the queue. Before drawing, the SVG text is
 * rewritten so that strokes come out whole pixels wide. When the page's area budget is used up,
 * the least recently used icons are evicted. The entries, the use list, the used area and the
 * atlas describe the same set of icons and must change together.
 */
#include "app/bootstrap/icon_registry.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/bootstrap/icon_sources.hpp"
#include "ui2/assets/svg_raster.hpp"
#include "ui2/core/log.hpp"
#include "util/read_whole_file.hpp"

namespace app::icons {

namespace {

// Must stay in ascending order, because snap_icon_size searches it by halves.
constexpr std::array<int, 9> kIconSizes{12, 16, 20, 24, 32, 40, 48, 64, 96};

}  // namespace

// Rounds up to the next listed size, so 22 becomes 24, and anything above 96 becomes 96. The
// result 0 means there is nothing to draw.
int snap_icon_size(int px) {
    if (px <= 0) return 0;
    const auto* at = std::lower_bound(kIconSizes.begin(), kIconSizes.end(), px);
    return at == kIconSizes.end() ? kIconSizes.back() : *at;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A number in fixed or scientific notation that is the whole text.
std::optional<double> whole_number(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must reach the end of the text, which refuses 2px, and from_chars also accepts inf
    // and nan, which the last test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The first position of one byte at or after a position. Asked for growing
// positions, it looks at each byte of the text once.
class NextByte {
public:
    NextByte(std::string_view text, char byte) : text_(text), byte_(byte) {}

    std::size_t at_or_after(std::size_t from) {
        // The last answer still holds for any position between the one asked and the one found,
        // since the byte does not occur in between. A failed search gives npos, the largest value,
        // so it also answers every later position without another search.
        if (!known_ || from < from_ || from > found_) {
            from_ = from;
            found_ = text_.find(byte_, from);
            known_ = true;
        }
        return found_;
    }

private:
    std::string_view text_;
    char byte_;
    bool known_ = false;
    std::size_t from_ = 0;
    std::size_t found_ = 0;
};

// One searcher for each kind of quote, shared by all attribute lookups in a text, so that many
// attributes do not each search the rest of the text again.
struct Quotes {
    NextByte double_quote;
    NextByte single_quote;
    explicit Quotes(std::string_view text) : double_quote(text, '"'), single_quote(text, '\'') {}
};

// Returns the value's begin and end without its quotes. The name must start the text or follow a
// blank, which rules out data-stroke-width, and only blanks may stand before the equals sign. For
// a blank followed by stroke-width="2", with the name at 1 and a length of 12, the result is 15
// and 16.
std::optional<std::pair<std::size_t, std::size_t>> attribute_value(std::string_view text, std::size_t name_pos,
                                                                   std::size_t name_len, Quotes& quotes) {
    const std::size_t size = text.size();
    // Written as a subtraction so that a huge name_len cannot overflow the sum.
    if (name_pos > size || name_len > size - name_pos) return std::nullopt;
    if (name_pos > 0 && !is_blank(text[name_pos - 1])) return std::nullopt;
    std::size_t at = name_pos + name_len;
    while (at < size && is_blank(text[at])) ++at;
    if (at >= size || text[at] != '=') return std::nullopt;
    ++at;
    while (at < size && is_blank(text[at])) ++at;
    if (at + 1 >= size || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
    NextByte& quote = text[at] == '"' ? quotes.double_quote : quotes.single_quote;
    const std::size_t close = quote.at_or_after(at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::pair{at + 1, close};
}

// begin and end are offsets into the original text, with end just past the last byte replaced.
struct Replacement {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
};

struct Stroke {
    std::size_t begin = 0;
    std::size_t end = 0;
    float value = 0.0f;
};

struct ViewBox {
    std::size_t begin = 0;
    std::size_t end = 0;
    double x = 0, y = 0, w = 0, h = 0;
};

// Where an element says it draws no stroke.
std::vector<std::size_t> unstroked_marks(std::string_view text) {
    std::vector<std::size_t> marks;
    for (const std::string_view mark : {std::string_view("stroke=\"none\""), std::string_view("stroke='none'")}) {
        for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
            marks.push_back(at);
        }
    }
    // The two spellings are gathered one after the other, so their positions are mixed until
    // sorted; collect_strokes needs them in order for its binary search.
    std::sort(marks.begin(), marks.end());
    return marks;
}

// Every stroke-width attribute with a positive number, in text order, but
// those of elements that draw no stroke.
std::vector<Stroke> collect_strokes(std::string_view text, Quotes& quotes) {
    std::vector<Stroke> strokes;
    constexpr std::string_view kStroke = "stroke-width";
    if (text.size() <= kStroke.size() - 1) return strokes;
    const std::vector<std::size_t> unstroked = unstroked_marks(text);
    // The length of either spelling of the mark: six letters, the equals sign, two quotes and the
    // four letters of none.
    constexpr std::size_t kMarkSize = 13;
    NextByte element_end(text, '>');
    std::size_t element_start = std::string_view::npos;  // the last "<" before the scan position
    std::size_t scanned = 0;
    for (std::size_t at = text.find(kStroke); at != std::string_view::npos; at = text.find(kStroke, at + 1)) {
        const auto span = attribute_value(text, at, kStroke.size(), quotes);
        if (!span) continue;
        // The scan only moves forward across the matches, so finding the element's opening bracket
        // costs one pass over the text in total.
        for (; scanned <= at; ++scanned) {
            if (text[scanned] == '<') element_start = scanned;
        }
        const std::size_t close = element_end.at_or_after(at);
        if (element_start != std::string_view::npos && close != std::string_view::npos) {
            // The first mark at or after the element's start belongs to this element only if it
            // ends before the closing bracket; otherwise it lies in a later element and the stroke
            // is kept.
            const auto mark = std::lower_bound(unstroked.begin(), unstroked.end(), element_start);
            if (mark != unstroked.end() && *mark + kMarkSize <= close + 1) continue;
        }
        const std::optional<double> value = whole_number(text.substr(span->first, span->second - span->first));
        // A number that is finite as a double, such as 1e300, can still be infinite as a float and
        // is left out.
        if (!value || !(*value > 0.0) || !std::isfinite(static_cast<float>(*value))) continue;
        strokes.push_back({span->first, span->second, static_cast<float>(*value)});
    }
    return strokes;
}

// The first viewBox attribute that starts with four numbers.
std::optional<ViewBox> find_view_box(std::string_view text, Quotes& quotes) {
    constexpr std::string_view kViewBox = "viewBox";
    if (text.size() < kViewBox.size()) return std::nullopt;
    for (std::size_t at = text.find(kViewBox); at != std::string_view::npos; at = text.find(kViewBox, at + 1)) {
        const auto span = attribute_value(text, at, kViewBox.size(), quotes);
        if (!span) continue;
        const std::string_view value = text.substr(span->first, span->second - span->first);
        double numbers[4] = {};
        int count = 0;
        std::size_t i = 0;
        while (count < 4) {
            while (i < value.size() && (is_blank(value[i]) || value[i] == ',')) ++i;
            if (i >= value.size()) break;
            std::size_t j = i;
            while (j < value.size() && !is_blank(value[j]) && value[j] != ',') ++j;
            const std::optional<double> number = whole_number(value.substr(i, j - i));
            // A part that is not a number ends this attribute with fewer than four, and the search
            // goes on to the next viewBox.
            if (!number) break;
            numbers[count++] = *number;
            i = j;
        }
        // Blanks and commas both separate, so "0 0 24 24" and "0,0,24,24" read alike. Text after
        // the fourth number is ignored, but the range still covers the whole value and is replaced
        // with it.
        if (count == 4) return ViewBox{span->first, span->second, numbers[0], numbers[1], numbers[2], numbers[3]};
    }
    return std::nullopt;
}

// The edits may come in any order, as prepare_icon_svg adds the view box last although it usually
// stands first. They must not overlap: each one copies the text from the end of the previous edit
// up to its own begin.
std::vector<char> apply_replacements(std::string_view text, std::vector<Replacement> replacements) {
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
    std::vector<char> out;
    out.reserve(text.size() + 64);
    std::size_t copied = 0;
    for (const Replacement& r : replacements) {
        out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(copied),
                   text.begin() + static_cast<std::ptrdiff_t>(r.begin));
        out.insert(out.end(), r.text.begin(), r.text.end());
        copied = r.end;
    }
    out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(copied), text.end());
    return out;
}

// Some pixel of the outermost rows or columns nearly opaque.
bool touches_border(const ui2::assets::ImageData& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u) {
        // The lookups below index the buffer by width and height, so one whose size does not match
        // is never read.
        return false;
    }
    const auto alpha = [&image](int x, int y) {
        return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4u + 3u];
    };
    for (int x = 0; x < image.width; ++x) {
        // 191 is about three quarters of 255, so the faint pixels of a smoothed edge do not count
        // as touching.
        if (alpha(x, 0) > 191 || alpha(x, image.height - 1) > 191) return true;
    }
    for (int y = 0; y < image.height; ++y) {
        if (alpha(0, y) > 191 || alpha(image.width - 1, y) > 191) return true;
    }
    return false;
}

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> find_svg_attribute_value(const char* text, std::size_t size,
                                                                            std::size_t name_pos, std::size_t name_len) {
    const std::string_view view(text, size);
    Quotes quotes(view);
    return attribute_value(view, name_pos, name_len, quotes);
}

// Writes up to nine significant digits with a point whatever the locale, as SVG expects. The
// result is empty if the number cannot be written.
std::string format_svg_number(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// Rounds to whole pixels but never below two. A width of 2 in a 24-unit box is 1.33 pixels at 16
// and is raised to 2; at 48 it is 4.
float icon_stroke_pixels(float scale, float width) { return std::max(2.0f, std::round(scale * width)); }

PreparedSvg prepare_icon_svg(const char* svg, std::size_t size, int px, int inset) {
    PreparedSvg prepared;
    if (size == 0 || px <= 2 || inset < 0 || 2 * inset >= px) return prepared;
    const std::string_view text(svg, size);
    Quotes quotes(text);
    std::vector<Stroke> strokes = collect_strokes(text, quotes);
    const std::optional<ViewBox> box = find_view_box(text, quotes);
    if (!box || !(box->w > 0.0) || box->w != box->h) return prepared;
    // A stroke-width written inside the view box's value is no attribute.
    std::erase_if(strokes, [&](const Stroke& s) { return s.begin >= box->begin && s.end <= box->end; });
    if (strokes.empty()) return prepared;
    const float scale = static_cast<float>(px) / static_cast<float>(box->w);
    if (!std::isfinite(scale) || !(scale > 0.0f)) return prepared;

    // Pixels per unit once the inset is taken off. Dividing a pixel measure by it gives units, as
    // is done below for the widths, the padding and the half-pixel shift.
    const double inner = static_cast<double>(px - 2 * inset) / box->w;
    std::vector<Replacement> replacements;
    float largest = 0.0f;
    for (const Stroke& stroke : strokes) {
        const float target = icon_stroke_pixels(scale, stroke.value);
        if (!std::isfinite(target)) continue;
        largest = std::max(largest, target);
        replacements.push_back({stroke.begin, stroke.end, format_svg_number(target / inner)});
    }
    if (replacements.empty()) return prepared;
    const double pad = inset / inner;
    // A stroke an odd number of pixels wide, centred on a pixel boundary, would have both edges in
    // the middle of a pixel. Moving the box's origin back by half a pixel shifts the drawing so
    // the edges land on boundaries: a 3-pixel stroke around 12 then spans 11 to 14 instead of 10.5
    // to 13.5.
    const bool odd = std::fmod(std::trunc(largest), 2.0f) != 0.0f;
    const double half = odd ? 0.5 / inner : 0.0;
    replacements.push_back({box->begin, box->end,
                            format_svg_number(box->x - pad - half) + " " + format_svg_number(box->y - pad - half) +
                                " " + format_svg_number(box->w + 2 * pad) + " " + format_svg_number(box->h + 2 * pad)});
    prepared.text = apply_replacements(text, std::move(replacements));
    prepared.rewritten = true;
    return prepared;
}

// Draws with growing insets until no nearly opaque pixel lies on the border, so that thickened
// strokes are not cut off at the edge. If the text cannot be rewritten, it is drawn as it is apart
// from the colour.
ui2::assets::DecodeResult rasterize_icon_svg(const char* svg, std::size_t size, int px) {
    ui2::assets::DecodeResult result;
    if (px <= 0) {
        result.error = "non-positive icon size";
        return result;
    }
    // Icons stroke and fill with the current colour, which is black unless
    // given: white pixels take the tint unchanged.
    std::string text(svg, size);
    static constexpr std::string_view kCurrent = "currentColor";
    static constexpr std::string_view kWhite = "#ffffff";
    for (std::size_t at = text.find(kCurrent); at != std::string::npos; at = text.find(kCurrent, at + kWhite.size())) {
        text.replace(at, kCurrent.size(), kWhite);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const ui2::assets::ImageInfo intrinsic = ui2::assets::svg_intrinsic_size(bytes, text.size());
    // Taken from the text before any rewriting. Without a known width the drawing keeps its own
    // scale.
    const float scale = intrinsic.ok && intrinsic.width > 0 ? static_cast<float>(px) / static_cast<float>(intrinsic.width)
                                                            : 1.0f;
    // The largest inset tried: 1 for 12 pixels, 2 from 16 pixels up, so an icon is drawn at most
    // three times.
    const int last = px < 16 ? px / 8 : 2;
    for (int inset = 0;; ++inset) {
        const PreparedSvg prepared = prepare_icon_svg(text.data(), text.size(), px, inset);
        if (!prepared.rewritten) return ui2::assets::rasterize_svg(bytes, text.size(), 0, scale);
        ui2::assets::DecodeResult raster = ui2::assets::rasterize_svg(
            reinterpret_cast<const std::uint8_t*>(prepared.text.data()), prepared.text.size(), 0, scale);
        // A failed drawing is returned at once with its error, and at the last inset the image is
        // accepted even if it still touches the border.
        if (!raster.ok || inset >= last || !touches_border(raster.image)) return raster;
    }
}

// Built once, on the first call. The sizes are in unscaled pixels; warm turns them into buckets
// for the current scale.
const std::vector<IconWarmUpGroup>& warm_up_groups() {
    static const std::vector<IconWarmUpGroup> groups = [] {
        std::vector<IconWarmUpGroup> built = {
            {{"folder-open", "plus", "minus", "maximize", "table", "arrow-down-up", "list", "download", "settings",
              "pencil", "trash-2", "paint-bucket", "pen", "hexagon", "tag", "lock", "arrow-left", "x", "send", "eye",
              "eye-off", "copy", "share-2", "maximize", "chevron-right", "chevron-left", "undo-2", "network",
              "view-code", "view-split", "view-visual", "arrow-right", "arrow-up"},
             // 22: the icon of a 28-pixel square button.
             {16, 22}},
            {{"folder", "list-tree", "triangle-alert", "settings", "sparkles", "share-2", "circle-question-mark",
              "plus", "ellipsis", "chevrons-down-up"},
             {18, 18}},
            {{"folder", "folder-open", "code", "file-text", "image", "file", "triangle-alert", "network", "plus",
              "circle-alert", "chevron-right", "chevron-down", "user", "layout-template", "hexagon", "arrow-right",
              "square"},
             {14, 10, 16, 14}},
        };
        for (IconWarmUpGroup& group : built) {
            std::sort(group.sizes.begin(), group.sizes.end());
            // unique drops only neighbours that are equal, hence the sort before it: 14, 10, 16,
            // 14 becomes 10, 14, 16.
            group.sizes.erase(std::unique(group.sizes.begin(), group.sizes.end()), group.sizes.end());
        }
        return built;
    }();
    return groups;
}

namespace {

constexpr ui2::IconState kPackedImage = ui2::IconState::AtlasRegion;  // a region of the icon page
constexpr int kLargestPage = 2048;
constexpr int kLargestBasePage = 16384;  // keeps areas within an int

ui2::IconImage no_image() {
    ui2::IconImage image;
    image.uv = glm::vec4(0.0f);
    return image;
}

// 60 % of the page's area, in single precision.
int capacity_for(int side) {
    // Areas say nothing about how the shapes fit together, so the remainder is slack for gaps. A
    // page of 512 gets a budget of 157286 pixels.
    return static_cast<int>(static_cast<float>(side) * static_cast<float>(side) * 0.6f);
}

}  // namespace

// Members are initialized in the order the class declares them, and atlas_size_, capacity_ and
// atlas_ each read an earlier one, so that order must hold. Trailing slashes are dropped because a
// slash is added when a path is built; a root of just "/" is kept.
IconRegistry::IconRegistry(ui2::ITextureFactory& factory, std::string asset_root, int base_size)
    : factory_(factory),
      asset_root_(std::move(asset_root)),
      base_size_(std::clamp(base_size, 1, kLargestBasePage)),
      atlas_size_(base_size_),
      capacity_(capacity_for(atlas_size_)),
      atlas_(&factory_, atlas_size_) {
    while (asset_root_.size() > 1 && asset_root_.back() == '/') asset_root_.pop_back();
}

// The id fills the upper 32 bits and the pixel size the lower ones. pack_one and refresh_images
// take the key apart the same way, so the layout has to change in all three places.
std::uint64_t IconRegistry::icon_key(std::uint32_t id, int bucket) noexcept {
    return (static_cast<std::uint64_t>(id) << 32) | static_cast<std::uint32_t>(bucket);
}

// Multiplies the base by a whole number so that the page grows with the scale but stays within
// 2048. A base of 512 gives 1024 at scale 1.5 and 2048 at scale 5, where the factor is held at 4.
// A base of 2048 or more is not multiplied.
int IconRegistry::atlas_size_for(int base_size, float scale) noexcept {
    const int base = std::clamp(base_size, 1, kLargestBasePage);
    if (base >= kLargestPage) return base;
    const float rounded_up = std::ceil(scale);
    int whole = 1;  // also for a scale that is not a number
    // Tested before the cast, because converting a float beyond the range of int is undefined.
    if (rounded_up >= static_cast<float>(kLargestPage)) {
        whole = kLargestPage;
    } else if (rounded_up > 1.0f) {
        whole = static_cast<int>(rounded_up);
    }
    return std::min(kLargestPage, base * std::min(kLargestPage / base, whole));
}

// Ids start at 1 and 0 means unknown. Failures are stored as well, so each bad name is logged and
// looked up on disk once; an icon file added later under that name is not noticed.
std::uint32_t IconRegistry::find_icon(std::string_view name) {
    if (name.empty()) return 0;
    if (const auto found = ids_by_name_.find(std::string(name)); found != ids_by_name_.end()) return found->second;
    const std::string key(name);
    // The name becomes part of a file path below, so it has to pass this check first.
    if (!is_plain_icon_name(name)) {
        ui2::log::write_line(ui2::log::Level::Warn, "IconRegistry: unknown icon id '{}' (not a plain icon name)", key);
        ids_by_name_.emplace(key, 0);
        return 0;
    }
    const std::string path = asset_root_ + "/" + key + ".svg";
    std::error_code error;
    if (icons::symbol_svg(key).empty() && !std::filesystem::exists(path, error)) {
        ui2::log::write_line(ui2::log::Level::Warn, "IconRegistry: unknown icon id '{}' (no {})", key, path);
        ids_by_name_.emplace(key, 0);
        return 0;
    }
    names_.push_back(key);
    const auto id = static_cast<std::uint32_t>(names_.size());
    ids_by_name_.emplace(key, id);
    return id;
}

std::string_view IconRegistry::icon_name(std::uint32_t id) const noexcept {
    return id == 0 || id > names_.size() ? std::string_view() : std::string_view(names_[id - 1]);
}

// Scales, rounds, then snaps up to a listed size: 18 at a scale of 1.5 is 27 and lands in bucket
// 32. The cap keeps lround within range, and such sizes end at 96 anyway.
int IconRegistry::size_bucket(int size) const noexcept {
    if (size <= 0) return 0;
    const float scaled = static_cast<float>(size) * scale_;
    return snap_icon_size(scaled >= 1e6f ? 1000000 : static_cast<int>(std::lround(scaled)));
}

// Never rasterizes by itself. A miss puts the size in the queue and returns an empty image, so the
// caller has to ask again after a pack_pending. A hit moves the icon to the recent end of the use
// list.
ui2::IconImage IconRegistry::icon_image(std::uint32_t icon_id, int pixel_size) {
    if (icon_id == 0 || icon_id > names_.size() || pixel_size <= 0) return no_image();
    const int bucket = size_bucket(pixel_size);
    if (bucket <= 0) return no_image();
    const std::uint64_t key = icon_key(icon_id, bucket);
    if (const auto found = entries_.find(key); found != entries_.end() && found->second.image.state != ui2::IconState::None) {
        touch(key);
        return found->second.image;
    }
    enqueue(key);
    return no_image();
}

// A new scale changes which bucket each size falls into, so packed and queued sizes are dropped,
// while ids and loaded SVG texts stay valid. The evictions come before rebuild_atlas, which
// replaces the atlas they remove from, and scale_ is set first because the new page size is
// computed from it.
void IconRegistry::set_scale(float scale) {
    if (!(scale > 0.0f) || !std::isfinite(scale) || scale == scale_) return;
    scale_ = scale;
    while (!recency_.empty()) evict(recency_.back().key);
    pending_.clear();
    pending_keys_.clear();
    deferred_.clear();
    rebuild_atlas();
}

void IconRegistry::rebuild_atlas() {
    atlas_size_ = atlas_size_for(base_size_, scale_);
    capacity_ = capacity_for(atlas_size_);
    atlas_ = ui2::IconAtlas(&factory_, atlas_size_);
}

void IconRegistry::warm_up() {
    for (const IconWarmUpGroup& group : warm_up_groups()) {
        warm(group.names.data(), group.names.size(), group.sizes.data(), group.sizes.size());
    }
}

// Queues each wanted size that has no entry yet, then packs as many as were newly queued. The
// queue is first in, first out, so keys that were already waiting take their turn before these.
void IconRegistry::warm(const std::string_view* names, std::size_t name_count, const int* sizes,
                        std::size_t size_count) {
    int count = 0;
    for (std::size_t n = 0; n < name_count; ++n) {
        const std::uint32_t id = find_icon(names[n]);
        if (id == 0 || size_count == 0) continue;
        for (std::size_t s = 0; s < size_count; ++s) {
            if (sizes[s] < 1) continue;
            const int bucket = size_bucket(sizes[s]);
            if (bucket < 1) continue;
            const std::uint64_t key = icon_key(id, bucket);
            if (entries_.contains(key)) continue;
            if (enqueue(key)) ++count;
        }
    }
    pack_pending(count);
}

// pending_keys_ holds the same keys as pending_ and keeps an icon asked for in every frame from
// being queued twice.
bool IconRegistry::enqueue(std::uint64_t key) {
    if (!pending_keys_.insert(key).second) return false;
    pending_.push_back(key);
    return true;
}

// Packs up to limit icons and says whether any was added. A key that fails does not count against
// the limit; it leaves the queue and returns only with a new request.
bool IconRegistry::pack_pending(int limit) {
    if (pending_.empty() || limit < 1) return false;
    std::vector<std::uint64_t> batch;
    while (!pending_.empty() && batch.size() < static_cast<std::size_t>(limit)) {
        const std::uint64_t key = pending_.front();
        pending_.pop_front();
        pending_keys_.erase(key);
        if (pack_one(key, batch.data(), batch.size())) batch.push_back(key);
    }
    if (batch.empty()) return false;
    atlas_.rebuild();
    // Entries hold copies of their regions, so all of them are read again after a rebuild, not
    // just those of the new batch.
    refresh_images();
    const bool placed = std::all_of(batch.begin(), batch.end(), [this](std::uint64_t key) {
        const auto found = entries_.find(key);
        return found != entries_.end() && found->second.image.state != ui2::IconState::None;
    });
    // The area budget can be met while the shapes still do not fit the page; a new icon without a
    // region is the sign of that.
    if (!placed) recover_from_overflow(batch.data(), batch.size());
    return true;
}

// Rasterizes one key and adds it to the atlas and the books, without rebuilding the page. The
// batch lists the keys added in the same round, which must not be evicted to make room for this
// one.
bool IconRegistry::pack_one(std::uint64_t key, const std::uint64_t* batch, std::size_t batch_count) {
    const auto id = static_cast<std::uint32_t>(key >> 32);
    const auto px = static_cast<int>(key & 0xFFFFFFFFu);
    const std::vector<char>* source = svg_source(id);
    ui2::assets::DecodeResult raster =
        source != nullptr ? rasterize_icon_svg(source->data(), source->size(), px) : ui2::assets::DecodeResult{};
    ui2::assets::ImageData& image = raster.image;
    const bool usable = raster.ok && image.width > 0 && image.height > 0 &&
                        image.pixels.size() ==
                            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
    if (!usable) {
        ui2::log::write_line(ui2::log::Level::Warn, "IconRegistry: cannot rasterize '{}' at {}px: {}", icon_name(id), px,
                             raster.error);
        return false;
    }
    // The page cannot hold it: making room for it would only empty the page.
    if (image.width > atlas_size_ || image.height > atlas_size_) return false;
    // An entry may exist without a region. It is removed first, or its area would be counted
    // twice.
    evict(key);
    const int area = image.width * image.height;
    if (!make_room(area, batch, batch_count)) {
        // The set makes this warning appear once for each key until the scale changes.
        if (deferred_.insert(key).second) {
            ui2::log::write_line(ui2::log::Level::Warn,
                                 "IconRegistry: no room for '{}' at {}px beside its batch; it is packed on a later "
                                 "request",
                                 icon_name(id), px);
        }
        return false;
    }
    std::string atlas_name = std::to_string(id) + "@" + std::to_string(px);
    if (!atlas_.add(atlas_name, std::move(image))) return false;
    // The use goes into the list first because the entry stores an iterator to it. List iterators
    // stay valid while other uses are moved or erased.
    recency_.push_front(Use{key, false});
    entries_.insert_or_assign(key, Entry{no_image(), std::move(atlas_name), area, recency_.begin()});
    used_area_ += area;
    return true;
}

// Drops the batch that did not fit and frees at least half the budget, then rebuilds so that the
// remaining icons have regions again. The dropped icons are not queued here; they come back when
// icon_image is asked for them.
void IconRegistry::recover_from_overflow(const std::uint64_t* batch, std::size_t batch_count) {
    ui2::log::write_line(ui2::log::Level::Warn, "IconRegistry: atlas {}x{} overflowed, evicting to recover", atlas_size_,
                         atlas_size_);
    for (std::size_t i = 0; i < batch_count; ++i) evict(batch[i]);
    make_room(capacity_ / 2, nullptr, 0);
    atlas_.rebuild();
    refresh_images();
}

void IconRegistry::touch(std::uint64_t key) {
    const auto found = entries_.find(key);
    // splice relinks the node without copying it, so the iterator kept in the entry stays valid.
    if (found != entries_.end()) recency_.splice(recency_.begin(), recency_, found->second.recency);
}

// Takes the icon out of all four records. The entry goes last, because its atlas name, area and
// list position are needed for the other three. An unknown key is ignored.
void IconRegistry::evict(std::uint64_t key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return;
    atlas_.remove(found->second.atlas_name);
    used_area_ = std::max(0, used_area_ - found->second.area);
    recency_.erase(found->second.recency);
    entries_.erase(found);
}

// Evicts from the least recently used end until the area fits, sparing the keys in keep. On false,
// the evictions already made stand.
bool IconRegistry::make_room(int area, const std::uint64_t* keep, std::size_t keep_count) {
    // Added in 64 bits so that two large areas cannot overflow the sum.
    const auto fits = [&] { return static_cast<std::int64_t>(used_area_) + area <= capacity_; };
    if (fits()) return true;
    // Kept keys are marked in the use list for one walk from its cold end.
    // An eviction leaves the marks behind the cursor as they were, so the
    // walk never starts over.
    std::vector<std::list<Use>::iterator> marked;
    for (std::size_t i = 0; keep != nullptr && i < keep_count; ++i) {
        const auto found = entries_.find(keep[i]);
        if (found == entries_.end() || found->second.recency->kept) continue;
        found->second.recency->kept = true;
        marked.push_back(found->second.recency);
    }
    bool room = true;
    auto cursor = recency_.end();
    while (!fits()) {
        if (cursor == recency_.begin()) {
            // The walk has reached the most recent use, so what is left is all kept.
            room = false;
            break;
        }
        --cursor;
        if (cursor->kept) continue;
        const std::uint64_t victim = cursor->key;
        // Steps off the victim before evict erases its list node, which would leave the cursor
        // dangling. The next step back then lands on the neighbour used more recently.
        ++cursor;
        evict(victim);
    }
    // A mark left behind would protect its icon from every later eviction.
    for (const auto& use : marked) use->kept = false;
    return room;
}

void IconRegistry::refresh_images() {
    for (auto& [key, entry] : entries_) {
        // Cleared first, so an entry whose icon got no region reads as not packed, which
        // pack_pending and icon_image both test for.
        entry.image = no_image();
        const ui2::AtlasRegion* region = atlas_.find_region(entry.atlas_name);
        if (region == nullptr) continue;
        entry.image.state = kPackedImage;
        // The size reported is the bucket from the key, not the size the caller asked for.
        entry.image.size = static_cast<float>(key & 0xFFFFFFFFu);
        entry.image.texture = region->texture;
        // The image's uv holds the region's corners: left, top, right, bottom.
        entry.image.uv = {region->u, region->v, region->u + region->width, region->v + region->height};
    }
}

// Loads an icon's SVG once, with a built-in symbol taking precedence over a file. A failure is
// stored as an empty text, so later calls give null without reading the disk or logging again.
const std::vector<char>* IconRegistry::svg_source(std::uint32_t id) {
    if (const auto found = sources_.find(id); found != sources_.end()) {
        return found->second.empty() ? nullptr : &found->second;
    }
    std::vector<char> bytes;
    const std::string_view name = icon_name(id);
    const std::string path = asset_root_ + "/" + std::string(name) + ".svg";
    const std::string_view symbol = name.empty() ? std::string_view() : icons::symbol_svg(name);
    std::error_code error;
    if (!symbol.empty()) {
        bytes.assign(symbol.begin(), symbol.end());
    } else if (!name.empty() && std::filesystem::is_regular_file(path, error)) {
        const util::FileReadResult file = util::read_whole_file(path);
        bytes.assign(file.bytes.begin(), file.bytes.end());
    }
    if (bytes.empty()) ui2::log::write_line(ui2::log::Level::Warn, "IconRegistry: cannot read '{}'", path);
    const auto& stored = sources_.emplace(id, std::move(bytes)).first->second;
    return stored.empty() ? nullptr : &stored;
}

// Draws an icon apart from the page: no entry, queue or use order changes, and px is used exactly,
// without scale or bucket. An id without a source gives an empty result.
ui2::assets::DecodeResult IconRegistry::rasterize_icon(std::uint32_t id, int px) {
    const std::vector<char>* source = svg_source(id);
    if (source == nullptr) return {};
    return rasterize_icon_svg(source->data(), source->size(), px);
}

}  // namespace app::icons
