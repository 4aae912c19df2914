/*
 * Rewrites a diagram file as its canonical text, or with --check only tells whether it differs.
 * The text is converted in memory and refusals and losses are reported on stderr before the file
 * is touched, and the file is written only when the text changed.
 */
#include "app/cli/canonicalize_command.hpp"

#include <cstdio>
#include <filesystem>

#include "app/cli/export_pipeline.hpp"
#include "app/cli/export_report.hpp"
#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace app::cli {

namespace fs = std::filesystem;

// Each call sets up its own application state, and the project is opened on it before the include
// reader is made from its host. The state stays in scope until the conversion has finished.
CanonicalizeResult canonicalize_document_text(const std::string& absolute_path, const std::string& text) {
    std::unique_ptr<AppState> app = make_app_state();
    open_export_project(*app, absolute_path, true);
    const diagram::parser::IncludeResolver reader = make_include_reader(app->reading_host);
    // The app:: prefix reaches the function with three parameters; without it the lookup would
    // find the one being defined here.
    return app::canonicalize_document_text(text, absolute_path, reader);
}

std::string format_canonicalize_report(const std::string& path, const CanonicalizeResult& result) {
    std::string out;
    // One counter goes through both calls, with the refusals first, so the second call starts from
    // what the first has shown.
    std::size_t shown = 0;
    append_capped_lines(out, path, result.refusals.size(), shown, [&](std::size_t i) {
        const CanonicalizeRefusal& refusal = result.refusals[i];
        return format_diagnostic_line(path, refusal.line, 0, 0, refusal.message, "refused");
    });
    append_capped_lines(out, path, result.losses.size(), shown, [&](std::size_t i) {
        const CanonicalizeLoss& loss = result.losses[i];
        return format_diagnostic_line(path, loss.line, 0, 1, loss.message, "loss");
    });
    return out;
}

// A refusal outranks everything else and gives 1. Otherwise changed text gives 2 under check and 0
// without it, where it is about to be written.
int canonicalize_exit_code(const CanonicalizeResult& result, const std::string& text, bool check) {
    if (!result.refusals.empty()) return 1;
    return check && result.text != text ? 2 : 0;
}

int run_canonicalize(const CliOptions& options) {
    const std::string& path = options.input_path;
    const util::FileReadResult input = util::read_whole_file(path);
    if (!input.ok()) {
        const std::string line = input_read_error_line(path, input.message) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return 1;
    }
    const std::string& text = input.bytes;

    // The conversion gets an absolute path, while the report names the file as the user typed it.
    const CanonicalizeResult result = canonicalize_document_text(fs::absolute(path).string(), text);
    const std::string report = format_canonicalize_report(path, result);
    std::fwrite(report.data(), 1, report.size(), stderr);

    // Fixed before the write and returned after it, so a run that rewrites the file still exits
    // with 1 if something was refused.
    const int code = canonicalize_exit_code(result, text, options.check);
    if (result.text == text) return code;
    if (options.check) {
        std::fprintf(stderr, "%s: not canonical\n", path.c_str());
        return code;
    }
    // The file the path names, through any link, so that the link stays.
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    const util::FileWriteOutcome written =
        ec ? util::FileWriteOutcome{}
           : util::write_file_atomic(target.string(), result.text, util::FileModePolicy::keep);
    if (!written.ok) {
        std::fprintf(stderr, "error: Cannot write file: %s\n", path.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: rewritten\n", path.c_str());
    return code;
}

}  // namespace app::cli
