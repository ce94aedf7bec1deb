/*
 * Supplies the toolbar's buttons and the tooltips for them and for panel controls. toolbarEntries
 * gives the order, with an image and a command for each button; tooltipText then finds the text by
 * owner and control, where a toolbar button's control id is its command id. The text found still
 * holds its "\r" breaks, which tooltipForDisplay turns into line feeds for the screen.
 */
#include <core/shell/toolbartable.h>

namespace {

// Image 0 stands both in the separators and in the NewSourceFile button, so only the command tells
// them apart. The 30 buttons use images 0 to 29 once each; the other 11 entries are separators,
// one of them leading the bar.
constexpr ToolbarEntry kToolbar[] = {
    {0, Cmd::None},
    {4, Cmd::NewSourceComponent},
    {5, Cmd::NewBinaryComponent},
    {24, Cmd::NewTextComponent},
    {0, Cmd::None},
    {6, Cmd::OpenSourceComponent},
    {7, Cmd::OpenBinaryComponent},
    {25, Cmd::OpenTextComponent},
    {0, Cmd::None},
    {0, Cmd::NewSourceFile},
    {1, Cmd::NewBinaryFile},
    {26, Cmd::NewTextFile},
    {0, Cmd::None},
    {2, Cmd::OpenSourceFile},
    {3, Cmd::OpenBinaryFile},
    {27, Cmd::OpenTextFile},
    {0, Cmd::None},
    {8, Cmd::SaveFile},
    {9, Cmd::SaveAll},
    {0, Cmd::None},
    {28, Cmd::Find},
    {0, Cmd::None},
    {10, Cmd::Cut},
    {11, Cmd::Copy},
    {12, Cmd::Paste},
    {15, Cmd::Delete},
    {0, Cmd::None},
    {13, Cmd::Undo},
    {14, Cmd::Redo},
    {0, Cmd::None},
    {17, Cmd::Calculator},
    {18, Cmd::NotePad},
    {22, Cmd::RgbColorChooser},
    {23, Cmd::RgbPaletteChooser},
    {0, Cmd::None},
    {19, Cmd::StartEmulator},
    {20, Cmd::StartEmulatorMounted},
    {21, Cmd::StopEmulator},
    {0, Cmd::None},
    {16, Cmd::BuildAll},
    {29, Cmd::RunInEmulator},
};
// Adding or dropping an entry, separators included, stops the build until this number is changed
// with it.
static_assert(std::size(kToolbar) == 41);

// The program-wide tooltip table: the toolbar's rows (owner 80) first; the
// left panel (56), right panel (55) and assembler dialog (53) rows follow.
constexpr TooltipRow kTooltips[] = {
    {80, Cmd::NewSourceFile, "New Source Code File\r(nonproject)"},
    {80, Cmd::NewBinaryFile, "New Binary File\r(nonproject)"},
    {80, Cmd::NewTextFile, "New Text File\r(nonproject)"},
    {80, Cmd::OpenSourceFile, "Open Source Code File\r(nonproject)"},
    {80, Cmd::OpenBinaryFile, "Open Binary File\r(nonproject)"},
    {80, Cmd::OpenTextFile, "Open Text File\r(nonproject)"},
    {80, Cmd::NewSourceComponent, "Add New Source Code Component\rto Project"},
    {80, Cmd::NewBinaryComponent, "Add New Binary Component\rto Project"},
    {80, Cmd::NewTextComponent, "Add New Text Component\rto Project"},
    {80, Cmd::OpenSourceComponent, "Add Existing Source Code Component\rto Project"},
    {80, Cmd::OpenBinaryComponent, "Add Existing Binary Component\rto Project"},
    {80, Cmd::OpenTextComponent, "Add Existing Text Component\rto Project"},
    {80, Cmd::SaveFile, "Save Selected File"},
    {80, Cmd::Find, "Find / Replace"},
    {80, Cmd::SaveAll, "Save All"},
    {80, Cmd::Cut, "Cut Selection"},
    {80, Cmd::Copy, "Copy Selection"},
    {80, Cmd::Paste, "Paste"},
    {80, Cmd::Delete, "Delete Selection"},
    {80, Cmd::Undo, "Undo Last Edit Action"},
    {80, Cmd::Redo, "Redo Last Edit Action"},
    {80, Cmd::Calculator, "Calculator"},
    {80, Cmd::NotePad, "Note Pad"},
    {80, Cmd::RgbColorChooser, "RGB Color Chooser"},
    {80, Cmd::RgbPaletteChooser, "16-Color RGB Palette Chooser"},
    {80, Cmd::StartEmulator, "Launch M.E.S.S. Emulator"},
    {80, Cmd::StartEmulatorMounted, "Launch M.E.S.S. Emulator\rwith ROMs or Disks Mounted"},
    {80, Cmd::StopEmulator, "Close M.E.S.S. Emulator"},
    {80, Cmd::BuildAll, "Go!\rBuild the Project!"},
    {80, Cmd::RunInEmulator, "Run in Emulator\rBuild, then run the program in M.E.S.S."},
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

// Both numbers must match, because a control id has meaning only within its owner: 80 with
// Cmd::SaveAll gives "Save All", while the same id under 55 would be another control.
QString tooltipText(int owner, int control)
{
    for (const TooltipRow& row : kTooltips)
        if (row.owner == owner && row.control == control)
            return QString::fromLatin1(row.text);
    // A null string, so a control without a row can be told by isEmpty().
    return {};
}

QString tooltipForDisplay(const QString& text)
{
    QString shown = text;
    // Replaces in the copy, leaving the caller's text alone. "Go!\rBuild the Project!" becomes two
    // lines; a text without "\r" comes back unchanged.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
