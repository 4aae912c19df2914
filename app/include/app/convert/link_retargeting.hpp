#pragma once

// Rewriting document links after a file moved. Pure: text in, text out.

#include <string>
#include <string_view>

namespace app {

struct LinkRewrite {
    std::string text;  // the input byte for byte when nothing was rewritten
    bool changed = false;
};

// "@drilldown" targets in "%%" and "'" comment lines.
LinkRewrite retarget_drilldown_links(std::string_view text, std::string_view base_folder, std::string_view old_path,
                                     std::string_view new_path);
LinkRewrite retarget_markdown_links(std::string_view text, std::string_view base_folder, std::string_view old_path,
                                    std::string_view new_path);

}  // namespace app
