/*
 * Lays out three text fields, a greyed-out template row and two buttons, all in the constructor.
 * The only check made here is the length limit on the fields. The texts go to the callback exactly
 * as typed, and its answer alone decides whether the dialog ends as accepted.
 */
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <app/project/newprojectdialog.h>
#include <app/shell/framewindow.h>

namespace {
// Texts longer than the project's fields hold are refused while typing.
constexpr int kFieldLimit = 511;
} // namespace

// The callback runs once for every press of the create button, so it must bear repeated calls. It
// must also hold a callable: an empty std::function throws when it is called.
NewProjectDialog::NewProjectDialog(Creator create, QWidget* parent)
    : QDialog(parent), m_createProject(std::move(create))
{
    setWindowTitle(QStringLiteral("Create a New Project"));
    setAppIcons(this);
    auto* column = new QVBoxLayout(this);
    auto* profile = new QGroupBox(QStringLiteral("Project profile"), this);
    auto* form = new QFormLayout(profile);
    m_title = new QLineEdit(profile);
    m_author = new QLineEdit(profile);
    m_description = new QLineEdit(profile);
    for (QLineEdit* edit : {m_title, m_author, m_description})
        edit->setMaxLength(kFieldLimit);
    form->addRow(QStringLiteral("Title:"), m_title);
    form->addRow(QStringLiteral("Author:"), m_author);
    form->addRow(QStringLiteral("Description:"), m_description);

    // Templates are not offered; the row stays, disabled.
    auto* templateRow = new QHBoxLayout;
    auto* templateEdit = new QLineEdit(profile);
    auto* browse = new QToolButton(profile);
    browse->setText(QStringLiteral("..."));
    templateEdit->setEnabled(false);
    browse->setEnabled(false);
    templateRow->addWidget(templateEdit);
    templateRow->addWidget(browse);
    form->addRow(QStringLiteral("Use Template Project:"), templateRow);
    column->addWidget(profile);

    auto* buttons = new QDialogButtonBox(this);
    m_create = buttons->addButton(QStringLiteral("Create Project"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_create->setDefault(true);
    // The button box only emits accepted and closes nothing itself. When the callback returns
    // false the dialog stays up with the typed texts intact, ready for another try.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_createProject(m_title->text(), m_author->text(), m_description->text()))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(490, 200);
}
