/*
 * Builds records from literal properties and turns a thrown std::runtime_error into its text, so
 * that a test can compare either in one expression.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "model/canonical_document.hpp"

namespace model::c4test {

using Props = std::initializer_list<std::pair<const char*, const char*>>;

inline Element make_element(std::string id, ElementKind kind, std::string name, Props props = {}) {
    Element e;
    e.id = std::move(id);
    e.kind = kind;
    e.name = std::move(name);
    for (const auto& [key, value] : props) e.properties[key] = value;
    return e;
}

inline Relationship make_relationship(std::string id, Props props = {}) {
    Relationship r;
    r.id = std::move(id);
    r.source = "a";
    r.target = "b";
    r.label = "uses";
    for (const auto& [key, value] : props) r.properties[key] = value;
    return r;
}

// Other exception types pass through to the caller. A normal return gives "<no error>", so a test
// that expects a refusal fails visibly.
template <typename F>
std::string error_of(F&& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<no error>";
}

}  // namespace model::c4test
