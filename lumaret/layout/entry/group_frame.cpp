/*
 * Grows a running bounding box and turns content bounds into a group's frame, adding insets and
 * centring the content when a minimum width widens it.
 */
#include "lumaret/layout/entry/group_frame.hpp"

namespace lumaret::layout {

float extendBounds(float& minX, float& minY, float& maxX, float& maxY, float x, float y, float width,
                   float height) {
    if (x < minX) minX = x;
    if (y < minY) minY = y;
    if (x + width > maxX) maxX = x + width;
    if (y + height > maxY) maxY = y + height;
    return maxY;
}

Rect groupBox(float minX, float minY, float maxX, float maxY, float insetTop, float insetSide, float minWidth) {
    const float contentWidth = (maxX - minX) + 2.0f * insetSide;
    Rect frame;
    frame.y = minY - insetTop;
    // The gap below the content is insetSide, not insetTop.
    frame.height = (maxY - minY) + (insetTop + insetSide);
    // With content 40 wide, insetSide 10 and minWidth 100, contentWidth is 60, so the spare 40 is
    // halved and x moves 20 further left.
    if (minWidth - contentWidth > 0.0f) {
        frame.width = minWidth;
        frame.x = minX - insetSide - (minWidth - contentWidth) * 0.5f;
    } else {
        frame.width = contentWidth;
        frame.x = minX - insetSide;
    }
    return frame;
}

}  // namespace lumaret::layout
