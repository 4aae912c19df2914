// Rebuilding a view's relationships in place: the document's record order,
// its index and the ids handed out must come out as a remove-then-add would
// leave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow_fixtures.hpp"
#include "model/canonical_document.hpp"
#include "model/id_allocator.hpp"

namespace {

using flow_test::GraphBuilder;
using flow_test::Importer;

// The ends are fixed and get no elements; the tests on record order look only at ids and labels.
model::Relationship record(const std::string& id, const std::string& label = {}) {
    model::Relationship r;
    r.id = id;
    r.source = "a";
    r.target = "b";
    r.label = label;
    return r;
}

std::vector<std::string> ids_of(const model::CanonicalDocument& document) {
    std::vector<std::string> ids;
    for (const model::Relationship& r : document.relationships()) ids.push_back(r.id);
    return ids;
}

// A nonzero leaving[i] takes the record at position i out of its place; tail then lists what goes
// behind the unmarked records, by old position or as a new record. With q and r marked, tail {1,
// 3, 2} and added {"s"}, p stays and q, s, r follow it.
struct RearrangeCase {
    const char* name;
    std::vector<char> leaving;
    std::vector<std::size_t> tail;  // 3 + i names added[i]
    std::vector<std::string> added;
    std::vector<std::string> expected;
};

// The document holds p, q, r (positions 0, 1, 2).
const RearrangeCase kRearrangeCases[] = {
    {"nothing marked", {0, 0, 0}, {}, {}, {"p", "q", "r"}},
    {"marked tail kept in order", {0, 1, 1}, {1, 2}, {}, {"p", "q", "r"}},
    {"marked tail reordered", {0, 1, 1}, {2, 1}, {}, {"p", "r", "q"}},
    {"marked record moves behind the kept", {1, 0, 0}, {0}, {}, {"q", "r", "p"}},
    {"marked record left out is dropped", {0, 1, 0}, {}, {}, {"p", "r"}},
    {"new record appended", {0, 0, 1}, {2, 3}, {"s"}, {"p", "q", "r", "s"}},
    {"new record between reused ones", {0, 1, 1}, {1, 3, 2}, {"s"}, {"p", "q", "s", "r"}},
    {"new record may take a dropped id", {0, 0, 1}, {3}, {"r"}, {"p", "q", "r"}},
    {"new record with a kept id is refused", {0, 0, 1}, {2, 3}, {"p"}, {"p", "q", "r"}},
    {"two new records with one id: the first stays", {1, 1, 1}, {3, 4}, {"s", "s"}, {"s"}},
    {"unmarked and repeated entries are skipped", {0, 1, 0}, {0, 1, 1, 9}, {}, {"p", "r", "q"}},
};

TEST(RearrangeRelationships, KeepsOrderAndIndexInStep) {
    for (const RearrangeCase& c : kRearrangeCases) {
        model::CanonicalDocument document;
        for (const char* id : {"p", "q", "r"}) document.add_relationship(record(id, std::string("old ") + id));
        std::vector<model::Relationship> added;
        for (const std::string& id : c.added) added.push_back(record(id, "new " + id));
        // In the last case only q is marked: entry 0 names a record that stays in place, the
        // second 1 repeats q, and 9 is past both the old and the new records. Just q is therefore
        // put behind p and r.
        document.rearrange_relationships(c.leaving, c.tail, std::move(added));

        EXPECT_EQ(ids_of(document), c.expected) << c.name;
        EXPECT_FALSE(document.has_duplicate_relationship_ids()) << c.name;
        for (const model::Relationship& r : document.relationships()) {
            // Comparing addresses shows that the index leads to the record's present place; an
            // index still holding positions from before the move would return another record.
            EXPECT_EQ(document.find_relationship(r.id), &r) << c.name << ": " << r.id;
        }
        // The opposite check: an id that was dropped must be gone from the index too, and "s" may
        // be found only where it was added.
        for (const char* gone : {"p", "q", "r", "s"}) {
            const bool listed = std::find(c.expected.begin(), c.expected.end(), gone) != c.expected.end();
            EXPECT_EQ(document.find_relationship(gone) != nullptr, listed) << c.name << ": " << gone;
        }
    }
}

TEST(RearrangeRelationships, DuplicateIdsEndWithTheLastRecordIndexed) {
    model::CanonicalDocument document;
    // Setting the whole list keeps both records with id p, which is the starting state this test
    // needs.
    document.set_relationships({record("p", "first"), record("q"), record("p", "second")});
    ASSERT_TRUE(document.has_duplicate_relationship_ids());
    // Only the first p is marked and the tail is empty, so it is dropped while q and the second p
    // stay. Dropping it must not remove the id from the index, as a record with that id is still
    // there.
    document.rearrange_relationships({1, 0, 0}, {}, {});
    EXPECT_EQ(ids_of(document), (std::vector<std::string>{"q", "p"}));
    ASSERT_NE(document.find_relationship("p"), nullptr);
    EXPECT_EQ(document.find_relationship("p")->label, "second");
    EXPECT_NE(document.find_relationship("q"), nullptr);
}

TEST(ReserveDocumentIds, SkippedEndsAreFreeButIdsStayTaken) {
    model::CanonicalDocument document;
    model::Relationship r = record("link");
    r.source = "dangling-end";
    document.add_relationship(r);
    model::IdAllocator all;
    // With no marks given, the ends are reserved as well, even though no element has such an id.
    all.reserve_document_ids(document);
    EXPECT_TRUE(all.contains("dangling-end"));
    model::IdAllocator skipped;
    // The mark for position 0 leaves out both ends of that record, "dangling-end" and "b", but not
    // its own id.
    skipped.reserve_document_ids(document, {1});
    EXPECT_FALSE(skipped.contains("dangling-end"));
    EXPECT_FALSE(skipped.contains("b"));
    EXPECT_TRUE(skipped.contains("link"));
}

// Relationships of another view that sit after the rebuilt ones stay ahead
// of them afterwards, exactly as when the old ones are removed and the
// rebuilt ones appended.
TEST(FlowImportRebuild, RebuiltRelationshipsFollowTheOthers) {
    Importer importer;
    GraphBuilder g;
    g.edge("a", "b");
    g.edge("b", "c");
    importer.run(g.graph);
    const std::vector<std::string> rebuilt = ids_of(importer.document);
    ASSERT_EQ(rebuilt.size(), 2u);
    // This record is in the document but not in the list of view "v", so the next run must leave
    // it alone.
    model::Relationship other = record("elsewhere");
    other.kind = model::RelationshipKind::Dependency;
    importer.document.add_relationship(other);

    importer.run(g.graph);
    // The order goes from first flow, second flow, "elsewhere" to "elsewhere", first flow, second
    // flow, with the ids of both flows unchanged.
    EXPECT_EQ(ids_of(importer.document), (std::vector<std::string>{"elsewhere", rebuilt[0], rebuilt[1]}));
    EXPECT_EQ(importer.view().relationship_ids, rebuilt);
    for (const std::string& id : rebuilt) ASSERT_NE(importer.document.find_relationship(id), nullptr) << id;
}

// A rebuilt relationship gets every field from the text: what was set on the
// old record by hand is gone, as on a new record.
TEST(FlowImportRebuild, ReusedRecordCarriesNothingOver) {
    Importer importer;
    GraphBuilder g;
    g.edge("a", "b", "go");
    g.subgraph("grp", {"a"});
    importer.run(g.graph);
    // The loop walks a copy of the list, because the records themselves are edited through the
    // document meanwhile.
    for (const model::Relationship& r : std::vector<model::Relationship>(importer.document.relationships())) {
        model::Relationship* stored = importer.document.find_mutable_relationship(r.id);
        stored->direction = "both";
        stored->label += " edited";
        model::insert_or_assign_property(stored->properties, "hand_written", "1");
    }
    // One run on a new document gives the reference. The records are compared whole and by
    // position, so their order has to agree as well.
    Importer fresh;
    fresh.run(g.graph);
    importer.run(g.graph);
    ASSERT_EQ(importer.document.relationships().size(), fresh.document.relationships().size());
    for (std::size_t i = 0; i < fresh.document.relationships().size(); ++i) {
        EXPECT_EQ(importer.document.relationships()[i], fresh.document.relationships()[i]) << i;
    }
}

// A Flow whose old end is gone from the document no longer reserves that
// end: a new relationship may take it as its id.
TEST(FlowImportRebuild, EndsOfDroppedRelationshipsAreFreeForNewIds) {
    Importer importer;
    model::Relationship old = record("old-flow");
    // No element is called "x-to-y", so this record's ends are the sole use of that id. Listing
    // the record in the view puts it among those the run replaces.
    old.source = "x-to-y";
    old.target = "x-to-y";
    importer.document.add_relationship(old);
    importer.mutable_view().relationship_ids.push_back("old-flow");
    GraphBuilder g;
    g.edge("x", "y");
    const auto summary = importer.run(g.graph);
    ASSERT_EQ(summary.relationship_id_by_edge.size(), 1u);
    // The edge has no label, so its id is formed from its two ends. If the ends of the dropped
    // record were still reserved, the plain form would count as taken.
    EXPECT_EQ(summary.relationship_id_by_edge[0], "x-to-y");
    EXPECT_EQ(importer.document.find_relationship("old-flow"), nullptr);
}

}  // namespace
