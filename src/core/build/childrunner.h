#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Runs one outside program hidden, the way every child of a build runs: its
// standard output and standard error merged into one stream that is handed
// on chunk by chunk as it arrives, never collected whole; its standard input
// is empty, so a program that asks for input gets none instead of waiting.
class ChildRunner {
public:
    struct Command {
        QString program; // path of the program to start
        QStringList arguments;
        QString workingFolder; // empty: the program's own current folder
        int chunkSize = 4095; // largest piece of output handed on at once
    };

    enum class Outcome {
        NotStarted, // the program could not be started
        Ended, // it ended by itself (exitCode holds its code)
        Stopped, // it was ended because stopping was asked for
    };

    struct Result {
        Outcome outcome = Outcome::NotStarted;
        int exitCode = 0;
        bool crashed = false; // it ended by a signal or fault, not by exiting
        QString error; // why it could not be started
    };

    // `output` gets each chunk; `poll` is called whenever the runner waits
    // (at least every few tens of milliseconds) and answers whether to stop:
    // then the program is ended at once, together with the programs it
    // started that still run. Output a program's own children
    // write after it ended is not waited for, so one left running that holds
    // the stream open does not hold up its caller.
    static Result run(const Command& command, const std::function<void(const QByteArray&)>& output,
        const std::function<bool()>& poll);
};
