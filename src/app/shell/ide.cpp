/*
 * Creates the program's objects in the order they depend on each other, runs start-up, and then
 * serves as the shell that saves and refreshes on request. start() reads the settings, has
 * createFrame() wire the frame, panels, documents and project to one shared ProgramState, and then
 * opens a project or the greeting files. The subsystems are made last, since their contexts refer
 * to nearly everything before them. From then on command ids from the registry and both panels
 * meet in one dispatcher, and closeSequence() winds the program down.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <app/build/buildsubsystem.h>
#include <app/build/profilessubsystem.h>
#include <app/disasm/disassemblersubsystem.h>
#include <app/disks/diskssubsystem.h>
#include <app/documents/documentarea.h>
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/documents/windowssubsystem.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/editorfonts.h>
#include <app/editors/editorfontssubsystem.h>
#include <app/editors/findsubsystem.h>
#include <app/emulator/emulatorsubsystem.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/files/filessubsystem.h>
#include <app/navigator/navigatorsubsystem.h>
#include <app/printing/printingsubsystem.h>
#include <app/project/leftpanel.h>
#include <app/project/projectlifecycle.h>
#include <app/project/projectsubsystem.h>
#include <app/project/rightpanel.h>
#include <app/recovery/recoverysubsystem.h>
#include <app/seriallink/seriallinksubsystem.h>
#include <app/settings/settingsdialogssubsystem.h>
#include <app/shell/activationkeeper.h>
#include <app/shell/apphost.h>
#include <app/shell/framemenus.h>
#include <app/shell/frameprojectview.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <app/sim/simulatorsubsystem.h>
#include <app/tools/toolsandhelpsubsystem.h>
#include <core/documents/filepanel.h>
#include <core/emulator/emulator.h>
#include <core/host/guarded.h>
#include <core/project/leftpanelcommands.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/defaultpaths.h>
#include <core/settings/inifile.h>
#include <core/settings/programfolder.h>
#include <core/settings/settingfolder.h>
#include <core/settings/settingstable.h>
#include <core/shell/commandids.h>
#include <core/shell/menutable.h>
#include <core/text/keyvaluetokens.h>

namespace {

// Picks the commands after which the right panel's handler gives the focus back to the active
// document. A command listed here gets that focus move when it is clicked in the panel.
bool steersTheEditor(int command)
{
    return command == Cmd::PreviousBookmark || command == Cmd::NextBookmark ||
        command == Cmd::ToggleBookmark || command == Cmd::PreviousError ||
        command == Cmd::NextErrorLine;
}

// The point sizes of the default fonts.
constexpr int kReadoutPoints = 9;
constexpr int kTextPoints = 10;
constexpr int kCodePoints = 10;
constexpr int kHexPoints = 9;

// Read-only, without line numbers: how the greeting files are shown.
constexpr int kGreetingStyle = EditorControl::kReadOnly | EditorControl::kNoLineNumbers;

struct GreetingFile {
    const char* file;
    const char* title;
};
// The files are opened in the order of this table.
constexpr GreetingFile kGreetingFiles[] = {
    {"PanelHelp.txt", "Panel Help"},
    {"FileTips.txt", "File Tips"},
    {"AddingAssemblers.txt", "Adding Assemblers"},
    {"ConfiguringAssemblers.txt", "Configuring Assemblers"},
    {"Kitwell.txt", "Adding More Tools with the Kitwell"},
    {"WhatsNew.txt", "What's New?"},
};

} // namespace

// Settles who shows messages and asks for files. A host or dialogs object passed in stays the
// caller's and must outlive the Ide; one made here is owned. The frame, left panel model and
// document managers do not exist until start(), so the accessors that dereference them must wait
// for it.
Ide::Ide(StartOptions options, Host* host, FileDialogs* dialogs) : m_options(std::move(options))
{
    if (!host) {
        m_ownHost = std::make_unique<AppHost>();
        host = m_ownHost.get();
    }
    m_host = host;
    if (!dialogs) {
        m_ownDialogs = std::make_unique<QtFileDialogs>();
        dialogs = m_ownDialogs.get();
    }
    m_dialogs = dialogs;
}

Ide::~Ide()
{
    // The state is declared before the model and so outlives it; its dialog list must not keep an
    // entry for a model that is gone.
    m_state.dialogs.remove(kLeftPanelDialog, m_leftModel.get());
}

QString Ide::resolveProgramFolder() const
{
    QString fault;
    const QString folder = programFolderAtStart(m_options.home, &fault);
    // A fault is reported but does not stop start-up: the folder that was found is returned all
    // the same.
    if (!fault.isEmpty())
        m_host->problem(QStringLiteral("Your program folder could not be filled: %1").arg(fault));
    return folder;
}

bool Ide::start()
{
    m_state.starting_up = true;

    // The defaults go in first, so that readIni can lay the stored values over them. This call
    // also brings the program folder into the state, which the next line already uses.
    setDefaultIni(m_state, *m_host, resolveProgramFolder());
    removeLeftoverSettingsSaves(m_state.tools.program_folder);
    readIni(m_state, *m_host);
    // Runs before makeDefaultFonts(), which fills just the roles that the settings left empty.
    makeFontsFromSettings();

    createFrame();
    guarded(*m_host, QStringLiteral("Problem while creating default fonts"),
        [&] { makeDefaultFonts(); });

    // Has to follow createFrame(), because it walks the subsystems made there.
    enableToolCommands();
    updateFilePanel(m_state, *m_leftModel, *m_host);
    // Needs the document manager and the left panel model, so it cannot move ahead of
    // createFrame(). The descriptions of fonts that were just defaulted are in the settings by
    // now.
    writeIni();
    m_frame->showMaximized();
    // The message loop is not running yet, so a normal paint request would wait; this draws the
    // frame before the longer work below.
    m_frame->repaint();

    // The lists a project's documents name are filled before any project is
    // read: a document whose assembler is not listed yet would lose it at
    // the next save; so is the emulator's system list.
    m_state.profiles.addAssemblers(assemblersFolder(m_state), *m_host);
    m_leftModel->setItems(LeftPanelId::Assembler, m_state.profiles.names());
    m_state.catalogue.learnMESSSystem(programFolder(), *m_host, *m_leftModel);
    // The stored default system can be selected only once the call above has filled the list.
    m_leftModel->selectEmulatorSystem(m_state.settings.mess_defaultsys);
    m_leftModel->setCurrentIndex(LeftPanelId::Assembler, 0);

    if (!m_options.projectFile.isEmpty()) {
        // A project named on the command line is opened instead of the greetings.
        m_project->openProject(QDir(m_options.projectFile).absolutePath());
    } else if (m_state.settings.load_greetings) {
        openGreetingFiles();
    }
    // Comes after the project or greetings are open, so that their windows get the settings and
    // the command states fit what is loaded.
    updateEditorWindows();
    m_state.starting_up = false;
    // The flag is cleared first, so a subsystem's started() already sees a program that is no
    // longer starting up.
    for (const auto& subsystem : m_subsystems)
        subsystem->started();
    return true;
}

void Ide::createFrame()
{
    // The model comes first: the left panel, the document manager, the files and the project all
    // take a reference to it.
    m_leftModel = std::make_unique<LeftPanelModel>();
    m_state.dialogs.add(kLeftPanelDialog, m_leftModel.get());

    m_frame = std::make_unique<FrameWindow>();
    // The commands must be registered before fillToolbar, which takes each button's action from
    // the registry.
    for (const CommandInfo& info : frameCommandInfos())
        m_commands.add(info);
    m_frame->fillToolbar(m_commands);
    m_frame->setCloseSequence([this] { closeSequence(); });

    // Made without a parent; setLeftPanel puts it into the frame, which then owns it. m_leftPanel
    // is a borrowed pointer, as is m_rightPanel.
    m_leftPanel = new LeftPanel(*m_leftModel);
    m_frame->setLeftPanel(m_leftPanel);
    connect(m_leftPanel, &LeftPanel::buttonClicked, this, [this](int id) {
        // A nonzero result means the button stands for a program command and goes through the
        // dispatcher. Zero means it belongs to the panel, and leftPanelButton handles it.
        if (const int command = leftPanelButtonCommand(id)) {
            m_dispatcher.dispatch(command);
            return;
        }
        guarded(*m_host, QStringLiteral("Problem in left panel WM_COMMAND handler"),
            [&] { leftPanelButton(m_state, *m_leftModel, id, &m_documents->tabs()); });
    });
    connect(m_leftModel.get(), &LeftPanelModel::selectionChangedByUser, this,
        [this](int id, int index) { leftPanelSelectionChanged(*m_leftModel, id, index); });
    m_rightPanel = new RightPanel(programFolder());
    m_frame->setRightPanel(m_rightPanel);

    m_documents =
        new DocumentManager(m_state, *m_leftModel, *m_frame->documentArea(), *m_host, this);
    // Set before any document can be opened, so that new windows are set up by the handler of
    // their kind.
    m_documents->setWindowConfigurer(
        [this](DocumentWindow& window) { configureNewWindow(window); });
    m_documents->setLoadedFilesListener(
        [this](const QList<LoadedFileItem>& items) { m_rightPanel->refreshLoadedFiles(items); });
    connect(m_rightPanel, &RightPanel::documentClicked, this, [this](DocumentId window) {
        // Clicks are ignored during start-up, while documents are still being opened.
        if (!m_state.starting_up)
            m_documents->activate(window);
    });
    // After a dialog the frame takes the keyboard back, the active document the focus.
    new ActivationKeeper(
        *m_frame,
        [this] {
            if (DocumentWindow* window = m_documents->activeDocument())
                window->control()->setFocus();
        },
        this);
    m_files = new DocumentFiles(
        m_state, *m_documents, *m_frame->documentArea(), *m_leftModel, *m_host, *m_dialogs, this);
    m_files->setDialogOwner(m_frame.get());
    // Handed over as a function, not a value, so the folder is read from the state at the time of
    // asking and follows a change of project.
    m_files->setCurrentFolder([this] { return m_state.project.folder; });
    m_projectView = std::make_unique<FrameProjectView>(*m_frame, *m_rightPanel, *this);
    m_project = new ProjectLifecycle(
        m_state, *m_documents, *m_files, *m_leftModel, *m_projectView, *m_host, *m_dialogs, this);
    // A host passed to the constructor deals with printed text itself; just the Ide's own host is
    // pointed at the documents' readout.
    if (m_ownHost)
        m_ownHost->setReadoutSink([this](const QByteArray& text) { m_documents->print(text); });

    m_menus = new FrameMenus(*m_frame, *m_frame->documentArea()->mdiArea(), m_commands);
    m_commands.addShortcutsTo(*m_frame);
    // The dispatcher is reached when a command arrives, so these connections may be made before
    // the subsystems have registered their handlers.
    const auto dispatch = [this](int command) { m_dispatcher.dispatch(command); };
    connect(&m_commands, &CommandRegistry::triggered, this, dispatch);
    connect(m_rightPanel, &RightPanel::commandTriggered, this, [this, dispatch](int command) {
        dispatch(command);
        // The bookmark and error arrows step the caret of the document: the keyboard goes on
        // typing there, as it does after the same command from the menu.
        if (steersTheEditor(command))
            if (DocumentWindow* window = m_documents->activeDocument())
                window->control()->setFocus(Qt::OtherFocusReason);
    });
    connect(m_frame.get(), &FrameWindow::backupTimerFired, this, &Ide::timedBackup);
    // Stands after the managers and panels because the contexts dereference their pointers.
    createSubsystems();

    m_frame->documentArea()->placeMdiClient(
        m_state.settings.multirow_tabs, m_state.settings.colored_tabs);
}

KindContext Ide::kindContext()
{
    // The values are matched by position, so a change in the order of KindContext's members must
    // be repeated here.
    return {
        m_state.settings, m_fonts, m_foldWalk, m_host, m_dialogs, m_frame.get(), &m_state.project};
}

void Ide::configureNewWindow(DocumentWindow& window)
{
    window.handler().setUp(window, kindContext());
}

void Ide::applyEditorSettings(DocumentWindow& window)
{
    // A window that has not made its control yet takes them when it does.
    window.whenControlMade(
        [this, &window] { window.handler().applySettings(window, kindContext()); });
}

void Ide::makeFontsFromSettings()
{
    // The loop index is used both as the row in settings.fonts and as the FontRole, so the two
    // must stay in step. An empty row leaves its font unset.
    for (int role = 0; role < kFontRoleCount; ++role)
        if (const auto& description = m_state.settings.fonts[role])
            fontOfRole(m_fonts, FontRole(role)) = fontFromLogFont(*description);
}

void Ide::makeDefaultFonts()
{
    // A point is 1/72 inch, so pixel heights depend on the screen: 9 points are 12 pixels at 96
    // dpi and 18 at 144 dpi.
    const int dpi = screenDpiY();
    auto& descriptions = m_state.settings.fonts;
    // Leaves a font that came from the settings alone. Otherwise it sets both the font and its
    // description, so that the two agree and the choice can be saved.
    const auto makeDefault = [&](std::optional<QFont>& font, FontRole role, int points) {
        if (font)
            return;
        const LogFont description = defaultLogFont(points, dpi);
        font = fontFromLogFont(description);
        descriptions[int(role)] = description;
    };
    makeDefault(m_fonts.readout, FontRole::Readout, kReadoutPoints);
    makeDefault(m_fonts.text, FontRole::Text, kTextPoints);
    makeDefault(m_fonts.code, FontRole::Code, kCodePoints);
    // Font 1 shows the addresses and stays the default for the whole run.
    if (!m_fonts.hex1)
        m_fonts.hex1 = fontFromLogFont(defaultLogFont(kHexPoints, dpi));
    // The Hex row of the settings describes this second font; the first has no row.
    makeDefault(m_fonts.hex2, FontRole::Hex, kHexPoints);
}

void Ide::openGreetingFiles()
{
    // A greeting file that is not there is left out without a word.
    // Only the one in front is seen: the others make their editors when they are.
    m_documents->beginOpeningMany(true);
    // Ends the group on every way out, an exception included, so that begin and end stay paired.
    const auto opened = qScopeGuard([this] { m_documents->endOpeningMany(); });
    for (const GreetingFile& greeting : kGreetingFiles)
        m_files->openDocumentFile(
            helpFolder(m_state) + QDir::separator() + QLatin1String(greeting.file),
            QString::fromLatin1(greeting.title), DocumentKind::Text, kGreetingStyle, false);
}

void Ide::saveAll()
{
    // Documents go first, because a Save As may change a name; the project file is then written
    // with the documents as they stand after it.
    m_files->saveAllDocuments();
    m_project->writeProjectFile();
    writeIni();
}

void Ide::timedBackup()
{
    if (m_backupRunning || m_project->isBusy())
        return;
    // Puts the flag back on leaving, even by an exception; left set, it would stop all later
    // backups.
    const QScopedValueRollback running(m_backupRunning, true);
    saveAll();
}

void Ide::writeIni()
{
    // The panel's switches are settings rows: bring them into the state first.
    m_documents->session().updateCurrentChild();
    readLeftPanel(m_state, *m_leftModel, *m_host);
    QString reason;
    // The leading :: reaches the free function; the plain name would find this member.
    if (::writeIni(m_state, &reason)) {
        m_settingsUnsaved = false;
        return;
    }
    // Said once in the readout, not in a box at every save point: a program
    // folder that is read-only would fail at each one. A later success and
    // a new failure say it again.
    const QString path = settingsFilePath(m_state.tools.program_folder);
    // Two failures in a row, a success and a further failure thus give two messages. With no
    // settings path there is nothing to name, so nothing is said.
    if (m_settingsUnsaved || path.isEmpty())
        return;
    m_settingsUnsaved = true;
    m_host->print(QByteArray("\rThe settings could not be saved to ") +
        fileBytesOfText(QDir::toNativeSeparators(path)) + ":\r" + fileBytesOfText(reason) + "\r");
}

int Ide::backupPeriodMs(uint32_t backupTimer)
{
    // The values 0 to 3 give no timer, 3, 10 and 30 minutes. The mask keeps other values inside
    // the table: 5 & 3 is 1, so 5 gives 3 minutes.
    static constexpr int kPeriods[] = {0, 180000, 600000, 1800000};
    return kPeriods[backupTimer & 3];
}

void Ide::createSubsystems()
{
    // Made before the subsystems because the build, emulator and simulator contexts refer to it.
    m_emulator = std::make_unique<Emulator>(m_state, *m_leftModel, *m_host);
    // The order of the push_back calls is the order in which started(), updateCommandState(),
    // enableToolCommands() and closing() later run. In a context, the designated initialisers must
    // follow the order of its declared members.
    m_subsystems.push_back(
        std::make_unique<FilesSubsystem>(FilesSubsystem::Context{.commands = m_commands,
            .dispatcher = m_dispatcher,
            .documents = *m_documents,
            .files = *m_files,
            .frame = *m_frame,
            .rightPanel = *m_rightPanel,
            .shell = *this,
            .current = m_state.current,
            .projectState = m_state.project}));
    m_subsystems.push_back(std::make_unique<ProjectSubsystem>(ProjectSubsystem::Context{
        .dispatcher = m_dispatcher, .project = *m_project, .rightPanel = *m_rightPanel}));
    m_subsystems.push_back(
        std::make_unique<ProfilesSubsystem>(ProfilesSubsystem::Context{.dialogs = *m_dialogs,
            .dispatcher = m_dispatcher,
            .frame = *m_frame,
            .host = *m_host,
            .leftModel = *m_leftModel,
            .state = m_state}));
    m_subsystems.push_back(
        std::make_unique<BuildSubsystem>(BuildSubsystem::Context{.commands = m_commands,
            .dispatcher = m_dispatcher,
            .documents = *m_documents,
            .emulator = *m_emulator,
            .files = *m_files,
            .frame = *m_frame,
            .host = *m_host,
            .leftModel = *m_leftModel,
            .rightPanel = *m_rightPanel,
            .shell = *this,
            .state = m_state}));
    m_subsystems.push_back(
        std::make_unique<FindSubsystem>(FindSubsystem::Context{.dispatcher = m_dispatcher,
            .documents = *m_documents,
            .frame = *m_frame,
            .host = *m_host}));
    m_subsystems.push_back(std::make_unique<EditorFontsSubsystem>(
        EditorFontsSubsystem::Context{.dispatcher = m_dispatcher,
            .fonts = m_fonts,
            .frame = *m_frame,
            .shell = *this,
            .settings = m_state.settings}));
    m_subsystems.push_back(
        std::make_unique<SettingsDialogsSubsystem>(SettingsDialogsSubsystem::Context{
            .dispatcher = m_dispatcher, .frame = *m_frame, .shell = *this, .state = m_state}));
    m_subsystems.push_back(
        std::make_unique<PrintingSubsystem>(PrintingSubsystem::Context{.dispatcher = m_dispatcher,
            .documents = *m_documents,
            .frame = *m_frame,
            .settings = m_state.settings}));
    m_subsystems.push_back(std::make_unique<ToolsAndHelpSubsystem>(ToolsAndHelpSubsystem::Context{
        .dispatcher = m_dispatcher, .frame = *m_frame, .host = *m_host, .state = m_state}));
    m_subsystems.push_back(
        std::make_unique<SerialLinkSubsystem>(SerialLinkSubsystem::Context{.commands = m_commands,
            .dispatcher = m_dispatcher,
            .host = *m_host,
            .settings = m_state.settings}));
    m_subsystems.push_back(
        std::make_unique<WindowsSubsystem>(WindowsSubsystem::Context{.commands = m_commands,
            .dispatcher = m_dispatcher,
            .documents = *m_documents,
            .frame = *m_frame,
            .leftPanel = *m_leftPanel,
            .rightPanel = *m_rightPanel,
            .current = m_state.current}));
    m_subsystems.push_back(std::make_unique<DisassemblerSubsystem>(DisassemblerSubsystem::Context{
        .commands = m_commands, .documents = *m_documents, .frame = *m_frame}));
    m_subsystems.push_back(
        std::make_unique<NavigatorSubsystem>(NavigatorSubsystem::Context{.dispatcher = m_dispatcher,
            .documents = *m_documents,
            .files = *m_files,
            .frame = *m_frame,
            .assembled = m_state.assembled,
            .current = m_state.current,
            .projectState = m_state.project}));
    m_subsystems.push_back(std::make_unique<DisksSubsystem>(
        DisksSubsystem::Context{.documents = *m_documents, .host = *m_host}));
    m_subsystems.push_back(
        std::make_unique<EmulatorSubsystem>(EmulatorSubsystem::Context{.dialogs = *m_dialogs,
            .dispatcher = m_dispatcher,
            .documents = *m_documents,
            .emulator = *m_emulator,
            .frame = *m_frame,
            .host = *m_host,
            .leftModel = *m_leftModel,
            .leftPanel = *m_leftPanel,
            .state = m_state}));
    m_subsystems.push_back(
        std::make_unique<SimulatorSubsystem>(SimulatorSubsystem::Context{.commands = m_commands,
            .dispatcher = m_dispatcher,
            .documents = *m_documents,
            .frame = *m_frame,
            .host = *m_host,
            .projectState = m_state.project,
            .settings = m_state.settings,
            .emulator = *m_emulator}));
    // Being last in the list, recovery has its hooks called after those of the other subsystems,
    // at closing too.
    m_subsystems.push_back(std::make_unique<RecoverySubsystem>(RecoverySubsystem::Context{
        .documents = *m_documents, .frame = *m_frame, .host = *m_host, .state = m_state}));
}

void Ide::applyWindowSettings()
{
    guarded(*m_host, QStringLiteral("Problem while applying the window settings"), [&] {
        for (DocumentWindow* window : m_documents->documentWindows())
            applyEditorSettings(*window);
    });
}

void Ide::restartBackupTimer()
{
    // Stops without a condition, so that a setting of 0 turns a running timer off. Any other
    // setting starts a full new period, for example 600000 ms for 2.
    m_frame->stopBackupTimer();
    if (const int period = backupPeriodMs(m_state.settings.backup_timer))
        m_frame->startBackupTimer(period);
}

void Ide::applyCommandRules()
{
    guarded(*m_host, QStringLiteral("Problem while updating the commands"), [&] {
        // Where two subsystems set the same command, the later one decides. An exception ends the
        // walk, and the rules after it are not run in that round.
        for (const auto& subsystem : m_subsystems)
            subsystem->updateCommandState();
    });
}

void Ide::updateEditorWindows()
{
    applyWindowSettings();
    restartBackupTimer();
    applyCommandRules();
}

void Ide::enableToolCommands()
{
    // The tool commands whose subsystems are still to come are enabled here.
    for (const Cmd::Id command : toolCommands())
        m_commands.setEnabled(command, true);
    // Runs after the general enabling above, so a subsystem has the last word on its own commands.
    for (const auto& subsystem : m_subsystems)
        subsystem->enableToolCommands();
}

void Ide::closeSequence()
{
    // Written while the project is still open, because writeIni() takes values from the active
    // document and the left panel.
    writeIni();
    // Closing the project asks for every modified document; Cancel asks again,
    // so the frame never closes over unsaved work without an answer.
    m_project->closeProject();
    // The project is closed by now, but the frame and managers still exist; the frame accepts the
    // close after this returns.
    for (const auto& subsystem : m_subsystems)
        subsystem->closing();
}
