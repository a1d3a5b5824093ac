#pragma once
#include "GridTools.h"

#include <QtCore/QList>
#include <functional>

class QActionGroup;
class QPainter;
class TAmbDBGrid;
class TDBFlt;
class TFltBoolean;
class TFltSelect;
class TTableRec;

// "Выписки": the settlement centre's statement lines with what of each is distributed over
// regions and whether it is posted; from here lines go to operators, unclear payments are
// flagged, remainders are distributed automatically and whole lines are posted.
class TGridBankLst : public TGridTools {
  Q_OBJECT
public:
  enum TClrState { csRest = 0, csNoRest = 1, csAll = 2 };

  Q_INVOKABLE explicit TGridBankLst(QWidget* Parent = nullptr);
  ~TGridBankLst() override;

  QAction* BtnRest;
  QAction* BtnNoRest;
  QAction* BtnAll;
  QAction* BtnChangeOper;
  QAction* BtnAutoPay;
  QAction* BtnPosting;
  QMenu* nUtils;
  QAction* nSetOper;
  QAction* nSplitOper;
  QAction* nSetNotOk;
  QAction* nDelNotOk;
  TFltSelect* FltOperCode = nullptr;
  TFltBoolean* FltPrvCount = nullptr;
  TFltBoolean* FltPrvEqualCount = nullptr;
  TFltBoolean* FltFlgErr = nullptr;
  TFltBoolean* FltNotOk = nullptr;

  // The operator chooser over the user reference restricted to operators: one user, or several
  // when Several is set; false when nothing was chosen. Tests put their own.
  std::function<bool(bool Several, QList<int>& Users)> ChooseOperators;
  // The automatic distribution of the marked lines, modal; true when parts were written.
  std::function<bool(TGridBankLst* Source)> RunAutoPay;
  // The dialog "Добавление проводок по выделенным" on the entry template; true on OK.
  std::function<bool(TTableRec& Template)> EditTemplate;

  TClrState ClrState() const { return FState; }
  void SetClrState(TClrState Value);

  // The keys of the marked lines in list order; the current line is marked first when none is.
  QList<int> MarkedLines();
  // The lines "Разнести остатки" hands to the automatic distribution, in list order.
  const QList<int>& AutoPayLines() const { return FAutoPayLines; }
  void SetOperClick();
  void SplitOperClick();
  void NotOkClick(bool Set);
  void AutoPayClick();
  void PostingClick();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void UpdateCommands() override;
  void SetupFields(TDataSet* DataSet) override;

private:
  TDBFlt* Filter();
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  void ReopenHere();
  void MarkOnly(const QList<int>& Keys);
  TClrState FState = csRest;
  QList<int> FAutoPayLines;
};

// The operators of the settlement centre as the condition of the user reference.
QString OperatorUsersCondition();
