#pragma once
#include "GrpRefClass.h"
#include "SprRef.h"
#include "TableRec.h"

inline constexpr int kNomenclatureRef = 5;
inline constexpr int kUnitRef = 121;
inline constexpr int kDragMetRef = 3203;

// A nomenclature row; a kind other than 0 is stamped on new rows, and the extension record (one
// row of another table keyed by keyNom) is written in the same transaction.
class TNomRec : public TTableRec {
public:
  int NomType = 0;
  TTableRec* Ext = nullptr;
  // The extension row exists; a change writes a missing one as new.
  bool ExtExists = true;

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
  // The extension row goes with the row, in the same transaction.
  bool DoDelete() override;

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
  // The extension record the reference's record writes with it (null without one).
  TTableRec* ExtRecord() const;
  // Reads the extension row of Key (cleared for an empty key); false when it has none.
  bool ReadExt(const Variant& Key);
  // After a choice the extension holds the chosen row's; the caller's callback runs after it,
  // its failures swallowed.
  bool ResolveText(Variant& Key, QString& Text, QString& Name, bool ByName, bool ShowWindow, bool Required,
                   bool AcceptPattern, bool AppendSelection, TMTable* SelectionTable, bool IncludeDeleted,
                   void* CallbackData = nullptr, const TRefLookupCallback& Callback = nullptr) override;

  int NomType = 0;
};

// Reference 121, "Единицы измерения".
class TEdIzmRef : public TSprRef {
public:
  TEdIzmRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  bool HasStdName() const { return Record() && Record()->FindField(QStringLiteral("StdName")); }
};

// The window classes new nomenclature references take; a program may replace them before its
// references are made.
extern const QMetaObject* GlbNomGridClass;
extern const QMetaObject* GlbNomFormClass;

// The key column of an extension table (its first primary field; "keyNom" when it has none).
QString NomExtKeyField(const TTableRec* Ext);

TNomRefClass* NomenclatureRef();
TEdIzmRef* UnitRef();
void ResetNomenclatureState();
