#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <core/documents/documentkind.h>
#include <optional>

// What a recovery file keeps of one modified document: enough to open it
// again as it was when the program ended without saving it.
struct RecoveryRecord {
    QString path; // the document's caption: its file's path or its untitled name
    DocumentKind kind = DocumentKind::Text;
    QDateTime changed; // when this copy was taken (UTC)
    QByteArray text; // the document's bytes, every value 0-255 as it was

    bool operator==(const RecoveryRecord&) const = default;
};

// The kinds whose windows hold a file's contents that the user edits.
bool isRecoverableKind(DocumentKind kind);

// A recovery file is single-byte text like the program's own files: a header
// of key-value lines, an empty line, then the document's bytes unchanged.
//
//     zephra_recovery		"1"
//     kind		"asm"
//     path		"C:\Projects\Game\main.asm"
//     changed		"2026-12-18T22:10:03Z"
//     length		"1234"
//
//     <1234 bytes>
//
// The path is written with "%", double quotes and control characters as %XX,
// so that any name the system allows reads back whole. `length` lets a
// shortened or lengthened file be told apart from a whole one.
QByteArray recoveryFileBytes(const RecoveryRecord& record);
// The header alone, empty line included: the text follows it unchanged.
QByteArray recoveryFileHeader(const RecoveryRecord& record);
// The record a recovery file holds; nothing when the bytes are not a whole
// recovery file of a kind this program can open.
std::optional<RecoveryRecord> readRecoveryFileBytes(const QByteArray& bytes);
