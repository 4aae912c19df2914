/*
 * Checks the list of recent projects, its JSON text and the file that holds it. Parsing and
 * writing are tested on plain strings first, then the list on a storage in memory, then the file
 * storage on a real folder. Entries count as the same project by their path, not by id or name. A
 * text that cannot be read or written as a whole yields nullopt, which the loading side turns into
 * an empty list and the saving side into an untouched file.
 */
#include "app/desktop/recent_projects.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "util/read_whole_file.hpp"

namespace {

using app::project::RecentProject;
using Entries = std::vector<RecentProject>;
namespace project = app::project;

// Load repeats the constructor's entries and is not affected by save, which copies to the caller's
// variable if there is one. That variable must outlive the storage.
class MemoryStorage final : public project::IRecentProjectsStorage {
public:
    explicit MemoryStorage(Entries stored, Entries* saved = nullptr) : stored_(std::move(stored)), saved_(saved) {}
    Entries load() const override { return stored_; }
    void save(const Entries& entries) override {
        if (saved_) *saved_ = entries;
    }

private:
    Entries stored_;
    Entries* saved_;
};

// p("a") is {"id-a", "Name a", "/projects/a"}.
RecentProject p(const std::string& n) { return {"id-" + n, "Name " + n, "/projects/" + n}; }

TEST(RecentProjectsJson, ReadsWhatItCanAndRejectsWholeFilesOtherwise) {
    struct Case {
        const char* name;
        std::string text;
        // An empty list differs from none: the text was readable but gave no entries, as with an
        // object at the top level.
        std::optional<Entries> entries;  // none: rejected
    };
    // Two kinds of bad input are told apart. An array element that is no object, or an object
    // without a usable id, is skipped and its neighbours load. A member of the wrong type, such as
    // a number as id, or text that is not strict JSON rejects everything, even the good entries
    // before it.
    const Case cases[] = {
        {"array of a number, a string and one object", R"([1,"s",{"id":"a","name":"A","path":"/a"}])",
         Entries{{"a", "A", "/a"}}},
        {"missing name and path load empty, other members are ignored",
         R"([ {"path":"/b", "x":[1], "id":"b"}, {"id":"c"} ])", Entries{{"b", "", "/b"}, {"c", "", ""}}},
        {"no id or an empty id is skipped", R"([{"name":"n"},{"id":"","path":"/e"},{"id":"k"}])",
         Entries{{"k", "", ""}}},
        {"duplicate paths are kept", R"([{"id":"1","path":"/d"},{"id":"2","path":"/d"}])",
         Entries{{"1", "", "/d"}, {"2", "", "/d"}}},
        {"byte order mark", "\xEF\xBB\xBF[{\"id\":\"a\"}]", Entries{{"a", "", ""}}},
        {"an object at the top level", R"({"id":"a"})", Entries{}},
        {"a number as id", R"([{"id":"a"},{"id":5}])", std::nullopt},
        {"a null path", R"([{"id":"a","path":null}])", std::nullopt},
        {"an empty file", "", std::nullopt},
        {"a trailing comma", R"([{"id":"a"},])", std::nullopt},
        {"a comment", "[/* c */{\"id\":\"a\"}]", std::nullopt},
        {"text after the value", R"([{"id":"a"}] x)", std::nullopt},
        {"bytes that are not UTF-8", "[{\"id\":\"a\xFF\"}]", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(project::parse_recent_projects_json(c.text), c.entries);
        // The second function hides the difference: a rejected text comes out as an empty list.
        EXPECT_EQ(project::recent_projects_from_json(c.text), c.entries.value_or(Entries{}));
    }
}

// Members come in the order id, name, path without spaces. Quotes and newlines are escaped, while
// other UTF-8 text stays as raw bytes.
TEST(RecentProjectsJson, WritesCompactOrderedUtf8) {
    EXPECT_EQ(project::recent_projects_to_json({}), "[]");
    EXPECT_EQ(project::recent_projects_to_json({{"i\"d", "N\xC3\xA4me\n", "/p"}}),
              "[{\"id\":\"i\\\"d\",\"name\":\"N\xC3\xA4me\\n\",\"path\":\"/p\"}]");
    EXPECT_EQ(project::recent_projects_to_json({{"a", "\xFF", "/p"}}), std::nullopt) << "not UTF-8: nothing to write";
}

TEST(RecentProjectsList, AddMovesToTheFrontAndCutsAtCapacity) {
    Entries saved;
    // The second entry shares its path with p("b") but has another id and name, which shows that
    // add compares paths.
    project::RecentProjectsList list(3, std::make_unique<MemoryStorage>(
                                             Entries{p("a"), {"old", "Old", "/projects/b"}, p("c"), p("b")}, &saved));
    list.reload();
    EXPECT_EQ(list.entries().size(), 4u) << "a longer stored list is kept until the next add";
    // The "old" entry is the first with this path and is taken out, giving b, a, c, b. The cut to
    // three then drops the last b.
    list.add(p("b"));
    EXPECT_EQ(list.entries(), (Entries{p("b"), p("a"), p("c")})) << "only the first entry of the path goes";
    list.add(list.entries()[2]);
    EXPECT_EQ(list.entries(), (Entries{p("c"), p("b"), p("a")})) << "an entry of the list itself can be added";
    list.add(p("d"));
    EXPECT_EQ(list.entries(), (Entries{p("d"), p("c"), p("b")}));
    EXPECT_EQ(list.project_ids(), (std::vector<std::string>{"id-d", "id-c", "id-b"}));
    EXPECT_TRUE(saved.empty()) << "nothing saves before save";
    list.save();
    EXPECT_EQ(saved, list.entries());
}

// Unlike add, which takes out one entry, this removes both copies of the path. The result tells
// whether something was removed; the comparison is case-sensitive and an empty path matches
// nothing here.
TEST(RecentProjectsList, RemoveByPathTakesEveryEntryOfThePath) {
    project::RecentProjectsList list(10, std::make_unique<MemoryStorage>(Entries{p("a"), p("b"), p("a")}));
    list.reload();
    EXPECT_TRUE(list.remove_by_path("/projects/a"));
    EXPECT_EQ(list.entries(), (Entries{p("b")}));
    EXPECT_FALSE(list.remove_by_path("/projects/A"));
    EXPECT_FALSE(list.remove_by_path(""));
}

TEST(RecentProjectsFile, SavesIntoAMissingFolderAndLoadsBack) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvane-recent-projects-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so that the first load finds
    // no file.
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "settings" / "recent-projects.json").string();
    project::FileRecentProjectsStorage storage(path);
    EXPECT_TRUE(storage.load().empty()) << "no file: no entries";
    storage.save({p("a"), p("b")});
    EXPECT_EQ(storage.load(), (Entries{p("a"), p("b")}));
    // The name is not UTF-8, so there is no JSON text to write and the two earlier entries must
    // survive.
    storage.save({{"x", "\xFF", "/x"}});
    EXPECT_EQ(storage.load(), (Entries{p("a"), p("b")})) << "an entry that cannot be written leaves the file";
    std::filesystem::remove_all(dir);
}

}  // namespace
