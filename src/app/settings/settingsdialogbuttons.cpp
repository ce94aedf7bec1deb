/*
 * Names settings controls by id and builds the OK and Cancel pair, leaving the dialog to connect
 * their clicks.
 */
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <app/settings/settingsdialogbuttons.h>

QString settingsControlName(int id)
{
    return QStringLiteral("control%1").arg(id);
}

SettingsDialogButtons makeSettingsDialogButtons(QDialog* dialog)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(settingsControlName(1));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(settingsControlName(2));
    // The row has no parent until the dialog adds it to a layout of its own.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}
