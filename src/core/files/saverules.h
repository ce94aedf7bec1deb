#pragma once
#include <QString>

// A caption ending in ")" names no file yet, such as a new component placed
// in the project folder as "(untitled)", and neither does one without a folder
// ("untitled.asm" after a cancelled name): saving it asks for a name first,
// even when a file of that name exists.
bool needsSaveAs(const QString& caption);

// The tab text of a document just saved under `chosenPath`: its file name,
// after "* " when the document is a project component.
QString savedTabText(const QString& chosenPath, bool isComponent);
