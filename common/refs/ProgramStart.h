#pragma once
#include <QtCore/QString>

// What the accounting programs set up as their workstation starts.

// The hint of every widget stays four times as long as Qt keeps it; a widget's own duration is
// left alone.
void InstallLongHints();
// Whether a workstation section of that name (ignoring case) is registered already.
bool ArmSectionRegistered(const QString& Name);
