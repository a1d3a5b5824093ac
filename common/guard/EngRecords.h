#pragma once
#include "TableRec.h"

#include <QtCore/QString>

// The table records of the technical part. Each binds to the named database (the current one
// when empty), takes the table's structure and sets its key.

class TEngSrbRec : public TTableRec {
public:
  explicit TEngSrbRec(const QString& DatabaseName = QString());
};

class TEngSrbLstRec : public TTableRec {
public:
  explicit TEngSrbLstRec(const QString& DatabaseName = QString());
};

// An object or flat. Its delete takes every descendant (path prefix) in the same transaction.
class TEngObjRec : public TDblKeyRec {
public:
  explicit TEngObjRec(const QString& DatabaseName = QString());
  bool Delete() override;
};

// The path prefix of the descendants of an object: its own path and its key in 8 characters.
QString EngObjChildPath(const QString& Path, int ObjKey);

// A device (FlgGrp 1) or loop (FlgGrp 2) of an object's work desk or of a snapshot.
class TEngObjAprRec : public TDblKeyRec {
public:
  explicit TEngObjAprRec(const QString& DatabaseName = QString());
  bool HasZoom() const { return FHasZoom; }
  int LastAgrObjCode() const { return FLastAgrObjCode; }

  void BuildSql(int Kind, QStringList& Lines) override;
  bool Read() override;
  bool Insert() override;
  bool Update() override;
  // A device alone; a loop with everything below it at any depth, in one statement.
  bool Delete() override;

private:
  bool FHasZoom = false;
  int FLastAgrObjCode = 0;
};

class TEngObjPrpRec : public TDblKeyRec {
public:
  explicit TEngObjPrpRec(const QString& DatabaseName = QString());
};

class TEngObjPntRec : public TDblKeyRec {
public:
  explicit TEngObjPntRec(const QString& DatabaseName = QString());
};

// A fitter (GrpCode 1) or engineer (2) appointed to an object; EndDate NULL while it lasts.
class TEngObjPrsRec : public TDblKeyRec {
public:
  explicit TEngObjPrsRec(const QString& DatabaseName = QString());
};

// An inspection act and one of its numbered suggestions.
class TEngInsRec : public TDblKeyRec {
public:
  explicit TEngInsRec(const QString& DatabaseName = QString());
};

class TEngSugRec : public TDblKeyRec {
public:
  explicit TEngSugRec(const QString& DatabaseName = QString());
};

// A measurement and a service work done on an object.
class TEngObjZamerRec : public TDblKeyRec {
public:
  explicit TEngObjZamerRec(const QString& DatabaseName = QString());
};

class TEngObjSrvRec : public TDblKeyRec {
public:
  explicit TEngObjSrvRec(const QString& DatabaseName = QString());
};

// A signing header or one of its contract-object rows; a header written without a group is
// its own group.
class TEngObjHstRec : public TDblKeyRec {
public:
  explicit TEngObjHstRec(const QString& DatabaseName = QString());
  bool Insert() override;
};
