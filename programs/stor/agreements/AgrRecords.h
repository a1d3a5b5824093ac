#pragma once
#include "TableRec.h"

// The records of the agreement-text tables. Types, templates and texts take their key from
// their identity column after an insert; type parameters from the counter of their key.

class TWTypeRec : public TDblKeyRec {
public:
  explicit TWTypeRec(const QString& DatabaseName = QString());
};

class TWMaketRec : public TDblKeyRec {
public:
  explicit TWMaketRec(const QString& DatabaseName = QString());
};

class TWParmRec : public TTableRec {
public:
  explicit TWParmRec(const QString& DatabaseName = QString());
};

class TWDocRec : public TDblKeyRec {
public:
  explicit TWDocRec(const QString& DatabaseName = QString());
};
