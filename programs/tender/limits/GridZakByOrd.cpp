/*
 * Sums procurement documents by order group into the temporary table tmp_Hdr and shows the result
 * read-only, either as plain totals or measured against quarterly limits. Preparing the list runs
 * the statements of FillSql and opens the query over tmp_Hdr while the table still exists. The
 * analysis keeps that sequence and replaces the statements, the selected columns and the order.
 * The filters act on the documents during the fill, not on the finished rows. IsAll is 0 on group
 * rows and 1 on the total, which decides the row's place and its caption.
 */
#include "GridZakByOrd.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BandedHeader.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridRowLines.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakTypeRef.h"

#include <QtCore/QDate>
#include <QtGui/QPainter>

namespace {

const QString kTmp = QStringLiteral("tmp_Hdr");
const QColor kSkyBlue(166, 202, 240);

// A condition that is empty or only blanks yields no WHERE at all, so all documents are taken.
QString Where(const QString& Cond) { return Cond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Cond; }

// The source of the amounts and the column of their group, by the grouping.
QString Amounts(bool ByLines) {
  // The fragment runs from the group column through FROM, so callers put their own columns before
  // it and joins or WHERE after it, and their INSERT lists must end with Ord, SumAll. By lines,
  // the inner join leaves out documents without lines of HdrKind 1; by documents, Hdr.Cost counts
  // whether or not there are lines.
  return ByLines ? QStringLiteral("Lst.Ord, SUM(Lst.SumAll) FROM ZakHdr Hdr JOIN ZakLst Lst ON Hdr.Id=Lst.HdrCode AND Lst.HdrKind=1")
                 : QStringLiteral("Hdr.Ord, SUM(Hdr.Cost) FROM ZakHdr Hdr");
}

QString NamesSql() {
  // A NULL Del counts as not deleted. Groups without a live match, and the group of documents
  // whose Ord is NULL, keep an empty name.
  return QStringLiteral("UPDATE tmp_Hdr Dst SET Name=Src.Name FROM BuhOrd273 Src WHERE Src.Ord=Dst.Ord AND COALESCE(Src.Del,0)=0");
}

TFltBits* AddStatusFilter(TDBFlt* Flt) {
  auto* status = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), Flt, nullptr, QStringLiteral("Hdr.Status"), QString(),
                                                       QStringLiteral("Статус"), QStringLiteral("FltStatus"), FltFieldCount(Flt, nullptr)));
  status->SetChoiceText(QStringLiteral("сформирован;0,выставлен;1,выполнен;2"));
  // Switched off at first, so documents of every status are summed until the clerk chooses.
  status->SetIsOn(false);
  status->Zoomed = true;
  return status;
}

// Column must use the alias Hdr, since the condition goes into the fill statement, where ZakHdr
// has that name. On sets whether the filter starts active.
TFltField* AddDate(TDBFlt* Flt, const char* Column, const char* Title, const char* Name, bool On) {
  TFltField* f = CreateFltField(QStringLiteral("TFltDate"), Flt, nullptr, QString::fromLatin1(Column), QString(), QString::fromUtf8(Title),
                                QString::fromLatin1(Name), FltFieldCount(Flt, nullptr));
  f->SetIsOn(On);
  f->Zoomed = true;
  return f;
}

}  // namespace

QStringList ZakByOrdFillSql(const QString& Cond, bool ByLines) {
  // Must be the same column that Amounts puts first, or the grouping would not fit the selected
  // columns.
  const QString group = ByLines ? QStringLiteral("Lst.Ord") : QStringLiteral("Hdr.Ord");
  // The order of the statements matters. The total comes last because it is summed from the group
  // rows: 100 and 250 give 350, and its own row is not counted. With no documents the total row
  // still appears, with an empty sum.
  return {QStringLiteral("CREATE TEMP TABLE tmp_Hdr (IsAll SMALLINT NULL, Ord INT NULL, SumAll NUMERIC(19,4) NULL, Name VARCHAR(500) NULL)"),
          QStringLiteral("CREATE INDEX ON tmp_Hdr (Ord)"),
          QStringLiteral("INSERT INTO tmp_Hdr (IsAll, Ord, SumAll) SELECT 0, ") + Amounts(ByLines) + Where(Cond) +
              QStringLiteral(" GROUP BY ") + group,
          NamesSql(), QStringLiteral("INSERT INTO tmp_Hdr (IsAll, SumAll) SELECT 1, SUM(SumAll) FROM tmp_Hdr")};
}

QStringList ZakAnalByOrdFillSql(const QString& Cond, bool ByLines, int Kind) {
  QString where = Cond;
  // The condition on the kind is added to the filters, so this WHERE is not empty. With the LEFT
  // JOIN to ZakType, a document without a type, or whose type has no ByKotir, counts as kind 0.
  AppendAndCond(where, QStringLiteral("COALESCE(Typ.ByKotir,0)=") + SqlIntLiteral(Kind));
  const QString group = ByLines ? QStringLiteral("Lst.Ord") : QStringLiteral("Hdr.Ord");
  // A document without a start date falls into year 0 and quarter 0. The same expression text
  // serves in SELECT and GROUP BY, which PostgreSQL needs to see the column as grouped.
  const QString y = QStringLiteral("COALESCE(extract(year FROM Hdr.DateBeg)::int,0)");
  const QString q = QStringLiteral("COALESCE(extract(quarter FROM Hdr.DateBeg)::int,0)");
  // SumRest is filled after the grouping. With a second-quarter limit of 1000, a group with 1200
  // in that quarter gets -200. A row whose year has no ZakLimit record of this kind is not touched
  // and keeps NULL.
  QStringList s = {
      QStringLiteral("CREATE TEMP TABLE tmp_Hdr (IsAll SMALLINT NULL, Y INT NULL, Q SMALLINT NULL, Ord INT NULL, SingleSrc SMALLINT NULL,"
                     " SumAll NUMERIC(19,4) NULL, SumRest NUMERIC(19,4) NULL, Name VARCHAR(500) NULL)"),
      QStringLiteral("CREATE INDEX ON tmp_Hdr (Ord)"),
      QStringLiteral("INSERT INTO tmp_Hdr (IsAll, Y, Q, SingleSrc, Ord, SumAll) SELECT 0, ") + y + QStringLiteral(", ") + q +
          QStringLiteral(", COALESCE(Hdr.SingleSrc,0), ") + Amounts(ByLines) + QStringLiteral(" LEFT JOIN ZakType Typ ON Typ.Id=Hdr.TypeCode") +
          Where(where) + QStringLiteral(" GROUP BY ") + y + QStringLiteral(", ") + q + QStringLiteral(", COALESCE(Hdr.SingleSrc,0), ") + group,
      NamesSql()};
  // Every group row stands against the whole quarterly limit by itself.
  if (Kind != 2)
    s << QStringLiteral("UPDATE tmp_Hdr Dst SET SumRest=(CASE COALESCE(Dst.Q,0) WHEN 1 THEN COALESCE(Src.Q1,0) WHEN 2 THEN COALESCE(Src.Q2,0)"
                        " WHEN 3 THEN COALESCE(Src.Q3,0) WHEN 4 THEN COALESCE(Src.Q4,0) ELSE 0 END)-COALESCE(Dst.SumAll,0)"
                        " FROM ZakLimit Src WHERE Src.Y=Dst.Y AND Src.Kind=") +
             SqlIntLiteral(Kind);
  // Sums skip NULL, so rows without a limit add nothing to the total remainder; for kind 2 it
  // stays NULL.
  s << QStringLiteral("INSERT INTO tmp_Hdr (IsAll, SumAll, SumRest) SELECT 1, SUM(SumAll), SUM(SumRest) FROM tmp_Hdr");
  return s;
}

// ---- totals by group ----

TGridZakByOrd::TGridZakByOrd(QWidget* Parent) : TGridZakByOrd(Parent, true) {}

TGridZakByOrd::TGridZakByOrd(QWidget* Parent, bool OwnFilters) : TGridDBGridView(Parent) {
  setObjectName(QStringLiteral("GridZakByOrd"));
  setWindowTitle(QStringLiteral("Итоги по группам номенклатуры"));
  // The analysis passes false and adds its own filters, so FltDateBeg stays null there and
  // FltStatus is set by the derived constructor.
  if (OwnFilters) {
    auto* flt = EnsureDBFlt(this);
    FltDateBeg = AddDate(flt, "Hdr.DateBeg", "Начало действия", "FltDateBeg", true);
    AddGroupingFilter();
    FltStatus = AddStatusFilter(flt);
    AddDate(flt, "Hdr.DateReg", "Дата регистрации", "FltDateReg", false);
    AddDate(flt, "Hdr.DateEnd", "Окончание действия", "FltDateEnd", false);
  }
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetAutoSave(true);
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  if (Grid) Grid->SetMultiSelected(true);
  if (TAmbDBGrid* grid = DataGrid()) KeepRowLines(grid, 2);
  resize(800, 420);
}

// Called separately by both constructors because a filter's position is the number of filters
// already present, so the place of the call sets its place in the list.
void TGridZakByOrd::AddGroupingFilter() {
  auto* flt = EnsureDBFlt(this);
  FltByDoc = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QString(), QString(),
                                                          QStringLiteral("Группировка"), QStringLiteral("FltByDoc"), FltFieldCount(flt, nullptr)));
  FltByDoc->SetStrings({QStringLiteral("По документам=0"), QStringLiteral("По спецификациям=1")});
  FltByDoc->Value = Variant(0);
  FltByDoc->SetIsOn(true);
  FltByDoc->CanInvert = false;
  // The choice selects which statement is built and is read through ByLines; it must not turn into
  // a condition on the documents.
  FltByDoc->ToSQL = false;
}

// A missing or switched-off grouping filter means by documents.
bool TGridZakByOrd::ByLines() const { return FltByDoc && FltByDoc->GetIsOn() && FltByDoc->Value.ToInt() == 1; }

QString TGridZakByOrd::WhereText() {
  QString where;
  GetWhere(where);
  return where;
}

QStringList TGridZakByOrd::FillSql() { return ZakByOrdFillSql(WhereText(), ByLines()); }

QString TGridZakByOrd::ListColumns() const { return QStringLiteral("SELECT IsAll, Ord, Name, SumAll"); }

// IsAll puts the total after the groups. PostgreSQL sorts NULL last in ascending order, so NULLS
// FIRST is needed to bring the documents without a group to the top.
QString TGridZakByOrd::ListOrder() const { return QStringLiteral("ORDER BY IsAll, Ord NULLS FIRST"); }

void TGridZakByOrd::BuildQuery() {
  TGridDBGridView::BuildQuery();
  // Carries no filter of its own, as tmp_Hdr already holds the filtered sums.
  qSelect->SQL().Assign({ListColumns(), QStringLiteral("FROM tmp_Hdr"), ListOrder()});
}

void TGridZakByOrd::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Приказ;Ord;10") << QStringLiteral("Наименование;Name;70") << QStringLiteral("Сумма;SumAll;12");
}

void TGridZakByOrd::PrepareQuery() {
  TAmbQuery q;
  // A temporary table is visible only to the session that created it, so the fill uses the same
  // database name as the list query.
  q.SetDatabaseName(qSelect->DatabaseName());
  const QStringList fill = FillSql();
  // A tmp_Hdr left in the session from an earlier run would make CREATE TEMP TABLE fail.
  DropTableQuiet(&q, kTmp);
  RunDroppingTable(&q, kTmp, [&] {
    for (const QString& stmt : fill) RunQueryLines(&q, false, {stmt});
    // Opened inside the callback, after the last fill statement, because the list reads tmp_Hdr
    // and the table is dropped afterwards.
    PrepareAndOpenQuery();
  });
}

void TGridZakByOrd::SetupFields(TDataSet* DataSet) {
  TGridDBGridView::SetupFields(DataSet);
  if (!DataSet) return;
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  // Hidden but still selected, because the handler below reads it to recognise the total row.
  if (all) all->SetVisible(false);
  if (TField* f = DataSet->FindField(QStringLiteral("Name")); f && all)
    f->OnGetText = [all](TField& F, QString& Text, bool) { Text = all->AsInteger() == 1 ? QStringLiteral("ИТОГО:") : F.AsString(); };
}

void TGridZakByOrd::RebuildColumns() {
  TGridDBGridView::RebuildColumns();
  if (!Grid) return;
  SetWrappedHeader(Grid, 2);
}

// ---- analysis against the quarterly limits ----

TGridZakAnalByOrd::TGridZakAnalByOrd(QWidget* Parent) : TGridZakByOrd(Parent, false) {
  setObjectName(QStringLiteral("GridZakAnalByOrd"));
  setWindowTitle(QStringLiteral("Анализ закупок по номенклатуре"));
  auto* flt = EnsureDBFlt(this);
  const int year = QDate::currentDate().year();
  auto* y = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("extract(year FROM Hdr.DateBeg)"),
                                                     QString(), QStringLiteral("Год"), QStringLiteral("FltY"), FltFieldCount(flt, nullptr)));
  // Both ends of the range start at the current year. A wider range gives separate rows for each
  // year, since the year is part of the grouping.
  y->SetMinValue(year);
  y->SetMaxValue(year);
  y->SetMinOn(true);
  y->SetMaxOn(true);
  y->Zoomed = true;
  FltY = y;
  FltQ = CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("extract(quarter FROM Hdr.DateBeg)"), QString(),
                        QStringLiteral("Квартал"), QStringLiteral("FltQ"), FltFieldCount(flt, nullptr));
  FltQ->SetIsOn(false);
  FltQ->Zoomed = true;
  AddGroupingFilter();
  FltByKind = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QString(), QString(),
                                                           QStringLiteral("Тип закупки"), QStringLiteral("FltByKind"), FltFieldCount(flt, nullptr)));
  QStringList kinds;
  // The number after the equals sign is what Kind() returns; it is compared with both
  // ZakType.ByKotir and ZakLimit.Kind.
  for (int k = 0; k <= 2; ++k) kinds << ZakLimitTypeText(k) + QLatin1Char('=') + QString::number(k);
  FltByKind->SetStrings(kinds);
  FltByKind->Value = Variant(0);
  FltByKind->SetIsOn(true);
  FltByKind->CanInvert = false;
  FltByKind->ToSQL = false;
  FltStatus = AddStatusFilter(flt);
  if (TAmbDBGrid* grid = DataGrid())
    grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
      TColumn* column = G->GridModel()->Column(Col);
      TDataSet* ds = G->GridModel()->DataSet();
      const int row = G->GridModel()->DataSetRow(Row);
      QColor color;
      if (column && ds && ds->Active() && row >= 0 && !(State & gdFocused)) {
        // CellColor reads the dataset's current record, so the record being drawn is made active
        // for the length of this block.
        TActiveRowScope scope(*ds, row);
        color = CellColor(column->FieldName());
      }
      // The group code of a single-supplier row keeps "ЕП" on its own line.
      const bool twoLines = column && column->FieldName().compare(QLatin1String("Ord"), Qt::CaseInsensitive) == 0;
      // Cells with neither a colour nor the group code need nothing special and are drawn the
      // usual way.
      if (!color.isValid() && !twoLines) {
        G->DefaultDrawCell(P, {Col, Row}, R, State);
        return;
      }
      QString text;
      G->GetCellText({Col, Row}, text);
      // Only the Ord column gets here without a colour. One-line text is finished by the default
      // drawing; two-line text is painted over with the background chosen below.
      if (!color.isValid()) {
        G->DefaultDrawCell(P, {Col, Row}, R, State);
        if (!text.contains(QLatin1Char('\n'))) return;
        const QPalette& pal = G->palette();
        color = (State & gdSelected) ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
      }
      P->save();
      // Stops one pixel short on the right and at the bottom, so a cell of 100 by 40 is filled
      // over 99 by 39 and the grid lines there survive.
      P->fillRect(R.adjusted(0, 0, -1, -1), color);
      // A coloured remainder keeps its own background even in a selected row, so it also keeps the
      // normal text colour; highlighted text is for the group code.
      P->setPen(G->palette().color((State & gdSelected) && twoLines ? QPalette::HighlightedText : QPalette::Text));
      P->setFont(G->font());
      G->DrawCellText(P, R, text, false, twoLines, G->GetCellAlignment({Col, Row}), G->TopMargin, G->LeftMargin);
      P->restore();
    };
}

// Falls back to kind 0 when the filter is absent or off, so the fill always works on one kind.
int TGridZakAnalByOrd::Kind() const { return FltByKind && FltByKind->GetIsOn() ? FltByKind->Value.ToInt() : 0; }

QStringList TGridZakAnalByOrd::FillSql() { return ZakAnalByOrdFillSql(WhereText(), ByLines(), Kind()); }

QString TGridZakAnalByOrd::ListColumns() const { return QStringLiteral("SELECT IsAll, Y, Q, Ord, SingleSrc, Name, SumAll, SumRest"); }

// SingleSrc stands before the year and quarter, so a group's ordinary rows come first and its
// single-supplier rows follow together.
QString TGridZakAnalByOrd::ListOrder() const { return QStringLiteral("ORDER BY IsAll, Ord NULLS FIRST, SingleSrc, Y, Q"); }

void TGridZakAnalByOrd::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Год;Y;10") << QStringLiteral("Квартал;Q;10") << QStringLiteral("Приказ;Ord;10") << QStringLiteral("Наименование;Name;70")
       << QStringLiteral("Сумма;SumAll;12") << QStringLiteral("Остаток;SumRest;12");
}

void TGridZakAnalByOrd::SetupFields(TDataSet* DataSet) {
  TGridZakByOrd::SetupFields(DataSet);
  if (!DataSet) return;
  // The zeros that the fill writes for a missing start date show as blanks.
  for (const char* n : {"Y", "Q"})
    if (TField* f = DataSet->FindField(QLatin1String(n))) f->SetDisplayFormat(QStringLiteral("###0;; "));
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  TField* single = DataSet->FindField(QStringLiteral("SingleSrc"));
  if (single) single->SetVisible(false);
  if (TField* f = DataSet->FindField(QStringLiteral("Ord")); f && all && single)
    f->OnGetText = [all, single](TField& F, QString& Text, bool) {
      Text = F.AsString();
      // Group 12 with the single-supplier mark becomes "12" with "ЕП" beneath it; the drawing
      // handler recognises such a cell by the line break.
      if (all->AsInteger() == 0 && !single->IsNull() && single->AsInteger() != 0) Text += QStringLiteral("\nЕП");
    };
}

// Answers for the current record, so the caller positions the dataset first. Only a remainder
// below zero is coloured: -0.01 is, while 0 and an empty value are not.
QColor TGridZakAnalByOrd::CellColor(const QString& FieldName) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || FieldName.compare(QLatin1String("SumRest"), Qt::CaseInsensitive) != 0) return {};
  TField* f = ds->FindField(QStringLiteral("SumRest"));
  return f && !f->IsNull() && f->AsFloat() < 0 ? kSkyBlue : QColor();
}
