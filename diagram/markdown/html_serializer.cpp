/*
 * Writes a node tree as HTML, letting through listed elements and attributes. An element is either
 * written with its tags, unwrapped so that only its children appear, or dropped with its whole
 * subtree. Attributes pass a filter on their names, and five that hold a URL also have the scheme
 * of the value checked. Text and attribute values are escaped as they are appended to one output
 * string, so sibling nodes must be passed in document order.
 */
#include "diagram/markdown/html_fragment.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace diagram::html {
namespace {

// Names are compared in lower case, which is why SVG names such as "lineargradient" appear without
// their usual capitals. The set is built on the first call and then reused.
bool allowed_element(std::string_view name) {
    static const std::unordered_set<std::string_view> kAllowed{
        "a",       "abbr",     "acronym",  "address",    "area",     "article",  "aside",    "audio",
        "b",       "bdi",      "bdo",      "big",        "blink",    "blockquote", "body",   "br",
        "button",  "canvas",   "caption",  "center",     "cite",     "code",     "col",      "colgroup",
        "content", "data",     "datalist", "dd",         "decorator", "del",     "details",  "dfn",
        "dialog",  "dir",      "div",      "dl",         "dt",       "element",  "em",       "fieldset",
        "figcaption", "figure", "font",    "footer",     "form",     "h1",       "h2",       "h3",
        "h4",      "h5",       "h6",       "head",       "header",   "hgroup",   "hr",       "html",
        "i",       "img",      "input",    "ins",        "kbd",      "label",    "legend",   "li",
        "main",    "map",      "mark",     "marquee",    "menu",     "menuitem", "meter",    "nav",
        "nobr",    "ol",       "optgroup", "option",     "output",   "p",        "picture",  "pre",
        "progress", "q",       "rp",       "rt",         "ruby",     "s",        "samp",     "search",
        "section", "select",   "shadow",   "slot",       "small",    "source",   "spacer",   "span",
        "strike",  "strong",   "sub",      "summary",    "sup",      "table",    "tbody",    "td",
        "template", "textarea", "tfoot",   "th",         "thead",    "time",     "tr",       "track",
        "tt",      "u",        "ul",       "var",        "video",    "wbr",      "svg",      "g",
        "path",    "circle",   "ellipse",  "line",       "polygon",  "polyline", "rect",     "text",
        "tspan",   "defs",     "use",      "symbol",     "lineargradient", "radialgradient", "stop", "clippath",
        "mask",    "pattern",  "image",    "math",       "mi",       "mn",       "mo",       "ms",
        "mtext",   "mrow",     "msup",     "msub",       "mfrac",    "msqrt",    "mroot",    "mspace",
        "mstyle",
    };
    return kAllowed.count(name) != 0;
}

// Asked only after allowed_element has said no. A name in neither set loses its tags but keeps its
// children, so an element whose content must not show up as text has to be listed here.
bool dropped_with_content(std::string_view name) {
    static const std::unordered_set<std::string_view> kDropped{
        "annotation-xml", "desc",      "foreignobject", "iframe", "noembed", "noframes",
        "noscript",       "plaintext", "script",        "style",  "title",   "xmp",
    };
    return kDropped.count(name) != 0;
}

bool allowed_attribute(std::string_view name) {
    static const std::unordered_set<std::string_view> kAllowed{
        "accept",     "action",      "align",       "alt",          "autocapitalize", "autocomplete",
        "autopictureinpicture", "autoplay", "background", "bgcolor", "border",        "capture",
        "cellpadding", "cellspacing", "checked",    "cite",         "class",          "clear",
        "color",      "cols",        "colspan",     "controls",     "controlslist",   "coords",
        "crossorigin", "datetime",   "decoding",    "default",      "dir",            "disabled",
        "disablepictureinpicture", "disableremoteplayback", "download", "draggable", "enctype", "enterkeyhint",
        "face",       "for",         "headers",     "height",       "hidden",         "high",
        "href",       "hreflang",    "id",          "inputmode",    "integrity",      "ismap",
        "kind",       "label",       "lang",        "list",         "loading",        "loop",
        "low",        "max",         "maxlength",   "media",        "method",         "min",
        "minlength",  "multiple",    "muted",       "name",         "nonce",          "noshade",
        "novalidate", "nowrap",      "open",        "optimum",      "pattern",        "placeholder",
        "playsinline", "popover",    "popovertarget", "popovertargetaction", "poster", "preload",
        "pubdate",    "radiogroup",  "readonly",    "rel",          "required",       "rev",
        "reversed",   "role",        "rows",        "rowspan",      "spellcheck",     "scope",
        "selected",   "shape",       "size",        "sizes",        "span",           "srclang",
        "start",      "src",         "srcset",      "step",         "style",          "summary",
        "tabindex",   "title",       "translate",   "type",         "usemap",         "valign",
        "value",      "width",       "wrap",        "xmlns",        "slot",           "target",
        "fill",       "stroke",      "d",           "x",            "y",              "cx",
        "cy",         "r",           "viewbox",
    };
    return kAllowed.count(name) != 0;
}

// Attributes named here must also be in the allowed set to be written; this test only adds the
// check of the value.
bool url_bearing(std::string_view name) {
    return name == "href" || name == "src" || name == "action" || name == "poster" || name == "background";
}

// Expects the scheme in lower case and without the colon, as url_is_allowed passes it.
bool allowed_scheme(std::string_view scheme) {
    constexpr std::string_view kSchemes[] = {"ftp", "tel", "sms", "cid", "ftps", "http", "https", "mailto", "callto"};
    return std::find(std::begin(kSchemes), std::end(kSchemes), scheme) != std::end(kSchemes);
}

constexpr bool ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Names starting with "on" are refused first, before either list is asked. An unlisted name
// survives only with the prefix "data-" or "aria-"; for a name shorter than five characters substr
// returns what there is, which cannot match.
bool keep_attribute(const Attribute& a) {
    const std::string_view n = a.name;
    if (n.size() > 1 && n.substr(0, 2) == "on") return false;
    if (allowed_attribute(n)) return !url_bearing(n) || url_is_allowed(a.value);
    return n.substr(0, 5) == "data-" || n.substr(0, 5) == "aria-";
}

}  // namespace

// Shared by both halves of the process: the tree builder closes these elements as soon as they are
// inserted, and the serializer writes no end tag for them.
bool is_void_element(std::string_view name) noexcept {
    constexpr std::string_view kVoid[] = {"area",  "base", "basefont", "bgsound", "br",   "col",
                                          "embed", "frame", "hr",      "img",     "input", "keygen",
                                          "link",  "meta", "param",    "source",  "track", "wbr"};
    return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
}

// Accepts a value that has no scheme or a listed one. " HT TP:x" is reduced to "http:x", the colon
// is found at index 4, and "http" is looked up. For "page.html" no colon is found and the value
// passes as relative.
bool url_is_allowed(std::string_view value) {
    // Browsers drop control characters and spaces around and inside a scheme,
    // so every byte up to U+0020 is left out before the scheme is read.
    std::string copy;
    copy.reserve(value.size());
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20) continue;
        // Folds case in the copy only; the value that gets written keeps its original spelling.
        copy.push_back(u >= 'A' && u <= 'Z' ? static_cast<char>(u - 'A' + 'a') : c);
    }
    // A scheme starts with a letter, so values such as "/a" or "#x" are relative and pass, as does
    // an empty one.
    if (copy.empty() || !ascii_letter(copy.front())) return true;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const char c = copy[i];
        if (ascii_letter(c) || c == '+' || c == '-' || c == '.') continue;
        // A character that cannot be part of a scheme came before any colon, as the slash in
        // "a/b:c", so a later colon belongs to the path.
        if (c != ':') return true;
        return allowed_scheme(std::string_view(copy).substr(0, i));
    }
    return true;
}

// Works in a single pass over the input, so the "&" of a reference just written is not escaped
// again. Quotes matter only inside the double-quoted attribute values: a<"b" gives a&lt;"b" as
// text and a&lt;&quot;b&quot; as an attribute.
void append_escaped(std::string_view text, bool attribute_mode, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // These two bytes are U+00A0 in UTF-8. The length test comes first, so a C2 byte at the
        // very end is copied as it is.
        if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
            out += "&nbsp;";
            ++i;
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"' && attribute_mode) {
            out += "&quot;";
        } else {
            out.push_back(c);
        }
    }
}

void Serializer::write_node(NodeIndex index) {
    // Depth-first with an explicit stack: (element, next child), so that deep
    // trees cannot exhaust the call stack.
    struct Frame {
        NodeIndex node;
        std::size_t next;
        bool written;  // its tags are written
    };
    std::vector<Frame> stack;
    // Writes what comes before a node's children and pushes a frame only if there are children to
    // visit. Text is finished right here.
    auto enter = [&](NodeIndex i) {
        const Node& n = nodes[i];
        if (n.name.empty()) {
            append_escaped(n.text, false, out);
            return;
        }
        if (allowed_element(n.name)) {
            out += '<';
            out += n.name;
            for (const Attribute& a : n.attributes) {
                if (!keep_attribute(a)) continue;
                out += ' ';
                out += a.name;
                out += "=\"";
                append_escaped(a.value, true, out);
                out += '"';
            }
            out += '>';
            // No frame is pushed, so a void element gets neither children nor an end tag.
            if (is_void_element(n.name)) return;
            stack.push_back({i, 0, true});
        } else if (!dropped_with_content(n.name)) {
            // The frame is marked as unwritten: the children are visited but no end tag follows.
            // An element dropped with its content gets no frame at all, which skips its subtree.
            stack.push_back({i, 0, false});
        }
    };
    enter(index);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const Node& n = nodes[top.node];
        if (top.next < n.children.size()) {
            // The position is advanced before entering the child, because the frame may have moved
            // once the stack has grown.
            const NodeIndex child = n.children[top.next++];
            enter(child);  // may grow the stack; `top` is not used after this
            continue;
        }
        // All children are done, so the end tag is written now, after the output of the whole
        // subtree.
        if (top.written) {
            out += "</";
            out += n.name;
            out += '>';
        }
        stack.pop_back();
    }
}

}  // namespace diagram::html
