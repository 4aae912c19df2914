/*
 * Checks which files an include line may reach from the document that contains it. The reader is
 * made from a host and called with the target and the including path; the scope of that document,
 * a project, a shared set or neither, decides how far the target may go. An empty result stands
 * for a refusal and for a missing file alike. File texts are held in memory, while the link test
 * also needs real folders.
 */
#include "app/reading/include_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/project/project_file_store.hpp"
#include "memory_files.hpp"

namespace app {
namespace {

using reading_test::host_with;
using reading_test::MemoryFiles;

// Files that must stay out of reach, such as other.puml, /etc/hosts and set/two.puml, are listed
// too; without them a refusal could not be told from a file that does not exist.
const std::map<std::string, std::string> kFiles{
    {"proj/lib/acme-lib/c4/base.puml", "base"},
    {"proj/lib/pkg/a.puml", "lib a"},
    {"proj/docs/Acme/x.puml", "upper"},
    {"proj/docs/shared/flows.puml", "beside"},
    {"proj/docs/-x/y.puml", "dash"},
    {"proj/docs/x.puml", "rooted"},
    {"proj/shared.puml", "project top"},
    {"proj/y.puml", "climbed"},
    {"other.puml", "outside"},
    {"/etc/hosts", "secret"},
    {"/x.puml", "root file"},
    {"docs/b.puml", "b"},
    {"docs/sub/c.puml", "c"},
    {"secret.txt", "secret"},
    {"set/one.puml", "one"},
    {"set/two.puml", "two"},
};

enum class Scope { none, project, shared };

struct ResolveCase {
    const char* name;
    Scope scope;
    const char* including;
    const char* target;
    const char* expected;  // null: no result
};

class IncludeReaderResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(IncludeReaderResolve, ResolvesOnlyWhatTheDocumentMayReach) {
    const ResolveCase& c = GetParam();
    ReadingHost host = host_with(kFiles);
    // With Scope::none neither root is set, and the folder of the including document is the limit.
    if (c.scope == Scope::project) host.project_root = "proj";
    if (c.scope == Scope::shared) {
        // Membership goes by the list, not by the folder: set/two.puml is under the same root but
        // not in shared_files, so it cannot be included.
        host.shared_root = "set";
        host.shared_files = {"set/one.puml"};
    }
    const auto reader = make_include_reader(host);
    ASSERT_TRUE(reader);
    const auto file = reader(c.target, c.including);
    if (c.expected == nullptr) {
        // The name is read only when the check fails, and then file has a value.
        EXPECT_FALSE(file.has_value()) << file->name;
    } else {
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->name, c.expected);
        EXPECT_EQ(file->text, kFiles.at(c.expected));
    }
}

// In a project, a lower-case first part names a package below proj/lib. shared/flows.puml is not
// found there and falls back to the including folder, while Acme and -x do not qualify as
// packages. x/../../y.puml has an unsafe rest, so it is tried from proj/docs and becomes
// proj/y.puml. Without a scope, ../docs/b.puml is refused although it would end at docs/b.puml,
// because it leaves the folder on the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeReaderResolve,
    ::testing::Values(
        ResolveCase{"library", Scope::project, "proj/docs/main.puml", "acme-lib/c4/base.puml",
                    "proj/lib/acme-lib/c4/base.puml"},
        ResolveCase{"library_normalised", Scope::project, "proj/docs/main.puml", "pkg/sub/../a.puml",
                    "proj/lib/pkg/a.puml"},
        ResolveCase{"unreadable_library_falls_back", Scope::project, "proj/docs/main.puml", "shared/flows.puml",
                    "proj/docs/shared/flows.puml"},
        ResolveCase{"uppercase_package_is_relative", Scope::project, "proj/docs/main.puml", "Acme/x.puml",
                    "proj/docs/Acme/x.puml"},
        ResolveCase{"leading_dash_is_relative", Scope::project, "proj/docs/main.puml", "-x/y.puml",
                    "proj/docs/-x/y.puml"},
        ResolveCase{"empty_rest", Scope::project, "proj/docs/main.puml", "x/", nullptr},
        ResolveCase{"unsafe_library_rest_tried_relative", Scope::project, "proj/docs/main.puml", "x/../../y.puml",
                    "proj/y.puml"},
        ResolveCase{"up_inside_project", Scope::project, "proj/docs/main.puml", "../shared.puml",
                    "proj/shared.puml"},
        ResolveCase{"leaves_project", Scope::project, "proj/docs/main.puml", "../../other.puml", nullptr},
        ResolveCase{"absolute_in_project", Scope::project, "proj/docs/main.puml", "/etc/hosts", nullptr},
        ResolveCase{"absolute_without_scope", Scope::none, "docs/main.puml", "/etc/hosts", nullptr},
        ResolveCase{"leading_slash_without_scope", Scope::none, "docs/main.puml", "/x.puml", nullptr},
        ResolveCase{"normalised_without_scope", Scope::none, "docs/main.puml", "./a/../b.puml", "docs/b.puml"},
        ResolveCase{"below_folder_without_scope", Scope::none, "docs/main.puml", "sub/c.puml", "docs/sub/c.puml"},
        ResolveCase{"climbing_without_scope", Scope::none, "docs/main.puml", "../secret.txt", nullptr},
        ResolveCase{"climbing_back_in_without_scope", Scope::none, "docs/main.puml", "../docs/b.puml", nullptr},
        ResolveCase{"bare_including_path", Scope::none, "main.puml", "docs/b.puml", "docs/b.puml"},
        ResolveCase{"shared_member", Scope::shared, "set/two.puml", "one.puml", "set/one.puml"},
        ResolveCase{"shared_non_member", Scope::shared, "set/one.puml", "two.puml", nullptr},
        ResolveCase{"missing_file", Scope::none, "docs/main.puml", "none.puml", nullptr},
        ResolveCase{"empty_target", Scope::none, "docs/main.puml", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeReader, EmptyWithoutFileProvider) {
    ReadingHost host;
    // Without a provider the reader itself is empty, so a caller must test it before the first
    // call.
    EXPECT_FALSE(make_include_reader(host));
}

TEST(IncludeReader, LooksUpProviderAndProjectAtEachCall) {
    ReadingHost host = host_with({});
    // The reader keeps looking at host, which must therefore outlive it. Once the provider and the
    // root are set, the same target resolves through the library folder without a new reader.
    const auto reader = make_include_reader(host);
    EXPECT_FALSE(reader("pkg/a.puml", "proj/docs/main.puml"));
    host.file_provider = std::make_unique<MemoryFiles>(kFiles);
    host.project_root = "proj";
    const auto file = reader("pkg/a.puml", "proj/docs/main.puml");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "proj/lib/pkg/a.puml");
}

TEST(IncludeReader, RefusesCallsFromAnotherThread) {
    ReadingHost host = host_with(kFiles);
    const auto reader = make_include_reader(host);
    // Starts as true, so the check below passes only if the worker really got an empty result.
    bool resolved = true;
    std::thread worker([&] { resolved = reader("b.puml", "docs/main.puml").has_value(); });
    worker.join();
    EXPECT_FALSE(resolved);
    // The same call works on the thread that made the reader, so the refusal above is due to the
    // thread and not to the path.
    EXPECT_TRUE(reader("b.puml", "docs/main.puml").has_value());
}

TEST(IncludeReader, LinkOutOfTheFolderIsRefusedWithoutScope) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("korvane_include_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "docs");
    fs::create_directories(base / "outside");
    // The link lies inside docs by name but leads to a folder beside it, which the path text alone
    // cannot show.
    fs::create_directory_symlink(base / "outside", base / "docs" / "link");
    const std::string docs = (base / "docs").generic_string();
    ReadingHost host = host_with({{docs + "/link/x.puml", "x"}, {docs + "/own/y.puml", "y"}});
    const auto reader = make_include_reader(host);
    EXPECT_FALSE(reader("link/x.puml", docs + "/main.puml"));
    EXPECT_TRUE(reader("own/y.puml", docs + "/main.puml"));
    fs::remove_all(base);
}

TEST(PathHelpers, SafeRelativePaths) {
    struct Case {
        const char* path;
        bool safe;
    };
    // What counts is whether the path climbs above its start: a/../b ends at b, while a/../../b
    // comes to ../b. Empty and absolute paths are unsafe as well.
    for (const Case& c : {Case{"a/b.puml", true}, Case{"a/../b", true}, Case{"", false}, Case{"/a", false},
                          Case{"../a", false}, Case{"a/../../b", false}, Case{"./a", true}}) {
        EXPECT_EQ(model::is_safe_relative_path(c.path), c.safe) << c.path;
    }
}

TEST(PathHelpers, ScopeOfDocument) {
    ReadingHost host;
    host.project_root = "proj";
    host.shared_document = "single.puml";
    EXPECT_EQ(path_scope_for(host, "proj/docs/a.puml").kind, PathScopeKind::project);
    EXPECT_EQ(path_scope_for(host, "proj").kind, PathScopeKind::project);
    // Roots match by whole path parts: projector begins with the same letters as proj but lies
    // outside it, while proj itself counts as inside.
    EXPECT_EQ(path_scope_for(host, "projector/a.puml").kind, PathScopeKind::none);
    EXPECT_EQ(path_scope_for(host, "single.puml").kind, PathScopeKind::shared);
    EXPECT_EQ(path_scope_for(host, "elsewhere/a.puml").kind, PathScopeKind::none);
}

}  // namespace
}  // namespace app
