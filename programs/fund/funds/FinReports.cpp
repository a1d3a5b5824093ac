/*
 * Builds the fund's expense and income reports as pivot tables in temporary PostgreSQL tables and
 * shows them in grids whose columns depend on the data. On a refresh, PrepareQuery turns the
 * filter into a condition, fills the working table and keeps the list of columns; BuildQuery
 * selects from that table, and GetColumns and RebuildColumnsIfNeeded lay out fields and headings
 * from the same list. Reopen drops the table afterwards, whether or not the refresh succeeded. A
 * double click on an amount of the expense report opens the document lines behind it. Table
 * columns, grid columns and headings must keep one order.
 */
#include "FinReports.h"

#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Disp.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FundRefs.h"
#include "PrintPanel.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QPointer>

namespace {

const QString kTooMany = QStringLiteral("Слишком много колонок в отчете, уменьшите период или выберите статью расхода");

// A blank condition gives no WHERE at all, so the query then covers all documents.
QString Where(const QString& BaseWhere) { return BaseWhere.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + BaseWhere; }

// For conditions that must be there even when the filter is empty: Cond keeps the WHERE from
// standing alone.
QString And(const QString& BaseWhere, const QString& Cond) {
  QString w = BaseWhere;
  AppendAndCond(w, Cond);
  return QStringLiteral("WHERE ") + w;
}

// RunQuery gets false here because these batches return no rows; the SELECTs in this code pass
// true.
void Exec(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  Q.SQL().Assign(Lines);
  RunQuery(&Q, false);
}

// These names are a contract between the table and the grid: GetColumns spells out the same
// prefixes, and GridDblClick reads the code back from what follows "Sum_".
QString SumCol(int Id) { return QStringLiteral("Sum_") + QString::number(Id); }
QString ItogCol(int Id) { return QStringLiteral("Itog_") + QString::number(Id); }
QString AnCol(int I) { return QStringLiteral("An_") + QString::number(I); }

// The report's working table goes with its window's refresh: made, read, dropped.
void ReopenDropping(TGridPrint* Window, const QString& Table, const std::function<void()>& Reopen) {
  // The table is dropped on both paths, and the error is thrown on so that the caller still learns
  // that the refresh failed.
  try {
    Reopen();
  } catch (...) {
    DropFinTable(*Window->qSelect, Table);
    throw;
  }
  DropFinTable(*Window->qSelect, Table);
}

}  // namespace

void DropFinTable(TAmbQuery& Query, const QString& Table) {
  // A query of its own leaves the text and result of the passed one alone. It takes the same
  // database name because a temporary table is visible only in the session that made it.
  TAmbQuery q;
  q.SetDatabaseName(Query.DatabaseName());
  // Temporary tables end with their session, so a lost connection leaves nothing to drop.
  if (q.IsConnectionLost()) return;
  // The pg_temp prefix limits the drop to the session's temporary table, even if a permanent one
  // has the same name. IF EXISTS allows the call before the first build.
  q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + Table});
  try {
    // A failed drop is ignored: when it runs while another error is being handled, it must not
    // take that error's place.
    RunQuery(&q, false);
  } catch (const std::exception&) {
  }
}

QList<TVFinColumn> BuildVFinTable(TAmbQuery& Query, const QString& BaseWhere) {
  QList<TVFinColumn> columns;
  Query.Close();
  // One row per analytics code in use, with the article the code belongs to. Sorting by PrgCode
  // first puts the codes of an article side by side, and both the subtotal columns and the heading
  // groups count on that.
  Query.SQL().Assign({QStringLiteral("SELECT DISTINCT "),
                      QStringLiteral("  Prg.ID PrgCode, Prg.Shifr PrgShifr, Prg.Name PrgName,"),
                      QStringLiteral("  Lst.SubCode AnlCode, Anl.Shifr AnlShifr, Anl.Name AnlName"),
                      QStringLiteral("FROM AmbDispLst Lst "), QStringLiteral("LEFT OUTER JOIN AmbDisp Hdr ON Hdr.Id=Lst.HdrCode"),
                      QStringLiteral("LEFT OUTER JOIN AmbParAnalitic Anl ON Anl.ID=Lst.SubCode"),
                      QStringLiteral("LEFT OUTER JOIN AmbParagraf Prg ON Prg.ID=Anl.ParCode"), Where(BaseWhere),
                      QStringLiteral("ORDER BY PrgCode, AnlShifr, AnlCode")});
  RunQuery(&Query, true);
  for (Query.First(); !Query.Eof(); Query.Next())
    columns << TVFinColumn{Query.FieldByName(QStringLiteral("PrgCode"))->AsInteger(),
                           Query.FieldByName(QStringLiteral("PrgName"))->AsString().trimmed(),
                           Query.FieldByName(QStringLiteral("AnlCode"))->AsInteger(),
                           Query.FieldByName(QStringLiteral("AnlName"))->AsString().trimmed()};
  Query.Close();
  // Checked before any table is dropped or created. Each article adds a subtotal column on top of
  // the codes counted here.
  if (columns.size() > kVFinMaxColumns) throw EAmbError(kTooMany);

  // Each article once, in the order of its first code.
  QList<int> articles;
  for (const TVFinColumn& c : columns)
    if (!articles.contains(c.PrgCode)) articles << c.PrgCode;
  DropFinTable(Query, QStringLiteral("tmp_VFin"));
  QStringList create{QStringLiteral("CREATE TEMP TABLE tmp_VFin (Pr SMALLINT, RegCode INTEGER, RegName VARCHAR(30)")};
  // With codes 12 and 15 under article 3 and code 20 under article 4, the columns are Sum_12,
  // Sum_15, Itog_3, Sum_20, Itog_4.
  for (int a : articles) {
    for (const TVFinColumn& c : columns)
      if (c.PrgCode == a) create << QStringLiteral(", ") + SumCol(c.AnlCode) + QStringLiteral(" NUMERIC(19,4) NULL");
    create << QStringLiteral(", ") + ItogCol(a) + QStringLiteral(" NUMERIC(19,4) NULL");
  }
  create << QStringLiteral(")");
  Exec(Query, create);
  // Without codes the UPDATE below would have an empty SET list. The table exists by now, so the
  // grid opens on it and shows no rows.
  if (columns.isEmpty()) return columns;

  // Pr tells the kinds of row apart: 1 is a department, 2 the grand total. The three statements
  // build on one another and must run in this order.
  QStringList rows{QStringLiteral("INSERT INTO tmp_VFin (Pr, RegCode, RegName")};
  for (const TVFinColumn& c : columns) rows << QStringLiteral(", ") + SumCol(c.AnlCode);
  rows << QStringLiteral(")") << QStringLiteral("SELECT 1, Reg.Code, Reg.Name");
  // One subquery per cell, so every department in ClrRegion gets a row even when it spent nothing;
  // such cells stay NULL.
  for (const TVFinColumn& c : columns)
    rows << QStringLiteral(", (SELECT SUM(Lst.SumAll) FROM AmbDispLst Lst JOIN AmbDisp Hdr ON Hdr.ID=Lst.HdrCode") +
                QStringLiteral(" LEFT OUTER JOIN AmbParagraf Prg ON Prg.ID=Hdr.ParCode ") +
                And(BaseWhere, QStringLiteral("Lst.Reg=Reg.Code AND Lst.SubCode=") + SqlIntLiteral(c.AnlCode)) + QLatin1Char(')');
  rows << QStringLiteral("FROM ClrRegion Reg ;");
  rows << QStringLiteral("INSERT INTO tmp_VFin (Pr, RegCode, RegName");
  for (const TVFinColumn& c : columns) rows << QStringLiteral(", ") + SumCol(c.AnlCode);
  rows << QStringLiteral(")") << QStringLiteral("SELECT 2, 0, 'ИТОГО'");
  // The total is summed from the department rows already in the table, not from the documents
  // again. Its WHERE Pr = 1 keeps it to those rows.
  for (const TVFinColumn& c : columns) rows << QStringLiteral(", SUM(") + SumCol(c.AnlCode) + QLatin1Char(')');
  rows << QStringLiteral("FROM tmp_VFin WHERE Pr = 1;");
  QStringList sets;
  for (int a : articles) {
    QStringList parts;
    // A sum with a NULL in it is NULL, so empty cells count as 0: 100 and NULL give a subtotal of
    // 100.
    for (const TVFinColumn& c : columns)
      if (c.PrgCode == a) parts << QStringLiteral("COALESCE(") + SumCol(c.AnlCode) + QStringLiteral(", 0)");
    sets << ItogCol(a) + QStringLiteral(" = ") + parts.join(QStringLiteral(" + "));
  }
  // There is no WHERE: the total row, already inserted, gets its subtotals in the same pass.
  rows << QStringLiteral("UPDATE tmp_VFin SET ") + sets.join(QStringLiteral(", "));
  Exec(Query, rows);
  return columns;
}

QList<TInFinArticle> BuildInFinTable(TAmbQuery& Query, const QString& BaseWhere, bool Expense) {
  QList<TInFinArticle> articles;
  Query.Close();
  Query.SQL().Assign({QStringLiteral("SELECT DISTINCT "), QStringLiteral("  Prg.ID , Prg.Shifr , Prg.Name"),
                      QStringLiteral("FROM AmbDisp Hdr "), QStringLiteral("LEFT OUTER JOIN AmbParagraf Prg ON Prg.ID=Hdr.ParCode"),
                      Where(BaseWhere), QStringLiteral("ORDER BY Prg.Shifr")});
  RunQuery(&Query, true);
  // The outer join gives a NULL ID for documents without a matching article. They get no column of
  // their own, though their amounts still count in SumAll.
  for (Query.First(); !Query.Eof(); Query.Next())
    if (!Query.FieldByName(QStringLiteral("ID"))->IsNull())
      articles << TInFinArticle{Query.FieldByName(QStringLiteral("ID"))->AsInteger(),
                                Query.FieldByName(QStringLiteral("Shifr"))->AsString().trimmed(),
                                Query.FieldByName(QStringLiteral("Name"))->AsString().trimmed()};
  Query.Close();

  DropFinTable(Query, QStringLiteral("tmp_InFin"));
  QStringList create{QStringLiteral("CREATE TEMP TABLE tmp_InFin (Pr SMALLINT, DateReg TIMESTAMP(3), RegCode INTEGER, RegName VARCHAR(30)")};
  // Columns are numbered by the article's place in the list, not by its ID: An_0 belongs to
  // articles[0]. The returned list must keep its order for the grid to match.
  for (int i = 0; i < articles.size(); ++i) create << QStringLiteral(", ") + AnCol(i) + QStringLiteral(" NUMERIC(19,4) NULL");
  create << QStringLiteral(", SumAll NUMERIC(19,4) NULL)");
  Exec(Query, create);

  const QString lines = QStringLiteral("FROM AmbDispLst Lst JOIN AmbDisp Hdr ON Hdr.ID=Lst.HdrCode "
                                       "LEFT OUTER JOIN AmbParagraf Prg ON Prg.ID=Hdr.ParCode ");
  const QString docs = QStringLiteral("FROM AmbDisp Hdr LEFT OUTER JOIN AmbParagraf Prg ON Prg.ID=Hdr.ParCode ");
  QStringList rows;
  // Expenses are summed from the document lines by department. The plain join to ClrRegion means
  // that only departments with lines in the selection get a row, unlike in tmp_VFin. DateReg stays
  // NULL.
  if (Expense) {
    rows << QStringLiteral("INSERT INTO tmp_InFin (Pr, RegCode, RegName, SumAll)")
         << QStringLiteral("SELECT 1, Reg.Code, Reg.Name, SUM(Lst.SumAll) ") + lines +
                QStringLiteral("JOIN ClrRegion Reg ON Reg.Code=Lst.Reg ") + Where(BaseWhere) +
                QStringLiteral(" GROUP BY Reg.Code, Reg.Name;");
    // One UPDATE per article fills its column in the rows just inserted; a department without
    // lines for the article keeps NULL there.
    for (int i = 0; i < articles.size(); ++i)
      rows << QStringLiteral("UPDATE tmp_InFin t SET ") + AnCol(i) + QStringLiteral(" = (SELECT SUM(Lst.SumAll) ") + lines +
                  And(BaseWhere, QStringLiteral("Lst.Reg=t.RegCode AND Hdr.ParCode=") + SqlIntLiteral(articles[i].Id)) +
                  QStringLiteral(") WHERE t.Pr = 1;");
  } else {
    // Income is summed from the headers by date and does not read the lines. RegCode 0 and an
    // empty name fill the department columns.
    rows << QStringLiteral("INSERT INTO tmp_InFin (Pr, DateReg, RegCode, RegName, SumAll)")
         << QStringLiteral("SELECT 1, Hdr.DateReg, 0, '', SUM(Hdr.SumAll) ") + docs + Where(BaseWhere) +
                QStringLiteral(" GROUP BY Hdr.DateReg;");
    // The same condition applies as for the row's total, narrowed to the row's date and one
    // article.
    for (int i = 0; i < articles.size(); ++i)
      rows << QStringLiteral("UPDATE tmp_InFin t SET ") + AnCol(i) + QStringLiteral(" = (SELECT SUM(Hdr.SumAll) ") + docs +
                  And(BaseWhere, QStringLiteral("Hdr.DateReg=t.DateReg AND Hdr.ParCode=") + SqlIntLiteral(articles[i].Id)) +
                  QStringLiteral(") WHERE t.Pr = 1;");
  }
  // The column list and the sums grow in step, so that each sum lands in its own column. An
  // aggregate without GROUP BY returns one row even from an empty table, so the total row is there
  // with NULL amounts when nothing matches.
  QString cols = QStringLiteral("Pr, RegCode, RegName, SumAll");
  QString sums = QStringLiteral("SELECT 2, 0, 'ИТОГО', SUM(SumAll)");
  for (int i = 0; i < articles.size(); ++i) {
    cols += QStringLiteral(", ") + AnCol(i);
    sums += QStringLiteral(", SUM(") + AnCol(i) + QLatin1Char(')');
  }
  rows << QStringLiteral("INSERT INTO tmp_InFin (") + cols + QLatin1Char(')') << sums + QStringLiteral(" FROM tmp_InFin WHERE Pr = 1");
  Exec(Query, rows);
  return articles;
}

// A null or switched-off filter adds nothing. A switched-on flag speaks for either value: NeBud on
// with Value false adds the word for the budget, with true the one for off-budget funds.
QString FinCaptionTail(TFltField* Date, TFltBoolean* NeBud, TFltBoolean* Kass) {
  QString tail;
  if (Date && Date->GetIsOn()) tail += QLatin1Char(' ') + Date->GetValueCaption();
  if (NeBud && NeBud->GetIsOn()) tail += NeBud->Value ? QStringLiteral(" внебюджет ") : QStringLiteral(" бюджет ");
  if (Kass && Kass->GetIsOn()) tail += Kass->Value ? QStringLiteral(" касса ") : QStringLiteral(" кроме кассы ");
  return tail;
}

QString FundOrgShortName() {
  TAmbSqlIniFile* store = SettingsStore();
  // A null store and a blank setting both lead to the built-in name.
  const QString stored = store ? store->ReadString(QStringLiteral("Fund"), QStringLiteral("OrgShortName"), QString()).trimmed() : QString();
  return stored.isEmpty() ? QStringLiteral("МКУ ЦБ") : stored;
}

// The conditions name the aliases Hdr and Prg, so every query that takes a report's BaseWhere has
// to join AmbDisp and AmbParagraf under them. At first only the date filter is on; the rest wait
// for the user. DateName differs between the reports, the other field names are shared.
void TFinRepFilter::Create(TDBFlt* Filter, const QString& DateName) {
  FltDate = CreateFltField(QStringLiteral("TFltDate"), Filter, nullptr, QStringLiteral("Hdr.DateReg"), QString(),
                           QStringLiteral("Дата"), DateName, FltFieldCount(Filter, nullptr));
  FltDate->SetIsOn(true);
  FltParCode = AddFltSelect(Filter, nullptr, FltFieldCount(Filter, nullptr), QStringLiteral("FltParCode"),
                            QStringLiteral("Статья расхода"), QString(), QStringLiteral("Prg.ID"), kPargRef, true);
  FltParCode->SetIsOn(false);
  FltIsNeBud = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Filter, nullptr, QStringLiteral("Hdr.IsNeBud"),
                                                        QString(), QStringLiteral("Внебюджет"), QStringLiteral("FltIsNeBud"),
                                                        FltFieldCount(Filter, nullptr)));
  FltIsNeBud->SetIsOn(false);
  FltIsKass = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Filter, nullptr, QStringLiteral("Hdr.IsKass"),
                                                       QString(), QStringLiteral("Касса"), QStringLiteral("FltIsKass"),
                                                       FltFieldCount(Filter, nullptr)));
  FltIsKass->SetIsOn(false);
}

namespace {

// Gives the window a filter of type TDBFlt, keeping the present one if it already is. Otherwise
// Flt is pointed at the new filter before the old one is deleted, so it does not refer to a dead
// object in between.
TDBFlt* OwnFilter(TFormDataSet* Window) {
  if (auto* own = qobject_cast<TDBFlt*>(Window->Flt)) return own;
  TCustomDBFlt* old = Window->Flt;
  auto* flt = new TDBFlt(Window);
  flt->setObjectName(QStringLiteral("Flt"));
  Window->Flt = flt;
  delete old;
  return flt;
}

void SetCenteredLeaf(THeaderSection* S, const QString& Caption, int Column) {
  S->Caption = Caption;
  S->ColumnIndex = Column;
  S->Alignment = taCenter;
  S->WordWrap = true;
}

}  // namespace

// ==== TGridVFinRep ====

TGridVFinRep::TGridVFinRep(QWidget* Parent) : TGridPrint(Parent) {
  SetFundVariant();
  BaseCaption = QStringLiteral("Отчет по расходу средств на финансирования подразделений ") + FundOrgShortName();
  setWindowTitle(BaseCaption);
  // The filter has to be in place before Filters.Create adds its fields to it.
  TDBFlt* flt = OwnFilter(this);
  flt->Title = QStringLiteral("Расход средств для финансирования подразделений ") + FundOrgShortName();
  Filters.Create(flt, QStringLiteral("FltRegDate"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("RegCode");
  SetStoreColumns(true);
  resize(900, 480);
}

QString TGridVFinRep::BaseWhere() {
  QString where;
  GetWhere(where);
  // Kept as a side effect for GridDblClick: the detail window then uses the period the shown
  // report was built with, even if the filter has been changed since.
  DateCondition = Filters.FltDate && Filters.FltDate->GetIsOn() ? Filters.FltDate->GetSql() : QString();
  // Dir 1 marks expense documents; income has 0.
  AppendAndCond(where, QStringLiteral("Hdr.Dir=1"));
  return where;
}

void TGridVFinRep::PrepareQuery() {
  // The layout kept across a rebuild is the one the clerk saw; before the first build the grid
  // holds only the department column, and keeping that would hide every amount column.
  if (ColumnsBuilt) SaveColumnTemplate();
  try {
    // The table must be filled before the query set in BuildQuery reads it.
    Columns = BuildVFinTable(*qSelect, BaseWhere());
  } catch (const EAmbError& e) {
    // Only the message about too many columns is handled here: the user sees it, and EAbort then
    // ends the refresh before the base class goes on. Other errors pass through unchanged.
    if (e.Message() != kTooMany) throw;
    ShowMessage(kTooMany);
    throw EAbort();
  }
  ColumnsBuilt = true;
  // The set of codes can differ on each refresh, so the grid columns are made anew every time.
  SetRebuildColumns(true);
  TGridPrint::PrepareQuery();
  setWindowTitle(BaseCaption + FinCaptionTail(Filters.FltDate, Filters.FltIsNeBud, Filters.FltIsKass));
}

// The title band replaces the printed grid's own title: the caption with its period goes on it.
void TGridVFinRep::BeforePrintGrid() { PlaceCaptionTitle(); }

void TGridVFinRep::BuildQuery() {
  TGridPrint::BuildQuery();
  // Pr comes first to keep the total row below all the departments.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM tmp_VFin"), QStringLiteral("ORDER BY Pr, RegName")});
}

void TGridVFinRep::Reopen() {
  ReopenDropping(this, QStringLiteral("tmp_VFin"), [this] { TGridPrint::Reopen(); });
}

void TGridVFinRep::GetColumns(QStringList& List) {
  TGridPrint::GetColumns(List);
  List << QStringLiteral("Наименование отдела;RegName;20");
  for (int i = 0; i < Columns.size(); ++i) {
    const TVFinColumn& c = Columns[i];
    List << c.AnlName + QStringLiteral(";Sum_") + QString::number(c.AnlCode) + QStringLiteral(";15");
    // Closes an article with its subtotal at the last code, or where the next code belongs to
    // another article. This works because the list is sorted by article, and gives the same order
    // as in tmp_VFin.
    if (i + 1 == Columns.size() || Columns[i + 1].PrgCode != c.PrgCode)
      List << QStringLiteral("Итого по статье;Itog_") + QString::number(c.PrgCode) + QStringLiteral(";15");
  }
}

void TGridVFinRep::RebuildColumnsIfNeeded() {
  TGridPrint::RebuildColumnsIfNeeded();
  // Builds a two-level heading, with the article above its codes and subtotal. Column numbers must
  // follow GetColumns: for article 3 with two codes and article 4 with one, 0 is the department, 1
  // to 3 belong to article 3, and 4 and 5 to article 4.
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  SetCenteredLeaf(top.Add(), QStringLiteral("Наименование отдела"), 0);
  int column = 1;
  // The loop has no step of its own: the inner loop moves i past all codes of the article, at
  // least one each time.
  for (int i = 0; i < Columns.size();) {
    THeaderSection* group = top.Add();
    group->Caption = Columns[i].PrgName;
    group->Alignment = taCenter;
    group->WordWrap = true;
    const int article = Columns[i].PrgCode;
    for (; i < Columns.size() && Columns[i].PrgCode == article; ++i) SetCenteredLeaf(group->Sections.Add(), Columns[i].AnlName, column++);
    SetCenteredLeaf(group->Sections.Add(), QStringLiteral("Итого по статье"), column++);
  }
  Grid->HeaderLines = 3;
  Grid->HeaderChanged();
}

void TGridVFinRep::GridDblClick() {
  TDataSet* ds = GetDataSet();
  TField* f = Grid->SelectedField();
  // Only amount columns open details, not names or subtotals. The test ignores case because
  // PostgreSQL folds unquoted names to lower case, so Sum_12 comes back as sum_12.
  if (!ds || !ds->Active() || ds->IsEmpty() || !f || !f->FieldName().startsWith(QLatin1String("sum_"), Qt::CaseInsensitive)) return;
  // The total row stands for no single department, and an empty or zero cell has no amount to
  // break down.
  if (ds->FieldByName(QStringLiteral("Pr"))->AsInteger() != 1 || f->IsNull() || f->AsCurrency().IsZero()) return;
  auto* detail = new TVFinDblClick(this);
  detail->setAttribute(Qt::WA_DeleteOnClose);
  detail->Reg = ds->FieldByName(QStringLiteral("RegCode"))->AsInteger();
  // Skips the four characters of the prefix: "sum_12" gives 12.
  detail->SubCode = f->FieldName().mid(4).toInt();
  detail->DateCondition = DateCondition;
  detail->setWindowTitle(QStringLiteral("Распределение средств") + QStringLiteral(" отдел ") +
                         ds->FieldByName(QStringLiteral("RegName"))->AsString().trimmed() + QStringLiteral(", статья ") +
                         f->DisplayLabel());
  detail->Execute();
}

// ==== TGridInFinRep ====

TGridInFinRep::TGridInFinRep(QWidget* Parent) : TGridPrint(Parent) {
  SetFundVariant();
  TDBFlt* flt = OwnFilter(this);
  Filters.Create(flt, QStringLiteral("FltDateReg"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("RegCode");
  SetStoreColumns(true);
  // SetMode works on the filter and its fields, so it has to follow OwnFilter and Filters.Create.
  SetMode(true);
  resize(900, 480);
}

// Switches the window between its two reports: titles, visible filters and subtype. It runs no
// query, so the rows and columns follow at the next refresh, when BaseWhere and BuildInFinTable
// read FExpense.
void TGridInFinRep::SetMode(bool Expense) {
  FExpense = Expense;
  // The cast holds because the constructor put a TDBFlt there through OwnFilter.
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = (Expense ? QStringLiteral("Расход средств для финансирования подразделений ")
                        : QStringLiteral("Приход средств для финансирования подразделений ")) +
               FundOrgShortName();
  Filters.FltIsNeBud->SetUsrVisible(Expense);
  Filters.FltIsKass->SetUsrVisible(Expense);
  BaseCaption = (Expense ? QStringLiteral("Отчет по расходу средств на финансирования подразделений ")
                         : QStringLiteral("Отчет по приходу средств на финансирование подразделений ")) +
                FundOrgShortName();
  SetSubType(Expense ? QStringLiteral("1") : QStringLiteral("0"));
  setWindowTitle(BaseCaption);
}

QString TGridInFinRep::BaseWhere() {
  QString where;
  GetWhere(where);
  AppendAndCond(where, QStringLiteral("Hdr.Dir=") + SqlIntLiteral(FExpense ? 1 : 0));
  return where;
}

void TGridInFinRep::PrepareQuery() {
  Articles = BuildInFinTable(*qSelect, BaseWhere(), FExpense);
  SetRebuildColumns(true);
  TGridPrint::PrepareQuery();
  // For income the two hidden filters are passed as null, so the caption does not mention them.
  setWindowTitle(BaseCaption + FinCaptionTail(Filters.FltDate, FExpense ? Filters.FltIsNeBud : nullptr,
                                              FExpense ? Filters.FltIsKass : nullptr));
}

void TGridInFinRep::BeforePrintGrid() { PlaceCaptionTitle(); }

void TGridInFinRep::BuildQuery() {
  TGridPrint::BuildQuery();
  // Departments share the empty date: their names order them.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM tmp_InFin"), QStringLiteral("ORDER BY Pr, DateReg, RegName")});
}

void TGridInFinRep::Reopen() {
  ReopenDropping(this, QStringLiteral("tmp_InFin"), [this] { TGridPrint::Reopen(); });
}

void TGridInFinRep::GetColumns(QStringList& List) {
  TGridPrint::GetColumns(List);
  // The first column is what the rows are grouped by: the department for expenses, the date for
  // income.
  List << (FExpense ? QStringLiteral("Наименование отдела;RegName;20") : QStringLiteral("Дата;DateReg;20"))
       << QStringLiteral("Всего;SumAll;20");
  // The number is the same list index that named the column in BuildInFinTable.
  for (int i = 0; i < Articles.size(); ++i) List << Articles[i].Name + QStringLiteral(";An_") + QString::number(i) + QStringLiteral(";15");
}

void TGridInFinRep::RebuildColumnsIfNeeded() {
  TGridPrint::RebuildColumnsIfNeeded();
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  SetCenteredLeaf(top.Add(), FExpense ? QStringLiteral("Наименование отдела") : QStringLiteral("Дата"), 0);
  SetCenteredLeaf(top.Add(), QStringLiteral("Всего"), 1);
  // The first two columns are the row's name and its total, so article i stands in column 2 + i.
  for (int i = 0; i < Articles.size(); ++i) SetCenteredLeaf(top.Add(), Articles[i].Name, 2 + i);
  Grid->HeaderLines = 2;
  Grid->HeaderChanged();
}

// ==== TVFinDblClick ====

TVFinDblClick::TVFinDblClick(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Распределение средств"));
  SetActions(TActionSet());
  qSelect->SetDatabaseName(CurrentDatabaseName());
  DefaultOrder = QStringLiteral("Hdr.DateReg");
  resize(520, 360);
}

TFldsRec* TVFinDblClick::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The caller takes over the record: release gives up ownership here, and Owner is not used.
  return OpenDispRec(CurrentDatabaseName()).release();
}

void TVFinDblClick::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  // Reg and SubCode must be set before the window runs; with their default 0 the query would look
  // for department 0 and code 0.
  QString own = QStringLiteral("Hdr.Dir=1 AND Lst.Reg=") + SqlIntLiteral(Reg) + QStringLiteral(" AND Lst.SubCode=") + SqlIntLiteral(SubCode);
  // The condition arrives as ready SQL on Hdr.DateReg, which is why this query also names AmbDisp
  // Hdr. When the report's date filter was off it is empty and all dates are listed.
  if (!DateCondition.trimmed().isEmpty()) own += QStringLiteral(" AND ") + DateCondition;
  AppendAndCond(where, own);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT DISTINCT "), QStringLiteral("Hdr.DateReg, Hdr.NPlt, Lst.SumAll"),
                         QStringLiteral("FROM AmbDispLst Lst JOIN AmbDisp Hdr ON Hdr.ID=Lst.HdrCode"),
                         QStringLiteral("LEFT OUTER JOIN AmbParAnalitic Anl ON Anl.ID=Lst.SubCode"),
                         QStringLiteral("LEFT OUTER JOIN AmbParagraf Prg ON Prg.ID=Anl.ParCode"), QStringLiteral("WHERE ") + where,
                         order});
}

void TVFinDblClick::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата расхода;Hdr.DateReg;15") << QStringLiteral("№ п/п; Hdr.NPlt;20") << QStringLiteral("Сумма;Lst.SumAll;15");
}
