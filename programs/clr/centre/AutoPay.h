#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The branch code a payer wrote into the purpose of payment after "цоу" (or a look-alike typed
// with Latin letters or a zero) or after "филиал" and one more character; 0 when there is none
// or the number is no branch code (1 to 11, 20, 100 to 123).
int ParseCouCode(const QString& Text);
bool IsClrBranchCode(int Code);

// The proposal of the automatic distribution for statement lines Codes (their branch codes read
// from the purposes here, ClrOnly: nothing else searched) as one query: one row per line with
// Code, Region, SumBnk, SumDoc (the remainder now), SumOst, INN, Account, Name, NumDoc, DateReg,
// AgrCnt, AgrRegCnt, AgrCode, HstCode, AgrReg, AgrName, AgrSum, Res, ResRegion, ResSum, ResName.
QStringList AutoPayProposalSql(const QList<int>& Codes, const QList<int>& Regions, bool ClrOnly);
// The note of a result code.
QString AutoPayResName(int Res);
