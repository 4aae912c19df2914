#include "app/printing/conversion_report.hpp"

#include <gtest/gtest.h>

#include <random>

#include "app/reading/read_text.hpp"

namespace app {
namespace {

using diagram::text::Dialect;

model::CanonicalDocument read(const std::string& text, const std::string& path) {
    std::mt19937 random(7);
    ReadingOptions options;
    options.document_path = path;
    TextReading reading = read_and_adopt_text(text, path, options, random, {});
    EXPECT_TRUE(reading.document.has_value()) << text;
    return reading.document ? std::move(*reading.document) : model::CanonicalDocument{};
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += name + ";";
    return out;
}

TEST(ConversionReport, ListsWhatTheWrittenTextHolds) {
    const model::CanonicalDocument flow = read("flowchart TD\n    A --> B\n    C\n", "doc.mmd");
    const std::string& view = flow.views().front().id;
    for (const Dialect dialect : {Dialect::mermaid, Dialect::plantuml}) {
        const std::optional<ConversionReport> report = conversion_report(flow, view, dialect, {});
        ASSERT_TRUE(report.has_value());
        // The same conversion twice gives the same report.
        const std::optional<ConversionReport> again = conversion_report(flow, view, dialect, {});
        EXPECT_EQ(joined(again->written_elements), joined(report->written_elements));
        EXPECT_EQ(joined(again->written_relationships), joined(report->written_relationships));
    }

    const model::CanonicalDocument er = read("erDiagram\n    CUSTOMER ||--o{ ORDER : places\n", "doc.mmd");
    EXPECT_TRUE(conversion_report(er, er.views().front().id, Dialect::mermaid, {}).has_value());
    EXPECT_FALSE(conversion_report(er, er.views().front().id, Dialect::plantuml, {}).has_value());
    EXPECT_FALSE(conversion_report(er, "missing", Dialect::mermaid, {}).has_value());
}

TEST(ProjectScopeSnapshot, CopiesWhatTheScopePointsAt) {
    EXPECT_EQ(make_project_scope_snapshot({}), nullptr);

    model::CanonicalDocument registry;
    registry.id = "registry";
    std::vector<model::ScopeDependency> dependencies(3);
    for (std::size_t i = 0; i < dependencies.size(); ++i) dependencies[i].alias = "dep" + std::to_string(i);

    const auto both = make_project_scope_snapshot({&registry, &dependencies});
    ASSERT_NE(both, nullptr);
    registry.id = "edited";
    dependencies.front().alias = "edited";
    ASSERT_TRUE(both->registry.has_value());
    EXPECT_EQ(both->registry->id, "registry");
    ASSERT_EQ(both->dependencies.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(both->dependencies[i].alias, "dep" + std::to_string(i));

    const auto registry_only = make_project_scope_snapshot({&registry, nullptr});
    ASSERT_NE(registry_only, nullptr);
    EXPECT_TRUE(registry_only->dependencies.empty());
    const auto dependencies_only = make_project_scope_snapshot({nullptr, &dependencies});
    ASSERT_NE(dependencies_only, nullptr);
    EXPECT_FALSE(dependencies_only->registry.has_value());
}

}  // namespace
}  // namespace app
