#include "diagram/classdiag/class_arrows.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::classdiag {
namespace {

const char* const kKindNames[] = {"Inheritance", "Composition", "Aggregation", "Association",
                                  "Link",        "Extension",   "CrossLink",   "Square",
                                  "Plus",        "Lollipop",    "ArrowTriangle"};

std::string describe(const ParsedArrow& a) {
    std::string out = kKindNames[static_cast<int>(a.kind)];
    if (a.target_first) out += " target-first";
    if (a.both_ends) out += " both";
    if (a.other_end != ClassRelationKind::Link) out += std::string(" other=") + kKindNames[static_cast<int>(a.other_end)];
    if (a.lollipop) out += " lollipop";
    if (a.dotted) out += " dotted";
    return out;
}

TEST(ClassArrows, MermaidTokens) {
    struct Case {
        const char* token;
        const char* arrow;
    };
    const Case cases[] = {
        {"<|--", "Inheritance target-first"},
        {"--|>", "Inheritance"},
        {"<|--|>", "Inheritance both"},
        {"..|>", "Inheritance dotted"},
        {"|>--", "Inheritance target-first"},
        {"*--", "Composition"},
        {"--*", "Composition target-first"},
        {"*-->", "Composition other=Association"},
        {"<--*", "Composition target-first other=Association"},
        {"o--o", "Aggregation both"},
        {"*--o", "Composition other=Aggregation"},
        {"<|--*", "Inheritance target-first other=Composition"},
        {"*--|>", "Inheritance other=Composition"},
        {"o--|>", "Inheritance other=Aggregation"},
        {"o--<|", "Inheritance other=Aggregation"},
        {"()--", "Association target-first lollipop"},
        {"--()", "Association lollipop"},
        {"()--()", "Lollipop both"},
        {"-->", "Association"},
        {"..", "Link dotted"},
        {"--", "Link"},
        {"-->o", "Link"},
        {"x--", "CrossLink"},
        {"-->>", "ArrowTriangle"},
        {"", "Link"},
        {"x", "Link"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(read_mermaid_arrow(c.token)), c.arrow) << c.token;
}

TEST(ClassArrows, LollipopInterfaceIds) {
    ClassDiagramModel model;
    std::unordered_map<std::string, std::size_t> positions{{"()Shape", 0}};
    model.classes.emplace_back("()Shape");
    EXPECT_EQ(add_lollipop_interface(model, positions, "Shape"), "()Shape#2");
    EXPECT_EQ(add_lollipop_interface(model, positions, "Shape"), "()Shape#3");
    ASSERT_EQ(model.classes.size(), 3u);
    EXPECT_EQ(positions.at("()Shape#3"), 2u);
    EXPECT_EQ(model.classes[2].label, "Shape");
    EXPECT_EQ(model.classes[2].figure, ClassFigure::Lollipop);
    EXPECT_EQ(model.classes[2].declared_visibility, structure::MemberVisibility::None);
}

}  // namespace
}  // namespace diagram::classdiag
