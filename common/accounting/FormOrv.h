#pragma once
#include "FormRef.h"

class QLabel;
class TAmbFldRefLookup;
class TFldComboBox;
class TFldEdit;

// A journal-order (reference 127) or statement (128) definition: the accounts it collects, its
// level of detail and its journal. Stored on OK only.
class TFormOrv : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOrv(QWidget* Parent = nullptr);

  TFldComboBox* EDetail;
  QLabel* LAcc;
  TFldEdit* EAcc;
  QWidget* PZho;
  TAmbFldRefLookup* EZho;

  void SetRef(TCustomRef* Ref) override;
  // Appends Path to the account list unless it is already one of its items.
  void AddAccount(const QString& Path);
  void EAccButtonClick();
};
