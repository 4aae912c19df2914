/*
 * Tests the file dialog's model without any UI: the formatting and path helpers first, then the
 * state object against an in-memory file system. reload() fetches the listing of `current_dir`,
 * and rebuild_entries() derives the visible rows from it by filtering and sorting. Changing a
 * sort, filter or mode field has no effect until one of the two runs. The selection holds indices
 * into those rows, so a rebuild has to carry it over, and the result paths are made from it.
 */
#include "ui2/components/file_dialog_model.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "fake_file_system.hpp"

namespace {

using ui2::FileDialogMode;
using ui2::FileDialogSortColumn;
using ui2::FileDialogState;
using ui2_test::dir_entry;
using ui2_test::file_entry;
using Strings = std::vector<std::string>;

Strings names(const FileDialogState& s) {
    Strings out;
    for (const auto& e : s.entries) out.push_back(e.name);
    return out;
}

// Keeps the order in which entries were selected. Indices are not checked, so each must lie within
// `entries`.
Strings selected_names(const FileDialogState& s) {
    Strings out;
    for (int32_t i : s.selection) out.push_back(s.entries[static_cast<std::size_t>(i)].name);
    return out;
}

class FileDialogModelTest : public ::testing::Test {
protected:
    // The directory mixes upper and lower case, a nameless file, a hidden file and two files of
    // size 20, which give the sort and filter tests their edge cases.
    FileDialogModelTest() {
        fs.add_dir("/d", {dir_entry("Docs"), dir_entry("src"), file_entry("", 7), file_entry(".hidden", 5),
                          file_entry("README.MD", 30), file_entry("a.md", 20), file_entry("b.md", 10),
                          file_entry("c.txt", 20)});
        s.current_dir = "/d";
    }
    // Lists the directory with the settings made so far, so tests that set `show_hidden` first see
    // it applied.
    FileDialogState& loaded() {
        s.reload(fs);
        return s;
    }

    ui2_test::FakeFileSystem fs;
    FileDialogState s;
};

// Division drops the fraction: 1536 bytes are 1.5 KB and show as "1 KB". Empty files and
// directories show no size at all.
TEST(FileDialogFormat, SizesTruncateToTheirUnit) {
    const struct {
        uint64_t bytes;
        bool directory;
        const char* text;
    } cases[] = {
        {0, false, ""},          {1, false, "1 B"},          {1023, false, "1023 B"},
        {1024, false, "1 KB"},   {1536, false, "1 KB"},      {1048575, false, "1023 KB"},
        {1048576, false, "1 MB"}, {1073741823, false, "1023 MB"}, {1073741824, false, "1 GB"},
        {5368709120ull, false, "5 GB"}, {4096, true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ui2::format_file_size(c.bytes, c.directory), c.text) << c.bytes;
}

TEST(FileDialogFormat, DatesAreLocalDays) {
    const char* old = std::getenv("TZ");
    // Copied into a string because the pointer from getenv() may no longer be valid once setenv()
    // has changed the variable.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ here; without the call the dates could still use the old
    // zone.
    tzset();
    // A time of 0 counts as no date and gives an empty text, not 1970-01-01.
    EXPECT_EQ(ui2::format_file_date(0), "");
    EXPECT_EQ(ui2::format_file_date(86400 * 365), "1971-01-01");
    EXPECT_EQ(ui2::format_file_date(1700000000), "2023-11-14");
    // POSIX zone strings count westward, so -9 means ahead of UTC. 1700000000 is 22:13 UTC on the
    // 14th, hence 07:13 on the 15th here.
    setenv("TZ", "JST-9", 1);  // nine hours ahead: the late evening is the next day
    tzset();
    EXPECT_EQ(ui2::format_file_date(1700000000), "2023-11-15");
    EXPECT_EQ(ui2::format_file_date(86400 - 3600), "1970-01-02");
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(FileDialogPath, SegmentsAndTheirTargets) {
    const struct {
        const char* path;
        Strings labels;
    } cases[] = {
        {"/data/share/doc", {"/", "data", "share", "doc"}},
        {"/a//b/", {"/", "a", "b"}},
        {"/", {"/"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto items = ui2::split_path_segments(c.path);
        Strings labels;
        for (std::size_t i = 0; i < items.size(); ++i) {
            labels.push_back(items[i].label);
            // The last segment is the directory already shown, so it alone cannot be clicked.
            EXPECT_EQ(items[i].clickable, i + 1 < items.size()) << c.path << " segment " << i;
        }
        EXPECT_EQ(labels, c.labels) << c.path;
    }
    // Index 0 is the root and each further index adds one segment, joined again without doubled
    // slashes: "/a//b/" gives "/a/b". An index outside the segments returns the path as given.
    EXPECT_EQ(ui2::breadcrumb_target("/data/share/doc", 0), "/");
    EXPECT_EQ(ui2::breadcrumb_target("/data/share/doc", 1), "/data");
    EXPECT_EQ(ui2::breadcrumb_target("/a//b/", 2), "/a/b");
    EXPECT_EQ(ui2::breadcrumb_target("/data/share/doc", 4), "/data/share/doc");
    EXPECT_EQ(ui2::breadcrumb_target("/data/share/doc", -1), "/data/share/doc");

    EXPECT_EQ(ui2::join_path("/d", "x"), "/d/x");
    EXPECT_EQ(ui2::join_path("/", "x"), "/x");
    EXPECT_EQ(ui2::join_path("/d/", "x"), "/d/x");
    EXPECT_EQ(ui2::parent_directory("/a/b"), "/a");
    EXPECT_EQ(ui2::parent_directory("/a/b/"), "/a");
    EXPECT_EQ(ui2::parent_directory("/a"), "/");
    EXPECT_EQ(ui2::parent_directory("/"), "/");
}

TEST_F(FileDialogModelTest, FoldersFirstNamesByteWiseHiddenAndEmptyNames) {
    // Names compare by byte, so capitals come before small letters and the empty name comes first.
    // A nameless file is not treated as hidden.
    EXPECT_EQ(names(loaded()), (Strings{"Docs", "src", "", "README.MD", "a.md", "b.md", "c.txt"}));
    s.show_hidden = true;
    s.rebuild_entries();
    EXPECT_EQ(names(s), (Strings{"Docs", "src", "", ".hidden", "README.MD", "a.md", "b.md", "c.txt"}));
}

// Direction applies within folders and within files, never across the two. Only sorting by name
// reverses the folders; by size they stay in ascending name order.
TEST_F(FileDialogModelTest, SortColumnsKeepFoldersFirstAndTiesInNameOrder) {
    loaded();
    const struct {
        FileDialogSortColumn column;
        bool ascending;
        Strings order;
    } cases[] = {
        {FileDialogSortColumn::Name, false, {"src", "Docs", "c.txt", "b.md", "a.md", "README.MD", ""}},
        {FileDialogSortColumn::Size, true, {"Docs", "src", "", "b.md", "a.md", "c.txt", "README.MD"}},
        {FileDialogSortColumn::Size, false, {"Docs", "src", "README.MD", "a.md", "c.txt", "b.md", ""}},
    };
    for (const auto& c : cases) {
        s.sort_column = c.column;
        s.sort_ascending = c.ascending;
        s.rebuild_entries();
        EXPECT_EQ(names(s), c.order) << static_cast<int>(c.column) << " " << c.ascending;
    }

    // A listing in no order: equal sizes and dates still come in name order.
    fs.add_dir("/mixed", {file_entry("z", 1, 5), dir_entry("y"), file_entry("m", 1, 5), dir_entry("b"),
                          file_entry("a", 1, 5)});
    // Reloaded for each combination, so every sort starts from the unordered listing and not from
    // an earlier result.
    s.current_dir = "/mixed";
    for (const FileDialogSortColumn column : {FileDialogSortColumn::Size, FileDialogSortColumn::Date}) {
        for (const bool ascending : {true, false}) {
            s.sort_column = column;
            s.sort_ascending = ascending;
            s.reload(fs);
            EXPECT_EQ(names(s), (Strings{"b", "y", "a", "m", "z"})) << static_cast<int>(column) << " " << ascending;
        }
    }
}

TEST_F(FileDialogModelTest, FiltersAreCaseSensitiveAndOutOfRangeMeansEverything) {
    // The ".md" filter leaves out "README.MD" because case counts. Folders pass any filter, and an
    // empty suffix or an index outside the list lets every file through.
    s.filters = {{"Markdown", ".md"}, {"All", ""}};
    const struct {
        int32_t active;
        Strings order;
    } cases[] = {
        {0, {"Docs", "src", "a.md", "b.md"}},
        {1, {"Docs", "src", "", "README.MD", "a.md", "b.md", "c.txt"}},
        {-1, {"Docs", "src", "", "README.MD", "a.md", "b.md", "c.txt"}},
        {2, {"Docs", "src", "", "README.MD", "a.md", "b.md", "c.txt"}},
    };
    loaded();
    for (const auto& c : cases) {
        s.active_filter = c.active;
        s.rebuild_entries();
        EXPECT_EQ(names(s), c.order) << c.active;
    }
    // This mode leaves only folders, even under the filter that accepts everything.
    s.mode = FileDialogMode::SelectFolder;
    s.active_filter = 1;
    s.rebuild_entries();
    EXPECT_EQ(names(s), (Strings{"Docs", "src"}));
}

TEST_F(FileDialogModelTest, ShiftSelectsARangeCtrlToggles) {
    fs.add_dir("/n", {file_entry("0"), file_entry("1"), file_entry("2"), file_entry("3"), file_entry("4"),
                      file_entry("5"), file_entry("6"), file_entry("7"), file_entry("8")});
    s.current_dir = "/n";
    loaded();
    // The second argument is Ctrl and the third Shift. The plain click on 7 sets the anchor, and
    // Shift on 3 selects from there in ascending order.
    s.select(7, false, false);
    s.select(3, false, true);
    EXPECT_EQ(s.selection, (std::vector<int32_t>{3, 4, 5, 6, 7}));
    s.select(5, true, false);
    EXPECT_EQ(s.selection, (std::vector<int32_t>{3, 4, 6, 7}));
    // Ctrl on an unselected row appends it, so the selection keeps click order and is not sorted.
    s.select(1, true, false);
    EXPECT_EQ(s.selection, (std::vector<int32_t>{3, 4, 6, 7, 1}));
    // There are nine rows, so 9 is just past the end. Even a plain click there must not clear the
    // selection.
    s.select(9, false, false);
    s.select(-1, true, false);
    EXPECT_EQ(s.selection.size(), 5u) << "out of range changes nothing";
    s.select(2, false, false);
    EXPECT_EQ(s.selection, (std::vector<int32_t>{2}));
}

TEST_F(FileDialogModelTest, SelectionFollowsItsEntriesThroughSortFilterAndHiddenToggles) {
    s.show_hidden = true;
    loaded();
    // With hidden files shown the rows are Docs, src, the nameless file, .hidden, README.MD, a.md,
    // b.md and c.txt, numbered from 0.
    s.select(4, false, false);  // README.MD
    s.select(7, true, false);   // c.txt
    s.select(3, true, false);   // .hidden
    ASSERT_EQ(selected_names(s), (Strings{"README.MD", "c.txt", ".hidden"}));

    s.sort_ascending = false;
    // Sorting gives the entries new indices, so the selection is mapped to them by entry. True
    // reports that it changed, even though the names are the same.
    EXPECT_TRUE(s.rebuild_entries());
    EXPECT_EQ(selected_names(s), (Strings{"README.MD", "c.txt", ".hidden"}));

    s.show_hidden = false;
    EXPECT_TRUE(s.rebuild_entries());
    EXPECT_EQ(selected_names(s), (Strings{"README.MD", "c.txt"})) << "a vanished entry drops out";

    s.filters = {{"Text", ".txt"}};
    EXPECT_TRUE(s.rebuild_entries());
    EXPECT_EQ(selected_names(s), (Strings{"c.txt"}));
    EXPECT_EQ(ui2::internal::file_dialog_result_path(s), "/d/c.txt");
    EXPECT_FALSE(s.rebuild_entries()) << "nothing moved";
}

TEST_F(FileDialogModelTest, HistoryIsBoundedAndForwardClearsOnNavigation) {
    s.reset_history("/d");
    // The stack includes the current directory. The opening one and 100 visits make 101 entries,
    // one over the bound, so the oldest drops out. The visited paths do not exist, which does not
    // stop navigation.
    for (int i = 0; i < 100; ++i) s.navigate_to("/p" + std::to_string(i), fs);
    EXPECT_EQ(s.back_stack.size(), 100u);
    EXPECT_EQ(s.back_stack.front(), "/p0") << "the opening directory dropped out";
    EXPECT_EQ(s.current_dir, "/p99");

    FileDialogState h;
    h.current_dir = "/d";
    h.reset_history("/d");
    // Only the current directory is on the stack, so there is nothing to go back to.
    h.go_back(fs);
    EXPECT_EQ(h.current_dir, "/d");
    h.navigate_to("/d/src", fs);
    h.select(0, false, false);
    h.go_back(fs);
    EXPECT_EQ(h.current_dir, "/d");
    EXPECT_TRUE(h.can_go_forward());
    h.go_forward(fs);
    EXPECT_EQ(h.current_dir, "/d/src");
    h.go_back(fs);
    h.navigate_to("/other", fs);
    EXPECT_FALSE(h.can_go_forward());
    EXPECT_TRUE(h.selection.empty());

    FileDialogState root;
    root.current_dir = "/";
    root.reset_history("/");
    // The root is its own parent, and going up from it must not add a history entry.
    root.go_up(fs);
    EXPECT_EQ(root.current_dir, "/");
    EXPECT_EQ(root.back_stack.size(), 1u);
    h.go_up(fs);
    EXPECT_EQ(h.current_dir, "/");
}

TEST_F(FileDialogModelTest, ResultPathsByMode) {
    loaded();
    s.mode = FileDialogMode::Save;
    s.filters = {{"YAML", ".yaml"}};
    const struct {
        const char* name;
        // The filter's suffix is added only when the name lacks it. An empty name gives no path,
        // so nothing can be saved under a bare ".yaml".
        const char* path;
    } saves[] = {{"diagram", "/d/diagram.yaml"}, {"diagram.yaml", "/d/diagram.yaml"}, {"", ""}};
    for (const auto& c : saves) {
        s.file_name = c.name;
        EXPECT_EQ(ui2::internal::file_dialog_result_path(s), c.path) << c.name;
        EXPECT_EQ(ui2::internal::file_dialog_selected_paths(s).size(), c.path[0] ? 1u : 0u);
    }

    s.mode = FileDialogMode::SelectFolder;
    s.rebuild_entries();
    EXPECT_EQ(ui2::internal::file_dialog_result_path(s), "/d") << "nothing selected: the folder itself";
    s.select(1, false, false);
    EXPECT_EQ(ui2::internal::file_dialog_result_path(s), "/d/src");

    s.mode = FileDialogMode::Open;
    s.filters.clear();
    s.rebuild_entries();
    // Set directly, without select(). In Open mode folders are not results, so two selected
    // folders give no path.
    s.selection = {0, 1};
    EXPECT_EQ(ui2::internal::file_dialog_result_path(s), "");
    EXPECT_TRUE(ui2::internal::file_dialog_selected_paths(s).empty()) << "only folders selected";
    // Index 0 is a folder and 40 is past the end, so both are skipped. The rest keep selection
    // order, and the single result is the first of them, c.txt.
    s.selection = {6, 0, 4, 5, 40};
    EXPECT_EQ(ui2::internal::file_dialog_result_path(s), "/d/c.txt");
    EXPECT_EQ(ui2::internal::file_dialog_selected_paths(s), (Strings{"/d/c.txt", "/d/a.md", "/d/b.md"}));
}

TEST_F(FileDialogModelTest, AFailedListingSaysWhy) {
    fs.fail_dir("/locked", ui2::fs::FsStatus::IoError, "Permission denied: /locked");
    const struct {
        const char* dir;
        const char* error;
    } cases[] = {
        {"/missing", "Directory not found: /missing"},
        {"/locked", "Permission denied: /locked"},
        {"/d", ""},
    };
    for (const auto& c : cases) {
        s.current_dir = c.dir;
        s.reload(fs);
        EXPECT_EQ(s.listing_error, c.error) << c.dir;
        EXPECT_EQ(s.entries.empty(), c.error[0] != '\0');
    }
    s.bookmarks.clear();
    s.add_bookmark("/x", "X");
    s.add_bookmark("/y", "Y");
    // Index 5 does not exist and is ignored; removing 0 then leaves "Y". The path is passed first
    // but stored second, after the label.
    s.remove_bookmark(5);
    s.remove_bookmark(0);
    ASSERT_EQ(s.bookmarks.size(), 1u);
    EXPECT_EQ(s.bookmarks[0], (std::pair<std::string, std::string>{"Y", "/y"}));
}

// Without a home directory there is nothing to build paths from, so the list is empty.
TEST(FileDialogQuickAccess, EntriesUnderHomeAndNoneWithout) {
    EXPECT_TRUE(ui2::quick_access_entries("").empty());
    const auto entries = ui2::quick_access_entries("/home/u");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"Desktop", "/home/u/Desktop"}));
}

}  // namespace
