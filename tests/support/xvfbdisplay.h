#pragma once
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A private X server for the tests that need real windows and a window
// system's close request. It picks a free display itself and is stopped
// when the object goes.
class XvfbDisplay {
public:
    ~XvfbDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished();
        }
    }

    // Starts the server; false with the reason when it cannot run here.
    bool start(QString* reason)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            *reason = QStringLiteral("Xvfb is not installed (Debian package xvfb)");
            return false;
        }
        // The server writes its display number to standard output once it takes clients.
        m_server.start(program,
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("640x480x24")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (!number.contains('\n')) {
            *reason = QStringLiteral("Xvfb did not start: ") + m_server.readAllStandardError();
            return false;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return true;
    }

    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};
