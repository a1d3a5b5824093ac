#pragma once
#include <QtCore/QByteArray>

namespace amb::test {

// Puts back what a program's start leaves in the process: the settings store and the shell's
// settings files, the current database, the session flag, the alias file, the workstation's
// title and label. What a program adds of its own its test clears itself.
void ResetStartState();

// Writes the program's settings file (<program>.ini in the settings folder, the folder made
// when missing) with Text, as a user's machine would have it before the start; false when it
// cannot be written.
bool WriteProgramIni(const QByteArray& Text);

}  // namespace amb::test
