#pragma once
#include "GridSpr.h"

class QAction;
class QMenu;
class TFltBoolean;
class TFltField;

// The list of budget classification codes: validity dates, the user's own selection of codes,
// bulk closing of marked codes, the list delete and the load from a dBase file.
class TGridCbcRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCbcRef(QWidget* Parent = nullptr);

  QMenu* nUtil = nullptr;
  QAction* nCreFlt = nullptr;
  QAction* nSetEndDate = nullptr;
  QAction* nZagrCbc = nullptr;
  TFltField* FltBegDate = nullptr;
  TFltBoolean* FltActual = nullptr;
  TFltBoolean* FltUsr = nullptr;

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void EnsureFilterFields() override;
  void GetWhere(QString& Text) override;
  bool ExecuteAction(int Action) override;
  void UpdateCommands() override;

  // The keys of the marked rows (the position kept).
  QList<int> MarkedKeys();

  void nCreFltClick();
  void nSetEndDateClick();
  void nZagrCbcClick();
};

// The stored selection of codes of the "Пользовательский" filter.
QString StoredCbcUserFilter();
