#pragma once

#include <string>

#include "app/cli/command_line.hpp"
#include "app/printing/canonicalize.hpp"

namespace app::cli {

// Rewrites the file into its canonical text, or under --check only tells
// whether it is. 0 canonical or rewritten; 1 error or refused; 2 under
// --check when not canonical.
int run_canonicalize(const CliOptions& options);

// Canonical text of the file at the absolute path, with includes read
// against the project around it.
CanonicalizeResult canonicalize_document_text(const std::string& absolute_path, const std::string& text);

// One line per refusal, then one per loss, each ending in "\n", at most
// kMaxDiagnosticLinesPerFile of them.
std::string format_canonicalize_report(const std::string& path, const CanonicalizeResult& result);

int canonicalize_exit_code(const CanonicalizeResult& result, const std::string& text, bool check);

}  // namespace app::cli
