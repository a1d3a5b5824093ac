#pragma once
#include "GridNom.h"
#include "Nomenclature.h"

#include <memory>

class TFldComboBox;
class TFldEdit;
class TFltSelectValue;

inline constexpr int kWorksRef = 115;

// Reference 115 "Список работ": nomenclature of kind 1 with its side row in WrkList (salary
// part of the price, kind of work, collection).
class TNomWrkClass : public TNomRefClass {
public:
  TNomWrkClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  TTableRec* GetExtRecord() override;

private:
  std::unique_ptr<TTableRec> FExt;
};

TNomWrkClass* WorksRef();
void ResetWorksRefState();

// The kind of work as the lists name it: 1 "монтаж/демонтаж", 2 "наладка", else empty.
QString WorkTypeText(int WrkType);

// The works list: the nomenclature columns with the salary price, kind and collection; the
// "Тип" filter keeps group rows in view.
class TGridNomWrk : public TGridNom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNomWrk(QWidget* Parent = nullptr);
  TFltSelectValue* FltWrkType = nullptr;

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void EnsureFilterFields() override;
  // The filter's condition, or a group row.
  QString WorkTypeSql(const QString& Condition, bool Inverted);
};

// The edit window of a work: its price number is "№ расценки"; the salary price, collection and
// kind write the side row.
class TFormNomWrk : public TFormNom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNomWrk(QWidget* Parent = nullptr);
  TFldEdit* ezpcost;
  TFldEdit* eBNum;
  TFldComboBox* EWrkType;

  void SetRef(TCustomRef* Ref) override;
  void SetRecord(TFldsRec* Rec) override;
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;

private:
  void BindSide();
};
