#include "ui2/assets/svg_embed.hpp"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <string_view>

#include "svg_render.hpp"
#include "ui2/assets/base64.hpp"
#include "ui2/assets/image_decode.hpp"
#include "ui2/assets/svg_raster.hpp"

namespace ui2::assets {
namespace {

// Compared after the part before the comma has been lowercased, so it has to stay in lower case.
constexpr std::string_view kSvgDataPrefix = "data:image/svg+xml";
constexpr const char* kNesting = "Embedded SVG nesting limit exceeded";
constexpr const char* kRasterFailed = "Embedded SVG rasterization failed";

// One image reference on its way through the pass. The element and href are pugixml handles into
// the caller's tree, not copies, so that tree has to outlive this record and keep the node.
struct Embedded {
    pugi::xml_node element;
    pugi::xml_attribute href;
    std::string original;          // the attribute text as written
    std::string uri;               // the data: URI it reads as
    std::vector<uint8_t> content;  // the document, when it was found by its content
    bool by_content = false;
    std::string id;       // the id its box is looked up by
    bool id_added = false;
    uint64_t decoded = 0;  // bytes of the embedded document
    std::unique_ptr<pugi::xml_document> tree;
    // Parsed from the same document as the tree. Once the tree is edited the handle is stale and
    // has to be loaded again from the saved text.
    svg::Handle handle;
    svg::Intrinsic size;
    // In output pixels, not in user units. It stays empty when no size could be found.
    RsvgRectangle box{};
    bool never_drawn = false;  // a width or height of 0 or less
};

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// to_chars gives the shortest text that reads back as the same double and ignores the locale, so
// the decimal separator is a point in the markup. It writes no terminator, hence the string is
// built from the pointer range.
std::string number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, so bytes above 0x7F go through unsigned char
        // first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

bool contains_ignoring_case(std::string_view text, std::string_view word) {
    // Adding on the left avoids subtracting sizes, which would wrap around when the text is
    // shorter than the word.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (equals_ignoring_case(text.substr(i, word.size()), word)) return true;
    }
    return false;
}

// An attribute value as the XML reader will see it: the five predefined and
// the numeric character references decoded. `custom` is set when it holds a
// reference to an entity of the document's own.
std::string unescape(std::string_view raw, bool& custom) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // An ampersand with no semicolon after it is not a reference and is copied as an ordinary
        // character.
        const std::size_t end = raw[i] == '&' ? raw.find(';', i) : std::string_view::npos;
        if (end == std::string_view::npos) {
            out += raw[i];
            continue;
        }
        const std::string_view name = raw.substr(i + 1, end - i - 1);
        bool known = false;
        for (const auto& [n, c] : kNamed) {
            if (name == n) {
                out += c;
                known = true;
            }
        }
        // Example: in "&#100;ata:" the name is "#100", the digits are "100" and code 100 is 'd',
        // so the value reads as "data:". "&#x64;" gives the same letter through base 16.
        if (!known && name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            uint32_t code = 0;
            const std::string_view digits = name.substr(hex ? 2 : 1);
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // The number has to use up the whole name. "&#12z;" or "&#x;" fails here and is
            // treated like an unknown entity.
            if (r.ec == std::errc() && r.ptr == digits.data() + digits.size()) {
                // Only the ASCII range can spell a scheme; the rest stays opaque.
                out += code < 0x80 ? static_cast<char>(code) : '?';
                known = true;
            }
        }
        if (!known) custom = true;
        out += known ? "" : std::string(raw.substr(i, end - i + 1));
        // Jumps to the semicolon and the loop steps past it. Decoded output is not scanned again,
        // so "&amp;#100;" becomes the text "&#100;" and not 'd', as in an XML reader.
        i = end;
    }
    return out;
}

// Strips control characters as well as spaces. The result is a view into the caller's storage and
// must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}

// A document type whose entities could spell markup or a reference:
// parameter entities, or entity text with markup, references or escapes.
bool risky_entities(std::string_view doctype) {
    for (std::size_t i = 0; i < doctype.size(); ++i) {
        const char c = doctype[i];
        // Quoted literals are skipped whole further down, so this sees a percent sign outside
        // them, where a parameter entity is declared or used.
        if (c == '%') return true;
        if (c != '"' && c != '\'') continue;
        const std::size_t end = doctype.find(c, i + 1);
        const std::string_view text = doctype.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
        // An entity such as "blue" passes. "&#100;ata:" is refused for its ampersand alone, so the
        // references need not be decoded here.
        if (text.find_first_of("<&(\\") != std::string_view::npos || contains_ignoring_case(text, "data:") ||
            contains_ignoring_case(text, "url")) {
            return true;
        }
        if (end == std::string_view::npos) return false;
        i = end;
    }
    return false;
}

// librsvg loads data: URIs named anywhere in a document (image and use
// references, paint servers, filters, style sheets) and sniffs their content.
// Only image references go through the pass; every other way to a data: URI
// is taken out of the tree, and so is an entity declaration that could
// spell one.
bool drop_other_data_references(pugi::xml_document& doc) {
    bool changed = false;
    // An explicit stack instead of recursion, so deeply nested markup does not use up the call
    // stack.
    std::vector<pugi::xml_node> stack{doc};
    while (!stack.empty()) {
        pugi::xml_node node = stack.back();
        stack.pop_back();
        for (pugi::xml_node child = node.first_child(); child;) {
            // Taken before the child may be removed, since a removed node can no longer lead to
            // its sibling. The attribute loop below does the same.
            const pugi::xml_node next = child.next_sibling();
            const std::string_view value = child.value();
            // A backslash counts as risky because CSS escapes can spell any letter: \64 is 'd', so
            // the scheme need not appear literally.
            const bool risky_text = contains_ignoring_case(value, "data:") || value.find('\\') != std::string_view::npos ||
                                    contains_ignoring_case(value, "@import");
            if (child.type() == pugi::node_element) {
                stack.push_back(child);
            } else if (child.type() == pugi::node_pi || (child.type() == pugi::node_doctype && risky_entities(value))) {
                node.remove_child(child);
                changed = true;
            } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && risky_text &&
                       equals_ignoring_case(node.name(), "style")) {
                // The whole text node goes, not just the offending rule, so the other rules in it
                // are lost too.
                node.remove_child(child);
                changed = true;
            }
            child = next;
        }
        for (pugi::xml_attribute a = node.first_attribute(); a;) {
            const pugi::xml_attribute next = a.next_attribute();
            const std::string_view name = a.name();
            // These two attributes are left to collect, which decides on them by what they refer
            // to.
            if (name != "href" && name != "xlink:href") {
                bool custom = false;
                const std::string value = unescape(a.value(), custom);
                // The text of a custom entity is unknown, so a value that has one next to "url"
                // could expand to a data: reference and is removed as well.
                if (contains_ignoring_case(value, "data:") || value.find('\\') != std::string::npos ||
                    (custom && contains_ignoring_case(value, "url"))) {
                    node.remove_attribute(a);
                    changed = true;
                }
            }
            a = next;
        }
    }
    // Tells the caller whether a handle parsed earlier no longer matches the tree.
    return changed;
}

std::string fresh_id(std::set<std::string>& ids) {
    // Starts at the number of known ids and counts up past names in use. With the ids "a" and
    // "embedded-svg-2", n starts at 2, that name is taken, and "embedded-svg-3" is returned. The
    // insert also reserves it for the next call.
    for (std::size_t n = ids.size();; ++n) {
        std::string id = "embedded-svg-" + std::to_string(n);
        if (ids.insert(id).second) return id;
    }
}

// Elements in document order; the last sibling comes first. Counts every
// visit against the pass's node limit.
bool collect(pugi::xml_document& doc, SvgEmbedBudget& budget, std::vector<Embedded>& found, std::set<std::string>& ids,
             std::string& error) {
    std::vector<pugi::xml_node> stack{doc.document_element()};
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        // The counter lives in the shared budget, so elements of nested documents add to those of
        // the outer one. Reaching the limit exactly still passes.
        if (++budget.nodes > kMaxSvgEmbedNodes) return fail(error, "SVG node limit exceeded");
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) stack.push_back(child);
        }
        // Ids are gathered from elements without a reference too, because fresh_id must not pick a
        // name used elsewhere in the document.
        if (const pugi::xml_attribute id = node.attribute("id")) ids.insert(id.value());
        pugi::xml_attribute href = node.attribute("href");
        if (!href) href = node.attribute("xlink:href");
        if (!href) continue;
        const std::string_view raw = href.value();
        bool custom = false;
        // Copied into a string because trim returns a view into the temporary that unescape
        // produced.
        const std::string value(trim(unescape(raw, custom)));
        Embedded e;
        e.element = node;
        e.href = href;
        // raw points into the attribute's own storage, so the text is copied before any set_value
        // can overwrite it.
        e.original = std::string(raw);
        if (const pugi::xml_attribute id = node.attribute("id"); id && *id.value()) e.id = id.value();
        if (custom) {
            // An entity's text is not known here: the reference is dropped.
            href.set_value("");
            continue;
        }
        if (!(value.size() > 4 && equals_ignoring_case(std::string_view(value).substr(0, 5), "data:"))) continue;
        // The scheme and media type are read without regard to case.
        std::string uri = value;
        const std::size_t comma = std::min(uri.find(','), uri.size());
        // Stops at the comma: base64 data is case-sensitive and would decode to other bytes if
        // lowercased.
        for (std::size_t i = 0; i < comma; ++i) uri[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(uri[i])));
        // The prefix has 18 characters, so anything longer than 17 can hold it. The type's
        // parameters and the encoding are left for decode_data_uri.
        if (uri.size() > 17 && uri.starts_with(kSvgDataPrefix)) {
            e.uri = std::move(uri);
            found.push_back(std::move(e));
            continue;
        }
        // Other data: URIs are sniffed by the renderer; judge them by content.
        ReadResult bytes = decode_data_uri(uri, uri.size());
        if (bytes.status != ReadStatus::read) continue;  // the renderer cannot read it either
        const ImageInfo raster = probe_image_info(bytes.bytes.data(), bytes.bytes.size());
        if (raster.ok) {
            // Both sides are widened before multiplying: 70000 x 70000 is 4,900,000,000, which
            // does not fit in 32 bits. Each raster image is held against the full limit by itself
            // and is not added to the budget.
            if (static_cast<uint64_t>(raster.width) * static_cast<uint64_t>(raster.height) > kMaxSvgEmbedPixels) {
                return fail(error, "Embedded SVG pixel limit exceeded");
            }
            continue;
        }
        const std::string_view content(reinterpret_cast<const char*>(bytes.bytes.data()), bytes.bytes.size());
        // Finding "<svg" anywhere is enough, so markup behind a long prolog or under a different
        // media type is still taken through the pass.
        if (content.find("<svg") != std::string_view::npos || looks_like_svg(bytes.bytes.data(), bytes.bytes.size(), "")) {
            e.content = std::move(bytes.bytes);
            e.by_content = true;
            found.push_back(std::move(e));
        } else {
            href.set_value("");  // no image the renderer should open
        }
    }
    return true;
}

// Decodes and reads one embedded document.
bool open_embedded(Embedded& e, SvgEmbedBudget& budget, int32_t depth, std::string& error) {
    // The outer document has depth 0, so a reference found at depth kMaxSvgEmbedDepth is the first
    // one refused. The image counter rises before the document is decoded.
    if (depth >= kMaxSvgEmbedDepth || ++budget.images > kMaxSvgEmbedImages) return fail(error, kNesting);
    ReadResult bytes;
    if (e.by_content) {
        // The limit is what earlier documents have left over, at any level, not a fresh allowance
        // per image.
        if (e.content.size() > kMaxSvgEmbedBytes - budget.decoded_bytes) return fail(error, "Data URI exceeds byte limit");
        bytes.status = ReadStatus::read;
        bytes.bytes = std::move(e.content);
    } else {
        bytes = decode_data_uri(e.uri, kMaxSvgEmbedBytes - budget.decoded_bytes);
    }
    if (bytes.status != ReadStatus::read) return fail(error, bytes.error);
    // Remembered so that the bytes can be given back if the image turns out not to be drawn.
    e.decoded = bytes.bytes.size();
    budget.decoded_bytes += e.decoded;
    e.tree = std::make_unique<pugi::xml_document>();
    // The bytes are parsed twice: librsvg's handle measures and renders, while the pugixml tree
    // can be edited. Both have to accept the document.
    e.handle = svg::load_document(bytes.bytes.data(), bytes.bytes.size());
    if (!e.handle || !load_svg_tree(*e.tree, bytes.bytes.data(), bytes.bytes.size())) {
        return fail(error, "Invalid embedded SVG");
    }
    // The handle still holds the document as it was before the removal, so it is loaded again from
    // the edited tree.
    if (drop_other_data_references(*e.tree)) {
        const std::string text = save_svg_tree(*e.tree);
        e.handle = svg::load_document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        if (!e.handle) return fail(error, "Invalid embedded SVG");
    }
    e.size = svg::intrinsic_size(e.handle.get());
    // replace_with_png divides by both sides, so zero, negative and non-finite sizes have to stop
    // here.
    if (!std::isfinite(e.size.width) || !std::isfinite(e.size.height) || e.size.width <= 0 || e.size.height <= 0) {
        return fail(error, "Invalid embedded SVG dimensions");
    }
    return true;
}

// The boxes the embedded images cover in width x height output pixels,
// measured with each image stood in for by an empty document of its size.
bool measure_boxes(pugi::xml_document& doc, std::vector<Embedded>& found, std::set<std::string>& ids, int32_t width,
                   int32_t height) {
    for (Embedded& e : found) {
        if (e.id.empty()) {
            e.id = fresh_id(ids);
            e.element.append_attribute("id") = e.id.c_str();
            e.id_added = true;
        }
        const std::string stand_in = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(e.size.width) +
                                     "\" height=\"" + number(e.size.height) + "\"/>";
        e.href.set_value(("data:image/svg+xml;base64," + encode_base64(stand_in.data(), stand_in.size())).c_str());
    }
    const std::string text = save_svg_tree(doc);
    svg::Handle handle = svg::load_document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // Boxes in user units of the intrinsic box, stretched to the output.
    const svg::Intrinsic own = handle ? svg::intrinsic_size(handle.get()) : svg::Intrinsic{};
    const RsvgRectangle viewport{0, 0, own.width, own.height};
    // Example: an intrinsic width of 200 drawn 400 pixels wide gives 2, so a box at x 10 lands at
    // pixel 20. The two axes scale separately. An unusable size gives 0 and so an empty box.
    const double sx = own.width > 0 ? width / own.width : 0;
    const double sy = own.height > 0 ? height / own.height : 0;
    for (Embedded& e : found) {
        // Restored before the handle is tested, so the original references come back even when the
        // document failed to load.
        e.href.set_value(e.original.c_str());
        if (!handle) continue;
        const std::string selector = "#" + e.id;
        RsvgRectangle ink{}, logical{};
        GError* error = nullptr;
        const svg::Library* lib = svg::library();
        if (!lib->handle_get_geometry_for_layer(handle.get(), selector.c_str(), &viewport, &ink, &logical, &error)) {
            // An element that cannot be measured gets an empty box and falls through to its width
            // and height attributes.
            logical = {};
        }
        if (error) lib->error_free(error);
        e.box = {logical.x * sx, logical.y * sy, logical.width * sx, logical.height * sy};
        if (e.box.width > 0 && e.box.height > 0) continue;
        // Not drawn in place (defs, a pattern, a filter): sized by its own
        // width and height, when it has them.
        const auto length = [&](const char* name, double& out) {
            const std::string_view v = trim(e.element.attribute(name).value());
            // from_chars stops at the first character that is not part of the number, so "10px"
            // reads as 10.
            return !v.empty() && std::from_chars(v.data(), v.data() + v.size(), out).ec == std::errc();
        };
        double w = 0, h = 0;
        const bool has_w = length("width", w), has_h = length("height", h);
        // Looked at by the caller when the box is empty. It separates an image hidden by its own
        // size from one whose size is unknown. The negated comparison also catches NaN.
        e.never_drawn = (has_w && !(w > 0)) || (has_h && !(h > 0));
        if (has_w && has_h && w > 0 && h > 0) e.box = {0, 0, w * sx, h * sy};
    }
    return static_cast<bool>(handle);
}

// Called by cairo for each piece of the PNG. Reporting a full sink as a write error makes cairo
// give up instead of encoding the rest.
cairo_status_t write_png_chunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<PngByteSink*>(closure);
    append_png_bytes(*sink, data, static_cast<int64_t>(length));
    return sink->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// Renders one embedded document at the pixels its box covers and writes it
// back as a PNG data URI.
bool replace_with_png(Embedded& e, SvgEmbedBudget& budget, int32_t depth, std::string& error) {
    // The larger ratio makes the picture cover the box both ways while keeping its proportions. A
    // 100 x 50 document in a 200 x 200 box gives max(4, 2) = 4 and is rendered at 400 x 200.
    const double f = std::max(e.box.height / e.size.height, e.box.width / e.size.width);
    const double pw = std::ceil(e.size.width * f);
    const double ph = std::ceil(e.size.height * f);
    // pixels_spent may already exceed the limit on entry. Without the min, the unsigned
    // subtraction would wrap to a huge allowance.
    const double left = static_cast<double>(kMaxSvgEmbedPixels - std::min(budget.pixels, kMaxSvgEmbedPixels));
    // Checked while still in doubles, before the casts below. With both sides at least 1, neither
    // can be larger than the pixels left.
    if (!std::isfinite(pw) || !std::isfinite(ph) || pw < 1 || ph < 1 || pw * ph > left) {
        return fail(error, "Embedded SVG pixel limit exceeded");
    }
    // Charged before the nested pass runs, so inner images compete for what remains after this
    // one.
    budget.pixels += static_cast<uint64_t>(pw * ph);
    const int32_t width = static_cast<int32_t>(pw);
    const int32_t height = static_cast<int32_t>(ph);
    const uint64_t images_before = budget.images;
    const std::string before = save_svg_tree(*e.tree);
    if (!embed_svg_images_at_depth(*e.tree, budget, depth + 1, error, width, height)) return false;
    // The image count alone would miss a nested pass that blanked a reference without opening
    // anything, so the saved text is compared as well. If either differs, the handle is out of
    // date.
    if (budget.images != images_before || save_svg_tree(*e.tree) != before) {
        const std::string text = save_svg_tree(*e.tree);
        e.handle = svg::load_document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        if (!e.handle) return fail(error, kRasterFailed);
    }
    // The handle now holds all that rendering needs. Tree, handle and surface are each released as
    // soon as they have been used, so they do not pile up in memory.
    e.tree.reset();
    register_svg_fonts();
    svg::Surface surface = svg::render(e.handle.get(), e.size, width, height);
    e.handle.reset();
    if (!surface) return fail(error, kRasterFailed);
    PngByteSink sink;
    const svg::Library* lib = svg::library();
    if (lib->surface_write_to_png_stream(surface.get(), &write_png_chunk, &sink) != CAIRO_STATUS_SUCCESS ||
        sink.failed) {
        return fail(error, kRasterFailed);
    }
    surface.reset();
    e.href.set_value(("data:image/png;base64," + encode_base64(sink.bytes.data(), sink.bytes.size())).c_str());
    return true;
}

}  // namespace

// Gives callers outside this file the removal that open_embedded applies to nested documents.
// embed_svg_images does not run it on the outer document.
bool drop_outside_data_references(pugi::xml_document& doc) { return drop_other_data_references(doc); }

bool load_svg_tree(pugi::xml_document& doc, const uint8_t* data, std::size_t size) {
    unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype | pugi::parse_declaration |
                     pugi::parse_pi | pugi::parse_comments;
    // Entities stay as written in the source, so "&amp;" is kept as five characters. save_svg_tree
    // relies on this, and the two flag sets have to change together.
    flags &= ~(pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol);
    // Missing data, malformed XML and input without a root element are all reported as false.
    if (!data || !doc.load_buffer(data, size, flags, pugi::encoding_auto) || !doc.document_element()) return false;
    // Values are kept as written and saved unescaped between double quotes:
    // a double quote from a single-quoted value is written as its reference.
    struct Quotes : pugi::xml_tree_walker {
        bool for_each(pugi::xml_node& node) override {
            for (pugi::xml_attribute a : node.attributes()) {
                const std::string_view value = a.value();
                if (value.find('"') == std::string_view::npos) continue;
                std::string quoted;
                for (const char c : value) {
                    if (c == '"') quoted += "&quot;";
                    else quoted += c;
                }
                a.set_value(quoted.c_str());
            }
            // Returning false would end the walk before the remaining elements are seen.
            return true;
        }
    } quotes;
    doc.traverse(quotes);
    return true;
}

std::string save_svg_tree(const pugi::xml_document& doc) {
    struct Writer : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    // Escaping here would turn a stored "&amp;" into "&amp;amp;", since load_svg_tree left it
    // undecoded. Raw format adds no indentation, which could alter text content.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(writer.text);
}

// Runs inside cairo's C code, which an exception must not pass through, so running out of memory
// becomes the failed flag.
void append_png_bytes(PngByteSink& sink, const uint8_t* data, int64_t size) noexcept {
    // The sign is tested first because a negative size would turn into a huge value in the cast.
    // An oversized piece is refused whole, with nothing appended.
    if (size < 0 || sink.bytes.size() + static_cast<uint64_t>(size) > kMaxSvgEmbedPngBytes) {
        sink.failed = true;
        return;
    }
    if (size == 0) return;
    try {
        sink.bytes.insert(sink.bytes.end(), data, data + size);
    } catch (const std::bad_alloc&) {
        sink.failed = true;
    }
}

bool embed_svg_images(pugi::xml_document& doc, uint64_t pixels_spent, std::string& error, int32_t width,
                      int32_t height) {
    // A new budget for each outer document. Pixels the caller has already used are entered at the
    // start, so they count against the same limit.
    SvgEmbedBudget budget{pixels_spent, 0, 0, 0};
    return embed_svg_images_at_depth(doc, budget, 0, error, width, height);
}

bool embed_svg_images_at_depth(pugi::xml_document& doc, SvgEmbedBudget& budget, int32_t depth, std::string& error,
                               int32_t width, int32_t height) {
    if (!doc.document_element()) return true;
    std::vector<Embedded> found;
    std::set<std::string> ids;
    if (!collect(doc, budget, found, ids, error)) return false;
    if (found.empty()) return true;
    for (Embedded& e : found) {
        if (!open_embedded(e, budget, depth, error)) return false;
    }
    const bool measured = measure_boxes(doc, found, ids, width, height);
    // Done before the measurement result is tested, so the helper ids leave the tree on failure
    // too.
    for (Embedded& e : found) {
        if (e.id_added) e.element.remove_attribute("id");
    }
    if (!measured) return fail(error, kRasterFailed);
    for (Embedded& e : found) {
        // Written as negated comparisons so that a NaN box counts as empty and does not reach the
        // size calculation.
        if (!(e.box.width > 0) || !(e.box.height > 0)) {
            if (e.never_drawn) {
                // Covers no pixels: stays as it is and costs nothing.
                budget.images -= 1;
                // Undoes what open_embedded added. This happens after each image of this level has
                // been opened, so hidden images still count towards the limits during opening.
                budget.decoded_bytes -= e.decoded;
            } else {
                e.href.set_value("");  // no size to render it at
            }
            continue;
        }
        // The first failure ends the pass, and images already replaced stay as PNGs in the tree.
        if (!replace_with_png(e, budget, depth, error)) return false;
    }
    return true;
}

}  // namespace ui2::assets
