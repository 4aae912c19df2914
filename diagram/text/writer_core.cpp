/*
 * Renders a document's statement tree and its kept lines into text, recording which output lines
 * each keyed statement occupies. The renderer walks the parts in order, writes each statement with
 * the entries stored under its key, then the entries nobody claimed, and the closing part last.
 * Flags in written_ stop an entry from going out twice. Blank lines are requested through
 * pending_blank_ and written only when another line follows, and line_count_ must rise with every
 * line break added or the spans go wrong.
 */
#include "diagram/text/writer_core.hpp"

#include "diagram/text/statement_keys.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/text/writer_lines.hpp"

#include <utility>

namespace diagram::text {

namespace {

// The spans the statements can give: their own lines, their leading
// statements, their closing lines.
std::size_t span_bound(const std::vector<Statement>& list) {
    // An upper bound used for reserving: a keyed statement with two leading statements and a
    // closing line counts 2 + 1 + 1 = 4, though leading statements without a key give no span.
    std::size_t n = 0;
    for (const Statement& s : list)
        n += s.leading.size() + (s.key.empty() ? 0 : 1) + (s.closing.empty() ? 0 : 1) + span_bound(s.body);
    return n;
}

// The number is the depth of the body: PlantUML statements start at the margin, Mermaid ones a
// single indent unit of four spaces in.
constexpr DialectProfile kPlantUmlProfile{"    ", 0, "' ", "# ", Dialect::plantuml};
constexpr DialectProfile kMermaidProfile{"    ", 1, "%% ", "# ", Dialect::mermaid};

// Trailing spaces and tabs; carriage returns stay.
std::string_view without_trailing_spaces(std::string_view line) {
    std::size_t n = line.size();
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) --n;
    return line.substr(0, n);
}

std::string_view leading_blanks(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && (text[n] == ' ' || text[n] == '\t')) ++n;
    return text.substr(0, n);
}

WriteNote make_note(std::string subject, std::string_view message, WriteNoteCode code) {
    WriteNote note;
    note.subject = std::move(subject);
    note.message = std::string(message);
    note.code = code;
    return note;
}

}  // namespace

const DialectProfile& dialect_profile(Dialect dialect) noexcept {
    return dialect == Dialect::plantuml ? kPlantUmlProfile : kMermaidProfile;
}

// Keeps pointers to the document, profile and trivia, so all three must outlive the renderer. The
// document's own notes come first in the result, and notes raised while writing are added after
// them.
StatementRenderer::StatementRenderer(const TextDocument& document, const DialectProfile& profile,
                                     const Trivia& trivia)
    : document_(&document), profile_(&profile), trivia_(&trivia), written_(trivia.entries.size(), false) {
    result_.notes = document.notes;
    result_.name_list = document.name_list;
    result_.second_name_list = document.second_name_list;
    result_.grouped_names = document.grouped_names;
    result_.string_triples = document.string_triples;
}

void StatementRenderer::append_indent(std::string& line, std::int32_t depth) const {
    for (std::int32_t i = 0; i < depth; ++i) line.append(profile_->indent_unit);
}

// Several requests in a row collapse into one blank line, and a request before the first line is
// dropped, so the output never opens with a blank one.
void StatementRenderer::owe_blank_line() {
    if (pending_blank_ && line_count_ > 0) {
        result_.text.push_back('\n');
        ++line_count_;
    }
    pending_blank_ = false;
}

// Moves the result out at the end, so a renderer can be used for a single call.
TextWriteResult StatementRenderer::render() {
    const DocumentParts& parts = document_->parts;
    std::size_t spans = 0;
    for (const std::vector<Statement>& list : parts) spans += span_bound(list);
    result_.spans.reserve(spans);
    bool earlier_written = false;
    for (DocumentPart p = 0; p < document_part::closing; ++p) {
        const std::vector<Statement>& list = parts[p];
        if (list.empty()) continue;
        std::int32_t depth = p == document_part::header ? 0 : profile_->body_depth;
        // From the body on, a part is set off by a blank line if an earlier part had statements.
        // The header does not count, since it never sets earlier_written.
        if (p >= document_part::body && earlier_written) pending_blank_ = true;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (p == document_part::body && document_->body_break && *document_->body_break == i && i != 0)
                pending_blank_ = true;
            write_statement(list[i], depth, {}, i == 0, p);
        }
        if (p != document_part::header) earlier_written = true;
    }

    bool first_left_over = true;
    const std::vector<TriviaEntry>& entries = trivia_->entries;
    const std::vector<Statement>& closing = parts[document_part::closing];
    // Entries of a closing statement come with it, after the body: text kept
    // after the end marker stays after it.
    const auto of_closing = [&closing](const TriviaEntry& e) {
        for (const Statement& s : closing) {
            if (!s.key.empty() && s.key == e.key) return true;
        }
        return false;
    };
    // What is left belongs to no statement that was written, or has a placement its statement did
    // not use. Such entries go out after the body, with one blank line before the first of them;
    // kept blanks are dropped.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (written_[i] || entries[i].kind == kKeptBlank || of_closing(entries[i])) continue;
        if (first_left_over) {
            pending_blank_ = true;
            first_left_over = false;
        }
        written_[i] = true;
        // With an empty block passed here, a verbatim entry that names a block comes out as a
        // comment with a note.
        write_trivia_entry(entries[i], profile_->body_depth, {}, {});
    }

    if (!closing.empty()) {
        // Drops any blank line still owed, so the closing part follows directly on what was
        // written before.
        pending_blank_ = false;
        for (std::size_t i = 0; i < closing.size(); ++i) write_statement(closing[i], 0, {}, i == 0, document_part::closing);
    }
    return std::move(result_);
}

std::int32_t StatementRenderer::write_line(std::int32_t depth, std::string_view prefix, std::string_view text) {
    return write_pieces(depth, prefix, {}, text);
}

// Returns the number of the line just written, which callers store in spans. Any owed blank line
// is written and counted first.
std::int32_t StatementRenderer::write_pieces(std::int32_t depth, std::string_view a, std::string_view b,
                                             std::string_view c) {
    owe_blank_line();
    std::string& out = result_.text;
    const std::size_t start = out.size();
    append_indent(out, depth);
    out.append(a);
    out.append(b);
    out.append(c);
    // Trims only what this call added, so a line made of nothing but indentation ends up empty.
    out.resize(start + without_trailing_spaces(std::string_view(out).substr(start)).size());
    out.push_back('\n');
    return ++line_count_;
}

// Output order is fixed: entries placed before, leading statements, the statement's own lines, its
// body, entries for the block end, the closing line, then entries placed after. An entry is marked
// as written when reached, so if two statements share a key, the first one takes the entries.
void StatementRenderer::write_statement(const Statement& s, std::int32_t depth, std::string_view block, bool first,
                                        DocumentPart part) {
    // The kept lines under the statement's key, looked up once.
    const std::vector<std::size_t>* kept = !first || !s.key.empty() ? trivia_->positions_of(s.key) : nullptr;
    const std::vector<std::size_t> none;
    const std::vector<std::size_t>& at_key = kept ? *kept : none;
    const std::vector<TriviaEntry>& entries = trivia_->entries;
    // A kept blank asks for an empty line above its statement, but not above the first in a list.
    // There the loop below still marks it as written if the statement has a key.
    if (!first) {
        for (std::size_t pos : at_key) {
            const TriviaEntry& e = entries[pos];
            if (e.placement == trivia_placement::before && e.kind == kKeptBlank && !written_[pos]) pending_blank_ = true;
        }
    }
    // Kept lines repeat the blanks that the statement's own text starts with, so that they line up
    // with it.
    std::string_view prefix = leading_blanks(s.text);
    if (!s.key.empty()) {
        for (std::size_t pos : at_key) {
            const TriviaEntry& e = entries[pos];
            if (e.placement != trivia_placement::before || written_[pos]) continue;
            written_[pos] = true;
            if (e.kind != kKeptBlank) write_trivia_entry(e, depth, prefix, block);
        }
    }
    for (const Statement& l : s.leading) write_statement_lines(l, depth, block);
    write_statement_lines(s, depth, block);

    if (s.opens_block) {
        // Nested statements go one step deeper except in the header, where they stay level. A
        // Mermaid block at depth 1 has its body at depth 2, eight spaces in.
        std::int32_t body_depth = part == document_part::header ? depth : depth + 1;
        for (std::size_t j = 0; j < s.body.size(); ++j) write_statement(s.body[j], body_depth, s.key, j == 0, part);
        // A nested statement may have left a blank line owed; it is dropped so that none appears
        // before the block's end.
        pending_blank_ = false;
        if (!s.key.empty()) {
            for (std::size_t pos : at_key) {
                const TriviaEntry& e = entries[pos];
                if (e.placement != trivia_placement::block_end || written_[pos]) continue;
                written_[pos] = true;
                if (e.kind != kKeptBlank) write_trivia_entry(e, body_depth, {}, s.key);
            }
        }
    }

    if (!s.closing.empty()) {
        pending_blank_ = false;
        std::string scratch;
        // The closing line gets a span of its own, starting and ending on the same line, under the
        // same key as the opening lines.
        std::int32_t n = write_line(depth, {}, one_line(s.closing, s.key, scratch));
        result_.spans.push_back(StatementSpan{n, n, s.key, s.key, std::string(block), true});
    }

    if (!s.key.empty()) {
        bool any = false;
        for (std::size_t pos : at_key) {
            const TriviaEntry& e = entries[pos];
            if (e.placement != trivia_placement::after || written_[pos]) continue;
            written_[pos] = true;
            if (e.kind != kKeptBlank) {
                write_trivia_entry(e, depth, prefix, block);
                any = true;
            }
        }
        // Separates a comment placed after this statement from whatever comes next, so it does not
        // run into the following one.
        if (any) pending_blank_ = true;
    }
}

void StatementRenderer::write_statement_lines(const Statement& s, std::int32_t depth, std::string_view block) {
    std::string scratch;
    std::int32_t first = write_line(depth, {}, one_line(s.text, s.key, scratch));
    std::int32_t last = first;
    for (const std::string& c : s.continuation) last = write_pieces(0, {}, {}, one_line(c, s.key, scratch));
    for (const std::string& inner : s.inner_lines) last = write_line(depth + 1, {}, one_line(inner, s.key, scratch));
    if (!s.key.empty()) result_.spans.push_back(StatementSpan{first, last, s.key, s.key, std::string(block), s.key == "@epilogue"});
}

std::string StatementRenderer::single_line(std::string_view text, std::string_view key) {
    std::string scratch;
    return std::string(one_line(text, key, scratch));
}

// Each piece has to fill exactly one output line or the line numbers in spans would drift, so
// breaks become spaces ("a\nb" turns into "a b") and a note is added. The returned view points
// into text or into scratch, so it must be used before scratch is reused or destroyed.
std::string_view StatementRenderer::one_line(std::string_view text, std::string_view key, std::string& scratch) {
    if (text.find('\n') == std::string_view::npos) return text;
    result_.notes.push_back(make_write_note(std::string(key), kLineBreakInStatementMessage.data(),
                                            kLineBreakInStatementMessage.size()));
    scratch.assign(text);
    for (char& c : scratch) {
        if (c == '\n') c = ' ';
    }
    return scratch;
}

void StatementRenderer::write_trivia_entry(const TriviaEntry& e, std::int32_t depth, std::string_view prefix,
                                           std::string_view block) {
    // A verbatim entry is written as it stands only if it has no dialect or the profile's own, and
    // is being written in the block it names. Otherwise it falls through to the comment path with
    // a note giving the reason, so its text is still kept.
    if (e.kind == kKeptVerbatim) {
        bool as_comment = true;
        if (e.dialect && *e.dialect != profile_->dialect) {
            result_.notes.push_back(make_note(e.key, kOtherDialectLineMessage, WriteNoteCode::NotationLoss));
        } else if (e.block_key != block) {
            result_.notes.push_back(make_note(e.key, kVerbatimOutsideBlockMessage, WriteNoteCode::WriteRefused));
        } else {
            as_comment = false;
        }
        if (!as_comment) {
            // Written without write_pieces, which would trim the trailing blanks that verbatim
            // text has to keep. The blank-line check and the line count are therefore repeated
            // here.
            for (std::string_view piece : parser::split_lines_keep_last(e.text)) {
                owe_blank_line();
                append_indent(result_.text, depth);
                result_.text.append(prefix);
                result_.text.append(piece);
                result_.text.push_back('\n');
                ++line_count_;
            }
            return;
        }
    }
    std::string_view marker = is_config_key(e.key) ? profile_->config_comment_prefix : profile_->comment_prefix;
    // Each line of the entry gets its own marker, as an unmarked second line would be read as a
    // statement.
    for (std::string_view piece : parser::split_lines_keep_last(e.text)) write_pieces(depth, prefix, marker, piece);
}

TextWriteResult render_document_text(const TextDocument& document, const DialectProfile& profile,
                                     const Trivia& trivia) {
    // Every call builds a new renderer, because render gives its result away.
    return StatementRenderer(document, profile, trivia).render();
}

// Defaulted here and not in the class, so that these members are generated in this one place.
TextDocument::TextDocument(const TextDocument&) = default;
TextDocument::TextDocument(TextDocument&&) noexcept = default;
TextDocument& TextDocument::operator=(const TextDocument&) = default;
TextDocument& TextDocument::operator=(TextDocument&&) noexcept = default;
TextDocument::~TextDocument() = default;

}  // namespace diagram::text
