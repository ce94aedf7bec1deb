#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QProgressBar;

// A progress bar's position as a build sets it. A bar repaints itself at
// once whenever its position changes by a pixel, and a build sets positions
// far faster than a screen shows them (its closing sweep sets 8,192 in a
// row): here every position is taken, but the bar is shown at most one per
// frame; the last one set always reaches it, and the ends of the range at once.
class PacedProgress : public QObject {
    Q_OBJECT
public:
    explicit PacedProgress(QProgressBar& bar, QObject* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setPosition(int position);
    // One step on, never past the end of the range.
    void step();
    // The position last set, whether or not the bar shows it yet.
    int position() const { return m_position; }

private:
    void show();

    QProgressBar& m_bar;
    int m_position = 0;
    QElapsedTimer m_sinceShown;
    QTimer m_pending;
};
