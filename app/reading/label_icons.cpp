/*
 * Strips icons that icon_is_known does not recognise from the labels of a parsed graph and adds a
 * warning for each one taken out. One resolver serves the whole graph, so its split source lines
 * and its cached icon answers are shared by nodes, edges and subgraphs. For each label it collects
 * the unknown icons, reports them while the label is still whole, and only then cuts them out.
 * Without a diagnostics list the labels are still changed, but nothing is reported.
 */
#include "app/reading/label_icons.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "app/bootstrap/icon_sources.hpp"
#include "diagram/text/label_text.hpp"

namespace app {

namespace {

using diagram::parser::ParseError;

class LabelIconResolver {
public:
    LabelIconResolver(std::string_view source, std::vector<ParseError>* diagnostics) : diagnostics_(diagnostics) {
        if (diagnostics == nullptr) return;
        // The <= makes the text after the last newline a line even when it is empty, so "a\n"
        // gives "a" and "", and an empty source gives one empty line. The views point into source,
        // which must outlive the resolver.
        for (std::size_t start = 0; start <= source.size();) {
            const std::size_t end = std::min(source.find('\n', start), source.size());
            lines_.push_back(source.substr(start, end - start));
            start = end + 1;
        }
    }

    // names: of the element the label belongs to, to tell its line from
    // others that write the same icon.
    void resolve(std::string& label, std::initializer_list<std::string_view> names) {
        if (!diagram::has_label_icons(label)) return;
        const std::vector<diagram::LabelIcon> icons = diagram::find_label_icons(label);
        std::vector<const diagram::LabelIcon*> unknown;
        for (const diagram::LabelIcon& icon : icons) {
            if (!known(icon.icon)) unknown.push_back(&icon);
        }
        // Reporting comes before the first cut because start and length refer to the label as
        // find_label_icons saw it.
        for (const diagram::LabelIcon* icon : unknown) report(label.substr(icon->start, icon->length), names);
        // From the back, so that the positions before stay where they were.
        for (auto it = unknown.rbegin(); it != unknown.rend(); ++it) cut(label, **it);
    }

private:
    bool known(std::string_view icon) {
        // One lookup both finds a cached answer and makes a slot for a new one, so an icon
        // repeated across labels is asked about once.
        const auto [entry, inserted] = known_.try_emplace(std::string(icon), false);
        if (inserted) entry->second = icons::icon_is_known(icon);
        return entry->second;
    }

    // The icon's words and one space beside them.
    static void cut(std::string& label, const diagram::LabelIcon& icon) {
        std::size_t start = icon.start;
        std::size_t length = icon.length;
        // Taking one space along avoids a double space: "a fa:fa-x b" becomes "a b". At the end of
        // the label the space before goes instead, so "a fa:fa-x" becomes "a".
        if (start + length < label.size() && label[start + length] == ' ') {
            ++length;
        } else if (start > 0 && label[start - 1] == ' ') {
            --start;
            ++length;
        }
        label.erase(start, length);
    }

    void report(std::string_view written, std::initializer_list<std::string_view> names) {
        if (diagnostics_ == nullptr) return;
        ParseError warning;
        warning.line = line_of(written, names);
        warning.message = "no icon is known for '" + std::string(written) + "': it is left out of the label";
        warning.severity = diagram::parser::Severity::Warning;
        warning.kind = diagram::parser::ParseErrorKind::Unsupported;
        diagnostics_->push_back(std::move(warning));
    }

    // The first line writing the icon that also names the element, else the
    // first writing the icon; 0 when none does.
    std::int32_t line_of(std::string_view written, std::initializer_list<std::string_view> names) const {
        std::int32_t first = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string_view line = lines_[i];
            if (line.find(written) == std::string_view::npos) continue;
            // Lines are reported counting from 1, which leaves 0 free to mean that none was found.
            const auto line_number = static_cast<std::int32_t>(i + 1);
            if (first == 0) first = line_number;
            for (std::string_view name : names) {
                if (names_word(line, name)) return line_number;
            }
        }
        return first;
    }

    static bool is_word_char(char c) noexcept {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    // The name stands as a word of its own in the line.
    static bool names_word(std::string_view line, std::string_view name) noexcept {
        if (name.empty()) return false;
        // With name "A" and line "AB --> A", the hit at 0 fails because B follows it; the search
        // resumes at 1 and the hit at 7 passes, with a space before it and the line's end after.
        for (std::size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            if ((at == 0 || !is_word_char(line[at - 1])) && (end == line.size() || !is_word_char(line[end])))
                return true;
        }
        return false;
    }

    std::vector<ParseError>* diagnostics_;
    std::vector<std::string_view> lines_;
    std::unordered_map<std::string, bool> known_;
};

}  // namespace

void resolve_label_icons(diagram::DiagramGraph& graph, std::string_view source,
                         std::vector<ParseError>* diagnostics) {
    LabelIconResolver resolver(source, diagnostics);
    for (diagram::DiagramNode& node : graph.nodes) resolver.resolve(node.label, {node.name});
    for (diagram::DiagramEdge& edge : graph.edges) {
        // An end that is not in the graph yields an empty name, which names_word never matches, so
        // the other end's name or the first line with the icon decides.
        const diagram::DiagramNode* from = graph.find_node(edge.from);
        const diagram::DiagramNode* to = graph.find_node(edge.to);
        resolver.resolve(edge.label, {from != nullptr ? std::string_view(from->name) : std::string_view(),
                                      to != nullptr ? std::string_view(to->name) : std::string_view()});
    }
    for (diagram::DiagramSubgraph& subgraph : graph.subgraphs) resolver.resolve(subgraph.label, {subgraph.name});
}

}  // namespace app
