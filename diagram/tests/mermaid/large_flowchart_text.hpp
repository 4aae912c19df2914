/*
 * Appends Mermaid source to one string: subgraph blocks that declare the nodes, then two links per
 * node, then a few styling lines. The text depends on loop counters alone, so it is the same on
 * every call.
 */
#pragma once

// The large flowchart the reading speed is measured on: 2,000 nodes with
// bracket labels in 20 subgraphs, 4,000 edges and 2,000 trailing comments.

#include <initializer_list>
#include <string>
#include <string_view>

namespace diagram::fixtures {

inline std::string make_large_flowchart() {
    std::string text = "flowchart LR\n";
    // The views may point into temporary strings, since those live until the call's full
    // expression ends.
    auto add = [&text](std::initializer_list<std::string_view> parts) {
        for (std::string_view p : parts) text += p;
    };
    constexpr int kNodes = 2000;
    for (int s = 0; s < 20; ++s) {
        const std::string group = std::to_string(s);
        add({"subgraph group", group, " [Group ", group, "]\n"});
        // Group 19 covers 1900 to 1999, so 20 groups of 100 must add up to kNodes for the links to
        // name declared nodes.
        for (int i = s * 100; i < (s + 1) * 100; ++i) {
            const std::string n = std::to_string(i);
            add({"  n", n, "[Step ", n, "]\n"});
        }
        text += "end\n";
    }
    for (int i = 0; i < kNodes; ++i) {
        const std::string n = std::to_string(i);
        // The modulo closes the ring: n1999 links back to n0.
        add({"n", n, " --> n", std::to_string((i + 1) % kNodes), "\n"});
        add({"n", n, " -.->|jump| n", std::to_string((i * 7 + 3) % kNodes), " %% note\n"});
    }
    text += "classDef hot fill:#f00,stroke:#333\nclass n1,n2,n3 hot\nlinkStyle 0 stroke:red\n";
    return text;
}

}  // namespace diagram::fixtures
