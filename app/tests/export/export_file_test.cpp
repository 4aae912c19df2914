/*
 * Checks write_export_file, which returns an empty string on success and an error text otherwise,
 * and check_export_destinations, which judges several paths at once. The tests use real files,
 * links and pipes in a directory of their own, where doc.md plays the document being exported.
 * Besides the returned text they look at what is left on disk: the source intact, no stray files,
 * modes and links kept.
 */
#include "app/export/export_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
namespace ex = app::export_utils;

class ExportFile : public ::testing::Test {
protected:
    // The process id and test name keep runs side by side apart. A directory left by an earlier
    // process with the same id is removed first.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("export-file-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        source_ = p("doc.md");
        std::ofstream(source_) << "source";
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string p(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The mask 07777 drops the file type and keeps the permission, setuid, setgid and sticky bits.
    static unsigned mode_of(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    fs::path dir_;
    std::string source_;
};

TEST_F(ExportFile, RefusesHarmfulDestinations) {
    // The target does not exist, so writing through this link would create nowhere.svg; a check
    // after the loop makes sure that did not happen.
    fs::create_symlink(p("nowhere.svg"), p("dangling.svg"));
    fs::create_symlink(source_, p("source-link.svg"));
    // A hard link has its own path and shares just the inode with the source, so neither comparing
    // paths nor following links can reveal it.
    fs::create_hard_link(source_, p("source-hard.svg"));
    fs::create_directory(p("folder"));
    struct Case {
        std::string destination;
        std::string source;
        std::string error;
    };
    const std::string relative_source = (dir_ / "folder" / ".." / "doc.md").string();
    // Rows that hit the source report the source's spelling, not the destination's. In the
    // doc.md/x.svg row a regular file stands where a directory is needed, so resolving fails;
    // missing/x.svg gets further and fails when the temporary file is created.
    const Case cases[] = {
        {p("dangling.svg"), source_, "Export path is a dangling symbolic link: " + p("dangling.svg")},
        {source_, source_, "Export would overwrite the source: " + source_},
        {relative_source, source_, "Export would overwrite the source: " + source_},
        {p("source-link.svg"), source_, "Export would overwrite the source: " + source_},
        {p("source-hard.svg"), source_, "Export would overwrite the source: " + source_},
        {p("new.svg"), p("new.svg"), "Export would overwrite the source: " + p("new.svg")},  // neither exists
        {p("new.svg"), p("dangling.svg"), "Export path is a dangling symbolic link: " + p("dangling.svg")},
        {p("folder"), source_, "Unsupported export destination: " + p("folder")},
        {"", source_, "Cannot resolve export path : Invalid argument"},
        {p("doc.md/x.svg"), "", "Cannot resolve export path " + p("doc.md/x.svg") + ": Not a directory"},
        {p("missing/x.svg"), source_,
         "Cannot create temporary file for: " + p("missing/x.svg") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ex::write_export_file(c.destination, "<svg/>", c.source), c.error) << c.destination;
    }
    // The refusals must also leave no trace: the source was aimed at directly, by a relative path
    // and through both kinds of link.
    EXPECT_EQ(read(source_), "source");
    EXPECT_FALSE(fs::exists(p("nowhere.svg")));
    EXPECT_FALSE(fs::exists(p("new.svg")));
}

TEST_F(ExportFile, WritesNewAndExistingFiles) {
    // The expected 0644 is 0666 less a mask of 022, so the mask is fixed for this write and then
    // put back, as it belongs to the whole process.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(ex::write_export_file(p("new.svg"), "<svg/>", source_), "");
    ::umask(mask);
    EXPECT_EQ(read(p("new.svg")), "<svg/>");
    EXPECT_EQ(mode_of(p("new.svg")), 0644u);

    std::ofstream(p("old.svg")) << "old";
    fs::permissions(p("old.svg"), static_cast<fs::perms>(0640));
    fs::create_symlink(p("old.svg"), p("link.svg"));
    // Writing through the link must change the file it points to and leave the link in place. The
    // empty content shows that old.svg is really emptied, and its mode 0640 has to survive.
    EXPECT_EQ(ex::write_export_file(p("link.svg"), "", ""), "");
    EXPECT_EQ(read(p("old.svg")), "");
    EXPECT_EQ(mode_of(p("old.svg")), 0640u);
    EXPECT_TRUE(fs::is_symlink(p("link.svg")));
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_FALSE(e.path().filename().string().starts_with(".korvane-save-")) << e.path();
    }
    // A character device is neither a regular file nor a directory, yet it is accepted as a
    // destination.
    EXPECT_EQ(ex::write_export_file("/dev/null", "bytes", source_), "");
}

TEST_F(ExportFile, PipeWithoutReaderIsRefusedUnlessTheCallerWaits) {
    const std::string fifo = p("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing normally blocks until a reader comes, so by default the export
    // returns an error instead of hanging.
    EXPECT_EQ(ex::write_export_file(fifo, "data", source_), "Cannot write export: " + fifo);

    // A reader already there: written in place.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK let the read end open at once without a writer; a plain open would have blocked
    // this thread.
    ASSERT_GE(reader, 0);
    EXPECT_EQ(ex::write_export_file(fifo, "data", source_), "");
    char buffer[16] = {};
    // Four bytes fit in the pipe's buffer, so the write above could finish before anything was
    // read, and one thread is enough.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "data");
    ::close(reader);

    // The command line waits for a reader that comes later.
    std::string received;
    // Reads until end of file, which comes when the writer closes the pipe. Either side may arrive
    // first, and received may be looked at only after the join.
    std::thread later([&] { received = read(fifo); });
    EXPECT_EQ(ex::write_export_file(fifo, "late", source_, ex::PipeReader::wait), "");
    later.join();
    EXPECT_EQ(received, "late");
}

TEST_F(ExportFile, ChecksDestinationsTogether) {
    fs::create_directory(p("folder"));
    fs::create_hard_link(source_, p("alias.md"));
    // a.svg exists, so its hard link b.svg can be found to be the same file. fresh.svg does not
    // exist, so its two spellings have to be matched as paths.
    std::ofstream(p("a.svg")) << "a";
    fs::create_hard_link(p("a.svg"), p("b.svg"));
    struct Case {
        // These views refer to the named strings declared below, which stay alive through the
        // loop.
        std::vector<std::string_view> destinations;
        std::string error;
    };
    const std::string a = p("a.svg"), b = p("b.svg"), folder = p("folder"), alias = p("alias.md"),
                      fresh = p("fresh.svg"), graph = p("graph.json"), fresh_again = (dir_ / "folder/../fresh.svg").string();
    // Empty entries are passed over, and two of them do not count as the same file. When two
    // destinations clash, the message names the later one.
    const Case cases[] = {
        {{"", a, ""}, ""},
        {{a, "", graph}, ""},
        {{a, b}, "Export destinations name the same file: " + b},
        {{fresh, fresh_again}, "Export destinations name the same file: " + fresh_again},
        {{a, folder}, "Export destination is a directory: " + folder},
        {{alias}, "Export would overwrite the source: " + source_},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ex::check_export_destinations(source_, c.destinations), c.error);
    }
    EXPECT_FALSE(fs::exists(fresh));
}

}  // namespace
