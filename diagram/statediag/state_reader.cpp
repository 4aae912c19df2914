/*
 * Reads the text of a state diagram into a model. Front matter is recorded and skipped first, then
 * find_header consumes everything up to the end of the header's line, and a ParseContext reads the
 * body, applies what was deferred and settles the labels. Builder, lexer and context all work on
 * the one model and the one cursor, so these steps have to run in this order. Problems in the text
 * are added to the model's diagnostics, and a model is returned even when no header is found.
 */
#include "diagram/statediag/state_reader.hpp"

#include <algorithm>
#include <array>

#include "diagram/parser/included_content.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/statediag/state_heads.hpp"
#include "diagram/statediag/state_paint.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/label_text.hpp"
#include "state_reader_context.hpp"
#include "util/text.hpp"

namespace diagram::parser::statediag {
namespace {

using diagram::statediag::StateDiagramModel;
using diagram::statediag::StateModelBuilder;

// The same two words are spelled out in is_note_text_token and parse_positioned_note, so a new
// side word has to be added there as well.
constexpr std::array<std::string_view, 2> kNoteSideWords{"top", "bottom"};
constexpr std::array<std::string_view, 3> kStereotypeWords{"choice", "fork", "join"};

// Offset just past the closing line of a complete front matter block.
std::size_t front_matter_end(std::string_view text, const FrontMatter& front) noexcept {
    // Returning 0 means that there is nothing to skip. For "---", "title: A", "---", each with a
    // line feed, the three lines take 4 + 9 + 4 characters and the offset is 17.
    if (front.unterminated || front.line_count <= 0) return 0;
    std::size_t offset = 0;
    for (std::int32_t line = 0; line < front.line_count && offset < text.size(); ++line) {
        const std::size_t feed = text.find('\n', offset);
        offset = feed == std::string_view::npos ? text.size() : feed + 1;
    }
    return offset;
}

// The word has to be followed by a blank or the end of the text. That is why the "-v2" form needs
// its own entry: the shorter word would be followed by "-" and fail.
bool starts_with_header_word(std::string_view text) noexcept {
    for (std::string_view word : {std::string_view("statediagram-v2"), std::string_view("statediagram")}) {
        if (text.size() >= word.size() && iequals_ascii(text.substr(0, word.size()), word) &&
            (text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\t')) {
            return true;
        }
    }
    return false;
}

// Reads raw tokens up to the end of the header's line. False when the text
// ends first.
bool find_header(StateCursor& lexer, StateModelBuilder& builder, StateDiagramModel& model) {
    bool seen = false;
    while (true) {
        const Token token = next_token(lexer);
        switch (token.kind) {
            case TokenKind::End:
                if (!seen) {
                    ParseError error;
                    error.line = 0;
                    error.column = 0;
                    error.end_line = 0;
                    error.severity = Severity::Error;
                    error.kind = ParseErrorKind::Syntax;
                    error.message = "missing stateDiagram header";
                    model.diagnostics.push_back(std::move(error));
                }
                return false;
            case TokenKind::Comment:
                builder.record_comment(token, StateLexMode::Mermaid);
                break;
            case TokenKind::Newline:
                // Newlines before the header are passed over; the first one after it ends the
                // search, so other tokens on the header's line are dropped.
                if (seen) return true;
                break;
            case TokenKind::Keyword:
                if (token.keyword == "statediagram-v2" || token.keyword == "statediagram") {
                    builder.record_statement(token.line, token.line, "@header", false);
                    seen = true;
                }
                break;
            case TokenKind::DirectionLine:
                // "stateDiagram-v2 direction LR": the lexer takes the whole
                // line for the direction, the header keyword with it.
                if (starts_with_header_word(token.text)) {
                    builder.record_statement(token.line, token.line, "@header", false);
                    seen = true;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace

// The span refers to a constant with static storage, so callers may keep it.
std::span<const std::string_view> note_side_words() noexcept { return kNoteSideWords; }
std::span<const std::string_view> mermaid_stereotype_words() noexcept { return kStereotypeWords; }

StateDiagramModel parse_state_diagram(std::string_view text, std::int32_t start_offset, std::string_view default_title,
                                      std::span<const std::int32_t> line_claims) {
    StateDiagramModel model;
    StateCursor lexer(text, StateLexMode::Mermaid);
    diagram::statediag::StateBuilderOptions options;
    options.explicit_placement_mode = false;
    options.drop_empty_composites = false;
    options.nesting_separator = {};
    StateModelBuilder builder(model, text, options);

    const FrontMatter front = read_front_matter(text);
    // A negative offset counts as 0. The larger of this offset and the end of the front matter
    // decides where lexing starts.
    std::size_t skip = start_offset > 0 ? static_cast<std::size_t>(start_offset) : 0;
    if (!front.unterminated) {
        model.front_matter = front.body;
        for (const text::StatementSpan& span : text::collect_front_matter_spans(LineIndex(text))) {
            const std::size_t before = model.statement_lines.size();
            builder.record_statement(span.first_line, span.last_line, span.key, span.closes_block);
            // record_statement may leave the list as it was. Without the size check the parent key
            // would then overwrite that of an earlier entry.
            if (model.statement_lines.size() > before) model.statement_lines.back().parent_key = span.parent_key;
        }
        // A title or key inside the block is no header.
        skip = std::max(skip, front_matter_end(text, front));
    }
    if (skip > 0) lexer.skip_chars(static_cast<std::int64_t>(std::min(skip, text.size())));

    // Without a body to read, the model goes back with just the front matter, comments, header and
    // diagnostics recorded so far.
    if (!find_header(lexer, builder, model)) return model;

    reading::ParseContext context(builder, lexer, line_claims);
    context.parse_block();
    context.apply_deferred();
    builder.finish();
    // Runs last because it looks at the model's states and composites and at the descriptions
    // collected while reading the body.
    context.settle_labels();

    // A title set in the diagram wins, then the caller's default, then the one from the front
    // matter.
    if (model.title.empty()) model.title = default_title.empty() ? front.title_text() : std::string(default_title);
    // The builder's finish left the statement lines sorted by first line.
    return model;
}

namespace reading {

// Only pointers and a span are kept, so builder, lexer and the line claims must outlive the
// context. tokens_ wraps the same lexer that lexer_ points to, so reading through either one moves
// the other's position.
ParseContext::ParseContext(StateModelBuilder& builder, StateCursor& lexer, std::span<const std::int32_t> line_claims)
    : builder_(&builder), lexer_(&lexer), tokens_(lexer), model_(&builder.model()), line_claims_(line_claims) {}

void ParseContext::warn(std::int32_t line, ParseErrorKind kind, std::string_view message) {
    const std::string_view line_text = builder_->line_text(line);
    ParseError error;
    error.line = line;
    error.column = first_text_column(line_text);
    error.message = message_with_excerpt(message, line_text);
    error.severity = Severity::Warning;
    error.end_line = line;
    error.kind = kind;
    model_->diagnostics.push_back(std::move(error));
}

bool ParseContext::is_claimed(std::int32_t line) const noexcept { return LineClaims(line_claims_).is_claimed(line); }

void ParseContext::record_line(std::int32_t line, const std::string& key) {
    builder_->record_statement(line, line, key, false);
}

// Comments are recorded on the way, so callers never see them but the model keeps them.
Token ParseContext::next_significant() {
    while (true) {
        Token token = tokens_.next();
        if (token.kind != TokenKind::Comment) return token;
        builder_->record_comment(token, StateLexMode::Mermaid);
    }
}

Token ParseContext::next_raw_significant() {
    // A pushed-back token sits in tokens_, ahead of the lexer's position. Reading the lexer
    // directly would pass it by and return tokens out of order.
    if (tokens_.has_pushed_back()) return next_significant();
    while (true) {
        Token token = next_token(*lexer_);
        if (token.kind != TokenKind::Comment) return token;
        builder_->record_comment(token, StateLexMode::Mermaid);
    }
}

// Used after looking one token ahead: a line end is consumed, while anything else is returned for
// the next read through tokens_.
void ParseContext::push_back_unless_line_end(const Token& token) {
    if (token.kind != TokenKind::Newline && token.kind != TokenKind::End) tokens_.push_back(token);
}

// Gives each state its final label. An empty label stands for the id, so a label equal to the id
// is stored as empty. A description that is not blank comes first, then a label already set, and
// last the decoded id.
void ParseContext::settle_labels() {
    const auto composites = diagram::statediag::collect_composite_names(*model_);
    for (StateInfo& state : model_->states) {
        const bool decoded = !state.description.empty() || composites.contains(state.id);
        // An empty description names nothing: the state shows its id.
        if (const auto found = descriptions_.find(state.id);
            found != descriptions_.end() && !util::trim_ascii(found->second.raw).empty()) {
            const DescriptionRecord& record = found->second;
            // This state has no description in the model and is no composite, so its label is left
            // as it is. What remains is the warning for text that does not survive rewriting.
            if (!decoded) {
                if (!record.round_trips) model_->diagnostics.push_back(make_markdown_rewrite_warning(record.line));
                continue;
            }
            std::string label = decode_label_text(record.raw, LabelTextMode::html);
            state.label = label == state.id ? std::string() : std::move(label);
            continue;
        }
        // Start, end and history ids are internal names, so they must not be decoded into visible
        // labels.
        if (diagram::statediag::is_pseudo_state_id(state.id) || !state.label.empty()) continue;
        std::string label = diagram::statediag::decode_state_text(state.id, decoded);
        if (label != state.id) state.label = std::move(label);
    }
}

}  // namespace reading
}  // namespace diagram::parser::statediag
