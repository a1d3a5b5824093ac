#pragma once
// The state operations of one object or one key: the history list with its commands and the
// small dialog that confirms each operation.
#include "AmbDateTime.h"
#include "EditForm.h"
#include "GridTools.h"

#include <memory>

class QLineEdit;
class TAmbQuery;
class TDateEdit;
class TSelectPanel;

// Operation codes of the window; 0 to 3 are EngHst.Oper.
enum : int { HstOpTake = 0, HstOpResume = 1, HstOpSuspend = 2, HstOpRemove = 3, HstOpChange = 4, HstOpRollBack = 5, HstOpView = 6 };

// The dialog of one operation: date, cause (reference 608) and comment; a date before MinDate
// is refused where the date can be edited.
class THstOperForm : public TEditForm {
  Q_OBJECT
public:
  explicit THstOperForm(QWidget* Parent = nullptr);
  TDateEdit* eDate;
  TSelectPanel* pSelCau;
  QLineEdit* eComm;

  bool IsKey = false;
  int Oper = HstOpView;
  TDateTime MinDate;
  // Title and editable controls follow IsKey and Oper; values shown.
  void Prepare(TDateTime Date, int CauCode, const QString& Comm);
  // False (with the message, focus on the date) when the date is before MinDate.
  bool CheckDate();

protected:
  void CloseQuery(bool& CanClose) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// The title of the dialog: "Ключ. " or "Объект. " and the operation's text.
QString HstOperTitle(bool IsKey, int Oper);

// Shows THstOperForm; true on OK with the date, cause and comment taken from it.
bool RunStateOperationDialog(bool IsKey, int Oper, QString& Comment, int& CauCode, TDateTime& Date, TDateTime MinDate);

class TGridHstOper : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridHstOper(QWidget* Parent = nullptr);
  ~TGridHstOper() override;

  QAction* BtnTake;
  QAction* BtnResume;
  QAction* BtnSuspend;
  QAction* BtnRemove;
  QAction* BtnRollBack;

  int CluKey = 0;
  int ObjCode = 0;
  // An operation changed the history while the window was open.
  bool Changed = false;

  // 0 object, 1 key: each mode keeps its own columns.
  void SetMode(int Mode);
  int Mode() const { return FMode; }
  // The minimum date of a new operation (the later of the competing and the last row, not
  // before the master object's start).
  TDateTime MinDate() const;
  // Runs one operation of the window's codes; true when the history changed.
  bool RunOperation(int Oper);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void AfterReopen() override;
  void UpdateCommands() override;
  bool ExecuteAction(int Action) override;
  void SetActions(const TActionSet& Set) override;
  int GetDblClickAction() override;

private:
  void ReadState();
  std::unique_ptr<TAmbQuery> TempQR;
  int FMode = 0;
  bool FOpened = false;
  bool FAllowOps = false;
  bool FAllowRollBack = false;
  // From the last row.
  int FLastKey = 0;
  TDateTime FLastDate;
  int FLastObjStat = 0;
  int FLastCluStat = 0;
  bool FLastByObject = false;
  // From the competing rows.
  int FOtherKey = 0;
  TDateTime FOtherDate;
  int FKeyObj = 0;
  int FKeyObjStat = 0;
  TDateTime FObjBegDate;
};

// The operations window of key CluKey (key mode) or of object ObjCode, run modally with
// Actions; true when the history changed.
bool ShowStateOperations(int CluKey, int ObjCode, const TActionSet& Actions, QWidget* Parent = nullptr);
