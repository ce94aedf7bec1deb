/*
 * Defines the menus, the keyboard shortcuts and the commands enabled at start-up as constant
 * tables, and hands them out as spans. Each menu is a flat list of items, and kMenuBar joins the
 * lists under their titles. A command id is what links a menu item to its rows in kAccelerators
 * and kToolCommands; nothing here checks the tables against each other. The arrays have static
 * storage, so the spans stay valid for the whole run.
 */
#include <core/shell/menutable.h>

namespace {

using T = MenuItem::Type;
// Carries Cmd::None, as the submenu markers do, so the command id does not tell these items apart;
// the type does.
constexpr MenuItem sep{T::Separator, Cmd::None, "", false};
// A scoped enum, so a bare true or false in a row does not compile.
enum class Starts { Enabled, Grayed };
constexpr MenuItem cmd(Cmd::Id id, const char* label, Starts starts = Starts::Enabled)
{
    return {T::Command, id, label, starts == Starts::Grayed};
}

// The text after the tab only shows a shortcut; the key itself comes from kAccelerators. Giving
// OpenProject a key other than Ctrl+O therefore takes an edit in both tables.
constexpr MenuItem kFile[] = {
    cmd(Cmd::OpenProject, "Open Project\tCtrl+O"),
    cmd(Cmd::CreateNewProject, "Create New Project"),
    cmd(Cmd::CloseProject, "Close Project"),
    sep,
    cmd(Cmd::NewSourceFile, "New Source File"),
    cmd(Cmd::NewBinaryFile, "New Binary File"),
    cmd(Cmd::NewTextFile, "New Text File"),
    sep,
    cmd(Cmd::OpenSourceFile, "Open Source File"),
    cmd(Cmd::OpenBinaryFile, "Open Binary File"),
    cmd(Cmd::OpenTextFile, "Open Text File"),
    cmd(Cmd::OpenDiskImage, "Open Disk Image"),
    sep,
    cmd(Cmd::SaveFile, "Save File\tCtrl+S"),
    cmd(Cmd::SaveFileAs, "Save File As..."),
    cmd(Cmd::SaveAll, "Save All"),
    sep,
    cmd(Cmd::PageSetup, "Page Setup"),
    cmd(Cmd::Print, "Print\tCtrl+P", Starts::Grayed),
    cmd(Cmd::PrintPreview, "Print Preview"),
    sep,
    cmd(Cmd::CloseFile, "Close File"),
    cmd(Cmd::Exit, "Exit"),
};

// Undo, Redo, Cut, Copy, Paste and SelectAll show shortcuts that have no row in kAccelerators,
// whereas Ctrl+F for Find has one.
constexpr MenuItem kEdit[] = {
    cmd(Cmd::Undo, "Undo\tCtrl+Z"),
    cmd(Cmd::Redo, "Redo\tCtrl+Y"),
    sep,
    cmd(Cmd::Cut, "Cut\tCtrl+X"),
    cmd(Cmd::Copy, "Copy\tCtrl+C"),
    cmd(Cmd::Paste, "Paste\tCtrl+V"),
    cmd(Cmd::Delete, "Delete"),
    sep,
    cmd(Cmd::SelectAll, "Select All\tCtrl+A"),
    sep,
    cmd(Cmd::Find, "Find\tCtrl+F"),
    cmd(Cmd::FindAndReplace, "Find and Replace"),
    sep,
    cmd(Cmd::NextErrorLine, "Next Error Line"),
    cmd(Cmd::PreviousError, "Previous Error"),
    sep,
    cmd(Cmd::ToggleBookmark, "Toggle Bookmark\tShift+F8"),
    cmd(Cmd::NextBookmark, "Next Bookmark\tF8"),
    cmd(Cmd::PreviousBookmark, "Previous Bookmark\tCtrl+F8"),
    cmd(Cmd::ClearBookmarks, "Clear Bookmarks\tAlt+Ctrl+F8"),
    sep,
    cmd(Cmd::GoToDefinition, "Go to Definition\tF12"),
    cmd(Cmd::FindReferences, "Find References\tShift+F12"),
    cmd(Cmd::NavigateBack, "Back\tAlt+Left"),
    // The menu ends in a separator, as it always has.
    sep,
};

// Every command of this menu starts grayed and none is in kToolCommands, so that list does not
// enable them.
constexpr MenuItem kProject[] = {
    cmd(Cmd::NewSourceComponent, "New Source Component", Starts::Grayed),
    cmd(Cmd::NewBinaryComponent, "New Binary Component", Starts::Grayed),
    cmd(Cmd::NewTextComponent, "New Text Component", Starts::Grayed),
    cmd(Cmd::NewDisassemblerComponent, "New Disassembler Component", Starts::Grayed),
    sep,
    cmd(Cmd::OpenSourceComponent, "Open Source Component", Starts::Grayed),
    cmd(Cmd::OpenBinaryComponent, "Open Binary Component", Starts::Grayed),
    cmd(Cmd::OpenTextComponent, "Open Text Component", Starts::Grayed),
    cmd(Cmd::OpenDisassemblerComponent, "Open Disassembler Component", Starts::Grayed),
    sep,
    cmd(Cmd::ImportBinaryToDisassembler, "Import Binary to Disassembler", Starts::Grayed),
    cmd(Cmd::ExportDisassemblerToHolmac, "Export Disassembler to HOLMAC", Starts::Grayed),
};

// Both start grayed, but only BuildAll is also in kToolCommands.
constexpr MenuItem kMake[] = {
    cmd(Cmd::BuildAll, "Build All (Go)\tF9", Starts::Grayed),
    cmd(Cmd::RunInSimulator, "Run in Simulator\tCtrl+F9", Starts::Grayed),
};

// Starting and stopping the emulator is possible from the outset; the commands that run or debug
// in it start grayed.
constexpr MenuItem kEmulator[] = {
    cmd(Cmd::StartEmulator, "Start M.E.S.S."),
    cmd(Cmd::StartEmulatorMounted, "Start M.E.S.S. Mounted\tCtrl+Alt+M"),
    cmd(Cmd::StopEmulator, "Stop M.E.S.S."),
    sep,
    cmd(Cmd::RunInEmulator, "Run in Emulator\tCtrl+F5", Starts::Grayed),
    cmd(Cmd::DebugInEmulator, "Debug in Emulator\tF5", Starts::Grayed),
};

// Labels and kAccelerators may order the modifiers differently: Alt+Ctrl+C here and Ctrl+Alt+C
// there are the same key.
constexpr MenuItem kTools[] = {
    cmd(Cmd::WImgTool, "M.E.S.S. WImgTool\tAlt+Ctrl+W", Starts::Grayed),
    cmd(Cmd::OmniFlop, "OmniFlop", Starts::Grayed),
    cmd(Cmd::JvcFloppyDiskPort, "JVC Floppy Disk Port", Starts::Grayed),
    cmd(Cmd::DloadServer, "CoCo DLOAD Server", Starts::Grayed),
    cmd(Cmd::BasDetokenizer, "CoCo .BAS Detokenizer", Starts::Grayed),
    cmd(Cmd::PCalc, "PCalc", Starts::Grayed),
    cmd(Cmd::TextFileBrowser, "Text File Browser"),
    sep,
    cmd(Cmd::CocoTethra, "CoCo Tethra", Starts::Grayed),
    sep,
    cmd(Cmd::Calculator, "MS Calculator\tAlt+Ctrl+C"),
    cmd(Cmd::NotePad, "MS Note Pad\tAlt+Ctrl+N"),
    cmd(Cmd::MsConsole, "MS Console"),
    cmd(Cmd::RgbColorChooser, "RGB Color Chooser"),
    cmd(Cmd::RgbPaletteChooser, "RGB Palette Chooser"),
};

constexpr MenuItem kOptions[] = {
    cmd(Cmd::GeneralSettings, "General Settings"),
    cmd(Cmd::PathsAndFolders, "Paths and Folders"),
    cmd(Cmd::EmulatorOptions, "M.E.S.S. Options"),
    sep,
    cmd(Cmd::ConfigureAssembler, "Configure Assembler"),
    sep,
    cmd(Cmd::CodeEditorFont, "Code Editor Font"),
    cmd(Cmd::HexEditorFont, "Hex Editor Font"),
    cmd(Cmd::TextEditorFont, "Text Editor Font"),
    cmd(Cmd::ReadoutFont, "Readout Font"),
};

constexpr MenuItem kWindow[] = {
    cmd(Cmd::PreviousWindow, "Previous Window\tCtrl+F6"),
    cmd(Cmd::NextWindow, "Next Window\tF6"),
    sep,
    cmd(Cmd::Cascade, "Cascade"),
    cmd(Cmd::TileHorizontally, "Tile Horizontally"),
    cmd(Cmd::TileVertically, "Tile Vertically"),
    sep,
    cmd(Cmd::Maximize, "Maximize"),
    cmd(Cmd::Restore, "Restore"),
    cmd(Cmd::ArrangeIconicWindows, "Arrange Iconic Windows"),
    sep,
    cmd(Cmd::GoToLeftPanel, "Go to Left Panel\tAlt+L"),
    cmd(Cmd::GoToRightPanel, "Go to Right Panel\tAlt+R"),
    cmd(Cmd::ShowLeftPanel, "Show Left Panel\tAlt+Shift+L"),
    cmd(Cmd::ShowRightPanel, "Show Right Panel\tAlt+Shift+R"),
};

// Submenus are marked inside the flat list: the items after a SubmenuStart belong to it up to the
// next SubmenuEnd, so each start needs its own end. "Telemark Assembler" holds three commands and
// a separator, "6809 CPU" two commands and a separator, and About is back at the top level.
constexpr MenuItem kHelp[] = {
    cmd(Cmd::ZephraHelp, "Zephra Help\tAlt+Ctrl+H", Starts::Grayed),
    cmd(Cmd::EmulatorHelp, "M.E.S.S. Help"),
    cmd(Cmd::OmniFlopUserGuide, "OmniFlop User Guide"),
    sep,
    cmd(Cmd::HolmacAssemblerHelp, "HOLMAC Assembler"),
    cmd(Cmd::CasmAssemblerHelp, "CASM Assembler"),
    {T::SubmenuStart, Cmd::None, "Telemark Assembler", false},
    cmd(Cmd::TelemarkSystemFiles, "System Files List"),
    cmd(Cmd::TelemarkUsersManual, "User's Manual"),
    cmd(Cmd::TelemarkCpuTables, "CPU Table Definitions"),
    sep,
    {T::SubmenuEnd, Cmd::None, "", false},
    {T::SubmenuStart, Cmd::None, "6809 CPU", false},
    cmd(Cmd::Memo6309, "6309 Memo"),
    cmd(Cmd::Reference6809, "6809/6309 Reference"),
    sep,
    {T::SubmenuEnd, Cmd::None, "", false},
    cmd(Cmd::About, "About This Program"),
};

// The order matters: kWindowMenuIndex is 7, so "&Window" must stay the eighth row, and a menu
// inserted before it means raising that constant. Each span takes its length from its array, so
// adding an item to a menu needs no count. The & marks the letter that opens the menu with Alt.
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

// No key sequence appears twice. Keep it so, since Qt treats a sequence shared by two active
// shortcuts as ambiguous and does not simply run the first.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+Alt+C", Cmd::Calculator},
    {"Ctrl+Alt+N", Cmd::NotePad},
    {"F9", Cmd::BuildAll},
    {"Ctrl+F9", Cmd::RunInSimulator},
    {"Ctrl+F5", Cmd::RunInEmulator},
    {"F5", Cmd::DebugInEmulator},
    {"Ctrl+P", Cmd::Print},
    {"Ctrl+Alt+H", Cmd::ZephraHelp},
    {"Ctrl+Alt+E", Cmd::StartEmulator},
    {"Ctrl+Alt+M", Cmd::StartEmulatorMounted},
    {"F6", Cmd::NextWindow},
    {"Ctrl+F6", Cmd::PreviousWindow},
    {"Alt+L", Cmd::GoToLeftPanel},
    {"Alt+R", Cmd::GoToRightPanel},
    {"Ctrl+Alt+W", Cmd::WImgTool},
    {"Shift+F8", Cmd::ToggleBookmark},
    {"F8", Cmd::NextBookmark},
    {"Ctrl+F8", Cmd::PreviousBookmark},
    {"Ctrl+Alt+F8", Cmd::ClearBookmarks},
    {"Ctrl+O", Cmd::OpenProject},
    {"Ctrl+S", Cmd::SaveFile},
    {"Ctrl+F", Cmd::Find},
    {"Alt+Shift+L", Cmd::ShowLeftPanel},
    {"Alt+Shift+R", Cmd::ShowRightPanel},
    {"F12", Cmd::GoToDefinition},
    {"Shift+F12", Cmd::FindReferences},
    {"Alt+Left", Cmd::NavigateBack},
};

// BuildAll and Print are marked Starts::Grayed in their menus and listed here as well;
// RunInEmulator is marked grayed but not listed, so this table leaves it as it is.
constexpr Cmd::Id kToolCommands[] = {Cmd::BuildAll, Cmd::PCalc, Cmd::WImgTool,
    Cmd::JvcFloppyDiskPort, Cmd::TextFileBrowser, Cmd::DloadServer, Cmd::BasDetokenizer,
    Cmd::OmniFlop, Cmd::Print};

} // namespace

std::span<const Menu> menuBar()
{
    return kMenuBar;
}

std::span<const Accelerator> accelerators()
{
    return kAccelerators;
}

std::span<const Cmd::Id> toolCommands()
{
    return kToolCommands;
}
