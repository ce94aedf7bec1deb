#pragma once
#include <QString>
#include <QStringList>

// The words of a command line as a Windows program receives them: blanks and
// TABs separate words, double quotes group (and are dropped), backslashes are
// literal. Used where a composed command line is started without a shell.
QStringList splitCommandWords(const QString& commandLine);
