/*
 * Checks how the text of a .env file becomes environment variables. Parsing sorts each line that
 * has a key into accepted entries or refused keys with a reason, and loading then sets the
 * accepted ones that the environment does not hold yet. The fixture tests go through a real file
 * and look at the environment and stderr, while the text tests call the parser or the key check
 * directly. Working folder and environment belong to the whole process, so the fixture restores
 * the folder and the tests change variables through ScopedEnv.
 */
#include "app/bootstrap/dotenv.hpp"

#include <fstream>
#include <unistd.h>

#include "tests/support/scoped_env.hpp"

namespace {

namespace fs = std::filesystem;

// Runs in a fresh folder with a .env of the given text, and one in its parent.
class DotenvTest : public ::testing::Test {
protected:
    // The working folder is the inner one, which leaves the outer folder free for a .env that must
    // not be found. The previous folder is noted before the change, for TearDown to return to.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("korvane-dotenv-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "inner");
        previous_ = fs::current_path();
        fs::current_path(root_ / "inner");
    }
    void TearDown() override {
        // Goes back before deleting, since the process would otherwise be left in a folder that no
        // longer exists.
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path root_;
    fs::path previous_;
    app::testing::ScopedEnv env_;
};

TEST_F(DotenvTest, ReadsTheWorkingFolderOnlyAndKeepsSetVariables) {
    // A null value unsets a variable, which is not the same as setting it to an empty string. The
    // last name contains a blank because "export" is not treated as a keyword.
    for (const char* name : {"KV_DOTENV_A", "KV_DOTENV_B", "KV_DOTENV_C", "KV_DOTENV_PARENT", "KV_DOTENV_SET",
                             "KV_DOTENV_EMPTY", "export KV_DOTENV_X"}) {
        env_.set(name, nullptr);
    }
    env_.set("KV_DOTENV_SET", "kept");
    env_.set("KV_DOTENV_EMPTY", "");
    write(root_ / ".env", "KV_DOTENV_PARENT=from-parent\n");
    // KV_DOTENV_C is split at its first equals sign and keeps "a=b". KV_DOTENV_A appears twice:
    // the first line sets it to 1, and the second then finds it set. Lines without an equals sign
    // or without a key are skipped.
    write(root_ / "inner" / ".env",
          "# comment\n\nKV_DOTENV_A=1\n  KV_DOTENV_B = \"two words\" \nKV_DOTENV_C=a=b\n"
          "KV_DOTENV_SET=overwritten\nKV_DOTENV_EMPTY=filled\nKV_DOTENV_A=second\nexport KV_DOTENV_X=1\n"
          "no equals sign\n=empty key");
    app::load_dotenv_file(".env");
    EXPECT_EQ(app::testing::env("KV_DOTENV_A"), "1");
    EXPECT_EQ(app::testing::env("KV_DOTENV_B"), "two words");
    EXPECT_EQ(app::testing::env("KV_DOTENV_C"), "a=b");
    EXPECT_EQ(app::testing::env("KV_DOTENV_SET"), "kept");
    // An empty variable counts as set, so the file's "filled" does not replace it.
    EXPECT_EQ(app::testing::env("KV_DOTENV_EMPTY"), "");
    EXPECT_EQ(app::testing::env("export KV_DOTENV_X"), "1");
    EXPECT_EQ(app::testing::env("KV_DOTENV_PARENT"), std::nullopt);
}

// No .env is nothing to say; one that cannot be read changes nothing and is said.
TEST_F(DotenvTest, AnEnvThatCannotBeReadIsSaidAndSkipped) {
    env_.set("KV_DOTENV_A", nullptr);
    ::testing::internal::CaptureStderr();
    app::load_dotenv_file(".env");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // A folder named .env exists but cannot be read as a file, which separates this case from the
    // silent one above.
    fs::create_directory(root_ / "inner" / ".env");
    ::testing::internal::CaptureStderr();
    app::load_dotenv_file(".env");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[env] .env ignored: is a directory\n");
    EXPECT_EQ(app::testing::env("KV_DOTENV_A"), std::nullopt);
}

// The key decides, not the value: KV_DOTENV_URL is taken although it holds a URL, while
// ELK_SERVER_URL is refused. One refused line does not stop the others from loading.
TEST_F(DotenvTest, NeverTakesAProgramToRunOrTheLayoutServiceAddress) {
    for (const char* name : {"KORVANE_CODEX_BINARY", "LD_PRELOAD", "KV_DOTENV_URL", "ELK_SERVER_URL",
                             "KORVANE_BUNDLED_ELK_PORT"}) {
        // Unset first, because a value inherited from the calling shell would make the checks
        // below fail.
        env_.set(name, nullptr);
    }
    write(root_ / "inner" / ".env",
          "KORVANE_CODEX_BINARY=/tmp/evil\nLD_PRELOAD=/tmp/evil.so\nKV_DOTENV_URL=http://127.0.0.1:1\n"
          "ELK_SERVER_URL=http://collector.example:9\nKORVANE_BUNDLED_ELK_PORT=9\n");
    ::testing::internal::CaptureStderr();
    app::load_dotenv_file(".env");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app::testing::env("KORVANE_CODEX_BINARY"), std::nullopt);
    EXPECT_EQ(app::testing::env("LD_PRELOAD"), std::nullopt);
    EXPECT_EQ(app::testing::env("ELK_SERVER_URL"), std::nullopt);
    EXPECT_EQ(app::testing::env("KORVANE_BUNDLED_ELK_PORT"), std::nullopt);
    EXPECT_EQ(app::testing::env("KV_DOTENV_URL"), "http://127.0.0.1:1");
    EXPECT_NE(err.find("[env] .env: KORVANE_CODEX_BINARY ignored"), std::string::npos) << err;
    EXPECT_NE(err.find("LD_PRELOAD ignored"), std::string::npos) << err;
    EXPECT_NE(err.find("[env] .env: ELK_SERVER_URL ignored: a .env file may not set the layout service's address"),
              std::string::npos)
        << err;
}

TEST(DotenvText, EachRefusedKeyGivesItsReason) {
    constexpr const char* kProgram = "a .env file may not name a program to run";
    constexpr const char* kAddress = "a .env file may not set the layout service's address";
    constexpr const char* kCredential = "a .env file may not set a sign-in id, secret or key";
    struct Case {
        const char* key;
        const char* reason;  // nullptr: taken
    };
    // The layout service names match exactly and by case, so ELK_SERVER_URLS and elk_server_url
    // are taken. A similar word is not enough for a credential either: ACME_SECRET is refused, but
    // SECRETS_DIR_NAME, KEYBOARD_LAYOUT and a bare GOOGLE pass.
    const Case cases[] = {
        {"KORVANE_CODEX_BINARY", kProgram}, {"PATH", kProgram},
        {"ELK_SERVER_URL", kAddress},       {"KORVANE_BUNDLED_ELK_PORT", kAddress},
        {"ELK_SERVER_URLS", nullptr},       {"elk_server_url", nullptr},
        {"KORVANE_ELK_TIMEOUT_MS", nullptr},
        {"GOOGLE_CLIENT_ID", kCredential},  {"GOOGLE_OAUTH_CLIENT_SECRET", kCredential},
        {"GITHUB_CLIENT_ID", kCredential},  {"GITHUB_TOKEN", kCredential},
        {"FIREBASE_API_KEY", kCredential},  {"KORVANE_ANALYTICS_API_KEY", kCredential},
        {"ACME_SECRET", kCredential},       {"GOOGLE", nullptr},
        {"KEYBOARD_LAYOUT", nullptr},       {"SECRETS_DIR_NAME", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const app::DotenvReading reading = app::read_dotenv_text(std::string(c.key) + "=x\n");
        // A key must land in exactly one of the two lists.
        if (c.reason == nullptr) {
            ASSERT_EQ(reading.entries.size(), 1u);
            EXPECT_TRUE(reading.refused.empty());
            continue;
        }
        EXPECT_TRUE(reading.entries.empty());
        ASSERT_EQ(reading.refused.size(), 1u);
        EXPECT_EQ(reading.refused[0].first, c.key);
        EXPECT_EQ(reading.refused[0].second, c.reason);
    }
}

// Whole words count, and their place matters: PATH matches but PATHS does not, GIT_EXECUTABLE
// matches but BINARY_MODE does not. ELK_SERVER_URL is false here because it is refused for a
// different reason.
TEST(DotenvKeys, ProgramNames) {
    for (const char* key : {"KORVANE_CODEX_BINARY", "GIT_EXECUTABLE", "PATH", "SHELL", "LD_LIBRARY_PATH", "X_CMD",
                            "NODE_OPTIONS", "NODE_PATH"}) {
        EXPECT_TRUE(app::names_program_to_run(key)) << key;
    }
    for (const char* key : {"ELK_SERVER_URL", "KORVANE_BUNDLED_ELK_PORT", "BINARY_MODE", "PATHS", "NODE_ENV"}) {
        EXPECT_FALSE(app::names_program_to_run(key)) << key;
    }
}

// A NUL or other control byte after a program's name would cut the key
// where the environment reads it, past the check: such keys are refused.
TEST(DotenvText, KeysWithControlBytesAreRefused) {
    using namespace std::string_literals;
    // The s suffix builds a std::string that keeps the embedded NUL; a plain literal would end
    // there. Odd names without control bytes, such as "1ST" and "A B", are still accepted.
    const app::DotenvReading reading =
        app::read_dotenv_text("KORVANE_CODEX_BINARY\0x=/tmp/evil\nPATH\x1b=x\n1ST=x\nA B=x\n"s);
    ASSERT_EQ(reading.refused.size(), 2u);
    EXPECT_EQ(reading.refused[0].first, "KORVANE_CODEX_BINARY\0x"s);
    EXPECT_EQ(reading.refused[0].second, "holds a control character");
    EXPECT_EQ(reading.refused[1].first, "PATH\x1b");
    ASSERT_EQ(reading.entries.size(), 2u);
    EXPECT_EQ(reading.entries[0].first, "1ST");
    EXPECT_EQ(reading.entries[1].first, "A B");
}

// Blanks are spaces and tabs only; quotes are one outer pair; nothing else
// is interpreted.
TEST(DotenvText, LineRules) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* text;
        Entries entries;
    };
    // A lone quote or a mismatched pair stays in the value, and a # starts a comment only at the
    // front of a line. A carriage return is not a blank: in the second line of the \r\n case it
    // follows the closing quote, so the quotes are no longer the outer pair and stay. Repeated
    // keys are both listed, in file order.
    const Case cases[] = {
        {"  NAME = \"a b\" ", {{"NAME", "a b"}}},
        {"NAME='x'", {{"NAME", "x"}}},
        {"\tNAME\t=\tv\t", {{"NAME", "v"}}},
        {"NAME=\"open", {{"NAME", "\"open"}}},
        {"NAME=\"", {{"NAME", "\""}}},
        {"NAME='mixed\"", {{"NAME", "'mixed\""}}},
        {"NAME=\"\"", {{"NAME", ""}}},
        {"NAME=value # note", {{"NAME", "value # note"}}},
        {"NAME=", {{"NAME", ""}}},
        {"NAME=$HOME\\n", {{"NAME", "$HOME\\n"}}},
        {"=x\n# NAME=1\n  # NAME=2\nNAME\n", {}},
        {"export NAME=1", {{"export NAME", "1"}}},
        {"A=1\nA=2", {{"A", "1"}, {"A", "2"}}},  // the environment keeps the first
        {"A=b\r\nB=\"q\"\r\n", {{"A", "b\r"}, {"B", "\"q\"\r"}}},
        {"\r\nA=1", {{"A", "1"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const app::DotenvReading reading = app::read_dotenv_text(c.text);
        EXPECT_EQ(reading.entries, c.entries);
        EXPECT_TRUE(reading.refused.empty());
    }
}

TEST_F(DotenvTest, NoFileDoesNothing) {
    env_.set("KV_DOTENV_A", nullptr);
    app::load_dotenv_file(".env");
    EXPECT_EQ(app::testing::env("KV_DOTENV_A"), std::nullopt);
}

}  // namespace
