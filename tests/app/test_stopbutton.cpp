// The "Stop" button of a running build, clicked as a user clicks it: the
// press comes from the window system into the top-level window and only then
// reaches the button, past the filter that keeps other input out during the
// build. A click sent to the button widget itself would skip that first step.
// CTest runs this program offscreen and again under Xvfb
// (app_test_stopbutton_x11), where the click also comes as a real X pointer
// event through the XTest extension.
#include "fakebuildproject.h"
#include "idesession.h"
#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/project/rightpanel.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>

namespace {

// A left button click at a point of the screen, made by the X server's XTest
// extension as if a real mouse did it. The libraries are loaded when the test
// runs, so the test builds without their headers.
class XTestPointer {
public:
    // False with the reason when there is no X server or no XTest here.
    bool open(QString* reason)
    {
        m_x11.setFileNameAndVersion(QStringLiteral("X11"), 6);
        m_xtst.setFileNameAndVersion(QStringLiteral("Xtst"), 6);
        if (!m_x11.load() || !m_xtst.load()) {
            *reason = QStringLiteral("libX11 or libXtst (Debian package libxtst6) is missing");
            return false;
        }
        m_openDisplay = reinterpret_cast<OpenDisplay>(m_x11.resolve("XOpenDisplay"));
        m_closeDisplay = reinterpret_cast<CloseDisplay>(m_x11.resolve("XCloseDisplay"));
        m_sync = reinterpret_cast<Sync>(m_x11.resolve("XSync"));
        m_motion = reinterpret_cast<Motion>(m_xtst.resolve("XTestFakeMotionEvent"));
        m_button = reinterpret_cast<Button>(m_xtst.resolve("XTestFakeButtonEvent"));
        if (!m_openDisplay || !m_closeDisplay || !m_sync || !m_motion || !m_button) {
            *reason = QStringLiteral("libX11 or libXtst lacks a function");
            return false;
        }
        m_display = m_openDisplay(nullptr);
        if (!m_display) {
            *reason = QStringLiteral("no X display");
            return false;
        }
        return true;
    }
    ~XTestPointer()
    {
        if (m_display)
            m_closeDisplay(m_display);
    }
    void click(const QPoint& global)
    {
        m_motion(m_display, -1, global.x(), global.y(), 0);
        m_button(m_display, 1, 1, 0);
        m_button(m_display, 1, 0, 0);
        m_sync(m_display, 0);
    }

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Sync = int (*)(void*, int);
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using Button = int (*)(void*, unsigned int, int, unsigned long);
    QLibrary m_x11;
    QLibrary m_xtst;
    OpenDisplay m_openDisplay = nullptr;
    CloseDisplay m_closeDisplay = nullptr;
    Sync m_sync = nullptr;
    Motion m_motion = nullptr;
    Button m_button = nullptr;
    void* m_display = nullptr;
};

enum class Click { ThroughTheWindow, XPointer };

} // namespace

Q_DECLARE_METATYPE(Click)

class StopButtonTest : public QObject {
    Q_OBJECT
private slots:
    // An assembler that never ends; the click on "Stop" ends the build.
    void clickOnStopEndsTheBuild_data()
    {
        QTest::addColumn<Click>("click");
        QTest::addColumn<bool>("onTheButton");
        QTest::newRow("press through the window") << Click::ThroughTheWindow << true;
        QTest::newRow("real X pointer") << Click::XPointer << true;
        // Beside the button the press stays out, as every other input does.
        QTest::newRow("press through the window beside the button")
            << Click::ThroughTheWindow << false;
    }
    void clickOnStopEndsTheBuild()
    {
        QFETCH(Click, click);
        QFETCH(bool, onTheButton);
        XTestPointer pointer;
        if (click == Click::XPointer) {
            if (QGuiApplication::platformName() != QLatin1String("xcb"))
                QSKIP("needs an X server: runs as app_test_stopbutton_x11 under Xvfb");
            QString reason;
            if (!pointer.open(&reason))
                QSKIP(qPrintable(reason));
        }

        IdeSession s;
        const QString project = s.path("Demo");
        const QByteArray source = "\tnop\n";
        putFakeBuild(s.home(), project, source);
        putFile(project + "/hello.asm.hang", "");
        QVERIFY(s.start(project + "/Demo.zph"));
        QWidget* frame = s.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QAbstractButton* go = s.goButton();
        QVERIFY(go);
        QWindow* window = frame->windowHandle();
        QVERIFY(window);

        QString goText;
        bool clicked = false;
        QTimer::singleShot(400, [&] {
            goText = go->text();
            const QPoint inFrame = onTheButton
                ? go->mapTo(frame, go->rect().center())
                : go->mapTo(frame, QPoint(go->width() / 2, go->height() + 4));
            QVERIFY(!onTheButton || frame->childAt(inFrame) == go);
            if (click == Click::XPointer)
                pointer.click(frame->mapToGlobal(inFrame));
            else
                QTest::mouseClick(window, Qt::LeftButton, {}, inFrame);
            clicked = true;
        });
        // Should the click be lost, Escape ends the build all the same.
        bool lost = false;
        QTimer::singleShot(5000, [&] {
            lost = go->text() == QString("Stop");
            if (lost)
                QTest::keyClick(frame, Qt::Key_Escape);
        });
        QElapsedTimer timer;
        timer.start();
        s.action(Cmd::BuildAll)->trigger();
        QVERIFY(timer.elapsed() < 30000);
        QVERIFY(clicked);
        QCOMPARE(goText, QString("Stop"));
        QCOMPARE(go->text(), QString("Go!"));
        QVERIFY2(lost != onTheButton,
            onTheButton ? "the click on Stop did not reach the build"
                        : "a click beside the button stopped the build");
        const QByteArray readout = s.readoutBytes();
        QVERIFY2(readout.contains("The build was stopped."), readout.constData());
        QVERIFY(readout.contains("* BUILD ABORTED *"));
    }
};

QTEST_MAIN(StopButtonTest)
#include "test_stopbutton.moc"
