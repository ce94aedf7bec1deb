#pragma once
#include "recordinghost.h"
#include "shell/ide.h"
#include <QTemporaryDir>

// An IDE over a program folder of its own, holding only what a test puts
// there, with no project named; each test starts it when the folder is ready.
struct FreshIde {
    QTemporaryDir home;
    RecordingHost host;
    Ide ide{{home.path(), {}}, &host};
};
