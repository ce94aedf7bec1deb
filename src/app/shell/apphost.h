#pragma once
#include <core/host/host.h>
#include <functional>

// The Host of the running program: message boxes owned by no window, and the
// readout reached through a sink the document windows install.
class AppHost : public Host {
public:
    using ReadoutSink = std::function<void(const QByteArray&)>;

    void setReadoutSink(ReadoutSink sink) { m_readout = std::move(sink); }

    void print(const QByteArray& text) override;
    Answer message(
        const QString& caption, const QString& text, Icon icon, Buttons buttons) override;
    // Qt offers no tone of a chosen pitch: the system's own beep stands in.
    void beep(int frequencyHz, int milliseconds) override;

private:
    ReadoutSink m_readout;
};
