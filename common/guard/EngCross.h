#pragma once
// Cross-connections of the keys' telephone lines (EngCross): the record, the pair check that
// keeps one row per call sign and key number, the range add from a template and the changes
// and deletes of marked rows.
#include "TableRec.h"

#include <QtCore/QList>
#include <QtCore/QString>

class TAmbQuery;
class TFldsRec;

// A cross-connection. A write of a row with a call sign checks, in its own transaction and under
// the call sign's lock, that no other row holds its pair: two workstations entering one pair
// at once give one row, the other is told "Такой ключ есть!".
class TEngCrsRec : public TDblKeyRec {
public:
  explicit TEngCrsRec(const QString& DatabaseName = QString());
  bool Insert() override;
  bool Update() override;

private:
  bool WriteChecked(bool Inserting);
  bool FChecked = false;
};

// Another row than ExceptKey holds the pair PswCode, Clue.
bool CrossKeyExists(TAmbQuery* Query, int PswCode, int Clue, int ExceptKey);
// A row of the call sign holds a key number from ClueBeg to ClueEnd.
bool CrossRangeHasKey(TAmbQuery* Query, int PswCode, int ClueBeg, int ClueEnd);

// The template record of the range add: CrsKey, PswCode, ClueBeg, ClueEnd, the rows, frames and
// racks of both pairs, AprCode, AtsCode, Comm.
void DeclareCrossTemplate(TTableRec& Rec);
// Adds one row per key number of the template's range that its call sign does not hold yet, in
// one statement under the call sign's lock. The greatest key this add wrote (never another
// user's row), 0 when it wrote none.
int AddCrossRange(TAmbQuery* Query, const TFldsRec& Template);

// The SET list of a change of marked rows: comm, LPair, LRow, LFrame, LPCode, SPair, SRow,
// SFrame, SPCode, AtsCode, AprCode when not empty or 0, then FlgErr and FlgRez as their radio
// index - 1 when the index is 1 or 2; empty when nothing is to change.
QString CrossChangeList(const TFldsRec& Rec);
// One UPDATE or DELETE of the rows whose CrsKey is in Keys (one integer array).
void UpdateCrossRows(TAmbQuery* Query, const QString& SetList, const QList<int>& Keys);
void DeleteCrossRows(TAmbQuery* Query, const QList<int>& Keys);
