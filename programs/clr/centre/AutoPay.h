#pragma once
#include <QtCore/QString>

// The branch code a payer wrote into the purpose of payment after "цоу" (or a look-alike typed
// with Latin letters or a zero) or after "филиал" and one more character; 0 when there is none
// or the number is no branch code (1 to 11, 20, 100 to 123).
int ParseCouCode(const QString& Text);
bool IsClrBranchCode(int Code);
