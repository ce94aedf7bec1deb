#pragma once
#include <core/host/host.h>
#include <cstdio>

// The Host of the headless build: the readout goes to standard output as it
// arrives, each of its line breaks ("\r", "\r\n" or "\n") as one "\n";
// messages go to standard error. The program's own readout text (single-byte
// file text, names and all) is put in the terminal's encoding; what outside
// programs printed passes through byte for byte, since they wrote it for the
// same terminal. Questions are answered No: a build without
// a screen does nothing it was not told to.
class ConsoleHost : public Host {
public:
    explicit ConsoleHost(std::FILE* out = stdout, std::FILE* err = stderr) : m_out(out), m_err(err)
    {
    }

    void print(const QByteArray& text) override;
    void printOutput(const QByteArray& bytes) override;
    Answer message(
        const QString& caption, const QString& text, Icon icon, Buttons buttons) override;

private:
    void write(const QByteArray& bytes);

    std::FILE* m_out;
    std::FILE* m_err;
    bool m_afterCr = false;
};
