/*
 * Checks how a link gets from text to the desktop's browser through xdg-open. The fixture puts a
 * recording script of that name first on PATH, and its record shows how many arguments arrived,
 * what they were and whether an open descriptor reached the child. open_url_in_browser takes a URL
 * as given, while open_external_url checks and normalizes the link first. open_external_url_with
 * does so with a launcher passed in, so its tests need no fixture.
 */
#include "app/desktop/browser.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// An "xdg-open" first on PATH that writes its argument count, each argument
// on a line of its own, and whether it inherited the probe descriptor.
constexpr const char* kRecorder = R"(#!/bin/sh
{
  printf '%s\n' "$#"
  for a in "$@"; do printf '<%s>\n' "$a"; done
  if [ -e /proc/$$/fd/$KORVANE_PROBE_FD ]; then echo inherited; else echo closed; fi
} > "$KORVANE_RECORD.part"
mv "$KORVANE_RECORD.part" "$KORVANE_RECORD"
)";

// The recorder looks for this number under its own /proc entry, so it has to be known before the
// child starts.
constexpr int kProbeFd = 57;

class OpenUrl : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/korvane-browser-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        dir_ = templ;
        fs::create_directory(dir_ / "bin");
        const fs::path opener = dir_ / "bin" / "xdg-open";
        std::ofstream(opener) << kRecorder;
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
        // The old PATH stays behind the new folder because the recorder still has to find mv.
        set_path((dir_ / "bin").string() + ":" + saved_path_);
        ::setenv("KORVANE_RECORD", record().c_str(), 1);
        ::setenv("KORVANE_PROBE_FD", std::to_string(kProbeFd).c_str(), 1);
        // A descriptor the application holds open without close-on-exec.
        const int fd = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(fd, 0);
        // The copy made by dup2 has close-on-exec off, so a child would inherit it unless the
        // launcher closes it. Without this, "closed" in the record would prove nothing.
        ASSERT_EQ(::dup2(fd, kProbeFd), kProbeFd);
        ::close(fd);
    }
    void TearDown() override {
        ::close(kProbeFd);
        set_path(saved_path_);
        ::unsetenv("KORVANE_RECORD");
        ::unsetenv("KORVANE_PROBE_FD");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    static void set_path(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }
    std::string record() const { return (dir_ / "record.txt").string(); }

    // The recorder's output, once it is there (bounded wait).
    std::string recorded() const {
        // The recorder fills a .part file and then renames it, so a record that exists is
        // complete. The wait is at most 1000 steps of 10 ms, about ten seconds; after that the
        // missing file reads as empty text and the caller's comparison fails.
        for (int i = 0; i < 1000 && !fs::exists(record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Children of this process that are not reaped yet, zombies included.
    static std::string children() {
        // Linux lists children under the thread that started them, so the lists of all threads are
        // joined.
        std::string all;
        for (const auto& task : fs::directory_iterator("/proc/self/task")) {
            std::ifstream in(task.path() / "children");
            all += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

    fs::path dir_;
    std::string saved_path_;
};

TEST_F(OpenUrl, UrlReachesTheOpenerAsOneUnchangedArgument) {
    const std::string canary = (dir_ / "ran").string();
    // If a shell parsed these, the touch commands would create the canary file, or the quotes and
    // the newline would change the argument.
    const std::string urls[] = {
        "https://example.org/a b?q='x'&r=\"y\"",
        "https://example.org/;touch " + canary + ";",
        "https://example.org/$(touch " + canary + ")`touch " + canary + "`",
        "file:///tmp/with\nnewline and \\ backslash *",
    };
    for (const std::string& url : urls) {
        // The previous URL's record must go, or recorded() would return it at once without waiting
        // for the new child.
        fs::remove(record());
        ASSERT_TRUE(app::open_url_in_browser(url)) << url;
        EXPECT_EQ(recorded(), "1\n<" + url + ">\nclosed\n") << url;
    }
    EXPECT_FALSE(fs::exists(canary));
}

TEST_F(OpenUrl, FalseWhenTheOpenerCannotStart) {
    // This folder is not created, so the search along PATH finds no xdg-open.
    set_path((dir_ / "empty").string());
    EXPECT_FALSE(app::open_url_in_browser("https://example.org/"));
    // Found but not executable.
    fs::create_directory(dir_ / "noexec");
    std::ofstream(dir_ / "noexec" / "xdg-open") << kRecorder;
    fs::permissions(dir_ / "noexec" / "xdg-open", fs::perms::owner_read | fs::perms::owner_write);
    set_path((dir_ / "noexec").string());
    EXPECT_FALSE(app::open_url_in_browser("https://example.org/"));
}

TEST_F(OpenUrl, RefusesWhatTheOpenerWouldMisread) {
    // The opener would take a leading dash as an option, and a C string would end at the embedded
    // NUL. The length is given so that std::string keeps the NUL: ten characters, the NUL and b
    // make 12.
    for (const std::string& url : {std::string(), std::string("--help"), std::string("-x"),
                                  std::string("https://a/\0b", 12)}) {
        EXPECT_FALSE(app::open_url_in_browser(url)) << url;
    }
    EXPECT_FALSE(fs::exists(record()));
}

TEST_F(OpenUrl, NoChildIsLeftToReap) {
    ASSERT_TRUE(app::open_url_in_browser("https://example.org/"));
    EXPECT_EQ(recorded(), "1\n<https://example.org/>\nclosed\n");
    // The record can be complete while the child is still exiting, so the list is polled. The test
    // itself waits for no child, so the list empties only if the launch left nothing to reap.
    std::string left = children();
    for (int i = 0; i < 1000 && !left.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = children();
    }
    EXPECT_EQ(left, "");
}

// Links reach the launcher only after the scheme check, in normal form.
TEST(OpenExternalUrl, OnlyCheckedLinksReachTheLauncher) {
    struct Case {
        const char* text;
        const char* launched;  // null: refused before the launcher
    };
    // Spaces around the link are trimmed and the scheme is lowercased, but the host keeps its
    // capital. A space inside the link is refused.
    const Case cases[] = {
        {"  HTTPS://Example.org/A ", "https://Example.org/A"},
        {"mailto:a@example.org", "mailto:a@example.org"},
        {"file:///etc/passwd", nullptr},
        {"https://example.org/a b", nullptr},
        {"mailto://x", nullptr},
        {"http:///p", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> launched;
        const bool opened = app::open_external_url_with(c.text, [&launched](const std::string& url) {
            launched.push_back(url);
            return true;
        });
        EXPECT_EQ(opened, c.launched != nullptr);
        EXPECT_EQ(launched, c.launched ? std::vector<std::string>{c.launched} : std::vector<std::string>{});
    }
}

TEST(OpenExternalUrl, TheLaunchersAnswerIsTheResult) {
    EXPECT_FALSE(app::open_external_url_with("https://example.org/", [](const std::string&) { return false; }));
    // An empty launcher counts as a failed launch and doesn't throw bad_function_call.
    EXPECT_FALSE(app::open_external_url_with("https://example.org/", app::UrlLauncher()));
}

TEST_F(OpenUrl, ARefusedLinkStartsNoBrowser) {
    EXPECT_FALSE(app::open_external_url("ftp://example.org/"));
    ASSERT_TRUE(app::open_external_url(" HTTPS://example.org/x "));
    EXPECT_EQ(recorded(), "1\n<https://example.org/x>\nclosed\n");
}

TEST(FeedbackPage, TheFragmentCarriesVersionPlatformAndEdition) {
    const std::string address = app::feedback_page_address("0.1.0-beta.22+g449d9caffe8c", "standard");
    const std::string fragment = "/feedback/#version=0.1.0-beta.22%2Bg449d9caffe8c&platform=linux&edition=standard";
    ASSERT_GE(address.size(), fragment.size());
    EXPECT_EQ(address.substr(address.size() - fragment.size()), fragment);
    EXPECT_TRUE(address.starts_with("https://"));
    // A browser doesn't send the part after # with its request, as it would a query, so the
    // details must not move behind a question mark.
    EXPECT_EQ(address.find('?'), std::string::npos);
    // Only the first plus is escaped.
    EXPECT_NE(app::feedback_page_address("1+a+b", "elk").find("#version=1%2Ba+b&platform=linux&edition=elk"),
              std::string::npos);
    // The test binary has no ELK jar beside it.
    EXPECT_EQ(app::feedback_edition(), "standard");
}

}  // namespace
