#pragma once
#include "recordinghost.h"
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

// The documents and their file operations without a frame: program state,
// left panel, a recording host, the document area, the document manager and
// file dialogs that answer as a test says. Tests add their folders and
// whatever they drive on top of it.
struct DocumentFilesRig {
    ProgramState state;
    LeftPanelModel panel;
    RecordingHost host;
    DocumentArea area;
    DocumentManager documents{state, panel, area, host};
    AnsweredFileDialogs dialogs;
    DocumentFiles files{state, documents, area, panel, host, dialogs};
};
