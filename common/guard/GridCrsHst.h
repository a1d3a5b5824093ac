#pragma once
// The history of one key: its cross-connection, every object that held it and every state
// change of each holding.
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class TAmbQuery;
class TFltField;

// The statements that fill tmp_crsh with the history rows (No 1 cross-connection, 2 holding,
// 3 state change) of the keys meeting KeyCond (columns Clue, PswCode; empty for all).
QStringList KeyHistoryStatements(const QString& KeyCond);

class TgridCrsHst : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridCrsHst(QWidget* Parent = nullptr);
  ~TgridCrsHst() override;

  QAction* BtnSrb;
  TFltField* FltClue = nullptr;
  TFltField* FltPswCode = nullptr;
  std::unique_ptr<TAmbQuery> QTmp;

  // The key number and call sign (with its name as the filter's text) of the history.
  void SetKey(int Clue, int PswCode, const QString& PswName);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void AfterReopen() override;
  void UpdateCommands() override;

  void RunAlarmTriggers();

private:
  TTempTableBuild FTmpBuild;
};
