#pragma once
#include "build/assemblerprofiles.h"
#include "build/buildresults.h"
#include "documents/currentdocumentstate.h"
#include "emulator/systemcatalogue.h"
#include "project/projectstate.h"
#include "settings/dialogregistry.h"
#include "settings/settings.h"
#include "settings/toolpaths.h"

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
