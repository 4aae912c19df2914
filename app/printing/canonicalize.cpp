/*
 * Rewrites document text in canonical form, choosing the route by the path's extension: Markdown
 * is walked fence by fence, YAML goes through the model's reader and writer, and diagram text is
 * reprinted in its dialect. A whole diagram file and a fenced block share one path, through
 * canonicalize_diagram_text into canonicalize_source. A route that refuses reports why and hands
 * the original text back. For fenced blocks, line numbers are counted within the block first and
 * then shifted by the fence's line, so they point into the document.
 */
#include "app/printing/canonicalize.hpp"

#include "app/printing/canonical_print.hpp"
#include "app/printing/reprint.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "model/canonical_yaml.hpp"
#include "model/markdown_fences.hpp"
#include "diagram/plantuml/diagram_type.hpp"

namespace app {

namespace {

// Only A to Z change, so the result does not depend on the locale and the bytes of UTF-8
// characters pass through untouched.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The extension with its dot, lower-cased; empty when the last component has none.
std::string lower_extension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: "v1.2/readme" has no extension, while
    // "v1.2/readme.MD" gives ".md".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return lower_ascii(path.substr(dot));
}

// A carriage return is stripped at the end only, which lets lines with CRLF endings compare like
// plain ones. The result is a view into the caller's text and must not outlive it.
std::string_view trim_blanks(std::string_view text) noexcept {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::string_view unquoted(std::string_view value) noexcept {
    // The size test keeps a lone quote from counting as both opening and closing. Mismatched
    // quotes are left in place.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

CanonicalizeResult refused(const std::string& text, RefusalKind kind, std::string message) {
    CanonicalizeResult result;
    result.text = text;
    result.refusals.push_back(CanonicalizeRefusal{kind, std::move(message), 0, std::nullopt});
    return result;
}

CanonicalizeResult canonicalize_yaml(const std::string& text) {
    const model::CanonicalReadResult read = model::read_canonical_yaml(text);
    if (!read.ok) return refused(text, RefusalKind::does_not_read, read.error);
    // A warning stops the rewrite even though the read succeeded, and only the first one is
    // reported.
    if (!read.warnings.empty()) return refused(text, RefusalKind::read_with_warnings, read.warnings.front());
    model::CanonicalWriteResult written = model::write_canonical_yaml(read.document);
    if (!written.ok) return refused(text, RefusalKind::does_not_read, written.message);
    CanonicalizeResult result;
    result.text = std::move(written.text);
    return result;
}

CanonicalizeLoss loss_at(std::int32_t line, diagram::text::WriteNote&& note) {
    return CanonicalizeLoss{line, std::move(note.subject), std::move(note.message), note.code};
}

// The path with its extension replaced; a path without one gets it appended.
std::string block_path(std::string_view path, std::string_view extension) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // "docs/guide.md" with ".mmd" gives "docs/guide.mmd". In "docs.v1/guide" the dot lies before
    // the slash, so the extension is appended instead.
    const bool has_dot = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    std::string out(has_dot ? path.substr(0, dot) : path);
    out.append(extension);
    return out;
}

}  // namespace

// Looks at every line rather than just the first, and ignores indentation, so the key may follow
// comments or other keys.
bool is_native_document_text(std::string_view text) noexcept {
    std::size_t start = 0;
    // The start may equal the size: that is the empty line after a final newline, or an empty
    // text. The next step then moves past the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim_blanks(text.substr(start, end - start));
        if (line.starts_with("korvane_document")) {
            // 16 is the length of the key just matched. A longer key with the same beginning fails
            // the colon test, and a value followed by a trailing comment does not equal the
            // expected word.
            std::string_view rest = trim_blanks(line.substr(16));
            if (!rest.empty() && rest.front() == ':' && unquoted(trim_blanks(rest.substr(1))) == "diagram") {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

CanonicalizeResult canonicalize_document_text(const std::string& text, const std::string& path,
                                              const diagram::parser::IncludeResolver& read_include) {
    const std::string extension = lower_extension(path);
    if (extension == ".md") return canonicalize_markdown_text(text, path, read_include);
    const bool yaml = extension == ".yaml" || extension == ".yml";
    if (yaml && is_native_document_text(text)) return canonicalize_yaml(text);
    // YAML that gets this far lacks the native marker, so it is refused just like an unknown
    // extension.
    if (yaml || (extension != ".mmd" && !diagram::parser::plantuml::has_plantuml_extension(path))) {
        return refused(text, RefusalKind::not_a_document, std::string(kNotADocumentMessage));
    }

    DiagramCanonicalization diagram = canonicalize_diagram_text(text, path, read_include);
    CanonicalizeResult result;
    // The text is absent when the reprint was refused; the input then stands in for it.
    result.text = diagram.text ? std::move(*diagram.text) : text;
    if (diagram.refusal) result.refusals.push_back(std::move(*diagram.refusal));
    for (diagram::text::WriteNote& note : diagram.losses) result.losses.push_back(loss_at(0, std::move(note)));
    return result;
}

// The dialect comes from the path alone, so a caller with a fenced block must pass a path whose
// extension fits the block.
DiagramCanonicalization canonicalize_diagram_text(const std::string& text, const std::string& path,
                                                  const diagram::parser::IncludeResolver& read_include) {
    return diagram::text::canonicalize_source(text, path, dialect_for_path(path), read_include);
}

CanonicalizeResult canonicalize_markdown_text(const std::string& text, const std::string& path,
                                              const diagram::parser::IncludeResolver& read_include) {
    CanonicalizeResult result;
    result.text.reserve(text.size());
    // Marks the end of what has been copied or replaced so far. Everything between two rewritten
    // bodies is copied verbatim from here.
    std::size_t cursor = 0;
    for (const model::MarkdownFence& fence : model::scan_markdown_fences(text)) {
        // An unclosed block runs to the end of the document: left as it is.
        if (!fence.closed) continue;
        const std::string info = lower_ascii(fence.info);
        std::string_view extension;
        if (info == "mermaid") {
            extension = ".mmd";
        } else if (info == "plantuml") {
            extension = ".puml";
        } else {
            continue;
        }
        const std::string body = model::fenced_block_body(text, fence);
        // The document's own extension would not name the block's dialect, so it is swapped for
        // the fence's; the directory part of the path stays.
        DiagramCanonicalization block = canonicalize_diagram_text(body, block_path(path, extension), read_include);
        if (block.refusal) {
            diagram::text::move_refusal_into_document(*block.refusal, fence.line);
            result.refusals.push_back(std::move(*block.refusal));
        }
        for (diagram::text::WriteNote& note : block.losses) result.losses.push_back(loss_at(fence.line, std::move(note)));
        // The cursor stays put, so the refused block is copied unchanged with the next stretch of
        // text.
        if (!block.text) continue;
        std::string rewritten = std::move(*block.text);
        // The closing fence stays on a line of its own.
        if (!body.empty() && body.back() == '\n' && (rewritten.empty() || rewritten.back() != '\n')) {
            rewritten.push_back('\n');
        }
        // This copy takes in the opening fence, and moving the cursor to the closing fence leaves
        // that one to the next copy. Fences must come in ascending order, or the unsigned length
        // would wrap around.
        result.text.append(text, cursor, fence.body_start - cursor);
        result.text.append(model::indent_fenced_body(rewritten, fence));
        cursor = fence.close_start;
    }
    // Without a rewritten block the cursor is still 0, and the whole document is copied as it was.
    result.text.append(text, cursor, std::string::npos);
    return result;
}

}  // namespace app

namespace diagram::text {

namespace {

// The refusal must have a context; it is dereferenced without a test here, and the caller makes
// that test.
std::string refusal_message(const app::CanonicalizeRefusal& refusal) {
    app::LostLineReason reason;
    reason.line = refusal.context->line;
    reason.detail = refusal.context->detail;
    reason.statement = refusal.context->statement;
    return app::lost_line_message(reason, app::LostLineForm::sentence);
}

}  // namespace

// Sets either the text with its losses or the refusal, not both, which is what callers rely on
// when they test one of them.
app::DiagramCanonicalization canonicalize_source(const std::string& text, const std::string& path, Dialect dialect,
                                                 const diagram::parser::IncludeResolver& read_include) {
    app::DiagramCanonicalization result;
    ReprintOutcome outcome = reprint_diagram_text(text, path, dialect, read_include);
    if (auto* written = std::get_if<TextWriteResult>(&outcome)) {
        result.text = std::move(written->text);
        result.losses = std::move(written->notes);
        return result;
    }
    ReprintProblem& problem = std::get<ReprintProblem>(outcome);
    app::CanonicalizeRefusal refusal;
    // The cast carries the number over, so both enumerations must give the same kind the same
    // value. Change them together.
    refusal.kind = static_cast<app::RefusalKind>(problem.kind);
    refusal.message = std::move(problem.message);
    refusal.line = problem.line;
    if (problem.reason) {
        refusal.context = app::RefusalContext{problem.reason->line, std::move(problem.reason->detail),
                                              std::move(problem.reason->statement)};
    }
    result.refusal = std::move(refusal);
    return result;
}

void move_refusal_into_document(app::CanonicalizeRefusal& refusal, std::int32_t offset) {
    refusal.line = refusal.line <= 0 ? offset : refusal.line + offset;
    if (refusal.context && refusal.context->line > 0) {
        // The context moves first because the message is rebuilt from it.
        refusal.context->line += offset;
        refusal.message = refusal_message(refusal);
    }
}

}  // namespace diagram::text
