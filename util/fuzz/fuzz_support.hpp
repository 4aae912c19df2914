#pragma once

// What the fuzz targets and the regression tests of every layer share: a
// record of broken promises, and the small measures the promises are made of.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace fuzz_support {

// Broken promises, one a line; empty when every promise held.
class Findings {
public:
    void expect(bool holds, std::string_view what) {
        if (!holds) add(what);
    }
    // The message is made only for a broken promise: checks over every
    // item of a reading would otherwise build one for each.
    template <class Make, class = std::enable_if_t<std::is_invocable_v<Make&>>>
    void expect(bool holds, Make&& make) {
        if (!holds) add(make());
    }
    void add(std::string_view what) {
        text_ += what;
        text_ += '\n';
    }
    bool empty() const noexcept { return text_.empty(); }
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) noexcept {
    return {reinterpret_cast<const char*>(data), size};
}

// For a fuzz target: a broken promise ends the run as a crash.
inline void require(const Findings& findings) {
    if (findings.empty()) return;
    std::fputs(findings.text().c_str(), stderr);
    std::abort();
}

inline bool is_valid_utf8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// Lines of the text when LF, CR LF and a lone CR each end one; the text
// after the last line end counts as a line.
inline std::int32_t line_count(std::string_view text) noexcept {
    std::int32_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }
    return lines;
}

// What the promises about one input ask of its text, measured once for all
// the checks of its readings.
struct TextFacts {
    explicit TextFacts(std::string_view text) noexcept : lines(line_count(text)), utf8(is_valid_utf8(text)) {}
    std::int32_t lines;
    bool utf8;
};

// Whether the view lies inside the text.
inline bool is_within(std::string_view part, std::string_view text) noexcept {
    if (part.empty()) return true;
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const auto p = reinterpret_cast<std::uintptr_t>(part.data());
    return p >= begin && p + part.size() <= begin + text.size();
}

// For the regression tests: every file under dir/<reader>/ through the check
// of that reader. One (fixture, findings) pair per file; an exception, or a
// folder that names no reader, is a finding too.
template <class Checks>
std::vector<std::pair<std::string, std::string>> read_fixtures(const std::filesystem::path& dir, const Checks& checks) {
    std::vector<std::pair<std::string, std::string>> results;
    std::error_code ec;
    for (const auto& folder : std::filesystem::directory_iterator(dir, ec)) {
        const std::string reader = folder.path().filename().string();
        const auto check = std::find_if(checks.begin(), checks.end(), [&](const auto& c) { return c.name == reader; });
        if (check == checks.end()) {
            results.emplace_back(reader, "no reader of this name\n");
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            std::ifstream in(file.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string findings;
            try {
                findings = check->check(text).text();
            } catch (const std::exception& e) {
                findings = std::string("exception: ") + e.what() + "\n";
            }
            results.emplace_back(reader + "/" + file.path().filename().string(), std::move(findings));
        }
    }
    std::sort(results.begin(), results.end());
    return results;
}

}  // namespace fuzz_support
