/*
 * Checks how links follow a file that has moved. Path helpers normalize and relate paths, and a
 * Markdown scanner finds link targets. The two rewriters share one idea: resolve a written target
 * against the folder of the containing document, compare it with the old path, and write the new
 * path relative to that folder. One works on @drilldown comment lines in diagram text, the other
 * on links in Markdown, and both return the text with a flag for whether it changed.
 */
#include "app/convert/link_retargeting.hpp"

#include <gtest/gtest.h>

#include "app/convert/link_paths.hpp"

namespace app {
namespace {

TEST(LinkPaths, NormalizingRelativeFormsAndResolution) {
    struct Normal {
        std::string path, expected;
    };
    // A .. cancels the folder before it, stays when there is none, and is dropped at the root:
    // a/../.. leaves one .., while /../x is /x. An empty path stays empty, but one that cancels
    // out, like a/.., becomes a dot.
    for (const Normal& c : {Normal{"", ""}, Normal{"a/./b", "a/b"}, Normal{"a/../..", ".."}, Normal{"a/..", "."},
                            Normal{"/../x", "/x"}, Normal{"../a/b/../c", "../a/c"}, Normal{"/", "/"}}) {
        EXPECT_EQ(normalize_link_path(c.path), c.expected) << c.path;
    }

    struct Relative {
        std::string base, target, expected;
    };
    // Both sides are normalized first, so docs/./sub/.. counts as docs. The target comes back as
    // it is where no relative path can be worked out: an absolute base with a relative target, or
    // a base of .., from which the way back down has no known name.
    for (const Relative& c : {Relative{"docs", "docs/a.mmd", "a.mmd"}, Relative{"docs", "src/b.yaml", "../src/b.yaml"},
                              Relative{"docs", "docs", "."}, Relative{"", "x/y", "x/y"},
                              Relative{"docs/./sub/..", "docs/a", "a"}, Relative{"/abs", "rel/a", "rel/a"},
                              Relative{"..", "a", "a"}}) {
        EXPECT_EQ(relative_link_path(c.base, c.target), c.expected) << c.base << " " << c.target;
    }

    EXPECT_TRUE(link_resolves_to("docs", "../orders/flow.mmd", "orders/flow.mmd"));
    EXPECT_TRUE(link_resolves_to("", "./a.md", "a.md"));
    // An absolute link doesn't match even when the other path is spelled the same, and on the next
    // line a difference in case is enough to fail.
    EXPECT_FALSE(link_resolves_to("docs", "/orders/flow.mmd", "/orders/flow.mmd"));
    EXPECT_FALSE(link_resolves_to("docs", "Flow.mmd", "docs/flow.mmd"));

    EXPECT_EQ(resolve_link_path("/p/docs/a.md", "../other.md"), "/p/other.md");
    EXPECT_EQ(resolve_link_path("/p/docs/a.md", "/abs/x.md"), "/abs/x.md");
    EXPECT_EQ(resolve_link_path("/p/a.md", "sub/./b.md"), "/p/sub/b.md");
    EXPECT_EQ(resolve_link_path("a.md", "b.md"), "b.md");
}

TEST(MarkdownLinks, TargetsEncodingAndSchemes) {
    const std::string text = "[a](x.md#top) ![i](<my pic.png>) [[file:src/b.yaml]]\n```\n[c](code.md)\n```\n[d](https://e.org)";
    std::vector<std::string> found;
    for (const auto& t : diagram::markdown::collect_link_targets(text)) {
        found.push_back(text.substr(t.start, t.length) + (t.url_form ? " url" : " plain"));
    }
    // Spans leave out the brackets and the fragment, and the link inside the code fence isn't
    // collected. The [[file:]] form is the one not marked as a URL, and the retargeting below
    // writes it without percent-encoding.
    EXPECT_EQ(found, (std::vector<std::string>{"x.md#top url", "my pic.png url", "src/b.yaml plain", "https://e.org url"}));

    EXPECT_EQ(diagram::markdown::percent_encode_link("a b#(c)?[d]%\x01"), "a%20b%23%28c%29%3F%5Bd%5D%25%01");
    // An escape with a bad digit, or one cut short, stays as written.
    EXPECT_EQ(diagram::markdown::percent_decode("a%20b%2x%"), "a b%2x%");
    EXPECT_FALSE(diagram::markdown::is_local_link_target("mailto:x@y"));
    // The colon comes after a slash here, so it doesn't end a scheme.
    EXPECT_TRUE(diagram::markdown::is_local_link_target("dir/c:x"));
    EXPECT_EQ(diagram::markdown::relative_link_target("src/my file.yaml", "docs/a.md"), "../src/my%20file.yaml");
    EXPECT_EQ(diagram::markdown::relative_link_target("./src/b.yaml", "a.md"), "src/b.yaml");
}

TEST(RetargetDrilldownLinks, FollowsTheMovedFileInCommentLines) {
    struct Case {
        const char* name;
        std::string text, expected;
        bool changed;
    };
    const std::string old_path = "orders/flow.mmd";
    const std::string new_path = "orders/archive/flow.mmd";
    // Seen from docs, ../orders/flow.mmd is orders/flow.mmd, so it becomes
    // ../orders/archive/flow.mmd. Only the target is replaced: the trailing spaces, the quotes and
    // the CRLF around it stay.
    for (const Case& c : {
             Case{"mermaid", "flowchart TD\n  %% @drilldown Orders -> ../orders/flow.mmd  \nA\n",
                  "flowchart TD\n  %% @drilldown Orders -> ../orders/archive/flow.mmd  \nA\n", true},
             Case{"quoted", "%% @drilldown Orders -> \"../orders/flow.mmd\"", "%% @drilldown Orders -> \"../orders/archive/flow.mmd\"",
                  true},
             Case{"plantuml", "' @drilldown Orders -> ../orders/flow.mmd\r\n", "' @drilldown Orders -> ../orders/archive/flow.mmd\r\n",
                  true},
             Case{"not a comment", "@drilldown Orders -> ../orders/flow.mmd\n", "@drilldown Orders -> ../orders/flow.mmd\n", false},
             Case{"absolute", "%% @drilldown Orders -> /orders/flow.mmd\n", "%% @drilldown Orders -> /orders/flow.mmd\n", false},
             Case{"other file", "%% @drilldown Orders -> ../orders/other.mmd\n", "%% @drilldown Orders -> ../orders/other.mmd\n",
                  false},
             Case{"empty quotes", "%% @drilldown Orders -> \"\"\n", "%% @drilldown Orders -> \"\"\n", false},
         }) {
        const LinkRewrite r = retarget_drilldown_links(c.text, "docs", old_path, new_path);
        EXPECT_EQ(r.text, c.expected) << c.name;
        EXPECT_EQ(r.changed, c.changed) << c.name;
    }
    // A spelling of the old path is written in the plain relative form.
    const LinkRewrite respelled = retarget_drilldown_links("%% @drilldown A -> ./x.mmd\n", "docs", "docs/x.mmd", "docs/x.mmd");
    EXPECT_EQ(respelled.text, "%% @drilldown A -> x.mmd\n");
    EXPECT_TRUE(respelled.changed);
    // The path matches here too, but the text written equals the text found, so it doesn't count
    // as a change.
    const LinkRewrite unchanged = retarget_drilldown_links("%% @drilldown A -> x.mmd\n", "docs", "docs/x.mmd", "docs/x.mmd");
    EXPECT_FALSE(unchanged.changed);
}

TEST(RetargetMarkdownLinks, RewritesLocalTargetsKeepingFragments) {
    const std::string text =
        "See [flow](../orders/flow.mmd#part), [enc](../orders/my%20flow.mmd), [web](https://x.org/orders/flow.mmd) "
        "and [[file:../orders/flow.mmd]].\n";
    // The new space becomes %20 in the [flow] target but stays a space in the [[file:]] one. The
    // web link also ends in the old path, but its scheme makes it no local target.
    const LinkRewrite moved = retarget_markdown_links(text, "docs", "orders/flow.mmd", "orders/new flow.mmd");
    EXPECT_TRUE(moved.changed);
    EXPECT_EQ(moved.text,
              "See [flow](../orders/new%20flow.mmd#part), [enc](../orders/my%20flow.mmd), "
              "[web](https://x.org/orders/flow.mmd) and [[file:../orders/new flow.mmd]].\n");

    // The written my%20flow.mmd is decoded before the comparison, so it matches an old path with a
    // plain space.
    const LinkRewrite decoded = retarget_markdown_links(text, "docs", "orders/my flow.mmd", "orders/b.mmd");
    EXPECT_NE(decoded.text.find("[enc](../orders/b.mmd)"), std::string::npos) << decoded.text;

    const std::string plain = "no links here\n";
    const LinkRewrite none = retarget_markdown_links(plain, "", "a.md", "b.md");
    EXPECT_EQ(none.text, plain);
    EXPECT_FALSE(none.changed);
}

}  // namespace
}  // namespace app
