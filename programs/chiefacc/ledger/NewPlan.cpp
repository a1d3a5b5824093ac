/*
 * Moves the books to a new chart of accounts: copies the chart with its balances and settings,
 * then the templates, and carries entries, documents, fixed assets and stock over from the start
 * date. TFormNewPlan collects the choices in an in-memory record, Options turns them into
 * TNewPlanOptions, and RunNewChartMove does the work in one transaction on one shared query.
 * NewPlanRefusal is asked twice, by the dialog and again under the lock. Copied cards and
 * templates remember the key of their source in SrcCode, and later steps join on it to repoint
 * references, so the order of the steps matters.
 */
#include "NewPlan.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhOst.h"
#include "BuhOstCalc.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridMessage.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorCardRoutines.h"
#include "WindowActions.h"

#include <QtCore/QPointer>
#include <libpq-fe.h>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

#include <memory>

namespace NewPlanHooks {
// Optional receiver of the progress lines. It is given the move's own query, so whatever it writes
// through that query is kept or rolled back together with the move.
std::function<void(TAmbQuery* Query, const QString& Line)> LogLine;
}  // namespace NewPlanHooks

namespace {

// For values only. Table and column names are put into the SQL bare in this code, so they must
// come from constants or from the catalog, not from what the user typed.
QString Q(const QString& S) { return QuoteSqlStr(S); }
QString D(TDateTime Date) { return SqlDateLiteral(Date); }

// One query object serves the whole move, so what it still holds is closed first. The lines form
// one text, which may contain several statements if they are separated by semicolons.
void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// Closes the result before returning, so the caller can run the next statement on the same query
// at once.
bool Found(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, true, Lines);
  const bool found = !Query->IsEmpty();
  Query->Close();
  return found;
}

void Log(TAmbQuery* Query, const QString& Line) {
  if (NewPlanHooks::LogLine) NewPlanHooks::LogLine(Query, Line);
  TGridMessage::AddLine(Line);
}

// The rows to copy or move are picked by this condition on the current chart. OldPlan in the
// options only serves the comparison in NewPlanRefusal, so the chart passed to Setup should be the
// current one.
QString Cur(const QString& Field) { return PlanIdCondSql(Field); }

bool HasTable(const QString& Table) { return TableExists(Table, BuhDatabaseName()); }
bool HasColumn(const QString& Table, const QString& Column) { return ColumnExists(BuhDatabaseName(), Table, Column); }

// The table's columns in their order, without Except (any case).
QStringList ColumnsExcept(TAmbQuery* Query, const QString& Table, const QStringList& Except) {
  // Reading the catalog lets a copy carry every column the table really has, including ones added
  // later. Callers exclude the keys and the columns they fill themselves, and the names come back
  // in lower case when they were created unquoted.
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT column_name FROM information_schema.columns"),
                              QStringLiteral("WHERE table_schema=current_schema() AND table_name=lower(") + Q(Table) + QLatin1Char(')'),
                              QStringLiteral("ORDER BY ordinal_position")});
  QStringList columns;
  for (; !Query->Eof(); Query->Next()) {
    const QString c = Query->Fields(0)->AsString();
    if (!Except.contains(c, Qt::CaseInsensitive)) columns << c;
  }
  Query->Close();
  return columns;
}

// For example name and sum with the alias Dst give "Dst.name,Dst.sum". The order is kept, so the
// list matches the plain one used in the INSERT.
QString Prefixed(const QStringList& Columns, const QString& Alias) {
  QStringList out;
  for (const QString& c : Columns) out << Alias + QLatin1Char('.') + c;
  return out.join(QLatin1Char(','));
}

// Explicit keys written by other programs leave an identity behind its table's largest key.
void KeyAhead(TAmbQuery* Query, const QString& Table, const QString& Key) {
  // With a largest key of 120 and a sequence about to give 95, it is set to 120 and the next
  // insert gets 121. In an empty table max is null, GREATEST ignores it, and one sequence value is
  // skipped. A column without a sequence yields no row, so nothing happens. Names are lowered
  // because pg_get_serial_sequence takes the column name literally.
  Exec(Query, {QStringLiteral("SELECT setval(s::regclass, GREATEST((SELECT max(") + Key + QStringLiteral(") FROM ") + Table +
                   QStringLiteral("), nextval(s::regclass)))"),
               QStringLiteral("FROM pg_get_serial_sequence(") + Q(Table.toLower()) + QLatin1Char(',') + Q(Key.toLower()) +
                   QStringLiteral(") s WHERE s IS NOT NULL")});
}

// The name is lowered so that two spellings of one chart that differ only in case wait for the
// same lock.
QString ChartLock(const QString& Plan) {
  return QStringLiteral("SELECT AmbSerialize('buhplan', lower(") + Q(Plan) + QStringLiteral("))");
}

// Rows of the current chart copied to New: Plan_Id first, then Columns.
void CopyPlanRows(TAmbQuery* Query, const QString& Table, const QStringList& Columns, const TNewPlanOptions& O) {
  // The same list serves the INSERT and the SELECT, so the columns line up by position. Columns
  // must name at least one column and must not contain Plan_Id, which is written in front of it.
  const QString list = Columns.join(QLatin1Char(','));
  Exec(Query, {QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (Plan_Id,") + list + QLatin1Char(')'),
               QStringLiteral("SELECT ") + Q(O.NewPlan) + QLatin1Char(',') + list, QStringLiteral("FROM ") + Table,
               QStringLiteral("WHERE ") + Cur(QStringLiteral("Plan_Id"))});
}

// Only the named columns the table has.
QStringList Existing(const QString& Table, const QStringList& Columns) {
  // For tables whose set of columns may differ between databases: naming a column that is absent
  // would fail the statement and with it the whole transaction.
  QStringList out;
  for (const QString& c : Columns)
    if (HasColumn(Table, c)) out << c;
  return out;
}

// Column names of BuhSetAnIspBud, split at the commas by CopyAnIspBudAccounts. The literals join
// into one string, so the pieces need a comma between them and must have no spaces.
const char* const kAnIspBud =
    "Acc201_01,Acc201_34,Acc304_04,Acc304_04_5,Acc304_04_3,Acc304_04_7,Acc304_05,Acc304_05_1,Acc304_05_2,Acc304_06,Acc501_03,"
    "Acc501_05,Acc502_01,Acc502_12,Acc502_17,Acc401,Acc40101,Acc106,Acc503_03,Acc503_05,Acc210_2,Acc_999,SpisAcc_999,Acc_501_12,"
    "Acc_503_12,Acc_503_14,Acc_501_14,Acc_304_izv,Acc304_062,AccZabDT,AccZabDTR,AccZabKT";

// Replaces a reference to an old template by its copy. If template 15 was copied as 240, the copy
// has SrcCode 15 and a row holding 15 gets 240; a row whose template has no copy stays as it is.
// Where and From narrow the rows; without them the whole table is covered. CopyTemplates has to
// have filled SrcCode for the new chart, in this move or an earlier one.
void RepointStockTemplate(TAmbQuery* Query, const TNewPlanOptions& O, const QString& Table, const QString& Field, const QString& Where,
                          const QString& From = QString()) {
  Exec(Query, {QStringLiteral("UPDATE ") + Table + QStringLiteral(" Dst SET ") + Field + QStringLiteral("=Hbo.Code"),
               QStringLiteral("FROM ") + (From.isEmpty() ? QString() : From + QLatin1Char(',')) + QStringLiteral("buhhoper Hbo"),
               QStringLiteral("WHERE Hbo.SrcCode=Dst.") + Field + QStringLiteral(" AND Hbo.Plan_Id=") + Q(O.NewPlan) +
                   (Where.isEmpty() ? QString() : QStringLiteral(" AND ") + Where)});
}

}  // namespace

// Depreciation and asset movements are cut at the month: a start of 15.03 gives 01.03. Entries,
// documents and stock use Start itself.
TDateTime TNewPlanOptions::MonthStart() const { return FirstDayOfMonth(Start); }

QStringList ChartKindChoices() {
  QStringList lines;
  // Tries every number up to 2011 and keeps those with a name, as "name;number". The undefined
  // choice is added only if a kind was found: an empty list is what tells the dialog to hide the
  // field.
  for (int k = 0; k <= 2011; ++k) {
    const QString name = ChartKindName(k);
    if (!name.isEmpty()) lines << name + QLatin1Char(';') + QString::number(k);
  }
  if (!lines.isEmpty()) lines << QStringLiteral("Не опредеден;0");
  return lines;
}

// ---- validation ----

QString NewPlanRefusal(TAmbQuery* Query, const TNewPlanOptions& O) {
  // An empty result means the move may go on; otherwise the text is shown to the user. ZeroOst and
  // StorDelEmpty are left out here because they only modify other choices and do no work alone.
  if (!(O.Plan || O.Hbo || O.Prov || O.Os || O.Stor || O.Doc)) return QStringLiteral("Включите что-нибудь");
  if (O.NewPlan.compare(O.OldPlan, Qt::CaseInsensitive) == 0) return QStringLiteral("На текущий план не меняем");
  // A move may be done in stages. The run that copies the chart needs an unused name; a run
  // without the chart, say for templates only, needs a chart that is already there.
  const bool exists = Found(Query, {QStringLiteral("SELECT Plan_Id FROM buhplan WHERE Plan_Id=") + Q(O.NewPlan) + QStringLiteral(" LIMIT 1")});
  if (O.Plan && exists) return QStringLiteral("План счетов ") + O.NewPlan + QStringLiteral(" уже есть!");
  if (!O.Plan && !exists) return QStringLiteral("Плана счетов ") + O.NewPlan + QStringLiteral(" - нет!");
  if (O.Hbo) {
    // Without SrcCode the copies could not be tied to their originals, and the lines, links and
    // stock references could not be repointed.
    if (!HasColumn(QStringLiteral("buhhoper"), QStringLiteral("SrcCode")))
      return QStringLiteral("Невозможно копировать шаблоны!\nНет поля SrcCode в таблице buhhoper");
    // Rows already under the new chart mean that this part was done before; a second run would
    // double them.
    if (TFormNewPlan::PlanHasRows(Query, QStringLiteral("buhhoper"), O.NewPlan)) return QStringLiteral("Шаблоны проводок уже есть!");
  }
  if (O.Os) {
    if (!HasTable(QStringLiteral("MFCard"))) return QStringLiteral("Нет таблиц ОС!");
    for (const char* t : {"MFCard", "MfMoveDoc"})
      if (!HasColumn(QLatin1String(t), QStringLiteral("SrcCode")))
        return QStringLiteral("Невозможно копировать ОС!\nНет поля SrcCode в таблице ") + QLatin1String(t);
    if (TFormNewPlan::PlanHasRows(Query, QStringLiteral("MFCard"), O.NewPlan)) return QStringLiteral("Карточки ОС уже перенесены!");
    // Every workplace that had depreciation before must have it for the month before the move.
    const TDateTime prev = FirstDayOfMonth(O.MonthStart().AddDays(-1));
    const QString cards = QStringLiteral("FROM MFCard Card JOIN MFLoss Los ON Card.OfcKey=Los.OfcCode WHERE ") + Cur(QStringLiteral("Card.Plan_Id"));
    Query->Close();
    // Takes the workplaces charged in some month before prev and removes those charged in prev. If
    // 3 and 5 had depreciation earlier and only 3 has it in prev, 5 is named. A workplace with no
    // earlier depreciation is not asked for. One example is enough for the message, hence the
    // limit.
    RunQueryLines(Query, true, {QStringLiteral("SELECT Place FROM ("), QStringLiteral("SELECT DISTINCT Card.Place ") + cards +
                                    QStringLiteral(" AND Los.CalcMY<") + D(prev),
                                QStringLiteral("EXCEPT SELECT DISTINCT Card.Place ") + cards + QStringLiteral(" AND Los.CalcMY=") + D(prev),
                                QStringLiteral(") p ORDER BY Place NULLS FIRST LIMIT 1")});
    if (!Query->IsEmpty()) {
      // Read before the query is closed, since the result is gone afterwards.
      const QString place = Query->Fields(0)->AsString();
      Query->Close();
      return QStringLiteral("Не начислена амортизация ОС за ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), prev) +
             QStringLiteral("\nпо раб.месту ") + place;
    }
    Query->Close();
  }
  if (O.Stor) {
    if (!HasTable(QStringLiteral("StorCard"))) return QStringLiteral("Нет таблиц stor!");
    if (!HasColumn(QStringLiteral("StorCard"), QStringLiteral("SrcCode")))
      return QStringLiteral("Невозможно копировать stor!\nНет поля SrcCode в таблице StorCard");
    if (TFormNewPlan::PlanHasRows(Query, QStringLiteral("StorCard"), O.NewPlan)) return QStringLiteral("Карточки stor уже перенесены!");
  }
  return QString();
}

// ---- chart and balances ----

void CopyChartRows(TAmbQuery* Query, const TNewPlanOptions& O) {
  Log(Query, QStringLiteral("Копируем план счетов"));
  // Code is left out of the list, so the copies get new keys from the identity. That must first be
  // ahead of the keys in the table, or the insert would collide with them.
  KeyAhead(Query, QStringLiteral("buhplan"), QStringLiteral("Code"));
  CopyPlanRows(Query, QStringLiteral("buhplan"), ColumnsExcept(Query, QStringLiteral("buhplan"), {QStringLiteral("Code"), QStringLiteral("Plan_Id")}), O);
}

// Works through a temporary table: rows for the old chart's accounts, their balances calculated at
// Start, then the new chart's rows, and last the opening balances from the table under the new
// name. Nothing is written to buhost for the old chart here.
void CarryBalancesToNewChart(TAmbQuery* Query, const TNewPlanOptions& O) {
  Log(Query, QStringLiteral("Расчитываем сальдо"));
  const QString acc = TBuhOstCalc::TempTableName(QStringLiteral("#AccClose"));
  Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + acc + QLatin1Char(';'),
               QStringLiteral("CREATE TEMP TABLE ") + acc + QStringLiteral(" (") + BalanceTableColumnsSql() + QStringLiteral(");"),
               QStringLiteral("CREATE INDEX AccCloseByPath ON ") + acc + QStringLiteral(" (Path)")});
  Log(Query, QStringLiteral("Считываем счета"));
  // One row for each path and source of finance: 400 paths and 5 sources make 2000 rows. Accounts
  // with TypeSub 1 are left out; a null TypeSub counts as 0 and stays in.
  Exec(Query, {QStringLiteral("INSERT INTO ") + acc + QStringLiteral(" (Path,BudCode)"), QStringLiteral("SELECT DISTINCT COALESCE(Acc.Path,''),Bud.Id"),
               QStringLiteral("FROM buhplan Acc CROSS JOIN BuhSrcFin Bud"),
               QStringLiteral("WHERE ") + Cur(QStringLiteral("Acc.Plan_Id")) + QStringLiteral(" AND COALESCE(Acc.TypeSub,0)<>1")});
  TBuhSection* s = BuhSection();
  // The section's answer is used when there is one; otherwise the column itself is looked for. The
  // same flag steers the calculation and the insert below, so both agree on whether balances are
  // split by CBC.
  const bool cbc = s ? s->HasOstCBC() : HasColumn(QStringLiteral("buhost"), QStringLiteral("CBC"));
  // Start is given as both ends of the period because only the opening columns DbBeg and CrBeg are
  // used below.
  CalcAccountBalances(true, QStringLiteral("#AccClose"), {}, cbc, 0, nullptr, true, O.Start, O.Start, true, 1, 0, -1);
  CopyChartRows(Query, O);
  Log(Query, QStringLiteral("Добавляем остатки"));
  KeyAhead(Query, QStringLiteral("buhost"), QStringLiteral("Id"));
  // Only what is not zero: the new chart starts from its balances, not from every leaf.
  Exec(Query, {QStringLiteral("INSERT INTO buhost (Plan_Id,Path,BudCode,") + (cbc ? QStringLiteral("CBC,") : QString()) +
                   QStringLiteral("Reg,DateClose,DebBeg,CreBeg)"),
               QStringLiteral("SELECT ") + Q(O.NewPlan) + QStringLiteral(",Path,BudCode,") + (cbc ? QStringLiteral("CBC,") : QString()) +
                   QStringLiteral("Reg,") + D(O.Start) + QStringLiteral(",DbBeg,CrBeg"),
               QStringLiteral("FROM ") + acc,
               QStringLiteral("WHERE (COALESCE(DbBeg,0)<>0 OR COALESCE(CrBeg,0)<>0)") + (cbc ? QStringLiteral(" AND IsCBC<>0") : QString())});
  Exec(Query, {QStringLiteral("DROP TABLE ") + acc});
}

// ---- copies of chart tables ----

void CopyJournals(TAmbQuery* Query, const TNewPlanOptions& O) {
  // The copies keep their Shifr, and CopyTemplates and MoveEntriesToNewChart find the new journal
  // by it. The journals therefore have to be copied before those steps.
  Log(Query, QStringLiteral("Копируем журналы-ордера"));
  KeyAhead(Query, QStringLiteral("BUHZHO"), QStringLiteral("Id"));
  CopyPlanRows(Query, QStringLiteral("BUHZHO"), ColumnsExcept(Query, QStringLiteral("BUHZHO"), {QStringLiteral("Id"), QStringLiteral("Plan_Id")}), O);
}

void CopyCosguLinks(TAmbQuery* Query, const TNewPlanOptions& O) {
  Log(Query, QStringLiteral("Привязка КОСГУ к плану счетов"));
  KeyAhead(Query, QStringLiteral("BuhCOSGUByPlan"), QStringLiteral("Id"));
  CopyPlanRows(Query, QStringLiteral("BuhCOSGUByPlan"), {QStringLiteral("Path"), QStringLiteral("COSGU"), QStringLiteral("Deb"), QStringLiteral("Cre")}, O);
}

void CopyCbcAccLinks(TAmbQuery* Query, const TNewPlanOptions& O) {
  // The table is optional; a database without it has nothing to copy and the move goes on. The
  // other settings copied below are treated the same way.
  if (!HasTable(QStringLiteral("BuhSetCbcAcc"))) return;
  Log(Query, QStringLiteral("Настройка связи КВК и счетов для анализа использования бюджета"));
  CopyPlanRows(Query, QStringLiteral("BuhSetCbcAcc"),
               Existing(QStringLiteral("BuhSetCbcAcc"), {QStringLiteral("CBC"), QStringLiteral("COSGU"), QStringLiteral("Acc"), QStringLiteral("COSGUStr")}), O);
}

void CopyAnIspBudAccounts(TAmbQuery* Query, const TNewPlanOptions& O) {
  if (!HasTable(QStringLiteral("BuhSetAnIspBud"))) return;
  Log(Query, QStringLiteral("Настройка счетов для анализа использования бюджета"));
  CopyPlanRows(Query, QStringLiteral("BuhSetAnIspBud"), Existing(QStringLiteral("BuhSetAnIspBud"), QString::fromLatin1(kAnIspBud).split(QLatin1Char(','))), O);
}

void CopyAllowedEntries(TAmbQuery* Query, const TNewPlanOptions& O) {
  if (!HasTable(QStringLiteral("BuhPrvRule"))) return;
  Log(Query, QStringLiteral("Допустимые проводки"));
  KeyAhead(Query, QStringLiteral("BuhPrvRule"), QStringLiteral("Id"));
  CopyPlanRows(Query, QStringLiteral("BuhPrvRule"), {QStringLiteral("Deb"), QStringLiteral("Cre"), QStringLiteral("Name")}, O);
}

void CopyInvalidEntries(TAmbQuery* Query, const TNewPlanOptions& O) {
  if (!HasTable(QStringLiteral("BuhPrvInvalid"))) return;
  Log(Query, QStringLiteral("Недопустимые проводки"));
  KeyAhead(Query, QStringLiteral("BuhPrvInvalid"), QStringLiteral("Id"));
  // UserName and ChgDate are carried over too, so a copied rule still shows who changed the
  // original and when.
  CopyPlanRows(Query, QStringLiteral("BuhPrvInvalid"),
               {QStringLiteral("Deb"), QStringLiteral("Cre"), QStringLiteral("Name"), QStringLiteral("UserName"), QStringLiteral("ChgDate")}, O);
}

// ---- templates ----

void CopyTemplates(TAmbQuery* Query, const TNewPlanOptions& O) {
  Log(Query, QStringLiteral("Копируем шаблоны операций"));
  const QString p = Q(O.NewPlan);
  KeyAhead(Query, QStringLiteral("buhhoper"), QStringLiteral("Code"));
  KeyAhead(Query, QStringLiteral("buhdoper"), QStringLiteral("Code"));
  // SrcCode is excluded with the keys because it is written separately: the copy must point to the
  // row it was made from, not to that row's own source.
  const QStringList hdr = ColumnsExcept(Query, QStringLiteral("buhhoper"), {QStringLiteral("Code"), QStringLiteral("Plan_Id"), QStringLiteral("SrcCode")});
  Exec(Query, {QStringLiteral("INSERT INTO buhhoper (Plan_Id,SrcCode,") + hdr.join(QLatin1Char(',')) + QLatin1Char(')'),
               QStringLiteral("SELECT ") + p + QStringLiteral(",Code,") + hdr.join(QLatin1Char(',')), QStringLiteral("FROM buhhoper"),
               QStringLiteral("WHERE ") + Cur(QStringLiteral("Plan_Id"))});
  const QStringList lines = ColumnsExcept(Query, QStringLiteral("buhdoper"), {QStringLiteral("Code"), QStringLiteral("Plan_Id"), QStringLiteral("HCode")});
  // The lines find their new header through SrcCode. If template 15 became 240, the lines with
  // HCode 15 are copied with HCode 240. The condition on Doc.Plan_Id keeps copies made for other
  // charts out of the join.
  Exec(Query, {QStringLiteral("INSERT INTO buhdoper (Plan_Id,HCode,") + lines.join(QLatin1Char(',')) + QLatin1Char(')'),
               QStringLiteral("SELECT ") + p + QStringLiteral(",Doc.Code,") + Prefixed(lines, QStringLiteral("Dst")),
               QStringLiteral("FROM buhdoper Dst JOIN buhhoper Doc ON Dst.HCode=Doc.SrcCode"), QStringLiteral("WHERE Doc.Plan_Id=") + p});
  // Journals are matched by their code; a line whose journal has no twin keeps it.
  Exec(Query, {QStringLiteral("UPDATE buhdoper Dst SET ZhoCode=New.Id"), QStringLiteral("FROM BUHZHO Old, BUHZHO New"),
               QStringLiteral("WHERE Old.Id=Dst.ZhoCode AND ") + Cur(QStringLiteral("Old.Plan_Id")),
               QStringLiteral("AND Old.Shifr=New.Shifr AND New.Plan_Id=") + p, QStringLiteral("AND Dst.Plan_Id=") + p});
}

// Has to follow CopyTemplates, as the inner join takes the new code from the copied templates. A
// link whose template has no copy in the new chart is not carried over.
void CopyTemplateLinks(TAmbQuery* Query, const TNewPlanOptions& O) {
  if (!HasTable(QStringLiteral("buhoperref"))) return;
  Log(Query, QStringLiteral("Копируем ссылки на шаблоны"));
  const QString p = Q(O.NewPlan);
  const QStringList cols = ColumnsExcept(Query, QStringLiteral("buhoperref"), {QStringLiteral("Code"), QStringLiteral("Plan_Id"), QStringLiteral("Id")});
  Exec(Query, {QStringLiteral("INSERT INTO buhoperref (Plan_Id,Code,") + cols.join(QLatin1Char(',')) + QLatin1Char(')'),
               QStringLiteral("SELECT ") + p + QStringLiteral(",Doc.Code,") + Prefixed(cols, QStringLiteral("Dst")),
               QStringLiteral("FROM buhoperref Dst JOIN buhhoper Doc ON Doc.SrcCode=Dst.Code AND Doc.Plan_Id=") + p,
               QStringLiteral("WHERE ") + Cur(QStringLiteral("Dst.Plan_Id"))});
}

// ---- entries and documents ----

void MoveEntriesToNewChart(TAmbQuery* Query, const TNewPlanOptions& O) {
  Log(Query, QStringLiteral("Меняем план счетов у проводок в новом периоде"));
  const QString p = Q(O.NewPlan);
  // Entries are moved, not copied: those dated from Start change their chart, and the earlier ones
  // stay with the old chart as its history.
  const QString from = QStringLiteral("AND Dst.DateReg>=") + D(O.Start);
  Log(Query, QStringLiteral("  Проставляем ") + ZhoNumCaption());
  // The journals come before Plan_Id is changed, since this statement picks the entries by the old
  // chart and would find none afterwards. An entry whose journal has no twin with the same Shifr
  // keeps its ZhoCode.
  Exec(Query, {QStringLiteral("UPDATE BUHPROV Dst SET ZhoCode=New.Id"), QStringLiteral("FROM BUHZHO Old, BUHZHO New"),
               QStringLiteral("WHERE Old.Id=Dst.ZhoCode AND ") + Cur(QStringLiteral("Old.Plan_Id")),
               QStringLiteral("AND New.Shifr=Old.Shifr AND New.Plan_Id=") + p, QStringLiteral("AND ") + Cur(QStringLiteral("Dst.Plan_Id")), from});
  Log(Query, QStringLiteral("  Проставляем план счетов"));
  Exec(Query, {QStringLiteral("UPDATE BUHPROV Dst SET Plan_Id=") + p, QStringLiteral("WHERE ") + Cur(QStringLiteral("Dst.Plan_Id")), from});
}

void MoveDocumentsToNewChart(TAmbQuery* Query, const TNewPlanOptions& O) {
  // Documents follow the same rule as entries: from Start on they change their chart in place and
  // keep their keys.
  if (!HasTable(QStringLiteral("BUHUNIDOC"))) return;
  Log(Query, QStringLiteral("Меняем план счетов у документов в новом периоде"));
  Exec(Query, {QStringLiteral("UPDATE BUHUNIDOC Dst SET Plan_Id=") + Q(O.NewPlan), QStringLiteral("WHERE ") + Cur(QStringLiteral("Dst.Plan_Id")),
               QStringLiteral("AND Dst.DateReg>=") + D(O.Start)});
}

// ---- fixed assets ----

void MoveAssetsToNewChart(TAmbQuery* Query, const TNewPlanOptions& O) {
  const QString p = Q(O.NewPlan);
  const QString month = D(O.MonthStart());
  Log(Query, QStringLiteral("Перенос основных средств"));
  Log(Query, QStringLiteral("  Картотека основных средств"));
  KeyAhead(Query, QStringLiteral("MFCard"), QStringLiteral("i_key"));
  // OfcKey 0: the insert trigger gives every copy its own key before the rows below join on it.
  const QStringList card = ColumnsExcept(Query, QStringLiteral("MFCard"),
                                         {QStringLiteral("i_key"), QStringLiteral("OfcKey"), QStringLiteral("Plan_Id"), QStringLiteral("SrcCode")});
  // Here SrcCode holds OfcKey, not i_key, because the tables below refer to a card by OfcKey. All
  // cards of the current chart are copied, whatever their dates.
  Exec(Query, {QStringLiteral("INSERT INTO MFCard (OfcKey,Plan_Id,SrcCode,") + card.join(QLatin1Char(',')) + QLatin1Char(')'),
               QStringLiteral("SELECT 0,") + p + QStringLiteral(",OfcKey,") + card.join(QLatin1Char(',')), QStringLiteral("FROM MFCard"),
               QStringLiteral("WHERE ") + Cur(QStringLiteral("Plan_Id"))});
  // Copies a card's dependent rows to its new card: the old OfcCode meets SrcCode and the new
  // OfcKey is written instead. Extra is appended straight after the condition, so it must be empty
  // or begin with " AND ".
  const auto cardRows = [&](const QString& Table, const QString& Key, const QString& Extra) {
    KeyAhead(Query, Table, Key);
    const QStringList cols = ColumnsExcept(Query, Table, {Key, QStringLiteral("OfcCode")});
    Exec(Query, {QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (OfcCode,") + cols.join(QLatin1Char(',')) + QLatin1Char(')'),
                 QStringLiteral("SELECT Card.OfcKey,") + Prefixed(cols, QStringLiteral("Dst")),
                 QStringLiteral("FROM ") + Table + QStringLiteral(" Dst JOIN MFCard Card ON Dst.OfcCode=Card.SrcCode"),
                 QStringLiteral("WHERE Card.Plan_Id=") + p + Extra});
  };
  if (HasTable(QStringLiteral("MFCardLst"))) {
    Log(Query, QStringLiteral("  Краткая индивидуальная характеристика объекта"));
    cardRows(QStringLiteral("MFCardLst"), QStringLiteral("Id"), QString());
  }
  Log(Query, QStringLiteral("  Сведения по начисленному износу"));
  // Only depreciation from the start month on goes with the new cards; earlier months remain with
  // the old ones.
  cardRows(QStringLiteral("MFLoss"), QStringLiteral("i_key"), QStringLiteral(" AND Dst.CalcMY>=") + month);

  Log(Query, QStringLiteral("  Документы движения основных средств"));
  KeyAhead(Query, QStringLiteral("MfMoveDoc"), QStringLiteral("i_key"));
  const QStringList doc = ColumnsExcept(Query, QStringLiteral("MfMoveDoc"), {QStringLiteral("i_key"), QStringLiteral("Plan_Id"), QStringLiteral("SrcCode")});
  // The documents are copied and the old chart keeps its own. SrcCode holds the old key, which the
  // movement lines need in the next step.
  Exec(Query, {QStringLiteral("INSERT INTO MfMoveDoc (Plan_Id,SrcCode,") + doc.join(QLatin1Char(',')) + QLatin1Char(')'),
               QStringLiteral("SELECT ") + p + QStringLiteral(",i_key,") + doc.join(QLatin1Char(',')), QStringLiteral("FROM MfMoveDoc"),
               QStringLiteral("WHERE ") + Cur(QStringLiteral("Plan_Id")) + QStringLiteral(" AND DocDate>=") + month});

  Log(Query, QStringLiteral("  Движение основных средств"));
  KeyAhead(Query, QStringLiteral("MfMove"), QStringLiteral("i_key"));
  const QStringList mov = ColumnsExcept(Query, QStringLiteral("MfMove"),
                                        {QStringLiteral("i_key"), QStringLiteral("DocCode"), QStringLiteral("OfcCode"), QStringLiteral("SrcCode")});
  // Both joins are inner, so a line is copied only if its document and its card have copies. With
  // document 7 copied as 90 and card 12 as 300, the line of 7 and 12 becomes one of 90 and 300.
  Exec(Query, {QStringLiteral("INSERT INTO MfMove (DocCode,OfcCode,SrcCode,") + mov.join(QLatin1Char(',')) + QLatin1Char(')'),
               QStringLiteral("SELECT Doc.i_key,Card.OfcKey,Dst.i_key,") + Prefixed(mov, QStringLiteral("Dst")),
               QStringLiteral("FROM MfMove Dst JOIN MfMoveDoc Doc ON Dst.DocCode=Doc.SrcCode"),
               QStringLiteral("JOIN MFCard Card ON Dst.OfcCode=Card.SrcCode AND Card.Plan_Id=") + p, QStringLiteral("WHERE Doc.Plan_Id=") + p});

  Log(Query, QStringLiteral("  Перемещаем проводки со старых движений основных средств"));
  // Repoints the entries from the old movement to its copy. Doc_ID may hold keys of other tables
  // as well, so Table_Id is checked; otherwise an equal number from elsewhere would be taken for a
  // movement.
  Exec(Query, {QStringLiteral("UPDATE BUHPROV Dst SET Doc_ID=Mov.i_key,HDoc_Id=Mov.i_key"), QStringLiteral("FROM MfMove Mov, MfMoveDoc Doc"),
               QStringLiteral("WHERE Dst.Doc_ID=Mov.SrcCode AND lower(Dst.Table_Id)='mfmove'"),
               QStringLiteral("AND Doc.i_key=Mov.DocCode AND Doc.Plan_Id=") + p});

  if (HasTable(QStringLiteral("MFIniFile"))) {
    Log(Query, QStringLiteral("  Настройка периодов"));
    // The workplace sections of a chart end with "\" and its id: the copies end with the new one.
    const QString cur = CurrentPlanId();
    // With the current id 2011, "Рабочее место 3\2011" loses its last 4 characters and gets the
    // new id after the backslash. The escaping makes the backslash and any wildcard in the id
    // literal. NOT EXISTS keeps a setting that the new chart already has.
    Exec(Query, {QStringLiteral("INSERT INTO MFIniFile (Section,Name,Value,IntVal)"),
                 QStringLiteral("SELECT left(Src.Section, length(Src.Section)-") + QString::number(cur.size()) + QStringLiteral(")||") + p +
                     QStringLiteral(",Src.Name,Src.Value,Src.IntVal"),
                 QStringLiteral("FROM MFIniFile Src WHERE ") +
                     SqlLikeCond(QStringLiteral("Src.Section"),
                                 SqlLikeEscape(QStringLiteral("Рабочее место"), TLikeMode::Literal) + QLatin1Char('%') +
                                     SqlLikeEscape(QStringLiteral("\\") + cur, TLikeMode::Literal)),
                 QStringLiteral("AND NOT EXISTS (SELECT 1 FROM MFIniFile N WHERE N.Name=Src.Name"),
                 QStringLiteral("AND N.Section=left(Src.Section, length(Src.Section)-") + QString::number(cur.size()) + QStringLiteral(")||") + p +
                     QLatin1Char(')')});
  }
}

// ---- stock ----

void MoveStockToNewChart(TAmbQuery* Query, const TNewPlanOptions& O) {
  const QString p = Q(O.NewPlan);
  const QString start = D(O.Start);
  Log(Query, QStringLiteral("Перенос stor"));
  Log(Query, QStringLiteral("  Картотека stor"));
  KeyAhead(Query, QStringLiteral("StorCard"), QStringLiteral("KeyCard"));
  const QStringList card = ColumnsExcept(Query, QStringLiteral("StorCard"), {QStringLiteral("KeyCard"), QStringLiteral("Plan_Id"), QStringLiteral("SrcCode")});
  // The cards are copied, while the documents of the new period are moved below. The old cards
  // thus keep the movements from before Start and the new ones take those from Start on.
  Exec(Query, {QStringLiteral("INSERT INTO StorCard (Plan_Id,SrcCode,") + card.join(QLatin1Char(',')) + QLatin1Char(')'),
               QStringLiteral("SELECT ") + p + QStringLiteral(",KeyCard,") + card.join(QLatin1Char(',')), QStringLiteral("FROM StorCard"),
               QStringLiteral("WHERE ") + Cur(QStringLiteral("Plan_Id"))});
  Log(Query, QStringLiteral("  Документы stor"));
  // Has to come before the line updates, which recognise a moved document by its new Plan_Id.
  Exec(Query, {QStringLiteral("UPDATE StorDoc SET Plan_Id=") + p, QStringLiteral("WHERE ") + Cur(QStringLiteral("Plan_Id")) + QStringLiteral(" AND DateReg>=") + start});
  Log(Query, QStringLiteral("  Номенклатура stor"));
  // A moved line may name a card on either side, so both references are replaced: card 12 copied
  // as 300 turns 12 into 300. A reference without a copy stays unchanged.
  for (const char* side : {"CardSrc", "CardDst"}) {
    const QString f = QLatin1String(side);
    Exec(Query, {QStringLiteral("UPDATE StorLsn Dst SET ") + f + QStringLiteral("=Card.KeyCard"), QStringLiteral("FROM StorDoc Doc, StorCard Card"),
                 QStringLiteral("WHERE Dst.DocCode=Doc.KeyDoc AND Dst.") + f + QStringLiteral("=Card.SrcCode"),
                 QStringLiteral("AND Card.Plan_Id=") + p + QStringLiteral(" AND Doc.Plan_Id=") + p});
  }

  Log(Query, QStringLiteral("  Пересчет остатков stor"));
  const QString cards = TBuhOstCalc::TempTableName(QStringLiteral("#StorCards"));
  Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + cards});
  CreateCardRecalcTable(Query, cards);
  // Only the old chart's cards are recalculated. They have just lost the documents from Start on,
  // so their balances become those at the start, which the new cards take over further down.
  Exec(Query, {QStringLiteral("CREATE INDEX storcardbykey ON ") + cards + QStringLiteral("(KeyCard);"), QStringLiteral("INSERT INTO ") + cards +
                   QStringLiteral(" (KeyCard) SELECT KeyCard FROM StorCard WHERE ") + Cur(QStringLiteral("Plan_Id"))});
  RecalcCardBalances(Query, cards);
  Exec(Query, {QStringLiteral("DROP TABLE ") + cards});

  Log(Query, QStringLiteral("  Шаблоны проводок stor"));
  // Confines the three updates that use it to the rows of documents now in the new chart; the rows
  // of older documents keep their old templates.
  const QString newDocs = QStringLiteral("Dst.DocCode=Doc.KeyDoc AND Doc.Plan_Id=") + p;
  Log(Query, QStringLiteral("     Шаблоны проводок по документам"));
  for (const char* f : {"MainOper", "PrvDiff"})
    RepointStockTemplate(Query, O, QStringLiteral("StorDoc"), QLatin1String(f), QStringLiteral("Dst.Plan_Id=") + p + QStringLiteral(" AND Dst.DateReg>=") + start);
  Log(Query, QStringLiteral("     Шаблоны проводок по номенклатурам"));
  RepointStockTemplate(Query, O, QStringLiteral("StorLsn"), QStringLiteral("Oper"), newDocs, QStringLiteral("StorDoc Doc"));
  Log(Query, QStringLiteral("     Шаблоны проводок по начислениям"));
  RepointStockTemplate(Query, O, QStringLiteral("StorLsf"), QStringLiteral("Oper"), newDocs, QStringLiteral("StorDoc Doc"));
  Log(Query, QStringLiteral("     Шаблоны проводок по налогам"));
  RepointStockTemplate(Query, O, QStringLiteral("StorLst"), QStringLiteral("Oper"), newDocs, QStringLiteral("StorDoc Doc"));
  Log(Query, QStringLiteral("     Шаблоны проводок по описателям документов"));
  // These descriptions are not tied to a document or a date, so every row that names a copied
  // template is switched to its copy.
  RepointStockTemplate(Query, O, QStringLiteral("StorDocDef"), QStringLiteral("DefOper"), QString());
  Log(Query, QStringLiteral("     Шаблоны проводок по описателям операций"));
  RepointStockTemplate(Query, O, QStringLiteral("stordefop"), QStringLiteral("OpCode"), QString());

  // Each new card starts at Start with what its source card holds then; a card without a rest
  // date would otherwise count its copied balance again on the next recalculation.
  Exec(Query, {QStringLiteral("UPDATE StorCard Dst SET RestCntPac=Src.CntPac,RestCnt=Src.Cnt,RestSum=Src.CurSum,RestDate=") + start,
               QStringLiteral("FROM StorCard Src WHERE Src.KeyCard=Dst.SrcCode AND Dst.Plan_Id=") + p,
               QStringLiteral("AND (Dst.RestDate IS NULL OR Dst.RestDate<") + start + QStringLiteral(")")});
  // Comes last, after the opening rests are in place, and is confined to the new chart; empty
  // cards of the old one stay.
  if (O.StorDelEmpty) {
    Log(Query, QStringLiteral("  Удаление пустых карточек stor"));
    DeleteEmptyCards(Query, QStringLiteral("Dst.Plan_Id=") + p);
  }
}

// ---- the move ----

void RunNewChartMove(const TNewPlanOptions& O) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  TGridMessage::Start(QStringLiteral("Переход на новый план счетов"), true, true, false);
  // Everything up to COMMIT is one transaction, so an error in any step leaves the database as it
  // was before the move.
  try {
    // Both charts are held until the end: posting to either waits, and a second move cannot
    // start meanwhile. The move may take long on a big database.
    Exec(q.get(), {QStringLiteral("BEGIN;"), QStringLiteral("SET LOCAL statement_timeout='1h';"), ChartLockSql(true) + QLatin1Char(';'),
                   ChartLock(O.NewPlan)});
    // Asked again under the lock: another workstation may have moved meanwhile.
    const QString late = NewPlanRefusal(q.get(), O);
    // Thrown, not just returned, so that the handler below rolls back, which also releases the
    // locks, and the caller does not take the move for done.
    if (!late.isEmpty()) throw EAmbError(late);
    if (O.Plan) {
      // Both branches copy the chart; the second also calculates the old balances and writes them
      // as opening ones.
      if (O.ZeroOst) CopyChartRows(q.get(), O);
      else CarryBalancesToNewChart(q.get(), O);
      EnsureCloseMark(q.get(), O.NewPlan, O.Start);
      AddCloseHistory(q.get(), O.NewPlan, O.Start, 1);
      // Before the templates and entries below, which look up the new journals by Shifr.
      CopyJournals(q.get(), O);
      CopyCosguLinks(q.get(), O);
      CopyCbcAccLinks(q.get(), O);
      CopyAnIspBudAccounts(q.get(), O);
      CopyAllowedEntries(q.get(), O);
      CopyInvalidEntries(q.get(), O);
      // The kind is written as an upsert, so a settings row left under this name is updated
      // instead of failing on the key.
      if (HasTable(QStringLiteral("BuhPlanCfg")))
        Exec(q.get(), {QStringLiteral("INSERT INTO BuhPlanCfg(Plan_Id,Kind) VALUES (") + Q(O.NewPlan) + QLatin1Char(',') + QString::number(O.Kind) +
                           QStringLiteral(") ON CONFLICT (Plan_Id) DO UPDATE SET Kind=EXCLUDED.Kind")});
    }
    if (O.Hbo) {
      // The templates come before the stock step, which repoints its references through SrcCode.
      // The links need them as well.
      CopyTemplates(q.get(), O);
      CopyTemplateLinks(q.get(), O);
    }
    if (O.Prov) MoveEntriesToNewChart(q.get(), O);
    if (O.Doc) MoveDocumentsToNewChart(q.get(), O);
    if (O.Os) MoveAssetsToNewChart(q.get(), O);
    if (O.Stor) MoveStockToNewChart(q.get(), O);
    Log(q.get(), QStringLiteral("Все"));
    // A COMMIT of a failed transaction rolls back without an error: never report that as done.
    TAmbVirtualDatabase* db = q->Connection();
    if (!db || !db->Handle() || PQtransactionStatus(db->Handle()) != PQTRANS_INTRANS)
      throw EAmbError(QStringLiteral("Переход на новый план счетов не выполнен"));
    Exec(q.get(), {QStringLiteral("COMMIT")});
  } catch (...) {
    // A lost connection has rolled back already; the temporary tables go with the transaction.
    RollbackQuietly(q.get());
    TGridMessage::FreeLog();
    throw;
  }
  TGridMessage::Finish();
}

// False means that the dialog was cancelled. A move that fails throws, so true is returned only
// after the commit.
bool MoveToNewChart(const QString& OldPlan) {
  TFormNewPlan* form = NewPlanForm();
  form->Setup(OldPlan);
  if (form->ShowModal() != mrOk) return false;
  RunNewChartMove(form->Options());
  return true;
}

// ==== TFormNewPlan ====

TFormNewPlan* NewPlanForm() {
  // The form belongs to the main form and dies with it; the guarded pointer then turns null and
  // the next call makes a new one. Until then the same dialog is reused, with the choices of its
  // last use except those that Setup sets.
  static QPointer<TFormNewPlan> form;
  if (!form) form = new TFormNewPlan(TAmbApplication::MainForm());
  return form;
}

TFormNewPlan::TFormNewPlan(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormNewPlan"));
  setWindowFlag(Qt::Window);
  WritesRecord = false;
  DesignCaption = QStringLiteral("Переход на новый план счетов");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("NewPlan"));
  // These names are the link between the record, the editors below and Options: a field renamed
  // here has to be renamed in all three.
  FRec.DeclareFields(QStringList{QStringLiteral("OldPlan VARCHAR(8)"), QStringLiteral("NewPlan VARCHAR(8)"), QStringLiteral("DateClose DATETIME"),
                                 QStringLiteral("Kind INTEGER"), QStringLiteral("Plan INTEGER"), QStringLiteral("ZeroOst INTEGER"),
                                 QStringLiteral("Hbo INTEGER"), QStringLiteral("Prov INTEGER"), QStringLiteral("Doc INTEGER"),
                                 QStringLiteral("Os INTEGER"), QStringLiteral("Stor INTEGER"), QStringLiteral("StorDelEmpty INTEGER")});
  const auto set = [this](const char* Name, int V) { FRec.FieldByName(QLatin1String(Name))->SetAsInteger(V); };
  int y = 0, m = 0, d = 0;
  TDateTime::Today().DecodeDate(y, m, d);
  // The default is 1 January of the current year: opened on 20.05.2024, the dialog offers
  // 01.01.2024.
  FRec.FieldByName(QStringLiteral("DateClose"))->SetAsDateTime(TDateTime::EncodeDate(y, 1, 1));
  set("Kind", 0);
  // The default is the full move with balances carried over; ZeroOst, which would drop them, has
  // to be chosen.
  for (const char* f : {"Plan", "Hbo", "Prov", "Doc", "Os", "Stor", "StorDelEmpty"}) set(f, 1);
  set("ZeroOst", 0);

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(PMain);
  g->setContentsMargins(6, 6, 6, 6);
  int row = 0;
  // Fills one grid row and moves on to the next. The label is returned because the one for the
  // kind may have to be hidden together with its editor.
  const auto labelled = [&](const QString& Caption, QWidget* Edit) {
    auto* label = new QLabel(Caption, PMain);
    g->addWidget(label, row, 0);
    g->addWidget(Edit, row, 1);
    ++row;
    return label;
  };
  const auto edit = [&](const char* Name, const char* Field) {
    auto* e = new TFldEdit(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    return e;
  };
  EOldPlan = edit("EOldPlan", "OldPlan");
  ENewPlan = edit("ENewPlan", "NewPlan");
  EDateClose = new TDateEdit(PMain);
  EDateClose->setObjectName(QStringLiteral("EDateClose"));
  EDateClose->SetFieldName(QStringLiteral("DateClose"));
  EKind = new TFldComboBox(PMain);
  EKind->setObjectName(QStringLiteral("EKind"));
  EKind->SetFieldName(QStringLiteral("Kind"));
  EKind->SetStyle(csDropDownList);
  EKind->SetIsNumeric(true);
  EKind->SetChoiceList(ChartKindChoices());
  labelled(QStringLiteral("Действующий план счетов"), EOldPlan);
  labelled(QStringLiteral("Новый план счетов"), ENewPlan);
  labelled(QStringLiteral("Начало действия плана"), EDateClose);
  QLabel* kindLabel = labelled(QStringLiteral("Тип"), EKind);
  // No kinds are known, so there is nothing to choose. The field stays in the record and still
  // supplies Kind to Options.
  if (EKind->ChoiceList().isEmpty()) {
    kindLabel->hide();
    EKind->hide();
  }
  const auto check = [&](const char* Name, const char* Field, const QString& Caption) {
    auto* c = new TFldCheckBox(PMain);
    c->setObjectName(QLatin1String(Name));
    c->SetFieldName(QLatin1String(Field));
    c->setText(Caption);
    g->addWidget(c, row++, 0, 1, 2);
    return c;
  };
  EPlan = check("EPlan", "Plan", QStringLiteral("Копировать план счетов"));
  EZeroOst = check("EZeroOst", "ZeroOst", QStringLiteral("Нулевые остатки"));
  EHbo = check("EHbo", "Hbo", QStringLiteral("Копировать шаблоны"));
  EProv = check("EProv", "Prov", QStringLiteral("Менять план счетов у проводок в новом периоде"));
  EDoc = check("EDoc", "Doc", QStringLiteral("Менять план счетов у документов в новом периоде"));
  EOs = check("EOs", "Os", QStringLiteral("Перенос ОС на новый план счетов"));
  EStor = check("EStor", "Stor", QStringLiteral("Перенос stor на новый план счетов"));
  EStorDelEmpty = check("EStorDelEmpty", "StorDelEmpty", QStringLiteral("Удаление пустых карточек stor"));
  g->setColumnStretch(1, 1);
  AddControl(PMain);
  resize(420, 10);
}

TFormNewPlan::~TFormNewPlan() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PMain;
  PMain = nullptr;
}

void TFormNewPlan::Setup(const QString& OldPlan) {
  FRec.FieldByName(QStringLiteral("OldPlan"))->SetAsString(OldPlan);
  TBuhSection* s = BuhSection();
  // The section's answer is preferred; without a section the table itself is looked for. If
  // neither has it, Kind keeps its present value.
  if (s ? s->HasPlanCfg() : HasTable(QStringLiteral("BuhPlanCfg"))) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT Kind FROM BuhPlanCfg WHERE Plan_Id=") + Q(OldPlan)});
    // The new chart is offered the kind of the old one; a missing row or a null kind counts as 0,
    // the undefined choice.
    FRec.FieldByName(QStringLiteral("Kind"))->SetAsInteger(q->IsEmpty() || q->Fields(0)->IsNull() ? 0 : q->Fields(0)->AsInteger());
  }
  // The assignments above are not the user's edits, so the record is marked unchanged before it is
  // handed to the editors.
  FRec.SetModified(false);
  SetModeAndRecord(actChange, &FRec);
}

void TFormNewPlan::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Done after the base has set the editors by the mode, or it would be overridden. The old chart
  // is for information: the SQL works on the current one, and typing another name would not change
  // that.
  SetControlEnabled(EOldPlan, false);
}

TNewPlanOptions TFormNewPlan::Options() const {
  const auto on = [this](const char* F) { return FRec.FieldByName(QLatin1String(F))->GetAsInteger() != 0; };
  TNewPlanOptions o;
  // Trimmed, so that stray spaces neither get past the comparison of the two names nor end up in
  // the new chart's id.
  o.OldPlan = FRec.FieldByName(QStringLiteral("OldPlan"))->GetAsString().trimmed();
  o.NewPlan = FRec.FieldByName(QStringLiteral("NewPlan"))->GetAsString().trimmed();
  // Cuts off the time: 01.01.2024 14:30 becomes 01.01.2024 00:00. Otherwise the comparisons with
  // DateReg would miss what was registered earlier on the first day.
  o.Start = TDateTime(double(FRec.FieldByName(QStringLiteral("DateClose"))->GetAsDateTime().DayNumber()));
  o.Kind = FRec.FieldByName(QStringLiteral("Kind"))->GetAsInteger();
  o.Plan = on("Plan");
  o.ZeroOst = on("ZeroOst");
  o.Hbo = on("Hbo");
  o.Prov = on("Prov");
  o.Doc = on("Doc");
  o.Os = on("Os");
  o.Stor = on("Stor");
  o.StorDelEmpty = on("StorDelEmpty");
  return o;
}

// The table name goes into the SQL as it is, so callers pass constants. One row is enough for the
// answer.
bool TFormNewPlan::PlanHasRows(TAmbQuery* Query, const QString& Table, const QString& New) {
  return Found(Query, {QStringLiteral("SELECT 1 FROM ") + Table + QStringLiteral(" WHERE Plan_Id=") + Q(New) + QStringLiteral(" LIMIT 1")});
}

// The two fields are required only while the form is being checked; until then they may stand
// empty.
void TFormNewPlan::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  ENewPlan->Required = Active;
  EDateClose->Required = Active;
}

// Refuses while the dialog is still open, so the user can correct the choices. No lock is held
// here, so the answer may be out of date by the time the move starts, which is why RunNewChartMove
// asks again.
bool TFormNewPlan::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const QString refusal = NewPlanRefusal(q.get(), Options());
  if (refusal.isEmpty()) return true;
  ShowMessage(refusal);
  return false;
}

// The form runs in the change mode only to have editable fields, so it gives no name for that
// mode.
void TFormNewPlan::GetModeName(QString& Text) { Text.clear(); }
