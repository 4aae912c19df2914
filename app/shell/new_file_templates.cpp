/*
 * Holds the built-in templates behind a new-file picker as constant tables, and turns a picked
 * category and entry into the template to create. Control runs in two steps: new_file_categories
 * and new_file_entries list what can be picked, then resolve_new_file_template takes the two
 * indices that came back. Nothing but position ties a listed entry to its table row, so listing
 * and resolving must walk the same table in the same order. Diagram rows borrow their text from
 * the Mermaid table by row number, so that table's order matters twice.
 */
#include "app/shell/new_file_templates.hpp"

#include <iterator>

namespace app {

namespace {

// A row is known by its position: kDiagram names rows by number, and the picker's entry index is
// that same number. A row inserted in the middle shifts the ones below it, so append new rows or
// renumber kDiagram to match.
struct MermaidEntry {
    std::string_view label;
    // A row set to false is still listed, but resolve_new_file_template refuses it. Keeping it in
    // the list keeps list and table positions equal: Pie Chart is row 11 in both, and picking it
    // gives an empty choice.
    bool enabled;
    std::string_view text;
};

// For tables whose rows can all be picked, so there is no enabled flag and labels_of reports them
// as enabled. The views point at string literals, which live as long as the program, so nothing
// here owns its text.
struct TemplateText {
    std::string_view label;
    std::string_view text;
};

// Mermaid entries: label, enabled, text.
constexpr MermaidEntry kMermaid[] = {
    {"Flowchart", true, "flowchart TD\n    A[Start] --> B{Decision}\n    B -->|Yes| C[OK]\n    B -->|No| D[End]"},
    {"Sequence Diagram", true, "sequenceDiagram\n    participant C as Client\n    participant S as Server\n    participant D as Database\n    C->>S: HTTP Request\n    S->>D: Query\n    D-->>S: Result\n    S-->>C: Response"},
    {"Class Diagram", true, "classDiagram\n    class Animal {\n        +String name\n        +eat()\n    }\n    class Dog {\n        +String breed\n        +bark()\n    }\n    Animal <|-- Dog"},
    {"State Diagram", true, "stateDiagram-v2\n    [*] --> Idle\n    Idle --> Active\n    Active --> [*]"},
    {"ER Diagram", true, "erDiagram\n    CUSTOMER ||--o{ ORDER : places\n    ORDER ||--|{ LINE-ITEM : contains"},
    {"Gantt Chart", true, "gantt\n    title Project Plan\n    dateFormat YYYY-MM-DD\n    section Design\n        Wireframes     :a1, 2024-01-01, 7d\n        Mockups        :a2, after a1, 5d\n    section Development\n        Frontend       :b1, after a2, 14d\n        Backend        :b2, after a2, 14d\n    section Testing\n        QA             :c1, after b1, 7d"},
    {"C4 Context", true, "C4Context\n    Person(user, \"User\")\n    System(system, \"System\")\n    Rel(user, system, \"Uses\")"},
    {"C4 Container", true, "C4Container\n    Container(web, \"Web App\")\n    Container(api, \"API\")\n    Rel(web, api, \"Calls\")"},
    {"C4 Component", true, "C4Component\n    Component(ctrl, \"Controller\")\n    Component(svc, \"Service\")\n    Rel(ctrl, svc, \"Uses\")"},
    {"C4 Dynamic", true, "C4Dynamic\n    Person(user, \"User\")\n    System(sys, \"System\")\n    Rel(user, sys, \"1: Request\")"},
    {"C4 Deployment", true, "C4Deployment\n    Deployment_Node(server, \"Server\") {\n        Container(app, \"App\")\n    }"},
    {"Pie Chart", false, "pie\n    title Breakdown\n    \"A\" : 40\n    \"B\" : 60"},
    {"Git Graph", false, "gitGraph\n    commit\n    branch develop\n    commit"},
    {"Journey", false, "journey\n    title My Day\n    section Morning\n    Wake up: 5: Me"},
    {"Mindmap", false, "mindmap\n    root((Central))\n        Topic A\n        Topic B"},
    {"Timeline", false, "timeline\n    title History\n    2020 : Event A\n    2021 : Event B"},
};

// Each text carries its own @startuml and @enduml lines and so stands as a full PlantUML file. The
// C4 row is made of adjacent literals that join into one string; the line breaks that open its
// last piece end the !include line, and without them the next statement would run into it.
constexpr TemplateText kPlantuml[] = {
    {"Activity", "@startuml\ntitle User Login Flow\n\nstart\n\n:Enter credentials;\n\nif (Valid credentials?) then (yes)\n    :Load user profile;\n    :Redirect to dashboard;\nelse (no)\n    :Show error message;\n    :Increment failed attempts;\n\n    if (Too many attempts?) then (yes)\n        :Lock account;\n        stop\n    else (no)\n        :Allow retry;\n    endif\nendif\n\n:Log access event;\nstop\n@enduml"},
    {"Sequence", "@startuml\nAlice -> Bob: Hello\nBob --> Alice: Hi\n@enduml"},
    {"Class", "@startuml\nclass Animal {\n  +name: String\n  +eat()\n}\n@enduml"},
    {"State", "@startuml\n[*] --> Idle\nIdle --> Active\nActive --> [*]\n@enduml"},
    {"Component", "@startuml\ntitle Layered Architecture\n\npackage \"Presentation Layer\" {\n    [Web Controller]\n    [REST API]\n}\n\npackage \"Business Layer\" {\n    [Order Service]\n    [Payment Service]\n}\n\npackage \"Data Layer\" {\n    [Order Repository]\n    database \"PostgreSQL\" as DB\n}\n\n[Web Controller] --> [Order Service]\n[REST API] --> [Order Service]\n[Order Service] --> [Payment Service]\n[Order Service] --> [Order Repository]\n[Order Repository] --> DB\n@enduml"},
    {"Use Case", "@startuml\nleft to right direction\nactor Guest\nusecase \"Search\" as UC1\nusecase \"Checkout\" as UC2\nGuest --> UC1\nGuest --> UC2\n@enduml"},
    {"C4", "@startuml\ntitle Online Banking System - System Context\n\n!include "
     "https://raw.githubusercontent.com/plantuml-stdlib/C4-PlantUML/master/C4_Context.puml"
     "\n\nPerson(customer, \"Banking Customer\", \"A customer of the bank with personal accounts\")\nPerson(support, \"Customer Support\", \"Bank employee handling customer inquiries\")\n\nSystem(banking, \"Online Banking System\", \"Allows customers to view and manage their accounts\")\n\nSystem_Ext(email, \"Email System\", \"Sends transactional and marketing emails\")\nSystem_Ext(credit, \"Credit Bureau\", \"Provides credit check and scoring services\")\n\nRel(customer, banking, \"Views balances, transfers money\", \"HTTPS\")\nRel(support, banking, \"Manages customer accounts\", \"Internal VPN\")\nRel(banking, email, \"Sends notifications\", \"SMTP\")\nRel(banking, credit, \"Checks credit score\", \"REST API\")\nRel(email, customer, \"Delivers emails\", \"SMTP\")\n\nUpdateRelStyle(customer, banking, $textColor=\"blue\", $lineColor=\"blue\")\n@enduml"},
};

// The diagrams in these texts sit in fenced blocks with the info word mermaid or plantuml. In the
// second row, the line breaks that open the last literal end the Source line, so the first heading
// starts on its own line.
constexpr TemplateText kMarkdown[] = {
    {"All Diagram Types", "# Korvane — every diagram type in Markdown\n\nThis file shows every supported diagram type rendered inside a markdown\ndocument. Each ` ```mermaid ``` ` or ` ```plantuml ``` ` block is drawn as an\ninteractive diagram with a toolbar (zoom, fit, toggle source).\n\n---\n\n## Mermaid: Flowchart\n\n```mermaid\nflowchart TD\n    A[Start] --> B{Decision}\n    B -->|Yes| C[Run]\n    B -->|No| D[Skip]\n    C --> E[End]\n    D --> E\n```\n\n---\n\n## Mermaid: Sequence\n\n```mermaid\nsequenceDiagram\n    participant Client\n    participant Server\n    participant DB\n    Client->>Server: POST /login\n    Server->>DB: SELECT user\n    DB-->>Server: user row\n    Server-->>Client: 200 OK + JWT\n```\n\n---\n\n## Mermaid: Class\n\n```mermaid\nclassDiagram\n    class Animal {\n        +String name\n        +speak() void\n    }\n    class Dog {\n        +fetch() void\n    }\n    class Cat {\n        +purr() void\n    }\n    Animal <|-- Dog\n    Animal <|-- Cat\n```\n\n---\n\n## Mermaid: State\n\n```mermaid\nstateDiagram-v2\n    [*] --> Idle\n    Idle --> Running : start\n    Running --> Paused : pause\n    Paused --> Running : resume\n    Running --> [*] : stop\n```\n\n---\n\n## Mermaid: ER\n\n```mermaid\nerDiagram\n    CUSTOMER ||--o{ ORDER : places\n    ORDER ||--|{ LINE-ITEM : contains\n    PRODUCT ||--o{ LINE-ITEM : listed-in\n```\n\n---\n\n## Mermaid: Gantt\n\n```mermaid\ngantt\n    title Release v2.0\n    dateFormat YYYY-MM-DD\n    section Backend\n        API design    : 2024-01-01, 5d\n        Implementation: 2024-01-06, 10d\n    section Frontend\n        UI mockups    : 2024-01-03, 7d\n        Integration   : 2024-01-10, 5d\n```\n\n---\n\n## PlantUML: Sequence\n\n```plantuml\n@startuml\nAlice -> Bob: Request\nBob -> Service: Process\nService --> Bob: Result\nBob --> Alice: Response\n@enduml\n```\n\n---\n\n## PlantUML: Class\n\n```plantuml\n@startuml\nclass Repository {\n    +findById(id): Entity\n    +save(entity): void\n}\nclass UserRepository\nclass OrderRepository\nRepository <|-- UserRepository\nRepository <|-- OrderRepository\n@enduml\n```\n\n---\n\n## PlantUML: State\n\n```plantuml\n@startuml\n[*] --> Created\nCreated --> Active : activate\nActive --> Suspended : suspend\nSuspended --> Active : resume\nActive --> [*] : close\n@enduml\n```\n\n---\n\n## PlantUML: Activity\n\n```plantuml\n@startuml\nstart\n:Receive request;\nif (authorized?) then (yes)\n    :Process;\n    :Return result;\nelse (no)\n    :Return 401;\nendif\nstop\n@enduml\n```\n\n---\n\n## PlantUML: Component\n\n```plantuml\n@startuml\n[Frontend] --> [API Gateway]\n[API Gateway] --> [Auth Service]\n[API Gateway] --> [Business Logic]\n[Business Logic] --> [Database]\n@enduml\n```\n\n---\n\n## Plain text next to diagrams\n\n- Flowchart, Sequence, Class, State, ER, Gantt — Mermaid\n- Sequence, Class, State, Activity, Component — PlantUML\n- Plain code blocks (python, rust, etc.) → text, unchanged\n"},
    {"Flowchart Reference", "# Mermaid Flowchart Examples\nSource: "
     "https://mermaid.js.org/syntax/flowchart.html"
     "\n\n## A node with text\n```mermaid\nflowchart TD\n    A[This is the text in the box]\n```\n\n## Direction - Top to bottom\n```mermaid\nflowchart TD\n    A[Start] --> B[End]\n```\n\n## Direction - Left to right\n```mermaid\nflowchart LR\n    A[Start] --> B[End]\n```\n\n## A node with round edges\n```mermaid\nflowchart TD\n    A(This is the text in the box)\n```\n\n## A stadium-shaped node\n```mermaid\nflowchart TD\n    A([This is the text in the box])\n```\n\n## A node in a cylindrical shape\n```mermaid\nflowchart TD\n    A[(This is the text in the box)]\n```\n\n## A node in the form of a circle\n```mermaid\nflowchart TD\n    A((This is the text in the box))\n```\n\n## A node (rhombus)\n```mermaid\nflowchart TD\n    A{This is the text in the box}\n```\n\n## A hexagon node\n```mermaid\nflowchart TD\n    A{{This is the text in the box}}\n```\n\n## Text on links\n```mermaid\nflowchart TD\n    A -- text --> B\n```\n\n## Dotted link\n```mermaid\nflowchart TD\n    A -.-> B\n```\n\n## Thick link\n```mermaid\nflowchart TD\n    A ==> B\n```\n\n## One-liner express syntax\n```mermaid\nflowchart TD\n    A[Start] --> B{Rhombus}\n    B -->|One| C[rect]\n    B -->|Two| D[rect]\n```\n\n## Subgraphs example\n```mermaid\nflowchart TD\n    c1-->a2\n    subgraph IDE [ Integrated Development Environment ]\n        a1-->a2\n    end\n    a2-->a3\n```\n"},
};

// Blank entries: label, extension, text.
struct BlankEntry {
    std::string_view label;
    // Written with its leading dot. Blank is the one category where the extension varies by row;
    // the other file categories fix theirs in resolve_new_file_template.
    std::string_view extension;
    std::string_view text;
};

constexpr BlankEntry kBlank[] = {
    {"Canonical", ".yaml", ""},
    {"Mermaid", ".mmd", "flowchart TD"},
    {"PlantUML", ".puml", "@startuml\n@enduml"},
    {"Markdown", ".md", "# Untitled\n\n```mermaid\nflowchart TD\n```\n"},
};

// Canonical documents; the text is Mermaid source converted on creation.
struct DiagramEntry {
    std::string_view label;
    int mermaid_entry;  // whose text it takes; -1 for none
    bool mixed;
    bool activity;
};

// The numbers are rows of kMermaid counted from zero, not rows of this table, and they don't run
// in order: ER stands third here but takes row 4 there, while State takes row 3. Nothing checks a
// number against its label, so any reordering of kMermaid has to be followed here. Rows with -1
// get an empty text and set one of the two flags instead.
constexpr DiagramEntry kDiagram[] = {
    {"Flowchart", 0, false, false},     {"Class", 2, false, false},        {"ER", 4, false, false},
    {"State", 3, false, false},         {"C4 Context", 6, false, false},   {"C4 Container", 7, false, false},
    {"C4 Component", 8, false, false},  {"Mixed", -1, true, false},        {"Activity", -1, false, true},
};

// The [[file:diagram.yaml]] line marks where the page embeds the diagram. kProject points at this
// template three times with a different notation each time, so an edit here reaches all three
// blank picks.
constexpr ProjectTemplate kBlankProject{
    "Blank", "# Untitled Project\n\nDescribe your system here.\n\n[[file:diagram.yaml]]\n", true, ""};
// The last value is a ready diagram in Mermaid C4 source. The page text introduces it as a context
// diagram, so change the two together.
constexpr ProjectTemplate kC4Project{
    "C4 starter",
    "# C4 Project\n\nThe context diagram below is embedded from the project's model.\n\n[[file:diagram.yaml]]\n\n"
    "Document the system context, then drill into containers and components.\n",
    true,
    "C4Context\n    title System Context Diagram\n    Person(user, \"User\", \"A customer\")\n"
    "    System(app, \"Web App\", \"Serves content\")\n    SystemDb(db, \"Database\", \"Stores data\")\n"
    "    Rel(user, app, \"Uses\")\n    Rel(app, db, \"Reads/Writes\")\n"};
constexpr ProjectTemplate kServiceProject{
    "Service spec", "# Service Specification\n\n## Overview\n\n## Data model\n\n## Flows\n\n[[file:diagram.yaml]]\n",
    true, ""};

struct ProjectEntry {
    std::string_view label;
    // Points at one of the constants above and owns nothing. resolve_new_file_template
    // dereferences it without a test, so a new row must name a template too.
    const ProjectTemplate* project_template;
    // Passed through unread. By the labels in kProject, 0 goes with Canonical, 1 with Mermaid and
    // 2 with PlantUML.
    int notation;
};

constexpr ProjectEntry kProject[] = {
    {"Blank (Canonical)", &kBlankProject, 0}, {"Blank (Mermaid)", &kBlankProject, 1},
    {"Blank (PlantUML)", &kBlankProject, 2},  {"C4 starter", &kC4Project, 0},
    {"Service spec", &kServiceProject, 0},
};

// Lists a table in row order with every entry enabled. It accepts any row type that has a label,
// so the row structs need no common base. kMermaid doesn't go through it, because its rows carry
// their own enabled flag.
template <typename Table>
std::vector<NewFileEntry> labels_of(const Table& table) {
    std::vector<NewFileEntry> entries;
    for (const auto& entry : table) entries.push_back({entry.label, true});
    return entries;
}

// The sign is tested before the cast, since a negative int would turn into a huge unsigned value.
// With a size of 4, indices 0 to 3 pass, while 4 and -1 fail.
bool in_range(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

// Position in this list is the category index. Resolving looks the kind up in the list it is
// given, so the order may change as long as the same list is used for showing and for resolving.
std::vector<NewFileCategory> new_file_categories() {
    return {{NewFileCategoryKind::Blank, "Blank"},       {NewFileCategoryKind::Diagram, "Diagram"},
            {NewFileCategoryKind::Mermaid, "Mermaid"},   {NewFileCategoryKind::Plantuml, "PlantUML"},
            {NewFileCategoryKind::Markdown, "Markdown"}, {NewFileCategoryKind::Project, "Project"}};
}

// Gives the entries in table order, so a position in the result is the entry_index that
// resolve_new_file_template expects. A kind with no case gives an empty list.
std::vector<NewFileEntry> new_file_entries(NewFileCategoryKind kind) {
    switch (kind) {
        case NewFileCategoryKind::Blank: return labels_of(kBlank);
        case NewFileCategoryKind::Diagram: return labels_of(kDiagram);
        case NewFileCategoryKind::Mermaid: {
            std::vector<NewFileEntry> entries;
            for (const MermaidEntry& entry : kMermaid) entries.push_back({entry.label, entry.enabled});
            return entries;
        }
        case NewFileCategoryKind::Plantuml: return labels_of(kPlantuml);
        case NewFileCategoryKind::Markdown: return labels_of(kMarkdown);
        case NewFileCategoryKind::Project: return labels_of(kProject);
    }
    return {};
}

// Bounds are checked per table, since the categories differ in their number of rows, and a failed
// check gives an empty choice. With the list from new_file_categories, category 1 and entry 2 lead
// to the ER row of kDiagram, so the result is a .yaml template with the text of kMermaid row 4.
NewFileChoice resolve_new_file_template(const std::vector<NewFileCategory>& categories, int category_index,
                                        int entry_index) {
    if (!in_range(category_index, categories.size()) || entry_index < 0) return std::nullopt;
    switch (categories[static_cast<std::size_t>(category_index)].kind) {
        case NewFileCategoryKind::Blank: {
            if (!in_range(entry_index, std::size(kBlank))) return std::nullopt;
            const BlankEntry& entry = kBlank[entry_index];
            // The first flag is true for blank entries and false for the other file categories.
            // The last two are mixed and activity, which only diagram rows can set.
            return FileTemplate{entry.extension, entry.text, entry.label, true, false, false};
        }
        case NewFileCategoryKind::Diagram: {
            if (!in_range(entry_index, std::size(kDiagram))) return std::nullopt;
            const DiagramEntry& entry = kDiagram[entry_index];
            // The sign test must come before the lookup, since -1 would index in front of the
            // table. The enabled flag isn't consulted here, so kDiagram decides alone which
            // Mermaid rows it uses.
            const std::string_view text = entry.mermaid_entry < 0 ? std::string_view{} : kMermaid[entry.mermaid_entry].text;
            return FileTemplate{".yaml", text, entry.label, false, entry.mixed, entry.activity};
        }
        case NewFileCategoryKind::Mermaid: {
            // The range test comes first because the enabled test reads the row. To the caller a
            // disabled row looks like a bad index: entry 11, Pie Chart, and entry 16, one past the
            // end, both give an empty choice.
            if (!in_range(entry_index, std::size(kMermaid)) || !kMermaid[entry_index].enabled) return std::nullopt;
            const MermaidEntry& entry = kMermaid[entry_index];
            return FileTemplate{".mmd", entry.text, entry.label, false, false, false};
        }
        case NewFileCategoryKind::Plantuml: {
            if (!in_range(entry_index, std::size(kPlantuml))) return std::nullopt;
            return FileTemplate{".puml", kPlantuml[entry_index].text, kPlantuml[entry_index].label, false, false, false};
        }
        case NewFileCategoryKind::Markdown: {
            if (!in_range(entry_index, std::size(kMarkdown))) return std::nullopt;
            return FileTemplate{".md", kMarkdown[entry_index].text, kMarkdown[entry_index].label, false, false, false};
        }
        case NewFileCategoryKind::Project: {
            if (!in_range(entry_index, std::size(kProject))) return std::nullopt;
            const ProjectEntry& entry = kProject[entry_index];
            return ProjectTemplateChoice{*entry.project_template, entry.notation};
        }
    }
    return std::nullopt;
}

}  // namespace app
