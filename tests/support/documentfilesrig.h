#pragma once
#include "documents/documentarea.h"
#include "documents/documentmanager.h"
#include "files/documentfiles.h"
#include "files/filedialogs.h"
#include "project/leftpanelmodel.h"
#include "recordinghost.h"
#include "shell/programstate.h"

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
