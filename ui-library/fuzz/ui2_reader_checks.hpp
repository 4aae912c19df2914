/*
 * Runs the library's readers and models on arbitrary bytes and records each broken promise as a
 * message in a Findings object; an empty one means that the input passed. The checks keep no state
 * between calls, and those that need random choices derive them from the input, so a failing input
 * takes the same path when it is run again. Many loops stop at the first finding, because later
 * steps would index with values just found to be out of range. The table at the end gives all
 * checks one signature, so a caller can run them by name.
 */
#pragma once

// The promises of the Markdown line scanner, checked on any input. Shared by
// the fuzz target beside this file and the regression test that reads every
// fixture under tests/data/fuzz/<reader>/.

#include "diagram/parser/line_index.hpp"
#include "fuzz/fuzz_support.hpp"
#include "ui2/assets/base64.hpp"
#include "ui2/assets/image_decode.hpp"
#include "ui2/assets/svg_embed.hpp"
#include "ui2/assets/svg_raster.hpp"
#include "ui2/components/color_model.hpp"
#include "ui2/components/file_dialog_model.hpp"
#include "ui2/md/block_segments.hpp"
#include "ui2/md/block_spans.hpp"
#include "ui2/md/clipboard_export.hpp"
#include "ui2/md/incremental_document.hpp"
#include "ui2/md/line_scanner.hpp"
#include "ui2/md/parser.hpp"
#include "ui2/text/text_search_model.hpp"
#include "ui2/utf8.hpp"

#include <pugixml.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ui2::fuzz {

using fuzz_support::Findings;

// Feeds the lines in order through one ScanState, since a fence or details block opened on one
// line affects how later lines are read. Along the way it proves that the lines cover the text
// without gaps and that each offset in a scan stays inside its line.
inline Findings check_md_line_scanner(std::string_view text) {
    Findings f;
    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(text);
    f.expect(lines.size() == static_cast<std::size_t>(fuzz_support::line_count(text)), "not one line per line end");
    md::ScanState state;
    std::size_t expected_start = 0;
    for (std::size_t i = 0; i < lines.size() && f.empty(); ++i) {
        const std::string_view line = lines[i];
        const std::string where = " (line " + std::to_string(i + 1) + ")";
        f.expect(fuzz_support::is_within(line, text), "line outside the text" + where);
        // An empty line is left out because an empty view says nothing reliable about its
        // position.
        if (!line.empty()) f.expect(static_cast<std::size_t>(line.data() - text.data()) == expected_start, "lines skip bytes" + where);
        f.expect(line.find_first_of("\r\n") == std::string_view::npos, "line holds a line end" + where);
        const std::size_t end = expected_start + line.size();
        // Steps over the line end: "\r\n" counts 2 bytes, a lone "\r" or "\n" counts 1. For
        // "a\r\nb" the first line ends at 1 and the next must start at 3. After the last line, end
        // equals the text size and the extra 1 is never used.
        expected_start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        const md::LineScan scan = md::scan_line(line, state);
        f.expect(static_cast<std::uint8_t>(scan.kind) <= static_cast<std::uint8_t>(md::LineKind::HtmlComment), "kind out of range" + where);
        // An offset equal to the line's size is allowed and means that there is no content after
        // the prefix.
        f.expect(scan.content_offset >= 0 && static_cast<std::size_t>(scan.content_offset) <= line.size(),
                 "content offset outside the line" + where);
        f.expect(scan.indent >= 0 && scan.content_indent >= 0, "negative indent" + where);
        f.expect(scan.info.begin <= scan.info.end && scan.info.end <= line.size(), "fence info outside the line" + where);
        // task_offset counts only when task is set, and then it must name an existing character,
        // hence the strict comparison.
        f.expect(!scan.task || scan.task_offset < line.size(), "task box outside the line" + where);
        f.expect(state.fence_length <= md::kMaxFenceLength && state.fence_indent <= 3, "fence state out of range" + where);
        f.expect(state.details_depth <= md::kMaxDetailsDepth, "details depth out of range" + where);
        f.expect(state.reserved0 == 0 && state.reserved1 == 0, "reserved state bits set" + where);
        // Block spans carry their start state in packed form, and check_md_parser unpacks it to
        // build a span alone. A bit lost in packing would make such a span parse differently.
        f.expect(md::ScanState::unpack(state.pack()) == state, "state does not survive packing" + where);
    }
    return f;
}

// The shape every parsed Markdown block keeps: tables as wide as their
// header, heading levels in range, no "pre" code or details inside quotes
// and list items, details at most three deep. Counts the task items.
inline void check_md_blocks(const std::vector<md::Block>& blocks, bool nested, int details_depth, std::size_t& tasks,
                            Findings& f) {
    // Recurses into lists, quotes and details. nested turns true below a quote or list item and
    // stays true further down, while details_depth grows only through details blocks.
    for (const md::Block& block : blocks) {
        if (!f.empty()) return;
        if (const auto* heading = std::get_if<md::HeadingBlock>(&block)) {
            // Setext headings, those underlined with "=" or "-", exist only at levels 1 and 2; "#"
            // headings go up to 6.
            f.expect(heading->level >= 1 && heading->level <= (heading->setext ? 2 : 6), "heading level out of range");
        } else if (const auto* code = std::get_if<md::CodeBlock>(&block)) {
            f.expect(!nested || code->origin != md::CodeOrigin::HtmlPre, "pre block inside a quote or list");
        } else if (const auto* list = std::get_if<md::ListBlock>(&block)) {
            f.expect(!list->items.empty(), "list without items");
            for (const md::ListItem& item : list->items) {
                f.expect(item.task || !item.checked, "checked item without a task box");
                // The sum runs over all nesting levels, and check_md_parser compares it with the
                // number of task markers found in the source.
                tasks += item.task ? 1 : 0;
                check_md_blocks(item.children, true, details_depth, tasks, f);
            }
        } else if (const auto* quote = std::get_if<md::QuoteBlock>(&block)) {
            check_md_blocks(quote->children, true, details_depth, tasks, f);
        } else if (const auto* table = std::get_if<md::TableBlock>(&block)) {
            f.expect(!table->header.empty() && table->alignments.size() == table->header.size(), "table header");
            for (const md::TableRow& row : table->rows) f.expect(row.size() == table->header.size(), "ragged table row");
        } else if (const auto* details = std::get_if<md::DetailsBlock>(&block)) {
            f.expect(!nested, "details inside a quote or list");
            // An outermost details block is checked with depth 0 and passes 1 to its children.
            // With a limit of three, the third level has depth 2 and passes, and a fourth would
            // have depth 3 and fail.
            f.expect(details_depth < md::kMaxDetailsDepth, "details nested more than three deep");
            check_md_blocks(details->children, nested, details_depth + 1, tasks, f);
        }
    }
}

// Markdown from files, chat and the clipboard: the document keeps its
// shape, each span built on its own gives the document's block, and every
// task marker points between the brackets of a task box, in source order.
inline Findings check_md_parser(std::string_view text) {
    Findings f;
    const md::MarkdownDocument doc = md::parse_document(text);
    std::size_t tasks = 0;
    check_md_blocks(doc.blocks, false, 0, tasks, f);

    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(text);
    // Finds the block boundaries by a separate path from parse_document, so the two results can be
    // checked against each other.
    const std::vector<md::BlockSpan> spans = md::collect_block_spans(lines, {});
    f.expect(spans.size() == doc.blocks.size(), "not one block per span");
    // Definitions are collected from the whole text, because a link in one span may refer to a
    // definition in another. Without them a span built alone could differ from the document's
    // block.
    const md::ReferenceMap definitions = md::collect_definitions(lines, {});
    md::ParseContext ctx;
    ctx.definitions = &definitions;
    int32_t next_line = 0;
    for (std::size_t i = 0; i < spans.size() && i < doc.blocks.size() && f.empty(); ++i) {
        const md::BlockSpan& span = spans[i];
        // Each span must start where the previous one ended and hold at least one line, so no line
        // is skipped or claimed twice.
        f.expect(span.first_line == next_line && span.line_count > 0, "spans do not tile the lines");
        next_line = span.first_line + span.line_count;
        // Must come before subspan, which has undefined behaviour for a range outside the lines.
        if (!f.empty()) break;
        const md::Lines span_lines = md::Lines(lines).subspan(static_cast<std::size_t>(span.first_line),
                                                              static_cast<std::size_t>(span.line_count));
        // The unpacked start state stands in for all lines before the span, so nothing else from
        // the preceding text is needed to rebuild the block.
        f.expect(md::parse_block_span(span_lines, md::ScanState::unpack(span.start_state), &ctx) == doc.blocks[i],
                 "span " + std::to_string(i) + " builds another block on its own");
    }

    const std::vector<md::TaskMarker> markers = md::collect_task_markers(text);
    f.expect(markers.size() == tasks, "not one marker per task item");
    uint64_t last = 0;
    for (const md::TaskMarker& m : markers) {
        if (!f.empty()) break;
        // Since last starts at 0, the first offset must be at least 1. Together with the upper
        // bound this makes the characters on both sides readable. In "- [x] a" the offset is 3,
        // with the brackets at 2 and 4.
        f.expect(m.offset > last && m.offset + 1 < text.size(), "marker out of order or outside the text");
        // Stops before the text is indexed with an offset that has just failed the range test.
        if (!f.empty()) break;
        const char mark = text[m.offset];
        f.expect(text[m.offset - 1] == '[' && text[m.offset + 1] == ']', "marker not between brackets");
        // A checked marker must point at "x" or "X" and an unchecked one at a space; any other
        // character between the brackets is a finding.
        f.expect(m.checked == (mark == 'x' || mark == 'X') && (m.checked || mark == ' '), "marker state");
        last = m.offset;
    }
    return f;
}

// A failure carries no bytes and a message; a success stays within the
// limit, and Base64 that decodes encodes back to the same payload.
inline Findings check_data_uri(std::string_view text) {
    Findings f;
    // Limit 0 leaves room for no bytes at all, 3 is what one full group of four Base64 characters
    // decodes to, and 1 << 20 is 1 MiB, which lets ordinary short payloads through.
    for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{1} << 20}) {
        const assets::ReadResult r = assets::decode_data_uri(text, limit);
        f.expect(r.status == assets::ReadStatus::read || r.status == assets::ReadStatus::failed, "status out of range");
        // An empty message must go with a successful read, and a message with a failure; either
        // one without the other is a finding.
        f.expect((r.status == assets::ReadStatus::read) == r.error.empty(), "message does not match the status");
        f.expect(r.status == assets::ReadStatus::read || r.bytes.empty(), "failure with bytes");
        f.expect(r.bytes.size() <= limit, "more bytes than the limit");
        const std::size_t comma = text.find(',');
        // The first comma separates the header from the payload. The comparison is exact, so a
        // payload that decodes but is not spelled the way encode_base64 would write it counts as a
        // finding.
        if (r.status == assets::ReadStatus::read && text.substr(0, comma).ends_with(";base64"))
            f.expect(assets::encode_base64(r.bytes.data(), r.bytes.size()) == text.substr(comma + 1),
                     "Base64 does not round-trip");
    }
    return f;
}

// Pixels take four bytes each, so a 2 by 3 image needs exactly 24. Both sides are tested for being
// positive first, as a negative one would turn into a huge number in the cast.
inline bool whole_image(const assets::ImageData& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
}

// The state that a failed decode must leave behind, including the logical size, so that a caller
// who ignores the error finds no partial image.
inline bool zero_image(const assets::ImageData& image) {
    return image.width == 0 && image.height == 0 && image.pixels.empty() && image.logical_width == 0 &&
           image.logical_height == 0;
}

// Raster decoding: a failure is all zero with a message; a success is a
// whole image within the size limit, of the size its header gives.
inline Findings check_image_decode(std::string_view text) {
    Findings f;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    const assets::ImageInfo info = assets::probe_image_info(data, text.size());
    // The probe gives two positive sizes or two zeros, never one of each.
    f.expect(info.ok ? info.width > 0 && info.height > 0 : info.width == 0 && info.height == 0, "probe sizes");
    const assets::DecodeResult r = assets::decode_raster_image(data, text.size());
    if (r.ok) {
        f.expect(whole_image(r.image) && r.error.empty(), "decoded image is not whole");
        f.expect(r.image.pixels.size() <= assets::kMaxDecodedImageBytes, "decoded image over the limit");
        f.expect(r.image.logical_width == 0 && r.image.logical_height == 0, "raster image with a logical size");
        // Compared only after a successful decode: a file with a good header and damaged pixel
        // data may pass the probe and still fail to decode.
        f.expect(info.ok && info.width == r.image.width && info.height == r.image.height, "header and image disagree");
    } else {
        f.expect(!r.error.empty() && zero_image(r.image), "failure is not all zero with a message");
    }
    // Runs on every input and not just on those that decoded above, so input that is no GIF tests
    // the failure path.
    const assets::AnimatedDecodeResult gif = assets::decode_animated_gif(data, text.size());
    if (gif.ok) {
        f.expect(!gif.frames.empty() && gif.frames.size() == gif.frame_durations.size(), "frames and durations");
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < gif.frames.size(); ++i) {
            f.expect(whole_image(gif.frames[i]) && gif.frames[i].width == gif.frames[0].width &&
                         gif.frames[i].height == gif.frames[0].height,
                     "frames differ in size");
            f.expect(gif.frame_durations[i] > 0, "frame without a duration");
            total += gif.frames[i].pixels.size();
        }
        // The limit applies to the sum of all frames. Many small frames can exceed it even though
        // each one would fit alone.
        f.expect(total <= assets::kMaxDecodedImageBytes, "frames over the limit");
    } else {
        f.expect(!gif.error.empty() && gif.frames.empty() && gif.frame_durations.empty(), "GIF failure not empty");
    }
    return f;
}

// SVG reading: rasterising gives a whole straight-alpha image within its
// limits or an all-zero failure with a message; the tree the embedded-image
// pass works on saves to text that reads back to the same text.
inline Findings check_svg_raster(std::string_view text) {
    Findings f;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    constexpr std::int32_t kMaxWidth = 256;
    const assets::DecodeResult r = assets::rasterize_svg(data, text.size(), kMaxWidth, 1.0f);
    const assets::ImageInfo info = assets::svg_intrinsic_size(data, text.size());
    if (r.ok) {
        f.expect(whole_image(r.image) && r.error.empty(), "raster is not whole");
        // One pixel above the requested width is accepted, so 257 passes and 258 does not.
        f.expect(r.image.width <= kMaxWidth + 1, "raster wider than its limit");
        // The width is widened to 64 bits before multiplying, so the product cannot overflow a
        // 32-bit integer.
        f.expect(static_cast<std::uint64_t>(r.image.width) * r.image.height <= assets::kMaxSvgOutputPixels,
                 "raster over the area limit");
        // The raster may have been scaled to fit the width limit, but its logical size must still
        // be the size the document gives for itself.
        f.expect(info.ok && info.width == r.image.logical_width && info.height == r.image.logical_height,
                 "logical size is not the intrinsic size");
        // In each group of four bytes the last is alpha. Where it is 0, the three colour bytes
        // must be 0 too. The flag gathers the result, so a bad image yields one message and not
        // one per pixel.
        bool straight = true;
        for (std::size_t i = 0; i < r.image.pixels.size(); i += 4) {
            if (r.image.pixels[i + 3] == 0 && (r.image.pixels[i] | r.image.pixels[i + 1] | r.image.pixels[i + 2]) != 0)
                straight = false;
        }
        f.expect(straight, "transparent pixel with colour");
    } else {
        f.expect(!r.error.empty() && zero_image(r.image), "failure is not all zero with a message");
    }
    pugi::xml_document tree;
    // Refusing the input is a valid outcome. Only a tree that loads has to survive the round trip.
    if (assets::load_svg_tree(tree, data, text.size())) {
        const std::string saved = assets::save_svg_tree(tree);
        pugi::xml_document again;
        f.expect(assets::load_svg_tree(again, reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()),
                 "saved tree does not read back");
        // The first save may differ from the input in form, so the comparison is between the first
        // and second saves, which must be identical.
        f.expect(assets::save_svg_tree(again) == saved, "saved tree changes when read back");
    }
    return f;
}

// Pasted hex colour text: accepted text is "#" and six or eight hex digits,
// the input itself or with "#" put in front; it parses exactly when it is
// accepted, into channels that write back as the same digits.
inline Findings check_color_hex(std::string_view text) {
    Findings f;
    const std::optional<std::string> accepted = accept_hex_text(text);
    const std::optional<glm::vec4> parsed = parse_hex_text(text);
    f.expect(accepted.has_value() == parsed.has_value(), "accepted and parsed disagree");
    // Goes one position past the end, so the byte parser also meets a single remaining digit, no
    // digits, and a position outside the text. The result -1 is allowed; it lies below every real
    // byte value.
    for (std::size_t pos = 0; pos <= text.size() + 1; ++pos) {
        const int byte = parse_hex_byte(text, pos);
        f.expect(byte >= -1 && byte <= 255, "hex byte out of range");
    }
    if (!accepted) return f;
    const std::string& hex = *accepted;
    // Seven characters are "#" with six digits, nine are "#" with eight, the last two being alpha.
    f.expect((hex.size() == 7 || hex.size() == 9) && hex.front() == '#', "accepted text of the wrong shape");
    f.expect(hex == text || hex == "#" + std::string(text), "accepted text differs from the input");
    // Accepting must be stable: text that already went through once comes back unchanged.
    f.expect(accept_hex_text(hex) == accepted, "accepting the accepted text changes it");
    // A disagreement was recorded above; returning here keeps the empty optional from being read.
    if (!parsed) return f;
    for (int c = 0; c < 4; ++c) f.expect((*parsed)[c] >= 0.0f && (*parsed)[c] <= 1.0f, "channel out of 0..1");
    f.expect(hex.size() == 9 || (*parsed)[3] == 1.0f, "short text without opaque alpha");
    // Builds the expected output: short text gains an opaque alpha, and letters become capitals.
    // "#1a2b3c" must be written back as "#1A2B3CFF".
    std::string upper = hex.size() == 9 ? hex : hex + "FF";
    for (char& ch : upper) ch = ch >= 'a' && ch <= 'f' ? static_cast<char>(ch - 'a' + 'A') : ch;
    f.expect(format_hex_rgba(*parsed) == upper, "parsed colour does not write back as its digits");
    return f;
}

// Text search over any bytes: the first byte is the query's length, the
// query follows, the rest is the text. In every case and word mode the
// matches are non-empty, inside the text, ascending and apart, and start and
// end where a character does; a match reads as the query, byte for byte or
// folded (for valid UTF-8), and stepping keeps the current match in range.
inline Findings check_text_search(std::string_view input) {
    Findings f;
    if (input.empty()) return f;
    // The length byte is capped at what follows it. With first byte 3 and then "abcxyz", the query
    // is "abc" and the text "xyz"; with first byte 200 the query takes everything and the text is
    // empty. The cast keeps bytes above 127 from becoming negative lengths.
    const std::size_t query_length = std::min<std::size_t>(static_cast<unsigned char>(input[0]), input.size() - 1);
    const std::string_view query = input.substr(1, query_length);
    const std::string_view text = input.substr(1 + query_length);
    const bool valid = fuzz_support::is_valid_utf8(query) && fuzz_support::is_valid_utf8(text);
    // Bit 0 of mode is case matching and bit 1 whole words, so 0 to 3 covers every combination.
    for (int mode = 0; mode < 4 && f.empty(); ++mode) {
        TextSearchOptions options;
        options.match_case = (mode & 1) != 0;
        options.whole_word = (mode & 2) != 0;
        const std::string where = std::string(" (") + (options.match_case ? "case" : "folded") +
                                  (options.whole_word ? ", whole words)" : ")");
        TextSearchModel model;
        model.set_text(text);
        model.set_query(query, std::move(options));
        const std::vector<TextMatch>& matches = model.match_list();
        f.expect(!query.empty() || matches.empty(), "matches of an empty query" + where);
        // The index is -1 exactly when there are no matches; otherwise a current match must exist
        // as soon as the query is set.
        f.expect((model.current_index() == -1) == matches.empty(), "current match set without matches" + where);
        int32_t last_end = 0;
        for (const TextMatch& m : matches) {
            if (!f.empty()) break;
            // Touching matches are allowed, overlapping ones are not: "aa" in "aaaa" may match at
            // 0 to 2 and 2 to 4, but not also at 1 to 3.
            f.expect(m.start >= last_end, "matches overlap or run backwards" + where);
            f.expect(m.start < m.end && static_cast<std::size_t>(m.end) <= text.size(), "match outside the text" + where);
            // Guards the character tests and the substr below against positions that have just
            // failed the range test.
            if (!f.empty()) break;
            f.expect(utf8_is_character_start(text, static_cast<std::size_t>(m.start)) &&
                         utf8_is_character_start(text, static_cast<std::size_t>(m.end)),
                     "match cuts a character" + where);
            const std::string_view found = text.substr(static_cast<std::size_t>(m.start),
                                                       static_cast<std::size_t>(m.end - m.start));
            // Asks the model for its options, because the local object was moved into set_query
            // and can no longer be relied on.
            if (model.search_options().match_case) {
                f.expect(found == query, "match differs from the query" + where);
            } else if (valid) {
                // Folded text is compared only if query and text are both valid UTF-8; for other
                // bytes the range and order checks must suffice.
                f.expect(utf8_casefold(found) == utf8_casefold(query), "match does not fold to the query" + where);
            }
            last_end = m.end;
        }
        for (int step = 0; step < 3 && !matches.empty(); ++step) {
            // Steps forward, back and forward again. With a single match each step has to stay on
            // index 0.
            step == 1 ? model.select_previous() : model.select_next();
            f.expect(model.current_index() >= 0 && model.current_index() < model.count(),
                     "stepping leaves the matches" + where);
        }
    }
    return f;
}

// Every block's segment stream spells its plain text, only markers are
// left out of it, and copying ranges of it ends (a walk out of step with
// the stream aborts). The ranges come from the text's own bytes.
inline Findings check_md_clipboard(std::string_view text) {
    Findings f;
    const md::MarkdownDocument doc = md::parse_document(text);
    // An FNV-1a hash of the text seeds the generator, so the ranges depend on nothing but the
    // input and a failure can be repeated.
    uint64_t seed = 0xcbf29ce484222325ull;
    for (const char c : text) seed = (seed ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    const auto next = [&seed](uint64_t bound) {
        // A linear congruential step. The low 33 bits are dropped because they are the least
        // random in such a generator.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return bound == 0 ? 0 : (seed >> 33) % bound;
    };
    // Each block uses up to four exports, one of the full range and three random ones, so the
    // first 24 blocks use up the 96. Later blocks still get the segment checks, which keeps long
    // documents from slowing the run.
    int budget = 96;  // exports for the whole text
    for (std::size_t b = 0; b < doc.blocks.size() && f.empty(); ++b) {
        const md::Block& block = doc.blocks[b];
        std::string joined;
        for (const md::PlainSegment& s : md::flatten_block_segments(block)) {
            const bool marker = s.kind == md::SegmentKind::HeadingStart || s.kind == md::SegmentKind::ListMarker ||
                                s.kind == md::SegmentKind::TaskBox || s.kind == md::SegmentKind::QuoteStart ||
                                s.kind == md::SegmentKind::DetailsStart || s.kind == md::SegmentKind::RuleMarker;
            // Selectable and marker must be exact opposites, so a new marker kind has to be added
            // to the list above or this check fails.
            f.expect(s.selectable != marker, "selectable flag of segment kind " + std::to_string(int(s.kind)));
            if (s.selectable) joined += s.text;
        }
        const std::string plain = md::block_plain_text(block);
        f.expect(joined == plain, "plain text is not the selectable segments' text");
        const auto size = static_cast<int>(plain.size());
        if (budget-- > 0) (void)md::export_block_markdown(block, 0, size);
        for (int i = 0; i < 3 && budget > 0; ++i, --budget) {
            // Starts run from -1 to size, and ends lie 0 to size + 1 beyond them. For 10
            // characters that is a start of -1 to 10 and an end of at most 21, so empty ranges and
            // ranges past both edges occur. The exported text is not examined; the call only has
            // to finish.
            const int start = static_cast<int>(next(static_cast<uint64_t>(size) + 2)) - 1;
            const int end = start + static_cast<int>(next(static_cast<uint64_t>(size) + 2));
            (void)md::export_block_markdown(block, start, end);
        }
    }
    return f;
}

// A listing of any names (one per line; a trailing "/" marks a folder) and a
// typed name run through the directory model: the selection always names
// visible entries, whatever is filtered, sorted, hidden or navigated.
inline Findings check_file_dialog_model(std::string_view input) {
    Findings f;
    // The first two bytes choose the settings and the positions to select; the listing starts
    // after them.
    if (input.size() < 2) return f;
    const std::uint8_t flags = static_cast<std::uint8_t>(input[0]);
    const std::uint8_t picks = static_cast<std::uint8_t>(input[1]);
    std::string_view rest = input.substr(2);
    std::vector<fs::DirectoryEntry> listing;
    std::string typed;
    while (!rest.empty()) {
        // A last line without a line break gives npos, which the min turns into the rest of the
        // input. The same clamp on remove_prefix lets the loop end there.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string name(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const bool folder = !name.empty() && name.back() == '/';
        if (folder) name.pop_back();
        // The first file with a non-empty name also serves as the typed name; folders are passed
        // over.
        if (typed.empty() && !folder) typed = name;
        // Both numbers come from the name's length, so names of equal length tie and sorting has
        // to cope with equal keys.
        listing.push_back({name, folder, name.size() * 977u, static_cast<int64_t>(name.size()) * 86400});
    }
    FileDialogState s;
    s.mode = static_cast<FileDialogMode>(flags % 3);
    s.current_dir = (flags & 8) ? "/a//b/" : "/data";
    s.listing = listing;
    s.filters = {{"Markdown", ".md"}, {"All", ""}};
    s.file_name = typed;
    // Every selected index must exist among the shown entries, and filtering may drop entries from
    // the listing but not add to it.
    const auto valid = [&] {
        for (int32_t i : s.selection) {
            if (i < 0 || static_cast<std::size_t>(i) >= s.entries.size()) return false;
        }
        return s.entries.size() <= s.listing.size();
    };
    for (int step = 0; step < 8 && f.empty(); ++step) {
        const int bit = (picks >> step) & 1;
        // There are two filters, so the values 0 to 2 include one past the end; with flag 16 set
        // they become -1 to 1 and include one before the start.
        s.active_filter = (step + bit) % 3 - (flags & 16 ? 1 : 0);
        // The step's low bit flips the setting each round, so the list is rebuilt under a
        // different visibility while the selection from the previous step is still in place.
        s.show_hidden = ((flags >> 5) ^ step) & 1;
        s.sort_column = static_cast<FileDialogSortColumn>((step + bit) % 3);
        s.sort_ascending = bit == 0;
        s.rebuild_entries();
        // An empty list has nothing to select, and the modulo by its size would divide by zero.
        if (!s.entries.empty()) {
            const int32_t n = static_cast<int32_t>(s.entries.size());
            s.select((picks + step) % n, bit == 1, step % 3 == 0);
            s.select((picks * 7 + step) % n, true, false);
        }
        f.expect(valid(), "selection names an entry that is not shown (step " + std::to_string(step) + ")");
        (void)internal::file_dialog_result_path(s);
        const std::vector<std::string> paths = internal::file_dialog_selected_paths(s);
        // The bound is enforced only in Open mode; the other modes may return more paths than
        // there are selected entries.
        f.expect(paths.size() <= s.selection.size() || s.mode != FileDialogMode::Open, "more paths than selected");
        // The joined path can contain doubled slashes, from "/a//b/" or from slashes inside the
        // typed name. None of them may produce an empty segment.
        const std::vector<BreadcrumbItem> segments = split_path_segments(s.current_dir + "/" + typed);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            f.expect(!segments[i].label.empty(), "an empty breadcrumb segment");
            // Only the last segment, which stands for the current place, must not be clickable;
            // all segments before it must be.
            f.expect(segments[i].clickable == (i + 1 < segments.size()), "the last segment is clickable");
        }
        (void)breadcrumb_target(s.current_dir + "/" + typed, static_cast<int>(picks % 5) - 1);
        (void)parent_directory(s.current_dir + "/" + typed);
    }
    return f;
}

// A live document edited by pieces of the input: after every edit its
// blocks are those of a fresh parse, its spans tile the lines, and blocks
// outside the reported change keep their keys. Some edits give offsets out
// of range, or ends that do not describe the change.
inline Findings check_md_incremental(std::string_view text) {
    Findings f;
    uint64_t seed = 0x9e3779b97f4a7c15ull;
    // The same seeding and generator as in check_md_clipboard, from another start value, so every
    // edit sequence can be repeated from the input alone.
    for (const char c : text) seed = (seed ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    const auto next = [&seed](uint64_t bound) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return bound == 0 ? 0 : (seed >> 33) % bound;
    };
    md::IncrementalDocument doc;
    // Starts from the first half, while inserted pieces are taken from the whole text, so content
    // from the second half arrives only through edits.
    doc.set_text(text.substr(0, text.size() / 2));
    for (int step = 0; step < 12 && f.empty(); ++step) {
        const std::string where = " (edit " + std::to_string(step) + ")";
        std::string after = doc.text;
        const std::size_t at = next(after.size() + 1);
        // Removes at most 64 bytes and never past the end. The + 1 makes the largest allowed
        // length itself possible, and 0 gives a pure insertion.
        const std::size_t removed = next(std::min<std::size_t>(after.size() - at, 64) + 1);
        const std::size_t from = next(text.size() + 1);
        const std::string_view inserted = text.substr(from, next(std::min<std::size_t>(text.size() - from, 64) + 1));
        // This copy is edited directly and serves as the expected text, independent of how the
        // document handles the edit.
        after.replace(at, removed, inserted);

        // The keys are saved before apply_edit changes the blocks; without them there would be
        // nothing to compare the surviving keys with.
        std::vector<uint64_t> before;
        for (const md::BlockEntry& b : doc.blocks) before.push_back(b.key);
        // These offsets describe the edit exactly: removing 3 bytes at 10 and inserting 5 gives
        // start 10, old end 13 and new end 15.
        const auto start = static_cast<int32_t>(at);
        const auto old_end = static_cast<int32_t>(at + removed);
        const auto new_end = static_cast<int32_t>(at + inserted.size());
        md::BlockChange change;
        switch (next(4)) {
            case 0: change = doc.apply_edit(after, start, old_end, new_end); break;
            case 1:  // as the chat streams
                // Claims that everything from start to the end of both texts changed, which is
                // true but wider than necessary.
                change = doc.apply_edit(after, start, static_cast<int32_t>(doc.text.size()),
                                        static_cast<int32_t>(after.size()));
                break;
            // Shifts all three offsets, so start can be negative and the ends can lie beyond the
            // text. The document must still arrive at the right result.
            case 2: change = doc.apply_edit(after, start - 5, old_end + 1000, new_end + 1000); break;
            default:  // ends that claim too short an edit
                // start may lie far from the real edit, and both ends equal the edit's own
                // position, so they report nothing removed or inserted although the text may
                // differ.
                change = doc.apply_edit(after, static_cast<int32_t>(next(after.size() + 1)), start, start);
                break;
        }
        f.expect(doc.text == after, "text is not the edited text" + where);

        // The full parse is the reference: whatever shortcut the incremental document took, its
        // blocks must equal these.
        const md::MarkdownDocument parsed = md::parse_document(after);
        f.expect(doc.blocks.size() == parsed.blocks.size(), "not as many blocks as a fresh parse" + where);
        f.expect(doc.line_views.size() == doc.line_starts.size(), "not one view per line" + where);
        int32_t next_line = 0;
        for (std::size_t i = 0; i < doc.blocks.size() && i < parsed.blocks.size() && f.empty(); ++i) {
            const md::BlockEntry& b = doc.blocks[i];
            f.expect(b.first_line == next_line && b.line_count > 0, "spans do not tile the lines" + where);
            next_line = b.first_line + b.line_count;
            f.expect(b.block == parsed.blocks[i], "block " + std::to_string(i) + " differs from a fresh parse" + where);
        }
        // A document without blocks has no spans, so next_line would stay 0 and the comparison is
        // skipped.
        f.expect(doc.blocks.empty() || next_line == static_cast<int32_t>(doc.line_starts.size()),
                 "spans do not reach the last line" + where);

        const auto old_size = static_cast<int32_t>(before.size());
        // The change says that old_count blocks from first_block on were replaced by new_count
        // blocks. With 10 old blocks and a change of {4, 2, 3}, the document must now hold 10 - 2
        // + 3 = 11.
        const bool in_range = change.first_block >= 0 && change.old_count >= 0 && change.new_count >= 0 &&
                              change.first_block + change.old_count <= old_size &&
                              old_size - change.old_count + change.new_count == static_cast<int32_t>(doc.blocks.size());
        f.expect(in_range, "change does not describe the blocks" + where);
        // The loops below index with the reported counts, so they may run only once those counts
        // are known to fit.
        if (!in_range || !f.empty()) break;
        // Blocks in front of the change keep both their index and their key.
        for (int32_t i = 0; i < change.first_block; ++i)
            f.expect(doc.blocks[static_cast<std::size_t>(i)].key == before[static_cast<std::size_t>(i)],
                     "a block before the change lost its key" + where);
        // Blocks behind the change keep their key but move by new_count - old_count. In the
        // example {4, 2, 3}, old block 6 is found at index 7.
        for (int32_t i = change.first_block + change.old_count; i < old_size; ++i)
            f.expect(doc.blocks[static_cast<std::size_t>(i - change.old_count + change.new_count)].key ==
                         before[static_cast<std::size_t>(i)],
                     "a block after the change lost its key" + where);
    }
    return f;
}

// Pairs a reader's name with its check. The shared signature is what lets all checks sit in one
// table.
struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view text);
};

// The size must be kept in step with the entries: one entry too many does not compile, but one too
// few leaves a last element with an empty name and a null function pointer.
inline constexpr std::array<ReaderCheck, 10> kReaderChecks{{
    {"md_line_scanner", &check_md_line_scanner},
    {"md_parser", &check_md_parser},
    {"md_clipboard", &check_md_clipboard},
    {"md_incremental", &check_md_incremental},
    {"data_uri", &check_data_uri},
    {"image_decode", &check_image_decode},
    {"svg_raster", &check_svg_raster},
    {"color_hex", &check_color_hex},
    {"text_search", &check_text_search},
    {"file_dialog", &check_file_dialog_model},
}};

}  // namespace ui2::fuzz
