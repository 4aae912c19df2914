/*
 * Turns a label's source text into one canonical spelling that still renders with the same look,
 * for general Markdown labels and for class labels. A label is analysed into HTML and style-tagged
 * tokens, emphasis delimiters are written back around them, and the resulting candidates are tried
 * in a fixed order. For a candidate, punctuation that the Markdown parser reads as syntax is
 * escaped step by step, then the spelling is rendered and compared with the look of the original.
 * The first match wins; when none matches, the general and class label paths fall back to the
 * first candidate with its punctuation escaped.
 */
#include "diagram/mermaid/markdown_label_canonical.hpp"

#include "diagram/text/html_tokenizer.hpp"
#include "diagram/markdown/html_fragment.hpp"
#include "diagram/markdown/label_markdown.hpp"
#include "diagram/mermaid/label_spelling.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/label_text.hpp"

#include <ui2/utf8.hpp>

#include <algorithm>

namespace diagram::mermaid {
namespace {

// The cast to unsigned keeps bytes of 0x80 and above out of the four ranges, so parts of
// multi-byte characters never count. For example '_' is 0x5F and falls in the third range, while
// 'a' at 0x61 falls between the third and the fourth.
bool is_ascii_punct(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) || (u >= 0x7B && u <= 0x7E);
}

// Picks the same tokens as escape_all_punctuation, so the single-step passes and the full escape
// agree on what may carry a backslash. Quote, ampersand and less-than are left out of both.
bool escapable(const MarkdownLabelToken& t) noexcept {
    return t.kind == MarkdownLabelTokenKind::Text && !t.escaped && t.text.size() == 1 && is_ascii_punct(t.text[0]) &&
           t.text[0] != '"' && t.text[0] != '&' && t.text[0] != '<';
}

// Each escape pass reads the whole label again; past this many passes, or
// past this many bytes read again over all the candidates of a label, the
// remaining punctuation is escaped all at once. Labels above the size limit
// try their first candidate only.
constexpr std::size_t kMaxEscapePasses = 32;
constexpr std::size_t kEscapePassBytes = 64 * 1024;
constexpr std::size_t kAllCandidatesBytes = 16 * 1024;

// Label bytes times candidates is the cost of one pass over all candidates. For 5000 bytes and 4
// candidates that is 20000, and 65536 / 20000 allows 3 passes; for 100 bytes and 4 candidates the
// quotient is 163, so the token count or the cap of 32 decides. Raising both factors to at least 1
// avoids a division by zero, and the outer maximum grants one pass even to a huge label.
std::size_t escape_passes(std::size_t tokens, std::size_t label_bytes, std::size_t candidates) noexcept {
    const std::size_t read_again = std::max<std::size_t>(label_bytes, 1) * std::max<std::size_t>(candidates, 1);
    const std::size_t by_bytes = std::max<std::size_t>(1, kEscapePassBytes / read_again);
    return std::min({tokens + 1, kMaxEscapePasses, by_bytes});
}

bool keeps_codes(LabelMode mode) noexcept { return keeps_entity_placeholders(mode.variant); }

// Entity codes in their reading form; offsets follow the replacement.
std::string codes_in_reading_form(const std::string& out, LabelMode mode, std::vector<std::size_t>& offsets) {
    std::string text;
    text.reserve(out.size());
    // Holds one entry for each byte of out plus one for its end, giving the position of that byte
    // in the new text. The final entry keeps an offset equal to out.size() valid.
    std::vector<std::size_t> map;
    map.reserve(out.size() + 1);
    std::uint32_t placeholders = 0;
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = out[i] == '#' ? entity_code_length(out, i) : 0;
        if (len > 0) {
            // All bytes of a code point at the start of its replacement, since the replacement may
            // have another length. A 4-byte code at position 2 with nothing replaced before it
            // fills entries 2 to 5 with the value 2.
            map.insert(map.end(), len, text.size());
            // Placeholders are numbered in order of appearance. Once kMaxEntityPlaceholders are
            // used up, further codes become character references, as they do in modes that keep no
            // codes.
            if (keeps_codes(mode) && placeholders < kMaxEntityPlaceholders) {
                ui2::utf8_append(markdown::placeholder_char(placeholders++), text);
            } else {
                text += entity_code_to_reference(std::string_view(out).substr(i, len));
            }
            i += len;
            continue;
        }
        map.push_back(text.size());
        text.push_back(out[i++]);
    }
    map.push_back(text.size());
    for (std::size_t& o : offsets) o = map[std::min(o, map.size() - 1)];
    return text;
}

// Escape passes, then the look test on the plain and the fully escaped
// rendering; the candidate keeps its escapes either way.
template <typename Render, typename Looks>
bool try_candidate(MarkdownLabelTokenList& candidate, bool class_label, LabelMode mode, const Render& render,
                   const Looks& looks, std::size_t label_bytes, std::size_t candidates, std::string& chosen) {
    const std::size_t passes = escape_passes(candidate.size(), label_bytes, candidates);
    // Ends early as soon as a pass finds nothing left to escape. If the pass limit runs out first,
    // the look test below still decides whether the partly escaped spelling will do.
    for (std::size_t pass = 0; pass < passes; ++pass) {
        if (!escape_first_active_punctuation(candidate, class_label, mode)) break;
    }
    chosen = render(candidate);
    // The spelling with fewer escapes is tested first, so the full escape is used only when the
    // lighter one changes the look. On failure chosen still holds the fully escaped text, so
    // callers must go by the return value.
    if (looks(chosen)) return true;
    escape_all_punctuation(candidate);
    chosen = render(candidate);
    return looks(chosen);
}

// Builds four lists in order of preference: trimmed then untrimmed tokens at spacing 0, then the
// same pair at spacing 1. The result is never empty, which the callers' use of front() and
// resize(1) relies on.
std::vector<MarkdownLabelTokenList> class_candidates(const AnalysedLabel& analysed, const std::vector<bool>& markers,
                                                     bool member_flavour) {
    MarkdownLabelTokenList raw = label_tokens(analysed, true, &markers);
    for (MarkdownLabelToken& t : raw) {
        // A tilde that is plain text is escaped before any pass runs. write_label_tokens copies a
        // non-text "~" token without escaping it, so the backslash is what keeps a literal tilde
        // apart from a marker.
        if (t.kind == MarkdownLabelTokenKind::Text && !t.escaped && t.text == "~") t.escaped = 1;
    }
    // Leading spaces stay and only trailing ones are cut, unlike in canonical_markdown_label,
    // which trims both ends.
    const MarkdownLabelTokenList trimmed = trim_token_list(raw, false, true);
    std::vector<MarkdownLabelTokenList> out;
    for (std::uint8_t spacing : {std::uint8_t{0}, std::uint8_t{1}}) {
        for (const MarkdownLabelTokenList* list : {&trimmed, static_cast<const MarkdownLabelTokenList*>(&raw)}) {
            out.push_back(member_flavour ? write_class_member_emphasis_delimiters(*list, spacing)
                                         : write_emphasis_delimiters(*list, spacing));
        }
    }
    return out;
}

// Letters, digits and inner spaces, with no byte of the placeholder planes:
// such a label reads as one plain paragraph and is its own spelling.
bool is_plain_label(std::string_view text) noexcept {
    // Calls front() and back(), so the text must not be empty; canonical_markdown_label returns
    // earlier for an empty label.
    if (text.front() == ' ' || text.back() == ' ') return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool ascii_plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ';
        // 0xF3 is the UTF-8 lead byte of U+C0000 to U+FFFFF. Other non-ASCII bytes pass, so
        // accented or CJK words still take the short way.
        if (!ascii_plain && (u < 0x80 || u == 0xF3)) return false;
    }
    return true;
}

}  // namespace

// Decodes just two pairs, backslash-n to a line feed and backslash-quote to a quote. A backslash
// before another character, or at the very end of the text, is copied unchanged and left for the
// Markdown reading.
std::string decode_flowchart_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '"')) {
            out.push_back(text[i + 1] == 'n' ? '\n' : '"');
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Writes the tokens as label source and converts that to the text the Markdown parser reads. For a
// text token k, offsets[k] tracks where its character landed, which lets
// escape_first_active_punctuation look up how the parser read it. Tokens of other kinds start with
// offset 0, which says nothing about their place.
WrittenLabel write_label_tokens(const MarkdownLabelTokenList& tokens, bool class_label, LabelMode mode) {
    WrittenLabel w;
    w.offsets.assign(tokens.size(), 0);
    std::vector<bool> gaps;
    const bool use_gaps = !class_label && mode.markdown_string;
    // The breaks are chosen from the lines of the whole label before writing begins, because the
    // choice for one newline needs the text around it. gap then counts newline markup tokens in
    // the same order.
    if (use_gaps) gaps = choose_newline_breaks(escape_label_lines(render_tokens(tokens, false)));
    std::size_t gap = 0;
    std::string out;
    const bool tag_aware = keeps_codes(mode);
    for (std::size_t i = 0; i < tokens.size();) {
        const MarkdownLabelToken& t = tokens[i];
        if (t.kind != MarkdownLabelTokenKind::Text) {
            if (class_label) {
                out += t.text == "~" ? t.text : escape_class_label(t.text);
            } else if (use_gaps && t.kind == MarkdownLabelTokenKind::Markup && t.text == "\n") {
                // A chosen gap is written as a real newline with a four-space indent, and another
                // as a <br> tag. A gap beyond the end of the list also becomes <br>.
                out += gap < gaps.size() && gaps[gap] ? "\n    " : "<br>";
                ++gap;
            } else {
                out += label_source_for_mode(t.text, mode);
            }
            ++i;
            continue;
        }
        // Neighbouring text tokens are joined before escaping, so that the escaper sees sequences
        // spanning several one-character tokens. Escaping them one by one would hide such
        // sequences.
        std::string run;
        std::vector<std::size_t> starts;
        std::size_t j = i;
        for (; j < tokens.size() && tokens[j].kind == MarkdownLabelTokenKind::Text; ++j) {
            if (tokens[j].escaped) run.push_back('\\');
            // Recorded after the backslash, so the offset names the character and not its escape.
            // Tokens "a" and an escaped "*" give the run a\* with starts 0 and 2.
            starts.push_back(run.size());
            run += tokens[j].text;
        }
        std::vector<std::size_t> map;
        const std::string escaped =
            class_label ? escape_class_label_mapped(run, &map) : escape_text_run(run, &map, tag_aware);
        for (std::size_t k = i; k < j; ++k) {
            const std::size_t at = starts[k - i];
            // Adds the length written so far to the position inside the escaped run. A start
            // beyond the map falls back to the end of the run.
            w.offsets[k] = out.size() + (at < map.size() ? map[at] : escaped.size());
        }
        out += escaped;
        i = j;
    }
    if (class_label) {
        w.text = class_label_to_markdown_html(out, true, &w.offsets, nullptr);
    } else {
        // Replacing entity codes changes lengths, so the offsets are rewritten in the same step
        // and refer to w.text and not to out.
        w.text = codes_in_reading_form(out, mode, w.offsets);
    }
    return w;
}

// Escapes at most one token per call and returns true if it did. One escape can change how the
// rest reads: in *a* a backslash before the first asterisk leaves the second without a partner, so
// it needs no escape. The text is therefore written and parsed again each time, which also renews
// the offsets that the added backslash has shifted.
bool escape_first_active_punctuation(MarkdownLabelTokenList& tokens, bool class_label, LabelMode mode) {
    const WrittenLabel w = write_label_tokens(tokens, class_label, mode);
    const markdown::LabelMarkdown reading = markdown::parse_label_markdown(w.text);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!escapable(tokens[i])) continue;
        const std::size_t at = w.offsets[i];
        // A nonzero kind means the parser did not take the byte as ordinary text. The bounds check
        // covers offsets at or past the end of the parsed text.
        if (at < reading.byte_kinds.size() && reading.byte_kinds[at] != 0) {
            tokens[i].escaped = 1;
            return true;
        }
    }
    return false;
}

CanonicalLabel canonical_markdown_label(std::string_view text, LabelMode mode) {
    // Must come before is_plain_label, which reads the first and last character.
    if (text.empty()) return {};
    if (is_plain_label(text)) return {std::string(text), true};
    const AnalysedLabel analysed = analyse_label(text, mode);
    const std::string target = analysed.rendered_html();
    const MarkdownLabelTokenList raw = label_tokens(analysed, false, nullptr);
    const bool md_string = mode.markdown_string;
    const MarkdownLabelTokenList trimmed = trim_token_list(raw, md_string, false);
    // Delimiter spacing 0, then 1; outside Markdown strings the untrimmed
    // tokens are tried after the trimmed ones at each spacing.
    const std::size_t tried = text.size() > kAllCandidatesBytes ? 1 : md_string ? 2 : 4;
    auto candidate = [&](std::size_t k) {
        const auto spacing = static_cast<std::uint8_t>(md_string ? k : k / 2);
        return write_emphasis_delimiters(!md_string && k % 2 == 1 ? raw : trimmed, spacing);
    };
    auto render = [](const MarkdownLabelTokenList& c) { return render_tokens(c, false); };
    const LabelLook target_look(target);
    // A spelling that is the label's own text reads as the label.
    auto looks = [&](const std::string& plain) {
        const std::string source = label_source_for_mode(plain, mode);
        // The string comparison comes first because it spares a full render when the spelling is
        // unchanged.
        return source == text || target_look.matches(label_html(source, mode));
    };
    CanonicalLabel result;
    MarkdownLabelTokenList first;
    for (std::size_t k = 0; k < tried; ++k) {
        MarkdownLabelTokenList c = candidate(k);
        if (try_candidate(c, false, mode, render, looks, text.size(), tried, result.text)) break;
        // Saved after the failed try, so first already carries all its escapes. It must also stay
        // ahead of the fallback below, because with a single candidate both happen in the same
        // round.
        if (k == 0) first = std::move(c);
        if (k + 1 == tried) {
            // No candidate kept the look. The caller still gets a usable text, and the flag tells
            // it that this text does not read back as the original.
            result.reads_back = false;
            result.text = render(first);
        }
    }
    // A label can consist of markup that leaves no tokens to write. Its tags and raw pieces are
    // then collected from the decoded source, so the result is not silently empty; other token
    // kinds are dropped.
    if (result.text.empty()) {
        for (const html::Token& t : html::tokenize(decode_label_text(text, LabelTextMode::html))) {
            if (t.kind == html::TokenKind::start_tag || t.kind == html::TokenKind::end_tag ||
                t.kind == html::TokenKind::raw) {
                result.text += t.text;
            }
        }
    }
    return result;
}

// Produces the same kind of analysis as analyse_label, but through the class label reader. markers
// is handed to that reader and may be null, as in the look tests, when the caller builds no tokens
// from the result.
AnalysedLabel analyse_class_label(std::string_view text, std::vector<bool>* markers) {
    AnalysedLabel a;
    std::string t = protect_entity_codes(text, a.codes);
    // Members reach here unsanitised: the class reader sanitises them itself and
    // compares the two readings.
    t = expand_entity_placeholders(t, a.codes.html);
    a.text = class_label_to_markdown_html(t, false, nullptr, markers);
    markdown::LabelMarkdown reading = markdown::parse_label_markdown(a.text);
    a.html = std::move(reading.html);
    a.byte_kinds = std::move(reading.byte_kinds);
    a.byte_styles = std::move(reading.byte_styles);
    return a;
}

std::string canonical_class_label(std::string_view text) {
    if (text.empty()) return {};
    std::vector<bool> markers;
    const AnalysedLabel analysed = analyse_class_label(text, &markers);
    const std::string target = analysed.rendered_html();
    std::vector<MarkdownLabelTokenList> candidates = class_candidates(analysed, markers, false);
    if (text.size() > kAllCandidatesBytes) candidates.resize(1);
    auto render = [](const MarkdownLabelTokenList& c) { return render_tokens(c, true); };
    const LabelLook target_look(target);
    auto looks = [&](const std::string& plain) {
        const std::string written = escape_class_label(plain);
        // The spelling is compared in its written form, after escape_class_label, because that is
        // the form that gets read again.
        return written == text || target_look.matches(analyse_class_label(written, nullptr).rendered_html());
    };
    std::string chosen;
    for (MarkdownLabelTokenList& candidate : candidates) {
        if (try_candidate(candidate, true, LabelMode{}, render, looks, text.size(), candidates.size(), chosen)) {
            return chosen;
        }
    }
    // The loop works on references, so the front candidate has kept the escapes of its failed try
    // and renders fully escaped. Unlike CanonicalLabel, the plain string gives no sign that the
    // look was not matched.
    return render(candidates.front());
}

// Writes a class member so that its ending is not taken for a classifier. The plain escaped text
// is kept unless the last byte of its reading has kind 2; then the member-flavoured candidates are
// tried, and if none keeps the look the escaped text still stands.
std::string class_member_label_text(std::string_view text) {
    std::string escaped = escape_class_label(text);
    std::vector<bool> markers;
    const AnalysedLabel analysed = analyse_class_label(escaped, &markers);
    if (!escaped.empty() && !analysed.byte_kinds.empty() && analysed.byte_kinds.back() == 2) {
        const std::string target = analysed.rendered_html();
        std::vector<MarkdownLabelTokenList> candidates = class_candidates(analysed, markers, true);
        if (escaped.size() > kAllCandidatesBytes) candidates.resize(1);
        auto render = [](const MarkdownLabelTokenList& c) { return render_tokens(c, true); };
        const LabelLook target_look(target);
        auto looks = [&](const std::string& plain) {
            // Applies the same two escapes, in the same order, as the text finally returned, so
            // the test judges the real output.
            const std::string written = escape_classifier_ending(escape_class_label(plain));
            return written == escaped || target_look.matches(analyse_class_label(written, nullptr).rendered_html());
        };
        std::string chosen;
        for (MarkdownLabelTokenList& candidate : candidates) {
            if (try_candidate(candidate, true, LabelMode{}, render, looks, text.size(), candidates.size(), chosen)) {
                escaped = escape_class_label(chosen);
                break;
            }
        }
    }
    return escape_classifier_ending(std::move(escaped));
}

std::string decode_markdown_label(std::string_view text, LabelMode mode) {
    return canonical_markdown_label(text, mode).text;
}

// Text modes not listed here get a default LabelMode. Of the listed ones, markdown_string alone
// sets the Markdown string flag, which turns on the trimming and break choice used for such
// strings.
LabelMode label_mode_of_text_mode(LabelTextMode mode) noexcept {
    switch (mode) {
        case LabelTextMode::markdown_variant_1: return {LabelVariant::raw_html, false};
        case LabelTextMode::markdown_variant_2: return {LabelVariant::kept_codes, false};
        case LabelTextMode::markdown_variant_3: return {LabelVariant::raw_html_kept_codes, false};
        case LabelTextMode::markdown_string: return {LabelVariant::plain, true};
        default: return {};
    }
}

CanonicalLabel unescape_label_text(std::string_view text, LabelTextMode mode) {
    return canonical_markdown_label(text, label_mode_of_text_mode(mode));
}

CanonicalLabel unescape_flowchart_label(std::string_view text, LabelTextMode mode) {
    // The flowchart escapes are decoded first, so that the analysis sees real newlines and quotes.
    // Decoding later would let the Markdown reading take the backslashes as its own.
    return canonical_markdown_label(decode_flowchart_escapes(text), label_mode_of_text_mode(mode));
}

}  // namespace diagram::mermaid
