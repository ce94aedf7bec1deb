#include "emulator/emulatorsubsystem.h"
#include "documents/documentmanager.h"
#include "documents/filepanel.h"
#include "emulator/emulator.h"
#include "emulator/emulatoroptionsdialog.h"
#include "project/leftpanel.h"
#include "project/leftpanelmodel.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/framewindow.h"
#include "shell/programstate.h"
#include <QLabel>

EmulatorSubsystem::EmulatorSubsystem(SubsystemContext& context)
    : m_context(context), m_pictures(context.state.catalogue)
{
    CommandDispatcher& d = context.dispatcher;
    d.on(Cmd::StartEmulator, [this] { start(false); });
    d.on(Cmd::StartEmulatorMounted, [this] { start(true); });
    d.on(Cmd::StopEmulator, [this] { m_context.emulator.StopEmulator(); });
    d.on(Cmd::EmulatorOptions, [this] {
        EmulatorOptionsDialog::run(m_context.state, m_context.dialogs, &m_context.frame);
    });
    // A selection by the user and one by name (start-up, a project read) alike.
    connect(&context.leftModel, &LeftPanelModel::currentIndexChanged, this, [this](int id, int) {
        if (id == LeftPanelId::System)
            showSelectedSystem();
    });
}

void EmulatorSubsystem::closing()
{
    m_context.emulator.StopEmulator();
}

void EmulatorSubsystem::start(bool mounted)
{
    m_context.documents.ClearReadout();
    ReadLeftPanel(m_context.state, m_context.leftModel, m_context.host);
    m_context.emulator.ConfigureEmulatorIni();
    m_context.emulator.LaunchEmulator(mounted);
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
