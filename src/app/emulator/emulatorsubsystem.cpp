#include <QApplication>
#include <QLabel>
#include <app/documents/documentmanager.h>
#include <app/emulator/emulatoroptionsdialog.h>
#include <app/emulator/emulatorsubsystem.h>
#include <app/project/leftpanel.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <core/documents/filepanel.h>
#include <core/emulator/emulator.h>
#include <core/host/host.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <utility>

EmulatorSubsystem::EmulatorSubsystem(const Context& context)
    : m_context(context), m_pictures(context.state.catalogue),
      m_waitGuard(nullptr, &context.frame, [this] { m_waitEndAsked = true; })
{
    context.emulator.setWaitPoll([this] { return whileWaiting(); });
    CommandDispatcher& d = context.dispatcher;
    d.on(Cmd::StartEmulator, [this] { start(false); });
    d.on(Cmd::StartEmulatorMounted, [this] { start(true); });
    d.on(Cmd::StopEmulator, [this] { m_context.emulator.stopEmulator(); });
    d.on(Cmd::EmulatorOptions, [this] {
        EmulatorOptionsDialog::run(m_context.state, m_context.dialogs, &m_context.frame);
    });
    // A selection by the user and one by name (start-up, a project read) alike.
    connect(&context.leftModel, &LeftPanelModel::currentIndexChanged, this, [this](int id, int) {
        if (id == LeftPanelId::System)
            showSelectedSystem();
    });
}

EmulatorSubsystem::~EmulatorSubsystem()
{
    m_context.emulator.setWaitPoll({});
}

void EmulatorSubsystem::closing()
{
    m_context.emulator.stopEmulator();
}

void EmulatorSubsystem::start(bool mounted)
{
    m_context.documents.clearReadout();
    readLeftPanel(m_context.state, m_context.leftModel, m_context.host);
    if (mounted && !offerBuild())
        return;
    m_context.emulator.configureEmulatorIni();
    m_context.emulator.launchEmulator(mounted);
}

bool EmulatorSubsystem::offerBuild()
{
    const BuildResults& built = m_context.state.build_results;
    if (built.disks_made || !built.last_output.isEmpty() || !m_context.state.project.isOpen())
        return true;
    // A mounted start before the first build of the run would mount nothing,
    // without a word: the user is told, and may build first.
    m_context.host.print(
        "\rNothing to mount: no disk image or cartridge has been built in this run.\r");
    const Host::Answer answer = m_context.host.message(QStringLiteral("Start M.E.S.S. Mounted"),
        QStringLiteral("Nothing has been built in this run, so there is no disk image or "
                       "cartridge to mount.\r\rBuild the project now?"),
        Host::Icon::Question, Host::Buttons::YesNo);
    if (answer != Host::Answer::Yes)
        return true; // started as asked, with nothing mounted
    m_context.dispatcher.dispatch(Cmd::BuildAll);
    // A build that starts the emulator itself (launch after a build) has done
    // the start; one that made nothing (aborted) leaves it to the user.
    if (m_context.emulator.isRunning() && m_context.state.settings.mess_auto_mount)
        return false;
    return built.disks_made || !built.last_output.isEmpty();
}

// No button may be pressed meanwhile (the guard knows no stop button): a
// command run from in here would start or stop the emulator being waited for.
bool EmulatorSubsystem::whileWaiting()
{
    qApp->installEventFilter(&m_waitGuard);
    m_waitGuard.setActive(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_waitGuard.setActive(false);
    qApp->removeEventFilter(&m_waitGuard);
    return std::exchange(m_waitEndAsked, false);
}

void EmulatorSubsystem::showSelectedSystem()
{
    const int entry = m_context.leftModel.currentIndex(LeftPanelId::System);
    const QPixmap picture = m_pictures.picture(entry);
    // A picture that cannot be loaded leaves the box as it was.
    if (picture.isNull())
        return;
    if (QLabel* box = m_context.leftPanel.label(LeftPanelId::SystemPicture))
        box->setPixmap(picture);
}
