// A view read from PlantUML text is laid out and drawn as the kind the text
// was read as.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pipeline/status_line.hpp"
#include "app/reading/read_text.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {
namespace {

using diagram::DiagramType;

// Two kinds are compared for one text: the one the reading reports and the one found again from
// the resolved view. The second would go wrong if the kind were lost on the way into the document,
// even with the first still right.
TEST(PlantumlViewKind, TheReadViewKeepsTheKindOfItsText) {
    struct Case {
        const char* text;
        DiagramType kind;
    };
    const std::vector<Case> cases = {
        {"@startuml\npackage Shop {\n  class Cart\n}\nclass Item\nCart --> Item\n@enduml\n", DiagramType::PlantumlClass},
        {"@startuml\nset separator ::\npackage Shop {\n  class Cart\n}\nShop::Cart --> Item\n@enduml\n",
         DiagramType::PlantumlClass},
        {"@startuml\n[*] --> Idle\nIdle --> Busy : go\n@enduml\n", DiagramType::PlantumlState},
        {"@startuml\nAlice -> Bob : hello\n@enduml\n", DiagramType::PlantumlSequence},
        {"@startuml\n[Web] --> [Store]\n@enduml\n", DiagramType::PlantumlComponent},
        {"@startuml\nstart\n:work;\nstop\n@enduml\n", DiagramType::PlantumlActivity},
    };
    const diagram::parser::IncludeResolver no_includes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made afresh for each text, so the ids drawn for one case do not depend on the cases
        // before it.
        std::mt19937 random(5);
        const TextReading reading = read_and_adopt_text(c.text, "view.puml", ReadingOptions{}, random, no_includes);
        EXPECT_EQ(reading.kind, c.kind);
        // These two stop the test before the document is dereferenced and before front() is called
        // on the views, which is undefined for an empty container. A stop here also ends the loop,
        // so the cases after it do not run.
        ASSERT_TRUE(reading.document);
        ASSERT_FALSE(reading.document->views().empty());
        const model::ResolvedView view =
            model::resolve_view(*reading.document, reading.document->views().front().id, model::ResolveScope{});
        EXPECT_EQ(diagram_kind_of_block(view), c.kind);
    }
}

}  // namespace
}  // namespace app
