#pragma once
#include "FormRef.h"
#include "GridSpr.h"
#include "GridTreePath.h"
#include "RefFormRows.h"

class TAmbFldRefLookup;
class TFldCheckBox;
class TFldEdit;
class TFltString;
class TNomRefClass;

// The nomenclature list: unit, price and the currency mark after the code and the name, the
// classifier and OKDP where the table has them, the kind of a "Nomenclature<N>" reference and
// the extension record's table joined as nom1.
class TGridNom : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNom(QWidget* Parent = nullptr);
  TFltString* FltClassifier = nullptr;
  TFltString* FltOKDP = nullptr;

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void EnsureFilterFields() override;
  void CheckAction(int& Action, const Variant& Key) override;

private:
  TNomRefClass* NomRef() const;
};

// The edit window of a nomenclature row: the unit's lookup fills the unit text.
class TFormNom : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNom(QWidget* Parent = nullptr);
  ~TFormNom() override;
  TAmbFldRefLookup* ECodeIzm;
  TFldCheckBox* EFlgVal;
  TFldEdit* eCost;
  TFldEdit* eClass;
  TFldEdit* eOKDP;

  void SetRef(TCustomRef* Ref) override;
  void SetRecord(TFldsRec* Rec) override;
  void ECodeIzmUpdateDisplayControl();

private:
  TOwnRefList FOwnRefs;
};

// The group tree of the nomenclature, limited to the reference's kind.
class TGridTreeNom : public TGridTreePath {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTreeNom(QWidget* Parent = nullptr);
  QString GetGroupCondition() override;
};
