/*
 * Computes cascade positions and judges window sizes from rectangles alone, holding no state.
 */
#include <algorithm>
#include <core/documents/windowlayout.h>

QRect cascadeRect(const QRect& area, int index, int count, int step)
{
    if (area.isEmpty())
        return area;
    count = std::max(count, 1);
    const int width = std::max(area.width() * 3 / 4, area.width() - (count - 1) * step);
    const int height = std::max(area.height() * 3 / 4, area.height() - (count - 1) * step);
    // For a 1000x800 area, 20 windows and step 24, the size is 750x600 and room is min(250, 200) =
    // 200, giving 9 positions; index 9 starts again at the top left.
    const int room = std::min(area.width() - width, area.height() - height);
    const int positions = std::max(1, room / std::max(step, 1) + 1);
    const int offset = (index % positions) * step;
    return QRect(area.left() + offset, area.top() + offset, width, height);
}

bool isThumbnail(const QRect& geometry, const QRect& area)
{
    return geometry.width() * 2 < area.width() || geometry.height() * 2 < area.height();
}
