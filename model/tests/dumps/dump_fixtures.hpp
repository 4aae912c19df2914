#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace dump_fixtures {

using Props = std::initializer_list<std::pair<const char*, const char*>>;

inline model::Element element(std::string id, std::string name, Props props = {},
                              model::ElementKind kind = model::ElementKind::Generic) {
    model::Element e;
    e.id = std::move(id);
    e.name = std::move(name);
    e.kind = kind;
    for (const auto& [k, v] : props) e.properties.emplace(k, v);
    return e;
}

inline model::Relationship relation(std::string id, std::string source, std::string target,
                                    model::RelationshipKind kind = model::RelationshipKind::Flow,
                                    std::string label = {}, Props props = {}) {
    model::Relationship r;
    r.id = std::move(id);
    r.source = std::move(source);
    r.target = std::move(target);
    r.kind = kind;
    r.label = std::move(label);
    for (const auto& [k, v] : props) r.properties.emplace(k, v);
    return r;
}

// A document with one view "v" listing every element and relationship added
// through it, in order.
struct DocumentBuilder {
    model::CanonicalDocument document;
    model::View view;

    explicit DocumentBuilder(model::ViewType type = model::ViewType::Generic, Props view_props = {}) {
        view.id = "v";
        view.type = type;
        for (const auto& [k, v] : view_props) view.properties.emplace(k, v);
    }
    DocumentBuilder& add(model::Element e) {
        view.element_ids.push_back(e.id);
        document.add_element(std::move(e));
        return *this;
    }
    DocumentBuilder& add(model::Relationship r) {
        view.relationship_ids.push_back(r.id);
        document.add_relationship(std::move(r));
        return *this;
    }
    // Listed in the view only; the document lacks the element.
    DocumentBuilder& list_missing_element(std::string id) {
        view.element_ids.push_back(std::move(id));
        return *this;
    }
    model::CanonicalDocument build() const {
        model::CanonicalDocument out = document;
        out.add_view(view);
        return out;
    }
};

// A view that shows a dependency's element under "dep/x" while the element's
// own id is "x": the relationship end "dep/x" names no element of the view.
struct DependencyFixture {
    std::vector<model::ScopeDependency> dependencies;
    model::CanonicalDocument doc;
    model::ResolveScope scope;

    DependencyFixture() {
        model::CanonicalDocument dep;
        dep.add_element(element("x", "X"));
        dependencies.push_back({"dep", std::move(dep)});
        DocumentBuilder b;
        b.add(element("a", "A")).list_missing_element("dep/x");
        b.add(relation("r1", "a", "dep/x", model::RelationshipKind::Flow, "calls"));
        doc = b.build();
        scope.dependencies = &dependencies;
    }
};

}  // namespace dump_fixtures
