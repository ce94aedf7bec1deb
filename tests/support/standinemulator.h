#pragma once
// The stand-in emulator (tests/fixtures/emulator/fakeemulator.cpp) laid into a program folder,
// the arguments it recorded, and the X server it needs: it ends cleanly only on its window's
// close request.
#include "testfiles.h"
#include "xvfbdisplay.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Lays the stand-in into `home`/emulator and gives its path.
inline QString putStandInEmulator(const QString& home)
{
    const QString program = QDir(home).filePath(QStringLiteral("emulator/fake_emulator"));
    QDir().mkpath(QDir(home).filePath(QStringLiteral("emulator")));
    QFile::copy(QStringLiteral(ZEPHRA_FAKE_EMULATOR), program);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

// The arguments of its last start, one a line, as it wrote them beside itself.
inline QStringList standInArguments(const QString& home)
{
    QString text = QString::fromLocal8Bit(
        fileBytes(QDir(home).filePath(QStringLiteral("emulator/arguments.txt"))));
    text.chop(1);
    return text.split(u'\n');
}

// A private X server this process's windows use, started once for a test program.
class StandInDisplay {
public:
    void start()
    {
        QString reason;
        m_running = m_x.start(&reason);
        if (m_running)
            qputenv("DISPLAY", m_x.display().toLatin1());
    }
    bool running() const { return m_running; }

private:
    XvfbDisplay m_x;
    bool m_running = false;
};

// In a test function: skips the test where Xvfb is missing, fails it in CI, which has it.
#define ZEPHRA_NEED_X(display)                                                                     \
    do {                                                                                           \
        if (!(display).running()) {                                                                \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                QFAIL("Xvfb is needed for the emulator's close request");                          \
            QSKIP("Xvfb is not installed (Debian package xvfb)");                                  \
        }                                                                                          \
    } while (false)
