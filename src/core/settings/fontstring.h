#pragma once
#include <QString>
#include <core/settings/logfont.h>

// The settings file's form of a font description: the 14 fields of LogFont
// in record order, separated by commas, the face name last, e.g.
// "-13,0,0,0,300,0,0,0,0,0,0,0,0,Courier New".

constexpr int kFaceNameCapacity = 32; // characters including the terminator

QString fontToIniString(const LogFont& font);

// Converts the fields in order and stops at the first one that is missing or
// not a valid number of its width: the fields before it keep their values,
// the rest stay zero, and *ok is false so that the caller can say so once.
// Fields after the face name are ignored. A face name longer than the record
// holds is cut to fit, so that a usable description still results.
LogFont iniStringToFont(const QString& text, bool* ok = nullptr);
