#pragma once
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <functional>

// Finds the error lines of a component in its assembler's console output, for
// assemblers that print their errors instead of writing an error file. The
// profile's pattern (key asm_error_pattern) is a regular expression with a
// named group "line" (the 1-based source line) and optionally "file" (the
// source file named) and "message". The output is fed in the chunks it
// arrives in; each complete line is matched once.
class ErrorOutputScanner {
public:
    struct Hit {
        int outputLine; // 0-based line of the output, counted from its start
        uint32_t line; // 0-based editor line, as the error file gives it
        QString message; // the "message" group, empty without one
        QByteArray text; // the whole output line
        // The "file" group when it names another file than the component
        // (an included file), as printed; empty for the component's lines.
        QString otherFile;
    };

    // Lines longer than this are not matched: output without line ends
    // (binary garbage) then costs no memory beyond it.
    static constexpr int kLongestLine = 4096;

    // An empty pattern scans nothing. `sourceFileName` is the component's
    // file name: a hit whose "file" group names another file (compared by
    // file name, without regard to letter case) is not the component's and
    // carries that file's name.
    ErrorOutputScanner(const QString& pattern, const QString& sourceFileName);

    bool isActive() const { return m_active; }
    // Why a non-empty pattern cannot be used; empty when it can.
    QString fault() const { return m_fault; }

    void feed(const QByteArray& chunk, const std::function<void(const Hit&)>& found);
    // The last line, when the output did not end with a line end.
    void finish(const std::function<void(const Hit&)>& found);

private:
    void endLine(const std::function<void(const Hit&)>& found);

    QRegularExpression m_pattern;
    QString m_sourceFileName;
    bool m_active = false;
    bool m_hasFileGroup = false;
    bool m_hasMessageGroup = false;
    QString m_fault;
    QByteArray m_line;
    bool m_lineTooLong = false;
    bool m_afterCr = false;
    int m_outputLine = 0;
};
