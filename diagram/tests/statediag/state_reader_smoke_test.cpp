/*
 * Holds two aids to be run by hand, each skipped unless its environment variable is set. One reads
 * a file and prints the model, the other searches short strings for label text that does not read
 * back. Neither checks a result, so both pass whatever they print.
 */
#include "diagram/statediag/state_reader.hpp"
#include <gtest/gtest.h>
#include <iostream>
#include <fstream>
#include <sstream>
namespace diagram::parser::statediag {
// SR_TEXT is the path of the text to read. A file that cannot be opened yields an empty text,
// which is then read like any other.
TEST(StateReaderSmoke, Dump) {
    const char* path = std::getenv("SR_TEXT");
    if (!path) GTEST_SKIP();
    std::ifstream in(path); std::stringstream ss; ss << in.rdbuf();
    const std::string text = ss.str();
    auto m = parse_state_diagram(text, 0, "");
    for (auto& s : m.states) std::cout << "state " << s.id << " label=" << s.label << " desc=" << s.description << " kind=" << int(s.kind) << " classes=" << s.css_classes.size() << " link=" << s.link_url << "\n";
    for (auto& t : m.transitions) std::cout << "tr " << t.from << " -> " << t.to << " : " << t.label << "\n";
    for (auto& n : m.notes) std::cout << "note " << n.target << " alias=" << n.alias << " text=[" << n.text << "] pos=" << int(n.position) << "\n";
    for (auto& c : m.composites) { std::cout << "comp " << c.id << " parent=" << c.parent << " members="; for (auto& x : c.members) std::cout << x << ","; std::cout << " regions=" << c.regions.size() << "\n"; }
    for (auto& d : m.diagnostics) std::cout << "diag " << d.line << ":" << d.column << " sev=" << int(d.severity) << " kind=" << int(d.kind) << " " << d.message << "\n";
    // Prints the line range of a record, its key and its parent, and marks the records that close
    // a block; useful for working out the keys other tests expect.
    for (auto& r : m.statement_lines) std::cout << "rec " << r.first_line << "-" << r.last_line << " " << r.key << " parent=" << r.parent_key << (r.closes_block ? " close" : "") << "\n";
    std::cout << "dir=" << int(m.direction) << " acc=" << m.acc_title << "/" << m.acc_description << " title=" << m.title << "\n";
}
}
#include "diagram/mermaid/markdown_label_canonical.hpp"
namespace diagram::parser::statediag {
// Tries the ten characters in all strings of length 1 to 5, shortest first: 10 + 100 + 1000 +
// 10000 + 100000 = 111110 strings, each in up to three modes.
TEST(StateReaderSmoke, FindNonRoundTrip) {
    if (!std::getenv("SR_FIND")) GTEST_SKIP();
    const std::string alphabet = "*_ a`\\<>~#";
    for (int len = 1; len <= 5; ++len) {
        std::vector<int> idx(len, 0);
        while (true) {
            std::string s; for (int i : idx) s += alphabet[i];
            for (int mode : {2, 4, 6}) {
                auto r = mermaid::unescape_label_text(s, static_cast<LabelTextMode>(mode));
                // A hit in mode 2 ends the search at the first and so shortest string; hits in the
                // other two modes are printed and the search goes on.
                if (!r.reads_back) { std::cout << "mode " << mode << " [" << s << "] -> [" << r.text << "]\n"; if (mode == 2) return; }
            }
            // Counts up like an odometer with the last place fastest: {0, 9} wraps to {0, 0} and
            // carries to {1, 0}. When the first place wraps too, k falls to -1 and this length is
            // done.
            int k = len - 1; while (k >= 0 && ++idx[k] == (int)alphabet.size()) { idx[k] = 0; --k; }
            if (k < 0) break;
        }
    }
}
}
