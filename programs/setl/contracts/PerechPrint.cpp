/*
 * Builds the list of a contract's objects for one step in four temporary tables, shows it in a
 * modal query window and prints it from there. PerechBuildStatements only composes the SQL text;
 * BuildPerech runs it, and its steps lean on each other: objects first, then the lines joined to
 * them, then the printed rows, then the tax that needs the list total. ShowPerech and PrintPerech
 * use separate queries that must reach the same database session, because temporary tables are
 * visible only there. Printing therefore has to happen between the build and the drop, which is
 * tied to the destruction of the window.
 */
#include "PerechPrint.h"

#include "AgrSets.h"
#include "AmbApplication.h"
#include "AmbError.h"
#include "Prompter.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FormDate.h"
#include "GridAgoByAgh.h"
#include "PrForm.h"
#include "PrPerechForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "ReportConfig.h"
#include "SqlUtils.h"

#include <QtGui/QPainter>
#include <memory>

namespace PerechHooks {
std::function<void(QStringList& Statements)> ExtendBuild;
// Stands in for the modal step alone: the window arrives with its drawing and its print action
// connected, and ShowPerech deletes it as soon as the hook returns, so the pointer must not be
// kept.
std::function<void(TShowQueryForm* Window)> ShowWindow;
}  // namespace PerechHooks

namespace {

// The print form spells tmp_AHeader and tmp_Perechen out in its own queries, so a renamed table
// has to be renamed there too.
const QString kHeader = QStringLiteral("tmp_AHeader");
const QString kObject = QStringLiteral("tmp_AObject");
const QString kMns = QStringLiteral("tmp_AMns");
const QString kPerech = QStringLiteral("tmp_Perechen");
// These columns serve twice: a line's row holds its quantities, tariffs and sums in them, while
// heading and schedule rows hold Monday to Sunday. The order therefore matters, since day 1 lands
// in TimeQnt and day 7 in LstSum.
const char* const kValues[7] = {"TimeQnt", "TimeTrf", "TimeSum", "PlnQnt", "PlnTrf", "PlnSum", "LstSum"};

// The text of weekday N of a row with the columns bN, eN, qN under Alias.
QString DayText(const QString& Alias, int N) {
  // bN and eN are the start and end packed as hour * 256 + minute, and qN decides whether the day
  // is worked at all.
  const QString b = QStringLiteral("%1.b%2").arg(Alias).arg(N);
  const QString e = QStringLiteral("%1.e%2").arg(Alias).arg(N);
  const QString q = QStringLiteral("%1.q%2").arg(Alias).arg(N);
  const auto hm = [](const QString& t) {
    // The high part is the hour and the low byte the minute, both padded to two digits: 2078 is 8
    // * 256 + 30 and gives 08:30. NULL counts as 0 and gives 00:00.
    return QStringLiteral("lpad((COALESCE(%1,0)/256)::text,2,'0')||':'||lpad((COALESCE(%1,0)%256)::text,2,'0')").arg(t);
  };
  // A day whose qN is 0 or NULL yields NULL whatever its times say. Otherwise 2078 and 4352 give
  // 08:30-17:00, eleven characters, which exactly fills the VARCHAR(11) day columns.
  return QStringLiteral("CASE WHEN COALESCE(%1,0)=0 THEN NULL ELSE %2||'-'||%3 END").arg(q, hm(b), hm(e));
}

// Gives the seven day texts in weekday order. Each one starts with CASE, and the insert of the
// lines relies on that: it finds the joints between days by searching for the text ", CASE", so
// neither the separator nor the start of DayText can change alone.
QString DayColumns(const QString& Alias) {
  QStringList l;
  for (int d = 1; d <= 7; ++d) l << DayText(Alias, d);
  return l.join(QStringLiteral(", "));
}

// Only the named fields show, under their titles ("field=title").
void SetQueryColumns(TDataSet* DataSet, const QStringList& Titles) {
  // Hiding starts from all fields, so a column added to the table later stays out of the window
  // until it gets a title. Hidden fields can still be read, which the cell drawing needs for Flg
  // and No.
  for (int i = 0; i < DataSet->FieldCount(); ++i) DataSet->Fields(i)->SetVisible(false);
  for (const QString& t : Titles)
    if (TField* f = DataSet->FindField(t.section(QLatin1Char('='), 0, 0))) {
      f->SetVisible(true);
      // Everything after the first equals sign is the title, so a title may itself contain one.
      f->SetDisplayLabel(t.section(QLatin1Char('='), 1));
      // Names and addresses wide, the values as wide as a weekday's hours.
      const QString n = f->FieldName().toLower();
      f->SetDisplayWidth(n == QLatin1String("sectgrd") ? 30 : n == QLatin1String("mnsname") ? 18 : n == QLatin1String("periodgrd") ? 14 : 11);
    }
}

// Rounds to two decimals before the value becomes text, tariffs included, although those are
// stored with four. NULL passes through CAST and ROUND as NULL, which is why the totals wrap their
// sums in COALESCE first.
QString Money2(const QString& F) { return SqlMoneyTextExpr(QStringLiteral("ROUND(CAST(%1 AS NUMERIC),2)").arg(F)); }

}  // namespace

QStringList PerechTables() { return {kHeader, kObject, kMns, kPerech}; }

// The C++ counterpart of the SQL in DayText for a single time: 2078 gives 08 from the division by
// 256 and 30 from the remainder, joined as 08:30.
QString PackedTimeText(int Packed) {
  return QStringLiteral("%1:%2").arg(Packed / 256, 2, 10, QLatin1Char('0')).arg(Packed % 256, 2, 10, QLatin1Char('0'));
}

// Returns the batch in the order it must run, without touching the database. HstCode 0 selects the
// pending edits: date, sum and tax then come from AgrHdr itself, otherwise from the AgrHst row of
// that step.
QStringList PerechBuildStatements(int AgrKey, int HstCode, bool WithContPer) {
  // The two keys are the only caller values that enter the SQL text, and they do so as integer
  // literals.
  const QString k = SqlIntLiteral(AgrKey);
  const QString h = SqlIntLiteral(HstCode);
  // Decides which lines take part, under the alias l. Without ClcAlways, bits 2 and 8 of SqnStat
  // must both be clear. With it, a line drops out when bits 1 and 2 are both set, when the high
  // four bits equal 48, or when bits 4 and 8 are both set. SqnStat 2 thus excludes an ordinary
  // line but keeps a ClcAlways one. A NULL SqnStat makes the test NULL and the line is left out.
  // Objects and lines use the same condition, so an object in the list has at least one line.
  const QString counted = QStringLiteral(
      "((COALESCE(l.ClcAlways,0)=0 AND (l.SqnStat & 10)=0) OR (COALESCE(l.ClcAlways,0)<>0 AND (l.SqnStat & 3)<>3"
      " AND (l.SqnStat & 240)<>48 AND (l.SqnStat & 12)<>12))");
  QStringList days, valueCols;
  for (int d = 1; d <= 7; ++d) days << QStringLiteral("d%1").arg(d);
  for (const char* v : kValues) valueCols << QLatin1String(v);
  QStringList sql;
  // Holds the one row behind the title and the footer. The customer's details come from Flat when
  // CorSpr is 2, from AgrAPP when it is 0 or NULL, and from Firm otherwise. The ContPer column
  // exists only when asked for, so readers have to look for it before using it.
  sql << QStringLiteral("CREATE TEMP TABLE ") + kHeader +
             QStringLiteral(" (CorName VARCHAR(255), CorAddress VARCHAR(255), CorFIO VARCHAR(100), CorPost VARCHAR(200), RecName VARCHAR(255),"
                            " RecFIO VARCHAR(100), RecPost VARCHAR(200), AgrNum VARCHAR(30), BegDate TIMESTAMP(0), SgnDate TIMESTAMP(0),"
                            " LstSum NUMERIC(19,4), ErrFine NUMERIC(19,4), TaxRate DOUBLE PRECISION, TaxSum NUMERIC(19,4),"
                            " TaxAllSum NUMERIC(19,4), AgrName VARCHAR(100), CostOrder NUMERIC(19,4)") +
             (WithContPer ? QStringLiteral(", ContPer VARCHAR(250));") : QStringLiteral(");"));
  // Ord numbers the objects as they are inserted, that is by ObjKey, and later becomes the leading
  // sort key of the printed rows.
  sql << QStringLiteral("CREATE TEMP TABLE ") + kObject +
             QStringLiteral(" (Ord SERIAL, ObjCode INT, OName VARCHAR(255), Address VARCHAR(255), d1 VARCHAR(11), d2 VARCHAR(11),"
                            " d3 VARCHAR(11), d4 VARCHAR(11), d5 VARCHAR(11), d6 VARCHAR(11), d7 VARCHAR(11), TwnCode INT, StrCode INT,"
                            " AprNum VARCHAR(15));");
  // Sums stay numeric here, apart from their printed text, so that the object and list totals can
  // be added up from this table.
  sql << QStringLiteral("CREATE TEMP TABLE ") + kMns +
             QStringLiteral(" (LstKey INT, ObjCode INT, SectGrd VARCHAR(250), MnsName VARCHAR(100), PeriodGrd VARCHAR(14),"
                            " TimeQnt NUMERIC(28,2), TimeTrf NUMERIC(19,4), TimeSum NUMERIC(19,4), PlnQnt NUMERIC(28,2), PlnTrf NUMERIC(19,4),"
                            " PlnSum NUMERIC(19,4), LstSum NUMERIC(19,4), TimeFlg SMALLINT, ClcFlg SMALLINT, d1 VARCHAR(11), d2 VARCHAR(11),"
                            " d3 VARCHAR(11), d4 VARCHAR(11), d5 VARCHAR(11), d6 VARCHAR(11), d7 VARCHAR(11), Address VARCHAR(255));");
  // Value columns are text because weekday names, time spans and sums share them; Sm carries the
  // row's sum as a number for the tax. Flg and No tell the rows apart: both NULL for an object's
  // heading and its working time, 1 and 0 for a line's schedule, 1 and 1 for its sums, 2 and 2 for
  // an object total, 2 and 3 for the list total. The window's drawing and the print form both
  // depend on this code.
  sql << QStringLiteral("CREATE TEMP TABLE ") + kPerech +
             QStringLiteral(" (N INT GENERATED BY DEFAULT AS IDENTITY, ObjCode INT, SectGrd VARCHAR(250), MnsName VARCHAR(100),"
                            " PeriodGrd VARCHAR(14), TimeQnt VARCHAR(13), TimeTrf VARCHAR(13), TimeSum VARCHAR(13), PlnQnt VARCHAR(13),"
                            " PlnTrf VARCHAR(13), PlnSum VARCHAR(13), LstSum VARCHAR(13), Flg INT, No INT, TaxRate DOUBLE PRECISION,"
                            " TaxSum NUMERIC(19,4), TaxAllSum NUMERIC(19,4), Address VARCHAR(255), Sm NUMERIC(19,4));");
  // 1. The header: the owner by its reference, the executor, the step's date and sum.
  sql << QStringLiteral("INSERT INTO ") + kHeader +
             QStringLiteral(" (CorName, CorAddress, CorFIO, CorPost, RecName, RecFIO, RecPost, AgrNum, BegDate, SgnDate, LstSum, ErrFine, AgrName,"
                            " CostOrder") +
             (WithContPer ? QStringLiteral(", ContPer") : QString()) +
             QStringLiteral(") SELECT CASE WHEN a.CorSpr=2 THEN fl.FIO WHEN COALESCE(a.CorSpr,0)=0 THEN ap.Name ELSE fc.Name END,"
                            " CASE WHEN a.CorSpr=2 THEN fl.Address WHEN COALESCE(a.CorSpr,0)=0 THEN ap.Address ELSE fc.Address END,"
                            " CASE WHEN a.CorSpr=2 THEN fl.FIO WHEN COALESCE(a.CorSpr,0)=0 THEN ap.FIO ELSE fc.FIO END,"
                            " CASE WHEN a.CorSpr=2 THEN '' WHEN COALESCE(a.CorSpr,0)=0 THEN ap.Post ELSE fc.Post END,"
                            " fr.Name, fr.FIO, fr.Post, a.AgrNum, a.BegDate, ") +
             (HstCode != 0 ? QStringLiteral("h.SgnDate, h.SqnLstSum") : QStringLiteral("a.SgnDate, a.LstSum")) +
             QStringLiteral(", a.ErrFine, a.AgrName, a.CostOrder") + (WithContPer ? QStringLiteral(", a.ContPer") : QString()) +
             QStringLiteral(" FROM AgrHdr a LEFT OUTER JOIN Flat fl ON fl.KeyCnt=a.CorCode LEFT OUTER JOIN AgrAPP ap ON ap.AppKey=a.AppCode"
                            " LEFT OUTER JOIN Firm fc ON fc.Code=a.CorCode LEFT OUTER JOIN Firm fr ON fr.Code=a.RecCode"
                            " LEFT OUTER JOIN AgrHst h ON h.AgrCode=a.AgrKey AND h.HstKey=") +
             h + QStringLiteral(" WHERE a.AgrKey=") + k + QLatin1Char(';');
  // 2. The objects with a counted line, their working times and addresses.
  sql << QStringLiteral("INSERT INTO ") + kObject +
             QStringLiteral(" (ObjCode, OName, Address, TwnCode, StrCode, AprNum, d1, d2, d3, d4, d5, d6, d7)"
                            " SELECT o.ObjKey, o.Name, o.BldNum, o.TwnCode, o.StrCode, COALESCE(ltrim(o.AprNum),''), ") +
             DayColumns(QStringLiteral("s")) +
             QStringLiteral(" FROM AgrObj o LEFT OUTER JOIN LATERAL (SELECT * FROM AgrObjSch x WHERE x.ObjCode=o.ObjKey AND COALESCE(x.HstCode,0)=") + h +
             QStringLiteral(" ORDER BY x.SchKey LIMIT 1) s ON true WHERE o.ObjKey IN (SELECT l.ObjCode FROM AgrObjLst l WHERE l.AgrCode=") + k +
             QStringLiteral(" AND l.HstCode=") + h + QStringLiteral(" AND ") + counted + QStringLiteral(") ORDER BY o.ObjKey;");
  // Address still holds just the building number here, so building 12 with apartment 5 becomes
  // 12-5. This has to precede the next update, which puts street and town around it. The insert
  // turned a missing AprNum into an empty string, so the plain comparison is enough.
  sql << QStringLiteral("UPDATE ") + kObject + QStringLiteral(" SET Address=COALESCE(Address,'')||'-'||AprNum WHERE AprNum<>'';");
  // Street, building and town joined by commas; a part the object lacks leaves no comma behind.
  sql << QStringLiteral("UPDATE ") + kObject +
             QStringLiteral(" t SET Address=left(concat_ws(', ', NULLIF((SELECT rtrim(r.Name) FROM Reference r WHERE r.Code=t.StrCode),''),"
                            " NULLIF(rtrim(t.Address),''), NULLIF((SELECT rtrim(r.Name) FROM Reference r WHERE r.Code=t.TwnCode),'')),255);");
  // 3. The counted lines; a line worked by its own schedule keeps its weekday times.
  sql << QStringLiteral("INSERT INTO ") + kMns +
             QStringLiteral(" (LstKey, ObjCode, SectGrd, MnsName, TimeFlg, TimeQnt, TimeTrf, TimeSum, PlnQnt, PlnTrf, PlnSum, LstSum, ClcFlg,"
                            " Address, PeriodGrd, d1, d2, d3, d4, d5, d6, d7)"
                            " SELECT l.LstKey, l.ObjCode, l.SectGrd, m.Name, l.TimeFlg, l.TimeQnt, l.TimeTrf, ROUND(l.TimeSum,2), l.PlnQnt,"
                            " l.PlnTrf, ROUND(l.PlnSum,2), ROUND(l.LstSum,2), COALESCE(l.ClcFlg,0), ob.Address,"
                            " CASE l.TimeFlg WHEN 0 THEN 'Рабочее время' WHEN 1 THEN 'Нераб. время' WHEN 2 THEN 'Круглосуточно' END,") +
             QStringLiteral(" CASE WHEN l.TimeFlg=3 AND COALESCE(l.ClcFlg,0)=0 THEN ") +
             DayColumns(QStringLiteral("l")).replace(QStringLiteral(", CASE"), QStringLiteral(" END, CASE WHEN l.TimeFlg=3 AND COALESCE(l.ClcFlg,0)=0 THEN CASE")) +
             QStringLiteral(" END FROM AgrObjLst l JOIN ") + kObject +
             QStringLiteral(" ob ON ob.ObjCode=l.ObjCode LEFT OUTER JOIN Reference m ON m.Code=l.MnsCode WHERE l.AgrCode=") + k +
             QStringLiteral(" AND l.HstCode=") + h + QStringLiteral(" AND ") + counted + QLatin1Char(';');
  // 4. The printed rows in their order: per object its heading, working time, lines and total,
  // then the list total. One statement, ordered: the identity numbers the rows as printed.
  QStringList texts, sched, dayVals, nulls7;
  // Seven money texts in the order of kValues, which must match the order of the column list
  // below.
  for (const QString& v : valueCols) texts << Money2(QStringLiteral("m.") + v);
  for (int d = 1; d <= 7; ++d) {
    // A line's own weekday times, for its schedule row.
    sched << QStringLiteral("m.d%1").arg(d);
    // The object's weekday times, for the working time row under its heading.
    dayVals << QStringLiteral("o.d%1").arg(d);
    nulls7 << QStringLiteral("NULL");
  }
  // Names both the target columns and the outer selection, so the first branch of the union has to
  // give its columns these names. N is left out and numbers itself; the tax columns stay NULL
  // until the updates further down.
  const QString cols = QStringLiteral("ObjCode, SectGrd, MnsName, PeriodGrd, ") + valueCols.join(QStringLiteral(", ")) +
                       QStringLiteral(", Flg, No, Address, Sm");
  // Marks a line worked by its own schedule, the same test under which its d1 to d7 were filled.
  // ClcFlg can be compared directly because the insert already replaced NULL with 0. Such a line
  // prints as two rows: names with weekday times, then its sums with the names left blank.
  const QString own = QStringLiteral("m.TimeFlg=3 AND m.ClcFlg=0");
  // Ord and k place the rows: 0 heading, 1 working time, 2 lines, 3 object total. Lines follow
  // sector and kind, kl keeps the two rows of one line together and kr puts the schedule before
  // the sums. One object with one own-schedule line gives five rows, N 1 to 5, and the list total
  // becomes 6. Its largest possible Ord keeps it last, which the print form relies on when it
  // leaves out the highest N.
  sql << QStringLiteral("INSERT INTO ") + kPerech + QStringLiteral(" (") + cols + QStringLiteral(") SELECT ") + cols +
             QStringLiteral(" FROM (") +
             QStringLiteral("SELECT o.Ord, 0 AS k, NULL::varchar AS ks, NULL::varchar AS km, 0 AS kl, 0 AS kr, o.ObjCode, o.OName AS SectGrd,"
                            " NULL::varchar AS MnsName, 'Время работы'::varchar AS PeriodGrd, 'ПНД'::varchar AS TimeQnt, 'ВТР'::varchar AS TimeTrf,"
                            " 'СРД'::varchar AS TimeSum, 'ЧТВ'::varchar AS PlnQnt, 'ПТН'::varchar AS PlnTrf, 'СБТ'::varchar AS PlnSum,"
                            " 'ВСК'::varchar AS LstSum, NULL::int AS Flg, NULL::int AS No, o.Address, NULL::numeric AS Sm FROM ") +
             kObject + QStringLiteral(" o UNION ALL SELECT o.Ord, 1, NULL, NULL, 0, 0, o.ObjCode, o.Address, NULL, 'объекта:', ") +
             dayVals.join(QStringLiteral(", ")) + QStringLiteral(", NULL, NULL, o.Address, NULL FROM ") + kObject +
             QStringLiteral(" o UNION ALL SELECT o.Ord, 2, m.SectGrd, m.MnsName, m.LstKey, 0, m.ObjCode, m.SectGrd, m.MnsName, 'По графику', ") +
             sched.join(QStringLiteral(", ")) + QStringLiteral(", 1, 0, m.Address, NULL FROM ") + kMns + QStringLiteral(" m JOIN ") + kObject +
             QStringLiteral(" o ON o.ObjCode=m.ObjCode WHERE ") + own +
             QStringLiteral(" UNION ALL SELECT o.Ord, 2, m.SectGrd, m.MnsName, m.LstKey, 1, m.ObjCode,"
                            " CASE WHEN ") + own + QStringLiteral(" THEN NULL ELSE m.SectGrd END, CASE WHEN ") + own +
             QStringLiteral(" THEN NULL ELSE m.MnsName END, CASE WHEN ") + own + QStringLiteral(" THEN NULL ELSE m.PeriodGrd END, ") +
             texts.join(QStringLiteral(", ")) + QStringLiteral(", 1, 1, m.Address, m.LstSum FROM ") + kMns + QStringLiteral(" m JOIN ") +
             kObject + QStringLiteral(" o ON o.ObjCode=m.ObjCode") +
             QStringLiteral(" UNION ALL SELECT o.Ord, 3, NULL, NULL, 0, 0, o.ObjCode, NULL, 'Итого по объекту:', NULL, NULL, NULL, ") +
             Money2(QStringLiteral("COALESCE((SELECT SUM(x.TimeSum) FROM ") + kMns + QStringLiteral(" x WHERE x.ObjCode=o.ObjCode),0)")) +
             QStringLiteral(", NULL, NULL, ") +
             Money2(QStringLiteral("COALESCE((SELECT SUM(x.PlnSum) FROM ") + kMns + QStringLiteral(" x WHERE x.ObjCode=o.ObjCode),0)")) +
             QStringLiteral(", ") +
             Money2(QStringLiteral("COALESCE((SELECT SUM(x.LstSum) FROM ") + kMns + QStringLiteral(" x WHERE x.ObjCode=o.ObjCode),0)")) +
             QStringLiteral(", 2, 2, o.Address, COALESCE((SELECT SUM(x.LstSum) FROM ") + kMns + QStringLiteral(" x WHERE x.ObjCode=o.ObjCode),0) FROM ") +
             kObject + QStringLiteral(" o UNION ALL SELECT 2147483647, 9, NULL, NULL, 0, 0, NULL, NULL, 'Итого по перечню:', NULL, NULL, NULL, ") +
             Money2(QStringLiteral("COALESCE((SELECT SUM(x.TimeSum) FROM ") + kMns + QStringLiteral(" x),0)")) + QStringLiteral(", NULL, NULL, ") +
             Money2(QStringLiteral("COALESCE((SELECT SUM(x.PlnSum) FROM ") + kMns + QStringLiteral(" x),0)")) + QStringLiteral(", ") +
             Money2(QStringLiteral("COALESCE((SELECT SUM(x.LstSum) FROM ") + kMns + QStringLiteral(" x),0)")) +
             QStringLiteral(", 2, 3, 'яяя', COALESCE((SELECT SUM(x.LstSum) FROM ") + kMns +
             QStringLiteral(" x),0)) r ORDER BY r.Ord, r.k, r.ks NULLS FIRST, r.km NULLS FIRST, r.kl, r.kr;");
  // 5. Tax: the step's (the header's for pending edits) on the list total, shared over the rows.
  const QString taxSrc = HstCode != 0
                             ? QStringLiteral("(SELECT h.TaxRate, h.TaxSum FROM AgrHst h WHERE h.AgrCode=") + k + QStringLiteral(" AND h.HstKey=") + h +
                                   QLatin1Char(')')
                             : QStringLiteral("(SELECT a.TaxRate, a.TaxSum FROM AgrHdr a WHERE a.AgrKey=") + k + QLatin1Char(')');
  // Puts the tax on the list total row first, because the next statement takes its proportions
  // from that row. A NULL tax counts as 0, so TaxAllSum then equals the total.
  sql << QStringLiteral("UPDATE ") + kPerech + QStringLiteral(" p SET TaxRate=t.TaxRate, TaxSum=COALESCE(t.TaxSum,0), TaxAllSum=p.Sm+COALESCE(t.TaxSum,0) FROM ") +
             taxSrc + QStringLiteral(" t WHERE p.Flg=2 AND p.No=3;");
  // Gives lines and object totals their part of the tax in proportion to Sm: with a list of 1000
  // and a tax of 200, a row of 250 gets 50 and 300 with tax. A zero list total is skipped to avoid
  // dividing by it, leaving those tax fields NULL. Heading and schedule rows have no sum and are
  // not touched.
  sql << QStringLiteral("UPDATE ") + kPerech + QStringLiteral(" p SET TaxRate=t.TaxRate, TaxSum=t.TaxSum*p.Sm/t.Sm, TaxAllSum=t.TaxSum*p.Sm/t.Sm+p.Sm FROM ") +
             kPerech + QStringLiteral(" t WHERE t.Flg=2 AND t.No=3 AND COALESCE(t.Sm,0)<>0 AND ((p.Flg=1 AND p.No=1) OR (p.Flg=2 AND p.No=2));");
  // Replaces the sum copied from the contract or step by the sum of the listed lines, so the
  // footer agrees with the rows above it. It needs the list total's tax and so comes after both
  // updates.
  sql << QStringLiteral("UPDATE ") + kHeader + QStringLiteral(" SET LstSum=COALESCE((SELECT SUM(LstSum) FROM ") + kMns +
             QStringLiteral("),0), TaxRate=t.TaxRate, TaxSum=t.TaxSum, TaxAllSum=t.TaxAllSum FROM ") + kPerech +
             QStringLiteral(" t WHERE t.Flg=2 AND t.No=3;");
  if (PerechHooks::ExtendBuild) PerechHooks::ExtendBuild(sql);
  return sql;
}

// Swallows every exception on purpose: it runs inside catch blocks, where a second error would
// hide the first, and from a Qt signal handler. IF EXISTS makes repeated calls harmless.
void DropPerechTables(TAmbQuery* Query) {
  // With the connection gone the session's temporary tables are gone as well, so there is nothing
  // to drop.
  if (!Query || Query->IsConnectionLost()) return;
  try {
    Query->Close();
    Query->SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS ") + PerechTables().join(QStringLiteral(", "))});
    Query->ExecSQL();
  } catch (...) {
  }
}

// Returns true whenever it returns at all; a failed build leaves as an exception, after the tables
// have been dropped. Callers must therefore be ready to catch rather than test the result.
bool BuildPerech(TAmbQuery* Query, int AgrKey, int HstCode, bool WithContPer) {
  // Tables a lost print may have left would make every later one fail.
  DropPerechTables(Query);
  try {
    Query->Close();
    // One text: one transaction, so a failure leaves none of the four tables behind.
    RunQueryLines(Query, false, PerechBuildStatements(AgrKey, HstCode, WithContPer));
  } catch (...) {
    DropPerechTables(Query);
    // Passes on the original error, which the drop before it cannot replace.
    throw;
  }
  return true;
}

// PrintPerech calls this right before it looks the configuration up by name, so the lookup does
// not depend on any earlier registration.
void RegisterPerechConfig() {
  RegisterRepCfg(QStringLiteral("Perech"), {.Caption = QStringLiteral("Перечень"), .Setup = [](TRepCfg& Cfg) {
                                              Cfg.OrientationEnabled = false;
                                              Cfg.DateFmtEnabled = false;
                                            }});
}

// Expects the tables to be built already in the session that DatabaseName leads to. False comes
// back when the date prompt is cancelled, otherwise the result is that of PrintReport.
bool PrintPerech(const QString& DatabaseName, int AgrKey, int HstCode) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  if (HstCode == 0) {
    // Pending edits have no step date yet, so the user is asked, starting from today.
    TDateTime start = TDateTime::Today();
    if (!InputDate(QStringLiteral("Дата начала действия перечня"), start, true)) return false;
    // No WHERE is needed, as the header table describes a single contract. The title reads SgnDate
    // back as the day the list takes effect, and a further print from the same window asks again
    // and overwrites it.
    RunQueryLines(&q, false, {QStringLiteral("UPDATE ") + kHeader + QStringLiteral(" SET SgnDate=") + SqlDateLiteral(start)});
  }
  RegisterPerechConfig();
  TRepCfg* cfg = RepCfgList().CfgByName(QStringLiteral("Perech"));
  // Without a configured default the preview is shown.
  const bool preview = PrnDefaultShowPreview ? PrnDefaultShowPreview() : true;
  // The form is created by a function rather than passed in, with the database name captured by
  // value, so PrintReport decides when a form comes into being.
  return cfg->PrintReport([DatabaseName] { return std::unique_ptr<TPrTitleForm>(new TprPerechForm(DatabaseName)); }, AgrKey, preview,
                          true);
}

namespace {

// The query window's cells: object headings and working times bold blue, the schedule of a
// line bold blue in its seven value cells, totals bold, everything else plain black.
void DrawPerechCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
  TDataSet* ds = G->GridModel()->DataSet();
  // The grid's row number has to be turned into a record number first; a negative result means
  // there is no record behind it, and such cells get the default drawing.
  const int row = G->GridModel()->DataSetRow(Row);
  if (!ds || !ds->Active() || row < 0 || ds->IsEmpty()) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  // Painting goes through rows other than the current one, so the painted row is made active
  // before Flg and No are read from it.
  TActiveRowScope scope(*ds, row);
  const TField* flg = ds->FindField(QStringLiteral("Flg"));
  const TField* no = ds->FindField(QStringLiteral("No"));
  const TColumn* cell = G->GridModel()->Column(Col);
  bool valueCol = false;
  // Case is ignored because PostgreSQL returns unquoted column names in lower case, while kValues
  // has capitals.
  if (cell)
    for (const char* v : kValues) valueCol = valueCol || cell->FieldName().compare(QLatin1String(v), Qt::CaseInsensitive) == 0;
  // A NULL Flg covers two rows of an object, its name and its working time.
  const bool heading = !flg || flg->IsNull();
  const bool schedule = !heading && flg->AsInteger() == 1 && no && no->AsInteger() == 0;
  const bool total = !heading && flg->AsInteger() == 2;
  // In a schedule row, Flg 1 and No 0, the TimeQnt cell is blue while PeriodGrd stays plain, as it
  // is not among kValues.
  const bool blue = heading || (schedule && valueCol);
  const bool selected = (State & (gdSelected | gdFocused)) != 0;
  QFont f = G->font();
  f.setBold(blue || total);
  const QPalette& pal = G->palette();
  // Selection overrides the colour but not the weight, so a selected total is white and still
  // bold.
  const QColor pen = selected ? QColor(Qt::white) : blue ? QColor(Qt::blue) : QColor(Qt::black);
  G->DrawCellStyled(P, {Col, Row}, R, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base), pen, f);
}

}  // namespace

// Blocks until the window is closed. From the build onwards each way out drops the tables: through
// the window's destruction, the missing window branch or the catch block.
void ShowPerech(const QString& DatabaseName, int AgrKey, int HstCode, QWidget* Parent) {
  (void)Parent;
  // Shared, because the handler of the window's destruction keeps a copy and still needs the query
  // to drop the tables.
  auto query = std::make_shared<TAmbQuery>();
  query->SetDatabaseName(DatabaseName);
  // Stands outside the try block since BuildPerech cleans up after its own failure.
  BuildPerech(query.get(), AgrKey, HstCode, AgrSets().ContentTexts);
  try {
    query->Close();
    // Rows of an object all carry the object's address, so ordering by address keeps them together
    // and N keeps their sequence inside it. The list total has the filler address 'яяя' to place
    // it behind the others.
    query->SQL().Assign({QStringLiteral("SELECT * FROM ") + kPerech,
                         AgrSets().PerechByAdr ? QStringLiteral("ORDER BY Address, N") : QStringLiteral("ORDER BY N")});
    // Read whole: the print form reads the same tables while the window is open.
    RunQuery(query.get(), true);
    // Going to the end fetches the remaining rows; going back makes the window open at the top.
    query->Last();
    query->First();
    SetQueryColumns(query.get(), {QStringLiteral("SectGrd=Объект/Сектор наблюдения"), QStringLiteral("MnsName=Средство наблюдения"),
                                  QStringLiteral("PeriodGrd=Период работы"), QStringLiteral("TimeQnt=Кол-во часов"),
                                  QStringLiteral("TimeTrf=Тариф"), QStringLiteral("TimeSum=Сумма"), QStringLiteral("PlnQnt=Число УУ"),
                                  QStringLiteral("PlnTrf=Тариф"), QStringLiteral("PlnSum=Сумма"), QStringLiteral("LstSum=Всего"),
                                  QStringLiteral("TaxRate=Ставка НДС"), QStringLiteral("TaxSum=Сумма НДС"),
                                  QStringLiteral("TaxAllSum=Всего с НДС")});
    SetTaxFieldFormats(query.get(), QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
    TShowQueryForm* window = ShowQueryWindow(query.get(), QStringLiteral("Перечень объектов по договору"));
    if (!window) {
      DropPerechTables(query.get());
      return;
    }
    window->setWindowTitle(QStringLiteral("Перечень объектов по договору"));
    window->Grid->OnDrawCell = DrawPerechCell;
    auto* print = new QAction(QStringLiteral("Печать"), window);
    print->setObjectName(QStringLiteral("BtnPerechPrint"));
    print->setToolTip(QStringLiteral("Печать перечня"));
    window->ButtonBar->addAction(print);
    // Errors are handled inside the handler because an exception must not travel through Qt's
    // signal delivery. EAbort is caught first and stays silent, other exceptions are shown, and
    // the window remains open either way.
    QObject::connect(print, &QAction::triggered, window, [DatabaseName, AgrKey, HstCode] {
      try {
        PrintPerech(DatabaseName, AgrKey, HstCode);
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        TAmbApplication::ShowException(e);
      }
    });
    // Connected without a receiver object, so the handler lives as long as the window's connection
    // and keeps the query alive with it.
    QObject::connect(window, &QObject::destroyed, [query] { DropPerechTables(query.get()); });
    // Modal: the tables go with the window.
    window->NonModal = false;
    if (PerechHooks::ShowWindow) PerechHooks::ShowWindow(window);
    else ShowQueryGrid(query.get(), QStringLiteral("Перечень объектов по договору"), window);
    // Deleting the window fires the handler above, and that is where the tables are dropped on the
    // normal path.
    delete window;
  } catch (...) {
    // May come after a drop that has already happened, which does no harm.
    DropPerechTables(query.get());
    throw;
  }
}
