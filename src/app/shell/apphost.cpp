/*
 * Carries the program's output and questions to Qt: text goes to the installed readout sink, beeps
 * to the system, and messages to a modal box whose pressed button becomes the answer. A call to
 * message blocks until that box closes.
 */
#include <app/shell/apphost.h>
#include <core/text/messagetext.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

void AppHost::print(const QByteArray& text)
{
    // Without a sink the text is dropped; calling an empty std::function would throw.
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
    box.setText(messageBoxText(text));
    // A box sized to a text it could not break would be a sliver.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setMinimumWidth(320);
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
    // Ok lands here too. In a YesNoCancel box, a result other than its three buttons counts as
    // Cancel.
    default: return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::Ok;
    }
}
