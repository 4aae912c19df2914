#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layout/graphviz/graphviz_runner.hpp"

namespace layout::testing {

// Real Graphviz underneath; only injects the failures a test asks for and
// records what it was given.
class InjectingRunner final : public IGraphvizRunner {
public:
    enum class Fault { none, status_zero, empty_body, broken_json, diagonal_route };

    explicit InjectingRunner(Fault fault = Fault::none) : fault_(fault) {}

    GraphvizRunResult run(std::string_view dot, GraphvizProgram program) override {
        // The view is copied because the caller's text may be gone by the time a test reads it.
        texts->push_back(std::string(dot));
        programs->push_back(program);
        switch (fault_) {
            case Fault::status_zero: return {0, ""};
            case Fault::empty_body: return {200, ""};
            // The JSON breaks off in the middle of the objects list, so it cannot be parsed.
            case Fault::broken_json: return {200, "{\"objects\": [ {\"name\": \"a\""};
            case Fault::diagonal_route:
                // The points change in both x and y, so this answer breaks the right angles that
                // ortho promises.
                return {200,
                        R"({"bb":"0,0,200,200","objects":[{"name":"a","pos":"20,190","width":"0.5","height":"0.25","_gvid":0},)"
                        R"({"name":"b","pos":"150,20","width":"0.5","height":"0.25","_gvid":1}],"splines":"ortho",)"
                        R"("edges":[{"tail":0,"head":1,"_draw_":[{"op":"b","points":[[20,180],[150,30]]}]}]})"};
            case Fault::none: break;
        }
        return native_.run(dot, program);
    }
    bool available() const override { return true; }

    // Shared, so a test can keep reading after the engine has taken the runner.
    std::shared_ptr<std::vector<std::string>> texts = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<GraphvizProgram>> programs = std::make_shared<std::vector<GraphvizProgram>>();

private:
    Fault fault_;
    NativeGraphvizRunner native_;
};

}  // namespace layout::testing
