#pragma once
#include "GridTools.h"

class TFltField;

// "Замена КВК": the own centre's opening balance rows that carry a CBC, with the code each had
// before any replacement; marked rows get a new code typed or picked by the user.
class TGridCngCbc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCngCbc(QWidget* Parent = nullptr);
  ~TGridCngCbc() override;

  QAction* BtnReplace = nullptr;
  TFltField* FltAcc = nullptr;
  TFltField* FltCBC = nullptr;
  TFltField* FltNeq = nullptr;

  // The keys of the marked rows (the current row marked first when none is).
  QList<int> MarkedIds();
  // Asks the new code and writes it to the marked rows; the list reopens in every case.
  void Replace();

  TFldsRec* CreateRecord() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void GridDblClick() override;
  void AfterOpen() override;

private:
  QString CouCond() const;
};

// Opens the replacement window beside Owner.
void ShowCbcReplacement(QWidget* Owner);
