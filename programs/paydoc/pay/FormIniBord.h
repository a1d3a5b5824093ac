#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "TableRec.h"

class QGroupBox;
class QLineEdit;

// "Настройка": the current settlement account of the section "BANK" and the payment-document
// settings of the section "Pay" with the print format of sums, edited on a record of their own
// that goes back into the sections on OK.
class TFormIniBord : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormIniBord(QWidget* Parent = nullptr);
  ~TFormIniBord() override;

  QWidget* PTop;
  QLabel* LAccount;
  TAmbFldRefLookup* EAccount;
  QLabel* LFixMaxLength;
  TFldEdit* EFixMaxLength;
  QLabel* LImagePath;
  TFldEdit* EImagePath;
  QGroupBox* GSum;
  QLineEdit* ECbSeparator;
  QLineEdit* ECbZero;
  QCheckBox* ECbRequired;
  QCheckBox* ECngNomerToResh;

  // Fills the record and the controls from the sections.
  void Setup();
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  // The folder window of the image path.
  void BrowseImagePath();
  TTableRec& Rec() { return FRec; }

private:
  TTableRec FRec;
  QString FAccountField;
};

// The settings window; true when OK was pressed.
bool EditBankSettings();
