#pragma once
#include <QtCore/QString>

class TRepCfg;

// The preparation every setl bill form makes before its first sheet: the configuration of Name
// ("Отчет " + Name + " не найден"), the copies (BlankCount in blank mode, else Count, at least
// one; asked when the configuration wants it or in blank mode), "Принтер занят" when the
// printer cannot be used, and the preview printer in portrait. Null when the count was
// cancelled.
TRepCfg* PrepareBillForm(const QString& Name, bool BlankMode, int& Copies);

// The width of the legal entities' INN field, 15 when the reference does not say.
int FirmInnWidth();
