#pragma once

// How the program is put together
// ===============================
// The shell (Ide) makes the program state, the frame with its panels and
// document area, the command registry and the dispatcher; then it creates
// one Subsystem object per subsystem, in order. Each subsystem declares a
// Context of its own: the references it works with and nothing else (the
// parts of ProgramState it reads, not the whole, where the functions it
// calls allow it), so that its header says what it depends on. A subsystem
// is a folder of its own under src/app/ and one entry in
// Ide::createSubsystems() that fills its Context. Nothing else in the shell
// changes.
//
// Adding a subsystem:
//  1. Its commands. Every command is one QAction in the CommandRegistry,
//     made once at start-up from the core tables (src/core/shell/:
//     commandids.h for the id, menutable.cpp for its menu item, label and
//     whether it starts grayed plus its keys, toolbartable.cpp for a toolbar
//     button and tooltip). A new command is a line in those tables. The
//     subsystem then says what the command does, in its constructor:
//         context.dispatcher.on(Cmd::BuildAll, [this] { buildAll(); });
//     A command that every document window answers the same way, given the
//     window (Find, the window's own Change Font), is registered with
//     dispatcher.onWindow(); a command that depends on the kind of window
//     belongs to the kind's handler (see below).
//  2. Its menu-state rule. The subsystem overrides enableToolCommands()
//     (run once at start-up, as enableToolCommands) and updateCommandState()
//     (run at every applyCommandRules: at start-up, after a project is
//     opened or closed and after General Settings) and sets the enabled and
//     checked state of its own commands there through the registry:
//         context.commands.setEnabled(Cmd::stopEmulator, m_running);
//     Outside those moments, call shell.applyCommandRules().
//  3. A document kind. A new kind is three edits:
//      - its enumerator in DocumentKind and its row in kDocumentKinds
//        (src/core/documents/documentkind.*): the class name project files
//        use, the extension a new one is saved with, its open dialog's file
//        types and the File and Project menu commands that make or open one
//        (the new and open tables, the Save As proposal and the Project
//        menu's rule read that row); the commands themselves are lines in
//        the core tables as in 1;
//      - one DocumentKindHandler file (src/app/documents/, see
//        documentkindhandler.h): how its control is made and set up, how it
//        takes fonts and settings, its own Change Font, which commands it
//        answers and how its contents are read and written;
//      - that handler's line in documentKindHandler().
//     The disassembler window's handler is DasmKindHandler.
//
// The subsystems today and the commands each owns:
//   FilesSubsystem        File menu: new, open, save, save as, save all,
//                         close file, exit; the Project menu's component
//                         commands and their rule (enabled with a project);
//                         files double-clicked in the right panel's browser.
//   ProjectSubsystem      Open, Create New and Close Project.
//   ProfilesSubsystem     Configure Assembler (also the left panel's "C").
//   BuildSubsystem        Build All (F9, the toolbar, the right panel's Go!).
//   FindSubsystem         Find, Find and Replace (the shared search state).
//   EditorFontsSubsystem  Code, Hex, Text and Readout Editor Font; a
//                         window's own Change Font.
//   WindowsSubsystem      the Window menu's commands, Go to Left/Right
//                         Panel and Show Left/Right Panel; the menu of a
//                         document's tab; sends every other command to the
//                         active document window.
//   DisassemblerSubsystem the rule of Import Binary to Disassembler and
//                         Export Disassembler to HOLMAC (offered while a
//                         disassembler window is active; its kind runs them).
//   SettingsDialogsSubsystem  General Settings, Paths and Folders.
//   PrintingSubsystem     Page Setup, Print, Print Preview.
//   ToolsAndHelpSubsystem the Tools and Help menus' programs and documents,
//                         the colour choosers, About.
//   SerialLinkSubsystem   CoCo Tethra (the serial link test).
//   NavigatorSubsystem    Go to Definition (F12, Ctrl+click), Find References
//                         (Shift+F12), Back (Alt+Left); the outline toolbar,
//                         hover help and completion of source windows over
//                         the background symbol index (src/core/navigator/).
//   DisksSubsystem        no commands: shows a file viewed on a disk image
//                         window (its kind, DiskKindHandler, runs the disk's
//                         commands) in the window of the file's kind.
//   EmulatorSubsystem     Start M.E.S.S. (mounted), Stop M.E.S.S. (also the
//                         left panel's "B", "M", "S"), M.E.S.S. Options, the
//                         selected system's picture; stops the emulator in
//                         closing(). The emulator itself (its Context's emulator)
//                         is made by the shell, so Build All reaches it too.
//   SimulatorSubsystem    Run in Simulator: the debugger window on the
//                         active component's build (src/app/sim/).
//   RecoverySubsystem     no commands: keeps a recovery copy of every
//                         modified document and offers what a run that did
//                         not end properly left (src/core/recovery/).

class CommandDispatcher;
class CommandRegistry;
class DocumentFiles;
class DocumentManager;
class Emulator;
class FileDialogs;
class FrameWindow;
class Host;
class LeftPanel;
class LeftPanelModel;
class ProjectLifecycle;
class RightPanel;
struct FontSet;
struct ProgramState;

// The operations of the shell that more than one subsystem calls.
class Shell {
public:
    virtual ~Shell() = default;
    // Gives every document window the fonts and settings as they are now.
    virtual void applyWindowSettings() = 0;
    // Starts the backup timer anew with the period the settings give; none for "never".
    virtual void restartBackupTimer() = 0;
    // Runs every subsystem's menu-state rule.
    virtual void applyCommandRules() = 0;
    // All three, for a change that can touch each: start-up, General Settings.
    virtual void updateEditorWindows() = 0;
    // Save All and the timed backup: documents, project file, settings file.
    virtual void saveAll() = 0;
    // Brings the left panel into the current document state, then writes the settings file.
    virtual void writeIni() = 0;
};

// One subsystem: registers its commands when made, keeps their state.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Once at start-up, where enableToolCommands enables the tool commands.
    virtual void enableToolCommands() { }
    // At every applyCommandRules.
    virtual void updateCommandState() { }
    // Once start-up is over, before the message loop: the frame is shown and
    // the project or the greetings are open.
    virtual void started() { }
    // When the main window closes, after the project was closed.
    virtual void closing() { }
};
