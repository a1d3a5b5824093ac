#pragma once
#include <QtCore/QTemporaryDir>

namespace amb::test {

// Points the XDG settings, data and runtime folders into Home, so a test never touches the
// user's own files, and selects the offscreen platform unless a display is asked for.
void PreparePrivateFolders(const QTemporaryDir& home);

}  // namespace amb::test
