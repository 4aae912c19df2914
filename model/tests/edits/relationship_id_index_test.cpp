/*
 * Checks that a rebuilt relationship gets back the id of an earlier one with the same kind and
 * ends, and that a fresh id avoids those already taken. The index is built while the old records
 * still exist, and each claim uses up one id, so the order of the claims matters.
 */
#include <gtest/gtest.h>

#include "../bridge/flow_fixtures.hpp"
#include "model/edits/relationship_id_index.hpp"

namespace {

TEST(RelationshipIdIndex, ClaimsInOrderAndPrunes) {
    model::CanonicalDocument document = flow_test::document_with_view();
    for (const char* id : {"A", "B"}) {
        model::Element e;
        e.id = id;
        e.name = std::string("n") + id;
        document.add_element(e);
    }
    for (const char* id : {"x", "y"}) {
        model::Relationship r;
        r.id = id;
        r.source = "A";
        r.target = "B";
        document.add_relationship(r);
    }
    // "x" is listed twice but can be claimed once, and "gone" has no record behind it. The last
    // argument reserves an id that no old relationship has.
    app::RelationshipIdIndex index(document, {"x", "y", "x", "gone"}, {"n-a-to-n-b"});
    // Dropped ids stay taken for fresh relationships.
    document.remove_relationships({"x", "y"});
    EXPECT_EQ(app::claim_relationship_id(index, model::RelationshipKind::Flow, "A", "B", "ignored"), "x");
    // No Dependency existed between these ends, so the id is derived from the element names.
    // "n-a-to-n-b" is reserved, which gives the suffix -2.
    EXPECT_EQ(app::claim_relationship_id(index, model::RelationshipKind::Dependency, "A", "B", ""), "n-a-to-n-b-2");
    EXPECT_EQ(app::claim_relationship_id(index, model::RelationshipKind::Flow, "A", "B", ""), "y");
    // Both old Flow ids are used up by now, so the proposed "x" is tried, found taken and
    // suffixed.
    EXPECT_EQ(app::claim_relationship_id(index, model::RelationshipKind::Flow, "A", "B", "x"), "x-2");

    model::ViewLayout layout;
    model::EdgeLayout stored;
    stored.origin = model::GeometryOrigin::Stored;
    model::EdgeLayout computed;
    computed.origin = model::GeometryOrigin::Computed;
    layout.edges = {{"x", stored}, {"y", computed}, {"other", computed}};
    // Among the indexed ids only the computed layout is dropped: x is stored and stays. "other" is
    // unknown to the index and stays although it is computed.
    app::prune_edge_layouts(index, layout);
    EXPECT_EQ(layout.edges.count("x"), 1u);
    EXPECT_EQ(layout.edges.count("y"), 0u);
    EXPECT_EQ(layout.edges.count("other"), 1u);
}

// Ends whose ids run together ("ab" + "c", "a" + "bc") and kinds that share
// ends are separate keys.
TEST(RelationshipIdIndex, KeysKeepEndsAndKindsApart) {
    model::CanonicalDocument document = flow_test::document_with_view();
    struct Old {
        const char* id;
        model::RelationshipKind kind;
        const char* source;
        const char* target;
    };
    const Old olds[] = {
        {"r1", model::RelationshipKind::Flow, "ab", "c"},
        {"r2", model::RelationshipKind::Flow, "a", "bc"},
        {"r3", model::RelationshipKind::Composition, "ab", "c"},
    };
    std::vector<const model::Relationship*> records;
    for (const Old& old : olds) {
        model::Relationship r;
        r.id = old.id;
        r.kind = old.kind;
        r.source = old.source;
        r.target = old.target;
        document.add_relationship(r);
    }
    // Pointers are collected in a second loop, after the last record has been added to the
    // document.
    for (const Old& old : olds) records.push_back(document.find_relationship(old.id));
    // A null record must be tolerated by the index.
    records.push_back(nullptr);
    app::RelationshipIdIndex index(document, records, {});
    // Claimed in reverse order, so an id handed out merely by position would not match.
    for (const Old& old : {olds[2], olds[1], olds[0]}) {
        EXPECT_EQ(app::claim_relationship_id(index, old.kind, old.source, old.target, "x"), old.id);
    }
    EXPECT_EQ(app::claim_relationship_id(index, model::RelationshipKind::Flow, "ab", "c", "r1"), "r1-2");
}

}  // namespace
