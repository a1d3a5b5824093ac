#pragma once
#include "GridBuhPrvOb.h"

class TFltField;

// "Обороты по счетам": the chess-table of the entries of the stock documents the filter
// chooses among the document types of the workplace.
class TGridStorAllOb : public TGridBuhPrvOb {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorAllOb(QWidget* Parent = nullptr);

  TFltField* FltDate = nullptr;
  TFltField* FltPlace = nullptr;

  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void AfterReopen() override;
};

// Opens the window (from the main menu); the filter is asked for first.
void OpenStorAllOb();
