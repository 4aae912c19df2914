/*
 * Turns a measured tree of activity blocks into absolute node boxes, then indexes its loops.
 * ActivityBlock::place takes a block's top left corner and recurses, with one helper for each
 * branching or looping kind; sizes, axes and child offsets are read from the block, so they must
 * be filled in beforehand. The helpers line up a child by subtracting its entry_x from the wanted
 * axis, and leave the closing node to place_closing. The loop index is separate: it numbers the
 * blocks so that membership of a loop body becomes a range check.
 */
#include <algorithm>

#include "layout/activity/activity_tile.hpp"

namespace diagram::layout {

namespace {

glm::vec2 size_of(const ActivityTileContext& context, std::uint32_t id) {
    return node_size_or_default(context.sizes, id);
}

void write_rect(LayoutResult& result, std::uint32_t id, float x, float y, float width, float height) {
    // Id 0 stands for no node, so callers can pass optional ids without checking them. For other
    // ids an existing box is replaced.
    if (id == 0) return;
    NodeBox box;
    box.x = x;
    box.y = y;
    box.width = width;
    box.height = height;
    result.nodes[id] = box;
}

// The node's own size, centred on cx with its top at top.
void centre_node(const ActivityTileContext& context, LayoutResult& result, std::uint32_t id, float cx, float top) {
    const glm::vec2 size = size_of(context, id);
    write_rect(result, id, cx - size.x / 2.0f, top, size.x, size.y);
}

bool is_bar(const ActivityTileContext& context, std::uint32_t id) {
    const DiagramNode* node = context.graph.find_node(id);
    return node != nullptr && node->shape == model::NodeShape::Bar;
}

// A missing offset reads as 0, so a short offset vector places the child at the block's origin
// instead of reading past the end.
float at(const std::vector<float>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0f; }

// Stacks the conditions down one axis with their branches in a shared column beside them, which is
// why child_x is read at index 0 for every row.
void place_vertical_if(const ActivityTileContext& context, const ActivityBlock& block, LayoutResult& result, float x,
                       float y) {
    const float m = x + block.entry_x;
    const std::size_t conditions = block.extra_nodes.size();
    for (std::size_t j = 0; j < conditions; ++j) {
        const glm::vec2 c = size_of(context, block.extra_nodes[j]);
        const float fh = j < block.children.size() ? activity_first_node_height(context, block.children[j]) : 0.0f;
        // The taller of condition and first branch node sits at the row's top and the other is
        // centred on it. For a condition 40 high and a first node 60 high, the condition drops by
        // 10 and the branch by 0.
        centre_node(context, result, block.extra_nodes[j], m, y + at(block.child_y, j) + std::max((fh - c.y) / 2.0f, 0.0f));
        if (j < block.children.size()) {
            block.children[j].place(context, result, x + at(block.child_x, 0),
                                    y + at(block.child_y, j) + std::max((c.y - fh) / 2.0f, 0.0f));
        }
    }
    // One child more than there are conditions means an else branch, which continues straight down
    // the condition axis.
    if (block.children.size() > conditions) {
        const ActivityBlock& otherwise = block.children.back();
        otherwise.place(context, result, m - otherwise.entry_x, y + block.head_height + block.branch_entry_gap(context));
    }
    block.place_closing(context, result, m, y);
}

// Puts the branch named by special_child beside the condition and lets the other one run straight
// down. place_if calls this when special_child is not negative, so the cast to size_t is valid.
void place_terminated_if(const ActivityTileContext& context, const ActivityBlock& block, LayoutResult& result,
                         float x, float y) {
    const float m = x + at(block.lane_axis, 0);
    if (!block.extra_nodes.empty()) centre_node(context, result, block.extra_nodes[0], m, y);
    const auto special = static_cast<std::size_t>(block.special_child);
    if (special < block.children.size()) {
        const ActivityBlock& ended = block.children[special];
        const float fh = activity_first_node_height(context, ended);
        // Centres the branch's first node on the head's height, so the two stand level.
        ended.place(context, result, x + at(block.child_x, 0), y + (block.head_height - fh) / 2.0f);
    }
    if (block.children.size() == 2) {
        const ActivityBlock& other = block.children[special == 0 ? 1 : 0];
        other.place(context, result, m - other.entry_x, y + block.head_height + block.branch_entry_gap(context));
    }
    block.place_closing(context, result, m, y);
}

// Gives every condition its own lane, with its branch directly below. Conditions are centred in
// the common head height, while the branches start at one shared top whatever the condition sizes.
void place_lane_if(const ActivityTileContext& context, const ActivityBlock& block, LayoutResult& result, float x,
                   float y) {
    const float top = y + block.head_height + block.branch_entry_gap(context);
    const std::size_t conditions = block.extra_nodes.size();
    for (std::size_t j = 0; j < conditions; ++j) {
        const float a = x + at(block.child_x, j) + at(block.lane_axis, j);
        const glm::vec2 c = size_of(context, block.extra_nodes[j]);
        centre_node(context, result, block.extra_nodes[j], a, y + (block.head_height - c.y) / 2.0f);
        if (j < block.children.size()) {
            block.children[j].place(context, result, a - block.children[j].entry_x, top);
        }
    }
    if (block.children.size() > conditions) {
        const ActivityBlock& otherwise = block.children.back();
        // The else lane has no condition of its own, so its offsets are in the slot after the last
        // condition.
        otherwise.place(context, result,
                        x + at(block.child_x, conditions) + at(block.lane_axis, conditions) - otherwise.entry_x, top);
    }
    block.place_closing(context, result, x + block.exit_x, y);
}

void place_if(const ActivityTileContext& context, const ActivityBlock& block, LayoutResult& result, float x, float y) {
    // The vertical form needs more than one condition and takes precedence over special_child.
    if (context.graph.vertical_if != 0 && block.extra_nodes.size() > 1) {
        place_vertical_if(context, block, result, x, y);
    } else if (block.special_child >= 0) {
        place_terminated_if(context, block, result, x, y);
    } else {
        place_lane_if(context, block, result, x, y);
    }
}

void place_switch(const ActivityTileContext& context, const ActivityBlock& block, LayoutResult& result, float x,
                  float y) {
    const float m = x + block.entry_x;
    centre_node(context, result, block.first_node, m, y);
    const float top = y + block.head_height + block.branch_entry_gap(context);
    for (std::size_t i = 0; i < block.children.size(); ++i) {
        const ActivityBlock& child = block.children[i];
        // child_x leads to the lane and lane_axis to the flow line inside it; subtracting entry_x
        // puts the child's entry on that line.
        child.place(context, result, x + at(block.child_x, i) + at(block.lane_axis, i) - child.entry_x, top);
    }
    block.place_closing(context, result, m, y);
}

void place_fork(const ActivityTileContext& context, const ActivityBlock& block, LayoutResult& result, float x,
                float y) {
    // The opening node is stretched over the block's full width and keeps its own height.
    write_rect(result, block.first_node, x, y, block.width, size_of(context, block.first_node).y);
    const float gap = block.branch_entry_gap(context);
    for (std::size_t j = 0; j < block.children.size(); ++j) {
        block.children[j].place(context, result, x + at(block.child_x, j), y + block.head_height + gap);
    }
    if (!block.has_end) return;
    // A closing bar is stretched like the opening one, which place_closing cannot do because it
    // uses the node's own width. The height follows the same sum as there: head 6, entry gap 20,
    // body 100 and row gap 20 put it 146 below y with no extra gap.
    if (is_bar(context, block.end_node) && block.closing_class == MergeState::ordinary) {
        const float join_y = y + block.head_height + block.extra_gap + (block.has_body ? gap + block.body_height : 0.0f) +
                             context.spacing.row_gap;
        write_rect(result, block.end_node, x, join_y, block.width, size_of(context, block.end_node).y);
        return;
    }
    block.place_closing(context, result, x + block.exit_x, y);
}

void place_while(const ActivityTileContext& context, const ActivityBlock& block, LayoutResult& result, float x,
                 float y) {
    const float w = x + block.entry_x;
    const glm::vec2 c = size_of(context, block.first_node);
    centre_node(context, result, block.first_node, w, y);
    if (block.has_body && !block.children.empty()) {
        const ActivityBlock& body = block.children.front();
        // The body hangs from the condition's own height, not from head_height.
        body.place(context, result, w - body.entry_x, y + c.y + context.spacing.row_gap);
    }
    block.place_closing(context, result, w, y);
    // The side nodes use the rightmost lane_width of the block and run from the loop's bottom up
    // to the middle of its head, so the first one is the lowest.
    block.place_side_nodes(context, result, x + block.width - block.lane_width, block.lane_width, y + block.loop_bottom,
                           y + block.head_height / 2.0f);
}

// The body comes first and the condition below it; without a body the condition moves up to y.
// Side nodes then climb from the condition's top to the block's top.
void place_repeat(const ActivityTileContext& context, const ActivityBlock& block, LayoutResult& result, float x,
                  float y) {
    const float d = x + block.entry_x;
    float c = y;
    if (block.has_body && !block.children.empty()) {
        const ActivityBlock& body = block.children.front();
        body.place(context, result, d - body.entry_x, y);
        c = y + context.spacing.row_gap + block.body_height;
    }
    centre_node(context, result, block.condition_node, d, c);
    block.place_closing(context, result, d, y);
    block.place_side_nodes(context, result, x + block.width - block.lane_width, block.lane_width, c, y);
}

void add_ref(ActivityLoopIndex& index, std::uint32_t id, std::int32_t number) {
    if (id != 0) index.refs[id].push_back(number);
}

}  // namespace

void ActivityBlock::place(const ActivityTileContext& context, LayoutResult& result, float x, float y) const {
    switch (kind) {
        case ActivityBlockKind::Node: write_rect(result, first_node, x, y, width, height); break;
        case ActivityBlockKind::Sequence:
            for (std::size_t j = 0; j < children.size(); ++j) {
                children[j].place(context, result, x + at(child_x, j), y + at(child_y, j));
            }
            break;
        case ActivityBlockKind::If: place_if(context, *this, result, x, y); break;
        case ActivityBlockKind::Switch: place_switch(context, *this, result, x, y); break;
        case ActivityBlockKind::While: place_while(context, *this, result, x, y); break;
        case ActivityBlockKind::Repeat: place_repeat(context, *this, result, x, y); break;
        case ActivityBlockKind::Fork: place_fork(context, *this, result, x, y); break;
        case ActivityBlockKind::Group:
            // Just the child is placed, inset by the padding and title strip. The group itself
            // gets no node box here.
            if (!children.empty()) {
                children.front().place(context, result, x + context.inset.padding, y + context.inset.title);
            }
            break;
    }
}

// Puts the closing node below the head and body and returns the gap used and the resulting y, or
// zeros when there is no closing node.
glm::vec2 ActivityBlock::place_closing(const ActivityTileContext& context, LayoutResult& result, float flow_x,
                                       float top) const {
    if (!has_end) return {0.0f, 0.0f};
    const float rg = context.spacing.row_gap;
    float gap = rg;
    // The gap shrinks with the merge state. For top 10, head 30, entry gap 20, body 100 and row
    // gap 20, with no extra gap, y is 180 for an ordinary merge, 170 with one live input and 160
    // with none.
    if (closing_class == MergeState::one_live_input) gap = rg / 2.0f;
    if (closing_class == MergeState::no_live_input) gap = 0.0f;
    const float y = top + head_height + extra_gap + (has_body ? branch_entry_gap(context) + body_height : 0.0f) + gap;
    if (closing_class == MergeState::ordinary) {
        centre_node(context, result, end_node, flow_x, y);
    } else {
        // Any other merge state is reduced to a point of zero size on the flow line, yet it still
        // has an entry in result.nodes.
        write_rect(result, end_node, flow_x, y, 0.0f, 0.0f);
    }
    return {gap, y};
}

void ActivityBlock::place_side_nodes(const ActivityTileContext& context, LayoutResult& result, float lane_x,
                                     float lane_width_, float from_y, float to_y) const {
    const auto n = static_cast<float>(extra_nodes.size());
    for (std::size_t i = 0; i < extra_nodes.size(); ++i) {
        const glm::vec2 size = size_of(context, extra_nodes[i]);
        // Splits the distance into n + 1 equal parts, leaving the ends free. Two nodes from 300 to
        // 0 get middles at 200 and 100; the signed difference lets the run go upwards.
        const float middle = from_y + static_cast<float>(i + 1) / (n + 1.0f) * (to_y - from_y);
        write_rect(result, extra_nodes[i], lane_x + (lane_width_ - size.x) / 2.0f, middle - size.y / 2.0f, size.x,
                   size.y);
    }
}

// Numbers the block before its children, so a subtree occupies one unbroken range of numbers. Own
// ids are recorded before the recursion, which keeps every list in refs ascending, as in_loop_body
// requires.
void ActivityBlock::index_loops(std::int32_t& counter, ActivityLoopIndex& index) const {
    const std::int32_t number = counter++;
    // Sequences and groups draw no head node of their own.
    if (kind != ActivityBlockKind::Sequence && kind != ActivityBlockKind::Group) add_ref(index, first_node, number);
    add_ref(index, condition_node, number);
    if (has_end) add_ref(index, end_node, number);
    // An if's conditions and a loop's backward steps.
    if (kind == ActivityBlockKind::If || kind == ActivityBlockKind::While || kind == ActivityBlockKind::Repeat) {
        for (std::uint32_t id : extra_nodes) add_ref(index, id, number);
    }
    ActivityLoopRecord* record = nullptr;
    if (kind == ActivityBlockKind::While || kind == ActivityBlockKind::Repeat) {
        // A while loop is found by its head node and a repeat loop by its condition, which stands
        // at the bottom.
        const std::uint32_t key = kind == ActivityBlockKind::While ? first_node : condition_node;
        ActivityLoopRecord fresh;
        fresh.kind = kind;
        fresh.block = number;
        fresh.condition = key;
        fresh.head = first_node;
        fresh.side_nodes = extra_nodes;
        fresh.left_gutter = left_gutter;
        fresh.lane_centre = lane_centre;
        fresh.loop_bottom = loop_bottom;
        // The pointer is kept across the recursive calls below, which may add further loops, so
        // index.loops must be a container that leaves its elements in place on insertion.
        record = &(index.loops[key] = std::move(fresh));
    }
    // Children are visited last to first, so the loop body, child 0, takes the final numbers. If a
    // while is 4 and its body is a sequence of two nodes, the sequence is 5, the second node 6,
    // the first 7, and the body range is 5 up to but not including 8.
    for (std::size_t i = children.size(); i-- > 0;) {
        if (record != nullptr && i == 0) record->body_first = static_cast<std::uint32_t>(counter);
        children[i].index_loops(counter, index);
    }
    if (record != nullptr && !children.empty()) record->body_end = static_cast<std::uint32_t>(counter);
}

bool ActivityLoopIndex::in_loop_body(const ActivityLoopRecord& record, std::uint32_t node_id) const {
    const auto found = refs.find(node_id);
    if (found == refs.end()) return false;
    // The first reference not below body_first settles it: for references 2 and 6 and the range 5
    // to 8, 6 is found and lies inside. The loop's own number is below body_first, so its
    // condition is not counted as body through that reference.
    const auto first = std::lower_bound(found->second.begin(), found->second.end(),
                                        static_cast<std::int32_t>(record.body_first));
    return first != found->second.end() && *first < static_cast<std::int32_t>(record.body_end);
}

ActivityLoopIndex build_activity_loop_index(const ActivityBlock& root) {
    ActivityLoopIndex index;
    std::int32_t counter = 0;
    root.index_loops(counter, index);
    return index;
}

}  // namespace diagram::layout
