#pragma once

// The body plan shared by the Mermaid and PlantUML class writers: keys of
// every class, package, together group and relation, the outline built from
// them and the plan derived from it with the user's kept statements.

#include "diagram/classdiag/class_model.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/trivia.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::classdiag {

// Keys and outline views stay valid while the plan lives: the key vectors are
// never grown after the build. The plan reads the model and must not
// outlive it.
struct ClassTextPlan {
    std::vector<text::StatementToPlace> placed_statements;
    // Classes, then packages, then together groups, then relation ends that
    // name no class or package.
    std::vector<std::string> entity_keys;
    std::vector<std::string> relation_keys;
    // Each class, package and together key to its first position in
    // entity_keys.
    std::unordered_map<std::string_view, std::size_t> entity_positions;
    text::TextOutline outline;
    text::BodyPlan body_plan;
    const ClassDiagramModel* model = nullptr;

    ClassTextPlan() = default;
    // A copy would point into the keys of the original.
    ClassTextPlan(const ClassTextPlan&) = delete;
    ClassTextPlan& operator=(const ClassTextPlan&) = delete;
    ClassTextPlan(ClassTextPlan&&) = default;
    ClassTextPlan& operator=(ClassTextPlan&&) = default;

    std::string_view relation_key(std::size_t relation) const { return relation_keys.at(relation); }
};

ClassTextPlan build_class_text_plan(const ClassDiagramModel& model, text::Dialect dialect, const text::Trivia& trivia,
                                    std::vector<text::StatementToPlace> placed);

// What an entity key names; all empty for any other key.
struct EntityOfKey {
    const ClassInfo* class_info = nullptr;
    const ClassNamespace* package = nullptr;
    std::size_t together = 0;  // 1-based group number
};

EntityOfKey entity_of_key(const ClassTextPlan& plan, std::string_view key);

// The kept statement the step stands for; an empty statement when no kept
// statement has the step's key.
text::Statement placed_statement_of_step(const ClassTextPlan& plan, const text::BodyStep& step);

enum class ClassEntityKind : std::uint8_t { class_ = 0, package = 1 };

// One class or package in the order the Mermaid class writer first writes it.
struct ClassOrderEntry {
    ClassEntityKind kind = ClassEntityKind::class_;
    std::uint64_t index = 0;

    bool is_package() const noexcept { return kind == ClassEntityKind::package; }
    friend bool operator==(const ClassOrderEntry&, const ClassOrderEntry&) = default;
};

std::vector<ClassOrderEntry> class_entity_order(const ClassDiagramModel& model);

inline std::vector<ClassOrderEntry> class_body_order(const ClassDiagramModel& model) {
    return class_entity_order(model);
}

}  // namespace diagram::classdiag
