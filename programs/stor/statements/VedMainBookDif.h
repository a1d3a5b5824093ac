#pragma once
#include "GridTools.h"

class TAmbQuery;
class TFltBoolean;

// "Сверка с главной книгой": each stock document line's amount to post beside the sum of the
// entries made from the line on its own pair of accounts; unless matching lines are asked for,
// only the lines where the two differ.
class TVedMainBookDif : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVedMainBookDif(QWidget* Parent = nullptr);

  TFltBoolean* FltLSum = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TAmbForm* CreateEditForm(int Action) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;

private:
  void FillLines(TAmbQuery* Work);
};

// Opens the window (from the main menu); the filter is asked for first.
void OpenVedMainBookDif();
