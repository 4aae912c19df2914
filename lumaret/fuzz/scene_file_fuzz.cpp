#include <exception>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "lumaret/router/scene_file.hpp"
#include "util/json.hpp"

// Any input ends in a scene or an exception; a scene that the writer takes
// is a document the reader takes back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumaret::router;
    fuzz_support::Findings findings;
    SceneDump dump;
    try {
        dump = scene_from_json(nlohmann::json::parse(fuzz_support::as_text(data, size)));
    } catch (const std::exception&) {
        return 0;
    }
    nlohmann::json written;
    try {
        written = scene_to_json(dump);
    } catch (const std::exception&) {
        return 0;
    }
    try {
        scene_from_json(nlohmann::json::parse(written.dump()));
    } catch (const std::exception& e) {
        findings.add(std::string("written scene does not read back: ") + e.what());
    }
    fuzz_support::require(findings);
    return 0;
}
