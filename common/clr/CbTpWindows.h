#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbFldLookup;

// The payer's account as the savings bank knows it: the branch code as three digits with
// leading zeros, then the payer code.
QString PayerAccountCode(int CodeCou, int CodePay);

// The service kinds a registry line may carry ("flat" and "errflat") as drop-down lines
// "short name;kind".
void AddServiceKindItem(const QString& Kind, QStringList& List);
QStringList ServiceKindLines();
void FillServiceKindLookup(TAmbFldLookup* Lookup);

