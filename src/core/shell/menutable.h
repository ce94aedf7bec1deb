#pragma once
#include <core/shell/commandids.h>
#include <span>

// The menu bar as data: every item with its command id and label ("\t"
// separates the shortcut shown), separators and the two Help submenus.
struct MenuItem {
    enum class Type { Command, Separator, SubmenuStart, SubmenuEnd };
    Type type;
    Cmd::Id command;
    const char* label; // a command's label, or a submenu's title
    bool grayed; // starts grayed
};

struct Menu {
    const char* title;
    std::span<const MenuItem> items;
};

// The nine top-level menus in order; the eighth ("&Window") also lists the open documents.
std::span<const Menu> menuBar();
constexpr int kWindowMenuIndex = 7;

// One accelerator: a key sequence in Qt's portable text form and its command.
struct Accelerator {
    const char* keys;
    Cmd::Id command;
};

// The accelerator table in order. The table decides what a key does; a menu
// label shows the key of its own entry (Ctrl+Alt+E starts the emulator,
// Ctrl+Alt+M starts it mounted).
std::span<const Accelerator> accelerators();

// Commands that start grayed and are enabled once at start-up.
std::span<const Cmd::Id> toolCommands();
