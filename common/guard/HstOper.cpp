/*
 * Lists the guard history of an object, or of one of its keys, and runs the operations that change
 * its state. Each reopen goes through AfterReopen, where ReadState stores the newest row and the
 * newest row that competes with it; UpdateCommands and MinDate work from these stored values. A
 * button leads to RunOperation, which asks for date, cause and comment in THstOperForm, sends the
 * SQL and reopens the list, so the stored state is fresh again. FMode 0 means the object and any
 * other value the key, and it decides the columns, the query and the rules for the buttons.
 */
#include "HstOper.h"

#include "AgrDisting.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EngStates.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SelectPanel.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Used both for the choice the panel offers and for the value set in Prepare, which have to name
// the same reference.
constexpr int kCauseRef = 608;

QString U(const char* S) { return QString::fromUtf8(S); }

// A missing or null field gives a zero date, which CheckDate takes as no limit.
TDateTime FieldDate(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

// A missing or null field reads as 0, in line with the COALESCE(..., 0) of the queries.
int FieldInt(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

// ---- THstOperForm ----

THstOperForm::THstOperForm(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("HstOperForm"));
  BtnOk->setText(U("Применить"));
  auto* form = new QFormLayout(ClientArea());
  eDate = new TDateEdit(ClientArea());
  eDate->setObjectName(QStringLiteral("eDate"));
  // Lets eventFilter see the user leave the date, so that a date too early is reported before OK.
  eDate->installEventFilter(this);
  form->addRow(U("С даты:"), eDate);
  pSelCau = new TSelectPanel(ClientArea());
  pSelCau->setObjectName(QStringLiteral("pSelCau"));
  pSelCau->SetWithLabel(true);
  pSelCau->SetSprNums({kCauseRef});
  pSelCau->setMinimumWidth(360);
  form->addRow(U("Причина:"), pSelCau);
  eComm = new QLineEdit(ClientArea());
  eComm->setObjectName(QStringLiteral("eComm"));
  eComm->setMaxLength(255);
  form->addRow(U("Комментарий:"), eComm);
}

// Oper is the index into the texts, so their order must follow the HstOp constants. Key and 2 give
// "Ключ. Приостановка охраны."; a number outside 0 to 6 gives the first part alone.
QString HstOperTitle(bool IsKey, int Oper) {
  static const char* const kTexts[] = {"Взятие Под охрану.", "Возобновление охраны.", "Приостановка охраны.", "Снятие.",
                                       "Изменение.",         "Откат операции.",       "Просмотр."};
  return (IsKey ? U("Ключ. ") : U("Объект. ")) + (Oper >= 0 && Oper <= 6 ? U(kTexts[Oper]) : QString());
}

// IsKey and Oper must be set before this call, since the title and the enabled controls depend on
// them.
void THstOperForm::Prepare(TDateTime Date, int CauCode, const QString& Comm) {
  setWindowTitle(HstOperTitle(IsKey, Oper));
  eDate->SetDate(Date);
  // The date can be set for the four state operations. Change, rollback and view just show the
  // date of the existing row.
  eDate->setEnabled(Oper >= HstOpTake && Oper <= HstOpRemove);
  QString name, shifr;
  if (CauCode) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT shifr, name FROM reference WHERE code=") + SqlIntLiteral(CauCode)});
    if (!q.IsEmpty()) {
      shifr = q.Fields(0)->AsString();
      name = q.Fields(1)->AsString();
    }
  }
  // A code without a reference row is still set, with empty texts, so it isn't lost when the
  // dialog is accepted.
  pSelCau->SetValues(kCauseRef, QString(), name, shifr, CauCode);
  eComm->setText(Comm);
  // Cause and comment can be edited for one operation more than the date: a change rewrites them
  // in an existing row.
  const bool texts = Oper >= HstOpTake && Oper <= HstOpChange;
  pSelCau->setEnabled(texts);
  eComm->setReadOnly(!texts);
}

bool THstOperForm::CheckDate() {
  // A disabled date is that of an existing row and may well lie before the minimum, so it isn't
  // checked.
  if (!eDate->isEnabled()) return true;
  // Takes over text still being typed, as the comparison below reads the stored date.
  eDate->PostText();
  // Whole days are compared: with a minimum of 5 March 14:00, 5 March passes and 4 March doesn't.
  // A zero minimum or an empty date passes too.
  if (MinDate.IsZero() || eDate->Date().IsZero() || eDate->Date().DatePart() >= MinDate.DatePart()) return true;
  ShowMessage(U("Минимальная дата - ") + DateToStrDmy(MinDate));
  eDate->setFocus();
  return false;
}

void THstOperForm::CloseQuery(bool& CanClose) {
  TEditForm::CloseQuery(CanClose);
  // The date is checked on OK alone, so a wrong one doesn't stop the user from cancelling.
  if (CanClose && ModalResult() == mrOk) CanClose = CheckDate();
}

bool THstOperForm::eventFilter(QObject* Watched, QEvent* Event) {
  // Only the user's leaving counts, not the focus a message box takes.
  if (Watched == eDate && Event->type() == QEvent::FocusOut && isVisible()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
    // A user on the way to Cancel isn't bothered with the message.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) && !BtnCancel->hasFocus())
      CheckDate();
  }
  return TEditForm::eventFilter(Watched, Event);
}

// Comment, CauCode and Date carry the starting values in and are overwritten only after OK; a
// cancel leaves them as they were.
bool RunStateOperationDialog(bool IsKey, int Oper, QString& Comment, int& CauCode, TDateTime& Date, TDateTime MinDate) {
  THstOperForm form;
  form.IsKey = IsKey;
  form.Oper = Oper;
  form.MinDate = MinDate;
  form.Prepare(Date, CauCode, Comment);
  if (form.ShowModal() != mrOk) return false;
  Date = form.eDate->Date();
  CauCode = form.pSelCau->SelectedCode();
  Comment = form.eComm->text();
  return true;
}

// ---- TGridHstOper ----

TGridHstOper::TGridHstOper(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridHstOper"));
  setWindowTitle(U("Операции"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A query of its own for state reads and operations, so that the list's qSelect keeps its rows
  // meanwhile.
  TempQR = std::make_unique<TAmbQuery>();
  TempQR->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("HstKey");
  SetFormSubType(QStringLiteral("0"));
  SetStoreColumns(true);
  BtnTake = AddButton("BtnTake", U("Под охрану"), U("Взять под охрану"), 0);
  BtnResume = AddButton("BtnResume", U("Возобновить"), U("Возобновить"), 0);
  BtnSuspend = AddButton("BtnSuspend", U("Приостановить"), U("Приостановить"), 0);
  BtnRemove = AddButton("BtnRemove", U("Снять"), U("Снять с охраны"), 0);
  BtnRollBack = AddButton("BtnRollBack", U("Откат"), U("Восстановить предпоследнее состояние"), 0);
  const std::pair<QAction*, int> ops[] = {
      {BtnTake, HstOpTake}, {BtnResume, HstOpResume}, {BtnSuspend, HstOpSuspend}, {BtnRemove, HstOpRemove}, {BtnRollBack, HstOpRollBack}};
  for (auto [button, oper] : ops) {
    // The init capture is needed because a structured binding can't be captured by name before
    // C++20.
    connect(button, &QAction::triggered, this, [this, oper = oper] { RunCommand([this, oper] { RunOperation(oper); }); });
  }
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawListRowCell(G, {Col, Row}, P, R, S, [&](TDataSet& Rec) {
      // The mask 240 leaves the main state, bits 4 to 7; the key's state is used in a key list,
      // the object's otherwise.
      DrawContractStateCell(FieldInt(&Rec, FMode ? "CluStat" : "ObjStat") & 240, G, P, R, S, {Col, Row});
    });
  };
  // Comes after the buttons are created, because SetActions shows or hides them through their
  // pointers.
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  CollectActions();
  resize(860, 300);
}

TGridHstOper::~TGridHstOper() = default;

void TGridHstOper::SetMode(int Mode) {
  setWindowTitle(Mode ? U("Операции над ключом.") : U("Операции над объектом."));
  if (Mode == FMode && GetFormSubType() == QString::number(Mode)) return;
  // The columns are saved before the subtype changes; afterwards the layout of the old mode would
  // be stored under the new one.
  if (StoreColumns() && IsDataSetActive()) SaveColumnTemplate();
  FMode = Mode;
  SetSubType(QString::number(Mode));
  // The key list has one column more than the object list, so the columns can't be carried over.
  SetRebuildColumns(true);
}


// Here actAdd grants the four state operations and actChange also grants the rollback. Add and
// copy are withheld from the base class, since rows arise through operations. {actAdd, actView}
// shows four buttons, hides the rollback and passes on view alone.
void TGridHstOper::SetActions(const TActionSet& Set) {
  FAllowOps = InActionSet(actAdd, Set);
  FAllowRollBack = InActionSet(actChange, Set);
  TActionSet own = Set;
  own.reset(actAdd);
  own.reset(actCopy);
  TGridToolBar::SetActions(own);
  for (QAction* a : {BtnTake, BtnResume, BtnSuspend, BtnRemove}) a->setVisible(FAllowOps);
  BtnRollBack->setVisible(FAllowRollBack);
}

void TGridHstOper::GetColumns(QStringList& List) {
  List.clear();
  List << U("Дата;HstDate;10") << U("Операция;OperStr;12");
  if (FMode) List << U("Об;Ob;3");
  List << U("Причина;CauName;20") << U("Состояние;StatName;10") << U("Комментарий;Comm;30");
}

void TGridHstOper::BuildQuery() {
  TGridToolBar::BuildQuery();
  // A key set by the caller takes precedence over the master record. Without a master, ObjCode
  // stays as the caller set it.
  if (MasterRecord && !CluKey) {
    // The page of an object window follows its object.
    if (FMode != 0) SetMode(0);
    ObjCode = FieldIntOf(MasterRecord, QStringLiteral("ObjKey"));
    FObjBegDate = MasterRecord->FindField(QStringLiteral("BegDate")) ? MasterRecord->FieldByName(QStringLiteral("BegDate"))->GetAsDateTime()
                                                                       : TDateTime();
  }
  const QString stat = FMode ? QStringLiteral("h.CluStat") : QStringLiteral("h.ObjStat");
  QStringList sql{
      QStringLiteral("SELECT h.HstKey, h.HstDate, CASE COALESCE(h.Oper,0) WHEN 0 THEN 'Вз.под охр.' WHEN 1 THEN 'Возобновл.'"
                     " WHEN 2 THEN 'Приостан.' WHEN 3 THEN 'Снят' END AS OperStr,")};
  if (FMode) sql << QStringLiteral("CASE WHEN COALESCE(h.HstGrp,0)=0 THEN NULL ELSE '+' END AS Ob,");
  // The mask drops the low four bits before the state is named: 35 & 240 is 32, shown as
  // 'Приостан.'. A null state reads as 0, and a value outside the four gives no text.
  sql << QStringLiteral("r.Name AS CauName, CASE COALESCE(") + stat +
             QStringLiteral(",0) & 240 WHEN 0 THEN 'Предварит.' WHEN 16 THEN 'На охр.' WHEN 32 THEN 'Приостан.'"
                            " WHEN 48 THEN 'Снят' END AS StatName, h.Comm,");
  if (FMode) sql << QStringLiteral("h.CluStat, COALESCE(h.HstGrp,0) AS HstGrp,");
  sql << QStringLiteral("h.ObjStat, h.CauCode FROM EngHst h LEFT JOIN Reference r ON r.Code=h.CauCode");
  // A key list takes all rows of that key. An object list leaves out rows that name a key, so
  // operations on keys don't appear there.
  if (FMode) sql << QStringLiteral("WHERE h.CluCode=") + SqlIntLiteral(CluKey);
  else sql << QStringLiteral("WHERE h.ObjCode=") + SqlIntLiteral(ObjCode) + QStringLiteral(" AND COALESCE(h.CluCode,0)=0");
  // HstKey settles the order within one date. ReadState and the rollback rely on the last row
  // being the newest operation.
  sql << QStringLiteral("ORDER BY h.HstDate, h.HstKey");
  qSelect->SQL().Assign(sql);
}

void TGridHstOper::AfterReopen() {
  TGridToolBar::AfterReopen();
  // Must come before UpdateCommands, which reads the values stored here.
  ReadState();
  UpdateCommands();
}

void TGridHstOper::ReadState() {
  // Cleared first, so an empty or closed list leaves no state of a previous object or key behind.
  FLastKey = 0;
  FLastDate = TDateTime();
  FLastObjStat = FLastCluStat = 0;
  FLastByObject = false;
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active() && !ds->IsEmpty()) {
    // The list opens on its last row; a reopen that kept a row stays there.
    const int here = ds->RecNo();
    ds->Last();
    FLastKey = FieldInt(ds, "HstKey");
    FLastDate = FieldDate(ds, "HstDate");
    FLastObjStat = FieldInt(ds, "ObjStat") & 240;
    if (FMode) {
      FLastCluStat = FieldInt(ds, "CluStat") & 240;
      FLastByObject = FieldInt(ds, "HstGrp") != 0;
    }
    if (FOpened && here > 0) ds->SetRecNo(here);
    FOpened = true;
  }
  FOtherKey = 0;
  FOtherDate = TDateTime();
  FKeyObj = 0;
  FKeyObjStat = 0;
  TempQR->Close();
  if (FMode) {
    // The object's own rows and single-key rows compete with the key's next operation.
    RunQueryLines(TempQR.get(), true,
                  {QStringLiteral("SELECT c.ObjCode, l.HstKey, l.HstDate, l.ObjStat FROM EngObjClu c"
                                  " LEFT JOIN LATERAL (SELECT h.HstKey, h.HstDate, h.ObjStat FROM EngHst h"
                                  " WHERE h.ObjCode=c.ObjCode AND COALESCE(h.HstGrp,0)=0"
                                  " ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1) l ON true WHERE c.CluKey=") +
                   SqlIntLiteral(CluKey)});
    if (!TempQR->IsEmpty()) {
      FKeyObj = FieldInt(TempQR.get(), "ObjCode");
      FOtherKey = FieldInt(TempQR.get(), "HstKey");
      FOtherDate = FieldDate(TempQR.get(), "HstDate");
      FKeyObjStat = FieldInt(TempQR.get(), "ObjStat") & 240;
    }
  } else {
    // For an object, the competing row is the newest one written for a single key. UpdateCommands
    // compares it with the object's own last row before allowing a rollback.
    RunQueryLines(TempQR.get(), true,
                  {QStringLiteral("SELECT h.HstKey, h.HstDate FROM EngHst h WHERE h.ObjCode=") + SqlIntLiteral(ObjCode) +
                   QStringLiteral(" AND COALESCE(h.CluCode,0)<>0 AND COALESCE(h.HstGrp,0)=0 ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1")});
    if (!TempQR->IsEmpty()) {
      FOtherKey = FieldInt(TempQR.get(), "HstKey");
      FOtherDate = FieldDate(TempQR.get(), "HstDate");
    }
  }
  TempQR->Close();
}

void TGridHstOper::UpdateCommands() {
  TGridToolBar::UpdateCommands();
  // Covers a call that arrives before the buttons exist.
  if (!BtnTake) return;
  // An object not yet written has no history to work on.
  const bool ops = FAllowOps && (FMode ? CluKey : ObjCode) != 0;
  // In a key list the last row describes the key, so the object's state comes from the separate
  // query in ReadState.
  int obj = FLastObjStat, key = 0;
  if (FMode) {
    obj = FKeyObjStat;
    key = FLastCluStat;
  }
  const bool onGuard = obj == EngStateOnGuard;
  // A key can change state only while its object is on guard. A suspended key may be removed
  // directly, whereas a suspended object has to be resumed first.
  if (FMode) {
    BtnTake->setEnabled(ops && onGuard && key == EngStatePrelim);
    BtnResume->setEnabled(ops && onGuard && key == EngStateSuspended);
    BtnSuspend->setEnabled(ops && onGuard && key == EngStateOnGuard);
    BtnRemove->setEnabled(ops && onGuard && key != EngStatePrelim && key != EngStateRemoved);
  } else {
    BtnTake->setEnabled(ops && obj == EngStatePrelim);
    BtnResume->setEnabled(ops && obj == EngStateSuspended);
    BtnSuspend->setEnabled(ops && onGuard);
    BtnRemove->setEnabled(ops && onGuard);
  }
  bool back = FAllowRollBack && FLastKey != 0;
  if (back) {
    // A key's last row that came from an operation on the object can't be undone from the key. An
    // object's last row must not be older than the newest single-key row, by date and by key: on
    // the same date, row 40 can't be rolled back once key row 42 exists. Without such rows
    // FOtherKey is 0 and nothing stands in the way.
    if (FMode) back = !FLastByObject;
    else back = !(FLastDate < FOtherDate) && FLastKey >= FOtherKey;
  }
  BtnRollBack->setEnabled(back);
}

// The latest of the last own row, the competing row and, for an object, its start date. Rows of 3
// and 7 March with a start on 1 March give 7 March. With none of them the date is zero and sets no
// limit.
TDateTime TGridHstOper::MinDate() const {
  TDateTime d = FOtherDate > FLastDate ? FOtherDate : FLastDate;
  if (!FMode && FObjBegDate > d) d = FObjBegDate;
  return d;
}

// True means that something was written. A cancel, a view and a missing row give false.
bool TGridHstOper::RunOperation(int Oper) {
  TDataSet* ds = GetDataSet();
  // The rollback concerns the newest row, so the list goes there first and the dialog shows what
  // will be undone, whichever row was selected.
  if (Oper == HstOpRollBack && ds && ds->Active()) ds->Last();
  const bool onRow = ds && ds->Active() && !ds->IsEmpty();
  if ((Oper == HstOpChange || Oper == HstOpRollBack || Oper == HstOpView) && !onRow) return false;
  TDateTime date = TDateTime::Today();
  QString comm;
  int cau = 0;
  int rowKey = 0;
  if (Oper == HstOpChange || Oper == HstOpRollBack || Oper == HstOpView) {
    date = FieldDate(ds, "HstDate");
    comm = ds->FieldByName(QStringLiteral("Comm"))->AsString();
    cau = FieldInt(ds, "CauCode");
    rowKey = FieldInt(ds, "HstKey");
  }
  if (!RunStateOperationDialog(FMode != 0, Oper, comm, cau, date, MinDate())) return false;
  if (Oper == HstOpView) return false;
  TAmbQuery* q = TempQR.get();
  q->Close();
  // The range test relies on the four state operations coming first among the HstOp constants.
  // They add to the history, while a change rewrites cause and comment of the chosen row and
  // leaves its date and state alone.
  if (!FMode && Oper <= HstOpRemove) {
    ChangeObjectState(q, ObjCode, cau, Oper, comm, date);
  } else if (Oper <= HstOpRemove) {
    RunQueryLines(q, false,
                  {QStringLiteral("SELECT EngSetCluStatus(") + SqlDateLiteral(date) + QLatin1Char(',') + SqlIntLiteral(cau) +
                   QLatin1Char(',') + SqlStrLiteral(comm) + QLatin1Char(',') + SqlIntLiteral(Oper) + QLatin1Char(',') +
                   SqlIntLiteral(CluKey) + QLatin1Char(')')});
  } else if (Oper == HstOpChange) {
    RunQueryLines(q, false,
                  {QStringLiteral("UPDATE EngHst SET CauCode=") + SqlIntLiteral(cau) + QStringLiteral(", Comm=") + SqlStrLiteral(comm) +
                   QStringLiteral(" WHERE HstKey=") + SqlIntLiteral(rowKey)});
  } else {
    RunQueryLines(q, false, {QStringLiteral("SELECT EngResetStatus(") + SqlIntLiteral(FLastKey) + QLatin1Char(')')});
  }
  q->Close();
  // Brings in the new rows and, through AfterReopen, refreshes the stored state and the buttons.
  Reopen();
  if (TDataSet* now = GetDataSet(); now && now->Active()) {
    // A change returns to the edited row; the other operations end on the newest one.
    if (Oper == HstOpChange) now->Locate(QStringLiteral("HstKey"), Variant(rowKey), 0);
    else now->Last();
  }
  // Read by ShowStateOperations once the window has closed.
  Changed = true;
  DoDataChanged();
  return true;
}

bool TGridHstOper::ExecuteAction(int Action) {
  if (Action == actChange) return RunOperation(HstOpChange);
  if (Action == actView) return RunOperation(HstOpView);
  // Deleting means rolling back the last operation, not removing the selected row.
  if (Action == actDelete) return RunOperation(HstOpRollBack);
  return TGridToolBar::ExecuteAction(Action);
}

// Falls back to view when change is hidden or disabled, so a double click still opens the row.
int TGridHstOper::GetDblClickAction() {
  return BtnChange->isVisible() && BtnChange->isEnabled() ? actChange : actView;
}

// A non-zero CluKey opens the key's history, otherwise the object's. Keys, mode and actions are
// set before the window is shown, and the result tells the caller whether to refresh.
bool ShowStateOperations(int CluKey, int ObjCode, const TActionSet& Actions, QWidget* Parent) {
  TGridHstOper list(Parent);
  // Makes the list a window of its own; with a parent it would otherwise be a child widget inside
  // it.
  list.setWindowFlag(Qt::Dialog);
  list.CluKey = CluKey;
  list.ObjCode = ObjCode;
  list.SetMode(CluKey ? 1 : 0);
  list.SetActions(Actions);
  list.ShowModal();
  return list.Changed;
}
