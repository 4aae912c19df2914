/*
 * Checks how link targets in Markdown documents are read, rewritten and followed. A target is
 * first classed by its form as external, local file, anchor, element or invalid; local ones are
 * then percent-decoded and resolved against the document or a base folder, and the reverse path
 * writes a relative, encoded target. Further tests cover the extension checks and paragraphs made
 * of a single link or image. The last ones build link actions, which bring these steps together
 * and end in one of the callbacks passed in.
 */
#include "diagram/markdown/link_targets.hpp"

#include <gtest/gtest.h>

#include "ui2/md/document.hpp"

#include <string>
#include <vector>

namespace diagram::markdown {
namespace {

// One letter before a colon is a drive only if a slash or backslash follows, so C:/a.md is local
// but C:a.md counts as a scheme.
TEST(LinkTargets, SchemeTestAndClassification) {
    struct Case {
        std::string_view target;
        bool local;
        LinkTargetKind kind;
    };
    const Case cases[] = {
        {"", false, LinkTargetKind::invalid},
        {"https://x.org/a", false, LinkTargetKind::external},
        {"mailto:a", false, LinkTargetKind::external},
        {"C:/a.md", true, LinkTargetKind::local_file},
        {"C:\\a.md", true, LinkTargetKind::local_file},
        {"C:a.md", false, LinkTargetKind::external},
        {":x", true, LinkTargetKind::local_file},
        {"../a.md", true, LinkTargetKind::local_file},
        {"./x:y", true, LinkTargetKind::local_file},
        {"my file:x", true, LinkTargetKind::local_file},
        {"  #Setup", true, LinkTargetKind::anchor},
        {"el:", false, LinkTargetKind::element},
        {"a\tb.md", true, LinkTargetKind::invalid},
        {"   ", true, LinkTargetKind::invalid},
        {"a.md\x7F", true, LinkTargetKind::invalid},
    };
    for (const Case& c : cases) {
        // The two answers are independent: a target with a tab or only blanks has no scheme and
        // passes as local, yet is classed as invalid. Callers that need a usable path cannot rely
        // on the first test alone.
        EXPECT_EQ(is_local_link_target(c.target), c.local) << c.target;
        EXPECT_EQ(classify_link_target(c.target), c.kind) << c.target;
    }
}

// An escape that decodes to a control byte empties the whole result, so "" can mean refusal. A raw
// tab passes, broken escapes such as %zz stay as written, and + is not turned into a blank.
TEST(LinkTargets, PercentDecodeRefusesDecodedControlBytes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a%20b", "a b"}, {"%4a%4A", "JJ"}, {"50%", "50%"},     {"%zz1", "%zz1"},
        {"%2", "%2"},     {"a+b", "a+b"},   {"x%0Ay", ""},      {"%7f", ""},
        {"%C3%A9", "\xC3\xA9"}, {"raw\ttab", "raw\ttab"},
    };
    for (const auto& [text, decoded] : cases) EXPECT_EQ(percent_decode(text), decoded) << text;
    // Blanks and the characters with a meaning in links or URLs are encoded; the DEL byte and the
    // UTF-8 bytes go through unchanged.
    EXPECT_EQ(percent_encode_link("a b#%()?[]\x7F\xC3\xA9"), "a%20b%23%25%28%29%3F%5B%5D\x7F\xC3\xA9");
}

// Both paths are taken from the same root. From docs/guide.md, assets/a.png needs one step up and
// becomes ../assets/a.png, while docs/img/a.png shares the folder and becomes img/a.png. The
// result is empty if no relative form exists, as for an absolute target, or for a document above
// the root, whose way back down would need an unknown folder name.
TEST(LinkTargets, RelativeTargetFromItsDocument) {
    struct Case {
        std::string_view target;
        std::string_view document;
        std::string_view written;
    };
    const Case cases[] = {
        {"docs/img/a.png", "docs/guide.md", "img/a.png"},
        {"assets/a.png", "docs/guide.md", "../assets/a.png"},
        {"docs/guide.md", "docs/guide.md", "guide.md"},
        {"a/./b/../c(1).md", "", "a/c%281%29.md"},
        {"src/my file.yaml", "docs/a.md", "../src/my%20file.yaml"},
        {"./src/b.yaml", "a.md", "src/b.yaml"},
        {"/abs/a.md", "docs/guide.md", ""},
        {"a.md", "../doc.md", ""},
        {"docs", "docs/guide.md", "."},
        {"/../x//y", "", "/x/y"},
    };
    for (const Case& c : cases) EXPECT_EQ(relative_link_target(c.target, c.document), c.written) << c.target;
}

// resolve_link_path takes the document and starts from its folder: docs/ plus ../img/a%20b.png#x
// loses the fragment, is decoded and shrinks to "img/a b.png". resolve_local_link takes the folder
// itself and returns external targets unchanged. Both give an empty string when decoding refuses
// the target.
TEST(LinkTargets, ResolvesAgainstDocumentOrBaseFolder) {
    EXPECT_EQ(resolve_link_path("docs/guide.md", "../img/a%20b.png#x"), "img/a b.png");
    EXPECT_EQ(resolve_link_path("docs/guide.md", "/abs/p.md"), "/abs/p.md");
    EXPECT_EQ(resolve_link_path("docs/guide.md", "#only"), "");
    EXPECT_EQ(resolve_link_path("docs/guide.md", "a%00.md"), "");
    EXPECT_EQ(resolve_link_path("guide.md", "./x/../a.md?v=2"), "a.md");
    EXPECT_EQ(resolve_local_link("https://x.org", "base"), "https://x.org");
    EXPECT_EQ(resolve_local_link("sub/../a%20b.md", "base"), "base/a b.md");
    EXPECT_EQ(resolve_local_link("/r/./a.md", "base"), "/r/a.md");
    EXPECT_EQ(resolve_local_link("a.md", ""), "a.md");
    EXPECT_EQ(resolve_local_link("%0A", "base"), "");
}

// The query and the fragment are cut off before the extension is compared, so x.md#a.mmd is no
// diagram. The comparison is case-sensitive: notes.MD and a.MMD do not match.
TEST(LinkTargets, ExtensionsLookOnlyAtThePathPart) {
    EXPECT_TRUE(is_diagram_link_target("x.yaml?v=1"));
    EXPECT_TRUE(is_diagram_link_target("a.mmd#top"));
    EXPECT_FALSE(is_diagram_link_target("x.yml"));
    EXPECT_FALSE(is_diagram_link_target("x.plantuml"));
    EXPECT_FALSE(is_diagram_link_target("x.md#a.mmd"));
    EXPECT_TRUE(is_markdown_link_target("notes.md#h"));
    EXPECT_FALSE(is_markdown_link_target("notes.MD"));
    EXPECT_TRUE(is_yaml_link_target("v.yaml"));
    EXPECT_TRUE(is_data_uri("data:x"));
    EXPECT_FALSE(is_data_uri("data"));
    EXPECT_EQ(fence_language_for_path("a.mmd"), "mermaid");
    EXPECT_EQ(fence_language_for_path("a.puml"), "plantuml");
    EXPECT_EQ(fence_language_for_path("a.plantuml"), "");
    EXPECT_EQ(fence_language_for_path("a.MMD"), "");
}

// The paragraph must hold exactly one run; a trailing text or line break is enough to fail, as is
// an empty paragraph or the same link in a heading.
TEST(LinkTargets, ParagraphsOfOneLinkOrOneImage) {
    using namespace ui2::md;
    const auto paragraph = [](std::vector<InlineRun> runs) { return Block(ParagraphBlock{std::move(runs)}); };
    EXPECT_TRUE(is_doc_link_paragraph(paragraph({LinkSpan{"d", "views/a.mmd#x"}})));
    EXPECT_TRUE(is_doc_link_paragraph(paragraph({LinkSpan{"n", "../notes.md"}})));
    EXPECT_FALSE(is_doc_link_paragraph(paragraph({LinkSpan{"w", "https://x.org/a.md"}})));
    EXPECT_FALSE(is_doc_link_paragraph(paragraph({LinkSpan{"t", "a.txt"}})));
    EXPECT_FALSE(is_doc_link_paragraph(paragraph({LinkSpan{"d", "a.mmd"}, PlainText{" more"}})));
    EXPECT_FALSE(is_doc_link_paragraph(Block(HeadingBlock{1, false, {LinkSpan{"d", "a.mmd"}}})));
    EXPECT_TRUE(is_image_paragraph(paragraph({ImageSpan{"alt", "p.png"}})));
    EXPECT_FALSE(is_image_paragraph(paragraph({ImageSpan{"alt", "p.png"}, LineBreak{}})));
    EXPECT_FALSE(is_image_paragraph(paragraph({})));
}

// Records which callback a link action called and with what.
struct Calls {
    std::vector<std::string> log;
    // The callbacks capture this, so a Calls object must outlive every action made with them and
    // must not be moved in between.
    OpenLink file() {
        return [this](const std::string& p) { log.push_back("file " + p); };
    }
    OpenLink url() {
        return [this](const std::string& u) { log.push_back("url " + u); };
    }
    OpenLink element() {
        return [this](const std::string& id) { log.push_back("element " + id); };
    }
    OpenAnchor anchor() {
        return [this](const std::string& p, const std::string& a) { log.push_back("anchor " + p + " " + a); };
    }
};

TEST(LinkTargets, LinkActionsCallTheRightCallback) {
    struct Case {
        std::string_view target;
        bool with_anchor;
        std::string_view call;  // empty: no action
    };
    // Without an anchor callback, other.md#Setup falls back to opening the file, but #Top has
    // nothing to fall back on and gives no action. In the " el:%20x" row the blank before el: is
    // dropped while the decoded one is kept, so the log shows two blanks: its own separator and
    // that of the name.
    const Case cases[] = {
        {"other.md#Setup", true, "anchor docs/other.md Setup"},
        {"other.md#Setup", false, "file docs/other.md"},
        {"../a%20b.md", true, "file a b.md"},
        {"el:Order%20Service", true, "element Order Service"},
        {" el:%20x", true, "element  x"},
        {" #Top%20Part", true, "anchor docs/guide.md Top Part"},
        {"#Top", false, ""},
        {"HTTPS://x.org/a", true, "url https://x.org/a"},
        {"ftp://x.org/f", true, ""},
        {"javascript:alert(1)", true, ""},
        {"a%0A.md", true, ""},
        {"a\nb", true, ""},
    };
    for (const Case& c : cases) {
        // A fresh log for each row keeps the count below at exactly one call.
        Calls calls;
        const LinkAction action = make_link_action(c.target, "docs/guide.md", calls.file(), calls.url(),
                                                   calls.element(), c.with_anchor ? calls.anchor() : OpenAnchor{});
        // An empty action is how a refused target is reported, so both directions are checked: no
        // action where none is expected, and one wherever a call is listed.
        ASSERT_EQ(static_cast<bool>(action), !c.call.empty()) << c.target;
        if (!action) continue;
        EXPECT_TRUE(calls.log.empty()) << "made, not run: " << c.target;
        action();
        // This has to be an ASSERT, since the next line reads the first entry.
        ASSERT_EQ(calls.log.size(), 1u) << c.target;
        EXPECT_EQ(calls.log[0], c.call) << c.target;
    }
}

// The target string and the callback are both destroyed before the action runs, so the action has
// to hold copies of them. A stored view of the target would dangle here.
TEST(LinkTargets, LinkActionOwnsItsStrings) {
    std::string seen;
    LinkAction action;
    {
        std::string target = "el:Kept";
        OpenLink open = [&seen](const std::string& id) { seen = id; };
        action = make_link_action(target, "d.md", {}, {}, open, {});
    }
    ASSERT_TRUE(action);
    action();
    EXPECT_EQ(seen, "Kept");
    // With no element callback there is nothing to run, so the result is empty rather than an
    // action that fails when called.
    EXPECT_FALSE(make_link_action("el:x", "d.md", {}, {}, {}, {}));
}

}  // namespace
}  // namespace diagram::markdown
