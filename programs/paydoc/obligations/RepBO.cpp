/*
 * Sets the lines of budget obligations against the payment orders made under them and shows the
 * result as a grouped form or as a list with overdue lines in bold. Most of the work is SQL text
 * returned by small functions, with the filter's conditions pasted in; BuildBOTables runs it in a
 * fixed order on one connection. The steps share tmp_Tmp, where obligations, lines and payments
 * are rows told apart by IsBO and NN. The grouped form reads tmp_Tmp itself, the list reads
 * tmp_Last made from it, and both windows drop the tables once their query has been prepared or
 * reopened.
 */
#include "RepBO.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridTemplate.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>

namespace {

// The names go into the SQL unquoted, so PostgreSQL folds them to lower case alike in each
// statement; a quoted use would look for a different table.
const QString kTmp = QStringLiteral("tmp_Tmp");
const QString kUved = QStringLiteral("tmp_Uved");
const QString kLast = QStringLiteral("tmp_Last");

// A statement that throws leaves the rest unexecuted, which matters because later steps read what
// earlier ones wrote. An entry is sent in one piece, so it may hold two statements, as the last
// one of BOGridLastSql does.
void Exec(TAmbQuery* Query, const QStringList& Statements) {
  for (const QString& s : Statements) {
    Query->Close();
    Query->SQL().Assign({s});
    Query->ExecSQL();
  }
}

// Swallows errors so that it can run inside a catch block without replacing the exception being
// passed on. On a lost connection there is nothing to drop, since temporary tables end with their
// session. The pg_temp prefix keeps the DROP off a permanent table of the same name.
void DropQuiet(TAmbQuery* Query, const QString& Table) {
  if (!Query || Query->IsConnectionLost()) return;
  try {
    Query->Close();
    Query->SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + Table});
    Query->ExecSQL();
  } catch (...) {
    // Tidying up: the report already says what went wrong.
  }
}

// A field that was not created (DateCnt in the grouped report) or is switched off yields an empty
// text, so callers can list the fields without testing them.
QString OnSql(TFltField* F) { return F && F->GetIsOn() ? F->GetSql() : QString(); }

TFltField* DateField(TDBFlt* Flt, const char* Field, const char* Title, const char* Key) {
  auto* f = CreateFltField(QStringLiteral("TFltDate"), Flt, nullptr, QString::fromLatin1(Field), QString(), QString::fromUtf8(Title),
                           QString::fromLatin1(Key), FltFieldCount(Flt, nullptr));
  f->ToSQL = false;
  return f;
}

QString Where(const QString& Cond) { return Cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + Cond; }

}  // namespace

// ---- notices ----

void CreateNoticeTable(TAmbQuery* Query) {
  // The drop comes first because a temporary table lasts as long as the session: one left by an
  // earlier run would make CREATE fail.
  Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kUved,
               QStringLiteral("CREATE TEMP TABLE ") + kUved +
                   QStringLiteral("(ID INT NULL, Nn SMALLINT NULL, PlpCode INT NULL, DateReg TIMESTAMP(0) NULL, CBC VARCHAR(30) NULL)"),
               QStringLiteral("CREATE INDEX ON ") + kUved + QStringLiteral("(PlpCode)")});
}

void DropNoticeTable(TAmbQuery* Query) { DropQuiet(Query, kUved); }

// DISTINCT ON keeps the first row of each PlpCode in the ORDER BY order. With notices 10 and 12
// dated 1 March and 11 undated, 12 wins: undated ones sort last and the higher id breaks the tie.
// The UPDATE copies that notice's code and sum over the payment row, NULLs included; orders
// without a notice keep their own. tmp_Uved must be freshly created, as rows already in it would
// be joined too.
void ApplyLatestNotices(TAmbQuery* Query, const QString& Table) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  // A table name cannot be a query parameter, so it is pasted into the text and its form is
  // checked first.
  if (!plain.match(Table).hasMatch()) throw EAmbError(QStringLiteral("Недопустимое имя таблицы: ") + Table);
  const QString& t = Table;
  Exec(Query, {QStringLiteral("INSERT INTO ") + kUved + QStringLiteral("(Nn,PlpCode,DateReg,ID)") +
                   QStringLiteral(" SELECT DISTINCT ON (Uv.PlpCode) 1,Uv.PlpCode,Uv.DateReg,Uv.Id FROM BankUvedoml Uv") +
                   QStringLiteral(" WHERE Uv.PlpCode IN (SELECT KeyPlp FROM ") + t + QStringLiteral(" WHERE IsBO=0)") +
                   QStringLiteral(" ORDER BY Uv.PlpCode,Uv.DateReg DESC NULLS LAST,Uv.Id DESC"),
               QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET BCCFix=Src.CBC,SumDoc=Src.SumDoc FROM ") + kUved +
                   QStringLiteral(" Uv JOIN BankUvedoml Src ON Uv.Id=Src.Id WHERE Uv.PlpCode=Dst.KeyPlp AND Dst.IsBO=0")});
}

// ---- filter ----

void TBOReportFilter::Create(TDBFlt* Flt, bool GridReport) {
  // The prefixes BO, Plp and LBO are the table aliases of the statements these conditions are
  // pasted into; an alias renamed there must be renamed here.
  DateBO = DateField(Flt, "BO.DateBO", "Дата документа БО", "FltDateBO");
  DateBOOFK = DateField(Flt, "BO.DateBOOFK", "Дата постановки на учет БО", "FltDateBOOFK");
  if (GridReport) DateCnt = DateField(Flt, "BO.DateCnt", "Дата договора", "FltDatePlp");
  DateReg = DateField(Flt, "Plp.DateReg", "Дата регистрации платежного поручения", "FltDateReg");
  DateExec = DateField(Flt, "Plp.DateExec", "Дата проведения банком", "FltDateExec");
  BoFrm = AddFltSelect(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("FltBoFrm"), QStringLiteral("Корреспондент в БО"),
                       QString(), QStringLiteral("BO.CodeCor"), kFirmRef, true);
  // Tests the code stored in plp itself. Payments are selected before ApplyLatestNotices replaces
  // their code, so an order can pass this filter and later show a different code from its notice.
  CBCP = AddCbcFilter(Flt, nullptr, QStringLiteral("plp.BCCFix"), QStringLiteral("КБК назначения в Платежном поручении"),
                      QStringLiteral("FltCBCP"));
  CBCB = AddCbcFilter(Flt, nullptr, QStringLiteral("LBO.Cbc"), QStringLiteral("КБК в бюджетном обязательстве"), QStringLiteral("FltCBCB"));
  Cou = AddCouFilter(Flt, QStringLiteral("BO.RegCode"));
  // Each step takes its own fields: none goes into the filter's WHERE as a whole.
  for (TFltField* f : {BoFrm, CBCP, CBCB, static_cast<TFltField*>(Cou)}) f->ToSQL = false;
}

// The statement using this must join both BO and LBO, since the line code filter refers to LBO;
// one line with the code is enough to select an obligation. COALESCE lets a NULL Del count as not
// deleted and a NULL IsBO as not an obligation.
QString TBOReportFilter::ObligationCondition() const {
  QString c;
  for (TFltField* f : {DateBO, DateBOOFK, DateCnt, BoFrm, CBCB}) AppendAndCond(c, OnSql(f));
  AppendAndCond(c, QStringLiteral("COALESCE(BO.Del,0)=0"));
  AppendAndCond(c, QStringLiteral("(COALESCE(BO.IsBO,0)<>0)"));
  QString cou;
  CouCondition(QString(), 0, Cou, cou, QStringLiteral("BO.RegCode"));
  AppendAndCond(c, cou);
  return c;
}

// Starts from a fixed test, so it is never empty and BOChainSql can put it straight after AND.
QString TBOReportFilter::PaymentCondition() const {
  QString c = QStringLiteral("COALESCE(Plp.FlgRemoved,0)=0");
  for (TFltField* f : {DateReg, DateExec, CBCP}) AppendAndCond(c, OnSql(f));
  return c;
}

// NextKey=KeyCnt admits only obligations that are their own current version. If 2 corrects 1, both
// rows have NextKey 2, and without the test LinesSql would join the lines of 2 twice and double
// their sums. The code filter is repeated because an obligation selected by one line would
// otherwise bring in its other lines.
QString TBOReportFilter::LineCondition() const {
  QString c = QStringLiteral("Tmp.NextKey=Tmp.KeyCnt");
  AppendAndCond(c, OnSql(CBCB));
  return c;
}

// ---- the working table ----

QStringList BOChainSql(const TBOReportFilter& Filter, bool GroupReport, bool WithBPName) {
  // tmp_Tmp holds three kinds of rows: IsBO=1 with NN=0 is an obligation, IsBO=0 (NN stays NULL) a
  // payment, and IsBO=1 with NN=1 a line, added later by LinesSql. KeyCnt is the obligation's own
  // key in the first kind and the current version's key in the other two.
  const QString T = kTmp;
  QString columns = QStringLiteral(
      "IsBO SMALLINT, NN INT, KeyCnt INT, BOCode INT, NextKey INT, NextDate TIMESTAMP(0), CntPay INT, DateCnt TIMESTAMP(0),"
      " CbcBO VARCHAR(30), SumRub NUMERIC(19,4), KeyPlp INT, DateReg TIMESTAMP(0), NumDoc INT, BCCFix VARCHAR(40), SumDoc NUMERIC(19,4)");
  if (GroupReport)
    columns += QStringLiteral(
        ", NumBO VARCHAR(40), DateBO TIMESTAMP(0), NumCnt VARCHAR(40), NumBOOFK VARCHAR(40), DateBOOFK TIMESTAMP(0),"
        " BOFrmName VARCHAR(200), BOFrmShifr VARCHAR(20), RegCode INT, NumSed VARCHAR(15), DateLastExec TIMESTAMP(0),"
        " BClasCode VARCHAR(30), FrmName VARCHAR(200), FrmShifr VARCHAR(20), FrmAccount VARCHAR(25), BPName VARCHAR(150),"
        " SummaNDS NUMERIC(19,4), Fix VARCHAR(255)");
  // In the walk below BOCode is the key of the obligation being corrected. With 2 correcting 1 and
  // 3 correcting 2, Nxt leads from 1 to 2 and from 2 to 3, so rows 1, 2 and 3 get NextKey 3. Nxt
  // is drawn from the selected set S: if the filter leaves 2 out, 1 is its own current version. If
  // 1 and 2 point at each other, the walk from 1 gives 2, then 1, and stops, so each ends as its
  // own.
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + T, QStringLiteral("CREATE TEMP TABLE ") + T + QLatin1Char('(') + columns + QLatin1Char(')')};
  // A: the selected obligations that have lines, each with its current version: the latest
  // selected correction (latest contract date, then the highest key) followed to its end, in the
  // statement that writes them. Corrections that point back at each other end at the first repeat
  // instead of looping.
  sql << QStringLiteral("INSERT INTO ") + T + QStringLiteral("(IsBO,NN,KeyCnt,NextKey,BOCode,DateCnt)") +
             QStringLiteral(" WITH RECURSIVE S AS (SELECT DISTINCT BO.KeyCnt,BO.BOCode,BO.DateCnt FROM AmbContract BO") +
             QStringLiteral(" JOIN AmbContractLst LBO ON LBO.HdrCode=BO.KeyCnt ") + Where(Filter.ObligationCondition()) + QStringLiteral("),") +
             QStringLiteral(" Nxt AS (SELECT DISTINCT ON (S.BOCode) S.BOCode AS KeyCnt,S.KeyCnt AS NextKey FROM S") +
             QStringLiteral(" WHERE COALESCE(S.BOCode,0)<>0 ORDER BY S.BOCode,S.DateCnt DESC NULLS LAST,S.KeyCnt DESC),") +
             QStringLiteral(" Walk(Start,Cur,Depth) AS (SELECT KeyCnt,NextKey,1 FROM Nxt") +
             QStringLiteral(" UNION ALL SELECT W.Start,N.NextKey,W.Depth+1 FROM Walk W JOIN Nxt N ON N.KeyCnt=W.Cur)") +
             QStringLiteral(" CYCLE Cur SET IsCycle USING Path,") +
             QStringLiteral(" Last AS (SELECT DISTINCT ON (Start) Start,Cur FROM Walk WHERE NOT IsCycle ORDER BY Start,Depth DESC)") +
             QStringLiteral(" SELECT 1,0,S.KeyCnt,CASE WHEN COALESCE(Last.Cur,0)=0 THEN S.KeyCnt ELSE Last.Cur END,S.BOCode,S.DateCnt") +
             QStringLiteral(" FROM S LEFT OUTER JOIN Last ON Last.Start=S.KeyCnt");
  // A temporary table has no statistics until it is analysed: unanalysed, the orders below were
  // read by a loop over the obligations.
  sql << QStringLiteral("ANALYZE ") + T;
  // B: payment orders of every obligation of a chain, filed under its current version (an order
  // names one obligation and each obligation has one row here, so no order comes twice).
  const QString pay = Filter.PaymentCondition();
  // Orders are joined by the version they name but stored under NextKey: one naming 1 is filed
  // under 3 if 3 is current, and so meets the lines of 3. Orders without DateSend stay out.
  if (GroupReport) {
    // The optional BPName part stands in the column list, the select list and the joins, and the
    // three must change together or the columns shift. COALESCE is needed in BCCFix because
    // joining a NULL with || makes the whole text NULL. Left joins keep orders whose payee has no
    // Firm row.
    sql << QStringLiteral("INSERT INTO ") + T +
               QStringLiteral("(IsBO,KeyCnt,KeyPlp,DateReg,NumDoc,RegCode,NumSed,BCCFix,DateLastExec,FrmName,FrmShifr,FrmAccount,") +
               (WithBPName ? QStringLiteral("BPName,") : QString()) + QStringLiteral("BClasCode,SumDoc,SummaNDS,Fix)") +
               QStringLiteral(" SELECT 0,Tmp.NextKey,Plp.KeyPlp,Plp.DateReg,Plp.NumDoc,Plp.RegCode,Plp.NumSed,") +
               QStringLiteral("COALESCE(Plp.BCCFix,'')||COALESCE(Plp.Cosgu,''),Plp.DateLastExec,Frm.Name,Frm.Shifr,Frm.Account,") +
               (WithBPName ? QStringLiteral("BP.Name,") : QString()) + QStringLiteral("Plp.BClasCode,Plp.SumDoc,Plp.SummaNDS,Plp.Fix") +
               QStringLiteral(" FROM ") + T + QStringLiteral(" Tmp JOIN plp Plp ON Plp.CntCode=Tmp.KeyCnt AND Plp.DateSend IS NOT NULL") +
               QStringLiteral(" LEFT OUTER JOIN Firm Frm ON Frm.Code=Plp.CodeRec") +
               (WithBPName ? QStringLiteral(" LEFT OUTER JOIN Firm Pay ON Pay.Code=Plp.CodePay LEFT OUTER JOIN Reference BP ON BP.Code=Pay.BPCode")
                           : QString()) +
               QStringLiteral(" WHERE Tmp.IsBO=1 AND ") + pay;
  } else {
    sql << QStringLiteral("INSERT INTO ") + T + QStringLiteral("(IsBO,KeyCnt,KeyPlp,DateReg,NumDoc,BCCFix,SumDoc)") +
               QStringLiteral(" SELECT 0,Tmp.NextKey,Plp.KeyPlp,Plp.DateReg,Plp.NumDoc,COALESCE(Plp.BCCFix,'')||COALESCE(Plp.Cosgu,''),Plp.SumDoc") +
               QStringLiteral(" FROM ") + T + QStringLiteral(" Tmp JOIN plp Plp ON Plp.CntCode=Tmp.KeyCnt AND Plp.DateSend IS NOT NULL") +
               QStringLiteral(" WHERE Tmp.IsBO=1 AND ") + pay;
  }
  // Statistics of the columns the joins that follow match on, which hash the year's rows (the
  // other columns' would cost as much again); no index: an index on the obligation key drew the
  // planner into a loop over it for every line.
  sql << QStringLiteral("ANALYZE ") + T + QStringLiteral("(IsBO,NN,KeyCnt,NextKey,KeyPlp,BCCFix)");
  return sql;
}

namespace {

// C, step 4: a payment row per line of the order's latest notice. The lines take the place of
// the order's own row: kept beside them, the order would count once more in every sum.
QString NoticeLinesSql(bool GroupReport, bool WithBPName) {
  // DELETE and INSERT are one statement: the removed rows reach the INSERT through RETURNING, and
  // the DELETE does not see the new rows, though they have IsBO=0 too. An order of 300 whose
  // notice has lines of 100 and 200 loses its row and gets two.
  const QString T = kTmp;
  // Removal and insertion share this join, so an order goes only if it has lines to replace it.
  // One whose notice has no lines keeps its row, with the code and sum ApplyLatestNotices gave it.
  const QString lines = QStringLiteral(" JOIN BankUvedomlLst UvLst ON Uv.Id=UvLst.HdrCode");
  const QString with = QStringLiteral("WITH Tmp AS (DELETE FROM ") + T + QStringLiteral(" d WHERE d.IsBO=0 AND EXISTS (SELECT 1 FROM ") + kUved +
                       QStringLiteral(" Uv") + lines + QStringLiteral(" WHERE Uv.PlpCode=d.KeyPlp) RETURNING d.*) ");
  const QString from = QStringLiteral(" FROM Tmp JOIN ") + kUved + QStringLiteral(" Uv ON Uv.PlpCode=Tmp.KeyPlp") + lines;
  if (!GroupReport)
    return with + QStringLiteral("INSERT INTO ") + T + QStringLiteral("(IsBO,KeyCnt,KeyPlp,DateReg,NumDoc,BCCFix,SumDoc)") +
           QStringLiteral(" SELECT 0,Tmp.KeyCnt,Tmp.KeyPlp,Tmp.DateReg,Tmp.NumDoc,COALESCE(UvLst.CBC,''),UvLst.SumDoc") + from;
  const QString bp = WithBPName ? QStringLiteral("BPName,") : QString();
  return with + QStringLiteral("INSERT INTO ") + T +
         QStringLiteral("(IsBO,KeyCnt,KeyPlp,DateReg,NumDoc,RegCode,NumSed,BCCFix,DateLastExec,FrmName,FrmShifr,FrmAccount,") + bp +
         QStringLiteral("BClasCode,SumDoc,SummaNDS,Fix) SELECT 0,Tmp.KeyCnt,Tmp.KeyPlp,Tmp.DateReg,Tmp.NumDoc,Tmp.RegCode,Tmp.NumSed,") +
         QStringLiteral("Tmp.BCCFix,Tmp.DateLastExec,Tmp.FrmName,Tmp.FrmShifr,Tmp.FrmAccount,") + (WithBPName ? QStringLiteral("Tmp.BPName,") : QString()) +
         QStringLiteral("UvLst.CBC,UvLst.SumDoc,0,Tmp.Fix") + from;
}

// D: the lines of the current versions by code; then the obligation rows go, whatever their
// place in the chain, so that no obligation is left behind as an empty row.
QStringList LinesSql(const TBOReportFilter& Filter) {
  // Lines with the same code and COSGU become one row: 100 and 50 give 150. Payments are matched
  // by that joined text, so two rows with one code would both claim the same payments. The INSERT
  // must precede the DELETE, as it reads the obligation rows; the DELETE spares lines (NN=1) and
  // payments (NN is NULL).
  const QString T = kTmp;
  return {QStringLiteral("INSERT INTO ") + T + QStringLiteral("(IsBO,NN,KeyCnt,CbcBO,SumRub)") +
              QStringLiteral(" SELECT 1,1,Tmp.NextKey,COALESCE(LBO.Cbc,'')||COALESCE(LBO.Cosgu,''),SUM(LBO.Year0) FROM ") + T +
              QStringLiteral(" Tmp JOIN AmbContractLst LBO ON LBO.HdrCode=Tmp.NextKey WHERE Tmp.IsBO=1 AND Tmp.NN=0 AND ") +
              Filter.LineCondition() + QStringLiteral(" GROUP BY Tmp.NextKey,COALESCE(LBO.Cbc,'')||COALESCE(LBO.Cosgu,'')"),
          QStringLiteral("DELETE FROM ") + T + QStringLiteral(" WHERE NN=0 AND IsBO=1")};
}

// LinesSql made the codes unique within an obligation, so at most one line matches a payment in
// the first UPDATE. A payment with no such line keeps NULL in CbcBO and SumRub but still gets the
// contract's number, dates and correspondent, which go by KeyCnt alone.
QStringList GroupAttributesSql() {
  const QString T = kTmp;
  return {QStringLiteral("UPDATE ") + T + QStringLiteral(" Pay SET CbcBO=Lst.CbcBO,SumRub=Lst.SumRub FROM ") + T +
              QStringLiteral(" Lst WHERE Pay.KeyCnt=Lst.KeyCnt AND Pay.BCCFix=Lst.CbcBO AND Pay.IsBO=0 AND Lst.IsBO<>0"),
          QStringLiteral("UPDATE ") + T +
              QStringLiteral(" Tmp SET NumCnt=BO.NumCnt,DateCnt=BO.DateCnt,BOFrmName=FBO.Name,BOFrmShifr=FBO.Shifr,NumBO=BO.NumBO,") +
              QStringLiteral("DateBO=BO.DateBO,NumBOOFK=BO.NumBOOFK,DateBOOFK=BO.DateBOOFK") +
              QStringLiteral(" FROM AmbContract BO LEFT OUTER JOIN Firm FBO ON FBO.Code=BO.CodeCor WHERE Tmp.KeyCnt=BO.KeyCnt")};
}

}  // namespace

// A line of 1000 with one payment of 400 gives a single row holding both. With payments of 400 and
// 300 it gives a line row with SumDoc 700 and no order fields, plus two payment rows. The MINs in
// M are used only where the count is 1 and are then the payment's own values. Payments without a
// matching line come out as rows of their own.
QStringList BOGridLastSql(bool DropLonely) {
  const QString T = kTmp;
  const QString L = kLast;
  // One statement from the lines and payments to the display rows: counting the matches into the
  // lines and taking single payments in by UPDATE and DELETE rewrote most of tmp_Tmp first. Codes
  // are matched bytewise (what equality is anyway), so that no join sorts them by the collation.
  QString rows =
      QStringLiteral("WITH Pay AS (SELECT KeyCnt,KeyPlp,DateReg,NumDoc,BCCFix,SumDoc FROM ") + T + QStringLiteral(" WHERE IsBO=0),") +
      // The payments by obligation and code, summed once; a line takes in the count and total of
      // its code, and the payment itself when it is the only one.
      QStringLiteral(" M AS (SELECT KeyCnt,BCCFix COLLATE \"C\" Code,COUNT(*) CntPay,SUM(SumDoc) SumDoc,MIN(KeyPlp) KeyPlp,") +
      QStringLiteral("MIN(DateReg) DateReg,MIN(NumDoc) NumDoc FROM Pay GROUP BY 1,2),") +
      QStringLiteral(" L AS (SELECT Lst.KeyCnt,Lst.IsBO,Lst.CbcBO,Lst.SumRub,M.CntPay,M.SumDoc,M.KeyPlp,M.DateReg,M.NumDoc FROM ") + T +
      QStringLiteral(" Lst LEFT OUTER JOIN M ON M.KeyCnt=Lst.KeyCnt AND M.Code=Lst.CbcBO WHERE Lst.IsBO<>0),") +
      QStringLiteral(" R AS (SELECT KeyCnt,IsBO,CASE WHEN CntPay=1 THEN KeyPlp END KeyPlp,CASE WHEN CntPay=1 THEN CbcBO END BCCFix,CbcBO,SumRub,") +
      QStringLiteral("SumDoc,CASE WHEN CntPay=1 THEN DateReg END DateReg,CASE WHEN CntPay=1 THEN NumDoc END NumDoc FROM L") +
      QStringLiteral(" UNION ALL SELECT Pay.KeyCnt,0,Pay.KeyPlp,Pay.BCCFix,NULL,NULL,Pay.SumDoc,Pay.DateReg,Pay.NumDoc FROM Pay") +
      QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM L WHERE L.CntPay=1 AND L.KeyCnt=Pay.KeyCnt AND L.CbcBO=Pay.BCCFix COLLATE \"C\")),") +
      // The obligations in display order (date, number and key; its other sort keys are the
      // obligation's own), so that the year's rows sort by a number instead of by its texts.
      QStringLiteral(" O AS (SELECT BO.KeyCnt,BO.NumCnt,BO.DateCnt,BO.EndDate,BO.NumBO,BO.DateBO,BO.NumBOOFK,BO.DateBOOFK,BO.CodeCor,") +
      QStringLiteral("row_number() OVER (ORDER BY BO.DateCnt NULLS FIRST,BO.NumCnt NULLS FIRST,BO.KeyCnt) Ord FROM AmbContract BO") +
      QStringLiteral(" WHERE BO.KeyCnt IN (SELECT KeyCnt FROM ") + T + QStringLiteral("))") +
      // The display order is the row number.
      QStringLiteral(" SELECT row_number() OVER (ORDER BY O.Ord,R.IsBO DESC,R.NumDoc NULLS FIRST,R.CbcBO NULLS FIRST,R.KeyPlp NULLS FIRST) Id,") +
      QStringLiteral("R.KeyCnt,R.IsBO,R.KeyPlp,R.BCCFix,R.CbcBO,O.NumCnt,O.DateCnt,O.EndDate,FBO.Name BOFrmName,") +
      QStringLiteral("O.NumBO,O.DateBO,O.NumBOOFK,O.DateBOOFK,R.SumRub,R.SumDoc,R.DateReg,R.NumDoc") +
      QStringLiteral(" FROM R JOIN O ON R.KeyCnt=O.KeyCnt LEFT OUTER JOIN Firm FBO ON FBO.Code=O.CodeCor");
  // Numbered before the lonely lines go, so that the others keep their numbers.
  if (DropLonely)
    rows = QStringLiteral("SELECT * FROM (") + rows +
           QStringLiteral(") X WHERE NOT (X.IsBO=1 AND COALESCE(X.SumDoc,0)=0 AND EXISTS (SELECT 1 FROM AmbContract BO") +
           QStringLiteral(" WHERE BO.BOCode=X.KeyCnt AND COALESCE(BO.Del,0)=0 AND COALESCE(BO.IsLong,0)<>0))");
  // DropLonely leaves gaps in Id, which gives the order of the rows and not their count. The
  // INSERT's column list is matched with the select by position, so a new column has to go in at
  // the same place in both.
  return {QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + L,
          QStringLiteral("CREATE TEMP TABLE ") + L +
              QStringLiteral("(Id INT NOT NULL, IsBO SMALLINT, KeyCnt INT, NumCnt VARCHAR(40), DateCnt TIMESTAMP(0),") +
              QStringLiteral(" NumBOOFK VARCHAR(40), DateBOOFK TIMESTAMP(0), EndDate TIMESTAMP(0), BOFrmName VARCHAR(200), NumBO VARCHAR(40),") +
              QStringLiteral(" DateBO TIMESTAMP(0), CbcBO VARCHAR(30), SumRub NUMERIC(19,4), KeyPlp INT, DateReg TIMESTAMP(0), NumDoc INT,") +
              QStringLiteral(" BCCFix VARCHAR(40), SumDoc NUMERIC(19,4))"),
          // The year's rows sort in memory; sent together, the setting holds for this statement alone.
          QStringLiteral("SET LOCAL work_mem='64MB'; INSERT INTO ") + L +
              QStringLiteral("(Id,KeyCnt,IsBO,KeyPlp,BCCFix,CbcBO,NumCnt,DateCnt,EndDate,BOFrmName,NumBO,DateBO,NumBOOFK,DateBOOFK,SumRub,SumDoc,DateReg,NumDoc) ") +
              rows};
}

// If Ids 3 and 4 belong to one obligation and Id 6 to the next, FirstId is 3, NULL, 6 and the
// running maximum, which skips NULLs, gives MinId 3, 3, 6. The very first row has a NULL LAG; IS
// DISTINCT FROM counts that as a change, where <> would yield NULL.
QString BOGridFirstRowsSql() {
  // An obligation's rows stand together in display order: its first row is where the one before
  // belongs to another, and the running maximum of those first rows gives each row its own.
  // Taken over what the removal of lonely rows left, so that an obligation whose first row went
  // still shows its texts.
  return QStringLiteral("SELECT F.*,MAX(F.FirstId) OVER (ORDER BY F.Id ROWS UNBOUNDED PRECEDING) MinId FROM (") +
         QStringLiteral("SELECT L.*,CASE WHEN LAG(L.KeyCnt) OVER (ORDER BY L.Id) IS DISTINCT FROM L.KeyCnt THEN L.Id END FirstId FROM ") + kLast +
         QStringLiteral(" L) F");
}

// Can be called whether or not the tables were made, and a failed drop does not keep the others
// from being tried.
void DropBOTables(const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  for (const QString& t : {kUved, kTmp, kLast}) DropQuiet(&q, t);
}

// The order is binding. Notices change the payments' codes before NoticeLinesSql splits them, and
// that step still needs tmp_Uved. LinesSql deletes the obligation rows through which the payments
// were found, and the last step needs its finished lines. On success the report's tables stay for
// the caller to read and drop.
void BuildBOTables(TAmbQuery* Query, const TBOReportFilter& Filter, bool GroupReport) {
  TAmbQuery q;
  // Temporary tables belong to one session, so the steps run under the same database name as the
  // query that reads them later.
  q.SetDatabaseName(Query->DatabaseName());
  try {
    const bool bp = GroupReport && ColumnExists(q.DatabaseName(), QStringLiteral("Firm"), QStringLiteral("BPCode"));
    Exec(&q, BOChainSql(Filter, GroupReport, bp));
    CreateNoticeTable(&q);
    ApplyLatestNotices(&q, kTmp);
    Exec(&q, {NoticeLinesSql(GroupReport, bp)});
    DropNoticeTable(&q);
    Exec(&q, LinesSql(Filter));
    if (GroupReport) Exec(&q, GroupAttributesSql());
    else Exec(&q, BOGridLastSql(Filter.CBCB && Filter.CBCB->GetIsOn()));
  } catch (...) {
    DropBOTables(q.DatabaseName());
    throw;
  }
}

// ==== TFormRepBOPlp ====

TFormRepBOPlp::TFormRepBOPlp(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("FormRepBOPlp"));
  setWindowTitle(QStringLiteral("Отчет по бюджетным обязательствам"));
  flt->SetCanSave(true);
  flt->SetAutoRead(true);
  Filter.Create(flt, false);
  Query->SetDatabaseName(CurrentDatabaseName());
  Groups.BaseTable = QStringLiteral("#Tmp Tmp");
  Groups.IsGo = true;
  // Without the column tmp_Tmp still has BPName, but it stays NULL, so the group is not offered.
  const bool bp = ColumnExists(CurrentDatabaseName(), QStringLiteral("Firm"), QStringLiteral("BPCode"));
  // An entry reads title;expression;alias. The loop below picks formats by alias, so an alias
  // renamed only here loses its format without any error.
  QStringList grp{QStringLiteral("№ документа БО;Tmp.NumBO;gNumBO"),
                  QStringLiteral("Дата БО;Tmp.DateBO;DateBO"),
                  QStringLiteral("№ БО;Tmp.NumBOOFK;gNumBOOFK"),
                  QStringLiteral("КБК БО + КОСГУ;Tmp.CbcBO;gCbcBO"),
                  QStringLiteral("Сумма БО;Tmp.SumRub;SumRub"),
                  QStringLiteral("Дата постановки на учет;Tmp.DateBOOFK;DateBOOFK"),
                  QStringLiteral("№ договора;Tmp.NumCnt;gNumCnt"),
                  QStringLiteral("Дата договора;Tmp.DateCnt;DateCnt"),
                  QStringLiteral("Дата ПП;Tmp.DateReg;DateReg"),
                  QStringLiteral("Рег.№ ПП;Tmp.NumDoc;NumDoc"),
                  // The last letter of "БO" is a Latin O, as the layouts saved under it have it.
                  QStringLiteral("Шифр кор.БO;Tmp.BOFrmShifr;gBOFrmShifr"),
                  QStringLiteral("Корреспондент БО;Tmp.BOFrmName;gBOFrmName"),
                  QStringLiteral("Шифр;Tmp.FrmShifr;gFrmShifr"),
                  QStringLiteral("Получатель;Tmp.FrmName;gFrmName"),
                  QStringLiteral("Р/счет;Tmp.FrmAccount;gFrmAccount"),
                  QStringLiteral("Назначение;Tmp.Fix;gFix"),
                  QStringLiteral("Код бюдж.класс.;Tmp.BClasCode;gBClasCode"),
                  QStringLiteral("КБК назначения+ КОСГУ;Tmp.BCCFix;BCCFix")};
  if (bp) grp << QStringLiteral("Бюджетополучатель;Tmp.BPName;gBPName");
  // The centres are the program's own list, not a table: the number is grouped, the name shown.
  grp << QStringLiteral("Предельная дата исп.;Tmp.DateLastExec;DateLastExec") << QStringLiteral("Добавил ЦОУ;Tmp.RegCode;RegName")
      << QStringLiteral("Казначейский №;Tmp.NumSed;gNumSed");
  Groups.GrpFields().LoadFromStrings(grp);
  for (int i = 0; i < Groups.GrpFields().Count(); ++i) {
    TQGrouped* g = Groups.GrpFields().Items(i);
    const QString a = g->Alias;
    if (a == QLatin1String("DateBO") || a == QLatin1String("DateCnt") || a == QLatin1String("DateBOOFK") || a == QLatin1String("DateReg") ||
        a == QLatin1String("DateLastExec"))
      g->DisplayFormat = QStringLiteral("dd-mm-yyyy");
    else if (a == QLatin1String("SumRub"))
      g->DisplayFormat = QStringLiteral("#,##0.00;; ");
    else if (a == QLatin1String("NumDoc"))
      g->DisplayFormat = QStringLiteral("###0;; ");
    // The Date prefix also takes in a new alias that starts so. RegName is listed because its
    // value is the centre's number, not its name.
    if (a == QLatin1String("SumRub") || a == QLatin1String("NumDoc") || a == QLatin1String("RegName") || a.startsWith(QLatin1String("Date")))
      g->IsString = false;
  }
  // SumRub is a grouping field and not a total: it stands on the line's row and again on its
  // payments, so a line of 1000 with three payments would add up to 4000.
  Groups.SumFields().LoadFromStrings({QStringLiteral("Сумма;Tmp.SumDoc;ssumdoc;curr"), QStringLiteral("НДС;Tmp.SummaNDS;sSummaNDS;curr")});
  // The field name is compared without regard to case because PostgreSQL returns an unquoted alias
  // in lower case. A NULL centre keeps its default text.
  Groups.OnAfterGroupText = [](TField& Field, QString& Text, bool) {
    if (Field.FieldName().compare(QLatin1String("RegName"), Qt::CaseInsensitive) == 0 && !Field.IsNull())
      Text = CouNumberText(Field.AsInteger());
  };
  Groups.SetReportId(QStringLiteral("БОПлп"));
  Groups.CanAutoRead = true;
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

void TFormRepBOPlp::BuildQuery() {
  Query->SQL().Clear();
  Groups.BuildQuery(*Query);
}

// The tables live only for the length of this call, whether it returns or throws. Later code must
// not count on tmp_Tmp; a new read has to come through here.
void TFormRepBOPlp::PrepareQuery() {
  try {
    BuildBOTables(Query.get(), Filter, true);
    TFormReport::PrepareQuery();
  } catch (...) {
    DropBOTables(Query->DatabaseName());
    throw;
  }
  DropBOTables(Query->DatabaseName());
}

// ==== TGridRepBO ====

TGridRepBO::TGridRepBO(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRepBO"));
  setWindowTitle(QStringLiteral("Отчет по бюджетным обязательствам"));
  GridTemplate->Version = 1;
  auto* flt = EnsureDBFlt(this);
  Filter.Create(flt, true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // Id numbers the display rows and is unique; KeyPlp cannot serve, being NULL on a line with no
  // payment or with several.
  KeyFields = QStringLiteral("Id");
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawCell(G, Col, Row, P, R, S);
  };
  resize(1100, 520);
}

// Unlike the form's method, this one leaves the tables standing when it succeeds; Reopen drops
// them after the inherited work is done.
void TGridRepBO::PrepareQuery() {
  BuildBOTables(qSelect, Filter, false);
  TGridTools::PrepareQuery();
}

void TGridRepBO::Reopen() {
  try {
    TGridTools::Reopen();
  } catch (...) {
    DropBOTables(qSelect->DatabaseName());
    throw;
  }
  DropBOTables(qSelect->DatabaseName());
}

// Assign replaces what the inherited method wrote, and there is no WHERE because the filter did
// its work in the build. SumDist is what is left of a line: 1000 with 700 paid gives 300, with no
// payments 1000, and overpayment gives a negative number.
void TGridRepBO::BuildQuery() {
  TGridTools::BuildQuery();
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT"),
       QStringLiteral("Tmp.Id,Tmp.MinId,"),
       QStringLiteral("Tmp.IsBO,Tmp.KeyPlp,Tmp.BCCFix,Tmp.CbcBO,Tmp.NumCnt,Tmp.DateCnt,Tmp.EndDate,Tmp.BOFrmName,"),
       QStringLiteral("Tmp.NumBO,Tmp.DateBO,Tmp.NumBOOFK,Tmp.DateBOOFK,Tmp.SumRub,"),
       QStringLiteral("CASE WHEN COALESCE(Tmp.IsBO,0)<>0 THEN COALESCE(Tmp.SumRub,0)-COALESCE(Tmp.SumDoc,0) ELSE 0 END SumDist,"),
       QStringLiteral("Tmp.SumDoc,Tmp.DateReg,Tmp.NumDoc"), QStringLiteral("FROM (") + BOGridFirstRowsSql() + QStringLiteral(") Tmp"),
       QStringLiteral("ORDER BY Tmp.Id")});
}

void TGridRepBO::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("КБК назначения+ КОСГУ;Tmp.BCCFix;25") << QStringLiteral("КБК БО + КОСГУ;Tmp.CbcBO;25")
       << QStringLiteral("№ договора;Tmp.NumCnt;12") << QStringLiteral("Дата договора;Tmp.DateCnt;12")
       << QStringLiteral("Дата окончания;Tmp.EndDate;12") << QStringLiteral("Корреспондент БО;Tmp.BOFrmName;30")
       << QStringLiteral("№ документа БО;Tmp.NumBO;10") << QStringLiteral("Дата БО;Tmp.DateBO;12") << QStringLiteral("№ БО;Tmp.NumBOOFK;25")
       << QStringLiteral("Дата пос. на учет;Tmp.DateBOOFK;12") << QStringLiteral("Сумма БО;Tmp.SumRub;15") << QStringLiteral("Разница;Tmp.SumDist;15")
       << QStringLiteral("Сумма;Tmp.SumDoc;15") << QStringLiteral("Дата ЗКР;Tmp.DateReg;12") << QStringLiteral("Рег.№ ЗКР;Tmp.NumDoc;10");
}

void TGridRepBO::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  for (const char* name : {"SumRub", "SumDoc", "SumDist"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(QStringLiteral("#,##0.00;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("EndDate"))) f->SetDisplayFormat(QStringLiteral("dd-mm-yyyy"));
  // The obligation's own texts stand on its first row only.
  for (const char* name : {"NumCnt", "DateCnt", "EndDate", "BOFrmName", "NumBO", "DateBO", "NumBOOFK", "DateBOOFK", "SumRub"}) {
    TField* f = DataSet->FindField(QLatin1String(name));
    if (!f) continue;
    // Only the displayed text is cleared; the value stays in the row, so DrawCell can still read
    // EndDate on later rows. With MinId 3, the row with Id 3 shows the contract number and the one
    // with Id 4 a blank.
    f->OnGetText = [DataSet](TField& F, QString& Text, bool Display) {
      const TField* id = DataSet->FindField(QStringLiteral("Id"));
      const TField* minId = DataSet->FindField(QStringLiteral("MinId"));
      if (id && minId && id->AsInteger() != minId->AsInteger()) Text.clear();
      else Text = F.DefaultText(Display);
    };
  }
}

void TGridRepBO::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = G->GridModel()->DataSet();
  const int row = G->GridModel()->DataSetRow(Row);
  bool overdue = false;
  if (ds && row >= 0) {
    // The fields are read for the row being painted, not the current one, while this scope lives,
    // so overdue is worked out inside the block.
    TActiveRowScope scope(*ds, row);
    const TField* isBO = ds->FindField(QStringLiteral("IsBO"));
    const TField* dist = ds->FindField(QStringLiteral("SumDist"));
    const TField* end = ds->FindField(QStringLiteral("EndDate"));
    // Payment rows are never overdue. A line is when its difference is not zero, in either
    // direction, and its end date lies before today: one ending on 31 December turns bold on 1
    // January.
    overdue = isBO && dist && end && isBO->AsInteger() != 0 && !dist->IsNull() && dist->AsCurrency() != Currency() && !end->IsNull() &&
              TDateTime::Today().Value() > end->AsDateTime().Value();
  }
  TColumn* column = G->GridModel()->Column(Col);
  const QColor text = column ? ColorToQColor(column->FontColor(), &G->palette()) : G->palette().color(QPalette::Text);
  // Selected and focused cells keep the grid's own drawing, so overdue lines are not bold there.
  if (!overdue || (State & (gdSelected | gdFocused)) || text == G->palette().color(QPalette::HighlightedText)) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  QFont bold = G->font();
  bold.setBold(true);
  G->DrawCellStyled(P, {Col, Row}, R, column ? ColorToQColor(column->Color(), &G->palette()) : G->palette().color(QPalette::Base), text, bold);
}

// The form can live on the stack because ShowModal holds the call until it is closed. The Window
// flag makes it a window of its own although it has a parent.
void ShowRepBOPlp(QWidget* Owner) {
  TFormRepBOPlp form(Owner);
  form.setWindowFlag(Qt::Window, true);
  form.SetModeAndRecord(actView, nullptr);
  form.ShowModal();
}
