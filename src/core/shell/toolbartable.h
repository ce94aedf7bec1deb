#pragma once
#include <QString>
#include <core/shell/commandids.h>
#include <span>

// One toolbar entry: an image of the toolbar strip and the command it sends.
// Separators have no command.
struct ToolbarEntry {
    int image;
    Cmd::Id command;
    bool isSeparator() const { return command == Cmd::None; }
};

// The 40 toolbar entries in order.
std::span<const ToolbarEntry> toolbarEntries();

// One row of the program-wide tooltip table; owner 80 is the toolbar.
struct TooltipRow {
    int owner;
    int control;
    const char* text; // "\r" breaks the tooltip's line
};

// The first row with this owner and control, searched in table order; empty when none.
QString tooltipText(int owner, int control);

// A tooltip text as shown on screen: its "\r" are line breaks.
QString tooltipForDisplay(const QString& text);
