#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/parser/include_expansion.hpp"
#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

namespace diagram::parser::testing {

// "!include X" and "!include_once X"; "@startuml" and "@enduml" of included
// text are dropped.
inline std::optional<IncludeDirective> match_test_directive(std::string_view line) {
    std::string_view rest;
    if (starts_with_keyword(line, "!include_once", rest)) return IncludeDirective{util::trim_ascii(rest), true};
    if (starts_with_keyword(line, "!include", rest)) return IncludeDirective{util::trim_ascii(rest), false};
    return std::nullopt;
}

inline bool skip_test_line(std::string_view line) {
    std::string_view t = util::trim_ascii(line);
    return t == "@startuml" || t == "@enduml";
}

inline bool has_test_directive(std::string_view line) { return line.substr(0, 8) == "!include"; }

inline constexpr IncludeSyntax kTestSyntax{&match_test_directive, &skip_test_line, &has_test_directive};

// Files by name; a target resolves to the file of the same name. A name in
// unreadable is found but cannot be read, for the reason it maps to.
struct FakeFiles {
    std::map<std::string, std::string, std::less<>> files;
    std::map<std::string, std::string, std::less<>> unreadable;

    IncludeResolver resolver() const {
        return [this](std::string_view target, std::string_view) -> std::optional<ResolvedInclude> {
            if (auto bad = unreadable.find(target); bad != unreadable.end()) {
                return ResolvedInclude{bad->first, {}, bad->second};
            }
            auto it = files.find(target);
            if (it == files.end()) return std::nullopt;
            return ResolvedInclude{it->first, it->second};
        };
    }
};

}  // namespace diagram::parser::testing
