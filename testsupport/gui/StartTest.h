#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

class TCustomArm;

namespace amb::pg {
class PgConnection;
}

namespace amb::test {

// Puts back what a program's start leaves in the process: the settings store and the shell's
// settings files, the current database, the session flag, the alias file, the workstation's
// title and label. What a program adds of its own its test clears itself.
void ResetStartState();

// Writes the program's settings file (<program>.ini in the settings folder, the folder made
// when missing) with Text, as a user's machine would have it before the start; false when it
// cannot be written.
bool WriteProgramIni(const QByteArray& Text);

// Points the program at a database of its own holding the embedded database's demo rows, as
// `./suite run` starts it: the alias "Demo" logging in as User (the demo administrator unless
// told), the program's settings file naming it (ExtraIni appended), a machine without printers
// that has been told so.
// Answers the database's superuser conninfo; empty when the settings file cannot be written.
QString PrepareDemoStart(const QByteArray& ExtraIni = {}, const QString& User = QStringLiteral("admin"));

// A demo case's start: the demo rows put on the test database through Admin, that database made
// current with the list of forms and the prompter's hooks, and a bare workstation made current;
// its sections are the case's own.
std::unique_ptr<TCustomArm> OpenDemoWorkstation(amb::pg::PgConnection& Admin);

}  // namespace amb::test
