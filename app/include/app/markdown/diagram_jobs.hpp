#pragma once

// Many diagram fences of one Markdown text built in one go: the preview's
// background job list, and the parsed state of a chat or proposal text.

#include <functional>
#include <string_view>
#include <vector>

#include "app/markdown/diagram_block.hpp"

namespace diagram::markdown {

// Builds the jobs in order without a text measure; stops before the next
// job once is_cancelled (may be empty) answers true.
std::vector<BuiltDiagram> build_diagram_jobs(const std::vector<DiagramJob>& jobs, const BlockLayoutEnv& env,
                                             const std::function<bool()>& is_cancelled);

// Parses the text and builds every diagram fence with the text measure.
ChatMarkdownState build_chat_markdown_state(std::string_view text, const diagram::layout::MetricsFn& text_measure,
                                            const BlockLayoutEnv& env);

}  // namespace diagram::markdown
