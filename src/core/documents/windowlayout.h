#pragma once
#include <QList>
#include <QRect>

// Where document windows go when they are not maximized. A window made
// maximized has never had a size of its own; restored or cascaded it gets
// the size an MDI frame gives a new window (most of the area, each one a
// title bar lower and further right than the one before), never a thumbnail.

// The step between cascaded windows, about one title bar.
inline constexpr int kCascadeStep = 24;

// The place of the window at position `index` in a cascade over `area`:
// three quarters of the area (at least what is left after the steps of
// `count` windows), stepping down and right, starting again at the top
// left when the next step would leave the area.
QRect cascadeRect(const QRect& area, int index, int count, int step = kCascadeStep);

// Whether a window's normal size is too small to be of use in `area`: less
// than half of it in either direction.
bool isThumbnail(const QRect& geometry, const QRect& area);
