#pragma once
#include <QList>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <core/disks/imgtoolrunner.h>
#include <functional>
#include <memory>

class QThread;

// A command of the disk view: imgtool runs, one after another, each followed
// by what the command does with its result. Run in the background, imgtool
// waits on a thread of its own, so that the window stays responsive, shows
// what imgtool says as it says it and can stop it; run here, the caller waits
// for the same steps and gets their outcome at once.
class ImgtoolJob : public QObject {
    Q_OBJECT
public:
    struct Step {
        QStringList arguments;
        // Called on this object's thread just before imgtool starts.
        std::function<void()> before;
        // Called on this object's thread once the run ended (also when it
        // failed or was stopped); false passes the steps after it over, but
        // for those that always run.
        std::function<bool(const ImgtoolResult&)> after;
        bool always = false; // runs even after a step failed or a stop (a reread)
    };

    explicit ImgtoolJob(QObject* parent = nullptr);
    // Stops a run still going and waits for it to end.
    ~ImgtoolJob() override;

    void setProgram(const QString& program) { m_program = program; }
    QString program() const { return m_program; }

    bool isRunning() const { return m_running; }
    // Starts the steps in the background; false when a job still runs.
    bool start(const QList<Step>& steps);
    // Runs the steps here and returns when they are done; false when a job
    // still runs or a stop passed steps over.
    bool runHere(const QList<Step>& steps);
    // Asks the running imgtool to end, and passes the steps after it over.
    void stop();

signals:
    void stepStarted(const QStringList& arguments);
    void output(const QByteArray& chunk);
    // The last step of a background job is done.
    void finished(bool stopped);

private:
    struct Shared {
        std::atomic<bool> stop{false};
        ImgtoolResult result;
    };

    void runNext();
    void stepEnded();

    QString m_program = QStringLiteral("imgtool");
    QList<Step> m_steps;
    int m_next = 0;
    bool m_running = false;
    bool m_passingOver = false;
    bool m_stopped = false;
    QThread* m_thread = nullptr;
    std::shared_ptr<Shared> m_shared;
};
