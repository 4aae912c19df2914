/*
 * Takes the Mermaid class diagram named by the environment variable ZZ_FILE through three rounds
 * of reading and writing. The text written in one round is the input of the next, so w1, w2 and w3
 * can be compared to see whether the output settles. It holds no expectations: results are read
 * from the console and the written files.
 */
#include "diagram/classdiag/class_reader.hpp"
#include "diagram/classdiag/class_writer.hpp"
#include "diagram/text/writer_core.hpp"
#include <gtest/gtest.h>
#include <fstream>
namespace diagram::classdiag {
TEST(ZZDebug, Show) {
    std::ifstream in(getenv("ZZ_FILE"), std::ios::binary);
    const std::string src{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto r = read_mermaid_class_diagram(src);
    for (auto& d : r.diagnostics) printf("diag %d %s\n", d.line, d.message.c_str());
    const auto& profile = text::dialect_profile(text::Dialect::mermaid);
    auto w = text::render_document_text(write_mermaid_class_text(r.model, {}), profile, {});
    printf("---written (ok=%d)\n%s---\n", r.ok(), w.text.c_str());
    for (auto& n : w.notes) printf("note %s: %s\n", n.subject.c_str(), n.message.c_str());
    auto again = read_mermaid_class_diagram(w.text);
    for (auto& d : again.diagnostics) printf("diag2 %d %s\n", d.line, d.message.c_str());
    auto w2 = text::render_document_text(write_mermaid_class_text(again.model, {}), profile, {});
    printf("---rewritten (ok=%d)\n%s---\n", again.ok(), w2.text.c_str());
    // Binary mode keeps line ends unchanged for a byte comparison. std::ofstream does not create
    // directories, so /tmp/x must exist.
    std::ofstream("/tmp/x/w1", std::ios::binary) << w.text;
    std::ofstream("/tmp/x/w2", std::ios::binary) << w2.text;
    auto third = read_mermaid_class_diagram(w2.text);
    std::ofstream("/tmp/x/w3", std::ios::binary) << text::render_document_text(write_mermaid_class_text(third.model, {}), profile, {}).text;
}
}
