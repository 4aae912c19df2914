#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The seam between the Graphviz engine and the Graphviz libraries.
namespace layout {

enum class GraphvizProgram : std::int32_t {
    dot = 0,   // a full layout
    nop2 = 1,  // keeps the pinned positions and only routes the edges
};

struct GraphvizRunResult {
    std::int32_t status = 0;  // 200 when Graphviz produced output, otherwise 0
    std::string body;         // the JSON rendering; empty unless status is 200
};

class IGraphvizRunner {
public:
    virtual ~IGraphvizRunner() = default;
    virtual GraphvizRunResult run(std::string_view dot, GraphvizProgram program) = 0;
    virtual bool available() const = 0;
};

// Graphviz in process, behind one process-wide context and lock, taken for
// one run at a time. Graphviz's messages are swallowed: a failed read,
// layout or rendering is status 0. Only a failure to lock is thrown.
class NativeGraphvizRunner final : public IGraphvizRunner {
public:
    GraphvizRunResult run(std::string_view dot, GraphvizProgram program) override;
    bool available() const override { return true; }
};

}  // namespace layout
