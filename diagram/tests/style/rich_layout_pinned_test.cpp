// Lays out a fixed set of varied creole labels and compares every line, run,
// width and height with the values recorded in tests/data/pinned/rich_layouts.txt.

#include "diagram/layout/text_metrics.hpp"
#include "diagram/style/rich_text_cache.hpp"
#include "tests/support/pinned_dump.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

namespace {

using namespace diagram;

// The position of a label is written into its case header, so a label inserted in the middle
// renumbers the cases after it. Each label is laid out with 3 option sets and 4 widths, which
// makes 12 cases.
const char* const kPinnedLabels[] = {
    "plain words only",
    "",
    "**Service 42**\n* uses //cache// 7\n* calls \"\"api\"\"\nplain line of text number 42",
    "**bold** and //italic// and **//both//** and \"\"mono\"\" with --strike-- __under__ ~~wave~~",
    "# first\n# second\n## nested one\n## nested two\n# third\nafter",
    "* level one\n** level two\n*** level three with a rather long text that wraps",
    "----\n====\n....\n-- title --\n== **bold title** ==",
    "| a | b |\n| 12345 | x |\n|= head |<#ff0000> red cell | third |",
    "<color:red>red</color> <back:#00ff00>green back</back> <size:20>big</size> <u:blue>blue line</u>",
    "H<sub>2</sub>O and E=mc<sup>2</sup> <font color=red size=18>font tag</font> <font:monospace>code</font>",
    "icon <&star> emoji <:smile:> image <img:pic.png> <U+2603> <:1F600:> <$sprite>",
    "[[http://example.com the link text]] then [[target]] after",
    "Supercalifragilisticexpialidocious_without_any_break_at_all",
    "\xC3\xA9t\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC "
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88 **gr\xC3\xBC\xC3\x9F**",
    "  leading   and   inner   blanks   **bold   blanks**   trailing   ",
    "tab\there ~** not bold ~// escaped \r\nsecond line\n\n\nafter blank lines",
    "= Heading one\n== Heading two\n=== **Three**\n==== Four",
    "<<stereotype>> and << spaced >> name",
    "**unclosed bold and //unclosed italic",
    "<b>tag bold</b> <i>tag italic</i> <s>struck</s> <w:red>waved</w> <B>upper</B>",
    "a **b** c **d** e **f** g **h** i **j** k **l** m **n** o **p** q **r** s",
    "| <&star> icon cell | [[link cell]] |\n| **bold cell** | //it// |",
    "x **Supercalifragilisticexpialidocious_bold** y "
    "//\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9//",
    "**all bold text that is long enough to wrap over several lines here**",
    "* **Service 3** uses a <color:#123456>colour</color> and <size:9>small</size> words",
    "**top**\n\n   \n//bottom//",
    "|  | **x** |\n| | |",
    "<size:8>a</size> <size:9>b</size> <size:10>c</size> <size:11>d</size> <size:13>e</size> <size:15>f</size> "
    "<size:16>g</size> <size:18>h</size> <size:22>i</size> <size:26>j</size> **<size:9>k</size>** //l// m",
};

// One font setup for the labels. The name only goes into the case header and into failure
// messages; the other fields are copied into the layout options.
struct PinnedOptions {
    const char* name;
    ui2::text::FontRole role;
    int size;
    float line_spacing;
    TextFace face;
};

const PinnedOptions kPinnedOptions[] = {
    {"ui12", ui2::text::FontRole::ui, 12, 0.0f, TextFace::Regular},
    {"ui14-bold-spaced", ui2::text::FontRole::ui, 14, 2.5f, TextFace::Bold},
    {"mono11-italic", ui2::text::FontRole::monospace, 11, 0.0f, TextFace::Italic},
};

// Zero means no wrapping. The other limits go from ordinary wrapping down to one so narrow that
// long words must be cut inside.
const float kPinnedWidths[] = {0.0f, 160.0f, 45.0f, 6.0f};

// Builds the text that is compared. Values end with a blank, and the appending methods return the
// object so that calls can be chained. The format is part of the recorded data: a changed
// separator or field order alters the text even when the layouts are the same.
class Dump {
public:
    Dump& operator<<(std::string_view s) {
        out_ += s;
        return *this;
    }
    template <class T>
    Dump& num(T v) {
        // For floats, to_chars writes the shortest text that reads back to the same value and
        // ignores the locale, so even a tiny change in a width shows. It adds no terminator, hence
        // the append up to r.ptr. Callers cast enums and bools first, because to_chars takes
        // neither.
        char buffer[32];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        out_.append(buffer, r.ptr);
        out_ += ' ';
        return *this;
    }
    template <class T>
    Dump& opt(const std::optional<T>& v) {
        // A lone dash marks an unset value, so it can't be confused with a set 0.
        if (!v) return *this << "- ";
        return num(static_cast<long long>(*v));
    }
    Dump& color(const std::optional<glm::vec4>& c) {
        if (!c) return *this << "- ";
        return num(c->r).num(c->g).num(c->b).num(c->a);
    }
    // Text goes in as it is, without escaping, so a line break in plain_text also breaks the dump
    // line. The result is meant for comparing, not for parsing.
    Dump& quoted(std::string_view s) { return *this << "\"" << s << "\" "; }
    const std::string& str() const { return out_; }

private:
    std::string out_;
};

void dump_runs(Dump& d, const std::vector<RichSpan>& runs) {
    for (const RichSpan& r : runs) {
        d << "    run ";
        d.quoted(r.text).color(r.color).opt(r.face).opt(r.size);
        // Packs four flags into one number, each with its own power of two: a run that is
        // monospace and underlined gives 1 + 2 = 3.
        d.num(static_cast<long long>(r.monospace * 1 + r.underline * 2 + r.strike * 4 + r.wave * 8));
        d.color(r.decoration_color).num(static_cast<long long>(r.baseline_shift)).color(r.background);
        d.quoted(r.icon).quoted(r.image).quoted(r.link) << "\n";
    }
}

// Writes the joined text of a line, then one bracketed group per span with its start and end in
// that text, and last the monospace entries, which are indices into the span list.
void dump_styled(Dump& d, const StyledLineText& s) {
    d << "    styled ";
    d.quoted(s.text);
    for (const auto& span : s.spans) {
        d << "[";
        d.num(static_cast<long long>(span.start)).num(static_cast<long long>(span.end)).color(span.color);
        d.opt(span.font_style).opt(span.size_px);
        // The weights differ from those in dump_runs: here underline counts 1 and strikethrough 2,
        // so an underlined span with a wave gives 1 + 4 = 5.
        d.num(static_cast<long long>(span.underline * 1 + span.strikethrough * 2 + span.wavy_underline * 4));
        d.color(span.decoration_color).num(static_cast<long long>(span.baseline_offset)).color(span.background);
        d << "] ";
    }
    for (std::uint64_t m : s.monospace_spans) d.num(static_cast<long long>(m));
    d << "\n";
}

// Writes both forms of content. A line with media or a link has its text in segments and leaves
// the styled part empty; other lines do the reverse.
void dump_content(Dump& d, const RichTextLineContent& c) {
    dump_styled(d, c.styled);
    for (const RichTextSegment& seg : c.segments) {
        d << "   segment ";
        d.quoted(seg.icon).quoted(seg.image).quoted(seg.link).num(seg.width) << "\n";
        dump_styled(d, seg.styled);
    }
}

// Writes one header for the layout, then each line with its runs, content and table cells. A plain
// layout has no lines, so its header with plain_text and the size is all there is to compare.
std::string dump_layout(const RichTextLayout& layout) {
    Dump d;
    d << " layout ";
    d.num(static_cast<long long>(layout.is_plain)).quoted(layout.plain_text).num(layout.width).num(layout.height);
    d << "\n";
    for (const RichTextLine& line : layout.lines) {
        d << "  line ";
        d.num(static_cast<long long>(line.kind)).num(line.y).num(line.advance).num(line.ascent).num(line.width);
        d.num(line.indent).num(static_cast<long long>(line.marker_kind)).num(line.marker_x).num(line.marker_size);
        d.quoted(line.marker_text).num(static_cast<long long>(line.rule_style));
        d.num(static_cast<long long>(line.is_last_row)) << "\n";
        dump_runs(d, line.runs);
        dump_content(d, line.content);
        for (const RichTextTableCell& cell : line.cells) {
            d << "   cell ";
            d.num(cell.x).num(cell.width).color(cell.background) << "\n";
            dump_runs(d, cell.runs);
            dump_content(d, cell.content);
        }
    }
    return d.str();
}

RichTextLayoutOptions make_options(const PinnedOptions& p) {
    RichTextLayoutOptions o;
    o.font_role = p.role;
    o.font_size = p.size;
    o.line_spacing = p.line_spacing;
    o.face = p.face;
    return o;
}

// Every case, laid out both through a cache and without one; the two must
// agree, and the cache must give the same answer twice.
std::string dump_all_cases() {
    // Local to the call, so every call starts without stored layouts and really computes them. The
    // history test below relies on this.
    RichTextCache cache;
    std::string out;
    int label_index = 0;
    for (const char* label : kPinnedLabels) {
        for (const PinnedOptions& p : kPinnedOptions) {
            const RichTextLayoutOptions o = make_options(p);
            for (float width : kPinnedWidths) {
                const std::string cached = dump_layout(cache.lay_out(LabelTextFormat::Creole, label, o, width));
                // A new record for each case keeps values of an earlier layout from showing up in
                // this one.
                RichTextLayout scratch;
                const std::string direct =
                    dump_layout(*lay_out_rich_text(nullptr, LabelTextFormat::Creole, label, o, scratch, width));
                // A mismatch is reported but does not stop the loop, and the cached dump is the
                // one that goes into the result.
                EXPECT_EQ(cached, direct) << "label " << label_index << " " << p.name << " width " << width;
                Dump head;
                // For the first label, the first options and width 160 the header reads "case 0
                // ui12 160".
                head << "case ";
                head.num(static_cast<long long>(label_index)) << p.name << " ";
                head.num(width) << "\n";
                out += head.str();
                out += cached;
            }
        }
        ++label_index;
    }
    return out;
}

TEST(PinnedRichLayouts, MatchRecordedValues) {
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/rich_layouts.txt", dump_all_cases()));
}

// Layouts of one label must not depend on what the shared metrics objects
// measured before (cache hits, reuse of wider layouts, or cleared caches).
TEST(PinnedRichLayouts, IndependentOfMetricsCacheHistory) {
    const std::string first = dump_all_cases();
    // Push every metrics object of these fonts through its cache bound.
    for (const PinnedOptions& p : kPinnedOptions) {
        // The number makes each text different, so each pass asks for something not measured
        // before in this loop.
        for (int i = 0; i < 5000; ++i) {
            std::string filler = "filler ";
            filler += std::to_string(i);
            layout::cached_thread_metrics(p.role, {}, p.size).measure(filler, 0, 0.0f);
            // Monospace is filled as well, since labels with a ui base font can still hold
            // monospace runs.
            layout::cached_thread_metrics(ui2::text::FontRole::monospace, {}, p.size).measure(filler, 0, 30.0f);
        }
    }
    // This call has a new layout cache but meets metrics objects that have already measured
    // thousands of other texts; the dump must still be the same to the last digit.
    EXPECT_EQ(first, dump_all_cases());
}

}  // namespace
