#pragma once
#include <QDialog>

class QPushButton;

// The About box (dialog 50): a picture, what the program does and who
// made it. OK or Escape closes it.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner = nullptr);
    QPushButton* okButton() const { return m_ok; }

    // The box's picture: a colour computer screen showing a line of code.
    static QPixmap picture();

private:
    QPushButton* m_ok;
};
