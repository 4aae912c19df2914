/*
 * Checks how the numbering of the interactions in a C4 Dynamic view is worked out. The resolver
 * starts from the properties stored on each relationship and lets the entries of the view's
 * c4_dynamic_sequence JSON override them, giving one result per relationship in view order. Bad
 * input makes it throw, and the second test fixes the message for each kind of mistake.
 */
#include "model/bridge/c4_sequence_numbering.hpp"

#include <gtest/gtest.h>
#include "util/json.hpp"

#include <string>
#include <vector>

namespace {

// A C4 Dynamic view over relationships r1 and r2.
class C4Numbering : public ::testing::Test {
protected:
    // Builds a new document on each call, so cases do not affect one another. Only r1 receives the
    // given properties; r2 stays bare and shows the defaults.
    std::vector<model::C4Interaction> resolve(std::string sequence, model::PropertyMap r1 = {}) {
        document_ = {};
        model::Element a;
        a.id = "a";
        document_.add_element(a);
        for (const char* id : {"r1", "r2"}) {
            model::Relationship r;
            r.id = id;
            r.source = "a";
            r.target = "a";
            if (r.id == "r1") r.properties = r1;
            document_.add_relationship(std::move(r));
        }
        model::View view;
        view.id = "v";
        view.type = model::ViewType::C4Dynamic;
        view.element_ids = {"a"};
        // "missing" matches no relationship in the document. It is skipped, so the result has two
        // entries and r2 is at index 1.
        view.relationship_ids = {"r1", "missing", "r2"};
        model::set_property(view.properties, "c4_dynamic_sequence", sequence);
        document_.add_view(std::move(view));
        return model::resolve_c4_sequence_numbering(model::resolve_view(document_, "v", {}));
    }
    // Turns the exception into its text so that a table can compare it. If nothing is thrown the
    // text is "no failure", which matches none of the expected messages.
    std::string failure(std::string sequence, model::PropertyMap r1 = {}) {
        try {
            resolve(std::move(sequence), std::move(r1));
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }

    model::CanonicalDocument document_;
};

TEST_F(C4Numbering, ImportedPropertiesAndOverrides) {
    const auto automatic = resolve("");
    ASSERT_EQ(automatic.size(), 2u);
    EXPECT_EQ(automatic[0], (model::C4Interaction{"r1", {}, {}, false}));
    EXPECT_EQ(automatic[1].relationship_id, "r2");

    // A plain number and an index call can be stored side by side; both arrive in the numbering,
    // as 5 and SetIndex(3, 2).
    const model::PropertyMap imported = {{"c4_rel_sequence_num", "5"},
                                         {"c4_rel_index_call", "SetIndex(3, 2)"},
                                         {"c4_rel_index_steps", R"j(["increment(2)","setIndex(7)"])j"},
                                         {"c4_rel_arrow", "-->"}};
    const auto plain = resolve("", imported);
    using F = diagram::c4::C4IndexMacroKind;
    using Op = diagram::c4::C4IndexStepKind;
    EXPECT_EQ(plain[0].numbering, (model::C4Numbering{5, diagram::c4::C4IndexMacro{F::SetIndex, 3, 2}}));
    EXPECT_EQ(plain[0].counter_steps, (std::vector<diagram::c4::C4IndexStep>{{Op::Increment, 2}, {Op::SetIndex, 7}}));
    EXPECT_TRUE(plain[0].raw_arrow);

    // For r1 the auto mode and the empty steps list wipe out the imported values. The entry "gone"
    // belongs to no relationship of the view and is ignored, as is the unknown member "extra" in
    // r2.
    const auto overridden = resolve(R"({"r1":{"numbering":{"mode":"auto"},"steps":[]},"r2":{"extra":1,)"
                                    R"("numbering":{"mode":"set_index","value":10}},"gone":{}})",
                                    imported);
    EXPECT_EQ(overridden[0].numbering, model::C4Numbering{});
    EXPECT_TRUE(overridden[0].counter_steps.empty());
    EXPECT_EQ(overridden[1].numbering, (model::C4Numbering{0, diagram::c4::C4IndexMacro{F::SetIndex, 10, 1}}));
}

TEST_F(C4Numbering, FailureMessages) {
    struct Case {
        std::string sequence;
        model::PropertyMap r1;
        const char* message;
    };
    // The limit is 524288 bytes, so 524289 is the first length refused. The "elsewhere" case shows
    // that an entry is validated even if its relationship is not in the view. 2.0 is refused
    // because it is not written as an integer, and 2147483648 is one more than a 32-bit int can
    // hold.
    const Case cases[] = {
        {"[]", {}, "Use bounded C4 sequence metadata"},
        {std::string(524289, 'x'), {}, "The C4 interaction metadata exceeds its limit"},
        {R"({"":{}})", {}, "Invalid C4 interaction override"},
        {R"({"r1":"x"})", {}, "Invalid C4 interaction override"},
        {R"({"elsewhere":{"numbering":{"mode":"sometimes"}}})", {}, "Unknown C4 numbering mode"},
        {R"({"r1":{"numbering":{"mode":"number","value":0}}})", {},
         "An explicit C4 number requires a positive value and no offset"},
        {R"({"r1":{"numbering":{"mode":"index","value":2.0}}})", {}, "Use bounded integer C4 sequence values"},
        {R"({"r1":{"numbering":{"mode":"auto","offset":1}}})", {}, "This C4 numbering mode accepts no value or offset"},
        {R"({"r1":{"numbering":{"mode":"set_index"}}})", {}, "Set index requires a value"},
        {R"({"r1":{"numbering":{"mode":"index","when":1}}})", {}, "Unknown C4 sequence field: when"},
        {R"({"r1":{"steps":[{"op":"double","value":1}]}})", {}, "Use typed set/increment counter steps"},
        {R"({"r1":{"steps":{}}})", {}, "Use at most 64 C4 counter steps per interaction"},
        {"", {{"c4_rel_sequence_num", "+1"}}, "Invalid imported C4 sequence number"},
        {"", {{"c4_rel_sequence_num", "2147483648"}}, "Invalid imported C4 sequence number"},
        {"", {{"c4_rel_index_call", "Index(1, 2)"}}, "Invalid imported C4 index call"},
        {"", {{"c4_rel_index_steps", "{}"}}, "Invalid imported C4 counter steps"},
        {"", {{"c4_rel_index_steps", R"(["twice"])"}}, "Invalid imported C4 counter step"},
    };
    for (const Case& c : cases) EXPECT_EQ(failure(c.sequence, c.r1), c.message) << c.sequence;
    // These two must fail, but their message is left open.
    EXPECT_NE(failure("{", {}), "no failure");
    EXPECT_NE(failure("", {{"c4_rel_index_steps", "[1]"}}), "no failure");
}

TEST(C4NumberingJson, CounterStepLimit) {
    nlohmann::json steps = nlohmann::json::array();
    // 64 steps are still accepted; the one added afterwards is the 65th and must throw.
    for (int i = 0; i < 64; ++i) steps.push_back({{"op", "increment"}, {"value", 1}});
    EXPECT_EQ(model::parse_c4_counter_steps(steps).size(), 64u);
    steps.push_back({{"op", "set"}, {"value", 1}});
    EXPECT_THROW(model::parse_c4_counter_steps(steps), std::runtime_error);
}

}  // namespace
