#pragma once

// The promises of the canonical YAML readers, checked on any input. Shared by
// the fuzz targets beside this file and the regression test that reads every
// fixture under tests/data/fuzz/<reader>/.

#include "fuzz/fuzz_support.hpp"
#include "model/canonical_yaml.hpp"
#include "model/yaml_fast.hpp"

#include <array>
#include <string>
#include <string_view>

namespace model::fuzz {

using fuzz_support::Findings;

inline std::string describe(const CanonicalReadResult& r) {
    return r.ok ? "read" : "refused (" + r.error + ")";
}

// A document that was read writes; its text reads back, and writes again
// to the same text (writing settles ranks and spellings once).
inline void check_round_trip(Findings& f, const CanonicalReadResult& r) {
    if (!r.ok || r.document.views().size() > 1) return;
    const CanonicalWriteResult written = write_canonical_yaml(r.document);
    f.expect(written.ok, "a document that was read does not write: " + written.message);
    if (!written.ok) return;
    const CanonicalReadResult back = read_canonical_yaml(written.text);
    f.expect(back.ok, "written text does not read back: " + back.error);
    if (!back.ok) return;
    const CanonicalWriteResult again = write_canonical_yaml(back.document);
    f.expect(again.ok && again.text == written.text, "written text reads back as another document");
}

// The fast reader either gives the full reader's result or steps aside.
inline Findings check_canonical_yaml_fast(std::string_view input) {
    Findings f;
    const std::string text(input);
    const std::optional<CanonicalReadResult> fast = read_canonical_yaml_fast(text);
    if (!fast) return f;
    const CanonicalReadResult full = read_canonical_yaml_reference(text);
    f.expect(fast->ok == full.ok, "fast reader " + describe(*fast) + ", full reader " + describe(full));
    if (!f.empty()) return f;
    f.expect(fast->error == full.error, "the readers' errors differ");
    f.expect(fast->warnings == full.warnings, "the readers' warnings differ");
    f.expect(fast->unresolved_endpoints == full.unresolved_endpoints, "the readers' unresolved ends differ");
    f.expect(fast->document == full.document, "the readers' documents differ");
    check_round_trip(f, *fast);
    return f;
}

inline Findings check_canonical_yaml(std::string_view input) {
    Findings f;
    const CanonicalReadResult r = read_canonical_yaml_reference(std::string(input));
    f.expect(r.ok || !r.error.empty(), "refused without an error");
    check_round_trip(f, r);
    return f;
}

struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view text);
};

inline constexpr std::array<ReaderCheck, 2> kReaderChecks{{
    {"canonical_yaml_fast", &check_canonical_yaml_fast},
    {"canonical_yaml", &check_canonical_yaml},
}};

}  // namespace model::fuzz
