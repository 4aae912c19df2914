/*
 * Times packing a project directory into an archive and unpacking one into a new directory, both
 * against real files. A temporary project is written to disk first and removed when its owner goes
 * out of scope. The export benchmark reads it over and over, while the import benchmark packs it
 * once, saves the archive beside it and unpacks that into a target cleared before each round.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/export/project_archive.hpp"
#include "app/export/project_import.hpp"
#include "app/project/store_write_transaction.hpp"

namespace {

namespace fs = std::filesystem;

// A project of n Markdown documents of about 2 KiB each, half listed.
struct BenchProject {
    fs::path root;
    explicit BenchProject(int files) {
        // The process id keeps runs at the same time apart. A directory left by an earlier process
        // with the same id is removed next.
        root = fs::temp_directory_path() / ("korvane-archive-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / ".korvane");
        std::string manifest = "schema_version: 1\nid: bench\nname: Bench\ndocuments:\n";
        for (int i = 0; i < files; ++i) {
            // Fifty documents share a directory: number 120 becomes src/d2/doc120.md. Only even
            // numbers enter the manifest.
            const std::string rel = "src/d" + std::to_string(i / 50) + "/doc" + std::to_string(i) + ".md";
            if (i % 2 == 0) manifest += "  - " + rel + "\n";
            // An output stream does not create directories, so the parent must exist before the
            // file is opened.
            fs::create_directories((root / rel).parent_path());
            std::ofstream out(root / rel, std::ios::binary);
            for (int line = 0; line < 40; ++line) out << "Line " << line << " of document " << i << ": some text.\n";
        }
        // The temporary stream closes at the end of this statement, so the manifest is complete on
        // disk when the constructor returns.
        std::ofstream(root / ".korvane" / "project.yaml") << manifest;
    }
    ~BenchProject() { fs::remove_all(root); }
};

void BM_ExportProjectArchive(benchmark::State& state) {
    const BenchProject project(static_cast<int>(state.range(0)));
    const model::ProjectFileStore store = app::project::make_project_file_store(project.root.string());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto archive = app::export_utils::build_project_archive(store);
        if (!archive.ok) state.SkipWithError(archive.error.c_str());
        bytes = archive.bytes.size();
        benchmark::DoNotOptimize(archive.bytes.data());
    }
    state.counters["archive_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportProjectArchive)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ImportProjectArchive(benchmark::State& state) {
    const BenchProject project(static_cast<int>(state.range(0)));
    const auto archive = app::export_utils::build_project_archive(app::project::make_project_file_store(project.root.string()));
    // The archive and the target lie beside the root, not in it. The project's destructor
    // therefore does not reach them, and they are removed at the end of this function.
    const fs::path zip = project.root.string() + ".zip";
    std::ofstream(zip, std::ios::binary).write(reinterpret_cast<const char*>(archive.bytes.data()),
                                               static_cast<std::streamsize>(archive.bytes.size()));
    const fs::path target = project.root.string() + "-imported";
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the previous import is left out of the timing, and lets each import start
        // without a target directory.
        fs::remove_all(target);
        state.ResumeTiming();
        const auto result = app::export_utils::import_project_archive(
            zip.string(), app::project::make_project_file_store(target.string()), {});
        if (!result.ok) state.SkipWithError(result.message.c_str());
    }
    fs::remove_all(target);
    fs::remove(zip);
}
BENCHMARK(BM_ImportProjectArchive)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
