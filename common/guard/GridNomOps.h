#pragma once
#include "GridNom.h"

#include <QtCore/QList>

class QWidget;
class TFldComboBox;
class TFldEdit;
class TFltBits;

// The list of alarm-equipment kinds: the nomenclature columns, then the type and the unit rule
// of the side row; the "Тип" filter keeps group rows in view.
class TGridNomOps : public TGridNom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNomOps(QWidget* Parent = nullptr);
  TFltBits* FltOpsType = nullptr;

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void SetupFields(TDataSet* DataSet) override;
  void EnsureFilterFields() override;
};

// The edit window of a kind: the type and units, and, for control panels only, the input and
// detector rule; these editors write the side row.
class TFormNomOps : public TFormNom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNomOps(QWidget* Parent = nullptr);
  QWidget* PnlOps;
  TFldComboBox* EOpsType;
  TFldEdit* EUU;
  QWidget* PnlIn;
  TFldEdit* EInUU;
  TFldEdit* EBaseUU;
  TFldEdit* EBaseCnt;
  TFldEdit* EOtherUU;
  TFldEdit* EOtherCnt;

  void SetRef(TCustomRef* Ref) override;
  void SetRecord(TFldsRec* Rec) override;
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;
  // Shows the input and detector panel while the chosen type is 2.
  void UpdatePanels();

private:
  void BindSide();
  QList<QWidget*> FSide;
};
