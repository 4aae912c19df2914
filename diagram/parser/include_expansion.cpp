/*
 * Inserts the text of included files below their directives and records where the output lines
 * came from. expand_text walks one text, expand_directive resolves a directive and calls
 * expand_text again for its content, and append_line alone writes the text and its two origin
 * arrays. include_index_ and directive_line_ say to whom the current line belongs.
 * remap_include_diagnostics later uses the arrays to move errors from expanded lines back to
 * document lines.
 */
#include "diagram/parser/include_expansion.hpp"

#include <algorithm>

#include "diagram/parser/line_utils.hpp"
#include "util/unicode.hpp"

namespace diagram::parser {

namespace {

// Calls f(line, whether a line end followed) for each line until f returns
// false. A line keeps the CR of its line end, so that writing it with an LF
// keeps it one line.
template <typename F>
void for_each_line(const LineIndex& lines, F&& f) {
    const std::size_t count = lines.line_count();
    for (std::size_t n = 1; n <= count; ++n) {
        std::string_view line = lines.line_with_end(n);
        // Taken before the LF is cut off; a lone CR also counts as a line end.
        const bool had_end = !line.empty() && (line.back() == '\n' || line.back() == '\r');
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        if (!f(line, had_end)) return;
    }
}

}  // namespace

// Stops at the first hit. A syntax without the callback has no directives.
bool has_include_directive(const LineIndex& lines, const IncludeSyntax& syntax) {
    if (syntax.has_directive == nullptr) return false;
    bool found = false;
    for_each_line(lines, [&](std::string_view line, bool) {
        found = syntax.has_directive(line);
        return !found;
    });
    return found;
}

std::vector<std::int32_t> include_directive_lines(const LineIndex& lines, const IncludeSyntax& syntax) {
    std::vector<std::int32_t> out;
    if (syntax.has_directive == nullptr) return out;
    std::int32_t n = 0;
    bool ended = true;
    for_each_line(lines, [&](std::string_view line, bool had_end) {
        ++n;
        if (syntax.has_directive(line)) out.push_back(n);
        ended = had_end;
        return true;
    });
    if (ended && syntax.has_directive(std::string_view{})) out.push_back(n + 1);
    return out;
}

IncludeExpansion expand_includes(const LineIndex& lines, std::string_view document_name,
                                 const IncludeResolver& resolver, const IncludeSyntax& syntax,
                                 const IncludeLimits& limits) {
    IncludeExpander expander(resolver, syntax, limits);
    return expander.run(lines, document_name);
}

IncludeExpander::IncludeExpander(const IncludeResolver& resolver, const IncludeSyntax& syntax,
                                 const IncludeLimits& limits)
    : resolver_(resolver), syntax_(syntax), limits_(limits) {}

// Good for one call per expander: the include count, the set of once names and the stop flag are
// not reset here, and the result is moved out.
IncludeExpansion IncludeExpander::run(const LineIndex& lines, std::string_view document_name) {
    include_index_ = -1;
    total_lines_ = static_cast<std::int32_t>(lines.line_count());
    out_.text.reserve(lines.text().size());
    // The document's own name goes on the stack, so including the document from within is found as
    // a cycle.
    stack_.emplace_back(document_name);
    expand_text(lines, document_name, 0, false);
    stack_.clear();
    return std::move(out_);
}

void IncludeExpander::expand_text(const LineIndex& lines, std::string_view name, std::int32_t depth,
                                  bool skipping) {
    for_each_line(lines, [&](std::string_view line, bool had_lf) {
        if (stopped_) return false;
        // Counts only lines of the main document, so during nested text it stays at the line of
        // the outermost directive.
        if (depth == 0) ++line_;
        // Applies to included text only; a skipped line is neither written nor tested for a
        // directive.
        if (skipping && syntax_.skip_included_line != nullptr && syntax_.skip_included_line(line)) return true;
        std::optional<IncludeDirective> directive;
        if (syntax_.match_directive != nullptr) directive = syntax_.match_directive(line);
        if (directive) {
            // The directive stays in the output, with a forced LF, so the included text starts on
            // its own line even after a directive at the end of the file.
            append_line(line, true);
            expand_directive(*directive, name, depth);
        } else {
            // Included text gets an LF after its last line too, or the line after the directive
            // would be glued to it.
            append_line(line, had_lf || depth > 0);
        }
        return true;
    });
}

// On a failed check the directive line stays and nothing is inserted. Reaching the total limit
// stops the whole expansion, while the other failures skip just this directive.
void IncludeExpander::expand_directive(const IncludeDirective& directive, std::string_view including_name,
                                       std::int32_t depth) {
    // Nested directives leave this alone, so content at any depth maps to the directive in the
    // main document.
    if (depth == 0) directive_line_ = line_;
    if (directives_ >= limits_.max_includes) {
        stop_with_warning("include expansion exceeded total include limit");
        return;
    }
    // Counted before the depth check and the resolver, so includes that fail use up the total
    // limit as well.
    ++directives_;
    if (depth >= limits_.max_depth) {
        add_include_warning("include depth limit exceeded: " + util::replace_invalid_utf8(directive.target));
        return;
    }
    std::optional<ResolvedInclude> resolved = resolver_(directive.target, including_name);
    if (!resolved) {
        add_include_warning("cannot resolve include: " + util::replace_invalid_utf8(directive.target));
        return;
    }
    if (!resolved->read_error.empty()) {
        add_include_error("cannot read include " + util::replace_invalid_utf8(directive.target) + ": " +
                          resolved->read_error);
        return;
    }
    // Compares with the files now being expanded, so a file may appear twice side by side but not
    // inside itself. This relies on the resolver giving one name per file.
    if (std::find(stack_.begin(), stack_.end(), resolved->name) != stack_.end()) {
        add_include_warning("include cycle detected: " + util::replace_invalid_utf8(resolved->name));
        return;
    }
    // Only directives with once set record a name: a plain include of a file does not stop a later
    // once include of it, but a second once include is skipped.
    if (directive.once && !once_.insert(resolved->name).second) return;

    auto& names = out_.included_names;
    auto found = std::find(names.begin(), names.end(), resolved->name);
    // A file included again reuses its index, so its name is listed once.
    auto index = static_cast<std::int32_t>(found - names.begin());
    if (found == names.end()) names.push_back(resolved->name);

    // Restored after the nested walk, so lines below a nested directive belong to the including
    // file again.
    const std::int32_t saved = include_index_;
    include_index_ = index;
    stack_.push_back(resolved->name);
    expand_text(LineIndex(resolved->text), resolved->name, depth + 1, true);
    stack_.pop_back();
    include_index_ = saved;
}

void IncludeExpander::append_line(std::string_view bytes, bool add_lf) {
    if (stopped_) return;
    // Tested before writing, so the text cannot grow past max_bytes. With a limit of 10, 8 bytes
    // present and a line of 2 bytes plus LF, the size would be 11 and expansion stops without that
    // line.
    const std::uint64_t size = out_.text.size() + bytes.size() + (add_lf ? 1 : 0);
    if (size > limits_.max_bytes) {
        stop_with_warning("include expansion exceeded size limit");
        return;
    }
    out_.text.append(bytes);
    if (add_lf) out_.text.push_back('\n');
    // Both arrays grow by one entry per written line; the line index in the output is the index
    // into them.
    out_.line_origin.push_back(include_index_ < 0 ? line_ : directive_line_);
    out_.line_include.push_back(include_index_);
}

std::int32_t IncludeExpander::diagnostic_line() const noexcept {
    return include_index_ >= 0 ? directive_line_ : line_;
}

void IncludeExpander::stop_with_warning(std::string message) {
    ParseError e;
    e.line = diagnostic_line();
    e.column = 0;
    e.message = std::move(message);
    e.severity = Severity::Warning;
    // The range reaches to the last line of the document, because expansion ends here for the rest
    // of it.
    e.end_line = std::max(e.line, total_lines_);
    e.kind = ParseErrorKind::SwallowedBlock;
    out_.diagnostics.push_back(std::move(e));
    stopped_ = true;
}

void IncludeExpander::add_include_warning(std::string message) {
    add_include_diagnostic(std::move(message), Severity::Warning);
}

void IncludeExpander::add_include_error(std::string message) {
    add_include_diagnostic(std::move(message), Severity::Error);
}

void IncludeExpander::add_include_diagnostic(std::string message, Severity severity) {
    ParseError e;
    e.line = diagnostic_line();
    e.column = 0;
    e.message = std::move(message);
    e.severity = severity;
    e.end_line = e.line;
    e.kind = ParseErrorKind::Include;
    out_.diagnostics.push_back(std::move(e));
}

// Takes errors numbered by expanded lines and rewrites them in place, so run it once per error.
// The diagnostics in the expansion itself already hold document lines and must not pass through
// here. Errors without a positive line are left unchanged.
void remap_include_diagnostics(std::vector<ParseError>& errors, const IncludeExpansion& expansion) {
    const auto& origin = expansion.line_origin;
    if (origin.empty()) return;
    const std::size_t last = origin.size() - 1;
    auto clamp_index = [last](std::int32_t line) {
        // A line past the end, as for an error at the end of input, maps to the last line.
        return std::min(static_cast<std::size_t>(line - 1), last);
    };
    for (ParseError& e : errors) {
        if (e.line <= 0) continue;
        const std::size_t idx = clamp_index(e.line);
        const std::int32_t new_line = origin[idx];
        const std::int32_t file = idx < expansion.line_include.size() ? expansion.line_include[idx] : -1;
        if (e.end_line > e.line) {
            const std::int32_t end = origin[clamp_index(e.end_line)];
            e.end_line = end > 0 ? std::max(end, new_line) : 0;
        } else {
            e.end_line = 0;
        }
        e.line = new_line;
        if (file >= 0 && static_cast<std::size_t>(file) < expansion.included_names.size()) {
            e.from_include = 1;
            const std::string& name = expansion.included_names[static_cast<std::size_t>(file)];
            e.message = "in " + util::replace_invalid_utf8(name) + ": " + e.message;
        }
    }
}

}  // namespace diagram::parser
