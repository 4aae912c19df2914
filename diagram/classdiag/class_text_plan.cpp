/*
 * Plans the order in which a class diagram is written as text: which blocks open where, which
 * classes need a declaration and which can be introduced by a relation. PlanBuild gives classes,
 * packages and together groups string keys, nests the blocks, lists nodes and relations in an
 * outline and has it turned into the steps of body_plan. entity_of_key leads from a step's key
 * back to the model, which relies on the order in which the keys were stored. class_entity_order
 * runs the same plan just to learn the order of classes and packages.
 */
#include "diagram/classdiag/class_text_plan.hpp"

#include "diagram/classdiag/class_queries.hpp"
#include "diagram/text/plan_builder.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace diagram::classdiag {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Longest chain of parents followed; longer chains are cycles or nonsense.
constexpr std::size_t kMaxDepth = 33;

// Keeps the first value of a key.
template <class Map>
void put_first(Map& map, typename Map::key_type key, typename Map::mapped_type value) {
    map.try_emplace(key, value);
}

// True when the class holds nothing beyond its name, so that naming it in a relation loses
// nothing. A label equal to the id counts as no label.
bool is_bare(const ClassInfo& c) {
    return c.stereotype.empty() && c.figure == ClassFigure::None && c.members.empty() && c.generic_type.empty() &&
           c.element_label.empty() && c.raw_suffix.empty() &&
           c.declared_visibility == structure::MemberVisibility::None && !c.spot && c.stereotype_name.empty() &&
           c.tags.empty() && (c.label.empty() || c.label == c.id);
}

// Used for a single run. Its tables hold views of strings in the model and of keys in the plan, so
// neither may change under it except by the appending that run allows for.
class PlanBuild {
public:
    PlanBuild(const ClassDiagramModel& model, text::Dialect dialect, const text::Trivia& trivia, ClassTextPlan& plan)
        : model_(model),
          plantuml_(dialect == text::Dialect::plantuml),
          trivia_(trivia),
          plan_(plan),
          classes_(model.classes.size()),
          packages_(model.namespaces.size()),
          groups_(model.togethers.size()) {}

    void run() {
        plan_.model = &model_;
        text::TextOutline& outline = plan_.outline;
        outline.relations_name_new_nodes = 1;
        outline.block_reopening = plantuml_ ? 0 : 1;
        const std::size_t relations = model_.relations.size();
        // Leaves room for two more keys per relation, which add_relations may append. The vector
        // thus does not reallocate while the tables hold views of earlier keys.
        plan_.entity_keys.reserve(classes_ + packages_ + groups_ + 2 * relations);
        plan_.relation_keys.reserve(relations);
        outline.relations.reserve(relations);

        // The order is fixed: classes, then packages, then groups. package_key, group_key and
        // entity_of_key work out positions from it.
        for (const ClassInfo& c : model_.classes) plan_.entity_keys.push_back(text::escape_leading_marker(c.id));
        for (const ClassNamespace& p : model_.namespaces)
            plan_.entity_keys.push_back(text::escape_leading_marker(p.id));
        for (std::size_t g = 0; g < groups_; ++g) plan_.entity_keys.push_back(together_key(g));
        plan_.entity_positions.reserve(plan_.entity_keys.size());
        // The first position of a key wins, so a class hides a package with the same key. Keys
        // appended later for unknown relation ends are not entered here.
        for (std::size_t i = 0; i < plan_.entity_keys.size(); ++i) plan_.entity_positions.try_emplace(plan_.entity_keys[i], i);

        for (std::size_t k = 0; k < packages_; ++k) put_first(package_table_, std::string_view(model_.namespaces[k].id), k);
        for (std::size_t k = 0; k < packages_; ++k) {
            std::string_view name = model_.namespaces[k].id;
            // A name that resolves to itself is an explicit package. Implicit ones get no key
            // here, and so no block.
            std::optional<std::string_view> resolved = resolve(name);
            if (resolved && *resolved == name) put_first(explicit_key_, name, package_key(k));
        }
        for (const ClassNamespace& p : model_.namespaces)
            for (const std::string& id : p.class_ids) put_first(package_of_class_, std::string_view(id), std::string_view(p.id));
        // Group membership is recorded for PlantUML alone. With the tables empty in the other
        // dialect, classes and packages fall back to their package.
        if (plantuml_) {
            for (std::size_t g = 0; g < groups_; ++g) {
                for (const std::string& id : model_.togethers[g].class_ids) put_first(group_of_class_, std::string_view(id), g);
                for (const std::string& id : model_.togethers[g].package_ids)
                    put_first(group_of_package_, std::string_view(id), g);
            }
        }
        // The order of these calls matters: order_blocks numbers the blocks made by the two calls
        // before it, add_nodes needs those numbers, and add_relations appends nodes for names that
        // are still unknown.
        add_package_blocks();
        add_together_blocks();
        order_blocks();
        add_nodes();
        add_relations();

        // The losses are held aside because assigning body_plan on the next line would wipe them;
        // they are appended afterwards.
        text::place_statements_in_plan(plan_.placed_statements, outline, placement_losses_);
        plan_.body_plan = text::plan_from_outline(outline);
        for (text::WriteNote& loss : placement_losses_) plan_.body_plan.losses.push_back(std::move(loss));
    }

private:
    std::string_view package_key(std::size_t k) const { return plan_.entity_keys[classes_ + k]; }
    std::string_view group_key(std::size_t g) const { return plan_.entity_keys[classes_ + packages_ + g]; }

    // The explicit package a name stands for, passing through implicit ones.
    std::optional<std::string_view> resolve(std::string_view name) const {
        // The cap ends a cycle of implicit parents. An unknown name, an implicit package without a
        // parent and a chain that is too long give no package. If a.b is implicit with the
        // explicit parent a, the result is a.
        for (std::size_t steps = 0; steps < kMaxDepth; ++steps) {
            auto found = package_table_.find(name);
            if (found == package_table_.end()) return std::nullopt;
            const ClassNamespace& p = model_.namespaces[found->second];
            if (!p.implicit) return name;
            if (p.parent_id.empty()) return std::nullopt;
            name = p.parent_id;
        }
        return std::nullopt;
    }

    // An empty result means no enclosing block, and callers use it directly as a top-level parent.
    std::string_view explicit_key_of(std::string_view name) const {
        std::optional<std::string_view> resolved = resolve(name);
        if (!resolved) return {};
        auto found = explicit_key_.find(*resolved);
        return found == explicit_key_.end() ? std::string_view() : found->second;
    }

    // Keeps block_parent_ in step with outline.blocks, so one index serves both. An empty parent
    // means top level.
    void add_block(std::string_view key, std::string_view parent) {
        text::OutlineBlock block;
        block.key = key;
        block.regions.emplace_back();
        plan_.outline.blocks.push_back(std::move(block));
        block_parent_.push_back(parent);
        put_first(parent_by_key_, key, parent);
    }

    void add_package_blocks() {
        for (std::size_t k = 0; k < packages_; ++k) {
            const ClassNamespace& p = model_.namespaces[k];
            if (!explicit_key_.count(std::string_view(p.id))) continue;
            std::string_view parent;
            auto group = group_of_package_.find(std::string_view(p.id));
            // A together group takes precedence over the parent package.
            if (group != group_of_package_.end()) parent = group_key(group->second);
            else if (!p.parent_id.empty()) parent = explicit_key_of(p.parent_id);
            add_block(package_key(k), parent);
        }
    }

    void add_together_blocks() {
        for (std::size_t g = 0; g < groups_; ++g) {
            std::string_view parent;
            if (plantuml_) {
                const TogetherBlock& t = model_.togethers[g];
                // The parent is a one-based group number with 0 for none: 3 means the group at
                // index 2. Numbers out of range or pointing at the group itself fall through to
                // the owning package.
                if (t.parent >= 1 && t.parent <= groups_ && t.parent != g + 1) parent = group_key(t.parent - 1);
                else if (!t.owner_id.empty()) parent = explicit_key_of(t.owner_id);
            }
            add_block(group_key(g), parent);
        }
    }

    std::size_t block_number(std::string_view key) const {
        auto found = number_by_key_.find(key);
        return found == number_by_key_.end() ? kNone : found->second;
    }

    std::size_t parent_number(std::size_t b) const {
        return block_parent_[b].empty() ? kNone : block_number(block_parent_[b]);
    }

    // Sorts blocks by their path of block numbers from the outermost one down. A parent's path is
    // the start of its child's, so the parent sorts first, and siblings keep their order. If block
    // 0 lies in block 2 and block 1 is on top, the paths are 2-0, 1 and 2, which gives the order
    // 1, 2, 0.
    void order_blocks() {
        const std::size_t count = plan_.outline.blocks.size();
        // Must be filled before block_number is called below, or lookups would find no parent.
        for (std::size_t b = 0; b < count; ++b) put_first(number_by_key_, plan_.outline.blocks[b].key, b);
        std::vector<std::vector<std::size_t>> paths(count);
        for (std::size_t b = 0; b < count; ++b) {
            std::vector<std::size_t>& path = paths[b];
            path.push_back(b);
            std::size_t current = b;
            // The limit also stops parents that form a cycle.
            while (path.size() < kMaxDepth) {
                auto parent = parent_by_key_.find(plan_.outline.blocks[current].key);
                if (parent == parent_by_key_.end() || parent->second.empty()) break;
                current = block_number(parent->second);
                if (current == kNone) break;
                path.push_back(current);
            }
            std::reverse(path.begin(), path.end());
        }
        block_order_.resize(count);
        for (std::size_t b = 0; b < count; ++b) block_order_[b] = b;
        std::sort(block_order_.begin(), block_order_.end(),
                  [&paths](std::size_t a, std::size_t b) { return paths[a] < paths[b]; });
    }

    // Key of the block that holds the class; empty when none.
    std::string_view home_of(const ClassInfo& c) const {
        // The group is asked first, so a class listed in both a group and a package goes into the
        // group.
        auto group = group_of_class_.find(std::string_view(c.id));
        if (group != group_of_class_.end()) return group_key(group->second);
        auto package = package_of_class_.find(std::string_view(c.id));
        if (package != package_of_class_.end()) return explicit_key_of(package->second);
        return {};
    }

    // Finds for each block the index of the class before which it opens; the class count means
    // after the last class. A block opens at the first class held by it or by a block nested in
    // it.
    std::vector<std::size_t> anchors() const {
        const std::size_t count = plan_.outline.blocks.size();
        std::vector<std::size_t> first_class(count, kNone);
        for (std::size_t c = 0; c < classes_; ++c) {
            const ClassInfo& info = model_.classes[c];
            // A lollipop is introduced by its relation, so it must not pull a block forward.
            if (info.figure == ClassFigure::Lollipop) continue;
            std::size_t b = block_number(home_of(info));
            for (std::size_t steps = 0; b != kNone && steps < kMaxDepth; ++steps) {
                if (first_class[b] == kNone) first_class[b] = c;
                b = parent_number(b);
            }
        }
        std::vector<std::size_t> anchor(count, classes_);
        // Runs backwards so that a block without classes can take the place of the next block.
        // With two classes, block 0 empty and block 1 starting at class 1, both get 1; an empty
        // last block gets 2.
        for (std::size_t b = count; b-- > 0;)
            anchor[b] = first_class[b] != kNone ? first_class[b] : (b + 1 < count ? anchor[b + 1] : classes_);
        // A block must not open before its parent. Parents come first in block_order_, so a move
        // carries on down to the nested blocks.
        for (std::size_t b : block_order_) {
            std::size_t parent = parent_number(b);
            if (parent != kNone && anchor[parent] > anchor[b]) anchor[b] = anchor[parent];
        }
        return anchor;
    }

    void list_in_block(std::string_view home, std::string_view key) {
        std::size_t b = block_number(home);
        if (b != kNone) plan_.outline.blocks[b].regions[0].push_back(key);
    }

    void add_nodes() {
        // Holds the names used by relations; a bare class that is not among them would be missing
        // from the text without a declaration.
        std::unordered_set<std::string_view> end_names;
        for (const ClassRelation& r : model_.relations) {
            end_names.insert(r.from);
            end_names.insert(r.to);
        }
        std::unordered_set<std::string_view> followed;
        for (const text::StatementToPlace& s : plan_.placed_statements)
            if (!s.entity.empty()) followed.insert(s.entity);

        std::vector<std::size_t> anchor = anchors();
        text::TextOutline& outline = plan_.outline;
        bool some_declared = false;
        // Goes one past the last class, so that blocks anchored at the class count are still
        // added. Blocks come before the class they are anchored to.
        for (std::size_t c = 0; c <= classes_; ++c) {
            for (std::size_t b : block_order_) {
                if (anchor[b] != c) continue;
                text::OutlineNode node(outline.blocks[b].key, block_parent_[b]);
                node.declared = node.declare_before_relations = 1;
                // A relation that names a block does not open it, so the block has to be declared
                // on its own.
                node.introduction = text::NodeIntroduction::never_by_relation;
                outline.nodes.push_back(node);
                if (!block_parent_[b].empty()) list_in_block(block_parent_[b], node.key);
            }
            if (c == classes_) break;
            const ClassInfo& info = model_.classes[c];
            std::string_view key = plan_.entity_keys[c];
            if (info.figure == ClassFigure::Lollipop) {
                text::OutlineNode node(key);
                node.introduction = text::NodeIntroduction::by_relation;
                outline.nodes.push_back(node);
                continue;
            }
            std::string_view home = home_of(info);
            // A declaration can be left out when four things hold: the class is bare, a relation
            // names it, it sits in no block, and no placed statement is attached to it.
            const bool declared = !(is_bare(info) && end_names.count(info.id) && home.empty() && !followed.count(key));
            const bool in_text = trivia_.has_key(key);
            text::OutlineNode node(key, home);
            node.declared = node.declare_before_relations = declared ? 1 : 0;
            node.declared_in_text = in_text ? 1 : 0;
            outline.nodes.push_back(node);
            if (!home.empty()) list_in_block(home, key);
            if (!some_declared) some_declared = declared || in_text;
        }
        // If no class is declared or already in the text, the first free node is declared after
        // all. Blocks and lollipops do not qualify, as their introduction was set to something
        // else. For a diagram with just A and B joined by a relation, A gets the declaration.
        if (plantuml_ && !some_declared) {
            for (text::OutlineNode& node : outline.nodes) {
                if (node.introduction != text::NodeIntroduction::free) continue;
                node.declared = node.declare_before_relations = 1;
                break;
            }
        }
    }

    void add_relations() {
        std::unordered_map<std::string_view, std::string_view> key_of_name;
        // Classes go in before packages, so a name shared by both means the class.
        for (std::size_t c = 0; c < classes_; ++c) put_first(key_of_name, std::string_view(model_.classes[c].id), plan_.entity_keys[c]);
        for (std::size_t k = 0; k < packages_; ++k) put_first(key_of_name, std::string_view(model_.namespaces[k].id), package_key(k));
        text::TextOutline& outline = plan_.outline;
        for (const ClassRelation& r : model_.relations) {
            for (const std::string* end : {&r.from, &r.to}) {
                // An end that names neither a class nor a package gets its own key and node once;
                // the emplace below makes later uses find it.
                if (key_of_name.count(*end)) continue;
                plan_.entity_keys.push_back(text::escape_leading_marker(*end));
                std::string_view key = plan_.entity_keys.back();
                key_of_name.emplace(*end, key);
                outline.nodes.emplace_back(key);
            }
        }
        for (std::size_t i = 0; i < model_.relations.size(); ++i) {
            const ClassRelation& r = model_.relations[i];
            // An unnamed relation is keyed by its index, so the third one in the model uses 2.
            plan_.relation_keys.push_back(
                text::relation_key(r.statement_name.empty() ? util::decimal_text(i) : std::string_view(r.statement_name)));
        }
        for (std::size_t i = 0; i < model_.relations.size(); ++i) {
            WrittenEnds ends = written_ends(model_.relations[i]);
            // The lookup with at relies on the first loop having entered both ends of the
            // relations.
            outline.relations.emplace_back(plan_.relation_keys[i], key_of_name.at(*ends.first),
                                           key_of_name.at(*ends.second));
        }
    }

    const ClassDiagramModel& model_;
    const bool plantuml_;
    const text::Trivia& trivia_;
    ClassTextPlan& plan_;
    const std::size_t classes_;
    const std::size_t packages_;
    const std::size_t groups_;

    // Name to index in model_.namespaces, implicit packages included; explicit_key_ holds the
    // explicit ones alone.
    std::unordered_map<std::string_view, std::size_t> package_table_;
    std::unordered_map<std::string_view, std::string_view> explicit_key_;
    std::unordered_map<std::string_view, std::string_view> package_of_class_;
    std::unordered_map<std::string_view, std::size_t> group_of_class_;
    std::unordered_map<std::string_view, std::size_t> group_of_package_;
    std::unordered_map<std::string_view, std::string_view> parent_by_key_;
    std::unordered_map<std::string_view, std::size_t> number_by_key_;
    // Indexed by block number, like outline.blocks, while parent_by_key_ answers the same question
    // by key.
    std::vector<std::string_view> block_parent_;
    std::vector<std::size_t> block_order_;
    std::vector<text::WriteNote> placement_losses_;
};

}  // namespace

// The plan keeps a pointer to the model, so the model must outlive it. The placed statements go in
// before run because add_nodes reads them to decide on declarations.
ClassTextPlan build_class_text_plan(const ClassDiagramModel& model, text::Dialect dialect, const text::Trivia& trivia,
                                    std::vector<text::StatementToPlace> placed) {
    ClassTextPlan plan;
    plan.placed_statements = std::move(placed);
    PlanBuild(model, dialect, trivia, plan).run();
    return plan;
}

// The position of the key tells its kind. With 3 classes, 2 packages and 1 group, position 4 is
// the second package and position 5 is group 1, as groups count from one. An unknown key gives a
// result with nothing set.
EntityOfKey entity_of_key(const ClassTextPlan& plan, std::string_view key) {
    EntityOfKey result;
    if (!plan.model) return result;
    const ClassDiagramModel& model = *plan.model;
    const std::size_t classes = model.classes.size();
    const std::size_t packages = model.namespaces.size();
    const std::size_t groups = model.togethers.size();
    auto found = plan.entity_positions.find(key);
    if (found == plan.entity_positions.end()) return result;
    const std::size_t i = found->second;
    if (i < classes) result.class_info = &model.classes[i];
    else if (i < classes + packages) result.package = &model.namespaces[i - classes];
    else if (i < classes + packages + groups) result.together = i - classes - packages + 1;
    return result;
}

text::Statement placed_statement_of_step(const ClassTextPlan& plan, const text::BodyStep& step) {
    return text::copy_statement_by_key(plan.placed_statements, step);
}

// Lists classes and explicit packages in the order in which the Mermaid text would first mention
// them. No trivia or placed statements are passed, so the order depends on the model alone.
std::vector<ClassOrderEntry> class_entity_order(const ClassDiagramModel& model) {
    const ClassTextPlan plan = build_class_text_plan(model, text::Dialect::mermaid, text::Trivia{}, {});
    std::vector<ClassOrderEntry> order;
    order.reserve(model.classes.size() + model.namespaces.size());
    std::vector<bool> class_listed(model.classes.size(), false);
    std::vector<bool> package_listed(model.namespaces.size(), false);
    std::unordered_map<std::string_view, std::size_t> class_position;
    for (std::size_t c = 0; c < model.classes.size(); ++c) class_position.try_emplace(model.classes[c].id, c);

    // A class can turn up in several relations and in a step of its own; just the first mention
    // counts.
    auto list_class = [&](std::size_t c) {
        if (class_listed[c]) return;
        class_listed[c] = true;
        order.push_back({ClassEntityKind::class_, c});
    };
    if (text::write_is_refused(plan.body_plan.losses)) {
        // No text can be written from this plan; keep every entity in model order.
        for (std::size_t k = 0; k < model.namespaces.size(); ++k)
            if (!model.namespaces[k].implicit) order.push_back({ClassEntityKind::package, k});
        for (std::size_t c = 0; c < model.classes.size(); ++c) order.push_back({ClassEntityKind::class_, c});
        return order;
    }
    for (const text::BodyStep& step : plan.body_plan.steps) {
        if (step.kind == text::body_step_kind::relation) {
            if (step.index >= model.relations.size()) continue;
            WrittenEnds ends = written_ends(model.relations[step.index]);
            // The ends are taken as written, not as from and to, so a reversed relation lists its
            // classes in reading order.
            for (const std::string* end : {ends.first, ends.second}) {
                auto found = class_position.find(*end);
                if (found != class_position.end()) list_class(found->second);
            }
            continue;
        }
        EntityOfKey entity = entity_of_key(plan, step.key);
        // Subtracting the start of the vector turns the pointer back into an index, which works
        // because entity_of_key points into this same model.
        if (entity.package) {
            std::size_t k = static_cast<std::size_t>(entity.package - model.namespaces.data());
            if (!package_listed[k]) {
                package_listed[k] = true;
                order.push_back({ClassEntityKind::package, k});
            }
        } else if (entity.class_info && entity.class_info->figure != ClassFigure::Lollipop) {
            list_class(static_cast<std::size_t>(entity.class_info - model.classes.data()));
        }
    }
    return order;
}

}  // namespace diagram::classdiag
