/*
 * Works out the icon or picture a node shows: its source, size, form and label placement.
 * apply_node_media takes each value from the element's own properties first and from the Mermaid
 * shape data second. In activity views without a source from either, it uses a label that is a
 * single media tag, or the media already on the node. It stops early when no source is found;
 * otherwise it settles the size and stores the result in node.media.
 */
#include "model/bridge/node_media.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "util/json.hpp"

#include "util/text.hpp"

namespace app::model_bridge {

namespace {

using diagram::IconForm;

// Used per side for an icon from the shape data when that side is not given.
constexpr float kDefaultSide = 48.0f;
constexpr float kMaxSide = 2048.0f;

// Holds views, not copies. They point into the element's properties or into parsed shape data, and
// both must outlive this struct.
struct MediaTexts {
    std::string_view source;
    std::string_view width;
    std::string_view height;
    std::string_view label_position;
    std::string_view icon_form;
};

// A side given as text: finite and above 0, at most kMaxSide; 0 when not given.
float explicit_side(std::string_view text) {
    const std::optional<float> value = util::parse_float(text);
    if (!value || !std::isfinite(*value) || *value <= 0.0f) return 0.0f;
    return std::min(*value, kMaxSide);
}

// Empty and unknown text give no value, which lets the caller choose a default by where the icon
// came from.
std::optional<IconForm> parse_icon_form(std::string_view text) {
    if (text == "node") return IconForm::Node;
    if (text == "none") return IconForm::None;
    if (text == "square") return IconForm::Square;
    if (text == "rounded") return IconForm::Rounded;
    if (text == "circle") return IconForm::Circle;
    return std::nullopt;
}

// Media written as a label that is exactly one "<&name>" or "<img:source>" tag.
std::optional<diagram::NodeMedia> media_of_label_tag(std::string_view label) {
    label = util::trim_ascii(label);
    std::size_t opener = 0;
    bool icon = false;
    if (label.starts_with("<&")) {
        opener = 2;
        icon = true;
    } else if (label.starts_with("<img:")) {
        opener = 5;
    } else {
        return std::nullopt;
    }
    // The only ">" must be the last character, so text after the tag rejects the label. For
    // "<&home>" the size is 7 and the opener 2, so the next line takes 4 characters: "home".
    if (label.back() != '>' || label.find('>') != label.size() - 1) return std::nullopt;
    const std::string_view inner = util::trim_ascii(label.substr(opener, label.size() - 1 - opener));
    if (inner.empty()) return std::nullopt;
    diagram::NodeMedia media;
    media.source = std::string(inner);
    media.is_icon = icon ? 1 : 0;
    // The label was the tag itself, so it is not shown as text too.
    media.show_label = 0;
    return media;
}

}  // namespace

// Returns a view into the JSON value's own string, valid only while that value lives unchanged. A
// non-object, a missing member and a non-string all give an empty view.
std::string_view json_string_member(const nlohmann::json& value, const char* name) {
    if (!value.is_object()) return {};
    const auto it = value.find(name);
    if (it == value.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}

void apply_node_media(diagram::DiagramNode& node, const model::Element& element, bool activity_view,
                      const MeasureImage& measure_image) {
    const model::PropertyMap& p = element.properties;
    MediaTexts texts{model::find_property(p, "media_src"), model::find_property(p, "media_width"),
                     model::find_property(p, "media_height"), model::find_property(p, "media_label_position"),
                     model::find_property(p, "media_icon_form")};
    const std::string_view kind = model::find_property(p, "media_kind");
    const std::string_view shape_data_text = model::find_property(p, "mermaid_shape_data");

    diagram::NodeMedia w;
    bool icon_announced = false;  // the shape data has an "icon" member
    // Kept alive while texts may point into it.
    nlohmann::json shape_data;
    if (!shape_data_text.empty()) {
        // Malformed text gives a discarded value, which is not an object, so the lookups below all
        // come back empty.
        shape_data = nlohmann::json::parse(shape_data_text, nullptr, false, false);
        icon_announced = shape_data.is_object() && shape_data.contains("icon");
        const std::string_view img = json_string_member(shape_data, "img");
        const std::string_view icon = json_string_member(shape_data, "icon");
        // An "img" member wins when both are present. This sets the kind even if the source comes
        // from media_src; media_kind can still override it below.
        w.is_icon = img.empty() && !icon.empty() ? 1 : 0;
        if (texts.source.empty()) texts.source = w.is_icon ? icon : img;
        if (texts.width.empty()) texts.width = json_string_member(shape_data, "w");
        if (texts.height.empty()) texts.height = json_string_member(shape_data, "h");
        if (texts.label_position.empty()) texts.label_position = json_string_member(shape_data, "pos");
        if (texts.icon_form.empty()) texts.icon_form = json_string_member(shape_data, "form");
    }

    if (!texts.source.empty()) {
        w.source = std::string(texts.source);
    } else if (activity_view) {
        // A tag in the label replaces media already on the node; without one, that media is used.
        if (auto tagged = media_of_label_tag(node.label)) node.media = std::move(*tagged);
        if (node.media) {
            // The source is moved out before the copy so that its text is not duplicated, then put
            // into w.
            std::string source = std::move(node.media->source);
            w = *node.media;
            w.source = std::move(source);
        }
    }
    if (w.source.empty()) return;

    // Any explicit kind other than "icon" means a picture.
    if (!kind.empty()) w.is_icon = kind == "icon" ? 1 : 0;
    // "lucide:home" is stored as "home", while other prefixes stay in the name.
    if (w.is_icon && w.source.size() >= 7 && w.source.starts_with("lucide:")) w.source.erase(0, 7);

    const float given_w = explicit_side(texts.width);
    const float given_h = explicit_side(texts.height);
    float width = w.width;
    float height = w.height;
    // Images are measured only when at least one side is missing. An unusable measurement keeps
    // the size already in w.
    if (!w.is_icon && measure_image && (given_w == 0.0f || given_h == 0.0f)) {
        const auto [natural_w, natural_h] = measure_image(w.source);
        if (std::isfinite(natural_w) && std::isfinite(natural_h) && natural_w > 0.0f && natural_h > 0.0f) {
            width = natural_w;
            height = natural_h;
        }
    }
    // One given side keeps the aspect ratio; without a usable ratio the box is square.
    if (given_w > 0.0f && given_h > 0.0f) {
        width = given_w;
        height = given_h;
    } else if (given_w > 0.0f) {
        // Height is computed before width is overwritten, because it needs the old ratio. A 200 by
        // 100 image with width 50 gets height 100 * 50 / 200 = 25.
        height = width > 0.0f ? height * given_w / width : given_w;
        width = given_w;
    } else if (given_h > 0.0f) {
        width = height > 0.0f ? width * given_h / height : given_h;
        height = given_h;
    }

    if (w.is_icon) {
        // Without a form, an icon from the shape data gets None and others get Node.
        const IconForm form =
            parse_icon_form(texts.icon_form).value_or(icon_announced ? IconForm::None : IconForm::Node);
        w.form = form;
        if (form != IconForm::Node) {
            // Forms other than Node use a square box. For an icon from the shape data, a single
            // given side of 60 yields max(60, 48) = 60, and a single side of 20 yields 48. Other
            // icons take the larger of the two sides settled above.
            const float side = icon_announced ? std::max(given_w > 0.0f ? given_w : kDefaultSide,
                                                         given_h > 0.0f ? given_h : kDefaultSide)
                                              : std::max(width, height);
            width = side;
            height = side;
        }
    }

    // The flag is only switched off here, so media from a label tag stays without a label whatever
    // the position says.
    if (texts.label_position == "none") w.show_label = 0;
    w.variant = texts.label_position == "t" ? diagram::MediaLabelSide::above : diagram::MediaLabelSide::below;
    w.width = width;
    w.height = height;
    node.media = std::move(w);
}

}  // namespace app::model_bridge
