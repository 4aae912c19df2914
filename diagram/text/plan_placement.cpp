/*
 * Describes where a kept statement sits by its home block and the key of the next anchor after it,
 * and uses that description to put it back. Places are taken from a written body or from the line
 * spans of a reading. Statements with a stored place or an owning entity are pulled out of their
 * list into records, which then go into an outline or straight into a statement list. A record
 * whose home or anchor cannot be found is still placed, with a looser position and a note of the
 * loss.
 */
#include "diagram/text/plan_placement.hpp"

#include "diagram/text/statement_keys.hpp"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace diagram::text {

// ---- places of a written body ----

bool is_anchor_key(std::string_view key) noexcept {
    // An empty key is no anchor, and the test also keeps key[0] from reading past an empty view.
    // Of the keys that start with '@' only the four prefixes below count: "@task:a" is an anchor,
    // "@other:a" is not.
    if (key.empty()) return false;
    if (key[0] != '@') return true;
    for (std::string_view prefix : {"@relation:", "@stream:", "@task:", "@section:"})
        if (key.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// Walks the body depth first, so places come out in document order and a block comes before what
// it holds.
void collect_statement_places(const std::vector<Statement>& list, std::string_view home,
                              const std::unordered_set<std::string, hash_key, key_equal>& keys,
                              std::vector<StatementPlace>& out) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Statement& s = list[i];
        if (keys.find(std::string_view(s.key)) != keys.end()) {
            std::string before;
            // The anchor is looked for among later siblings only. In the list x, "@other:1", A the
            // place of x gets A as its before key; with no anchor left it stays empty, which means
            // the end of the list.
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if (is_anchor_key(list[j].key)) {
                    before = list[j].key;
                    break;
                }
            }
            out.push_back({s.key, std::string(home), std::move(before)});
        }
        // Blocks are entered whether or not their own key was asked for, since a wanted statement
        // may sit at any depth.
        if (s.opens_block) collect_statement_places(s.body, s.key, keys, out);
    }
}

std::vector<StatementPlace> places_of_statements(const std::vector<Statement>& body, const std::string* keys,
                                                 std::size_t count) {
    std::unordered_set<std::string, hash_key, key_equal> set;
    for (std::size_t i = 0; i < count; ++i) set.insert(keys[i]);
    std::vector<StatementPlace> out;
    // With no keys the body is not walked at all.
    if (!set.empty()) collect_statement_places(body, {}, set, out);
    return out;
}

// ---- statements to place ----

namespace {

// The first match wins if a key is stored twice. The result points into the caller's array.
const StatementPlace* stored_place(std::string_view key, const StatementPlace* places, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (places[i].key == key) return &places[i];
    return nullptr;
}

}  // namespace

void add_statement_at_stored_place(std::vector<StatementToPlace>& out, Statement statement,
                                   const StatementPlace* places, std::size_t count) {
    // The lookup has to come before the statement is moved into the record, as it reads the
    // statement's key. Without a stored place, home and before stay empty: the end of the top
    // level.
    const StatementPlace* place = stored_place(statement.key, places, count);
    StatementToPlace record;
    if (place) {
        record.home = place->home;
        record.before = place->before;
    }
    record.statement = std::move(statement);
    out.push_back(std::move(record));
}

void add_statement_of_entity(std::vector<StatementToPlace>& out, Statement statement, std::string entity) {
    StatementToPlace record;
    record.statement = std::move(statement);
    record.entity = std::move(entity);
    out.push_back(std::move(record));
}

// Splits the list in two and keeps the relative order in both halves. An owning entity takes
// precedence over a stored place, and an empty entity_of leaves the choice to stored places alone.
std::vector<StatementToPlace> take_statements_to_place(std::vector<Statement>& list, const StatementPlace* places,
                                                       std::size_t count, const EntityOf& entity_of) {
    std::vector<StatementToPlace> out;
    std::vector<Statement> kept;
    kept.reserve(list.size());
    for (Statement& s : list) {
        if (entity_of) {
            if (std::optional<std::string> entity = entity_of(s)) {
                add_statement_of_entity(out, std::move(s), std::move(*entity));
                continue;
            }
        }
        // This test decides whether the statement leaves the list; the call below would make a
        // record even without a stored place.
        if (stored_place(s.key, places, count)) {
            add_statement_at_stored_place(out, std::move(s), places, count);
            continue;
        }
        kept.push_back(std::move(s));
    }
    list = std::move(kept);
    return out;
}

// ---- placement in an outline ----

namespace {
struct PlanScopeLite {
    std::string_view home;
    std::int32_t region;
};
}  // namespace

WriteNote placement_loss(const Statement& statement, std::string_view what) {
    std::string message = "the place of this statement names ";
    message += what;
    message += " the text does not write";
    return make_write_note(std::string(statement.key), message.data(), message.size());
}

// Resolves each record against the keys of the outline and adds one placed entry for it, also when
// part of its place is lost. The lookup sets hold views of outline keys, so blocks, nodes and
// relations must not change during the loop; only the placed list grows.
void place_statements_in_plan(const std::vector<StatementToPlace>& records, TextOutline& outline,
                              std::vector<WriteNote>& losses) {
    std::unordered_map<std::string_view, PlanScopeLite> nodes;
    std::unordered_set<std::string_view> blocks, relations, followable;
    for (const OutlineBlock& b : outline.blocks) blocks.insert(b.key);
    for (const OutlineNode& n : outline.nodes) {
        nodes.emplace(n.key, PlanScopeLite{n.home, n.region});
        // A statement can follow a node only if that node is declared and is not a block.
        if ((n.declared || n.declared_in_text) && !blocks.count(n.key)) followable.insert(n.key);
    }
    for (const OutlineRelation& r : outline.relations) relations.insert(r.key);
    for (const StatementToPlace& record : records) {
        PlacedStatement placed;
        placed.key = record.statement.key;
        if (!record.entity.empty()) {
            if (followable.count(record.entity)) {
                placed.after = record.entity;
                placed.has_after = 1;
            } else if (!nodes.count(record.entity)) {
                // An entity that is a node but cannot be followed is no loss: the entry just gets
                // no after key. A note is due only when the outline has no such node.
                losses.push_back(placement_loss(record.statement, "an entity"));
            }
            // Set for each entity record, found or not, so that same_places does not expect a
            // stored place for it.
            placed.no_place_record = 1;
            outline.placed.push_back(placed);
            continue;
        }
        std::string_view scope;
        if (!record.home.empty()) {
            // A missing block leaves the scope empty, and the before key is then checked against
            // the top level. If home B is missing and the anchor node lives in B, the record gives
            // two notes, one for the block and one for the object.
            if (blocks.count(record.home)) scope = record.home;
            else losses.push_back(placement_loss(record.statement, "a block"));
        }
        placed.scope = scope;
        if (!record.before.empty()) {
            bool keep = false;
            auto n = nodes.find(record.before);
            // A node serves as anchor only in the same scope and in region 0. A key that is both
            // node and relation is judged as a node. Relations count at the top level, or inside a
            // block when the outline writes relations there.
            if (n != nodes.end()) keep = n->second.home == scope && n->second.region == 0;
            else if (relations.count(record.before)) keep = scope.empty() || outline.relations_in_blocks;
            if (keep) {
                placed.before = record.before;
                placed.has_before = 1;
            } else {
                losses.push_back(placement_loss(record.statement, "an object"));
            }
        }
        outline.placed.push_back(placed);
    }
}

Statement copy_statement_by_key(const std::vector<StatementToPlace>& records, const BodyStep& step) {
    for (const StatementToPlace& r : records)
        if (r.statement.key == step.key) return r.statement;
    // A step with no matching record gives a default statement, not an error.
    return Statement{};
}

bool list_has_key(const std::vector<std::string>& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// ---- returning kept statements into a written body ----

void insert_statements_at_places(const std::vector<StatementToPlace>& records, std::vector<Statement>& body,
                                 std::vector<WriteNote>& losses) {
    // Records are handled in order and each goes directly before its anchor, so A and B that both
    // name X end up as A, B, X. The target is looked up anew for each record because an insertion
    // may reallocate a list and invalidate earlier pointers.
    for (const StatementToPlace& r : records) {
        std::vector<Statement>* target = &body;
        if (!r.home.empty()) {
            Statement* home = find_statement_by_key(body, r.home);
            // A home that is missing or opens no block sends the statement to the top level.
            if (home && home->opens_block) target = &home->body;
            else losses.push_back(placement_loss(r.statement, "a block"));
        }
        if (r.before.empty()) {
            target->push_back(r.statement);
            continue;
        }
        // Only direct children of the target are searched, so an anchor inside a nested block
        // counts as lost and the statement goes to the end.
        auto it = std::find_if(target->begin(), target->end(), [&](const Statement& s) { return s.key == r.before; });
        if (it == target->end()) {
            losses.push_back(placement_loss(r.statement, "an object"));
            target->push_back(r.statement);
        } else {
            target->insert(it, r.statement);
        }
    }
}

std::vector<std::string> keys_of_statements_to_place(const std::vector<StatementToPlace>& records) {
    std::vector<std::string> keys;
    keys.reserve(records.size());
    for (const StatementToPlace& r : records) keys.push_back(r.statement.key);
    return keys;
}

void restore_statement_places(TextDocument& written, const StatementPlace* places, std::size_t count) {
    // The empty entity_of means that only settings statements with a stored place move to the
    // body.
    std::vector<StatementToPlace> taken =
        take_statements_to_place(statements_of_part(written.parts, document_part::settings), places, count, {});
    if (taken.empty()) return;
    std::vector<Statement>& body = statements_of_part(written.parts, document_part::body);
    insert_statements_at_places(taken, body, written.notes);
    std::vector<std::string> keys = keys_of_statements_to_place(taken);
    // Places are read back from the body rather than copied from the input, since a lost home or
    // anchor may have put a statement elsewhere.
    written.string_triples = places_of_statements(body, keys.data(), keys.size());
}

// ---- places of a reading ----

std::uint8_t placement_rule(DiagramType kind, std::uint8_t c) noexcept {
    using K = DiagramType;
    // This range test depends on the enumerator order: a kind moved into or out of the range
    // changes its rules.
    const bool plantuml_body = kind >= K::PlantumlActivity && kind <= K::PlantumlClass;
    const bool c4 = is_plantuml_c4_kind(kind);
    const bool state = kind == K::PlantumlState;
    const bool gantt = kind == K::PlantumlGantt;
    const bool component = kind == K::PlantumlComponent;
    const bool class_kind = kind == K::PlantumlClass;
    switch (c) {
    case 0:
        if (plantuml_body || gantt) return 1;
        return state ? 4 : 0;
    case 1: case 3: case 8: case 9:
        return plantuml_body || state || c4 || gantt ? 4 : 0;
    case 2:
        // read_statement_places acts on results 1 to 4; 5 and 6 record nothing there, just like 0.
        if (component || class_kind || state) return 5;
        return 0;
    case 4:
        return plantuml_body || state || c4 || gantt ? 1 : 0;
    case 5:
        return c4 ? 3 : 0;
    case 6:
        return c4 ? 2 : 0;
    case 7:
        return class_kind ? 4 : 0;
    case 10:
        return state || kind == K::State ? 6 : 0;
    case 11:
        return component || kind == K::PlantumlSequence ? 2 : 0;
    case 12:
        return component || class_kind ? 2 : 0;
    default:
        return 0;
    }
}

bool follows_header_statement(std::uint8_t last_class, std::uint8_t current_class) noexcept {
    // The current class must be 1: after class 4 it passes, after class 11 it does not.
    return (last_class == 0 || last_class == 1 || last_class == 4) && current_class == 1;
}

bool has_key_head_of(std::string_view key, std::string_view sample) noexcept {
    // The head includes the first colon, so "@task:a" matches the sample "@task:b". A sample
    // without a colon matches nothing.
    std::size_t colon = sample.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view head = sample.substr(0, colon + 1);
    return key.size() >= head.size() && key.substr(0, head.size()) == head;
}

std::vector<StatementPlace> read_statement_places(DiagramType kind, const std::vector<StatementSpan>& keys,
                                                  const StatementClassifier& classify) {
    // The spans in line order, by address: copying them would copy their keys.
    std::vector<std::reference_wrapper<const StatementSpan>> lines(keys.begin(), keys.end());
    // Stable, so spans that start on the same line keep their input order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const StatementSpan& a, const StatementSpan& b) { return a.first_line < b.first_line; });
    const std::string relation_head = relation_key({});
    std::vector<StatementPlace> out;
    // The views point at the caller's spans, which outlive the loop. A key enters only once it is
    // recorded, so a repeat of a refused statement is tried again.
    std::unordered_set<std::string_view> recorded;
    bool anchor_seen = false, recorded_any = false;
    std::uint8_t last_class = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const StatementSpan& e = lines[i];
        if (e.closes_block || e.key.empty()) continue;
        if (is_anchor_key(e.key)) {
            anchor_seen = true;
            continue;
        }
        std::optional<std::uint8_t> c = classify(e.key);
        if (!c) continue;
        if (recorded.count(e.key)) continue;
        std::uint8_t rule = placement_rule(kind, *c);
        bool go = false;
        switch (rule) {
        // At the top level a statement ahead of the first anchor gets no place; inside a block it
        // always does.
        case 1: go = !e.parent_key.empty() || anchor_seen; break;
        case 2: case 3: go = true; break;
        // last_class starts at 0, which would pass the test, so recorded_any is needed to show
        // that a statement really came before.
        case 4: go = recorded_any && follows_header_statement(last_class, *c); break;
        default: go = false; break;
        }
        if (!go) continue;
        recorded.insert(e.key);
        std::string before;
        // Rule 3 ignores blocks: home stays empty and the next relation under any parent is the
        // anchor.
        if (rule == 3) {
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const StatementSpan& x = lines[j];
                if (!x.closes_block && has_key_head_of(x.key, relation_head)) {
                    before = x.key;
                    break;
                }
            }
            out.push_back({e.key, {}, std::move(before)});
        } else {
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const StatementSpan& x = lines[j];
                // The parent must match, which skips anchors in nested or unrelated blocks.
                if (!x.closes_block && x.parent_key == e.parent_key && is_anchor_key(x.key)) {
                    before = x.key;
                    break;
                }
                // The search ends where the parent closes, so a later span naming the same parent
                // cannot supply the anchor. At the top level it runs to the last line.
                if (x.closes_block && !e.parent_key.empty() && x.key == e.parent_key) break;
            }
            out.push_back({e.key, e.parent_key, std::move(before)});
        }
        // Updated only on recording, so refused statements and anchors in between do not break a
        // run under rule 4.
        recorded_any = true;
        last_class = *c;
    }
    return out;
}

}  // namespace diagram::text
