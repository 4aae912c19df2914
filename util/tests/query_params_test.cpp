#include "util/query_params.hpp"

#include <gtest/gtest.h>

namespace util {
namespace {

TEST(QueryParamValue, WholeNamesOnly) {
    struct Case {
        const char* text;
        const char* name;
        const char* expected;
    };
    for (const Case& c : {
             Case{"code=abc&state=xyz", "code", "abc"},
             Case{"code=abc&state=xyz", "state", "xyz"},
             Case{"code=abc&state=xyz", "error", ""},
             Case{"error_code=7&code=1", "code", "1"},
             Case{"session_state=s&state=real", "state", "real"},
             Case{"x=code=1&code=2", "code", "2"},
             Case{"a=1&state=", "state", ""},
             Case{"state=&code=1", "state", ""},
             Case{"code=1&code=2", "code", "1"},
             Case{"?code=1", "code", "1"},
             Case{"??code=1", "code", ""},
             Case{"q=a%20b+c", "q", "a%20b+c"},
             Case{"t=a=b&u=1", "t", "a=b"},
             Case{"flag&code=1", "flag", ""},
             Case{"Code=1", "code", ""},
             Case{"x=1&=empty", "", "empty"},
             Case{"x=1", "", ""},
             Case{"", "code", ""},
             Case{"&&code=9&", "code", "9"},
         }) {
        EXPECT_EQ(query_param_value(c.text, c.name), c.expected) << c.text << " / " << c.name;
    }
}

}  // namespace
}  // namespace util
