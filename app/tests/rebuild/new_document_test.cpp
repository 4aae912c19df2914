/*
 * Checks the empty document that make_diagram_document builds for a format, a kind and a file
 * path. A recording id generator shows both the ids handed out and the hints they were asked for
 * with, so the order of the calls is tested along with the titles, the view and its properties.
 */
#include "app/rebuild/new_document.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace app {
namespace {

TEST(NewDiagramDocument, NamesTheDocumentAndItsViewByFileAndKind) {
    struct Case {
        DiagramEditFormat format;
        DiagramDocumentKind kind;
        const char* file;
        std::string title;
        std::string view_name;
        bool activity;
    };
    // The title is the file name without folder and extension, or a name by kind when the path is
    // empty. The first row is a Flowchart by kind but still gets an activity view from its format;
    // the third gets one from its kind.
    const Case cases[] = {
        {DiagramEditFormat::PlantumlActivity, DiagramDocumentKind::Flowchart, "docs/flows/Order Flow.puml",
         "Order Flow", "Activity", true},
        {DiagramEditFormat::MermaidFlowchart, DiagramDocumentKind::Flowchart, "", "flowchart-document", "Flowchart",
         false},
        {DiagramEditFormat::KorvaneYaml, DiagramDocumentKind::Activity, "", "activity-document", "Activity", true},
        {DiagramEditFormat::MermaidFlowchart, DiagramDocumentKind::Flowchart, "plan.mmd", "plan", "Flowchart", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> hints;
        const model::IdGenerator ids = [&hints](std::string_view hint) {
            hints.emplace_back(hint);
            // The hint is stored first, so the size is already 1 at the first call and the ids
            // start at "id-1".
            return "id-" + std::to_string(hints.size());
        };
        const model::CanonicalDocument document = make_diagram_document(c.format, ids, c.kind, c.file);
        // The document asks for its id before the view does; the id checks below rest on that
        // order.
        EXPECT_EQ(hints, (std::vector<std::string>{c.title, c.activity ? "activity" : "flowchart"})) << c.file;
        EXPECT_EQ(document.id, "id-1");
        EXPECT_EQ(document.title, c.title);
        EXPECT_TRUE(document.elements().empty());
        ASSERT_EQ(document.views().size(), 1U);
        const model::View& view = document.views().front();
        EXPECT_EQ(view.id, "id-2");
        EXPECT_EQ(view.type, model::ViewType::Generic);
        EXPECT_EQ(view.name, c.view_name);
        model::PropertyMap expected{{"direction", "TB"}};
        if (c.activity) expected.emplace("puml_subtype", "activity");
        EXPECT_EQ(view.properties, expected) << c.file;
        EXPECT_TRUE(view.element_ids.empty());
    }
}

TEST(NewDiagramDocument, AnEmptyGeneratorRaises) {
    // Calling an empty std::function throws bad_function_call, and the builder lets it through.
    EXPECT_THROW(make_diagram_document(DiagramEditFormat::MermaidFlowchart, nullptr, DiagramDocumentKind::Flowchart, ""),
                 std::bad_function_call);
}

}  // namespace
}  // namespace app
