/*
 * Turns CSS text back into Rule values so that tests can compare single fields instead of whole
 * strings. rules_of moves one cursor through the text, and its field helper carries that cursor
 * over each value. The first mismatch records a failed expectation and ends the walk, returning
 * the rules read so far.
 */
#pragma once

// Reads back the style sheet of embedded font rules.

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace export_test {

struct Rule {
    std::string family, style, weight, ranges, base64;
};

// Splits a style sheet into its rules, checking the fixed text around the
// fields of each.
std::vector<Rule> rules_of(const std::string& css) {
    std::vector<Rule> out;
    std::size_t at = 0;
    // Leaves the cursor on the closing text, not past it, because the opening text of the next
    // call begins with that same character.
    auto field = [&](std::string_view before, std::string_view after, std::string& value) {
        if (css.compare(at, before.size(), before) != 0) return false;
        at += before.size();
        const std::size_t end = css.find(after, at);
        if (end == std::string::npos) return false;
        value = css.substr(at, end - at);
        at = end;
        return true;
    };
    while (at < css.size()) {
        Rule r;
        int step = 0;
        const bool ok = field("@font-face{font-family:\"", "\"", r.family) && ++step &&
                        field("\";font-style:", ";", r.style) && ++step && field(";font-weight:", ";", r.weight) &&
                        ++step && field(";unicode-range:", ";", r.ranges) && ++step &&
                        field(";src:url(data:font/ttf;base64,", ")", r.base64) && ++step &&
                        css.compare(at, 22, ") format(\"truetype\")}\n") == 0;
        EXPECT_TRUE(ok) << "malformed rule, step " << step << " at " << at << ": " << css.substr(at, 80);
        if (!ok) break;
        EXPECT_EQ(r.base64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        // Steps over the 22 characters of the closing text, newline included, so the next rule
        // must begin right there.
        at += 22;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace export_test
