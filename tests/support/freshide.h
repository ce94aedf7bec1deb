#pragma once
#include "recordinghost.h"
#include <QTemporaryDir>
#include <app/shell/ide.h>

// An IDE over a program folder of its own, holding only what a test puts
// there, with no project named; each test starts it when the folder is ready.
struct FreshIde {
    QTemporaryDir home;
    RecordingHost host;
    Ide ide{{home.path(), {}}, &host};
};
