#pragma once
#include "GridTools.h"

#include <QtCore/QStringList>
#include <functional>

class TFltCou;
class TFltDate;

// "Чеки": the cash checks of the user's centres, struck out once withdrawn. A new or copied
// check takes the requisites the centre's last saved check left; an exported or posted check
// only opens for view and cannot be withdrawn.
class TGridBankChek : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBankChek(QWidget* Parent = nullptr);

  // A condition every opening adds (the statement document's choice of checks not yet posted).
  QString ExtraCondition;
  TFltDate* FltRegDate = nullptr;
  TFltCou* FltCou = nullptr;
  QAction* BtnRemove = nullptr;
  // "Экспорт 2016" with its sub-item "Экспорт 2015": the treasury file of the marked checks.
  QAction* BtnExport2016 = nullptr;
  QAction* NExport2015 = nullptr;
  // The folder dialog of the export; false when cancelled.
  std::function<bool(QString& Dir)> ChooseExportFolder;
  // "Чек" of the "Печать" menu; null without the Excel report tables.
  QAction* NPrnChek = nullptr;
  // The reason dialog "Снятие чека": Reason comes preset with the last one; false when cancelled.
  std::function<bool(const QStringList& Causes, QString& Reason)> AskCause;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void RefreshActionControls() override;

  int CurrentKey();
  // The keys of the marked rows in mark order; of every row in list order (All).
  QList<int> MarkedKeys();
  QList<int> AllKeys();
  // "Снять": withdraws the current check, or on a yes clears its withdrawal.
  void nRemoveClick();
  // Exports the marked checks (the current one when none is marked) in the 2016 or 2015 form.
  void nExportClick(bool V2016);

private:
  void DrawCell(class TAmbDBGrid* G, int Col, int Row, class QPainter* P, const QRect& R, unsigned State);
};

