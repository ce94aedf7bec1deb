#pragma once
class QApplication;

// Start-up to exit: defaults, settings, frame, project or greetings, message loop.
int runZephra(QApplication& application);
