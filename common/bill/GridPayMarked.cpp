// The operations of "Утилиты" on the marked payments of the payment list.
#include "GridPay.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilRecords.h"
#include "BilSides.h"
#include "Budget.h"
#include "CorrectFirm.h"
#include "DMBmp.h"
#include "GisGmp.h"
#include "Firm.h"
#include "Flat.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormString.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WaitCursor.h"
#include "Workplace.h"

#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

// Shows the change dialog: it edits Rec, sets in Ticks which groups of fields to write, and
// returns false to give up. While no function is set, NChgSelClick does nothing.
std::function<bool(QWidget* Owner, TFldsRec* Rec, TPaysChgTicks& Ticks)> PaysChgDialogHook;

namespace {

// These two tables exist for the run of nDoPayClick: the marked payments and the invoices that
// could be settled by them.
const QString kTmpPay = QStringLiteral("tmp_TmpPay");
const QString kTmpBil = QStringLiteral("tmp_TmpBil");
const QString kCrLf = QStringLiteral("\r\n");

// With no function set, budgets count as in use.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

QString N(qint64 V) { return QString::number(V); }

// QTmp is shared by the commands here, so any result still open is closed before new statements
// run.
void Exec(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  RunQueryLines(Q, false, Lines);
}

void Open(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  RunQueryLines(Q, true, Lines);
}

// A missing field and a null both read as 0, which the callers treat as "not set".
int FieldInt(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

Currency FieldCurr(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// A field the record lacks is written as NULL, so an assignment built from it clears the column.
QString RecLiteral(TFldsRec* Rec, const QString& Name) {
  const TFldRec* f = Rec->FindField(Name);
  if (!f) return QStringLiteral("NULL");
  Variant v;
  f->GetValue(v);
  return SqlVarLiteralOrNull(v);
}

QString SkippedLine(int Skipped) {
  return Skipped == 0 ? QString() : kCrLf + QStringLiteral("Пропущено платежей, изменённых за это время: ") + N(Skipped);
}

// Argument 0 is the program itself and is passed over. One leading '/' or '-' is optional and
// letter case is ignored.
bool AmbrelSwitch() {
  const QStringList args = ProgramArguments();
  for (int i = 1; i < args.size(); ++i) {
    QString a = args.at(i).trimmed();
    if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1Char('-'))) a = a.mid(1).trimmed();
    if (a.compare(QLatin1String("Ambrel"), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// The rest of a payment as stored, locked for the rest of the transaction; false when gone.
bool LockedPayRest(TAmbQuery* Q, int Key, Currency& Rest, Currency& SumPay) {
  // The lock lasts only as long as the transaction, so call this inside RunInTransaction. With
  // sums of 1000 due, 300 allocated and 100 in sumstr, the rest is 600. Null sums count as zero.
  Open(Q, {QStringLiteral("SELECT COALESCE(sumprc,0)-COALESCE(sumpay,0)-COALESCE(sumstr,0), COALESCE(sumpay,0) FROM pay WHERE keypay=") + N(Key) +
           QStringLiteral(" FOR UPDATE")});
  // Rest and SumPay keep their old values in this case, so callers test the result first.
  if (Q->IsEmpty()) return false;
  Rest = Q->Fields(0)->AsCurrency();
  SumPay = Q->Fields(1)->AsCurrency();
  Q->Close();
  return true;
}

}  // namespace

void TGridPay::BuildUtilsMenu() {
  NUtils = new QMenu(QStringLiteral("Утилиты"), this);
  NUtils->setObjectName(QStringLiteral("NUtils"));
  nActions->addMenu(NUtils);
  // The handler is captured by copy, since the reference parameter is gone once the item is made
  // while the menu action lives on. Each command runs through RunCommand.
  auto item = [this](const char* Name, const QString& Caption, const std::function<void()>& Handler) {
    QAction* a = AddMenuItem(NUtils, Name, Caption, 0);
    connect(a, &QAction::triggered, this, [this, Handler] { RunCommand(Handler); });
    return a;
  };
  NChgSel = item("NChgSel", QStringLiteral("Изменение отмеченных..."), [this] { NChgSelClick(); });
  nDoPay = item("nDoPay", QStringLiteral("Разноска отмеченных на полную сумму"), [this] { nDoPayClick(); });
  nDelLsp = item("nDelLsp", QStringLiteral("Удаление разносок по отмеченным"), [this] { nDelLspClick(); });
  nDelSel = item("nDelSel", QStringLiteral("Удаление отмеченных"), [this] { nDelSelClick(); });
  TAmbDatabase* db = CurrentDatabase();
  // Swapping directions needs both an administrator and the command-line switch; otherwise the
  // item is not created at all.
  if (db && db->IsAdmin && AmbrelSwitch()) {
    NSwapDir = item("NSwapDir", QStringLiteral("Изменение направления у отмеченных..."), [this] { NSwapDirClick(); });
    NSwapDir->setData(2000);
  }
  // The numbers 1 and 2 are the directory kinds that BtnFirmCorrectClick compares with the SprPay
  // or SprRec value of a payment.
  NFirmCorrect = item("NFirmCorrect", QStringLiteral("Сведение юр.лиц"), [this] { BtnFirmCorrectClick(1); });
  NFlatCorrect = item("NFlatCorrect", QStringLiteral("Сведение физ.лиц"), [this] { BtnFirmCorrectClick(2); });
  nSetCOU = item("nSetCOU", QStringLiteral("Установка ЦОУ"), [this] { nSetCOUClick(); });
  // The item shows only where this program's own centre is set and is the head one.
  nSetCOU->setVisible(OwnCouNo() != 0 && OwnCouNo() == HeadCouNo());
}

void TGridPay::FormShow() {
  TGridTools::FormShow();
  // Incoming payments only, once per window.
  TBilCustomSection* section = BilSectionOrNull();
  // NGisGmp itself marks that the item was already added, so showing the window again does not add
  // a second one.
  if (NGisGmp || !section || !section->GisImportRight || GetDirection() != 0) return;
  NGisGmp = AddMenuItem(NUtils, "NGisGmp", QStringLiteral("В ГИС ГМП"), 2000);
  if (DMBmp) NGisGmp->setIcon(DMBmp->ImageList.Icon(DMBmp->GetImageIndex(51)));
  connect(NGisGmp, &QAction::triggered, this, [this] { RunCommand([this] { ExportGisGmpFile(Grid, GetDataSet(), true); }); });
}

// Returns true when it made the mark itself, so that the caller can take it away again and leave
// the user's selection as it was.
bool TGridPay::MarkCurrentIfNone() {
  if (Grid->SelectedRows().Count() > 0) return false;
  Grid->SelectedRows().SetCurrentRowSelected(true);
  return true;
}

// Runs Keep with the data set standing on each marked row, so Keep can read fields and CurrentKey
// directly. A false result removes that row's mark. The row that was current is restored whether
// the walk ends normally or by an exception.
void TGridPay::WalkMarks(const std::function<bool()>& Keep) {
  TDataSet* ds = GetDataSet();
  const TBookmark here = ds->GetBookmark();
  // The bookmarks are copied first, because Remove changes the selection while the walk is going
  // on.
  std::vector<TBookmark> marks;
  for (int i = 0; i < Grid->SelectedRows().Count(); ++i) marks.push_back(Grid->SelectedRows().Items(i));
  ds->DisableControls();
  try {
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
      ds->GotoBookmark(*it);
      if (!Keep()) Grid->SelectedRows().Remove(*it);
    }
  } catch (...) {
    ds->GotoBookmark(here);
    ds->EnableControls();
    throw;
  }
  ds->GotoBookmark(here);
  ds->EnableControls();
}

// Reopens the list around the given key and then reports the change; commands call it after their
// transactions have ended.
void TGridPay::AfterChange(const Variant& Key) {
  LocateKey(Key);
  Reopen();
  DoDataChanged();
}

// ---- change of marked ----

void TGridPay::NChgSelClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !PaysChgDialogHook) return;
  FSkipped = 0;
  const Variant current = CurrentKey();
  EnsureRecord();
  auto* rec = dynamic_cast<TTableRec*>(DataRec);
  // The current payment is read as the starting content of the dialog. Afterwards the same record
  // holds the values to be written to all marked payments.
  if (!rec || !rec->ReadByKey(current)) {
    ShowMessage(QStringLiteral("Не могу прочитать запись"));
    return;
  }
  TPaysChgTicks ticks;
  if (!PaysChgDialogHook(this, DataRec, ticks)) return;
  TBilCustomSection* section = BilSectionOrNull();
  // A tick counts only where the section or the table has the column; otherwise the UPDATE would
  // name a column that is not there.
  const bool srcFin = ticks.SrcFin && section && section->HasPaySrcFin();
  const bool crucial = ticks.Crucial && FHasCrucial;
  const bool noMarks = MarkCurrentIfNone();
  // Bookmarks and keys are gathered before the transaction, so no row lock is held while the grid
  // is walked.
  std::vector<std::pair<TBookmark, int>> rows;
  WalkMarks([&] {
    rows.push_back({ds->GetBookmark(), CurrentKey().ToInt()});
    return true;
  });
  // Everything in one transaction, on the payments as they are now: the marks follow only
  // what was committed.
  QList<TBookmark> changed;
  bool allocated = false;
  RunInTransaction(QTmp.get(), [&] {
    for (const auto& [mark, key] : rows) {
      // The direction and the allocated sum are reread under a lock rather than taken from the
      // grid, which may be out of date.
      Open(QTmp.get(), {QStringLiteral("SELECT COALESCE(FlgDir,0), COALESCE(SumPay,0) FROM pay WHERE keypay=") + N(key) + QStringLiteral(" FOR UPDATE")});
      // The payment was deleted meanwhile; it is passed over and its mark stays.
      if (QTmp->IsEmpty()) continue;
      const int dir = QTmp->Fields(0)->AsInteger();
      const bool hasAllocations = QTmp->Fields(1)->AsCurrency() != Currency();
      QTmp->Close();
      // With a change of the financial side ticked, an allocated payment is left out entirely,
      // including the other ticked fields. Without that tick, its allocations do not matter.
      if (ticks.FinCor && hasAllocations) {
        allocated = true;
        continue;
      }
      QStringList sets;
      auto assign = [&](const QString& Field) { sets << Field + QLatin1Char('=') + RecLiteral(DataRec, Field); };
      QString field;
      if (ticks.FinCor) {
        // The direction is passed in to pick the column names, so one set of edited values can go
        // to different columns from payment to payment.
        PayRecSprField(dir, true, field);
        assign(field);
        PayRecCodeField(dir, true, field);
        assign(field);
      }
      if (ticks.CargoCor) {
        DstSrcSprField(dir, true, field);
        assign(field);
        DstSrcCodeField(dir, true, field);
        assign(field);
      }
      if (ticks.CodeType) assign(QStringLiteral("CodeType"));
      if (srcFin) assign(QStringLiteral("SrcFin"));
      if (ticks.Place) assign(QStringLiteral("Place"));
      if (crucial) assign(QStringLiteral("Crucial"));
      // With nothing to assign, the SET list would be empty and the statement invalid.
      if (sets.isEmpty()) continue;
      Exec(QTmp.get(), {QStringLiteral("UPDATE Pay SET ") + sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE KeyPay=") + N(key)});
      changed << mark;
    }
    return true;
  });
  // Changed payments lose their marks, while the ones left out stay marked for the user to see.
  for (const TBookmark& m : changed) Grid->SelectedRows().Remove(m);
  if (!changed.isEmpty()) {
    ShowMessage(allocated ? QStringLiteral("Не все платежи изменены. Были разнесенные") : QStringLiteral("Операция закончена"));
    AfterChange(current);
    return;
  }
  ShowMessage(allocated ? QStringLiteral("Изменений не было. Были разнесенные") : QStringLiteral("Изменений не было"));
  // Nothing was changed, so a mark set by MarkCurrentIfNone is still there and is removed.
  if (noMarks) Grid->SelectedRows().Clear();
}

// ---- allocation on the full sum ----

void TGridPay::nDoPayClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  FSkipped = 0;
  const Variant current = CurrentKey();
  const bool budgets = BudgetsOn();
  const bool noMarks = MarkCurrentIfNone();
  TAmbQuery* q = QTmp.get();
  // This also runs while an exception is being handled, so its own errors are swallowed to let the
  // first one through.
  auto drop = [q] {
    try {
      Exec(q, {QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kTmpBil + QStringLiteral(";DROP TABLE IF EXISTS pg_temp.") + kTmpPay});
    } catch (...) {
    }
  };
  try {
    // Tables left by an earlier run in this session would make CREATE fail. The pg_temp prefix
    // keeps the drop away from ordinary tables of the same name.
    drop();
    Exec(q, {QStringLiteral("CREATE TEMP TABLE ") + kTmpPay +
                 QStringLiteral("(KeyPay INT NULL, FlgDir INT NULL, CodePay INT NULL, SprPay SMALLINT NULL, CodeRec INT NULL, SprRec SMALLINT NULL,"
                                " BudCode INT NULL, SumPrc NUMERIC(19,4) NULL, SumRest NUMERIC(19,4) NULL);"),
             QStringLiteral("CREATE TEMP TABLE ") + kTmpBil +
                 QStringLiteral("(KeyPay INT NULL, KeyBill INT NULL, DateReg TIMESTAMP(0) NULL, FlgDir INT NULL, CodePay INT NULL, SprPay SMALLINT NULL,"
                                " CodeRec INT NULL, SprRec SMALLINT NULL, SumPrc NUMERIC(19,4) NULL, SumRest NUMERIC(19,4) NULL, SumAll NUMERIC(19,4) NULL)")});
    int inserted = 0;
    WalkMarks([&] {
      // Payments whose shown rest is not above zero lose their mark and are not copied.
      if (FieldCurr(ds, "SumRest") <= Currency()) return false;
      const Currency prc = FieldCurr(ds, "SumPrc");
      // The remainder is worked out from its parts because it is compared for equality twice: with
      // the invoices' total in SQL and with the stored remainder under the lock.
      const Currency rest = prc - FieldCurr(ds, "SumPay") - FieldCurr(ds, "SumStrOrig");
      QString sql = QStringLiteral("INSERT INTO ") + kTmpPay + QStringLiteral("(KeyPay, FlgDir, CodePay, SprPay, CodeRec, SprRec, SumPrc, SumRest") +
                    (budgets ? QStringLiteral(",BudCode") : QString()) + QStringLiteral(") VALUES (") + N(CurrentKey().ToInt()) + QLatin1Char(',') +
                    N(FieldInt(ds, "FlgDir")) + QLatin1Char(',') + N(FieldInt(ds, "CodePay")) + QLatin1Char(',') + N(FieldInt(ds, "SprPay")) +
                    QLatin1Char(',') + N(FieldInt(ds, "CodeRec")) + QLatin1Char(',') + N(FieldInt(ds, "SprRec")) + QLatin1Char(',') +
                    SqlCurrLiteral(prc) + QLatin1Char(',') + SqlCurrLiteral(rest) +
                    (budgets ? QLatin1Char(',') + N(FieldInt(ds, "BudCode")) : QString()) + QLatin1Char(')');
      Exec(q, {sql});
      ++inserted;
      return true;
    });
    if (inserted == 0) {
      ShowMessage(QStringLiteral("Неразнесенных документов нет"));
    } else {
      QString cond = PlaceListCondition(QStringLiteral("Bil.place"), PlaceText);
      // The place condition may be blank, so AND is added only when there is something before it.
      auto add = [&cond](const QString& Part) { cond = cond.trimmed().isEmpty() ? Part : cond + QStringLiteral(" AND ") + Part; };
      if (budgets) add(QStringLiteral("Bil.BudCode=Pay.BudCode"));
      // Payment and invoice must share the correspondent: the payer in an incoming list, the
      // receiver in an outgoing one. A negative value means a mixed list, where each payment's
      // FlgDir picks the side. There, equal codes such as 5 and 5 give a difference of 0 and
      // match, while a null invoice code gives null and does not.
      const int dir = GetDirection();
      if (dir == 0) add(QStringLiteral("Pay.CodePay=Bil.CodePay AND Pay.SprPay=Bil.SprPay"));
      else if (dir > 0) add(QStringLiteral("Pay.CodeRec=Bil.CodeRec AND Pay.SprRec=Bil.SprRec"));
      else
        add(QStringLiteral("CASE Pay.FlgDir WHEN 0 THEN Bil.CodePay-Pay.CodePay ELSE Bil.CodeRec-Pay.CodeRec END = 0 AND "
                           "CASE Pay.FlgDir WHEN 0 THEN Bil.SprPay-Pay.SprPay ELSE Bil.SprRec-Pay.SprRec END = 0"));
      const QString rest = QStringLiteral("(COALESCE(Bil.sumprc,0)-COALESCE(Bil.sumpay,0)-COALESCE(Bil.sumstr,0))");
      const QString head = QStringLiteral("INSERT INTO ") + kTmpBil +
                           QStringLiteral("(KeyPay, KeyBill, DateReg, FlgDir, CodePay, SprPay, CodeRec, SprRec, SumPrc, SumRest) SELECT Pay.KeyPay, Bil.KeyBill,"
                                          " Bil.DateReg, Bil.FlgDir, Bil.CodePay, Bil.SprPay, Bil.CodeRec, Bil.SprRec, Bil.SumPrc, ");
      const QString from = QStringLiteral(" FROM bill Bil JOIN ") + kTmpPay + QStringLiteral(" Pay ON Pay.FlgDir=Bil.FlgDir WHERE ") + cond;
      // Candidates are collected for every payment at once. A payment of zero or more takes
      // invoices with an open remainder beyond 0.01. For a negative payment an invoice can enter
      // with its paid sum or with its open remainder. SumAll then holds the total of all the
      // candidates of a payment.
      Exec(q, {head + rest + from + QStringLiteral(" AND Pay.SumPrc>=0 AND ABS") + rest + QStringLiteral(">0.01;"),
               head + QStringLiteral("Bil.SumPay") + from + QStringLiteral(" AND Pay.SumPrc<0 AND COALESCE(Bil.sumpay,0)>0;"),
               head + rest + from + QStringLiteral(" AND Pay.SumPrc<0 AND ABS") + rest + QStringLiteral(">0.01;"),
               QStringLiteral("UPDATE ") + kTmpBil + QStringLiteral(" Dst SET SumAll=(SELECT SUM(Tmp.SumRest) FROM ") + kTmpBil +
                   QStringLiteral(" Tmp WHERE Tmp.KeyPay=Dst.KeyPay)")});
      // A payment qualifies only if all its candidates together equal its remainder. A remainder
      // of 500 with invoices of 200 and 300 is offered; a third invoice of 50 makes the total 550
      // and the payment is left out, as no subset is searched for.
      Open(q, {QStringLiteral("SELECT Bil.KeyBill, Bil.KeyPay, Bil.DateReg, Bil.SumRest, Pay.SumRest, Bil.SumPrc FROM ") + kTmpBil +
               QStringLiteral(" Bil JOIN ") + kTmpPay + QStringLiteral(" Pay ON Pay.KeyPay=Bil.KeyPay WHERE Bil.SumAll=Pay.SumRest ORDER BY Bil.DateReg, Bil.KeyBill")});
      struct TCand {
        int Bill;
        TDateTime Date;
        Currency Sum;
      };
      // QHash keeps no order, so this list remembers the order in which payments first appear,
      // which follows their earliest invoice date.
      QList<int> order;
      QHash<int, QList<TCand>> cands;
      QHash<int, Currency> payRest;
      for (q->First(); !q->Eof(); q->Next()) {
        const int pay = q->Fields(1)->AsInteger();
        // This test must come before the append, because cands[pay] creates the entry.
        if (!cands.contains(pay)) order << pay;
        cands[pay].append({q->Fields(0)->AsInteger(), q->Fields(2)->AsDateTime(), q->Fields(3)->AsCurrency()});
        payRest[pay] = q->Fields(4)->AsCurrency();
      }
      q->Close();
      if (order.isEmpty()) {
        ShowMessage(QStringLiteral("Нет документов для полной разноски"));
      } else if (AskYesNo(QStringLiteral("Можно оплатить ") + N(order.size()) + QStringLiteral(" документа(ов).") + kCrLf + QStringLiteral("Оплатить их?"),
                          QStringLiteral("Разноска"), true)) {
        int done = 0;
        for (int pay : order) {
          // Each payment is allocated whole or not at all, on the figures as they are now.
          const bool ok = RunInTransaction(q, [&] {
            Currency payNow, sumPay;
            // If the payment is gone or its remainder has changed since the candidates were
            // chosen, the choice no longer fits and the payment is counted as skipped.
            if (!LockedPayRest(q, pay, payNow, sumPay) || payNow != payRest[pay]) return false;
            // The invoices locked at once in key order, as the database's routines lock them.
            QStringList bills;
            for (const TCand& c : cands[pay]) bills << N(c.Bill);
            Open(q, {QStringLiteral("SELECT keybill, COALESCE(sumprc,0)-COALESCE(sumpay,0)-COALESCE(sumstr,0), COALESCE(sumpay,0) FROM bill WHERE keybill IN (") +
                     bills.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY keybill FOR UPDATE")});
            QHash<int, std::pair<Currency, Currency>> now;
            for (q->First(); !q->Eof(); q->Next()) now.insert(q->Fields(0)->AsInteger(), {q->Fields(1)->AsCurrency(), q->Fields(2)->AsCurrency()});
            q->Close();
            // All invoices are checked before the first allocation is written. Each must still
            // have the sum it was chosen with; for a negative payment the paid sum may match
            // instead of the remainder.
            for (const TCand& c : cands[pay]) {
              if (!now.contains(c.Bill)) return false;
              const auto [billRest, billPay] = now.value(c.Bill);
              if (billRest != c.Sum && !(payNow < Currency() && billPay == c.Sum)) return false;
            }
            for (const TCand& c : cands[pay]) {
              QStringList lines;
              AddAddListPaySql(lines, c.Bill, pay, c.Sum, c.Date);
              Exec(q, lines);
            }
            return true;
          });
          if (ok) ++done;
          else ++FSkipped;
        }
        ShowMessage(QStringLiteral("Сделана разноска для ") + N(done) + QStringLiteral(" платеж(а)ей") + SkippedLine(FSkipped));
        AfterChange(current);
      }
    }
  } catch (...) {
    drop();
    if (noMarks) Grid->SelectedRows().Clear();
    throw;
  }
  drop();
  if (noMarks) Grid->SelectedRows().Clear();
}

// Collects the keys of marked payments whose Field is zero and unmarks the rest: "SumRest" finds
// the settled ones, "SumPay" the unallocated ones. It returns false with fewer than two marks, and
// the command then ends silently. True can still come with no keys, so callers check the list.
bool TGridPay::MarkedWithZero(const char* Field, QList<int>& Keys, Variant& Current) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || Grid->SelectedRows().Count() < 2) return false;
  FSkipped = 0;
  Current = CurrentKey();
  WalkMarks([&] {
    if (FieldCurr(ds, Field) != Currency()) return false;
    Keys << CurrentKey().ToInt();
    return true;
  });
  return true;
}

// ---- removal of allocations ----

void TGridPay::nDelLspClick() {
  Variant current;
  QList<int> keys;
  if (!MarkedWithZero("SumRest", keys, current)) return;
  if (keys.isEmpty()) {
    ShowMessage(QStringLiteral("Разнесенных документов нет"));
    return;
  }
  TAmbQuery* q = QTmp.get();
  QStringList in;
  for (int k : keys) in << N(k);
  // A zero remainder does not prove that allocations exist: a payment of 100 with SumStr 100 and
  // SumPay 0 has none. The count avoids asking about nothing.
  Open(q, {QStringLiteral("SELECT count(*) FROM listpay WHERE keypay IN (") + in.join(QLatin1Char(',')) + QLatin1Char(')')});
  const int count = q->Fields(0)->AsInteger();
  q->Close();
  if (count == 0) {
    ShowMessage(QStringLiteral("Нет разносок для удаления"));
    return;
  }
  if (!AskYesNo(QStringLiteral("Можно удалить разноски у ") + N(keys.size()) + QStringLiteral(" документа(ов).") + kCrLf + QStringLiteral("Удалить их?"),
                QStringLiteral("Удаление"), true))
    return;
  for (int key : keys) {
    const bool ok = RunInTransaction(q, [&] {
      Currency rest, sumPay;
      // The remainder must still be zero under the lock; otherwise the payment has changed since
      // it was listed and is skipped.
      if (!LockedPayRest(q, key, rest, sumPay) || rest != Currency()) return false;
      // The keys are read out in full before any deletion, because the same query object then runs
      // the delete statements.
      Open(q, {QStringLiteral("SELECT keylsp FROM listpay WHERE keypay=") + N(key) + QStringLiteral(" ORDER BY keylsp")});
      QList<int> lsps;
      for (q->First(); !q->Eof(); q->Next()) lsps << q->Fields(0)->AsInteger();
      q->Close();
      for (int lsp : lsps) {
        TLspRec rec(q->DatabaseName());
        if (!rec.ReadByKey(Variant(lsp))) return false;
        QStringList lines;
        // Action 3 builds the delete statements. They run through q, so all removals for one
        // payment belong to its transaction.
        rec.BuildSql(3, lines);
        Exec(q, lines);
      }
      return true;
    });
    if (!ok) ++FSkipped;
  }
  ShowMessage(QStringLiteral("Разноски удалены") + SkippedLine(FSkipped));
  AfterChange(current);
}

// ---- removal of payments ----

void TGridPay::nDelSelClick() {
  Variant current;
  QList<int> keys;
  if (!MarkedWithZero("SumPay", keys, current)) return;
  if (keys.isEmpty()) {
    ShowMessage(QStringLiteral("Документов без разносок нет"));
    return;
  }
  if (!AskYesNo(QStringLiteral("Доступно для удаления документов: ") + N(keys.size()) + kCrLf + QStringLiteral("Удалить их?"), QStringLiteral("Удаление"), true))
    return;
  TAmbQuery* q = QTmp.get();
  int deleted = 0;
  for (int key : keys) {
    const bool ok = RunInTransaction(q, [&] {
      Currency rest, sumPay;
      // A payment that received an allocation after the list was read is not deleted.
      if (!LockedPayRest(q, key, rest, sumPay) || sumPay != Currency()) return false;
      TPayRec rec(q->DatabaseName());
      if (!rec.ReadByKey(Variant(key))) return false;
      QStringList lines;
      rec.BuildSql(3, lines);
      // AfterBuildSql gets the same list after BuildSql has filled it, so whatever it adds runs in
      // the same batch and transaction.
      rec.AfterBuildSql(3, lines);
      Exec(q, lines);
      return true;
    });
    if (ok) ++deleted;
    else ++FSkipped;
  }
  // The remaining marks may point to deleted payments, so they are cleared before the list is read
  // again.
  Grid->SelectedRows().Clear();
  ShowMessage(QStringLiteral("Удалено документов: ") + N(deleted) + SkippedLine(FSkipped));
  AfterChange(current);
}

// ---- merging correspondents ----

void TGridPay::BtnFirmCorrectClick(int Kind) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  QList<int> codes;
  // Takes the correspondent's side: the receiver of an outgoing payment, the payer of an incoming
  // one. Only codes from the directory Kind are kept, each once and without zeros.
  auto take = [&] {
    const bool out = FieldInt(ds, "FlgDir") != 0;
    const int spr = FieldInt(ds, out ? "SprRec" : "SprPay");
    const int code = FieldInt(ds, out ? "CodeRec" : "CodePay");
    if (spr == Kind && code != 0 && !codes.contains(code)) codes << code;
  };
  {
    TWaitCursor wait;
    // Without marks the current row is used directly, so there is no mark to undo afterwards.
    if (Grid->SelectedRows().Count() > 0) {
      WalkMarks([&] {
        take();
        return true;
      });
    } else if (!ds->IsEmpty()) {
      take();
    }
  }
  if (codes.isEmpty()) {
    ShowMessage(Kind == 1 ? QStringLiteral("Нет юр.лиц для сведения") : QStringLiteral("Нет физ.лиц для сведения"));
    return;
  }
  std::sort(codes.begin(), codes.end());
  QStringList list;
  for (int c : codes) list << N(c);
  const QString text = list.join(QLatin1Char(','));
  // A false result from the merge window leaves the list as it is, without rereading.
  if (!(Kind == 1 ? RunCorrectFirm(FirmRef(), text) : RunCorrectFlat(FlatRef(), text))) return;
  AfterChange(CurrentKey());
}

// ---- accounting service centre ----

int TGridPay::AskCouNo() {
  // Lines are "n - name;n": the text is offered, the number after ';' is the centre. Only a
  // listed line counts, so nothing typed can name a centre.
  const QStringList lines = CouDropDownLines(OwnCouNo(), OwnCouNo(), true, true, false);
  QStringList choices;
  // A line "3 - Name;3" is offered as "3 - Name"; the index of the chosen text leads back to the
  // line and its number 3.
  for (const QString& l : lines) choices << l.section(QLatin1Char(';'), 0, 0);
  QString value;
  if (!TFormString::InputStringFromList(QStringLiteral("Смена ЦОУ"), QStringLiteral("ЦОУ"), 2, false, &choices, value)) return 0;
  const int at = choices.indexOf(value);
  // Text that is not in the list gives 0, the same as cancelling, and nSetCOUClick stops on it.
  return at < 0 ? 0 : lines.at(at).section(QLatin1Char(';'), 1, 1).toInt();
}

void TGridPay::nSetCOUClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int cou = AskCouNo();
  if (cou == 0) return;
  const Variant current = CurrentKey();
  MarkCurrentIfNone();
  QStringList keys;
  WalkMarks([&] {
    // Payments that already have a centre are left out and lose their mark.
    if (FieldInt(ds, "Reg") != 0) return false;
    keys << N(CurrentKey().ToInt());
    return true;
  });
  if (keys.isEmpty()) {
    ShowMessage(QStringLiteral("Нечего проставлять"));
    return;
  }
  const QString k = keys.join(QLatin1Char(','));
  const QString x = N(cou);
  // A payment and its invoices take the centre together, unless one invoice is of another one.
  const QString cte = QStringLiteral("WITH Bil AS (SELECT Bil.KeyBill, Pay.KeyPay, COALESCE(Bil.Reg,0) AS RegBil FROM listpay Lsp"
                                     " JOIN bill Bil ON Bil.KeyBill=Lsp.KeyBill JOIN pay Pay ON Pay.KeyPay=Lsp.KeyPay WHERE Pay.KeyPay IN (") +
                      k + QStringLiteral(") AND COALESCE(Pay.Reg,0)=0), Other AS (SELECT DISTINCT KeyPay FROM Bil WHERE RegBil<>0 AND RegBil<>") + x +
                      QStringLiteral(") ");
  TAmbQuery* q = QTmp.get();
  RunInTransaction(q, [&] {
    // The payments are locked first, in key order, so that two users running this command on the
    // same ones wait for each other instead of deadlocking here.
    Exec(q, {QStringLiteral("SELECT keypay FROM pay WHERE keypay IN (") + k + QStringLiteral(") ORDER BY keypay FOR UPDATE")});
    // Invoices must be updated before payments: the query looks for payments with Reg still 0 and
    // would find none afterwards. For centre 3, a payment whose invoices have 0 and 3 is filled in
    // together with them; one whose invoices have 0 and 5 is in Other and stays unchanged.
    Exec(q, {cte + QStringLiteral("UPDATE bill Dst SET Reg=") + x +
                 QStringLiteral(" FROM Bil WHERE Bil.KeyBill=Dst.KeyBill AND Bil.KeyPay NOT IN (SELECT KeyPay FROM Other)")});
    // Other gives the same payments as before, since the invoices just changed now hold the chosen
    // centre. A payment without invoices is not in Other either, so it gets the centre too.
    Exec(q, {cte + QStringLiteral("UPDATE pay Dst SET Reg=") + x + QStringLiteral(" WHERE Dst.KeyPay IN (") + k +
                 QStringLiteral(") AND COALESCE(Dst.Reg,0)=0 AND Dst.KeyPay NOT IN (SELECT KeyPay FROM Other)")});
    return true;
  });
  AfterChange(current);
  ShowMessage(QStringLiteral("ЦОУ проставлено"));
}

// ---- direction swap ----

void TGridPay::NSwapDirClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  if (!AskYesNo(QStringLiteral("Изменить направление у отмеченных платежей?"), QString(), true)) return;
  const Variant current = CurrentKey();
  const bool noMarks = MarkCurrentIfNone();
  QStringList keys;
  WalkMarks([&] {
    keys << N(CurrentKey().ToInt());
    return true;
  });
  // The keys are already collected, so the automatic mark can go before the update.
  if (noMarks) Grid->SelectedRows().Clear();
  TAmbQuery* q = QTmp.get();
  // Every right-hand side is the value before the update, so the sides swap pairwise.
  RunInTransaction(q, [&] {
    // A payment with FlgDir 0, payer 5 and receiver 9 becomes FlgDir 1, payer 9 and receiver 5.
    // The source and destination sides swap likewise. Payments that have allocations are left
    // unchanged by the NOT EXISTS condition.
    Exec(q, {QStringLiteral("UPDATE pay Dst SET FlgDir=CASE COALESCE(FlgDir,0) WHEN 0 THEN 1 ELSE 0 END, SprSrc=SprDst, CodeSrc=CodeDst,"
                            " SprRec=SprPay, CodeRec=CodePay, SprDst=SprSrc, CodeDst=CodeSrc, SprPay=SprRec, CodePay=CodeRec"
                            " WHERE Dst.KeyPay IN (") +
             keys.join(QLatin1Char(',')) + QStringLiteral(") AND NOT EXISTS(SELECT * FROM listpay Lsp WHERE Lsp.KeyPay=Dst.KeyPay)")});
    return true;
  });
  LocateKey(current);
  Reopen();
}
