#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

class TAmbFldRefLookup;
class TFldEdit;

// "Не закупки": the pairs of budget classification code and COSGU that are not procurements.
class TGridZakCbcNoZak : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakCbcNoZak(QWidget* Parent = nullptr);

  TFldsRec* CreateRecord() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void SetupFields(TDataSet* DataSet) override;
};

// The edit window of one pair.
class TFormZakCbcNoZak : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakCbcNoZak(QWidget* Parent = nullptr);

  TAmbFldRefLookup* ECOSGU;
  TFldEdit* ECbc;

  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
};
