/*
 * Reads and writes standalone YAML lists of elements or relationships, stored beside a schema
 * version. Two templates hold the shared logic, and the public functions supply the list key and
 * the per-record converter. Reading reports YAML errors in the result instead of throwing them,
 * and does not look at the schema version.
 */
#include "model/list_files.hpp"

#include <sstream>

#include <yaml-cpp/yaml.h>

#include "model/canonical_records.hpp"

namespace model {
namespace {

// The write callback turns one record into a node, and records keep their vector order in the
// output.
template <class Record, class Write>
std::string write_list(std::int32_t schema_version, const char* key, const std::vector<Record>& records,
                       Write&& write) {
    YAML::Node root(YAML::NodeType::Map);
    root["schema_version"] = schema_version;
    YAML::Node seq(YAML::NodeType::Sequence);
    for (const Record& record : records) seq.push_back(write(record));
    if (records.empty()) seq.SetStyle(YAML::EmitterStyle::Flow);  // "elements: []"
    root[key] = seq;
    std::ostringstream out;
    out << root;
    return out.str();
}

// Result is named by the caller, while Record is deduced from the accessor function that picks the
// vector to fill.
template <class Result, class Record, class Read>
Result read_list(const std::string& text, const char* key, std::vector<Record>& (*list)(Result&), Read&& read) {
    Result result;
    try {
        const YAML::Node root = YAML::Load(text);
        if (root.IsMap()) {
            // A missing key or a value that is not a sequence still succeeds, with an empty list.
            if (const YAML::Node seq = root[key]; seq.IsDefined() && seq.IsSequence()) {
                for (std::size_t i = 0; i < seq.size(); ++i) list(result).push_back(read(seq[i]));
            }
        }
        // Reached only once the loop has finished. If a record throws a YAML exception, ok becomes
        // false, but the records read before it stay in the list.
        result.ok = true;
    } catch (const YAML::Exception& e) {
        result.ok = false;
        result.error = std::string("YAML parse error: ") + e.what();
    }
    return result;
}

// Plain functions rather than lambdas, so that template deduction can match them against the
// function pointer parameter.
std::vector<Element>& elements_of(ElementListReadResult& r) { return r.elements; }
std::vector<Relationship>& relationships_of(RelationshipListReadResult& r) { return r.relationships; }

}  // namespace

std::string write_elements_yaml(std::int32_t schema_version, const std::vector<Element>& elements) {
    return write_list(schema_version, "elements", elements, element_to_yaml);
}

std::string write_relationships_yaml(std::int32_t schema_version,
                                     const std::vector<Relationship>& relationships) {
    return write_list(schema_version, "relationships", relationships, relationship_to_yaml);
}

ElementListReadResult read_elements_yaml(const std::string& text) {
    return read_list<ElementListReadResult>(text, "elements", elements_of, element_from_yaml);
}

RelationshipListReadResult read_relationships_yaml(const std::string& text) {
    return read_list<RelationshipListReadResult>(text, "relationships", relationships_of,
                                                 relationship_from_yaml);
}

}  // namespace model
