#include "app/bootstrap/icon_sources.hpp"

#include <gtest/gtest.h>

namespace {

using app::icons::is_symbol_name;
using app::icons::SymbolTable;

TEST(IconSources, OnlyPrefixedNamesConsultTheSymbolTable) {
    struct Case {
        const char* name;
        bool consulted;
    };
    for (const Case& c : {Case{"emoji-", true}, Case{"emoji-smile", true}, Case{"emoji", false},
                          Case{"emojismile", false}, Case{"openiconic-x", true}, Case{"openicon-x", false},
                          Case{"Emoji-smile", false}, Case{"database", false}, Case{"", false}}) {
        EXPECT_EQ(is_symbol_name(c.name), c.consulted) << c.name;
    }
    // Without a table file beside the program every look-up is empty.
    EXPECT_EQ(app::icons::symbol_svg("emoji-smile"), "");
    EXPECT_EQ(app::icons::symbol_svg("database"), "");
}

TEST(IconSources, TheTableGivesStringMembersByExactName) {
    const SymbolTable table(R"({"emoji-smile": "<svg>s</svg>", "openiconic-x": 3, "emoji-Big": "<svg>B</svg>"})");
    EXPECT_EQ(table.find("emoji-smile"), "<svg>s</svg>");
    EXPECT_EQ(table.find("emoji-big"), "");
    EXPECT_EQ(table.find("emoji-Big"), "<svg>B</svg>");
    EXPECT_EQ(table.find("openiconic-x"), "") << "a member that is no string gives nothing";
    EXPECT_EQ(table.find("emoji-frown"), "");
    for (const char* text : {"", "[\"emoji-smile\"]", R"({"emoji-smile": "<svg/>"} trailing)", "{\"emoji-smile\":"})
        EXPECT_EQ(SymbolTable(text).find("emoji-smile"), "") << text;
}

TEST(IconSources, IconPathsJoinTheIconFolderAndTheName) {
    const std::string root = app::find_asset_root();
    EXPECT_TRUE(root.ends_with("/icons")) << root;
    EXPECT_EQ(app::icons::icon_svg_path("folder"), root + "/folder.svg");
    for (const char* name : {"", "../folder", "sub/folder", "..", "/etc/passwd", "folder.svg", "a\\b"}) {
        EXPECT_EQ(app::icons::icon_svg_path(name), "") << name;
        EXPECT_FALSE(app::icons::icon_is_known(name)) << name;
    }
}

}  // namespace
