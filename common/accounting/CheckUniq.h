#pragma once
#include "AmbError.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class TTableRec;

// A uniqueness check that names a field the record does not have.
class EChkUniq : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// The check edit windows run before a save: no other row of the record's table may share the
// values of SameFields while differing in DiffFields (both ";" lists, usually the key and the
// fields that must stay unique).
class TCheckUniq : public QObject {
  Q_OBJECT
public:
  explicit TCheckUniq(QObject* Owner = nullptr) : QObject(Owner) {}
  // True when no such row exists (and for two empty lists, without a statement). Values are
  // the record's own, a null compared as IS [NOT] NULL; Extra, written by the caller from
  // literals, narrows the rows further.
  static bool IsUnique(TTableRec* Rec, const QString& DiffFields, const QString& SameFields, const QString& Extra = QString());
  bool CheckUnique(TTableRec* Rec, const QString& DiffFields, const QString& SameFields, const QString& Extra = QString());
};
