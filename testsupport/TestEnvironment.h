#pragma once
#include <QtCore/QTemporaryDir>

namespace amb::test {

// Under the test run's cluster fixture, temporary files go to the run's own folder (the fixture's
// clean-up reports and removes whatever is left there), never loose into /tmp. Call before the
// first temporary file or folder is made.
void UseRunTempFolder();
// Children a test starts (that may end with _exit, skipping every clean-up) make their temporary
// files inside Home, which this process removes.
void NestChildrenTempIn(const QTemporaryDir& home);

// Points the XDG settings, data and runtime folders into Home, so a test never touches the
// user's own files, and selects the offscreen platform unless a display is asked for.
void PreparePrivateFolders(const QTemporaryDir& home);

}  // namespace amb::test
