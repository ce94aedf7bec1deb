#pragma once
#include <QApplication>
#include <QTimer>

// Runs `answer` on the modal dialog of type D that `command` opens, then
// makes sure it is closed: a check that failed inside leaves the dialog open,
// and exec would never return. True when such a dialog was seen.
template <class D, class Program, class F> bool answerDialog(Program& ide, int command, F answer)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        answer(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    ide.dispatcher().dispatch(command);
    return seen;
}
