#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// Conditions and chores of the budget classification codes' list.

// The message for a typed code shorter than 20 characters; empty when it is long enough.
QString CbcShifrLengthMessage(const QString& Shifr);

// The stored user filter ("Boot"/"FltUsrCbc"): its integer keys; anything else is dropped.
QList<int> ParseCbcKeyList(const QString& Stored);
// " ID IN (...)" over the stored keys; empty when none.
QString CbcUserCondition(const QString& Stored);
// Codes valid now; with Actual false, the codes ended in the past.
QString CbcActualCondition(bool Actual);
// The bulk end date over the keys; empty (nothing to run) without keys.
QStringList CbcEndDateSql(const QList<int>& Keys, TDateTime Date);
// Flips each row between live and marked deleted; empty without keys.
QStringList CbcFlipDelSql(const QString& Table, const QString& KeyField, const QList<int>& Keys);

// What a load from a dBase file did.
struct TCbcLoadResult {
  QStringList Messages;  // shown in this order
  int Inserted = 0;
  int Reopened = 0;  // closed codes whose end date was cleared
};

// Loads codes from a dBase file into CBCRef of the current database: every row with a Vid,
// each once; a code already there only loses its end date. Text is IBM866 unless WinFormat.
// Step is called after each row.
TCbcLoadResult LoadCbcFromDbf(const QString& FileName, bool WinFormat, const std::function<void(int Max)>& Start = {},
                              const std::function<void()>& Step = {});
