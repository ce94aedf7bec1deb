/*
 * Shows messages in modal boxes, passes printed text to the installed sink and beeps. A message
 * blocks until the box is answered, and Qt's button is then mapped back to the Host's answer.
 */
#include "shell/apphost.h"
#include <QApplication>
#include <QMessageBox>

void AppHost::print(const QByteArray& text)
{
    // Text printed while no sink is installed is dropped.
    if (m_readout)
        m_readout(text);
}

void AppHost::beep(int, int)
{
    QApplication::beep();
}

Host::Answer AppHost::message(
    const QString& caption, const QString& text, Icon icon, Buttons buttons)
{
    QMessageBox box;
    box.setWindowTitle(caption);
    // The program's texts break lines with "\r".
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    switch (icon) {
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Ok lands here, as does any result not named above. Where Cancel was on offer such a result
    // counts as Cancel, so it is not taken for consent.
    default: return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::Ok;
    }
}
