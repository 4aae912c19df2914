/*
 * Calls the class grammar's building functions directly, without running a parse, and checks the
 * state they leave behind. Each test starts from a fresh ClassGrammarState and reads back the
 * model, the class index, the line map and the statement spans. Names usually go through
 * resolve_declared_name, which makes the packages on the path, before ensure_class registers the
 * class; some tests skip that step with hand-made names. Since no parse loop runs here, the tests
 * set statement_line themselves before they close a block.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::classdiag::ClassNamespace;

// Ids come out in model order, so comparing the list also checks the positions that class_index
// refers to.
std::vector<std::string> class_ids(const pu::ClassGrammarState& s) {
    std::vector<std::string> out;
    for (const auto& c : s.result.model.classes) out.push_back(c.id);
    return out;
}

// "id(parent)" per package, "*" for implicit ones.
std::vector<std::string> packages_of(const diagram::classdiag::ClassDiagramModel& m) {
    std::vector<std::string> out;
    for (const ClassNamespace& p : m.namespaces) {
        // The label follows after a blank: implicit package a.b inside a reads "a.b(a)* b". An
        // empty label leaves a trailing blank, which the expected strings must keep.
        out.push_back(p.id + "(" + p.parent_id + ")" + (p.implicit ? "*" : "") + " " + p.label);
    }
    return out;
}

// Bypasses name resolution, so dots in the id create no packages. Without a separate name, the id
// doubles as the shown name.
pu::DeclaredName declared(std::string id, std::string name = {}, std::optional<std::size_t> package = {}) {
    return {id, name.empty() ? id : name, package};
}

// Sets the keyword and nothing else. declare_package derives id and label from the name it is
// given, while a caller of add_package fills in the id itself.
ClassNamespace package_record(std::string_view keyword = "package") {
    ClassNamespace p;
    p.keyword = std::string(keyword);
    return p;
}

TEST(ClassRegistry, EnsureClassCreatesOnce) {
    pu::ClassGrammarState s("");
    EXPECT_EQ(pu::ensure_class(s, declared("A"), "interface", 7), 0u);
    EXPECT_EQ(pu::ensure_class(s, declared("A"), "enum", 9), 0u);
    EXPECT_EQ(pu::ensure_class(s, declared("a.b.C", "C"), "", 7), 1u);
    // A line of -1 stands for no source position and leaves class_at_line untouched.
    EXPECT_EQ(pu::ensure_class(s, declared("D"), "", -1), 2u);
    ASSERT_EQ(s.result.model.classes.size(), 3u);
    EXPECT_EQ(s.result.model.classes[0].stereotype, "interface");
    // The label is stored when the shown name differs from the id: "A" equals its id and stays
    // empty, while "a.b.C" is labelled "C".
    EXPECT_EQ(s.result.model.classes[0].label, "");
    EXPECT_EQ(s.result.model.classes[1].label, "C");
    EXPECT_EQ(s.result.class_at_line.size(), 1u);
    EXPECT_EQ(s.result.class_at_line.at(7), "A");
    EXPECT_FALSE(s.result.class_at_line.contains(9));
}

TEST(ClassRegistry, RemovingAClassForgetsItEverywhere) {
    pu::ClassGrammarState s("");
    const std::size_t p = pu::add_package(s, [] {
        ClassNamespace n = package_record();
        n.id = "p";
        return n;
    }());
    // Opened before the classes are made so that all three join the group, and the removal then
    // has to clean the package list, the group list and the line map.
    pu::open_together_block(s);
    pu::ensure_class(s, declared("A", "A", p), "", 3);
    pu::ensure_class(s, declared("B", "B", p), "", 4);
    pu::ensure_class(s, declared("C"), "", 5);
    pu::remove_class(s, "A");
    EXPECT_EQ(class_ids(s), (std::vector<std::string>{"B", "C"}));
    // Removing A at index 0 moves the later classes down by one: B from 1 to 0, C from 2 to 1.
    // Stale entries in class_index would point at the wrong class.
    EXPECT_EQ(s.class_index.at("B"), 0u);
    EXPECT_EQ(s.class_index.at("C"), 1u);
    EXPECT_FALSE(s.class_index.contains("A"));
    EXPECT_EQ(s.result.model.namespaces[0].class_ids, std::vector<std::string>{"B"});
    EXPECT_EQ(s.result.model.togethers[0].class_ids, (std::vector<std::string>{"B", "C"}));
    EXPECT_FALSE(s.result.class_at_line.contains(3));
    // Removing an unknown id changes nothing.
    pu::remove_class(s, "nobody");
    EXPECT_EQ(class_ids(s), (std::vector<std::string>{"B", "C"}));
    // Package ids count as known too, not just class ids.
    EXPECT_TRUE(pu::is_known_id(s, "p"));
    EXPECT_FALSE(pu::is_known_id(s, "A"));
}

TEST(ClassRegistry, TogetherGroupListsOnlyClassesMadeWhileInnermost) {
    pu::ClassGrammarState s("");
    pu::open_together_block(s);
    pu::ensure_class(s, declared("In"), "", -1);
    s.statement_line = 1;
    pu::close_innermost_block(s);
    // The group is closed by now, so this class stays out of its list although the group remains
    // in the model.
    pu::ensure_class(s, declared("Out"), "", -1);
    EXPECT_EQ(s.result.model.togethers[0].class_ids, std::vector<std::string>{"In"});
}

TEST(ClassRegistry, PackageTakesOverAClassId) {
    pu::ClassGrammarState s("");
    pu::resolve_or_create_class(s, "Foo", "", 0);
    pu::open_together_block(s);
    // The id Foo is held by a class at this point. Declaring the package removes that class along
    // with its line entry, so one id never names both.
    const std::size_t p = pu::declare_package(s, "Foo", false, package_record());
    EXPECT_TRUE(s.result.model.classes.empty());
    EXPECT_EQ(s.result.model.namespaces[p].id, "Foo");
    EXPECT_TRUE(s.result.class_at_line.empty());
}

// An empty separator lets names split at dots, as the rows show. The packages use the format of
// packages_of, and an empty list means the name stays outside any package.
struct NameCase {
    std::string_view separator;
    std::string_view name;
    std::string id;
    std::string leaf;
    std::vector<std::string> packages;
};

TEST(QualifiedNames, DeclaredNamesMakeTheirPackages) {
    // Both "none" and "NULL" turn splitting off. A leading separator is dropped, while an empty
    // part in the middle still makes a package: "a..C" gives a, then "a." with an empty label,
    // then the leaf C. A trailing separator leaves an empty leaf.
    const std::vector<NameCase> cases = {
        {"", "a.b.C", "a.b.C", "C", {"a()* a", "a.b(a)* b"}},
        {"none", "a.b.C", "a.b.C", "a.b.C", {}},
        {"NULL", "a.b.C", "a.b.C", "a.b.C", {}},
        {"::", "a::b::C", "a::b::C", "C", {"a()* a", "a::b(a)* b"}},
        {"", ".a.C", "a.C", "C", {"a()* a"}},
        {"", "a..C", "a..C", "C", {"a()* a", "a.(a)* "}},
        {"", "a.", "a.", "", {"a()* a"}},
        {"", "C", "C", "C", {}},
    };
    for (const NameCase& c : cases) {
        pu::ClassGrammarState s("");
        s.result.model.separator = std::string(c.separator);
        const pu::DeclaredName d = pu::resolve_declared_name(s, c.name);
        EXPECT_EQ(d.id, c.id) << c.name;
        EXPECT_EQ(d.name, c.leaf) << c.name;
        EXPECT_EQ(packages_of(s.result.model), c.packages) << c.name;
        // No block is open in a fresh state, so a package can come only from the name's own path.
        EXPECT_EQ(d.package.has_value(), !c.packages.empty()) << c.name;
    }
}

TEST(QualifiedNames, NamesReadInsideTheCurrentPackage) {
    pu::ClassGrammarState s("");
    // The package has to be opened, not merely declared, for later names to be read inside it.
    pu::open_package_block(s, pu::declare_package(s, "p", false, package_record()));
    const pu::DeclaredName d = pu::resolve_declared_name(s, "a.b.C");
    EXPECT_EQ(d.id, "p.a.b.C");
    EXPECT_EQ(packages_of(s.result.model), (std::vector<std::string>{"p() p", "p.a(p)* a", "p.a.b(p.a)* b"}));
    pu::ensure_class(s, d, "", -1);
    // The path a.b already exists under p, so this adds no package: the count stays at three and
    // both classes land in p.a.b at index 2.
    pu::ensure_class(s, pu::resolve_declared_name(s, "a.b.D"), "", -1);
    EXPECT_EQ(s.result.model.namespaces.size(), 3u);
    EXPECT_EQ(s.result.model.namespaces[2].class_ids, (std::vector<std::string>{"p.a.b.C", "p.a.b.D"}));
}

TEST(QualifiedNames, PragmaKeepsThePathFromTheNextStatementOn) {
    pu::ClassGrammarState s("");
    pu::resolve_declared_name(s, "x.y.A");
    s.result.raw_lines.push_back("!pragma useIntermediatePackages false");
    const pu::DeclaredName d = pu::resolve_declared_name(s, "a.b.c.D");
    pu::resolve_declared_name(s, "x.y.B");
    EXPECT_EQ(d.id, "a.b.c.D");
    EXPECT_EQ(packages_of(s.result.model),
              (std::vector<std::string>{"x()* x", "x.y(x)* y", "a.b.c()* a.b.c"}));
}

TEST(QualifiedNames, ReferencesResolveByScopeThenByLabel) {
    pu::ClassGrammarState s("");
    // Sets up two classes shown as "C", one shown as "Only" and one at the root, then opens p so
    // that lookups start from an inner scope.
    pu::ensure_class(s, pu::resolve_declared_name(s, "q.C"), "", -1);
    pu::ensure_class(s, pu::resolve_declared_name(s, "x.C"), "", -1);
    pu::ensure_class(s, pu::resolve_declared_name(s, "r.Only"), "", -1);
    pu::ensure_class(s, declared("Top"), "", -1);
    pu::open_package_block(s, pu::declare_package(s, "p", false, package_record()));
    pu::ensure_class(s, pu::resolve_declared_name(s, "Here"), "", -1);

    EXPECT_EQ(pu::resolve_class_reference(s, "Here"), "p.Here");
    // Nothing called Only exists in p, but exactly one class shows that label, so the reference
    // settles on it.
    EXPECT_EQ(pu::resolve_class_reference(s, "Only"), "r.Only");
    EXPECT_EQ(pu::resolve_class_reference(s, "C"), std::nullopt);  // two classes show "C"
    EXPECT_EQ(pu::resolve_class_reference(s, "x.C"), "x.C");
    // The label fallback does not serve a dotted name: r.Only exists, yet q.Only stays unresolved.
    EXPECT_EQ(pu::resolve_class_reference(s, "q.Only"), std::nullopt);
    // A leading separator starts the lookup at the root instead of in p.
    EXPECT_EQ(pu::resolve_class_reference(s, ".Top"), "Top");
    // The ambiguous name creates a class in the open package. After that the scope match wins, and
    // "C" is no longer ambiguous from inside p.
    EXPECT_EQ(pu::resolve_or_create_class(s, "C", "", -1), "p.C");
    EXPECT_EQ(pu::resolve_class_reference(s, "C"), "p.C");
    s.statement_line = 1;
    pu::close_innermost_block(s);
    EXPECT_EQ(pu::resolve_class_reference(s, "p"), "p");
    // The name belongs to a package, so its id comes back and no class is made.
    EXPECT_EQ(pu::resolve_or_create_class(s, "p", "", -1), "p");
    EXPECT_FALSE(s.class_index.contains("p"));
}

TEST(QualifiedNames, LabelIndexFollowsRemovedClasses) {
    pu::ClassGrammarState s("");
    pu::ensure_class(s, pu::resolve_declared_name(s, "a.Gone"), "", -1);
    EXPECT_EQ(pu::resolve_class_reference(s, "Gone"), "a.Gone");
    // Taking over the id removes the class, and its label must go too, or "Gone" would still
    // resolve to a class that no longer exists.
    pu::declare_package(s, "a.Gone", false, package_record());
    EXPECT_EQ(pu::resolve_class_reference(s, "Gone"), std::nullopt);
    pu::ensure_class(s, declared("Later"), "", -1);
    EXPECT_EQ(pu::resolve_class_reference(s, "Later"), "Later");
}

TEST(QualifiedNames, WithoutSeparatorOnlyExactIdsResolve) {
    pu::ClassGrammarState s("");
    s.result.model.separator = "none";
    pu::ensure_class(s, pu::resolve_declared_name(s, "a.b.C"), "", -1);
    EXPECT_EQ(pu::resolve_class_reference(s, "a.b.C"), "a.b.C");
    // With splitting off the class shows its full id, so the last part alone matches nothing.
    EXPECT_EQ(pu::resolve_class_reference(s, "C"), std::nullopt);
    EXPECT_TRUE(s.result.model.namespaces.empty());
}

TEST(QualifiedNames, PackageDeclarations) {
    pu::ClassGrammarState s("");
    pu::declare_package(s, "a.b.c", false, package_record());
    EXPECT_EQ(packages_of(s.result.model), (std::vector<std::string>{"a()* a", "a.b(a)* b", "a.b.c(a.b) c"}));
    // The package exists as an implicit parent. Declaring it returns the same index and makes it
    // explicit, but its keyword stays "package" rather than becoming "node".
    EXPECT_EQ(pu::declare_package(s, "a", false, package_record("node")), 0u);
    EXPECT_FALSE(s.result.model.namespaces[0].implicit);
    EXPECT_EQ(s.result.model.namespaces[0].keyword, "package");

    pu::ClassGrammarState quoted("");
    // The quoted flag keeps "x.y" whole. An alias likewise becomes the id unsplit, and the
    // declared name turns into the label.
    pu::declare_package(quoted, "x.y", true, package_record());
    ClassNamespace aliased = package_record();
    aliased.alias = "m.n";
    pu::declare_package(quoted, "Label", false, std::move(aliased));
    EXPECT_EQ(packages_of(quoted.result.model), (std::vector<std::string>{"x.y() x.y", "m.n() Label"}));
}

TEST(BlockScopes, TogetherGroupsKnowWhereTheyOpened) {
    pu::ClassGrammarState s("");
    pu::open_together_block(s);
    EXPECT_EQ(pu::current_scope_name(s), "@setting:together1");
    pu::open_together_block(s);
    // Parents are numbered from 1, so this refers to togethers[0]; 0 means that no group directly
    // encloses this one.
    EXPECT_EQ(s.result.model.togethers[1].parent, 1u);
    const std::size_t q = pu::declare_package(s, "q", false, package_record());
    pu::open_package_block(s, q);
    s.statement_line = 1;
    pu::close_innermost_block(s);
    // Opening q a second time in the same group must not list it twice.
    pu::open_package_block(s, q);
    EXPECT_EQ(s.result.model.togethers[1].package_ids, std::vector<std::string>{"q"});
    pu::open_together_block(s);
    EXPECT_EQ(s.result.model.togethers[2].owner_id, "q");
    // The innermost open block is package q, so the group records q as its owner and has no parent
    // group, even though together2 is still open further out.
    EXPECT_EQ(s.result.model.togethers[2].parent, 0u);
    pu::ensure_class(s, pu::resolve_declared_name(s, "Name"), "", -1);
    EXPECT_EQ(s.result.model.togethers[2].class_ids, std::vector<std::string>{"q.Name"});
    EXPECT_EQ(s.result.model.namespaces[q].class_ids, std::vector<std::string>{"q.Name"});
}

TEST(BlockScopes, ScopeNames) {
    pu::ClassGrammarState s("");
    EXPECT_EQ(pu::current_scope_name(s), "");
    pu::open_package_block(s, pu::declare_package(s, "@odd", false, package_record()));
    // A leading "@" is escaped, which keeps a package of that name apart from keys such as
    // "@setting:together1".
    EXPECT_EQ(pu::current_scope_name(s), "\\@odd");
    // Inside a class body the scope is the owning class rather than the open package, with the
    // same escaping.
    s.in_class_body = true;
    s.body_owner = "@odd.A";
    EXPECT_EQ(pu::current_scope_name(s), "\\@odd.A");
}

TEST(BlockScopes, ClosingSpanCarriesTheBlockAndTheEnclosingScope) {
    pu::ClassGrammarState s("x\ny\n");
    pu::open_package_block(s, pu::declare_package(s, "p", false, package_record()));
    pu::open_together_block(s);
    // Blocks close from the inside out. The two closes get different lines because a line belongs
    // to the first span that claims it.
    s.statement_line = 1;
    pu::close_innermost_block(s);
    s.statement_line = 2;
    pu::close_innermost_block(s);
    ASSERT_EQ(s.result.statements.size(), 2u);
    EXPECT_EQ(s.result.statements[0].key, "@setting:together1");
    EXPECT_EQ(s.result.statements[0].parent_key, "p");
    EXPECT_EQ(s.result.statements[1].key, "p");
    EXPECT_EQ(s.result.statements[1].parent_key, "");
    EXPECT_TRUE(s.result.statements[1].closes_block);
}

TEST(StatementRecords, LinesBelongToTheFirstStatement) {
    pu::ClassGrammarState s("");
    pu::record_statement_span(s, 3, 6, "block", false);
    pu::record_statement_span(s, 5, 5, "inner", false);
    pu::record_statement_span(s, 0, 2, "nowhere", false);
    pu::record_statement_span(s, 7, 7, "after", false);
    ASSERT_EQ(s.result.statements.size(), 2u);
    EXPECT_EQ(s.result.statements[1].key, "after");
    EXPECT_EQ(s.claimed_lines.size(), 5u);
}

TEST(StatementRecords, LastConsumedLine) {
    pu::ClassGrammarState s("ab\ncd\r\nef\rgh");
    EXPECT_EQ(s.scanner.last_consumed_line(), 0);
    s.scanner.next_token();
    EXPECT_EQ(s.scanner.last_consumed_line(), 1);
    s.scanner.next_token();  // the line end
    EXPECT_EQ(s.scanner.line(), 2);
    EXPECT_EQ(s.scanner.last_consumed_line(), 1);
    s.scanner.next_token();
    // CR LF counts as one line end and one token; a lone CR ends a line as well.
    s.scanner.next_token();  // CR LF
    EXPECT_EQ(s.scanner.last_consumed_line(), 2);
    s.scanner.next_token();
    s.scanner.next_token();  // a lone CR
    EXPECT_EQ(s.scanner.last_consumed_line(), 3);
}

TEST(StatementRecords, StatementText) {
    pu::ClassGrammarState s("  class A  \nx");
    pu::Token t;
    t.line = 1;
    // Columns count from 1, so 3 is the "c" after two blanks. The text runs to the end of the line
    // without its trailing blanks, and a column beyond the line gives an empty text.
    t.column = 3;
    EXPECT_EQ(pu::statement_text_at(t, s), "class A");
    t.column = 40;
    EXPECT_EQ(pu::statement_text_at(t, s), "");
}

}  // namespace
