/*
 * Parses an SVG string with pugixml, walks the tree for repeated ids, then loads the same bytes
 * with librsvg. Problems are reported as non-fatal gtest failures, so the caller still gets the
 * document.
 */
#pragma once

// Checks every SVG document a test writes: well-formed for pugixml, ids
// unique, and accepted by librsvg.

#include <librsvg/rsvg.h>

#include <set>
#include <string>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace export_test {

// Depth-first walk sharing one set across the whole tree. Each repeat adds its id and a space to
// duplicates, so an empty string means that all ids are unique.
inline void collect_ids(const pugi::xml_node& node, std::set<std::string>& ids, std::string& duplicates) {
    for (const pugi::xml_node& child : node.children()) {
        if (const pugi::xml_attribute id = child.attribute("id")) {
            if (!ids.insert(id.value()).second) duplicates += std::string(id.value()) + " ";
        }
        collect_ids(child, ids, duplicates);
    }
}

// The parsed document, after the checks.
inline pugi::xml_document checked_svg(const std::string& svg) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(svg.data(), svg.size());
    EXPECT_TRUE(parsed) << parsed.description() << " at " << parsed.offset << ":\n" << svg.substr(0, 2000);
    std::set<std::string> ids;
    std::string duplicates;
    collect_ids(doc, ids, duplicates);
    EXPECT_EQ(duplicates, "");
    // librsvg fills error only on failure, and the caller then has to free it.
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    EXPECT_NE(handle, nullptr) << (error ? error->message : "");
    if (error) g_error_free(error);
    if (handle) g_object_unref(handle);
    return doc;
}

}  // namespace export_test
