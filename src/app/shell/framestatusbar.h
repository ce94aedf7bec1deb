#pragma once
#include <QStatusBar>

class PacedProgress;
class QProgressBar;

// The status bar: six parts whose right edges stand at 150, 250, 300, 500
// and 700 pixels, the sixth reaching the right edge. No text is ever shown;
// part 3 carries the build's progress bar.
class FrameStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPartRightEdges[5] = {150, 250, 300, 500, 700};
    static constexpr int kPartCount = 6;

    explicit FrameStatusBar(QWidget* parent = nullptr);

    QProgressBar* progressBar() const { return m_progress; }
    // How a build sets the bar's position.
    PacedProgress& progress() const { return *m_paced; }
    QWidget* part(int index) const { return m_parts[index]; }

private:
    QWidget* m_parts[kPartCount];
    QProgressBar* m_progress;
    PacedProgress* m_paced;
};
