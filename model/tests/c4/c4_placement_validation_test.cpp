/*
 * Checks the rules for nesting C4 elements in boundaries and for what a C4 view may contain. Both
 * checkers return text, where an empty string means no problem. The placement tests load elements
 * into a document and follow one element's chain of parent aliases, once refusing and once
 * allowing an alias that nothing matches. The view tests build a ResolvedView of raw pointers into
 * storage owned by the fixture, and may pass an earlier view whose existing level breaks are
 * tolerated. Alias checks come before placement, so a table row can hold two faults and expect one
 * message.
 */
#include <gtest/gtest.h>

#include <deque>

#include "c4_test_support.hpp"
#include "model/c4/c4_placement.hpp"
#include "model/c4/c4_validation.hpp"

namespace model {
namespace {

using c4test::make_element;
using E = ElementKind;

// The text after the colon varies by message: a cycle reports the id of the element being checked,
// whereas the ambiguous and unavailable messages report the alias that could not be used.
constexpr const char* kCycle = "C4 boundary placement cannot contain cycles: ";
constexpr const char* kAmbiguous = "C4 placement requires an unambiguous boundary alias: ";
constexpr const char* kUnavailable = "C4 parent boundary is unavailable: ";
// An element with no alias leaves nothing after the colon; a duplicate is appended.
constexpr const char* kAliases = "C4 membership requires unique nonempty aliases: ";
constexpr const char* kLevel = "The C4 element kind is not available at this view level: ";

struct PlacementCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    std::vector<Element> elements;
    std::string checked;
    std::string strict;   // allow_unresolved unset
    // Differs from strict just where the chain ends in an alias that matches nothing. Ambiguous
    // aliases and cycles are refused in both modes.
    std::string lenient;  // allow_unresolved set
};

class C4Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(C4Placement, Chain) {
    const PlacementCase& c = GetParam();
    CanonicalDocument document;
    for (const Element& e : c.elements) document.add_element(e);
    EXPECT_EQ(check_c4_placement(document, c.checked, false), c.strict);
    EXPECT_EQ(check_c4_placement(document, c.checked, true), c.lenient);
}

// The element a sits outside the loop and leads into it: a to B to C and back to B. Checking a
// reports a, and checking c reports c, so the message names the starting point and not the place
// where the loop closes.
const std::vector<Element> kCycleChain = {
    make_element("a", E::Container, "A", {{"boundary_alias", "B"}}),
    make_element("b", E::Boundary, "B", {{"parent_alias", "C"}}),
    make_element("c", E::Boundary, "C", {{"parent_alias", "B"}}),
};

// A Boundary finds its parent through parent_alias and other elements through boundary_alias; the
// key that does not apply is ignored, and an empty value means top level. In SharedImportName,
// "zone" matches both the import name of b and the name of n, which makes it ambiguous. A single
// match that is not a Boundary gets the same message, so a container naming itself is ambiguous,
// while a boundary naming itself is a cycle. An id not in the document yields no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, C4Placement,
    ::testing::Values(
        PlacementCase{"UnknownId", {make_element("a", E::Container, "A", {{"boundary_alias", "x"}})}, "zz", "", ""},
        PlacementCase{"TopLevel", {make_element("a", E::Container, "A", {{"boundary_alias", ""}})}, "a", "", ""},
        PlacementCase{"OtherKeyIgnored",
                      {make_element("a", E::Container, "A", {{"parent_alias", "B"}}),
                       make_element("b", E::Boundary, "B", {{"boundary_alias", "nowhere"}}),
                       make_element("c", E::Container, "C", {{"boundary_alias", "B"}})},
                      "c", "", ""},
        PlacementCase{"Unresolved",
                      {make_element("a", E::Container, "A", {{"boundary_alias", "Far"}})},
                      "a", std::string(kUnavailable) + "Far", ""},
        PlacementCase{"NotABoundary",
                      {make_element("a", E::Container, "A", {{"boundary_alias", "P"}}),
                       make_element("p", E::Person, "P")},
                      "a", std::string(kAmbiguous) + "P", std::string(kAmbiguous) + "P"},
        PlacementCase{"SharedImportName",
                      {make_element("a", E::Container, "A", {{"boundary_alias", "zone"}}),
                       make_element("b", E::Boundary, "Zone", {{"import_name", "zone"}}),
                       make_element("n", E::Person, "zone")},
                      "a", std::string(kAmbiguous) + "zone", std::string(kAmbiguous) + "zone"},
        PlacementCase{"SelfParent", {make_element("b", E::Boundary, "B", {{"parent_alias", "B"}})},
                      "b", std::string(kCycle) + "b", std::string(kCycle) + "b"},
        PlacementCase{"SelfAliasOfNonBoundary", {make_element("a", E::Container, "A", {{"boundary_alias", "A"}})},
                      "a", std::string(kAmbiguous) + "A", std::string(kAmbiguous) + "A"},
        PlacementCase{"CycleReportsCheckedId", kCycleChain, "a", std::string(kCycle) + "a", std::string(kCycle) + "a"},
        PlacementCase{"CycleFromInside", kCycleChain, "c", std::string(kCycle) + "c", std::string(kCycle) + "c"},
        PlacementCase{"DeepChainEndsUnresolved",
                      {make_element("a", E::Container, "A", {{"boundary_alias", "B"}}),
                       make_element("b", E::Boundary, "B", {{"parent_alias", "C"}}),
                       make_element("c", E::Boundary, "C", {{"parent_alias", "D"}})},
                      "a", std::string(kUnavailable) + "D", ""},
        PlacementCase{"DeepChainValid",
                      {make_element("a", E::Container, "A", {{"boundary_alias", "B"}}),
                       make_element("b", E::Boundary, "B", {{"parent_alias", "C"}}),
                       make_element("c", E::Boundary, "C")},
                      "a", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Elements live in a deque so that the view's pointers stay valid.
class C4Validation : public ::testing::Test {
protected:
    // Takes the elements by value, so table rows stay intact when their contents are moved into
    // storage. The returned view holds pointers into the fixture and must not outlive it.
    ResolvedView view_of(ViewType type, std::vector<Element> elements) {
        ResolvedView view;
        view.view_type = type;
        for (Element& e : elements) {
            storage.push_back(std::move(e));
            view.elements.push_back(&storage.back());
        }
        return view;
    }
    // Stores an element without listing it in a view, which is how an instance's definition is
    // supplied.
    const Element* keep(Element e) {
        storage.push_back(std::move(e));
        return &storage.back();
    }
    // Grows with each call and is never cleared within a test, so views built earlier in the same
    // test remain usable. GoogleTest creates a new fixture for each test.
    std::deque<Element> storage;
};

// The element has an empty name, which a C4 context view refuses, so passing here shows that the
// other view types skip the checks altogether.
TEST_F(C4Validation, NonC4ViewsAndEmptyViewsPass) {
    for (ViewType type : {ViewType::Generic, ViewType::ClassDiagram, ViewType::SequenceDiagram, ViewType::Mixed}) {
        EXPECT_EQ(check_c4_elements(view_of(type, {make_element("a", E::Person, "")}), nullptr), "");
    }
    EXPECT_EQ(check_c4_elements(view_of(ViewType::C4Context, {}), nullptr), "");
}

TEST_F(C4Validation, FirstViolationPerElement) {
    struct Case {
        ViewType type;
        std::vector<Element> elements;
        // Empty when the view must pass; otherwise the whole message, including the alias or id at
        // its end.
        std::string expected;
    };
    // The boundary_kind text is matched exactly: "DeploymentNode" is refused outside deployment
    // views, while "deploymentNode" and "DeploymentNodeExts" are not seen as hosts. An unknown
    // c4_element_kind is refused on a Person but ignored on a Note. Levels are not simply nested:
    // a Component is refused in a deployment view yet accepted in a dynamic one. An import_name
    // clashes with another element's name, and two elements with the same id and name clash too. A
    // parent alias that nothing in the view matches is accepted.
    const Case cases[] = {
        {ViewType::C4Context, {make_element("a", E::Person, "")}, kAliases},
        {ViewType::C4Context, {make_element("a", E::Person, "X"), make_element("b", E::System, "S", {{"import_name", "X"}})},
         std::string(kAliases) + "X"},
        {ViewType::C4Context, {make_element("a", E::Person, "X"), make_element("a", E::Person, "X")},
         std::string(kAliases) + "X"},
        {ViewType::C4Container, {make_element("i", E::Container, "I", {{"c4_instance_of", "d"}})},
         "Deployed instances belong to C4 Deployment views"},
        {ViewType::C4Deployment, {make_element("i", E::Container, "I", {{"c4_instance_of", "d"}})},
         "The deployed container definition is unavailable: i"},
        {ViewType::C4Context, {make_element("b", E::Boundary, "Host", {{"boundary_kind", "DeploymentNode"}})},
         "Deployment hosts belong to C4 Deployment views: Host"},
        {ViewType::C4Context, {make_element("b", E::Boundary, "Host", {{"boundary_kind", "deploymentNode"}})}, ""},
        {ViewType::C4Context, {make_element("b", E::Boundary, "Host", {{"boundary_kind", "DeploymentNodeExts"}})}, ""},
        {ViewType::C4Deployment, {make_element("b", E::Boundary, "Host", {{"boundary_kind", "DeploymentNodeExt"}})}, ""},
        {ViewType::C4Context, {make_element("c", E::Container, "Api")}, std::string(kLevel) + "Api"},
        {ViewType::C4Container, {make_element("c", E::Container, "Api")}, ""},
        {ViewType::C4Context, {make_element("u", E::Generic, "U", {{"c4_element_kind", "UseCase"}}),
                               make_element("v", E::Generic, "V", {{"c4_element_kind", "Interface"}})}, ""},
        {ViewType::C4Context, {make_element("p", E::Person, "P", {{"c4_element_kind", "person"}})},
         "Unknown C4 element kind: person"},
        {ViewType::C4Context, {make_element("n", E::Note, "N", {{"c4_element_kind", "whatever"}})}, ""},
        {ViewType::C4Deployment, {make_element("k", E::Container, "K", {{"c4_element_kind", "ContainerInstance"}})}, ""},
        {ViewType::C4Component, {make_element("k", E::Container, "K", {{"c4_element_kind", "ContainerInstance"}})},
         std::string(kLevel) + "K"},
        {ViewType::C4Deployment, {make_element("k", E::Component, "K")}, std::string(kLevel) + "K"},
        {ViewType::C4Dynamic, {make_element("k", E::Component, "K")}, ""},
        // Alias problems win over an earlier element's placement problem.
        {ViewType::C4Context,
         {make_element("a", E::Person, "A", {{"boundary_alias", "P"}}), make_element("p", E::Person, "P"),
          make_element("z", E::Person, "")},
         kAliases},
        {ViewType::C4Context, {make_element("a", E::Person, "A", {{"boundary_alias", "Elsewhere"}})}, ""},
        // A second element with a known id is not among the placement targets.
        {ViewType::C4Context,
         {make_element("a", E::Person, "A", {{"boundary_alias", "Z2"}}), make_element("z", E::Boundary, "Z"),
          make_element("z", E::Person, "Z2")},
         ""},
        {ViewType::C4Context,
         {make_element("a", E::Person, "A", {{"boundary_alias", "P"}}), make_element("p", E::Person, "P")},
         std::string(kAmbiguous) + "P"},
    };
    for (const Case& c : cases) {
        // The view type number and first element id identify the failing row. Calling front()
        // relies on each row having at least one element.
        EXPECT_EQ(check_c4_elements(view_of(c.type, c.elements), nullptr), c.expected)
            << static_cast<int>(c.type) << " " << c.elements.front().id;
    }
}

// The definition is looked up in instance_targets by the id of the instance, not among the view's
// own elements. Without an entry, the table above expects "unavailable"; with one, the target must
// also be a Container, so a System is refused.
TEST_F(C4Validation, DeployedDefinitionComesFromInstanceTargets) {
    ResolvedView view = view_of(ViewType::C4Deployment,
                                {make_element("i", E::Container, "I", {{"c4_instance_of", "d"}})});
    view.instance_targets["i"] = keep(make_element("d", E::Container, "D"));
    EXPECT_EQ(check_c4_elements(view, nullptr), "");
    view.instance_targets["i"] = keep(make_element("d", E::System, "D"));
    EXPECT_EQ(check_c4_elements(view, nullptr),
              "A deployed container requires a separate compatible Container definition: i");
}

TEST_F(C4Validation, PreviousViewToleratesUnchangedLevelBreaks) {
    // Each of these elements would be refused in a context view on its own. The first two are
    // level breaks, which the earlier view excuses; the third is an unknown kind name, which it
    // does not.
    const ResolvedView previous = view_of(ViewType::C4Context,
                                          {make_element("c", E::Container, "Api"),
                                           make_element("h", E::Boundary, "Host", {{"boundary_kind", "DeploymentNode"}}),
                                           make_element("p", E::Person, "P", {{"c4_element_kind", "person"}})});
    // The name differs from the earlier view but the id and kind are the same, so renaming does
    // not end the tolerance.
    EXPECT_EQ(check_c4_elements(view_of(ViewType::C4Context, {make_element("c", E::Container, "Api2")}), &previous), "");
    EXPECT_EQ(check_c4_elements(view_of(ViewType::C4Context,
                                        {make_element("h", E::Boundary, "Host", {{"boundary_kind", "DeploymentNode"}})}),
                                &previous),
              "");
    // A changed kind text or element kind is not tolerated.
    EXPECT_EQ(check_c4_elements(view_of(ViewType::C4Context,
                                        {make_element("c", E::Container, "Api", {{"c4_element_kind", "ContainerDb"}})}),
                                &previous),
              std::string(kLevel) + "Api");
    EXPECT_EQ(check_c4_elements(view_of(ViewType::C4Context,
                                        {make_element("h", E::Boundary, "Host", {{"boundary_kind", "DeploymentNodeExt"}})}),
                                &previous),
              "Deployment hosts belong to C4 Deployment views: Host");
    // Unknown kind names are never tolerated.
    EXPECT_EQ(check_c4_elements(view_of(ViewType::C4Context,
                                        {make_element("p", E::Person, "P", {{"c4_element_kind", "person"}})}),
                                &previous),
              "Unknown C4 element kind: person");
}

// The chain runs from Api to Sys to Top and back to Sys, with all three in the view. The message
// names c, the first element listed, although b and t form the loop.
TEST_F(C4Validation, PlacementRunsAmongTheViewsElements) {
    ResolvedView view = view_of(ViewType::C4Container,
                                {make_element("c", E::Container, "Api", {{"boundary_alias", "Sys"}}),
                                 make_element("b", E::Boundary, "Sys", {{"parent_alias", "Top"}}),
                                 make_element("t", E::Boundary, "Top", {{"parent_alias", "Sys"}})});
    EXPECT_EQ(check_c4_elements(view, nullptr), std::string(kCycle) + "c");
}

}  // namespace
}  // namespace model
