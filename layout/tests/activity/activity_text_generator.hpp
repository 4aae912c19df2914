/*
 * Writes random activity text by recursion: text() spends a budget of statements, statement()
 * draws one statement or block, and body() fills a block with statements one level less deep. They
 * share the output, the budget, the random state and the list of labels. A seed gives the same
 * text again only for the same sequence of calls, because text() resets just the output and the
 * budget.
 */
#pragma once

// PlantUML activity text made up from a seed: nested ifs, loops, forks,
// switches and partitions, with labels and about one goto in ten
// statements. Used by the routing tests and the benchmark.

#include <cstdint>
#include <string>
#include <vector>

namespace activity_routes_test {

class ActivityTextGenerator {
public:
    explicit ActivityTextGenerator(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}

    // About `statements` statements, nested at most `depth` deep.
    std::string text(int statements, int depth) {
        out_ = "@startuml\nstart\n";
        remaining_ = statements;
        while (remaining_ > 0) statement(depth, 0);
        out_ += "stop\n@enduml\n";
        return out_;
    }

private:
    // Linear congruential step modulo 2^32, relying on unsigned wrap. The low bits of such a state
    // repeat after short periods, so the low eight are dropped before the remainder. The result
    // lies in 0 to n - 1; n must not be 0.
    std::uint32_t next(std::uint32_t n) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % n;
    }
    void line(int indent, const std::string& text) {
        out_.append(static_cast<std::size_t>(indent) * 2, ' ');
        out_ += text;
        out_ += '\n';
    }
    void body(int depth, int indent) {
        // One to three statements, cut short when the budget runs out, so a later branch of a
        // block can be empty.
        const int count = 1 + static_cast<int>(next(3));
        for (int i = 0; i < count && remaining_ > 0; ++i) statement(depth, indent);
    }
    void statement(int depth, int indent) {
        --remaining_;
        // One draw settles group and block: 0 and 1 give a goto once a label exists and a label
        // before that, 2 a label, 3 to 9 an action. 10 to 19 open a block by pick % 6, so 10 is a
        // switch and 15 a fork.
        const std::uint32_t pick = next(20);
        const std::string n = std::to_string(counter_++);
        if (pick < 2 && !labels_.empty()) {
            line(indent, "goto " + labels_[next(static_cast<std::uint32_t>(labels_.size()))]);
            return;
        }
        if (pick < 3) {
            labels_.push_back("l" + n);
            line(indent, "label l" + n);
            return;
        }
        // At depth 0 a block draw becomes an action too, which bounds the recursion.
        if (depth <= 0 || pick < 10) {
            line(indent, ":action " + n + ";");
            return;
        }
        switch (pick % 6) {
            case 0:
                line(indent, "if (c" + n + "?) then (yes)");
                body(depth - 1, indent + 1);
                if (next(2) == 0) {
                    line(indent, "elseif (d" + n + "?) then (yes)");
                    body(depth - 1, indent + 1);
                }
                line(indent, "else (no)");
                body(depth - 1, indent + 1);
                line(indent, "endif");
                break;
            case 1:
                line(indent, "while (w" + n + "?) is (more)");
                body(depth - 1, indent + 1);
                if (next(3) == 0) line(indent + 1, "break");
                line(indent, "endwhile (done)");
                break;
            case 2:
                line(indent, "repeat");
                body(depth - 1, indent + 1);
                if (next(2) == 0) line(indent, "backward :back " + n + ";");
                line(indent, "repeat while (r" + n + "?)");
                break;
            case 3:
                line(indent, "fork");
                body(depth - 1, indent + 1);
                line(indent, "fork again");
                body(depth - 1, indent + 1);
                line(indent, "end fork");
                break;
            case 4:
                line(indent, "switch (s" + n + "?)");
                for (int c = 0; c < 3; ++c) {
                    line(indent, "case (k" + std::to_string(c) + ")");
                    body(depth - 1, indent + 1);
                }
                line(indent, "endswitch");
                break;
            default:
                line(indent, "partition p" + n + " {");
                body(depth - 1, indent + 1);
                line(indent, "}");
                break;
        }
    }

    std::uint32_t state_;
    std::string out_;
    // Statements left to draw. Lines such as else, break and endif cost nothing, and open blocks
    // are still closed after it reaches 0.
    int remaining_ = 0;
    int counter_ = 0;
    std::vector<std::string> labels_;
};

}  // namespace activity_routes_test
