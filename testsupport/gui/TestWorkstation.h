#pragma once
// The workstation a window test works in: the program's current database on the test cluster
// with the shell's pieces around it, and a workstation object made current.
#include <memory>

class TAmbDatabase;
class TCustomArm;

namespace amb::test {

struct TWorkstationParts {
  bool SettingsStore = false;  // the settings kept in the database
  bool UserSettings = false;   // the user's own settings file
  bool FormList = true;        // the list of the program's windows
};

// The current database opened on the alias "Test", then the parts asked for and the prompter's
// hooks; null when the settings store could not be opened. The references' hooks, above the
// shell, are the caller's.
TAmbDatabase* OpenTestWorkstation(TWorkstationParts Parts = {});

// A plain workstation object, made the current one.
std::unique_ptr<TCustomArm> NewCurrentArm();

}  // namespace amb::test
