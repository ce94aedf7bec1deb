#include "shell/menutable.h"

namespace {

using T = MenuItem::Type;
constexpr MenuItem sep{T::Separator, 0, "", false};
constexpr MenuItem cmd(int id, const char* label, bool grayed = false)
{
    return {T::Command, id, label, grayed};
}

constexpr MenuItem kFile[] = {
    cmd(100, "Open Project\tCtrl+O"),
    cmd(101, "Create New Project"),
    cmd(103, "Close Project"),
    sep,
    cmd(104, "New Source File"),
    cmd(105, "New Binary File"),
    cmd(106, "New Text File"),
    sep,
    cmd(107, "Open Source File"),
    cmd(108, "Open Binary File"),
    cmd(109, "Open Text File"),
    sep,
    cmd(110, "Save File\tCtrl+S"),
    cmd(111, "Save File As..."),
    cmd(112, "Save All"),
    sep,
    cmd(113, "Page Setup"),
    cmd(114, "Print\tCtrl+P", true),
    sep,
    cmd(115, "Close File"),
    cmd(116, "Exit"),
};

constexpr MenuItem kEdit[] = {
    cmd(117, "Undo\tCtrl+Z"),
    cmd(118, "Redo\tCtrl+Y"),
    sep,
    cmd(119, "Cut\tCtrl+X"),
    cmd(120, "Copy\tCtrl+C"),
    cmd(121, "Paste\tCtrl+V"),
    cmd(122, "Delete"),
    sep,
    cmd(123, "Select All\tCtrl+A"),
    sep,
    cmd(124, "Find\tCtrl+F"),
    cmd(125, "Find and Replace"),
    sep,
    cmd(126, "Next Error Line"),
    cmd(186, "Previous Error"),
    sep,
    cmd(179, "Toggle Bookmark\tShift+F8"),
    cmd(180, "Next Bookmark\tF8"),
    cmd(181, "Previous Bookmark\tCtrl+F8"),
    cmd(182, "Clear Bookmarks\tAlt+Ctrl+F8"),
    sep,
};

constexpr MenuItem kProject[] = {
    cmd(127, "New Source Component", true),
    cmd(128, "New Binary Component", true),
    cmd(129, "New Text Component", true),
    cmd(130, "New Disassembler Component", true),
    sep,
    cmd(131, "Open Source Component", true),
    cmd(132, "Open Binary Component", true),
    cmd(133, "Open Text Component", true),
    cmd(134, "Open Disassembler Component", true),
    sep,
    cmd(135, "Import Binary to Disassembler", true),
    cmd(136, "Export Disassembler to HOLMAC", true),
};

constexpr MenuItem kMake[] = {
    cmd(139, "Build All (Go)\tF9", true),
};

constexpr MenuItem kEmulator[] = {
    cmd(141, "Start M.E.S.S."),
    cmd(142, "Start M.E.S.S. Mounted\tAlt+Ctrl+E"),
    cmd(143, "Stop M.E.S.S."),
};

constexpr MenuItem kTools[] = {
    cmd(146, "M.E.S.S. WImgTool\tAlt+Ctrl+W", true),
    cmd(137, "OmniFlop", true),
    cmd(147, "JVC Floppy Disk Port", true),
    cmd(196, "CoCo DLOAD Server", true),
    cmd(197, "CoCo .BAS Detokenizer", true),
    cmd(144, "PCalc", true),
    cmd(145, "Text File Browser"),
    sep,
    cmd(195, "CoCo Tethra", true),
    sep,
    cmd(148, "MS Calculator\tAlt+Ctrl+C"),
    cmd(149, "MS Note Pad\tAlt+Ctrl+N"),
    cmd(187, "MS Console"),
    cmd(150, "RGB Color Chooser"),
    cmd(151, "RGB Palette Chooser"),
};

constexpr MenuItem kOptions[] = {
    cmd(152, "General Settings"),
    cmd(153, "Paths and Folders"),
    cmd(154, "M.E.S.S. Options"),
    sep,
    cmd(155, "Configure Assembler"),
    sep,
    cmd(157, "Code Editor Font"),
    cmd(158, "Hex Editor Font"),
    cmd(159, "Text Editor Font"),
    cmd(160, "Readout Font"),
};

constexpr MenuItem kWindow[] = {
    cmd(162, "Previous Window\tCtrl+F6"),
    cmd(163, "Next Window\tF6"),
    sep,
    cmd(164, "Cascade"),
    cmd(165, "Tile Horizontally"),
    cmd(166, "Tile Vertically"),
    sep,
    cmd(167, "Maximize"),
    cmd(168, "Restore"),
    cmd(169, "Arrange Iconic Windows"),
    sep,
    cmd(170, "Go to Left Panel\tAlt+L"),
    cmd(171, "Go to Right Panel\tAlt+R"),
};

constexpr MenuItem kHelp[] = {
    cmd(172, "Zephra Help\tAlt+Ctrl+H", true),
    cmd(174, "M.E.S.S. Help"),
    cmd(138, "OmniFlop User Guide"),
    sep,
    cmd(173, "HOLMAC Assembler"),
    cmd(175, "CASM Assembler"),
    {T::SubmenuStart, 0, "Telemark Assembler", false},
    cmd(192, "System Files List"),
    cmd(190, "User's Manual"),
    cmd(191, "CPU Table Definitions"),
    sep,
    {T::SubmenuEnd, 0, "", false},
    {T::SubmenuStart, 0, "6809 CPU", false},
    cmd(193, "6309 Memo"),
    cmd(176, "6809/6309 Reference"),
    sep,
    {T::SubmenuEnd, 0, "", false},
    cmd(178, "About This Program"),
};

constexpr Menu kMenuBar[] = {
    {"&File", kFile},
    {"&Edit", kEdit},
    {"&Project", kProject},
    {"&Make", kMake},
    {"&Emulator", kEmulator},
    {"&Tools", kTools},
    {"&Options", kOptions},
    {"&Window", kWindow},
    {"&Help", kHelp},
};

constexpr Accelerator kAccelerators[] = {
    {"Ctrl+Alt+C", 148},
    {"Ctrl+Alt+N", 149},
    {"F9", 139},
    {"Ctrl+P", 114},
    {"Ctrl+Alt+H", 172},
    {"Ctrl+Alt+E", 141},
    {"Ctrl+Alt+M", 142},
    {"F6", 163},
    {"Ctrl+F6", 162},
    {"Alt+L", 170},
    {"Alt+R", 171},
    {"Ctrl+Alt+W", 146},
    {"Shift+F8", 179},
    {"F8", 180},
    {"Ctrl+F8", 181},
    {"Ctrl+Alt+F8", 182},
    {"Ctrl+O", 100},
    {"Ctrl+S", 110},
    {"Ctrl+F", 124},
};

constexpr int kToolCommands[] = {139, 144, 146, 147, 145, 196, 197, 137, 114};
constexpr int kProjectComponentCommands[] = {127, 131, 128, 132, 129, 133};

} // namespace

std::span<const Menu> menuBar()
{
    return kMenuBar;
}

std::span<const Accelerator> accelerators()
{
    return kAccelerators;
}

std::span<const int> toolCommands()
{
    return kToolCommands;
}

std::span<const int> projectComponentCommands()
{
    return kProjectComponentCommands;
}
