/*
 * Times resolving views and finding elements by id in a generated document. Fixture builds the
 * document together with a registry and one dependency, and ties the latter two into a scope that
 * resolve_view takes. The same number of elements is spread over many views or put into one, with
 * or without ids that live outside the document, so the results can be compared across shapes. The
 * fixture is built before the timed loop and is const from then on.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/fields/resolved_view.hpp"

namespace {

// The view count has to divide this evenly, as the fixture uses integer division: 10 views get 500
// elements each.
constexpr int kElements = 5000;
constexpr int kViews = 10;

model::Element make_element(std::string id, std::string name) {
    model::Element e;
    e.id = std::move(id);
    e.name = std::move(name);
    e.kind = model::ElementKind::Container;
    // Reads the name from e, because the parameter was moved from above.
    e.properties = {{"import_name", e.name}, {"owner", "team"}};
    return e;
}

struct Fixture {
    model::CanonicalDocument document;
    model::CanonicalDocument registry;
    std::vector<model::ScopeDependency> dependencies;
    // Points at the registry and dependencies of this same object, so a copied or moved Fixture
    // would still refer to the members of the old one.
    model::ResolveScope scope;
    std::vector<std::string> view_ids;

    // views: kViews views of kElements / kViews elements each, or one view of
    // all elements; foreign: every tenth listed id lives in the registry and
    // every fiftieth in a dependency, half of those found by slug.
    Fixture(int views, bool foreign) {
        for (int i = 0; i < 500; ++i) registry.add_element(make_element("shared-" + std::to_string(i), "S"));
        model::ScopeDependency dependency{"lib", {}};
        for (int i = 0; i < 1000; ++i) {
            model::Element e = make_element("lib-" + std::to_string(i), "L");
            // Gives the element a second name, so that a reference can use either its id or its
            // slug.
            e.properties.emplace("slug", "slug-" + std::to_string(i));
            dependency.document.add_element(std::move(e));
        }
        dependencies.push_back(std::move(dependency));
        scope = {&registry, &dependencies};

        const int per_view = kElements / views;
        for (int v = 0; v < views; ++v) {
            model::View view;
            view.id = "view-" + std::to_string(v);
            view.type = model::ViewType::C4Container;
            for (int k = 0; k < per_view; ++k) {
                const int i = v * per_view + k;
                const std::string id = "element-" + std::to_string(i);
                model::Element e = make_element(id, "Service " + std::to_string(i));
                // Names the next element of the same document: element-40 refers to element-41.
                // The last such index is 4960, so the target exists.
                if (i % 40 == 0) e.properties.emplace("c4_instance_of", "element-" + std::to_string(i + 1));
                // Added even where the view lists a foreign id instead, so the document has the
                // same number of elements in every variant.
                document.add_element(std::move(e));
                // The place k in the view decides, while i over the whole document picks the
                // number. Of each 100 places, ten go to the registry (9, 19, up to 99), place 25
                // to a dependency id and place 75 to a slug; in the first view these are
                // lib/lib-25 and lib/slug-75. The remainders keep the numbers within the 500 and
                // 1,000 that exist. In a single view of 5,000 the registry ids therefore repeat
                // every 500 places.
                if (foreign && k % 10 == 9) {
                    view.element_ids.push_back("shared-" + std::to_string(i % 500));
                } else if (foreign && k % 50 == 25) {
                    view.element_ids.push_back(k % 100 == 25 ? "lib/lib-" + std::to_string(i % 1000)
                                                             : "lib/slug-" + std::to_string(i % 1000));
                } else {
                    view.element_ids.push_back(id);
                }
                // Joins neighbours in both directions, using the ids as listed, foreign ones
                // included. The first place of a view has no predecessor, so no relationship
                // crosses views: ten views hold 9,980 in all, a single one 9,998.
                if (k > 0) {
                    const std::string& source = view.element_ids[view.element_ids.size() - 2];
                    const std::string& target = view.element_ids.back();
                    for (int r = 0; r < 2; ++r) {
                        model::Relationship rel;
                        rel.id = "rel-" + std::to_string(i) + "-" + std::to_string(r);
                        rel.source = r == 0 ? source : target;
                        rel.target = r == 0 ? target : source;
                        view.relationship_ids.push_back(rel.id);
                        document.add_relationship(std::move(rel));
                    }
                }
            }
            // Has to come before the move below, which takes the id along with the view.
            view_ids.push_back(view.id);
            document.add_view(std::move(view));
        }
    }
};

void BM_ResolveViews(benchmark::State& state) {
    const Fixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::size_t resolved = 0;
    for (auto _ : state) {
        for (const std::string& id : fixture.view_ids) {
            const model::ResolvedView view = model::resolve_view(fixture.document, id, fixture.scope);
            resolved += view.elements.size() + view.relationships.size();
            benchmark::DoNotOptimize(view.elements.data());
        }
    }
    benchmark::DoNotOptimize(resolved);
    // One pass resolves all views, which together list kElements ids in either shape, so the item
    // rates of the variants can be compared.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kElements);
}
BENCHMARK(BM_ResolveViews)
    ->ArgNames({"views", "foreign"})
    ->Args({kViews, 0})
    ->Args({kViews, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ElementLookup(benchmark::State& state) {
    const Fixture fixture(kViews, false);
    std::vector<std::string> ids;
    // Every seventh id from 0 to 4998, 715 in all, and each of them exists, so this measures
    // successful lookups.
    for (int i = 0; i < kElements; i += 7) ids.push_back("element-" + std::to_string(i));
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& id : ids) found += fixture.document.find_element(id) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}
BENCHMARK(BM_ElementLookup);

}  // namespace
