#pragma once
#include "GridNom.h"

class TFltField;
class TFltString;

// The order number the next nomenclature choice is narrowed to (0: not narrowed).
extern int NomOrderPreset;

// The nomenclature list of the procurement programs: writes one OKDP or OKPD code into the
// marked items (the current one when none is marked).
class TGridZakNom : public TGridNom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakNom(QWidget* Parent = nullptr);
  QAction* NSetOkdp = nullptr;
  QAction* NSetOkpd = nullptr;
  // "Приказ": the order-273 number of the item's OKDP code; preset from NomOrderPreset.
  TFltField* FltOrd = nullptr;
  TFltString* FltOKPD = nullptr;
  void SetRef(TCustomRef* Ref) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void GetColumns(QStringList& List) override;
  void EnsureFilterFields() override;
  void SetupFields(TDataSet* DataSet) override;
  // Asks the code and, for marked rows, once whether to write it; false when nothing was written.
  bool SetCode(bool Okdp);
  // The keys of the marked rows, or of the current one when none is marked; Marked tells which.
  QList<int> MarkedOrCurrent(bool& Marked);
};

// The nomenclature edit window of the procurement programs.
class TFormZakNom : public TFormNom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakNom(QWidget* Parent = nullptr);
  // Not bound: the order number that narrows the OKDP choice.
  TFldEdit* EOrd = nullptr;
  TFldEdit* EOKPD = nullptr;
  void EOKDPButtonClick();
  void EOrdButtonClick();
  void EOKPDButtonClick();
  void SetRecord(TFldsRec* Rec) override;

private:
  void ShowOrderOfCode();
};
