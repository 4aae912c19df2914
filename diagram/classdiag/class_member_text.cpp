#include "diagram/classdiag/class_member_text.hpp"

namespace diagram::classdiag {
namespace {

bool is_classifier_mark(char c) noexcept { return c == '$' || c == '*'; }

std::size_t backslashes_before(std::string_view text, std::size_t end) noexcept {
    std::size_t run = 0;
    while (run < end && text[end - 1 - run] == '\\') ++run;
    return run;
}

}  // namespace

MemberMarks split_member_marks(std::string_view line) noexcept {
    MemberMarks marks;
    if (line.empty()) return marks;
    const char first = line.front();
    if (first == '+' || first == '-' || first == '#' || first == '~') {
        marks.has_visibility = true;
        marks.visibility_mark = line.substr(0, 1);
        line.remove_prefix(1);
    }
    if (!line.empty() && is_classifier_mark(line.back())) {
        marks.has_classifier = true;
        marks.classifier_mark = line.substr(line.size() - 1);
        line.remove_suffix(1);
    }
    marks.body = line;
    return marks;
}

std::string join_member_marks(const MemberMarks& marks, std::string body) {
    if (!body.empty() && is_classifier_mark(body.back()) && !marks.has_classifier &&
        backslashes_before(body, body.size() - 1) % 2 == 0) {
        body.insert(body.size() - 1, 1, '\\');
    }
    if (marks.has_classifier && !body.empty() && body.back() == '\\' &&
        backslashes_before(body, body.size()) % 2 == 1) {
        body.push_back('\\');
    }
    std::string out;
    if (marks.has_visibility) out += marks.visibility_mark;
    out += body;
    if (marks.has_classifier) out += marks.classifier_mark;
    return out;
}

}  // namespace diagram::classdiag
