#pragma once

// The promises of the Markdown line scanner, checked on any input. Shared by
// the fuzz target beside this file and the regression test that reads every
// fixture under tests/data/fuzz/<reader>/.

#include "fuzz/fuzz_support.hpp"
#include "ui2/assets/base64.hpp"
#include "ui2/md/line_scanner.hpp"

#include <array>
#include <string>
#include <string_view>

namespace ui2::fuzz {

using fuzz_support::Findings;

inline Findings check_md_line_scanner(std::string_view text) {
    Findings f;
    const std::vector<std::string_view> lines = md::split_lines(text);
    f.expect(lines.size() == static_cast<std::size_t>(fuzz_support::line_count(text)), "not one line per line end");
    md::ScanState state;
    std::size_t expected_start = 0;
    for (std::size_t i = 0; i < lines.size() && f.empty(); ++i) {
        const std::string_view line = lines[i];
        const std::string where = " (line " + std::to_string(i + 1) + ")";
        f.expect(fuzz_support::is_within(line, text), "line outside the text" + where);
        if (!line.empty()) f.expect(static_cast<std::size_t>(line.data() - text.data()) == expected_start, "lines skip bytes" + where);
        f.expect(line.find_first_of("\r\n") == std::string_view::npos, "line holds a line end" + where);
        const std::size_t end = expected_start + line.size();
        expected_start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        const md::LineScan scan = md::scan_line(line, state);
        f.expect(static_cast<std::uint8_t>(scan.kind) <= static_cast<std::uint8_t>(md::LineKind::HtmlComment), "kind out of range" + where);
        f.expect(scan.content_offset >= 0 && static_cast<std::size_t>(scan.content_offset) <= line.size(),
                 "content offset outside the line" + where);
        f.expect(scan.indent >= 0 && scan.content_indent >= 0, "negative indent" + where);
        f.expect(scan.info.begin <= scan.info.end && scan.info.end <= line.size(), "fence info outside the line" + where);
        f.expect(!scan.task || scan.task_offset < line.size(), "task box outside the line" + where);
        f.expect(state.fence_length <= md::kMaxFenceLength && state.fence_indent <= 3, "fence state out of range" + where);
        f.expect(state.details_depth <= md::kMaxDetailsDepth, "details depth out of range" + where);
        f.expect(state.reserved0 == 0 && state.reserved1 == 0, "reserved state bits set" + where);
        f.expect(md::ScanState::unpack(state.pack()) == state, "state does not survive packing" + where);
    }
    return f;
}

// A failure carries no bytes and a message; a success stays within the
// limit, and Base64 that decodes encodes back to the same payload.
inline Findings check_data_uri(std::string_view text) {
    Findings f;
    for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{1} << 20}) {
        const assets::ReadResult r = assets::decode_data_uri(text, limit);
        f.expect(r.status == 0 || r.status == 2, "status out of range");
        f.expect((r.status == 0) == r.error.empty(), "message does not match the status");
        f.expect(r.status == 0 || r.bytes.empty(), "failure with bytes");
        f.expect(r.bytes.size() <= limit, "more bytes than the limit");
        const std::size_t comma = text.find(',');
        if (r.status == 0 && text.substr(0, comma).ends_with(";base64"))
            f.expect(assets::encode_base64(r.bytes.data(), r.bytes.size()) == text.substr(comma + 1),
                     "Base64 does not round-trip");
    }
    return f;
}

struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view text);
};

inline constexpr std::array<ReaderCheck, 2> kReaderChecks{{
    {"md_line_scanner", &check_md_line_scanner},
    {"data_uri", &check_data_uri},
}};

}  // namespace ui2::fuzz
