#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "diagram/parser/line_index.hpp"
#include "diagram/parser/parse_error.hpp"

// Expansion of include directives into one text, with the document line and
// the included file that each output line came from.
namespace diagram::parser {

struct IncludeDirective {
    std::string_view target;
    bool once = false;
};

struct ResolvedInclude {
    std::string name;
    std::string text;
    std::string read_error{};  // why the file found could not be read; empty when text holds it
};

// (target, name of the including text) -> the file, or no value. The resolver
// decides what may be read; expansion only asks it.
using IncludeResolver =
    std::function<std::optional<ResolvedInclude>(std::string_view target, std::string_view including_name)>;

struct IncludeSyntax {
    std::optional<IncludeDirective> (*match_directive)(std::string_view line) = nullptr;
    bool (*skip_included_line)(std::string_view line) = nullptr;  // may be null
    bool (*has_directive)(std::string_view line) = nullptr;
};

struct IncludeLimits {
    std::int32_t max_depth = 10;
    std::uint64_t max_bytes = 1048576;
    std::uint64_t max_includes = 256;
};

struct IncludeExpansion {
    std::string text;
    std::vector<std::int32_t> line_origin;   // document line of each output line
    std::vector<std::int32_t> line_include;  // index into included_names, -1 for the document
    std::vector<std::string> included_names;
    std::vector<ParseError> diagnostics;
};

bool has_include_directive(const LineIndex& lines, const IncludeSyntax& syntax);
// 1-based numbers of the directive lines; the remainder after a final line end counts.
std::vector<std::int32_t> include_directive_lines(const LineIndex& lines, const IncludeSyntax& syntax);

IncludeExpansion expand_includes(const LineIndex& lines, std::string_view document_name,
                                 const IncludeResolver& resolver, const IncludeSyntax& syntax,
                                 const IncludeLimits& limits);

// Moves diagnostics of a reading of the expanded text onto document lines.
void remap_include_diagnostics(std::vector<ParseError>& errors, const IncludeExpansion& expansion);

// Working state of one expansion.
class IncludeExpander {
public:
    IncludeExpander(const IncludeResolver& resolver, const IncludeSyntax& syntax, const IncludeLimits& limits);

    IncludeExpansion run(const LineIndex& lines, std::string_view document_name);

    void expand_text(const LineIndex& lines, std::string_view name, std::int32_t depth, bool skipping);
    void expand_directive(const IncludeDirective& directive, std::string_view including_name, std::int32_t depth);
    void append_line(std::string_view bytes, bool add_lf);
    void stop_with_warning(std::string message);
    void add_include_warning(std::string message);
    void add_include_error(std::string message);

private:
    std::int32_t diagnostic_line() const noexcept;
    void add_include_diagnostic(std::string message, Severity severity);

    const IncludeResolver& resolver_;
    const IncludeSyntax& syntax_;
    const IncludeLimits& limits_;
    IncludeExpansion out_;
    std::vector<std::string> stack_;
    std::unordered_set<std::string> once_;
    bool stopped_ = false;
    std::uint64_t directives_ = 0;
    std::int32_t line_ = 0;
    std::int32_t directive_line_ = 0;
    std::int32_t include_index_ = -1;
    std::int32_t total_lines_ = 0;
};

}  // namespace diagram::parser
