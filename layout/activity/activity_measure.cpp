/*
 * Works out the size of an activity block tree from the leaves up. ActivityBlock::measure first
 * measures the children, then settles how the block closes, then hands over to the function for
 * its kind, which stores width, height, the x where flow enters and leaves, and the offsets of its
 * parts. Offsets count from the block's own left and top edge, so a parent can use a child's
 * numbers without knowing where it will be placed. Most compound kinds fill in head, body and gap
 * fields first and then let stacked_height add them up, so those fields must be set before that
 * call.
 */
#include <algorithm>

#include "layout/activity/activity_tile.hpp"

namespace diagram::layout {

namespace {

glm::vec2 size_of(const ActivityTileContext& context, std::uint32_t id) {
    return node_size_or_default(context.sizes, id);
}

// An unknown id counts as a node without a role, so the checks built on this fail quietly and need
// no null test of their own.
ActivityRole role_of(const ActivityTileContext& context, std::uint32_t id) {
    const DiagramNode* node = context.graph.find_node(id);
    return node != nullptr ? node->activity_role() : ActivityRole::None;
}

// Matches Node blocks only. A sequence that holds nothing but a goto does not match, which is why
// branch_entry_gap looks inside sequences itself.
bool is_leaf_with(const ActivityTileContext& context, const ActivityBlock& block, ActivityRole role) {
    return block.kind == ActivityBlockKind::Node && role_of(context, block.first_node) == role;
}

bool is_structural_leaf(const ActivityTileContext& context, const ActivityBlock& block) {
    if (block.kind != ActivityBlockKind::Node) return false;
    const DiagramNode* node = context.graph.find_node(block.first_node);
    return node != nullptr && context.structure.is_structural(*node);
}

TerminalKind leaf_terminal(const ActivityTileContext& context, const ActivityBlock& block) {
    if (block.kind != ActivityBlockKind::Node) return TerminalKind::None;
    const DiagramNode* node = context.graph.find_node(block.first_node);
    return node != nullptr ? terminal_kind_of(*node) : TerminalKind::None;
}

float max0(float value) { return std::max(value, 0.0f); }

void measure_leaf(const ActivityTileContext& context, ActivityBlock& block) {
    const glm::vec2 size = size_of(context, block.first_node);
    block.width = size.x;
    block.height = size.y;
    block.entry_x = block.exit_x = size.x / 2.0f;
}

// The space above child j. The order of the tests is the rule: a goto child is decided first, then
// a goto before it, then a structural child, then a block closed with one live input. Moving a
// test changes the gap wherever two of them apply.
float sequence_gap(const ActivityTileContext& context, const ActivityBlock& block, std::size_t j) {
    const float rg = context.spacing.row_gap;
    // Label anchors are skipped when looking for the predecessor. For the children action, label,
    // action the last one has p = 1 and is spaced against the first action. When only labels come
    // before it, p is 0 and there is no gap.
    std::size_t p = j;
    while (p > 0 && is_leaf_with(context, block.children[p - 1], ActivityRole::LabelAnchor)) --p;
    if (p == 0) return 0.0f;
    const ActivityBlock& previous = block.children[p - 1];
    const ActivityBlock& child = block.children[j];
    if (is_leaf_with(context, child, ActivityRole::Goto)) return rg / 2.0f;
    if (is_leaf_with(context, previous, ActivityRole::Goto)) {
        // After a goto the half gap applies only if something other than a label stands before
        // that goto; a sequence that opens with the goto gets none.
        for (std::size_t i = 0; i + 1 < p; ++i) {
            if (!is_leaf_with(context, block.children[i], ActivityRole::LabelAnchor)) return rg / 2.0f;
        }
        return 0.0f;
    }
    if (is_structural_leaf(context, child)) return 0.0f;
    if (previous.has_end && previous.closing_class == MergeState::one_live_input) return rg / 2.0f;
    return rg;
}

void measure_sequence(const ActivityTileContext& context, ActivityBlock& block) {
    const std::size_t n = block.children.size();
    block.child_x.assign(n, 0.0f);
    block.child_y.assign(n, 0.0f);
    // Needed before the code below, which reads the smallest element and the first and last child.
    if (n == 0) {
        block.width = block.height = block.entry_x = block.exit_x = 0.0f;
        return;
    }
    for (std::size_t j = 1; j < n; ++j) {
        // Lines up the exit of one child with the entry of the next, so the flow between them is
        // vertical. If the first leaves at 30 and the second is entered at 50, the second starts
        // at -20.
        block.child_x[j] = block.child_x[j - 1] + block.children[j - 1].exit_x - block.children[j].entry_x;
    }
    // Shifts the row of offsets so that the leftmost child starts at 0. In the example above, 0
    // and -20 become 20 and 0.
    const float lowest = std::min(0.0f, *std::min_element(block.child_x.begin(), block.child_x.end()));
    for (float& x : block.child_x) x -= lowest;
    float cursor = 0.0f;
    float width = 0.0f;
    for (std::size_t j = 0; j < n; ++j) {
        block.child_y[j] = cursor + sequence_gap(context, block, j);
        cursor = block.child_y[j] + block.children[j].height;
        width = std::max(width, block.child_x[j] + block.children[j].width);
    }
    block.width = width;
    block.height = cursor;
    block.entry_x = block.child_x.front() + block.children.front().entry_x;
    block.exit_x = block.child_x.back() + block.children.back().exit_x;
}

bool is_vertical_if(const ActivityTileContext& context, const ActivityBlock& block) {
    return context.graph.vertical_if != 0 && block.extra_nodes.size() > 1;
}

// Conditions are stacked on one vertical axis with their branches in a shared column to the right,
// and the else branch goes under the last condition. Left and right are the widest reach on each
// side of that axis.
void measure_vertical_if(const ActivityTileContext& context, ActivityBlock& block) {
    const std::size_t conditions = block.extra_nodes.size();
    const ActivityBlock* otherwise = block.children.size() > conditions ? &block.children.back() : nullptr;
    float left = otherwise != nullptr ? otherwise->entry_x : 0.0f;
    float right = otherwise != nullptr ? otherwise->width - otherwise->entry_x : 0.0f;
    float widest = 0.0f;
    float running = 0.0f;
    // Here child_y has one entry per condition, the top of its row, and not one per child.
    block.child_y.assign(conditions, 0.0f);
    for (std::size_t j = 0; j < conditions; ++j) {
        const glm::vec2 c = size_of(context, block.extra_nodes[j]);
        left = std::max(left, c.x / 2.0f);
        right = std::max(right, c.x / 2.0f);
        float branch_height = 0.0f;
        float fh = 0.0f;
        if (j < block.children.size()) {
            widest = std::max(widest, block.children[j].width);
            branch_height = block.children[j].height;
            fh = activity_first_node_height(context, block.children[j]);
        }
        // The condition and the first node of its branch share a centre line, and the taller one
        // sets the top of the row. With a condition 40 high, a first node 20 high and a branch 100
        // high, the branch starts 10 down and the row is 110.
        const float row = std::max(max0((c.y - fh) / 2.0f) + branch_height, c.y + max0((fh - c.y) / 2.0f));
        if (j > 0) running += context.spacing.row_gap;
        block.child_y[j] = running;
        running += row;
    }
    // The condition rows together count as the head, so stacked_height puts the else branch below
    // them as the body.
    block.head_height = running;
    // A single entry, the left edge of the column shared by the branches.
    block.child_x = {left + right + context.spacing.column_gap};
    block.lane_axis.clear();
    block.entry_x = block.exit_x = left;
    block.body_height = otherwise != nullptr ? otherwise->height : 0.0f;
    block.has_body = otherwise != nullptr && otherwise->has_content(context);
    block.width = block.child_x[0] + widest;
    block.height = block.stacked_height(context);
}

// The branch whose end is a kill or detach, or -1 when the if has none or
// another branch ends the flow.
std::int32_t terminated_branch(const ActivityTileContext& context, const ActivityBlock& block) {
    // Only an if with one condition and one or two branches qualifies.
    if (block.extra_nodes.size() != 1 || block.children.empty() || block.children.size() > 2) return -1;
    std::int32_t found = -1;
    for (std::size_t i = 0; i < block.children.size(); ++i) {
        const ActivityBlock* last = &block.children[i];
        while (last->kind == ActivityBlockKind::Sequence && !last->children.empty()) last = &last->children.back();
        // An empty sequence has no last node, so this branch neither qualifies nor rules out the
        // other one.
        if (last->kind == ActivityBlockKind::Sequence) continue;
        const TerminalKind terminal = leaf_terminal(context, *last);
        if (terminal == TerminalKind::Kill || terminal == TerminalKind::Detach) {
            // Two killed branches cancel each other, as there would be no single branch to set
            // aside. A stop or end of flow in either branch also gives -1, even when a kill was
            // found before it.
            if (found >= 0) return -1;
            found = static_cast<std::int32_t>(i);
        } else if (terminal == TerminalKind::EndFlow || terminal == TerminalKind::Stop) {
            return -1;
        }
    }
    return found;
}

// The ended branch stands beside the condition, and the other one, if it has content, goes below
// it on the condition's axis. Since child_x and lane_axis get one entry each, they must be read by
// way of special_child and not by child index.
void measure_terminated_if(const ActivityTileContext& context, ActivityBlock& block, std::int32_t special) {
    block.special_child = special;
    const glm::vec2 c = size_of(context, block.extra_nodes[0]);
    const ActivityBlock& ended = block.children[static_cast<std::size_t>(special)];
    block.head_height = c.y;
    float left = max0(c.x / 2.0f);
    float right = left;
    block.has_body = false;
    block.body_height = 0.0f;
    if (block.children.size() == 2) {
        const ActivityBlock& other = block.children[special == 0 ? 1 : 0];
        if (other.has_content(context)) {
            block.has_body = true;
            block.body_height = other.height;
            left = std::max(c.x / 2.0f, other.entry_x);
            right = std::max(other.width - other.entry_x, c.x / 2.0f);
        }
    }
    block.lane_axis = {left};
    block.child_x = {left + right + context.spacing.column_gap};
    block.child_y.clear();
    const float fh = activity_first_node_height(context, ended);
    // Depth of the side branch from the top of the block, with its first node centred on the
    // condition. A condition 40 high, a first node of 20 and a branch of 50 give 10 + 50 = 60, and
    // the block is at least that high.
    const float side_depth = (c.y - fh) / 2.0f + ended.height;
    block.width = block.child_x[0] + ended.width;
    block.height = std::max(side_depth, block.stacked_height(context));
    block.entry_x = block.exit_x = left;
}

// One lane per condition with its branch below, and one more for an else. The lanes share the
// tallest condition as their head height.
void measure_lane_if(const ActivityTileContext& context, ActivityBlock& block) {
    const float cg = context.spacing.column_gap;
    block.lane_axis.clear();
    block.child_x.clear();
    block.child_y.clear();
    block.head_height = 0.0f;
    block.body_height = 0.0f;
    std::vector<float> lane_widths;
    const std::size_t conditions = block.extra_nodes.size();
    for (std::size_t j = 0; j < conditions; ++j) {
        const glm::vec2 c = size_of(context, block.extra_nodes[j]);
        block.head_height = std::max(block.head_height, c.y);
        const float half = c.x / 2.0f;
        float left = half;
        float right = half;
        // A branch without width is ignored, leaving the lane as wide as its condition.
        if (j < block.children.size() && block.children[j].width > 0.0f) {
            left = std::max(block.children[j].entry_x, half);
            right = std::max(block.children[j].width - block.children[j].entry_x, half);
        }
        lane_widths.push_back(left + right);
        block.lane_axis.push_back(left);
    }
    const bool has_else = block.children.size() > conditions;
    if (has_else) {
        const ActivityBlock& otherwise = block.children.back();
        // The else lane has no condition to give it a width, so it gets at least a column gap.
        lane_widths.push_back(std::max(cg, otherwise.width));
        block.lane_axis.push_back(otherwise.entry_x);
    }
    float x = 0.0f;
    for (std::size_t i = 0; i < lane_widths.size(); ++i) {
        if (i > 0) x += lane_widths[i - 1] + cg;
        block.child_x.push_back(x);
    }
    if (lane_widths.empty()) {
        block.width = cg;
    } else {
        // Without an else an empty column is kept at the right. Lanes of 100 and 60 with a gap of
        // 20 start at 0 and 120; the width is 180 with an else and 200 without.
        block.width = block.child_x.back() + lane_widths.back() + (has_else ? 0.0f : cg);
    }
    bool content = false;
    for (const ActivityBlock& child : block.children) {
        block.body_height = std::max(block.body_height, child.height);
        content = content || child.has_content(context);
    }
    block.has_body = content;
    block.height = block.stacked_height(context);
    // lane_axis counts from the left of its lane, so the lane's own offset has to be added.
    block.entry_x = block.exit_x = lane_widths.empty() ? block.width / 2.0f : block.child_x[0] + block.lane_axis[0];
}

void measure_if(const ActivityTileContext& context, ActivityBlock& block) {
    if (is_vertical_if(context, block)) {
        measure_vertical_if(context, block);
        return;
    }
    const std::int32_t special = terminated_branch(context, block);
    if (special >= 0) {
        measure_terminated_if(context, block, special);
        return;
    }
    // Clears an index that an earlier measure may have stored, so the block is not taken for one
    // with an ended branch.
    block.special_child = -1;
    measure_lane_if(context, block);
}

// Switch and fork: branches side by side under the head, centred when the
// head is wider.
void measure_columns(const ActivityTileContext& context, ActivityBlock& block, bool with_axes) {
    const glm::vec2 head = size_of(context, block.first_node);
    block.head_height = head.y;
    // The loop appends, so old entries must go first or a second measure would double the columns.
    block.child_x.clear();
    block.child_y.clear();
    block.lane_axis.clear();
    block.body_height = 0.0f;
    float running = 0.0f;
    bool content = false;
    for (std::size_t i = 0; i < block.children.size(); ++i) {
        const ActivityBlock& child = block.children[i];
        if (i > 0) running += context.spacing.column_gap;
        block.child_x.push_back(running);
        if (with_axes) block.lane_axis.push_back(child.entry_x);
        running += child.width;
        block.body_height = std::max(block.body_height, child.height);
        content = content || child.has_content(context);
    }
    block.has_body = content;
    block.width = std::max(running, head.x);
    // Columns 80 wide in all under a head of 120 move right by 20 each.
    if (head.x > running) {
        for (float& x : block.child_x) x += (head.x - running) / 2.0f;
    }
    block.height = block.stacked_height(context);
    block.entry_x = block.exit_x = block.width / 2.0f;
}

bool any_child_has_content(const ActivityTileContext& context, const ActivityBlock& block) {
    return std::any_of(block.children.begin(), block.children.end(),
                       [&](const ActivityBlock& child) { return child.has_content(context); });
}

// The width is, from left to right, a column gap for the exit lane, the body around the
// condition's axis, and the back lane.
void measure_while(const ActivityTileContext& context, ActivityBlock& block) {
    const float rg = context.spacing.row_gap;
    const float cg = context.spacing.column_gap;
    const glm::vec2 c = size_of(context, block.first_node);
    const ActivityLoopExtents extents = block.loop_extents(context, c.x);
    block.head_height = c.y;
    block.has_body = false;
    block.body_height = 0.0f;
    block.extra_gap = 0.0f;
    if (!block.children.empty()) {
        block.body_height = block.children.front().height;
        if (any_child_has_content(context, block)) {
            block.has_body = true;
            block.extra_gap = 0.25f * rg;
        }
    }
    block.width = cg + extents.left + extents.right + extents.lane;
    block.entry_x = block.exit_x = cg + extents.left;
    block.height = block.stacked_height(context);
    block.lane_width = extents.lane;
    // Relative to the condition's centre and therefore negative. With a gap of 20 and a left reach
    // of 50, entry_x is 70 and the gutter is at -60, which is x 10, the middle of the gap.
    block.left_gutter = -(cg / 2.0f + extents.left);
    block.lane_centre = extents.lane / 2.0f + extents.right;
    // Counts from the top of the condition. With a body that has content this equals the stacked
    // height without its closing part, so the back path turns just below the body, a quarter row
    // gap down.
    block.loop_bottom = rg + block.head_height + block.body_height + block.extra_gap;
}

void measure_repeat(const ActivityTileContext& context, ActivityBlock& block) {
    const glm::vec2 c = size_of(context, block.condition_node);
    const ActivityLoopExtents extents = block.loop_extents(context, c.x);
    block.head_height = c.y;
    block.body_height = block.children.empty() ? 0.0f : block.children.front().height;
    block.has_body = any_child_has_content(context, block);
    // The gutter on the left is reserved only when the loop has an end node; otherwise the body
    // starts at the left edge.
    const float g = block.has_end ? context.spacing.column_gap : 0.0f;
    block.width = extents.left + g + extents.right + extents.lane;
    block.entry_x = block.exit_x = extents.left + g;
    block.height = block.stacked_height(context);
    block.lane_width = extents.lane;
    block.left_gutter = -(g / 2.0f + extents.left);
    block.lane_centre = extents.lane / 2.0f + extents.right;
    // The back path of a repeat leaves from the side of its condition, so there is no turning row
    // to record.
    block.loop_bottom = 0.0f;
}

// The title height goes on top and the padding on the other three sides. A content of 100 by 50
// with padding 10 and title 24 gives 120 by 84. Without content the frame alone is left.
void measure_group(const ActivityTileContext& context, ActivityBlock& block) {
    const float p = context.inset.padding;
    const float t = context.inset.title;
    const ActivityBlock* content = block.children.empty() ? nullptr : &block.children.front();
    block.width = 2.0f * p + (content != nullptr ? content->width : 0.0f);
    block.height = t + (content != nullptr ? content->height : 0.0f) + p;
    block.entry_x = (content != nullptr ? content->entry_x : 0.0f) + p;
    block.exit_x = (content != nullptr ? content->exit_x : 0.0f) + p;
}

}  // namespace

float activity_first_node_height(const ActivityTileContext& context, const ActivityBlock& block) {
    const ActivityBlock* first = &block;
    while (first->kind == ActivityBlockKind::Sequence && !first->children.empty()) first = &first->children.front();
    // A group or an empty sequence has no first node to align with, so 0 is returned and callers
    // centre on nothing.
    if (first->kind == ActivityBlockKind::Sequence || first->kind == ActivityBlockKind::Group) return 0.0f;
    if (first->first_node == 0) return 0.0f;
    return size_of(context, first->first_node).y;
}

void ActivityBlock::measure(const ActivityTileContext& context) {
    // Children come first because the parent reads their sizes and, in sequence_gap, also their
    // closing_class.
    for (ActivityBlock& child : children) child.measure(context);
    // Must precede the switch, since the functions there reach closing_class through
    // stacked_height. An end node that is not in the graph is treated as ordinary.
    if (has_end) {
        const DiagramNode* closing = context.graph.find_node(end_node);
        closing_class = closing != nullptr ? context.structure.merge_state(*closing) : MergeState::ordinary;
    }
    switch (kind) {
        case ActivityBlockKind::Node: measure_leaf(context, *this); break;
        case ActivityBlockKind::Sequence: measure_sequence(context, *this); break;
        case ActivityBlockKind::If: measure_if(context, *this); break;
        case ActivityBlockKind::Switch: measure_columns(context, *this, true); break;
        case ActivityBlockKind::While: measure_while(context, *this); break;
        case ActivityBlockKind::Repeat: measure_repeat(context, *this); break;
        case ActivityBlockKind::Fork: measure_columns(context, *this, false); break;
        case ActivityBlockKind::Group: measure_group(context, *this); break;
    }
}

// Height alone is not enough: a block of zero height that directly holds a label or a goto still
// counts, so that it gets the gap of a branch. Deeper levels are not searched.
bool ActivityBlock::has_content(const ActivityTileContext& context) const {
    if (height > 0.0f) return true;
    return std::any_of(children.begin(), children.end(), [&](const ActivityBlock& child) {
        return is_leaf_with(context, child, ActivityRole::LabelAnchor) || is_leaf_with(context, child, ActivityRole::Goto);
    });
}

// The distance between head and body. It grows from one row gap to one and a half, say from 20 to
// 30, as soon as one branch of an if, switch or fork begins with a goto.
float ActivityBlock::branch_entry_gap(const ActivityTileContext& context) const {
    const float rg = context.spacing.row_gap;
    if (kind != ActivityBlockKind::If && kind != ActivityBlockKind::Switch && kind != ActivityBlockKind::Fork) return rg;
    for (const ActivityBlock& child : children) {
        const ActivityBlock* taken = &child;
        if (child.kind == ActivityBlockKind::Sequence) {
            taken = nullptr;
            for (const ActivityBlock& element : child.children) {
                if (!is_leaf_with(context, element, ActivityRole::LabelAnchor)) {
                    taken = &element;
                    break;
                }
            }
            // A branch that is empty or holds only labels has no first element to judge by.
            if (taken == nullptr) continue;
        }
        if (is_leaf_with(context, *taken, ActivityRole::Goto)) return 1.5f * rg;
    }
    return rg;
}

// Reads head_height, extra_gap, has_body, body_height and closing_class, which must be up to date.
// With a head of 40, a body of 100, a row gap of 20 and an ordinary end node 10 high the sum is 40
// + 20 + 100 + 20 + 10 = 190.
float ActivityBlock::stacked_height(const ActivityTileContext& context) const {
    const float rg = context.spacing.row_gap;
    float h = head_height + extra_gap;
    if (has_body) h += branch_entry_gap(context) + body_height;
    if (has_end) {
        switch (closing_class) {
            // With one live input only half a gap is added and the end node takes no height; the
            // example above comes to 170.
            case MergeState::one_live_input: h += rg / 2.0f; break;
            case MergeState::no_live_input: break;
            case MergeState::ordinary: h += rg + size_of(context, end_node).y; break;
            default: h += rg; break;
        }
    }
    return h;
}

// Left and right are the reach on either side of the condition's axis, never less than half the
// condition, so a narrow body cannot make the block cut into it.
ActivityLoopExtents ActivityBlock::loop_extents(const ActivityTileContext& context, float condition_width) const {
    ActivityLoopExtents extents;
    const float half = condition_width / 2.0f;
    extents.left = extents.right = half;
    if (!children.empty() && children.front().width > 0.0f) {
        const ActivityBlock& body = children.front();
        extents.left = std::max(body.entry_x, half);
        extents.right = std::max(body.width - body.entry_x, half);
    }
    extents.lane = 2.0f * context.spacing.lane_step;
    for (std::uint32_t id : extra_nodes) extents.widest = std::max(extents.widest, size_of(context, id).x);
    // The lane must hold the widest step and leave a quarter column gap on each side. With a lane
    // step of 10, a column gap of 20 and a step 60 wide it is the larger of 20 and 70, so 70.
    if (extents.widest > 0.0f) extents.lane = std::max(extents.lane, context.spacing.column_gap / 2.0f + extents.widest);
    return extents;
}

}  // namespace diagram::layout
