#pragma once
#include "GridTools.h"

class TFltCou;

// "Ведомость по дебиторам": the view ClrDebRep by centre and correspondent, filtered by centre.
class TGridClrDbCor : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridClrDbCor(QWidget* Parent = nullptr);

  TFltCou* FltCou = nullptr;

  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
};
