#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

// Packed states of contracts, objects and guard-kind lines: one integer holds the contract state
// in bits 4-5 (mask 48), the object state in bits 2-3 (mask 12) and the line state in bits 0-1
// (mask 3); each is 0 preliminary, 1 guarded, 2 suspended, 3 terminated.

int PackState(int Contract, int Object, int Line);
int ContractStateBits(int State);
int ObjectStateBits(int State);
int LineStateBits(int State);
int ContractStateOf(int Packed);
int ObjectStateOf(int Packed);
int LineStateOf(int Packed);

// Long texts for 0, 16, 32, 48 and for 0, 4, 8, 12; empty for any other value.
QString ContractStateText(int Value);
QString ObjectStateText(int Value);
// The short text of a 2-bit state ("предв.", "охр.", ...); empty outside 0..3.
QString ShortStateText(int State);
// The name of a history step's operation (AgrHst.oper); empty for an unknown code.
QString AgrOperationName(int Code);
// The text of an object step's operation (AgrObjSch.Oper); empty for an unknown code.
QString StepOperText(int Code);
// The state a guard-kind line is shown in, 0..3.
int EffectiveLineState(int Packed);

// SQL expressions over the column expression F; masks are decimal literals.
QString AgrStateCaseSql(const QString& F);
QString ObjectStateCaseSql(const QString& F);
QString LineStateCaseSql(const QString& F);
QString ObjectOrContractStateCaseSql(const QString& F);
QString EffectiveStateCaseSql(const QString& F);
QString StepOperCaseSql(const QString& F);
// The operation of the contract step an object row belongs to (AgrHst.oper), added to Lines.
void HstOperCaseSql(QStringList& Lines, const QString& Prefix, const QString& Field);

// State-set codes 1..12: 1-4 the line values 0..3, 5-8 the object values 0, 4, 8, 12, 9-12 the
// contract values 0, 16, 32, 48; any other code (0 fills an empty set) adds nothing.
QString StateSetCondition(const QString& Field, const std::vector<int>& InCodes,
                          const std::vector<int>& NotInCodes);
// The object-state filter of the cross-contract lists over the chosen values 0, 4, 8, 12: one
// parenthesised term per value joined by OR, the whole in parentheses; empty without values.
// AgrStat and ObjStat are the columns holding the contract bits (48) and the object bits (12);
// Preliminary0 gives 0 its list form (contract not terminated, object preliminary), otherwise
// 0 is the object bits alone.
QString ObjectStateTermsSql(const std::vector<int>& Values, const QString& AgrStat, const QString& ObjStat, bool Preliminary0);
// When a guard-kind line counts in sums; Prefix is a table alias or empty.
QString CountedLinesCondition(const QString& Prefix = QString());
