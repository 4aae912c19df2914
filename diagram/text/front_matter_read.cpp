/*
 * Reads a leading block fenced by `---` lines and answers questions about its content, such as the
 * title or a value under `config`. The reader gathers the lines between the fences, has them
 * parsed, and keeps the body as written back from the parsed document. The title comes from that
 * rewritten body. The lookups work line by line with split_yaml_key_value and yaml_scalar_text and
 * build no tree, so nesting is judged by indentation alone. Quotes left open and nesting that is
 * too deep become warnings beside the result instead of stopping the read.
 */
#include "diagram/text/front_matter_read.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/stream_key.hpp"
#include "util/text.hpp"

namespace diagram::parser {

FrontMatter read_front_matter(std::string_view text) { return read_front_matter(LineIndex(text)); }

FrontMatter read_front_matter(const LineIndex& index) {
    FrontMatter fm;
    const std::size_t count = index.line_count();
    auto line = [&index](std::size_t i) { return index.line(i + 1); };
    std::size_t k = 0;
    while (k < count && util::trim_ascii(line(k)).empty()) ++k;
    // Blank lines may precede the opening fence, but any other content there means the text has no
    // front matter.
    if (k >= count || util::trim_ascii(line(k)) != "---") return fm;
    std::string buffer;
    for (std::size_t i = k + 1; i < count; ++i) {
        if (util::trim_ascii(line(i)) == "---") {
            FrontMatterDocument document = parse_front_matter(buffer);
            for (const std::size_t open : document.open_quote_lines) {
                const std::size_t at = k + 1 + open;
                ParseError e = make_partially_read_warning(static_cast<std::int32_t>(at + 1), 0, line(at));
                e.message = message_with_excerpt("quoted value not closed, read as plain text", line(at));
                fm.diagnostics.push_back(std::move(e));
            }
            for (const std::size_t deep : document.too_deep_lines) {
                const std::size_t at = k + 1 + deep;
                ParseError e = make_partially_read_warning(static_cast<std::int32_t>(at + 1), 0, line(at));
                e.message = message_with_excerpt("front matter nested too deep, the deeper lines are kept as written",
                                                 line(at));
                fm.diagnostics.push_back(std::move(e));
            }
            fm.body = write_front_matter(document);
            fm.title = front_matter_title(fm.body);
            // Counts from the start of the text through the closing fence, leading blank lines
            // included: a closing fence at index 3 gives 4.
            fm.line_count = static_cast<std::int32_t>(i + 1);
            return fm;
        }
        buffer.append(line(i));
        buffer.push_back('\n');
    }
    // Without a closing fence the gathered lines are dropped and only this flag tells the caller
    // that a block was opened.
    fm.unterminated = true;
    return fm;
}

YamlKeyValue split_yaml_key_value(std::string_view line) noexcept {
    YamlKeyValue kv;
    line = util::trim_ascii(line);
    std::size_t colon = line.find(':');
    // The first colon splits the line, so `a: b:c` has the value `b:c`. A colon in front leaves no
    // key, which counts as not found.
    if (line.empty() || colon == std::string_view::npos || colon == 0) return kv;
    kv.found = true;
    kv.key = util::trim_ascii(line.substr(0, colon));
    // The size test keeps a key that is one lone quote from matching itself as both opening and
    // closing quote.
    if (kv.key.size() >= 2 && (kv.key.front() == '"' || kv.key.front() == '\'') && kv.key.back() == kv.key.front()) {
        kv.key = kv.key.substr(1, kv.key.size() - 2);
    }
    kv.value = util::trim_ascii(line.substr(colon + 1));
    return kv;
}

std::string yaml_scalar_text(std::string_view value) {
    if (value.empty()) return {};
    if (value[0] == '\'' || value[0] == '"') {
        if (value.size() == 1) return std::string(value);
        // The quote ends where the writer's quoting ends it: a doubled
        // apostrophe or a backslash-escaped double quote does not end it.
        if (std::optional<std::size_t> end = quoted_scalar_end(value)) {
            // The end lies one past the closing quote, so both quotes come off the length: `'ab' #
            // x` has end 4 and inner text `ab`.
            const std::string_view inner = value.substr(1, *end - 2);
            if (value[0] == '"') return std::string(inner);
            std::string out;
            out.reserve(inner.size());
            for (std::size_t i = 0; i < inner.size(); ++i) {
                out.push_back(inner[i]);
                // Skips the second apostrophe of a doubled pair, so `it''s` becomes `it's`. Text
                // in double quotes was returned above with its backslash sequences as written.
                if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
            }
            return out;
        }
    }
    // Reached by plain values and by quotes that do not close. A comment needs a space before the
    // hash: `a #b` becomes `a`, while `a#b` stays whole.
    if (std::size_t hash = value.find(" #"); hash != std::string_view::npos) value = value.substr(0, hash);
    return std::string(util::trim_ascii(value));
}

namespace {

// '<', b, r, at most one space, at most one '/', '>'.
std::size_t break_tag_length(std::string_view text, std::size_t i) noexcept {
    if (i + 3 > text.size() || text[i] != '<') return 0;
    // Setting bit 0x20 folds upper-case ASCII letters to lower case. The length test above makes
    // both reads valid.
    if ((text[i + 1] | 0x20) != 'b' || (text[i + 2] | 0x20) != 'r') return 0;
    std::size_t j = i + 3;
    if (j < text.size() && text[j] == ' ') ++j;
    if (j < text.size() && text[j] == '/') ++j;
    if (j < text.size() && text[j] == '>') return j + 1 - i;
    return 0;
}

}  // namespace

std::string front_matter_title(std::string_view front_matter) {
    for (std::string_view line : split_lines(front_matter)) {
        // Indented lines belong to some other key, so a nested `title` is not taken for the
        // diagram's title.
        if (line.empty() || line[0] == ' ' || line[0] == '\t') continue;
        YamlKeyValue kv = split_yaml_key_value(line);
        if (!kv.found || kv.key != "title") continue;
        const std::string v = yaml_scalar_text(kv.value);
        std::string out;
        for (std::size_t i = 0; i < v.size();) {
            if (std::size_t n = break_tag_length(v, i)) {
                out.push_back('\n');
                i += n;
            } else {
                out.push_back(v[i++]);
            }
        }
        // The first top-level title decides, even when its value is empty.
        return out;
    }
    return {};
}

std::optional<std::string> front_matter_config_value(std::string_view front_matter, std::string_view dotted_key) {
    // Lookups are rooted at `config`, so the key `a.b` is searched as config, then a, then b.
    std::vector<std::string_view> path{"config"};
    std::size_t begin = 0;
    while (true) {
        std::size_t dot = dotted_key.find('.', begin);
        path.push_back(dotted_key.substr(begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin));
        if (dot == std::string_view::npos) break;
        begin = dot + 1;
    }
    std::size_t depth = 0;
    bool inside = false;
    bool skipping = false;
    std::size_t matched_indent = 0;
    std::size_t skip_indent = 0;
    for (std::string_view line : split_lines(front_matter)) {
        std::string_view trimmed = util::trim_ascii(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::size_t indent = 0;
        while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) ++indent;
        // A line indented no deeper than the last matched key closes that key's block, so the rest
        // of the path cannot follow.
        if (inside && indent <= matched_indent) return std::nullopt;
        // After a mismatch only siblings at the same indent are compared, which passes over the
        // mismatched key's children. Looking up `c` in `config:`, `  a:`, `    b: 1`, `  c: 2`
        // sets the skip indent to 2 at a, ignores b at indent 4 and matches c.
        if (skipping && indent != skip_indent) continue;
        YamlKeyValue kv = split_yaml_key_value(line);
        if (!kv.found || kv.key != path[depth]) {
            skipping = true;
            skip_indent = indent;
            continue;
        }
        std::string value = yaml_scalar_text(kv.value);
        ++depth;
        if (depth < path.size()) {
            // A key with an inline value has no block below it, so the path cannot go deeper.
            if (!value.empty()) return std::nullopt;
            inside = true;
            matched_indent = indent;
            // The next level has its own indent, so the sibling filter of this level must be
            // lifted.
            skipping = false;
        } else {
            // An empty value is reported like a missing key.
            if (value.empty()) return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

// Tries to merge the directive into the front matter and returns the shared key `@header` if that
// works. Otherwise the front matter stays untouched, and the directive is recorded under an
// ordinal of its own, whose key is returned.
std::string absorb_directive(std::string_view directive, std::string& front_matter,
                             std::vector<DirectiveRecord>& records) {
    if (std::optional<std::string> merged = apply_init_directive(front_matter, directive)) {
        front_matter = std::move(*merged);
        return "@header";
    }
    DirectiveRecord record;
    // Taken before the push, so the first record gets 1. Ordinals stay distinct as long as records
    // are only appended.
    record.id = text::directive_ordinal(records.size() + 1);
    record.text = std::string(directive);
    records.push_back(record);
    return text::directive_key(records.back().id);
}

}  // namespace diagram::parser
