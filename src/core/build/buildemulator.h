#pragma once
#include <core/build/buildresults.h>

// What Build All asks of the emulator. The emulator subsystem implements it;
// the default does nothing, so a build without an emulator (tests, a program
// without one configured) runs the same steps.
class BuildEmulator {
public:
    virtual ~BuildEmulator() = default;

    // Closes a running emulator, if any: called before anything is built, so
    // that no disk image is rewritten while the emulator has it mounted.
    virtual void stopEmulator() { }

    // Adjusts the emulator's own configuration file of the current emulator
    // system (taken from the current document state, which the build has
    // just refreshed from the left panel) so remembered media do not override
    // the ones given on the command line.
    virtual void configureEmulatorIni() { }

    // Stops a running emulator and starts a new one; with `mounted` it gets
    // the build's disks, or its last output as a cartridge, from `results`.
    // Called only after a completed build with automatic launch on; it must
    // not wait for the emulator to end.
    virtual void launchEmulator(bool mounted, const BuildResults& results)
    {
        (void)mounted;
        (void)results;
    }
};
