/*
 * Pins normalize_external_url with two tables: links that come back in normal form, and text that
 * is answered with nullopt. Accepted links lose surrounding whitespace and get a lower-case
 * scheme, while the rest is returned unchanged, including capitals in the host and non-ASCII
 * bytes.
 */
#include "app/export/external_url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace app {
namespace {

TEST(NormalizeExternalUrl, AcceptsWebMailAndPhoneLinksInNormalForm) {
    struct Case {
        const char* text;
        const char* url;
    };
    const Case cases[] = {
        {"  HTTPS://Example.org/A ", "https://Example.org/A"},
        {"http://example.org", "http://example.org"},
        {"Http://user@example.org:8080/p?q#f", "http://user@example.org:8080/p?q#f"},
        {"https://a@b@example.org", "https://a@b@example.org"},
        {"https://example.org?x=1", "https://example.org?x=1"},
        {"https://ex\xC3\xA4mple.org/\xE2\x82\xAC", "https://ex\xC3\xA4mple.org/\xE2\x82\xAC"},
        {"MAILTO:Someone@Example.org", "mailto:Someone@Example.org"},
        {"tel:+1-555-0100", "tel:+1-555-0100"},
        {"mailto:/x", "mailto:/x"},
        {"\thttps://example.org\n", "https://example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(normalize_external_url(c.text), std::optional<std::string>(c.url));
    }
}

TEST(NormalizeExternalUrl, RefusesEverythingElse) {
    // For http and https a user part or a port without a host is not enough. A mailto link needs
    // something after the colon and may start with one slash, as accepted above, but not with two.
    const char* const refused[] = {
        "",
        "   ",
        "https://example.org/a b",
        "https://example.org/a\tb",
        "https://example.org\\evil",
        "https://example.org/\x7F",
        "https://example.org/\x01",
        "example.org",
        ":",
        "ftp://example.org",
        "file:///etc/passwd",
        "data:text/html,<b>x</b>",
        "javascript:alert(1)",
        "mailto:",
        "tel:",
        "mailto://x",
        "http:/x",
        "http:x",
        "http://",
        "http:///p",
        "http://?q",
        "http://#f",
        "http://user@",
        "http://user@/p",
        "http://:80",
        "https://u@:80",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(normalize_external_url(text), std::nullopt);
    }
    // The explicit length 16 covers the 14 characters of the link, the NUL and the x. Built from a
    // plain pointer, the view would end before the NUL and hide it.
    EXPECT_EQ(normalize_external_url(std::string_view("https://a.org/\0x", 16)), std::nullopt);
}

}  // namespace
}  // namespace app
