#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <core/files/opendialogs.h>

class QFileDialog;
class QWidget;

// The open and save dialogs of the document files, behind one door so that
// tests and scripted runs can answer them.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // An existing file chosen by the user, or empty when cancelled. The file
    // name field starts with `initialPath` (a path ending in a separator
    // starts in that folder with an empty name); the first filter is
    // selected. A name typed without an extension gets `defaultSuffix`.
    virtual QString getOpenFileName(QWidget* owner, const QString& title,
        const QString& initialPath, const QList<FileFilter>& filters,
        const QString& defaultSuffix = QString()) = 0;

    // The path to save to, or empty when cancelled. The dialog proposes
    // `proposedPath` (a relative one within `folder`), accepts a new name and
    // asks before an existing file is replaced.
    virtual QString getSaveFileName(
        QWidget* owner, const QString& proposedPath, const QString& folder) = 0;
};

// The filter strings a QFileDialog takes: the description as shown, the
// pattern behind it. "*.*" means every file here, also one without a dot.
QStringList qtNameFilters(const QList<FileFilter>& filters);

// The platform's own dialogs where it has them, Qt's otherwise. Paths come
// back with the platform's separators, as captions show them.
class QtFileDialogs : public FileDialogs {
public:
    QString getOpenFileName(QWidget* owner, const QString& title, const QString& initialPath,
        const QList<FileFilter>& filters, const QString& defaultSuffix = QString()) override;
    QString getSaveFileName(
        QWidget* owner, const QString& proposedPath, const QString& folder) override;

    static void configureOpenDialog(QFileDialog& dialog, const QString& title,
        const QString& initialPath, const QList<FileFilter>& filters,
        const QString& defaultSuffix = QString());
    static void configureSaveDialog(
        QFileDialog& dialog, const QString& proposedPath, const QString& folder);
};

// Answers the dialogs from a list instead of asking anybody, and keeps what
// was asked: for tests and scripted runs. An empty answer, or none left, is Cancel.
class AnsweredFileDialogs : public FileDialogs {
public:
    struct Request {
        enum class Kind { Open, Save };
        Kind kind;
        QWidget* owner;
        QString title;
        QString path; // the initial path of an open, the proposed path of a save
        QString folder; // the initial folder of a save
        QList<FileFilter> filters;
        QString defaultSuffix;
    };

    QStringList answers;
    QList<Request> requests;

    QString getOpenFileName(QWidget* owner, const QString& title, const QString& initialPath,
        const QList<FileFilter>& filters, const QString& defaultSuffix = QString()) override;
    QString getSaveFileName(
        QWidget* owner, const QString& proposedPath, const QString& folder) override;

private:
    QString nextAnswer() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};
