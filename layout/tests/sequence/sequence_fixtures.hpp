/*
 * Gives the sequence tests text sizes that can be worked out by hand, and short builders for the
 * models they lay out. fixed_config() plugs the fake metrics into a layout configuration, so
 * widths come from byte counts and not from a real font. The builders set just a few fields and
 * leave the rest at their defaults, and columns() runs the column pass on such a model.
 */
#pragma once

// Fixed text metrics and small model builders for the sequence layout
// tests: every byte of a text is `advance` pixels wide, whatever the size.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "layout/sequence/sequence_passes.hpp"

namespace seqtest {

namespace sl = diagram::layout::seqdiag;
namespace sq = diagram::sequence;

class ByteMetrics final : public diagram::layout::ITextMetrics {
public:
    ByteMetrics(float advance, int size) : advance_(advance), size_(size) {}

    const diagram::layout::MeasuredText& measure(std::string_view text, std::int32_t, float) const override {
        // The result lives in last_, and the next call on this object overwrites it, so a caller
        // must finish with one measurement or copy it before asking for another.
        last_ = {};
        last_.font_size = size_;
        last_.line_box.line_height = 16.0f;
        last_.line_box.line_advance = 16.0f;
        std::size_t start = 0;
        // Including size() in the comparison gives an empty text one line of zero width, and a
        // trailing newline an empty last line. For "a\nbc" the lines have lengths 1 and 2, so the
        // height is 32.
        while (start <= text.size()) {
            // On the last line find returns npos, which min cuts down to the end of the text.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            ui2::text::MeasuredLine line;
            line.start = static_cast<std::int32_t>(start);
            line.length = static_cast<std::int32_t>(end - start);
            line.width = advance_ * static_cast<float>(end - start);
            last_.lines.push_back(line);
            last_.width = std::max(last_.width, line.width);
            start = end + 1;
        }
        last_.height = 16.0f * static_cast<float>(last_.lines.size());
        return last_;
    }
    ui2::text::SizedFont font_metrics() const override {
        ui2::text::SizedFont font;
        font.size_px = size_;
        font.quantised_px = size_;
        return font;
    }

private:
    float advance_;
    int size_;
    mutable diagram::layout::MeasuredText last_;
};

// One metrics object per size; the function keeps the store alive.
inline diagram::layout::MetricsFn byte_metrics(float advance) {
    auto store = std::make_shared<std::map<int, ByteMetrics>>();
    return [store, advance](int size) -> const diagram::layout::ITextMetrics& {
        auto it = store->find(size);
        // Map entries stay in place when others are added, so a reference handed out for one size
        // survives a request for a new size.
        if (it == store->end()) it = store->emplace(size, ByteMetrics(advance, size)).first;
        return it->second;
    };
}

// Default settings measuring 6 px per byte (regular) and 7 px (emphasised).
inline sl::SequenceLayoutConfig fixed_config(bool plantuml = false) {
    sl::SequenceLayoutConfig config;
    // The two advances differ, so an expected width shows which font was measured: "hi" is 12 px
    // here and 14 px emphasised.
    config.text_metrics = byte_metrics(6.0f);
    config.emphasised_metrics = byte_metrics(7.0f);
    config.plantuml = plantuml ? 1 : 0;
    config.markup = 0;
    return config;
}

inline sq::ParticipantInfo participant(std::string id, sq::ParticipantKind kind = sq::ParticipantKind::participant) {
    sq::ParticipantInfo p;
    p.id = std::move(id);
    p.kind = kind;
    return p;
}

inline sq::MessageInfo message(std::string from, std::string to, std::string label = {}) {
    sq::MessageInfo m;
    m.from = std::move(from);
    m.to = std::move(to);
    m.label = std::move(label);
    return m;
}

inline sq::SequenceModel model_of(std::initializer_list<std::string_view> ids) {
    sq::SequenceModel model;
    // The order of the ids is the column order from left to right, and repeated ids are kept.
    for (std::string_view id : ids) model.participants.push_back(participant(std::string(id)));
    return model;
}

// Both message indices are inclusive, and depth 0 is the outermost bar.
inline sq::ActivationInfo activation(std::string id, int start, int end, int depth = 0) {
    sq::ActivationInfo a;
    a.participant_id = std::move(id);
    a.start_msg_idx = start;
    a.end_msg_idx = end;
    a.depth = depth;
    return a;
}

// Metrics with each message's full width set, nothing else.
inline sl::SequenceLabelMetrics full_widths(std::initializer_list<float> widths) {
    sl::SequenceLabelMetrics metrics;
    // Entries follow message order, because the passes match metrics to messages by index.
    for (float w : widths) {
        sl::MessageLabelMetrics m;
        m.full_width = w;
        metrics.messages.push_back(m);
    }
    return metrics;
}

struct Columns {
    sl::SequenceLayout layout;
    sl::ColumnResult result;
    float centre(std::string_view id) const { return layout.participant(id)->centre_x; }
};

inline Columns columns(const sq::SequenceModel& model, const sl::SequenceLabelMetrics& metrics,
                       const sl::SequenceLayoutConfig& config = fixed_config()) {
    Columns out;
    const auto index = sl::group_activations_by_participant(model);
    // The total width is left in result; rows() copies it into its layout for the passes that
    // follow.
    out.result = sl::place_participant_columns(model, config, index, metrics, out.layout);
    return out;
}

}  // namespace seqtest
