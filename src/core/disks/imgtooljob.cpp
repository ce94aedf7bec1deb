/*
 * Runs a list of imgtool steps in order, in the background or while the caller waits. In the
 * background runNext() starts one thread for one step; when that thread finishes, stepEnded()
 * takes the result and calls runNext() again, until the list is used up and finished() goes out.
 * The stop flag and the result cross between the threads in a Shared made anew for each step, and
 * the worker uses this object only to post output to it.
 */
#include <QThread>
#include <core/disks/imgtooljob.h>

ImgtoolJob::ImgtoolJob(QObject* parent) : QObject(parent) { }

ImgtoolJob::~ImgtoolJob()
{
    if (m_thread) {
        m_shared->stop = true;
        m_thread->wait();
        delete m_thread;
    }
}

bool ImgtoolJob::start(const QList<Step>& steps)
{
    if (m_running)
        return false;
    m_steps = steps;
    m_next = 0;
    m_passingOver = false;
    m_stopped = false;
    m_running = true;
    runNext();
    return true;
}

bool ImgtoolJob::runHere(const QList<Step>& steps)
{
    if (m_running)
        return false;
    m_running = true;
    m_stopped = false;
    bool passingOver = false;
    for (const Step& step : steps) {
        if (passingOver && !step.always)
            continue;
        emit stepStarted(step.arguments);
        if (step.before)
            step.before();
        // The empty stop puts runImgtool()'s own time limit in force; background steps pass a stop
        // and so have none.
        const ImgtoolResult result = runImgtool(
            m_program, step.arguments, {}, [this](const QByteArray& chunk) { emit output(chunk); });
        if (step.after && !step.after(result))
            passingOver = true;
    }
    m_running = false;
    return !m_stopped;
}

void ImgtoolJob::stop()
{
    if (!m_running)
        return;
    m_stopped = true;
    m_passingOver = true;
    if (m_shared)
        m_shared->stop = true;
}

void ImgtoolJob::runNext()
{
    while (m_next < m_steps.size() && m_passingOver && !m_steps[m_next].always)
        ++m_next;
    if (m_next >= m_steps.size()) {
        // Cleared before the signal, so that a slot connected to finished() can start the next
        // job.
        m_running = false;
        m_steps.clear();
        emit finished(m_stopped);
        return;
    }
    const Step& step = m_steps[m_next++];
    emit stepStarted(step.arguments);
    if (step.before)
        step.before();
    // The new flag is false again: an "always" step that follows a stop runs to its end instead of
    // being stopped at once.
    m_shared = std::make_shared<Shared>();
    // The thread gets its own copies; it outlives no part of this object,
    // which waits for it when it goes.
    const std::shared_ptr<Shared> shared = m_shared;
    const QString program = m_program;
    const QStringList arguments = step.arguments;
    m_thread = QThread::create([this, shared, program, arguments] {
        shared->result = runImgtool(
            program, arguments, [shared] { return shared->stop.load(); },
            [this](const QByteArray& chunk) {
                QMetaObject::invokeMethod(
                    this, [this, chunk] { emit output(chunk); }, Qt::QueuedConnection);
            });
    });
    // Queued like the output chunks, so the chunks posted before it are delivered first and
    // stepEnded() comes after the step's last output.
    connect(m_thread, &QThread::finished, this, &ImgtoolJob::stepEnded, Qt::QueuedConnection);
    m_thread->start();
}

void ImgtoolJob::stepEnded()
{
    // QThread emits finished() shortly before the thread is really over, and deleting it while it
    // runs would abort the program.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const ImgtoolResult result = m_shared->result;
    m_shared.reset();
    // runNext() has already moved m_next on: with m_next at 1, the step that ended is step 0.
    const Step& step = m_steps[m_next - 1];
    if (step.after && !step.after(result))
        m_passingOver = true;
    runNext();
}
