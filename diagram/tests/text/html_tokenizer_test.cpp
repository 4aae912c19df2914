/*
 * Checks how HTML text is cut into tokens. Each token list is flattened into one string, so a row
 * can state its expected tokens as text and a mismatch shows the whole list.
 */
#include "diagram/text/html_tokenizer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using diagram::html::Token;
using diagram::html::TokenKind;

// Compact form of a token list: kind letter, then text; tags also name and
// attributes. T text, U unlisted_ref, S start_tag, E end_tag, R raw, L line_break.
std::string describe(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        // Indexed by the enum's value, so the letters must follow the order in which TokenKind
        // declares its members, and a new kind needs a letter here.
        static constexpr char kLetters[] = "TUSERL";
        out.push_back(kLetters[static_cast<int>(t.kind)]);
        out += "[" + t.text + "]";
        // The name is lower-cased while text keeps the input's spelling: <B> gives S[<B>]{b|}.
        if (t.kind == TokenKind::start_tag || t.kind == TokenKind::end_tag) {
            out += "{" + t.name + "|" + t.attributes + "}";
        }
    }
    return out;
}

struct TokenCase {
    std::string_view in;
    std::string_view tokens;
};

class Tokenize : public testing::TestWithParam<TokenCase> {};

TEST_P(Tokenize, CutsTheInputIntoTokens) {
    EXPECT_EQ(describe(diagram::html::tokenize(GetParam().in)), GetParam().tokens);
}

// Script and style content is one raw token up to its own end tag, matched in any case, so
// </styles> does not end a style. A quoted > does not end a tag, and a tag that never closes is
// raw to the end of the input. Literals are split after \xA9 and the like because a following b
// would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tokenize,
    testing::Values(
        TokenCase{"", ""}, TokenCase{"word", "T[word]"},
        TokenCase{"a &amp; b", "T[a & b]"}, TokenCase{"a&#233;b", "T[a\xC3\xA9" "b]"},
        TokenCase{"a&#x1F600;b", "T[a\xF0\x9F\x98\x80" "b]"},
        TokenCase{"a&#xD800;b", "T[a\xEF\xBF\xBD" "b]"},
        TokenCase{"a &foo; b", "T[a ]U[&foo;]T[ b]"},
        TokenCase{"a<br>b", "T[a]L[<br>]T[b]"}, TokenCase{"a\nb", "T[a]L[\n]T[b]"},
        TokenCase{"</br>", "L[</br>]"}, TokenCase{"<BR/>", "L[<BR/>]"},
        TokenCase{"<B>x</B>", "S[<B>]{b|}T[x]E[</B>]{b|}"},
        TokenCase{"<a href='x>y'>t</a>", "S[<a href='x>y'>]{a| href='x>y'}T[t]E[</a>]{a|}"},
        TokenCase{"<img src=x/>", "S[<img src=x/>]{img| src=x/}"},
        TokenCase{"<img src=x />", "S[<img src=x />]{img| src=x /}"},
        TokenCase{"a<b c", "T[a]R[<b c]"}, TokenCase{"<b title=\"x>", "R[<b title=\"x>]"},
        TokenCase{"<b =x>", "S[<b =x>]{b| =x}"},
        TokenCase{"<script>a<b</script>", "S[<script>]{script|}R[a<b]E[</script>]{script|}"},
        TokenCase{"<script>x</SCRIPT >y", "S[<script>]{script|}R[x]E[</SCRIPT >]{script|}T[y]"},
        TokenCase{"<script></script>", "S[<script>]{script|}E[</script>]{script|}"},
        TokenCase{"<style>a</styles>", "S[<style>]{style|}R[a</styles>]"},
        TokenCase{"<style>rest", "S[<style>]{style|}R[rest]"},
        TokenCase{"a<!-- c -->b", "T[a]R[<!-- c -->]T[b]"}, TokenCase{"<!-->x", "R[<!-->]T[x]"},
        TokenCase{"<!--->x", "R[<!--->]T[x]"}, TokenCase{"<!--", "R[<!--]"},
        TokenCase{"<!-- open", "R[<!-- open]"}, TokenCase{"<!DOCTYPE x>y", "R[<!DOCTYPE x>]T[y]"},
        TokenCase{"<!x", "R[<!x]"}, TokenCase{"<?pi?>z", "R[<?pi?>]T[z]"},
        TokenCase{"a < b", "T[a < b]"}, TokenCase{"<1", "T[<1]"}, TokenCase{"x<", "T[x<]"},
        TokenCase{"x</", "T[x</]"}, TokenCase{"</ x>y", "R[</ x>]T[y]"}, TokenCase{"</1", "R[</1]"},
        TokenCase{"a\tb\rc", "T[a\tb\rc]"}, TokenCase{"a & b", "T[a & b]"}));

TEST(Tokenize, JoinedTextsGiveTheInputBackWithoutReferences) {
    // The input has no references on purpose of the check: a resolved one stores its decoded text,
    // as a &amp; b gives a & b, and joining would not restore the input.
    const std::string_view in = "x <i class=\"a\">y</i><!--c--> z<br/>w";
    std::string joined;
    for (const Token& t : diagram::html::tokenize(in)) joined += t.text;
    EXPECT_EQ(joined, in);
}

}  // namespace
