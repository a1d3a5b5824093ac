#pragma once
#include "TableRec.h"

#include <QtCore/QString>

// The table records of the contract model. Each binds to the named database (the current one when
// empty), takes the table's structure and sets its key; reading and writing rows is the record
// layer's. Keys of identity columns are read back after an insert.

// Binds Rec to Table of Database (the current one when empty) keyed by Keys, its columns read
// from the table.
void OpenTableRecOf(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Keys);

class TAgrHRec : public TDblKeyRec {
public:
  explicit TAgrHRec(const QString& DatabaseName = QString());
};

class TAgrPrivRec : public TDblKeyRec {
public:
  explicit TAgrPrivRec(const QString& DatabaseName = QString());
};

// A guard-kind line of one step: the line keeps its LstKey through all steps.
class TAgrLstRec : public TDblKeyRec {
public:
  explicit TAgrLstRec(const QString& DatabaseName = QString());
};

class TAgrObjRec : public TDblKeyRec {
public:
  explicit TAgrObjRec(const QString& DatabaseName = QString());
};

class TAgrLstShRec : public TDblKeyRec {
public:
  explicit TAgrLstShRec(const QString& DatabaseName = QString());
};

class TAgrObjShRec : public TDblKeyRec {
public:
  explicit TAgrObjShRec(const QString& DatabaseName = QString());
};

// An object's terms in one step; the day model (DayMdl, HldMdl) carries 4 decimals.
class TObjSchRec : public TDblKeyRec {
public:
  explicit TObjSchRec(const QString& DatabaseName = QString());
};

// Reads the first history row of the object in the step into Rec (cleared first, ObjCode and
// HstCode set); false when there is none.
bool ReadObjSchRow(int ObjCode, int HstCode, TObjSchRec& Rec);

class TClaimRec : public TDblKeyRec {
public:
  explicit TClaimRec(const QString& DatabaseName = QString());
};

class TSuitRec : public TDblKeyRec {
public:
  explicit TSuitRec(const QString& DatabaseName = QString());
};

class TTrustRec : public TTableRec {
public:
  explicit TTrustRec(const QString& DatabaseName = QString());
};

// A stamp picture; ID is both key and counter.
class TSealRec : public TTableRec {
public:
  explicit TSealRec(const QString& DatabaseName = QString());
};
