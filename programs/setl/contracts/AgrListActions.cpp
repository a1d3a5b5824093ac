// The actions of the contract list on its marked flat contracts: signing, suspension and the
// roll-back of the last step, each stopped while another session locks a contract of the kind.
#include "AgrBillGen.h"
#include "AgrChangeState.h"
#include "AgrExchange.h"
#include "AgrFile.h"
#include "AgrRights.h"
#include "AgrSign.h"
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrResignTemplate.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilPlace.h"
#include "BillAccrual.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldRec.h"
#include "Firm.h"
#include "FormChgAgrState.h"
#include "FormAgrImport.h"
#include "FormGenBillPar.h"
#include "FldEdit.h"
#include "FormString.h"
#include "GridBilByAgh.h"
#include "GridMessage.h"
#include "GridAgr.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "XLReportPoints.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The dialog is made once per run and keeps its date, cause and note between uses.
TFormAgrChgState* StateDialog() {
  // QPointer turns null if the form is destroyed elsewhere, so the next call builds a new one
  // instead of using a dead pointer. The post routine deletes the form while the application
  // object is shutting down, because a widget must not outlive it; deleting a null pointer there
  // does nothing.
  static QPointer<TFormAgrChgState> form;
  if (!form) {
    form = new TFormAgrChgState(nullptr);
    form->ENewDate->SetDate(TDateTime::Today());
    qAddPostRoutine([] { delete form.data(); });
  }
  return form;
}

bool AskState(int Operation) {
  // One form serves signing (0), suspension (2) and re-signing (4), so the operation is set before
  // each showing. The callers read the date, cause and note back through StateDialog() once this
  // returns true.
  TFormAgrChgState* f = StateDialog();
  f->SetOperation(Operation);
  return f->ShowModal() == mrOk;
}

// The values of the last mass change, kept for the run.
const char* const kKeptFields[] = {"RecCode", "ErrFine", "CostOrder", "AgrName", "ContSchF", "ContAkt", "ContPer", "BudCode"};
// A function-local static, so the contract lists of the process share one set of values, and it is
// built at the first use. A name missing from the map means that no change has been accepted yet
// with that field.
std::map<QString, Variant>& KeptValues() {
  static std::map<QString, Variant> kept;
  return kept;
}

// Keys 3, 7 and 12 become "3,7,12" for an IN (...) list. An empty list gives an empty text, and
// "IN ()" is a syntax error in SQL, so callers make sure there is a key first.
QString KeyList(const QList<int>& Keys) {
  QStringList keys;
  for (int k : Keys) keys << SqlIntLiteral(k);
  return keys.join(QLatin1Char(','));
}

}  // namespace

// The way a property is picked. It stays empty until the first ChangeProperty installs the
// reference's own selection; a function assigned earlier is used instead, so the choice can be
// made without that window.
std::function<bool(Variant& Key, QString& Name)> TgridAgr::ChooseProperty;

// Each handler goes through RunCommand rather than calling its method directly, so new items
// should be connected the same way. The pointers kept in members let other methods show, hide or
// refill the entries later.
void TgridAgr::CreateMarkedActions() {
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nSignMarked = AddMenuItem(nUtils, "nSignMarked", QStringLiteral("Подписать отмеченные..."), 0);
  nSuspendMarked = AddMenuItem(nUtils, "nSuspendMarked", QStringLiteral("Приостановить отмеченные..."), 0);
  nRollBackMarked = AddMenuItem(nUtils, "nRollBackMarked", QStringLiteral("Откатить последнее изменение по отмеченным..."), 0);
  nResignMarked = AddMenuItem(nUtils, "nResignMarked", QStringLiteral("Переподписать отмеченные договоры согласно шаблону..."), 0);
  connect(nResignMarked, &QAction::triggered, this, [this] { RunCommand([this] { ResignMarked(); }); });
  connect(nSignMarked, &QAction::triggered, this, [this] { RunCommand([this] { SignMarked(); }); });
  connect(nSuspendMarked, &QAction::triggered, this, [this] { RunCommand([this] { SuspendMarked(); }); });
  connect(nRollBackMarked, &QAction::triggered, this, [this] { RunCommand([this] { RollBackMarked(); }); });
  // These four start hidden, and the entry of the whole "nUtils" menu is hidden further down. An
  // item is therefore reachable when both it and the menu entry are visible; the items with no
  // hiding of their own, such as the mass change, follow the menu alone.
  for (QAction* a : {nSignMarked, nSuspendMarked, nRollBackMarked, nResignMarked}) a->setVisible(false);
  nUtils->addSeparator();
  nChangeMarked = AddMenuItem(nUtils, "nChangeMarked", QStringLiteral("Изменение по отмеченным..."), 0);
  connect(nChangeMarked, &QAction::triggered, this, [this] { RunCommand([this] { ChangeMarked(); }); });
  nAddProperty = AddMenuItem(nUtils, "nAddProperty", QStringLiteral("Добавить свойства по отмеченным"), 0);
  nRemoveProperty = AddMenuItem(nUtils, "nRemoveProperty", QStringLiteral("Удалить свойство по омеченным"), 0);
  connect(nAddProperty, &QAction::triggered, this, [this] { RunCommand([this] { ChangeProperty(true); }); });
  connect(nRemoveProperty, &QAction::triggered, this, [this] { RunCommand([this] { ChangeProperty(false); }); });
  nUtils->addSeparator();
  nChangeNumber = AddMenuItem(nUtils, "nChangeNumber", QStringLiteral("Изменение номера договора"), 2000);
  nChangeNumber->setVisible(false);
  connect(nChangeNumber, &QAction::triggered, this, [this] { RunCommand([this] { ChangeNumber(); }); });
  nUtils->menuAction()->setVisible(false);
  nExportFile = AddMenuItem(nUtils, "nExportFile", QStringLiteral("Экспорт"), 0);
  nExportFile->setVisible(false);
  connect(nExportFile, &QAction::triggered, this, [this] { RunCommand([this] { ExportFiles(); }); });
  nImportFile = AddMenuItem(nUtils, "nImportFile", QStringLiteral("Импорт"), 0);
  nImportFile->setVisible(false);
  connect(nImportFile, &QAction::triggered, this, [this] { RunCommand([this] { ImportFile(); }); });
  nExportZip = AddMenuItem(nUtils, "nExportZip", QStringLiteral("Экспортировать выделенные"), 0);
  nImportZip = AddMenuItem(nUtils, "nImportZip", QStringLiteral("Импорт договоров"), 0);
  nImportZip->setVisible(false);
  connect(nExportZip, &QAction::triggered, this, [this] { RunCommand([this] { ExportZip(); }); });
  connect(nImportZip, &QAction::triggered, this, [this] { RunCommand([this] { ImportZip(); }); });
  // The report and invoice menus start hidden and empty. BindReportPoint ties the first to a
  // report point, and RebuildInvoicesMenu fills the second.
  nExcel = AddMenu("nExcel", QStringLiteral("Excel отчеты"), 0);
  nExcel->menuAction()->setVisible(false);
  nInvoices = AddMenu("nInvoices", QStringLiteral("Сч.-фактуры"), 0);
  nInvoices->menuAction()->setVisible(false);
  BtnGenBill = AddButton("BtnGenBill", QStringLiteral("Ген.треб."), QStringLiteral("Сформировать платежные требования"), 0);
  BtnGenBill->setVisible(false);
  connect(BtnGenBill, &QAction::triggered, this, [this] { RunCommand([this] { GenerateBills(); }); });
}

// Has a side effect: when nothing is marked, the current row becomes marked and stays so after the
// call. Callers that may still be refused by the user and want the grid untouched must count the
// marks themselves first, as RollBackMarked and ExportZip do. A closed or empty list gives no keys
// and marks nothing.
QList<int> TgridAgr::MarkedAgrKeys() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return {};
  if (Grid->SelectedRows().Count() == 0) Grid->SelectedRows().SetCurrentRowSelected(true);
  return MarkedRowKeys(Grid, qSelect, QStringLiteral("AgrKey"));
}

// The test covers the kind of the list, not the marked keys, so a lock on an unmarked contract of
// that kind also stops the action. The callers ask after their dialog, since locks can come and go
// while the user is filling it in.
bool TgridAgr::CheckNoLocks() {
  if (!ContractsLockedByLiveSessions(QTmp.get(), FKind)) return true;
  ShowMessage(ContractsLockedMessage());
  return false;
}

int TgridAgr::SignMarked() {
  const QList<int> keys = MarkedAgrKeys();
  // The order matters: without keys no dialog opens, and a cancelled dialog asks nothing about
  // locks. The keys are already copied here, so the set to sign is the one marked when the command
  // started.
  if (keys.isEmpty() || !AskState(0) || !CheckNoLocks()) return 0;
  TFormAgrChgState* f = StateDialog();
  // The work table must exist before contracts are added and is dropped on both ways out. The
  // exception is rethrown after the drop, so the caller still learns of the failure.
  TAgrSign sign(qSelect->DatabaseName());
  sign.CreateTable();
  sign.Date = f->ENewDate->Date();
  sign.CauCode = f->CauCode();
  sign.Comm = f->EComm->text();
  int signed_ = 0;
  try {
    // Sign takes only the contracts still preliminary when it runs; the others stay as they are.
    for (int k : keys) sign.AddContract(k);
    signed_ = sign.Sign();
  } catch (...) {
    sign.DropTable();
    throw;
  }
  sign.DropTable();
  // Reopening is skipped when nothing was signed, as the rows shown have not changed through this
  // action.
  if (signed_ > 0) Reopen();
  return signed_;
}

// Suspends the marked contracts that are on guard at the moment of the query and returns how many
// changed. The state is read from the table and not from the grid, whose rows may be older than
// the data.
int TgridAgr::SuspendMarked() {
  const QList<int> keys = MarkedAgrKeys();
  if (keys.isEmpty() || !AskState(2) || !CheckNoLocks()) return 0;
  TFormAgrChgState* f = StateDialog();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  QList<int> guarded;
  // Mask 48 (0x30) cuts the two state bits out of CurStat, and 16 is state 1, on guard. CurStat 21
  // gives 21 & 48 = 16 and is taken; 37 gives 32 and is left out; a null counts as 0 and is left
  // out too.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT AgrKey FROM AgrHdr WHERE AgrKey IN (") + KeyList(keys) +
                 QStringLiteral(") AND (COALESCE(CurStat,0) & 48)=16 ORDER BY AgrKey")});
  // The keys are collected and the query closed before any change, because the loop below hands
  // the same q to ChangeContractState.
  for (q.First(); !q.Eof(); q.Next()) guarded << q.Fields(0)->AsInteger();
  q.Close();
  int done = 0;
  for (int k : guarded)
    if (ChangeContractState(&q, k, 2, f->EComm->text(), f->CauCode(), f->ENewDate->Date()) != 0) ++done;
  Reopen();
  return done;
}

int TgridAgr::RollBackMarked() {
  // Counts the current row as one when there are no marks, without marking it, so a "no" to the
  // question leaves the grid as it was. MarkedAgrKeys, which does mark that row, runs only after
  // both checks have passed.
  const int marked = Grid->SelectedRows().Count() == 0 && qSelect->Active() && !qSelect->IsEmpty() ? 1 : Grid->SelectedRows().Count();
  if (marked == 0) return 0;
  if (!AskYesNo(QStringLiteral("Вы хотите откатить последнее изменение у ") + QString::number(marked) + QStringLiteral(" договоров?"),
                QStringLiteral("Откатит последнего изменения"), true))
    return 0;
  if (!CheckNoLocks()) return 0;
  const QList<int> keys = MarkedAgrKeys();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  int done = 0;
  for (int k : keys) {
    // Lets the windows repaint between contracts during a long run. The loop walks its own copy of
    // the keys, so removing marks on the way does not disturb it.
    QCoreApplication::processEvents();
    if (RollBackLastStep(&q, k)) ++done;
    // The mark can be cleared only on the current row, hence the Locate first. It goes whether or
    // not a step was rolled back; if a call throws, the contract it failed on and those after it
    // are still marked.
    if (qSelect->Locate(QStringLiteral("AgrKey"), Variant(std::int64_t(k)), 0)) Grid->SelectedRows().SetCurrentRowSelected(false);
  }
  Reopen();
  return done;
}

// Returns false when the user cancels, leaves the number as it was or declines a duplicate. Both
// texts are trimmed, so adding blanks at the ends is no change.
bool TgridAgr::ChangeNumber() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  const int key = qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger();
  const QString old = qSelect->FieldByName(QStringLiteral("AgrNum"))->AsString().trimmed();
  QString number = old;
  if (!TFormString::InputString(QStringLiteral("Изменение номера договора"), QStringLiteral("№ договора"), actChange, true, number))
    return false;
  number = number.trimmed();
  if (number == old) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Looks for the same number on another contract, ignoring case and outer blanks: "12/a" clashes
  // with a stored "12/A ". With a kind set the search stays within it, so equal numbers in
  // different kinds do not clash.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT count(*) FROM AgrHdr WHERE AgrKey<>") + SqlIntLiteral(key) +
                 QStringLiteral(" AND upper(trim(AgrNum))=upper(") + SqlStrLiteral(number) + QLatin1Char(')') +
                 (FKind > 0 ? QStringLiteral(" AND Kind=") + SqlIntLiteral(FKind) : QString())});
  const bool taken = q.Fields(0)->AsInteger() > 0;
  q.Close();
  // A duplicate is a warning and not a ban: on a yes the update goes ahead, so AgrNum must not be
  // treated as unique.
  if (taken && !AskYesNo(QStringLiteral("Такой договор уже есть!\r\nБудем менять?"), QStringLiteral("Изменение номера договора"), false))
    return false;
  RunQueryLines(&q, false,
                {QStringLiteral("UPDATE AgrHdr SET AgrNum=") + SqlStrLiteral(number) + QStringLiteral(" WHERE AgrKey=") + SqlIntLiteral(key)});
  q.Close();
  LocateKey(Variant(std::int64_t(key)));
  Reopen();
  return true;
}

// Adds one property to, or removes it from, the objects of the marked contracts with a single
// statement. It returns false when no property is chosen or the question is declined.
bool TgridAgr::ChangeProperty(bool Add) {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  if (!ChooseProperty)
    ChooseProperty = [](Variant& Key, QString& Name) {
      TCustomRef* ref = CurrentDatabase()->RefList().FindOrCreate(kDeptPropertyRef);
      return ref && ref->SelectValue(Key, Name, false, true);
    };
  Variant prp;
  QString name;
  // A confirmed window can still bring back no key, and a null or empty one must not reach ToInt
  // and the SQL as a property code.
  if (!ChooseProperty(prp, name) || prp.IsNull() || prp.IsEmpty()) return false;
  const QList<int> keys = MarkedAgrKeys();
  const QString n = QString::number(keys.size());
  const QString question = Add ? QStringLiteral("Добавить свойство \"") + name + QStringLiteral("\" ") + n + QStringLiteral(" договору(ам)?")
                               : QStringLiteral("Убрать свойство \"") + name + QStringLiteral("\" у ") + n + QStringLiteral(" договора(ов)?");
  if (keys.isEmpty() || !AskYesNo(question, QStringLiteral("Свойство"), true)) return false;
  const QString code = SqlIntLiteral(prp.ToInt());
  // The pending terms of objects not removed from the marked contracts.
  const QString live = QStringLiteral("s.HstCode=0 AND (COALESCE(s.SqnStat,0) & 12)<>12 AND s.AgrCode IN (") + KeyList(keys) + QLatin1Char(')');
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Both statements embed the condition above, written for alias s, so AgrObjSch must keep that
  // alias in each. SqnStat 4 or 8 passes, while 12 or 28 is excluded, because both bits of 12 must
  // be set to drop a row. DISTINCT folds several terms of one object into one row, and ON CONFLICT
  // lets objects that have the property already stay as they are. The removal matches by object
  // and property, without comparing the property row's AgrCode.
  if (Add)
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) SELECT DISTINCT s.AgrCode, s.ObjCode, ") + code +
                   QStringLiteral(" FROM AgrObjSch s WHERE ") + live + QStringLiteral(" ON CONFLICT (ObjCode, PrpCode) DO NOTHING")});
  else
    RunQueryLines(&q, false,
                  {QStringLiteral("DELETE FROM AgrObjPrp p WHERE p.PrpCode=") + code +
                   QStringLiteral(" AND EXISTS (SELECT 1 FROM AgrObjSch s WHERE s.ObjCode=p.ObjCode AND ") + live + QLatin1Char(')')});
  q.Close();
  DoDataChanged();
  Reopen();
  ShowMessage(QStringLiteral("Свойства изменены!"));
  return true;
}

// The current contract serves as the pattern shown in the form; the values the user chose there
// are then written to the marked contracts. Nothing is written when the form is cancelled or
// yields no assignments.
bool TgridAgr::ChangeMarked() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  const int key = qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger();
  TAgrHRec rec(qSelect->DatabaseName());
  if (!rec.ReadByKey(Variant(std::int64_t(key)))) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  std::map<QString, Variant>& kept = KeptValues();
  for (const char* name : kKeptFields) {
    TFldRec* f = rec.FindField(QLatin1String(name));
    if (!f) continue;
    // A remembered value replaces the one read from the contract. Before the first accepted change
    // there is none: RecCode then starts from the current firm, and the other fields show the
    // current contract's values.
    if (const auto it = kept.find(QLatin1String(name)); it != kept.end()) f->SetValue(it->second);
    else if (QLatin1String(name) == QLatin1String("RecCode")) f->SetValue(Variant(std::int64_t(CurrentFirmCode())));
  }
  std::unique_ptr<TFormAgrChange> form(TChildFormAvto::CreateForRecord<TFormAgrChange>(nullptr, actChange, &rec));
  if (!form || form->ShowModal() != mrOk) return false;
  // The form turns its choices into the assignments of an UPDATE, taking the values from rec. It
  // must therefore run before the form is released, and an empty list must stop here, since "SET"
  // with nothing after it is not valid SQL.
  const QStringList set = form->SetList(rec);
  form.reset();
  if (set.isEmpty()) return false;
  // Reached only after an accepted form with something to set, so a cancelled dialog does not
  // alter the values offered next time.
  for (const char* name : kKeptFields)
    if (const TFldRec* f = rec.FindField(QLatin1String(name))) {
      Variant v;
      f->GetValue(v);
      kept[QLatin1String(name)] = v;
    }
  // The keys are taken before the marks are cleared; in the opposite order MarkedAgrKeys would
  // find no marks and return the current row alone.
  const QList<int> keys = MarkedAgrKeys();
  Grid->SelectedRows().Clear();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // One statement for the whole set, so a failure leaves none of the contracts changed.
  RunQueryLines(&q, false,
                {QStringLiteral("UPDATE AgrHdr SET ") + set.join(QLatin1Char(',')) + QStringLiteral(" WHERE AgrKey IN (") + KeyList(keys) +
                 QLatin1Char(')')});
  q.Close();
  LocateKey(Variant(std::int64_t(key)));
  Reopen();
  DoDataChanged();
  return true;
}

// Re-signs the contracts one by one with a log line for each and returns the number that
// succeeded. The user can stop between two contracts; those already processed stay re-signed.
int TgridAgr::ResignMarked() {
  if (!qSelect->Active() || qSelect->IsEmpty() || !AskState(4) || !CheckNoLocks()) return 0;
  TFormAgrChgState* f = StateDialog();
  const TDateTime date = f->ENewDate->Date();
  const int cause = f->CauCode();
  const QString comm = f->EComm->text();
  TGridMessage* log = TGridMessage::Start(QStringLiteral("Идет переподписание"), true, false, false);
  log->EClose->setVisible(false);
  log->BtnBreak->setText(QStringLiteral("Выход"));
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  int done = 0, processed = 0;
  // Counts attempts apart from successes: a contract that could not be re-signed still gets its
  // log line and still makes the list reopen at the end. A call that throws is in neither count.
  const auto one = [&](int Key) {
    QString line;
    if (ResignByTemplate(&q, Key, date, cause, comm, line)) ++done;
    ++processed;
    TGridMessage::AddLine(line);
  };
  try {
    // With several marks the loop works through them; with one or none it takes the row the cursor
    // is on.
    if (Grid->SelectedRows().Count() > 1) {
      // The marks are read again on each round and the finished row is unmarked, so the marks are
      // the list of work left. After a break the remaining contracts are still marked and the
      // command can be started again for them. The log pointer is tested first because the window
      // may be gone.
      while (Grid->SelectedRows().Count() > 0 && !(GridMessage && GridMessage->Broken)) {
        const QList<int> keys = MarkedRowKeys(Grid, qSelect, QStringLiteral("AgrKey"));
        if (keys.isEmpty()) break;
        one(keys.first());
        if (qSelect->Locate(QStringLiteral("AgrKey"), Variant(std::int64_t(keys.first())), 0))
          Grid->SelectedRows().SetCurrentRowSelected(false);
      }
    } else {
      one(qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger());
    }
    TGridMessage::AddLine(QStringLiteral("Готово"));
  } catch (...) {
    // The log is released before the exception travels on. Contracts finished earlier have already
    // changed, so the list is refreshed for them as well.
    TGridMessage::FreeLog();
    if (processed > 0) Reopen();
    throw;
  }
  TGridMessage::Finish();
  if (processed > 0) Reopen();
  return done;
}

// Collects contracts with their bill numbers, loads them into a temporary table, has the bills
// made from it and reports the outcome. It returns the number of rows that received a bill;
// contracts still preliminary are counted for the message and get none.
int TgridAgr::GenerateBills() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return 0;
  const int current = qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger();
  TAgrHRec rec(qSelect->DatabaseName());
  if (!rec.ReadByKey(Variant(std::int64_t(current)))) return 0;
  TFormGenBillPar dlg;
  TTableRec& v = dlg.Values();
  const QString number = rec.FieldByName(QStringLiteral("AgrNum"))->GetAsString().trimmed();
  // Both numbers are preset to that of the current contract. They are set in the dialog's record,
  // so the two editors have to be told to show them.
  v.FieldByName(QStringLiteral("NumReg"))->SetAsString(number);
  v.FieldByName(QStringLiteral("NumSch"))->SetAsString(number);
  dlg.ENumReg->ShowFieldValue();
  dlg.ENumSch->ShowFieldValue();
  dlg.PanelPacket->show();
  if (dlg.ShowModal() != mrOk) return 0;
  const QString numReg = v.FieldByName(QStringLiteral("NumReg"))->GetAsString().trimmed();
  const QString numTrb = v.FieldByName(QStringLiteral("NumSch"))->GetAsString().trimmed();
  bool ok = false;
  // The numbering step accepts a comma or a point and is rounded to a whole number: "2,6" becomes
  // 3. Text that is not a number gives 0.
  const double stepValue = dlg.EStep->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  const qint64 step = ok ? qint64(std::llround(stepValue)) : 0;
  // Scope 0 is the current contract, 1 the marked ones, and any other value the whole list.
  // Choosing the marked ones with a single mark or none falls back to the current contract.
  int scope = dlg.TypeSel();
  if (scope == 1 && Grid->SelectedRows().Count() <= 1) scope = 0;

  std::vector<TAgrBillRow> rows;
  int preliminary = 0;
  if (scope == 0) {
    // The two state bits are zero for a preliminary contract; any other state, such as 16 or 32,
    // gets a row.
    if ((FieldIntOf(&rec, QStringLiteral("CurStat")) & 0x30) != 0) rows.push_back({current, numReg, numTrb});
    else preliminary = 1;
  } else {
    std::vector<TAgrBillSource> sources;
    const QList<int> marked = scope == 1 ? MarkedRowKeys(Grid, qSelect, QStringLiteral("AgrKey")) : QList<int>();
    TAmbQuery s;
    s.SetDatabaseName(qSelect->DatabaseName());
    QStringList keys;
    if (scope == 1)
      for (int k : marked) keys << SqlIntLiteral(k);
    else {
      // Collecting the keys moves the cursor through the whole list, so the position is saved and
      // the controls are detached; otherwise the grid would scroll along and end on the last row.
      const TBookmark here = qSelect->GetBookmark();
      qSelect->DisableControls();
      for (qSelect->First(); !qSelect->Eof(); qSelect->Next()) keys << SqlIntLiteral(qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger());
      qSelect->GotoBookmark(here);
      qSelect->EnableControls();
    }
    if (!keys.isEmpty()) {
      // Numbers and states are read afresh from the table. SQL promises no order without ORDER BY,
      // so the rows go into a map by key and are then picked in the order of keys; a contract
      // deleted in the meantime is not found and drops out.
      RunQueryLines(&s, true, {QStringLiteral("SELECT AgrKey, AgrNum, COALESCE(CurStat,0) FROM AgrHdr WHERE AgrKey IN (") +
                                   keys.join(QLatin1Char(',')) + QLatin1Char(')')});
      std::map<int, TAgrBillSource> byKey;
      for (s.First(); !s.Eof(); s.Next())
        byKey[s.Fields(0)->AsInteger()] = {s.Fields(0)->AsInteger(), s.Fields(1)->AsString(), s.Fields(2)->AsInteger()};
      s.Close();
      // The list's order numbers the bills.
      for (const QString& k : keys)
        if (const auto it = byKey.find(k.toInt()); it != byKey.end()) sources.push_back(it->second);
    }
    rows = NumberedBillRows(sources, numReg, numTrb, step, dlg.ENumFromAgr->isChecked(), preliminary);
  }
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  int made = 0, zero = 0;
  // The helpers take the table as "#AgrMakeBill", while the SQL written here calls the same table
  // tmp_AgrMakeBill. A new statement has to use the second form.
  CreateBillListTable(&q, QStringLiteral("#AgrMakeBill"));
  try {
    // Rows are inserted 500 to a statement to keep its text bounded: 1200 rows take three, of 500,
    // 500 and 200. Both numbers are cut to 30 characters.
    for (size_t i = 0; i < rows.size(); i += 500) {
      QStringList values;
      for (size_t j = i; j < std::min(rows.size(), i + 500); ++j)
        values << QLatin1Char('(') + SqlIntLiteral(rows[j].AgrKey) + QLatin1Char(',') + SqlStrLiteral(rows[j].NumReg.left(30)) +
                      QLatin1Char(',') + SqlStrLiteral(rows[j].NumTrb.left(30)) + QLatin1Char(')');
      RunQueryLines(&q, false, {QStringLiteral("INSERT INTO tmp_AgrMakeBill (AgrKey,AgrNum,NumTrb) VALUES ") + values.join(QLatin1Char(','))});
      q.Close();
    }
    // Without rows the making is skipped, but the count below still runs and gives 0 and 0, so the
    // user gets a message even if the contracts were all preliminary. The last argument tells
    // whether this database's bill table has the CodVidOper column.
    if (!rows.empty())
      MakeMonthlyBills(&q, QStringLiteral("#AgrMakeBill"), FKind == 2, v.FieldByName(QStringLiteral("PMonth"))->GetAsInteger(),
                       v.FieldByName(QStringLiteral("PYear"))->GetAsInteger(), v.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(),
                       v.FieldByName(QStringLiteral("DateSch"))->GetAsDateTime(), dlg.EPacket->text().trimmed(),
                       ColumnExists(q.DatabaseName(), QStringLiteral("bill"), QStringLiteral("CodVidOper")));
    // A row whose KeyBill was filled in counts as a bill made; null or 0 means the contract got
    // none.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT count(*) FILTER (WHERE COALESCE(KeyBill,0)<>0), count(*) FILTER (WHERE COALESCE(KeyBill,0)=0)"
                                  " FROM tmp_AgrMakeBill")});
    made = q.Fields(0)->AsInteger();
    zero = q.Fields(1)->AsInteger();
    q.Close();
  } catch (...) {
    // Dropped here as well as on the normal way out, so a failed run leaves no table behind to
    // collide with the next one.
    DropTableQuiet(&q, QStringLiteral("tmp_AgrMakeBill"));
    throw;
  }
  DropTableQuiet(&q, QStringLiteral("tmp_AgrMakeBill"));
  LocateKey(Variant(std::int64_t(current)));
  ShowMessage(BillGenerationMessage(made, preliminary, zero));
  return made;
}

// Clearing first keeps repeated calls from piling up entries. For a kind other than 1 and 2 the
// menu is left empty, and before CreateMarkedActions has made the menu nothing happens.
void TgridAgr::RebuildInvoicesMenu() {
  if (!nInvoices) return;
  nInvoices->clear();
  if (FKind != 1 && FKind != 2) return;
  PlaceList().BuildPlaceMenu(
      nInvoices, -1, -1, nullptr,
      [this](QAction* Item) {
        if (auto* place = qobject_cast<TMenuBilItem*>(Item)) {
          // The command captures a copy of the place id and not the item, because the next rebuild
          // clears the menu and may delete its items.
          const QString id = place->PlaceId;
          RunCommand([this, id] { OpenContractBills(id); });
        }
      },
      FKind);
}

bool TgridAgr::OpenContractBills(const QString& Place) {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  TAgrHRec rec(qSelect->DatabaseName());
  if (!rec.ReadByKey(Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger())))) return false;
  ShowContractBills(PlaceList().FindPlace(Place), QStringLiteral("(по договору)"),
                    MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}), &rec);
  return true;
}

int TgridAgr::ExportFiles() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return 0;
  TAmbSqlIniFile* store = SettingsStore();
  const QString folder = store ? store->ReadString(QStringLiteral("AgrExport"), QStringLiteral("Path"), QString()) : QString();
  // Builds the name from the row the cursor is on, so its result changes as the export loop moves.
  // The ncorr column is optional in the list's query; without it the correction part is empty.
  const auto nameOf = [this] {
    return AgreementFileName(qSelect->FieldByName(QStringLiteral("AgrNum"))->AsString(),
                             qSelect->FindField(QStringLiteral("ncorr")) ? qSelect->FieldByName(QStringLiteral("ncorr"))->AsString() : QString());
  };
  QString file = nameOf();
  if (!SelectFileName(file, QStringLiteral("Экспорт"), folder.isEmpty() ? QDir::homePath() : folder, QStringLiteral("agr"),
                      QStringLiteral("(*.agr)|*.agr|"), false))
    return 0;
  // With marks, only the folder of the chosen file counts and each contract gets its own name
  // there: two marks give two files. Without marks the current contract is written to exactly the
  // file chosen.
  const QString chosen = QFileInfo(file).absolutePath();
  if (store) store->WriteString(QStringLiteral("AgrExport"), QStringLiteral("Path"), chosen);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  int written = 0;
  if (Grid->SelectedRows().Count() > 0) {
    const TBookmark here = qSelect->GetBookmark();
    for (int i = 0; i < Grid->SelectedRows().Count(); ++i) {
      qSelect->GotoBookmark(Grid->SelectedRows().Items(i));
      WriteAgreementFile(&q, qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger(), QDir(chosen).filePath(nameOf()));
      ++written;
    }
    qSelect->GotoBookmark(here);
  } else {
    WriteAgreementFile(&q, qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger(), file);
    written = 1;
  }
  ShowMessage(QStringLiteral("Сохранение прошло успешно!"));
  return written;
}

// Returns the key of the imported contract, or -1 if the choice is cancelled or the import gives
// no positive key.
int TgridAgr::ImportFile() {
  TAmbSqlIniFile* store = SettingsStore();
  const QString folder = store ? store->ReadString(QStringLiteral("AgrImport"), QStringLiteral("Path"), QString()) : QString();
  QString file;
  if (!SelectFileName(file, QStringLiteral("Импорт"), folder.isEmpty() ? QDir::homePath() : folder, QStringLiteral("agr"),
                      QStringLiteral("(*.agr)|*.agr|"), true))
    return -1;
  if (store) store->WriteString(QStringLiteral("AgrImport"), QStringLiteral("Path"), QFileInfo(file).absolutePath());
  const int key = ImportAgreementFile(2, file);
  if (key <= 0) return -1;
  LocateKey(Variant(std::int64_t(key)));
  Reopen();
  // The contract's form opens only when this list's record is a contract record, the new row can
  // be read and a hook is installed. The list is reopened afterwards because the user may have
  // edited the contract there.
  if (auto* rec = dynamic_cast<TAgrHRec*>(DataRec); rec && rec->ReadByKey(Variant(std::int64_t(key))) && ShowAgrHeadFormHook)
    ShowAgrHeadFormHook(this, actChange);
  LocateKey(Variant(std::int64_t(key)));
  Reopen();
  return key;
}

// Gives the marked keys, or with no marks those of the whole list in its order, as "3,7,12".
// Unlike MarkedAgrKeys it does not mark the current row. A closed list without marks gives an
// empty text.
QString TgridAgr::ReportKeysText() {
  QStringList keys;
  if (Grid->SelectedRows().Count() > 0) {
    for (int k : MarkedRowKeys(Grid, qSelect, QStringLiteral("AgrKey"))) keys << QString::number(k);
  } else if (qSelect->Active()) {
    const TBookmark here = qSelect->GetBookmark();
    qSelect->DisableControls();
    for (qSelect->First(); !qSelect->Eof(); qSelect->Next()) keys << QString::number(qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger());
    qSelect->GotoBookmark(here);
    qSelect->EnableControls();
  }
  return keys.join(QLatin1Char(','));
}

void TgridAgr::BindReportPoint() {
  if (!nExcel) return;
  TXLReportPointData* points = XLReportPoints();
  nExcel->menuAction()->setVisible(false);
  // Both points are released first; otherwise, after a change of kind, the menu would remain bound
  // to the point of the former one. The early returns below then leave it unbound and hidden.
  for (const char* id : {"GridAgrFirmPoint", "GridAgrFlatPoint"}) points->UnbindControl(QLatin1String(id), nExcel->menuAction());
  if (IsSelector() || (FKind != 1 && FKind != 2)) return;
  const QString point = FKind == 1 ? QStringLiteral("GridAgrFirmPoint") : QStringLiteral("GridAgrFlatPoint");
  if (!points->FindPoint(point)) return;
  points->BindControl(
      point, nExcel->menuAction(),
      [this](TXLPointControlItem*, TXLPointParamData& Params) {
        if (Params.Count() == 0) return;
        // Digits and commas the list made itself: they go into the report's text as they are.
        Params.Param(0)->Value = Variant(ReportKeysText());
        Params.Param(0)->AsText = true;
      },
      [](TXLPointControlItem* B) {
        B->BeginReport();
        B->ExecuteReport(1, QString());
        B->EndReport();
      },
      true, nullptr, true);
}

bool TgridAgr::ExportZip() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  // The count in the question mirrors what MarkedAgrKeys will return, where no marks mean the
  // current row. That call comes after the yes, so declining does not mark the row.
  const int marks = std::max(Grid->SelectedRows().Count(), 1);
  if (!AskYesNo(QStringLiteral("Экспортировать %1 договоров?").arg(marks), QStringLiteral("Экспорт"), true)) return false;
  QStringList keys;
  for (int k : MarkedAgrKeys()) keys << QString::number(k);
  const QString number = qSelect->FieldByName(QStringLiteral("AgrNum"))->AsString().trimmed();
  TAmbSqlIniFile* store = SettingsStore();
  const QString folder = store ? store->ReadString(QStringLiteral("gridAgr"), QStringLiteral("LastDir"), QString()) : QString();
  // Only the part before the first slash goes into the suggested name, "154" for contract "154/2",
  // since a slash in a file name would be read as a folder separator.
  QString file = AgreementFileName(number.section(QLatin1Char('/'), 0, 0), QString()).chopped(5) + QStringLiteral(".zip");
  if (!SelectFileName(file, QStringLiteral("Экспорт договоров"), folder.isEmpty() ? QDir::homePath() : folder, QStringLiteral("zip"),
                      QStringLiteral("Архив для экспорта (*.zip)|*.zip"), false))
    return false;
  // The folder is shared with ImportZip, and the full path lets that method suggest the same file
  // name. Both are stored before the export runs, so they are remembered even if it fails.
  if (store) {
    store->WriteString(QStringLiteral("gridAgr"), QStringLiteral("LastDir"), QFileInfo(file).absolutePath());
    store->WriteString(QStringLiteral("Main"), QStringLiteral("AgrExportPath"), file);
  }
  return ExportAgreements(file, keys.join(QLatin1Char(',')));
}

bool TgridAgr::ImportZip() {
  TAmbSqlIniFile* store = SettingsStore();
  const QString folder = store ? store->ReadString(QStringLiteral("gridAgr"), QStringLiteral("LastDir"), QString()) : QString();
  // Suggests the name of the last exported archive; the folder comes from LastDir, which an import
  // from elsewhere may have changed since.
  QString file = store ? QFileInfo(store->ReadString(QStringLiteral("Main"), QStringLiteral("AgrExportPath"), QString())).fileName() : QString();
  if (!SelectFileName(file, QStringLiteral("Импорт договоров"), folder.isEmpty() ? QDir::homePath() : folder, QStringLiteral("zip"),
                      QStringLiteral("Архив для импорта (*.zip)|*.zip"), true))
    return false;
  if (store) store->WriteString(QStringLiteral("gridAgr"), QStringLiteral("LastDir"), QFileInfo(file).absolutePath());
  // A failed import returns before the refresh, so the list and those that listen for data changes
  // are not told of anything.
  if (!ImportAgreements(file)) return false;
  Reopen();
  DoDataChanged();
  return true;
}
