#pragma once
#include <core/build/assemblerprofiles.h>
#include <core/build/buildresults.h>
#include <core/documents/currentdocumentstate.h>
#include <core/emulator/systemcatalogue.h>
#include <core/project/projectstate.h>
#include <core/settings/dialogregistry.h>
#include <core/settings/settings.h>
#include <core/settings/toolpaths.h>

// The program-wide state the operations work on, owned in one place so that
// every test can build a fresh one.
struct ProgramState {
    Settings settings;
    ToolPaths tools;
    ProjectState project;
    CurrentDocumentState current;
    bool starting_up = false;
    bool readout_created = false;
    DialogRegistry dialogs;
    AssemblerProfiles profiles;
    // What the last build made, for the emulator to mount.
    BuildResults build_results;
    AssembledComponents assembled;
    SystemCatalogue catalogue;
};
