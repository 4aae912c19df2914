/*
 * Keeps track of the classes and packages of a class diagram and works out which one a written
 * name means. Names are split at the model's separator and qualified with the innermost open
 * package, and package levels that were not declared are created on the way. Declarations go
 * through resolve_declared_name and ensure_class, while references first search for something that
 * exists. The class and package indexes map ids to positions in the model's lists, so each change
 * to a list must keep its index in step. The block stacks record the open scopes and decide where
 * new entries are filed.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <algorithm>

#include "diagram/classdiag/class_queries.hpp"
#include "diagram/text/statement_keys.hpp"

namespace diagram::parser::plantuml {

namespace {

// An empty separator switches qualification off: names are then used whole as ids, whatever
// characters they hold.
std::string_view separator_of(const ClassGrammarState& state) noexcept {
    return classdiag::namespace_separator(state.result.model);
}

// An empty result means the top level, and qualify_name adds no prefix for it.
std::string current_package_id(const ClassGrammarState& state) {
    if (state.package_stack.empty()) return {};
    const std::size_t p = state.package_stack.back();
    const auto& packages = state.result.model.namespaces;
    return p < packages.size() ? packages[p].id : std::string();
}

std::optional<std::size_t> current_package_position(const ClassGrammarState& state) {
    if (state.package_stack.empty()) return std::nullopt;
    return state.package_stack.back();
}

// The id must not view a string inside the same list, since removal shifts the strings while they
// are still being compared. remove_class passes a copy for this reason.
void erase_all(std::vector<std::string>& ids, std::string_view id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

// --- Registry ----------------------------------------------------------------

bool is_known_id(const ClassGrammarState& state, std::string_view id) {
    const std::string key(id);
    return state.class_index.contains(key) || state.package_index.contains(key);
}

// The id is read before the package is moved into the list. An existing entry for the same id
// would be redirected to the new position, so callers look the id up first. Growing the list may
// invalidate references to packages held elsewhere.
std::size_t add_package(ClassGrammarState& state, classdiag::ClassNamespace&& package) {
    auto& packages = state.result.model.namespaces;
    const std::size_t position = packages.size();
    state.package_index[package.id] = position;
    packages.push_back(std::move(package));
    return position;
}

// Takes a class out when a package claims its id. Its entries in packages, together groups and the
// line table go too. Relations and notes are not edited, so those that hold the id keep it. An
// unknown id changes nothing.
void remove_class(ClassGrammarState& state, std::string_view id) {
    const auto found = state.class_index.find(std::string(id));
    if (found == state.class_index.end()) return;
    const std::size_t position = found->second;
    auto& model = state.result.model;
    // Copied before the erase, which destroys or shifts the string it comes from.
    const std::string removed = model.classes[position].id;
    model.classes.erase(model.classes.begin() + static_cast<std::ptrdiff_t>(position));
    for (classdiag::ClassNamespace& package : model.namespaces) erase_all(package.class_ids, removed);
    for (classdiag::TogetherBlock& group : model.togethers) erase_all(group.class_ids, removed);
    std::erase_if(state.result.class_at_line, [&](const auto& entry) { return entry.second == removed; });
    // Every class behind the erased one moves down by one, so the index is rebuilt from the list.
    // The position of the open class body is shifted in the same way: with position 2 removed, a
    // body at 5 becomes 4.
    state.class_index.clear();
    for (std::size_t i = 0; i < model.classes.size(); ++i) state.class_index[model.classes[i].id] = i;
    if (state.body_class > position) --state.body_class;
    state.forget_display_names();
}

// Returns the position of the class, adding it if the id is new. For an existing class the kind
// and the line are ignored, so a second mention does not alter it. A negative line leaves the
// class out of the line table.
std::size_t ensure_class(ClassGrammarState& state, const DeclaredName& name, std::string_view kind,
                         std::int32_t line) {
    if (const auto found = state.class_index.find(name.id); found != state.class_index.end()) return found->second;
    auto& model = state.result.model;
    const std::size_t position = model.classes.size();
    state.class_index.emplace(name.id, position);
    classdiag::ClassInfo info(name.id);
    // A label is stored only where it differs from the id: "C" in package "P" has the id "P.C" and
    // the label "C", while a top-level "C" gets none.
    if (name.name != name.id) info.label = name.name;
    info.stereotype = std::string(kind);
    info.declared_visibility = structure::MemberVisibility::None;
    model.classes.push_back(std::move(info));
    if (line >= 0) state.result.class_at_line.emplace(line, name.id);
    if (name.package && *name.package < model.namespaces.size()) {
        model.namespaces[*name.package].class_ids.push_back(name.id);
    }
    // Only the innermost block counts. Inside a package within a together group, the class belongs
    // to the package, and the group lists the package instead.
    if (!state.block_stack.empty() && state.block_stack.back() == BlockKind::together && !state.together_stack.empty()) {
        const std::size_t group = state.together_stack.back();
        if (group < model.togethers.size()) model.togethers[group].class_ids.push_back(name.id);
    }
    return position;
}

// --- Qualified names -----------------------------------------------------------

std::string qualify_name(std::string_view prefix, std::string_view separator, std::string_view name) {
    if (prefix.empty()) return std::string(name);
    std::string out(prefix);
    out.append(separator);
    out.append(name);
    return out;
}

// Splits a name into its package and its last part, creating missing packages along the path. In
// package "P" with the separator ".", "a.b.C" creates "P.a" and "P.a.b" and returns "P.a.b" with
// "C". Since it changes the model, it suits declarations and not mere lookups.
SplitName split_qualified_name(ClassGrammarState& state, std::string_view name) {
    const std::string_view sep = separator_of(state);
    std::string prefix = current_package_id(state);
    if (sep.empty() || name.size() < sep.size()) return {std::move(prefix), name};
    // A leading separator means the top level, so the current package is dropped from the prefix:
    // ".X" inside "P" is simply "X".
    if (name.starts_with(sep)) {
        prefix.clear();
        name.remove_prefix(sep.size());
        if (name.size() < sep.size()) return {{}, name};
    }
    const std::size_t last = name.rfind(sep);
    if (last == std::string_view::npos) return {std::move(prefix), name};
    const std::string_view path = name.substr(0, last);
    const std::string_view leaf = name.substr(last + sep.size());
    std::vector<std::string_view> segments;
    // When paths are kept whole, "a.b" becomes a single package with that label instead of "b"
    // nested in "a".
    if (state.keeps_package_paths()) {
        segments.push_back(path);
    } else {
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = path.find(sep, start);
            if (at == std::string_view::npos) {
                segments.push_back(path.substr(start));
                break;
            }
            segments.push_back(path.substr(start, at - start));
            start = at + sep.size();
        }
    }
    for (std::string_view segment : segments) {
        std::string full = qualify_name(prefix, sep, segment);
        if (!state.package_index.contains(full)) {
            classdiag::ClassNamespace package;
            package.label = std::string(segment);
            package.id = full;
            package.parent_id = prefix;
            package.keyword = "package";
            package.implicit = true;
            add_package(state, std::move(package));
        }
        // The package just found or created is the parent of the next segment, so the segments
        // must be taken from left to right.
        prefix = std::move(full);
    }
    return {std::move(prefix), leaf};
}

DeclaredName resolve_declared_name(ClassGrammarState& state, std::string_view name) {
    const std::string sep(separator_of(state));
    DeclaredName out;
    // Without a separator the id carries no trace of the package, so membership is taken from the
    // open block instead of a lookup by prefix.
    if (sep.empty()) {
        out.id = std::string(name);
        out.name = out.id;
        out.package = current_package_position(state);
        return out;
    }
    const SplitName split = split_qualified_name(state, name);
    out.id = qualify_name(split.package_id, sep, split.leaf);
    out.name = std::string(split.leaf);
    if (!split.package_id.empty()) {
        if (const auto found = state.package_index.find(split.package_id); found != state.package_index.end()) {
            out.package = found->second;
        }
    }
    return out;
}

// Looks for an existing class or package and creates nothing. A leading separator searches from
// the top level only. Otherwise the current package comes first, then a qualified name is tried
// from the top level, and a plain name is matched against display names.
std::optional<std::string> resolve_class_reference(ClassGrammarState& state, std::string_view name) {
    const std::string_view sep = separator_of(state);
    const auto known = [&](std::string_view id) -> std::optional<std::string> {
        if (is_known_id(state, id)) return std::string(id);
        return std::nullopt;
    };
    if (sep.empty()) return known(name);
    if (name.size() >= sep.size() && name.starts_with(sep)) return known(name.substr(sep.size()));
    if (auto inside = known(qualify_name(current_package_id(state), sep, name))) return inside;
    if (!name.empty() && name.find(sep) != std::string_view::npos) return known(name);
    const std::vector<std::size_t>* named = state.classes_named(name);
    // A display name shared by several classes is ambiguous and counts as not found.
    // resolve_or_create_class then declares a class of that name in the current package.
    if (named == nullptr || named->size() != 1) return std::nullopt;
    return state.result.model.classes[named->front()].id;
}

std::string resolve_or_create_class(ClassGrammarState& state, std::string_view name, std::string_view kind,
                                    std::int32_t line) {
    if (auto id = resolve_class_reference(state, name)) return std::move(*id);
    const DeclaredName declared = resolve_declared_name(state, name);
    ensure_class(state, declared, kind, line);
    return declared.id;
}

// Opens or creates a package and returns its position. An alias replaces the name as the key while
// the name remains the label. Only an unquoted name without an alias is split: "a.b" yields "b"
// inside "a", whereas the quoted form is one package labelled "a.b".
std::size_t declare_package(ClassGrammarState& state, std::string_view name, bool quoted,
                            classdiag::ClassNamespace&& record) {
    const std::string sep(separator_of(state));
    std::string parent = current_package_id(state);
    std::string key = record.alias.empty() ? std::string(name) : record.alias;
    std::string display(name);
    std::string id;
    if (!sep.empty()) {
        if (!quoted && record.alias.empty()) {
            SplitName split = split_qualified_name(state, name);
            parent = std::move(split.package_id);
            key = std::string(split.leaf);
            display = key;
        }
        id = qualify_name(parent, sep, key);
    } else {
        id = std::move(key);
    }
    // A second declaration reuses the package and discards the new record. One that existed only
    // as part of a path now counts as declared.
    if (const auto found = state.package_index.find(id); found != state.package_index.end()) {
        state.result.model.namespaces[found->second].implicit = false;
        return found->second;
    }
    // The id may have been used for a class earlier, for instance by a relation. That class goes
    // first, so that the id names one thing.
    remove_class(state, id);
    record.label = std::move(display);
    record.id = std::move(id);
    record.parent_id = std::move(parent);
    record.implicit = false;
    return add_package(state, std::move(record));
}

// --- Block scopes --------------------------------------------------------------

void open_package_block(ClassGrammarState& state, std::size_t package_position) {
    auto& model = state.result.model;
    // The enclosing block is examined before the new one is pushed, or the package would look like
    // its own surroundings. A package reopened in the same group is listed once.
    if (!state.block_stack.empty() && state.block_stack.back() == BlockKind::together && !state.together_stack.empty() &&
        package_position < model.namespaces.size()) {
        std::vector<std::string>& listed = model.togethers[state.together_stack.back()].package_ids;
        const std::string& id = model.namespaces[package_position].id;
        if (std::find(listed.begin(), listed.end(), id) == listed.end()) listed.push_back(id);
    }
    state.package_stack.push_back(package_position);
    state.block_stack.push_back(BlockKind::package);
}

void open_together_block(ClassGrammarState& state) {
    auto& model = state.result.model;
    classdiag::TogetherBlock group;
    if (!state.block_stack.empty()) {
        if (state.block_stack.back() == BlockKind::together && !state.together_stack.empty()) {
            // The parent is stored as position plus one, so the group at position 0 is written as
            // 1 and a stored 0 cannot stand for it.
            group.parent = state.together_stack.back() + 1;
        } else if (state.block_stack.back() == BlockKind::package) {
            group.owner_id = current_package_id(state);
        }
    }
    // The size before the append is the position the new group is about to take.
    state.together_stack.push_back(model.togethers.size());
    model.togethers.push_back(std::move(group));
    state.block_stack.push_back(BlockKind::together);
}

// An open class body takes precedence over the block around it. At the top level the name is
// empty.
std::string current_scope_name(const ClassGrammarState& state) {
    if (state.in_class_body) return text::escape_leading_marker(state.body_owner);
    if (state.block_stack.empty()) return {};
    if (state.block_stack.back() == BlockKind::package) return text::escape_leading_marker(current_package_id(state));
    if (state.together_stack.empty()) return {};
    return classdiag::together_key(state.together_stack.back());
}

}  // namespace diagram::parser::plantuml
