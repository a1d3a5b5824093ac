#pragma once
#include <QtCore/QString>

class TDataSet;
class TXLReport;

// What the acceptance-transfer act OS-1b fills alike from an asset document and from a stock
// document: the requisites of its two sides and its commission.

// The caption of the group act OS-1b in every print menu that offers it.
QString OS1bCaption();

// "ИНН/КПП " and the INN and KPP joined by " / ", an empty part left out; empty for both empty.
QString InnKppText(const QString& Inn, const QString& Kpp);
// A column of the correspondent set's current row, trimmed; empty when the set is closed or
// has no such column (an employee has no post or OKPO).
QString CorrField(TDataSet* Query, const QString& Field);

// One side of the act from the correspondent Kind/Code (1 legal entity, 2 individual, 3
// employee): <Prefix>Post, <Prefix>FIO (initials), <Prefix>OKPO, <Prefix>Adr (", тел." and the
// phone after the address), <Prefix>Bank (bank requisites, then INN/KPP) and the name under NameParam.
void AddActSideParams(TXLReport& Report, const QString& Prefix, const QString& NameParam, int Kind, int Code);
// The commission from the fixed-asset signatories: MainDol, FirstDol, SecondDol and their
// names MainFIO, FirstFIO, SecondFIO as "/ name /".
void AddActCommissionParams(TXLReport& Report);
