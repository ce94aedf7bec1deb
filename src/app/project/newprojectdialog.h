#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// "Create a New Project": title, author and description. "Create Project"
// hands them to the creator, which says whether the dialog may close (an
// empty title or an existing project keeps it open).
class NewProjectDialog : public QDialog {
    Q_OBJECT
public:
    using Creator = std::function<bool(
        const QString& title, const QString& author, const QString& description)>;

    NewProjectDialog(Creator create, QWidget* parent = nullptr);

    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* authorEdit() const { return m_author; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QPushButton* createButton() const { return m_create; }

private:
    Creator m_createProject;
    QLineEdit* m_title;
    QLineEdit* m_author;
    QLineEdit* m_description;
    QPushButton* m_create;
};
