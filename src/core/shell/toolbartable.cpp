#include "shell/toolbartable.h"

namespace {

constexpr ToolbarEntry kToolbar[] = {
    {0, 0},
    {4, 127},
    {5, 128},
    {24, 129},
    {0, 0},
    {6, 131},
    {7, 132},
    {25, 133},
    {0, 0},
    {0, 104},
    {1, 105},
    {26, 106},
    {0, 0},
    {2, 107},
    {3, 108},
    {27, 109},
    {0, 0},
    {8, 110},
    {9, 112},
    {0, 0},
    {28, 124},
    {0, 0},
    {10, 119},
    {11, 120},
    {12, 121},
    {15, 122},
    {0, 0},
    {13, 117},
    {14, 118},
    {0, 0},
    {17, 148},
    {18, 149},
    {22, 150},
    {23, 151},
    {0, 0},
    {19, 141},
    {20, 142},
    {21, 143},
    {0, 0},
    {16, 139},
};
static_assert(std::size(kToolbar) == 40);

// The program-wide tooltip table: the toolbar's rows (owner 80) first; the
// left panel (56), right panel (55) and assembler dialog (53) rows follow.
constexpr TooltipRow kTooltips[] = {
    {80, 104, "New Source Code File\r(nonproject)"},
    {80, 105, "New Binary File\r(nonproject)"},
    {80, 106, "New Text File\r(nonproject)"},
    {80, 107, "Open Source Code File\r(nonproject)"},
    {80, 108, "Open Binary File\r(nonproject)"},
    {80, 109, "Open Text File\r(nonproject)"},
    {80, 127, "Add New Source Code Component\rto Project"},
    {80, 128, "Add New Binary Component\rto Project"},
    {80, 129, "Add New Text Component\rto Project"},
    {80, 131, "Add Existing Source Code Component\rto Project"},
    {80, 132, "Add Existing Binary Component\rto Project"},
    {80, 133, "Add Existing Text Component\rto Project"},
    {80, 110, "Save Selected File"},
    {80, 124, "Find / Replace"},
    {80, 112, "Save All"},
    {80, 119, "Cut Selection"},
    {80, 120, "Copy Selection"},
    {80, 121, "Paste"},
    {80, 122, "Delete Selection"},
    {80, 117, "Undo Last Edit Action"},
    {80, 118, "Redo Last Edit Action"},
    {80, 148, "Calculator"},
    {80, 149, "Note Pad"},
    {80, 150, "RGB Color Chooser"},
    {80, 151, "16-Color RGB Palette Chooser"},
    {80, 141, "Launch M.E.S.S. Emulator"},
    {80, 142, "Launch M.E.S.S. Emulator\rwith ROMs or Disks Mounted"},
    {80, 143, "Close M.E.S.S. Emulator"},
    {80, 139, "Go!\rBuild the Project!"},
    {55, 99, "Go! Build the Project!"},
    {55, 11, "Go To Previous Error Line"},
    {55, 13, "Go To Next Error Line"},
    {55, 16, "Go To Previous Bookmark"},
    {55, 17, "Go To Next Bookmark"},
    {55, 10, "Shows all open files in groups - click a file to switch to it"},
    {55, 9, "Toggle a bookmark on/off at the current editor line"},
    {55, 7, "Double-clicking a file adds it to the current project if one is open"},
    {55, 8, "Use source code editor"},
};

} // namespace

std::span<const ToolbarEntry> toolbarEntries()
{
    return kToolbar;
}

QString tooltipText(int owner, int control)
{
    for (const TooltipRow& row : kTooltips)
        if (row.owner == owner && row.control == control)
            return QString::fromLatin1(row.text);
    return {};
}

QString tooltipForDisplay(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
