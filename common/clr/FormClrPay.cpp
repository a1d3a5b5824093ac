/*
 * Divides the money of bank statement lines (BANKDORDER) into parts (rows of ClrPay) and shows one
 * part in a window. New parts come from a transfer registry (ClrPayCopyRegistry), from a prepared
 * plan (ClrPayWriteDistribution) or from the window's record (TClrPayRec::SavePart). Each of these
 * locks the statement line before comparing its amount with the parts whose Del is 0, and writes
 * the change-log row in the transaction of the insert. Refusals come back as text, empty meaning
 * success, while database errors travel as exceptions. TFormClrPay reaches SavePart through
 * InsertRecord and DeleteRecord when EditsParts is set; otherwise its base class does the saving.
 */
#include "FormClrPay.h"

#include "DisplayFormats.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "FieldGrid.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QUuid>
#include <algorithm>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// The line's key as a GUID literal; an empty text for a key that is none.
QString GuidLiteral(const QString& Id) {
  // The literal is rebuilt from the parsed value, not from the incoming text, so the SQL gets just
  // hex digits and dashes whatever Id held. Callers test the empty result to leave out a condition
  // or to compare with NULL.
  const QUuid uuid(Id.trimmed());
  return uuid.isNull() ? QString() : SqlStrLiteral(uuid.toString(QUuid::WithoutBraces)) + QStringLiteral("::uuid");
}

// First column of the first row as trimmed text. No row, a NULL and a blank value all give an
// empty text, so a caller can't tell them apart; Deleted relies on this by selecting the constant
// 1.
QString ScalarText(const QString& Database, const QStringList& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.SQL().Assign(Sql);
  RunQuery(&q, true);
  const QString value = q.Active() && !q.IsEmpty() && !q.Fields(0)->IsNull() ? q.Fields(0)->AsString().trimmed() : QString();
  q.Close();
  return value;
}

// Takes back the transaction the caller opened itself (Own); an error of the rollback is
// dropped, the one that led to it is the one to report.
void RollbackOwn(TAmbQuery& Q, bool Own) {
  // When the write joined a transaction opened further out, a rollback here would also undo that
  // caller's earlier work; the rethrown exception leaves the decision to it.
  if (!Own) return;
  try {
    RunQueryLines(&Q, false, {QStringLiteral("ROLLBACK")});
  } catch (...) {
  }
}

// Points Query at the named database, else the current one; that database (null when unknown).
TAmbDatabase* UseClrDatabase(TAmbQuery& Query, const QString& DatabaseName) {
  const QString database = DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName;
  Query.SetDatabaseName(database);
  return FindAmbDatabase(database);
}

}  // namespace

// ==== TClrPayRec ====

QString ClrPayLockAndCheck(TAmbQuery* Query, int BnkCode, const QString& ExceptId, Currency Sum) {
  // The lock and the sum are two statements on purpose: the second one starts after any wait for
  // the row is over, so it counts the parts the previous holder of the lock has committed. The
  // amount is SumDeb for a debit line (IsDeb=1) and SumCre otherwise, a NULL counting as 0.
  const QString line = SqlIntLiteral(BnkCode);
  RunQueryLines(Query, true, {QStringLiteral("SELECT CASE WHEN IsDeb=1 THEN COALESCE(SumDeb,0) ELSE COALESCE(SumCre,0) END FROM BANKDORDER WHERE code=") + line +
                               QStringLiteral(" FOR UPDATE")});
  if (Query->IsEmpty()) return QStringLiteral("Документ выписки не найден");
  const Currency total = Query->Fields(0)->AsCurrency();
  const QString other = GuidLiteral(ExceptId);
  // Cancelled parts (Del=1) stay in the table but no longer use up the line. A valid ExceptId
  // leaves out that part's stored sum, so that it isn't counted twice beside Sum.
  RunQueryLines(Query, true, {QStringLiteral("SELECT COALESCE(SUM(SumAll),0) FROM ClrPay WHERE BnkCode=") + line +
                               QStringLiteral(" AND COALESCE(Del,0)=0") + (other.isEmpty() ? QString() : QStringLiteral(" AND ID<>") + other)});
  // With a line of 1000.00 and live parts of 700.00, a Sum of 300.00 leaves 0 and passes, while
  // 350.00 leaves -50.00 and is refused as an excess of 50.00.
  const Currency rest = total - Query->Fields(0)->AsCurrency() - Sum;
  Query->Close();
  if (rest < Currency()) return QStringLiteral("Превышение остатка на ") + FormatCurr(QStringLiteral("0.00"), rest.Abs());
  return QString();
}

// IdExpr goes into the statement unquoted, so it must already be SQL, such as the result of
// GuidLiteral; UserName is plain text and is quoted here. This code writes Kind 1 for a new part
// and 3 for a cancelled one. CodeINT is 0 because the key is a GUID. In PostgreSQL localtimestamp
// is the start of the transaction, so rows logged in one transaction carry the same time.
QString ClrPayLogSql(const QString& IdExpr, int Kind, const QString& UserName) {
  return QStringLiteral("INSERT INTO AmbTablesLog(TblID,CodeGUID,CodeINT,Kind,RegDate,UserName) VALUES (") + SqlStrLiteral(QStringLiteral("ClrPay")) +
         QLatin1Char(',') + IdExpr + QStringLiteral(",0,") + SqlIntLiteral(Kind) + QStringLiteral(",localtimestamp(3),") + SqlStrLiteral(UserName) +
         QLatin1Char(')');
}

QString ClrPayCopyRegistry(int BnkCode, int HdrId, Currency& Unclear, const QString& DatabaseName) {
  Unclear = Currency();
  TAmbQuery q;
  TAmbDatabase* db = UseClrDatabase(q, DatabaseName);
  const QString user = SqlStrLiteral(db ? db->GetUserFullName() : QString());
  const QString line = SqlIntLiteral(BnkCode);
  const QString hdr = SqlIntLiteral(HdrId);
  QString refusal;
  RunInTransaction(&q, [&] {
    // The row lock makes a second copy of the same registry wait here; once the first has
    // committed, the second reads IsClr=1 and is refused, so the parts aren't inserted twice.
    RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(IsClr,0) FROM flCbTpHdr WHERE Id=") + hdr + QStringLiteral(" FOR UPDATE")});
    if (q.IsEmpty()) refusal = QStringLiteral("Реестр не найден");
    else if (q.Fields(0)->AsInteger() != 0) refusal = QStringLiteral("Реестр уже скопирован в разноску");
    if (refusal.isEmpty()) {
      // The first sum covers the whole registry, the second just the lines whose CodeCou is NULL
      // or 0. Lines of 100 (CodeCou 5), 40 (CodeCou 0) and 60 (NULL) give a total of 200 and an
      // Unclear of 100. The unclear lines are copied too, so the check below has to use the total.
      RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(SUM(SumPure),0), COALESCE(SUM(CASE WHEN COALESCE(CodeCou,0)=0 THEN SumPure END),0)"),
                               QStringLiteral("FROM flCbTpLst WHERE HdrCode=") + hdr});
      const Currency total = q.Fields(0)->AsCurrency();
      Unclear = q.Fields(1)->AsCurrency();
      // ExceptId is empty because the parts are all new. The call also locks the statement line,
      // and that lock lasts until the insert below is committed.
      refusal = ClrPayLockAndCheck(&q, BnkCode, QString(), total);
    }
    if (!refusal.isEmpty()) {
      // Unclear may already hold the registry's sum when the line turns out too small; it is
      // cleared so that a refusal reports no amount. Nothing has been written at this point.
      Unclear = Currency();
      return false;
    }
    // The condition on b.code leaves one statement row in the cross join, so each registry line
    // becomes one part. A CodeCou of NULL or 0 becomes region 100. The LEFT JOINs keep a part
    // whose line has no header or account, and COALESCE keeps one NULL piece from turning the
    // whole DocComm into NULL. SprPay is 2 here, so HasPayer is false for these parts. The log
    // insert takes its keys from RETURNING, and IsClr is set in the same transaction, so neither
    // can stand without the parts.
    RunQueryLines(&q, false,
                  {QStringLiteral("WITH ins AS (INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, Comm, Del, NotPay, KorName, KorINN, KorKPP, KorAccount,"),
                   QStringLiteral(" DocDate, DocNum, DocComm, DocSum, HdrDate, HdrAccount, SprPay, CodePay, UserName, ChgDate)"),
                   QStringLiteral(" SELECT b.code, CASE WHEN COALESCE(l.CodeCou,0)<>0 THEN l.CodeCou ELSE 100 END, l.SumPure, '', 0, 0,"),
                   QStringLiteral("  CASE WHEN COALESCE(r.DayNn,0)=0 THEN b.C_NAME ELSE l.NamePay END, b.C_INN, b.C_KPP, b.C_Account,"),
                   QStringLiteral("  b.DateReg, b.NumDoc, left(COALESCE(b.Comm,'') || ' РЕЕСТР СБЕРБАНКА ' || COALESCE(l.NamePay,'') || ' ' ||"),
                   QStringLiteral("  COALESCE(l.AddressPay,'') || ' ' || COALESCE(to_char(l.MYPay,'DD-MM-YYYY'),'') || ' ' || COALESCE(l.CbId,''), 250),"),
                   QStringLiteral("  CASE WHEN b.IsDeb=1 THEN b.SumDeb ELSE b.SumCre END, h.DateReg, a.Account, 2, l.CodePay::text, ") + user +
                       QStringLiteral(", localtimestamp(3)"),
                   QStringLiteral(" FROM flCbTpLst l JOIN flCbTpHdr r ON r.Id=l.HdrCode CROSS JOIN BANKDORDER b"),
                   QStringLiteral(" LEFT JOIN BANKHORDER h ON h.Code=b.hcode LEFT JOIN BANKACC a ON a.Id=h.AccCode"),
                   QStringLiteral(" WHERE l.HdrCode=") + hdr + QStringLiteral(" AND b.code=") + line + QStringLiteral(" ORDER BY l.Id RETURNING ID)"),
                   QStringLiteral("INSERT INTO AmbTablesLog(TblID,CodeGUID,CodeINT,Kind,RegDate,UserName) SELECT 'ClrPay', ID, 0, 1, localtimestamp(3), ") +
                       user + QStringLiteral(" FROM ins;"),
                   QStringLiteral("UPDATE flCbTpHdr SET IsClr=1 WHERE Id=") + hdr + QLatin1Char(';')});
    return true;
  });
  return refusal;
}

QString ClrPayWriteDistribution(const std::vector<TClrPayPlan>& Plan, const QString& DatabaseName) {
  // An empty plan counts as written and doesn't touch the database.
  if (Plan.empty()) return QString();
  // The plan and the lines as array literals: the server reads one text each rather than a
  // constant per part, and reaches the lines by key rather than by a scan.
  QList<int> bnk, regions;
  QStringList sums;
  for (const TClrPayPlan& p : Plan) {
    bnk << p.BnkCode;
    regions << p.Region;
    sums << SqlCurrExactLiteral(p.Sum);
  }
  const QString plan = QStringLiteral("unnest(") + SqlIntArrayLiteral(bnk) + QLatin1Char(',') + SqlIntArrayLiteral(regions) + QStringLiteral(",'{") +
                       sums.join(QLatin1Char(',')) + QStringLiteral("}'::numeric[]) p(BnkCode, Region, SumAll)");
  QList<int> codes;
  for (const TClrPayPlan& p : Plan) codes << p.BnkCode;
  // std::unique drops neighbouring duplicates only, hence the sort: 10, 7, 10 becomes 7, 10. The
  // order of locking comes from ORDER BY code in the query, not from this list.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  const QString lines = QStringLiteral("ANY(") + SqlIntArrayLiteral(codes) + QLatin1Char(')');
  TAmbQuery q;
  TAmbDatabase* db = UseClrDatabase(q, DatabaseName);
  // Inside an outer transaction BEGIN and COMMIT are left out: the parts become permanent, and the
  // locks are released, when the outer one ends.
  const bool own = !QueryInTransaction(&q);
  const QString user = SqlStrLiteral(db ? db->GetUserFullName() : QString());
  const QString userCode = SqlIntLiteral(db ? db->GetUserCode() : 0);
  try {
    // One round trip. The lines are locked in key order, so two clerks distributing overlapping
    // lines never deadlock. The check and the write follow in one statement of their own: its
    // snapshot sees every part other clerks wrote before the lines were locked, and nothing is
    // written when a line would be exceeded, so a refusal commits nothing either.
    q.AllResults = true;
    // cur holds, per line, its amount, its live parts and the planned sum; bad picks the line with
    // the largest excess. For an amount of 1000, live parts of 700 and a plan of 200 and 150, Rest
    // is -50, and both ins and upd then write nothing, for the other lines as well. With the 200
    // alone SumClr becomes 900. It is computed as Live+Plan because the parts of a statement share
    // one snapshot, so a sum over ClrPay wouldn't see the rows of ins. Parts of zero or less are
    // left out of both the check and the insert.
    RunQueryLines(&q, true,
                  {own ? QStringLiteral("BEGIN;") : QString(),
                   QStringLiteral("SELECT count(*) FROM (SELECT code FROM BANKDORDER WHERE code=") + lines + QStringLiteral(" ORDER BY code FOR UPDATE) l;"),
                   QStringLiteral("WITH p AS (SELECT * FROM ") + plan + QStringLiteral("),"),
                   // The lines are read once: the parts take the payer and document from here.
                   QStringLiteral("cur AS (SELECT b.code, b.NumDoc, CASE WHEN b.IsDeb=1 THEN COALESCE(b.SumDeb,0) ELSE COALESCE(b.SumCre,0) END AS Total,"),
                   QStringLiteral("  COALESCE((SELECT SUM(c.SumAll) FROM ClrPay c WHERE c.BnkCode=b.code AND COALESCE(c.Del,0)=0),0) AS Live, t.SumAll AS Plan,"),
                   QStringLiteral("  b.C_NAME, b.C_INN, b.C_KPP, b.C_Account, b.DateReg, CASE WHEN b.IsDeb=1 THEN b.SumDeb ELSE b.SumCre END AS DocSum, b.Comm, b.hcode"),
                   QStringLiteral("  FROM (SELECT BnkCode, SUM(CASE WHEN SumAll>0 THEN SumAll ELSE 0 END) AS SumAll FROM p GROUP BY BnkCode) t"),
                   QStringLiteral("  JOIN BANKDORDER b ON b.code=t.BnkCode AND b.code=") + lines + QStringLiteral("),"),
                   QStringLiteral("bad AS (SELECT NumDoc, Total-Live-Plan AS Rest FROM cur WHERE Total-Live-Plan<0 ORDER BY 2 LIMIT 1),"),
                   QStringLiteral("ins AS (INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, UserName, ChgDate, Del, KorName, KorINN, KorKPP, KorAccount,"),
                   QStringLiteral(" DocNum, DocDate, DocSum, DocComm, HdrAccount, HdrDate)"),
                   QStringLiteral(" SELECT p.BnkCode, p.Region, p.SumAll, ") + user +
                       QStringLiteral(", localtimestamp(3), 0, b.C_NAME, b.C_INN, b.C_KPP, b.C_Account, b.NumDoc, b.DateReg, b.DocSum, b.Comm,"),
                   QStringLiteral("  a.Account, h.DateReg"),
                   QStringLiteral(" FROM p JOIN cur b ON b.code=p.BnkCode"),
                   QStringLiteral(" LEFT JOIN BANKHORDER h ON h.Code=b.hcode LEFT JOIN BANKACC a ON a.Id=h.AccCode"),
                   QStringLiteral(" WHERE p.SumAll>0 AND NOT EXISTS (SELECT 1 FROM bad) RETURNING ID),"),
                   QStringLiteral("lg AS (INSERT INTO AmbTablesLog(TblID,CodeGUID,CodeINT,Kind,RegDate,UserName) SELECT 'ClrPay', ID, 0, 1, localtimestamp(3), ") +
                       user + QStringLiteral(" FROM ins),"),
                   QStringLiteral("upd AS (UPDATE BANKDORDER b SET LastOper=") + userCode + QStringLiteral(", SumClr=cur.Live+cur.Plan"),
                   QStringLiteral(" FROM cur WHERE b.code=cur.code AND NOT EXISTS (SELECT 1 FROM bad))"),
                   QStringLiteral("SELECT (SELECT NumDoc FROM bad) AS NumDoc, (SELECT Rest FROM bad) AS Rest;"),
                   own ? QStringLiteral("COMMIT") : QString()});
    // The first result is the count from the locking SELECT; the answer of the check is the
    // second. Without it the outcome is unknown, so the exception leads to the rollback below.
    if (!q.NextResultSet()) throw EDatabaseError(QStringLiteral("Разноска не записана"));
    // The answer is one row even when nothing was exceeded, with both columns NULL. Rest decides,
    // not NumDoc, because a refused line may have no document number.
    const bool refused = !q.IsEmpty() && !q.Fields(1)->IsNull();
    const Currency rest = refused ? q.Fields(1)->AsCurrency() : Currency();
    const QString doc = refused ? q.Fields(0)->AsString().trimmed() : QString();
    // A failed COMMIT comes after the answer.
    q.NextResultSet();
    q.Close();
    if (refused) return QStringLiteral("Превышение остатка на ") + FormatCurr(QStringLiteral("0.00"), rest.Abs()) + QStringLiteral(" (документ № ") + doc + QLatin1Char(')');
  } catch (...) {
    // After an error PostgreSQL rejects further commands until the transaction is rolled back, so
    // this comes before the exception leaves.
    RollbackOwn(q, own);
    throw;
  }
  return QString();
}

QString TClrPayRec::SavePart(int Kind) {
  // Every Kind other than actDelete is treated as an insert.
  const bool cancel = Kind == actDelete;
  const TFldRec* sumField = FindField(QStringLiteral("SumAll"));
  // A missing or NULL SumAll counts as zero and is refused on the next line, before a transaction
  // is opened.
  const Currency sum = sumField && !sumField->IsNull() ? sumField->GetAsCurrency() : Currency();
  if (!cancel && !(sum > Currency())) return QStringLiteral("Введите положительную сумму");
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName());
  TAmbDatabase* db = FindAmbDatabase(DatabaseName());
  const QString user = db ? db->GetUserFullName() : QString();
  QString refusal;
  try {
    RunInTransaction(&q, [&] {
      // Cancelling gives money back to the line, so there is no remainder to check.
      if (!cancel)
        refusal = ClrPayLockAndCheck(&q, FieldIntOf(this, QStringLiteral("BnkCode")), QString(), sum);
      if (refusal.isEmpty()) {
        // The flag holds for this one write. It is cleared right after it and again in the catch,
        // since the write may leave by an exception and the record lives on in the window.
        StampChanges = true;
        if (cancel) SetFieldOf(this, QStringLiteral("Del"), Variant(1));
        // The key is known before the insert, so the log row names it.
        if (!cancel && GuidLiteral(FieldTextOf(this, QStringLiteral("ID"))).isEmpty())
          SetFieldOf(this, QStringLiteral("ID"), Variant(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        // Cancelling is an update, not a DELETE: the row stays with Del=1, which takes it out of
        // the sums of live parts.
        const bool written = cancel ? UpdateRaising() : InsertRaising();
        StampChanges = false;
        if (!written) refusal = QStringLiteral("Разноска не записана");
      }
      if (!refusal.isEmpty()) return false;
      // The log row shares the transaction with the part, so a failure here undoes the part as
      // well. Kind 3 is what Deleted looks for when the part is opened again.
      RunQueryLines(&q, false, {ClrPayLogSql(GuidLiteral(FieldTextOf(this, QStringLiteral("ID"))), cancel ? 3 : 1, user)});
      return true;
    });
  } catch (...) {
    StampChanges = false;
    throw;
  }
  return refusal;
}

TClrPayRec::TClrPayRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("ClrPay"));
  Reopen();
  SetKeyFields(QStringLiteral("ID"), QString());
}

bool TClrPayRec::Deleted() {
  const QString key = GuidLiteral(FieldTextOf(this, QStringLiteral("ID")));
  // A part that has no key yet can't be in the log, so no query is run.
  if (key.isEmpty()) return false;
  return !ScalarText(DatabaseName(), {QStringLiteral("SELECT 1 FROM AmbTablesLog WHERE upper(TblID)=upper(") + SqlStrLiteral(RecName()) +
                                          QStringLiteral(") AND CodeGUID=") + key + QStringLiteral(" AND Kind=3 LIMIT 1")})
              .isEmpty();
}

// ==== TGridClrPayReceive ====

TGridClrPayReceive::TGridClrPayReceive(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridClrPayReceive"));
  setWindowTitle(QStringLiteral("Приемка"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ClrPayReceive");
  KeyFields = QStringLiteral("ID");
  ButtonBar->setVisible(false);
  // The page offers no commands and keeps the viewing right alone; GetPageActions of the window
  // gives the same set when the page is opened.
  SetActions(TActionSet());
  SetRights(MakeActionSet({actView}));
}

void TGridClrPayReceive::GetColumns(QStringList& List) {
  // The middle piece is a field of the query, so BuildQuery has to go on selecting RegDate and
  // Packet.
  List << QStringLiteral("Дата;RegDate;20") << QStringLiteral("Пакет;Packet;30");
}

void TGridClrPayReceive::BuildQuery() {
  TGridToolBar::BuildQuery();
  Variant key;
  GetMasterKey(key);
  const QString line = GuidLiteral(key.IsNull() ? QString() : key.ToString());
  // Without a usable master key the condition is PayCode=NULL, which is true for no row: the grid
  // opens empty but still has its columns. The text replaces whatever the base class has put into
  // the query.
  qSelect->SQL().Assign({QStringLiteral("SELECT ID, RegDate, Packet"), QStringLiteral("FROM ClrPayReceive"),
                         QStringLiteral("WHERE PayCode=") + (line.isEmpty() ? QStringLiteral("NULL") : line),
                         QStringLiteral("ORDER BY RegDate DESC")});
}

// ==== TSendPay ====

TSendPay::TSendPay(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("_TSendPay"));
  setWindowTitle(QStringLiteral("Отправка"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ClrPaySend");
  KeyFields = QStringLiteral("ID");
  // Sorting is named both as an action and as a right, unlike in TGridClrPayReceive, which has
  // neither.
  SetActions(MakeActionSet({actSort}));
  SetRights(MakeActionSet({actView, actSort}));
}

void TSendPay::GetColumns(QStringList& List) { List << QStringLiteral("Дата;RegDate;20") << QStringLiteral("Пакет;Packet;30"); }

void TSendPay::BuildQuery() {
  TGridToolBar::BuildQuery();
  Variant key;
  GetMasterKey(key);
  const QString part = GuidLiteral(key.IsNull() ? QString() : key.ToString());
  // As in TGridClrPayReceive, a missing key turns into NULL and gives an empty list, not the
  // packets of other parts.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ClrPaySend"), QStringLiteral("WHERE PayCode=") + (part.isEmpty() ? QStringLiteral("NULL") : part),
                         QStringLiteral("ORDER BY RegDate DESC")});
}

// ==== TFormClrPay ====

TFormClass TFormClrPay::PaysPageClass;
// The constructor reads these statics for the tabs, the first page and NoModeCheck, while
// GetPageFormClass and TypesPart read them at each call. Set them before a window is created; a
// later change would leave an open window's tabs at odds with its page classes.
bool TFormClrPay::EditsParts = false;
bool TFormClrPay::ShowsSending = false;
std::function<bool(TFldsRec* Part)> TFormClrPay::ChooseRegion;

TFormClrPay::TFormClrPay(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormClrPay"));
  DesignCaption = QStringLiteral("Разноска");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  TFieldGrid g{PMain, new QGridLayout(PMain)};
  EHdrDate = g.Add<TFldEdit>(QStringLiteral("Выписка"), "EHdrDate", "HdrDate");
  EHdrAccount = g.Add<TFldEdit>(QStringLiteral("Р\\Счет"), "EHdrAccount", "HdrAccount");
  EDocNum = g.Add<TFldEdit>(QStringLiteral("Документ"), "EDocNum", "DocNum");
  EDocDate = g.Add<TFldEdit>(QStringLiteral("Дата док."), "EDocDate", "DocDate");
  EDocSum = g.Add<TFldEdit>(QStringLiteral("Сумма док."), "EDocSum", "DocSum");
  EDocComm = g.Add<TFldEdit>(QStringLiteral("Основание"), "EDocComm", "DocComm");
  EKorName = g.Add<TFldEdit>(QStringLiteral("Корреспондент"), "EKorName", "KorName");
  EKorINN = g.Add<TFldEdit>(QStringLiteral("ИНН"), "EKorINN", "KorINN");
  EKorKPP = g.Add<TFldEdit>(QStringLiteral("КПП"), "EKorKPP", "KorKPP");
  EKorAccount = g.Add<TFldEdit>(QStringLiteral("Р/Счет"), "EKorAccount", "KorAccount");
  ESumAll = g.Add<TFldEdit>(QStringLiteral("Сумма"), "ESumAll", "SumAll");


  ERegion = new QLineEdit(PMain);
  ERegion->setObjectName(QStringLiteral("ERegion"));
  ERegion->setReadOnly(true);
  ERegion->setMaximumWidth(50);
  LRegionName = new QLabel(PMain);
  LRegionName->setObjectName(QStringLiteral("LRegionName"));
  BtnRegionList = new QPushButton(QStringLiteral("Перечень"), PMain);
  BtnRegionList->setObjectName(QStringLiteral("BtnRegionList"));
  BtnRegionList->setToolTip(QStringLiteral("Подобрать район по переченю"));
  {
    auto* box = new QWidget(PMain);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(ERegion);
    h->addWidget(LRegionName, 1);
    h->addWidget(BtnRegionList);
    auto* label = new QLabel(QStringLiteral("Район"), PMain);
    label->setBuddy(ERegion);
    g.Grid->addWidget(label, g.Row, 0);
    g.Grid->addWidget(box, g.Row, 1);
    // This row is put into the grid by hand, so the counter is moved by hand too; otherwise the
    // payer's row would land in the same cells.
    ++g.Row;
  }
  connect(BtnRegionList, &QPushButton::clicked, this, [this] { BtnRegionListClick(); });
  // textEdited fires for the user's typing but not for setText, so ShowRegion can fill the field
  // without writing to the record or marking it modified.
  connect(ERegion, &QLineEdit::textEdited, this, [this](const QString& Text) { RegionEdited(Text); });
  EPayer = new QLineEdit(PMain);
  EPayer->setObjectName(QStringLiteral("EPayer"));
  EPayer->setReadOnly(true);
  BtnPayer = new QPushButton(QStringLiteral("..."), PMain);
  BtnPayer->setObjectName(QStringLiteral("BtnPayer"));
  BtnPayer->setMaximumWidth(30);
  {
    auto* box = new QWidget(PMain);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(EPayer, 1);
    h->addWidget(BtnPayer);
    g.Grid->addWidget(new QLabel(QStringLiteral("Плательщик"), PMain), g.Row, 0);
    g.Grid->addWidget(box, g.Row, 1);
    ++g.Row;
  }
  connect(BtnPayer, &QPushButton::clicked, this, [this] { BtnPayerClick(); });
  EComm = g.Add<TFldEdit>(QStringLiteral("Комментарий"), "EComm", "Comm");
  EUserName = g.Add<TFldEdit>(QStringLiteral("Пользователь"), "EUserName", "UserName");
  EChgDate = g.Add<TFldEdit>(QStringLiteral("Последнее изменение"), "EChgDate", "ChgDate");
  g.Grid->setColumnStretch(1, 1);
  AddControl(PMain, 0);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  // The order of these calls has to match PgPays, PgReceive and PgSend, which serve as page
  // indexes below. Unused pages are hidden, not left out, so the indexes stay the same in every
  // program.
  Pages->AddPage(QStringLiteral("Платежи"), QStringLiteral("PgPays"));
  Pages->AddPage(QStringLiteral("Приемка"), QStringLiteral("PgReceive"));
  Pages->AddPage(QStringLiteral("Отправка"), QStringLiteral("PgSend"));
  Pages->setTabVisible(PgPays, bool(PaysPageClass));
  Pages->setTabVisible(PgReceive, !ShowsSending);
  Pages->setTabVisible(PgSend, ShowsSending);
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // Starts on the payments when the program has such a page, else on whichever of the two logs is
  // visible.
  Pages->setCurrentIndex(PaysPageClass ? PgPays : ShowsSending ? PgSend : PgReceive);
  // A part is written once, by OK, under the lock of its line: nothing is stored on opening.
  NoModeCheck = EditsParts;
  resize(760, 640);
}

TFormClrPay::~TFormClrPay() = default;

bool TFormClrPay::HasPayer() const {
  // Both conditions are needed: CodePay is a text whose meaning depends on SprPay. A CodePay that
  // is no number converts to 0 and so counts as no payer.
  return Record && FieldIntOf(Record, QStringLiteral("SprPay")) == 1 && FieldTextOf(Record, QStringLiteral("CodePay")).trimmed().toInt() != 0;
}

void TFormClrPay::SetPayer(int Code) {
  if (!Record) return;
  SetFieldOf(Record, QStringLiteral("SprPay"), Variant(1));
  SetFieldOf(Record, QStringLiteral("CodePay"), Variant(QString::number(Code)));
  SetModified(true);
  ShowPayer();
  // The payments page offers its commands by the payer.
  if (TAmbForm* page = GetPageForm(PgPays)) OpenPageForm(page, PgPays, GetPageRecord(PgPays), Mode);
}

void TFormClrPay::BtnPayerClick() {
  TCustomRef* ref = FirmRef();
  if (!ref) return;
  Variant key(0);
  QString text, name;
  // A closed selection window, a null key and code 0 leave the present payer as it was.
  if (!ref->SelectInWindow(key, text, nullptr, false, false, true, name) || key.IsNull() || key.ToInt() == 0) return;
  SetPayer(key.ToInt());
}

void TFormClrPay::SetRecord(TFldsRec* Rec) {
  // Known before the base applies the mode to the controls.
  auto* line = dynamic_cast<TClrPayRec*>(Rec);
  // The log is asked once per record and the answer kept, because ApplyModeToControls and
  // GetPageActions need it repeatedly. A record of another class counts as not deleted.
  FDeleted = line && line->Deleted();
  TChildFormAvto::SetRecord(Rec);
  ShowRegion();
  ShowPayer();
}

// One test for what may be typed, required and chosen in the window. DeleteRecord tests EditsParts
// alone, since cancelling a part happens outside add and copy.
bool TFormClrPay::TypesPart() { return EditsParts && ModeIn(Mode, {actAdd, actCopy}); }

// The typed number is the region at once; text that is no number keeps the previous one.
void TFormClrPay::RegionEdited(const QString& Text) {
  // Runs at each keystroke: typing 012 sets the region to 0, then 1, then 12, and looks up the
  // name each time. The field itself isn't rewritten to three digits here, which would disturb the
  // typing.
  bool ok = false;
  const int code = Text.trimmed().toInt(&ok);
  if (!Record || !ok) return;
  SetFieldOf(Record, QStringLiteral("RegionCode"), Variant(code));
  SetModified(true);
  const auto* rec = dynamic_cast<TTableRec*>(Record);
  LRegionName->setText(ScalarText(rec ? rec->DatabaseName() : CurrentDatabaseName(),
                                  {QStringLiteral("SELECT Name FROM ClrRegion WHERE Code=") + SqlIntLiteral(code)}));
}

bool TFormClrPay::WritePart(TFldsRec* Rec, int Kind) {
  // The static_cast relies on InsertRecord and DeleteRecord having tested the class first; a new
  // caller must do the same.
  const QString refusal = static_cast<TClrPayRec*>(Rec)->SavePart(Kind);
  if (refusal.isEmpty()) return true;
  ESumAll->setFocus();
  ShowMessage(refusal);
  return false;
}

bool TFormClrPay::InsertRecord(TFldsRec* Rec) {
  // A program that doesn't write parts, or a record of another class, takes the base class's way,
  // without the remainder check of SavePart.
  if (!EditsParts || !dynamic_cast<TClrPayRec*>(Rec)) return TChildFormAvto::InsertRecord(Rec);
  return WritePart(Rec, actAdd);
}

bool TFormClrPay::DeleteRecord(TFldsRec* Rec) {
  if (!EditsParts || !dynamic_cast<TClrPayRec*>(Rec)) return TChildFormAvto::DeleteRecord(Rec);
  return WritePart(Rec, actDelete);
}

void TFormClrPay::BtnRegionListClick() {
  // Calling an unset std::function throws, so ChooseRegion is tested before use.
  if (!ChooseRegion || !Record || !TypesPart()) return;
  if (!ChooseRegion(Record)) return;
  SetModified(true);
  ShowRegion();
}

void TFormClrPay::ShowRegion() {
  ERegion->clear();
  LRegionName->clear();
  if (!Record) return;
  const TFldRec* f = Record->FindField(QStringLiteral("RegionCode"));
  // A NULL region leaves both fields blank, so that it doesn't look like region 000.
  if (!f || f->IsNull()) return;
  const int code = f->GetAsInteger();
  // Pads to three digits: 7 shows as 007, while a longer code such as 1234 stays whole.
  ERegion->setText(QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0')));
  const auto* rec = dynamic_cast<TTableRec*>(Record);
  LRegionName->setText(ScalarText(rec ? rec->DatabaseName() : CurrentDatabaseName(),
                                  {QStringLiteral("SELECT Name FROM ClrRegion WHERE Code=") + SqlIntLiteral(code)}));
}

void TFormClrPay::ShowPayer() {
  EPayer->clear();
  // HasPayer is false without a record too, so Record can be used from here on.
  if (!HasPayer()) return;
  const auto* rec = dynamic_cast<TTableRec*>(Record);
  const QString code = FieldTextOf(Record, QStringLiteral("CodePay")).trimmed();
  EPayer->setText(ScalarText(rec ? rec->DatabaseName() : CurrentDatabaseName(),
                             {QStringLiteral("SELECT Name FROM AllRef WHERE CodeSpr=1 AND Code=") + SqlIntLiteral(code.toInt())}));
}

void TFormClrPay::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Everything is closed first and then reopened for a typed part, after the base class has
  // applied the mode. As this runs again when the mode changes, fields opened for typing are
  // closed once it is over.
  for (TFldEdit* e : {EHdrDate, EHdrAccount, EDocNum, EDocDate, EDocSum, EDocComm, EKorName, EKorINN, EKorKPP, EKorAccount, ESumAll, EComm,
                      EUserName, EChgDate})
    e->setReadOnly(true);
  if (TypesPart())
    for (TFldEdit* e : {EKorName, EKorINN, EKorKPP, EKorAccount, ESumAll, EComm}) e->setReadOnly(false);
  // A typed part goes to a payer by name, with its sum, to its region.
  for (TFldEdit* e : {EKorName, ESumAll}) e->Required = TypesPart();
  ERegion->setReadOnly(!TypesPart());
  BtnRegionList->setVisible(bool(ChooseRegion));
  BtnRegionList->setEnabled(TypesPart());
  // The payer follows the edit mode and not TypesPart, so it can also be changed on a stored part,
  // unless that part is deleted.
  BtnPayer->setEnabled(IsEditMode(Mode) && !FDeleted);
}

bool TFormClrPay::CheckMandatoryInput() {
  if (!TChildFormAvto::CheckMandatoryInput()) return false;
  // The region sits in a plain QLineEdit without the Required mark of TFldEdit, so it is checked
  // here, on the record's value: it must be above 0.
  if (!TypesPart() || FieldIntOf(Record, QStringLiteral("RegionCode")) > 0) return true;
  ERegion->setFocus();
  ShowControlMessage(QStringLiteral("Обязательный ввод!"), ERegion);
  return false;
}

TFormClass TFormClrPay::GetPageFormClass(int Index) {
  switch (Index) {
    case PgPays: return PaysPageClass;
    // A hidden log page gets an empty class, matching the tab visibility set in the constructor.
    case PgReceive: return ShowsSending ? TFormClass() : TFormClass::Of<TGridClrPayReceive>();
    case PgSend: return ShowsSending ? TFormClass::Of<TSendPay>() : TFormClass();
    default: return TChildFormAvto::GetPageFormClass(Index);
  }
}

bool TFormClrPay::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  // The base class's answer is returned unchanged; what follows narrows the set of actions only.
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == PgReceive) {
    Result = MakeActionSet({actView});
  } else if (Index == PgSend) {
    // Viewed only: the right to look, sorting the one action.
    Result = MakeActionSet({actView, actSort});
  } else if (Index == PgPays && (FDeleted || !HasPayer())) {
    // Removes three actions and leaves the others as the base class gave them, so payments already
    // entered can still be looked at where it allows that.
    for (int a : {int(actAdd), int(actChange), int(actCopy)}) Result.reset(size_t(a));
  }
  return editing;
}
