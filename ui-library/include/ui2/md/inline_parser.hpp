#pragma once

// The inline pass of the Markdown parser: the text of one paragraph,
// heading, table cell or summary becomes a flat list of runs whose style
// bits stand for the constructs around them. Whatever forms no complete
// construct stays literal text; nothing is an error.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/md/document.hpp"
#include "ui2/md/line_scanner.hpp"
#include "ui2/md/link_syntax.hpp"

namespace ui2::md {

// Emphasis, strike-through, links and styling tags open only at this depth
// or less, so at most eight of them nest.
inline constexpr int kMaxOpeningDepth = 7;

// `refs` may be null. Callers other than the parser itself pass style None,
// depth 0 and links allowed, as parse_inline_text does.
std::vector<InlineRun> parse_inlines(std::string_view text, SpanStyle style, int depth, const ParseContext* refs,
                                     bool allow_links);
std::vector<InlineRun> parse_inline_text(std::string_view text, const ParseContext* refs);

struct EmphasisClose {
    ByteRange content;
    std::size_t end = 0;  // just after the closer
};
// Positions of one text from which the closer search is known to fail, per
// delimiter and length. What a search does at a position depends on that
// position alone, so a later search that steps onto a position of a failed
// one fails too: runs of openers without closers cost linear time.
class EmphasisCloseMemo {
public:
    explicit EmphasisCloseMemo(std::size_t text_size);

    bool failed(std::size_t i, uint8_t bit) const;
    void mark(std::size_t i, uint8_t bit);
    static uint8_t bit_of(char c, std::size_t n);

private:
    std::size_t size_;
    std::vector<uint8_t> marks_;  // allocated at the first failure
};

// The closer of `n` bytes `c` ("*", "_" or "~") for the delimiter run at p;
// comments and code spans are skipped. A memo serves the searches of one
// text.
std::optional<EmphasisClose> find_emphasis_close(std::string_view text, std::size_t p, char c, std::size_t n,
                                                 EmphasisCloseMemo* memo = nullptr);

struct DecodedEntity {
    std::string text;  // UTF-8
    std::size_t end = 0;  // just after the ";"
};
// A named or numeric character reference at the "&" at pos.
std::optional<DecodedEntity> decode_entity(std::string_view text, std::size_t pos);

// The anchor slug of a heading text: letters and digits lower-cased, blanks
// as "-", "-" and "_" kept, other ASCII dropped, other bytes kept.
std::string slugify_heading(std::string_view text);

}  // namespace ui2::md
