#include "diagram/plantuml/diagram_type.hpp"

#include <gtest/gtest.h>

namespace {

using diagram::DiagramType;

TEST(DetectDiagramType, StartWordAndBody) {
    struct Case {
        const char* text;
        DiagramType kind;
    };
    const Case cases[] = {
        {"@startgantt\n[Task] lasts 2 days\n@endgantt", DiagramType::PlantumlGantt},
        {"@startmindmap\n* a\n@endmindmap", DiagramType::PlantumlUnknown},
        {"@startuml\n!include <C4/C4_Container>\n@enduml", DiagramType::PlantumlC4Container},
        {"@startuml\n!include <C4/C4_Context>\n@enduml", DiagramType::PlantumlC4Context},
        {"@startuml\n!include <C4/C4_Component>\n@enduml", DiagramType::PlantumlC4Component},
        {"@startuml\n!include <C4/C4_Dynamic>\n@enduml", DiagramType::PlantumlC4Dynamic},
        {"@startuml\n!include <C4/C4_Deployment>\n@enduml", DiagramType::PlantumlC4Deployment},
        {"@startuml\n' c\nclass A\n@enduml", DiagramType::PlantumlClass},
        {"@startuml\nstate A\n@enduml", DiagramType::PlantumlState},
        {"@startuml\nAlice -> Bob: hi\n@enduml", DiagramType::PlantumlSequence},
        {"@startuml\nstart\n:step;\nstop\n@enduml", DiagramType::PlantumlActivity},
        {"@startuml\ncomponent A\n@enduml", DiagramType::PlantumlComponent},
        {"@startuml\n@enduml", DiagramType::PlantumlUnknown},
        {"@startuml\n@enduml\nclass A", DiagramType::PlantumlUnknown},
        {"class A", DiagramType::PlantumlClass},
        {"", DiagramType::PlantumlUnknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::parser::plantuml::detect_diagram_type(c.text), c.kind) << c.text;
    }
    // The C4 kinds keep their fixed numbers.
    EXPECT_EQ(static_cast<int>(DiagramType::PlantumlC4Context), 22);
    EXPECT_EQ(static_cast<int>(DiagramType::PlantumlC4Deployment), 26);
}

}  // namespace
