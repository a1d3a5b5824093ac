#pragma once
#include "GrpRefClass.h"
#include "SprRef.h"
#include "TableRec.h"

inline constexpr int kNomenclatureRef = 5;
inline constexpr int kUnitRef = 121;

// A nomenclature row; a kind other than 0 is stamped on new rows, and the extension record (one
// row of another table keyed by keyNom) is written in the same transaction.
class TNomRec : public TTableRec {
public:
  int NomType = 0;
  TTableRec* Ext = nullptr;

protected:
  bool DoInsert() override;
  bool DoUpdate() override;

private:
  bool WriteWithExt(bool Insert);
};

// Reference 5, "Номенклатура", and its kinds registered as "Nomenclature<N>".
class TNomRefClass : public TGrpRefClass {
public:
  TNomRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
  // The extension record; none in the base class.
  virtual TTableRec* GetExtRecord() { return nullptr; }

  int NomType = 0;
};

// Reference 121, "Единицы измерения".
class TEdIzmRef : public TSprRef {
public:
  using TSprRef::TSprRef;
  bool HasStdName() const { return Record() && Record()->FindField(QStringLiteral("StdName")); }
};

TNomRefClass* NomenclatureRef();
TEdIzmRef* UnitRef();
void ResetNomenclatureState();
