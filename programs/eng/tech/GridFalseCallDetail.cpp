/*
 * Counts triggers by day for whole months, split by servicing group, cause and kind of object, and
 * offers the result as a grid and as a spreadsheet report. BuildFalseCallDetail does the counting
 * in one query and lays the rows out in a memory table with a column for each day and two totals
 * for each month. The grid shows that table and builds its header from the field names, while the
 * report runs the count again and reshapes it into one block of rows per month. Day numbers
 * counted from 30 December 1899 link the SQL, the field names and the header.
 */
#include "GridFalseCallDetail.h"

#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EngXLReports.h"
#include "FltNumeric.h"
#include "GridTemplate.h"
#include "MTable.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "StrUtils.h"
#include "WindowActions.h"
#include "XLReport.h"

#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <map>
#include <vector>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Indexed by the kind number that the query returns, so the order must match its CASE.
const char* const kKindText[3] = {"объекты", "квартиры", "МХИГ"};

// Header caption (Ord 0) and total caption (Ord 2) of each servicing group; 3 is "Общий файл".
const char* const kGroupHead[4] = {"Обслуживает ФГУП", "Обслуживают сторонние", "Без обслуживания", "Общий файл"};
const char* const kGroupTotal[4] = {"Итого по ФГУП", "Итого по сторонним", "Итого без обслуживания", "Всего"};

// Three parts, for positive, negative and zero values; the last is a space, so days without
// triggers look blank instead of showing 0.
const QString kCountFormat = QStringLiteral("###0;; ");
const QString kReportName = QStringLiteral("Детализация ложных сработок за период");

// 1 January 2024 has the number 45292, so its field is P45292. RebuildColumns turns the number
// back into a date.
QString DayField(const QDate& D) { return QStringLiteral("P") + QString::number(TFalseCallRange::Serial(D)); }
QString MonthSuffix(const QDate& D) { return QString::number(TFalseCallRange::YearMonth(D)); }

// The months of the range, each with its first and last day inside it.
std::vector<std::pair<QDate, QDate>> Months(const TFalseCallRange& R) {
  // Relies on First being the first day of a month, as TFalseCallRange::Of makes it. An invalid
  // first date gives an empty list.
  std::vector<std::pair<QDate, QDate>> m;
  for (QDate d = R.First; d.isValid() && d <= R.Last; d = d.addMonths(1)) m.emplace_back(d, QDate(d.year(), d.month(), d.daysInMonth()));
  return m;
}

}  // namespace

// ==== the report rows ====

TFalseCallRange TFalseCallRange::Of(const QDate& From, const QDate& To) {
  // Widens the period to full months: 15 January to 3 February 2024 becomes 1 January to 29
  // February.
  TFalseCallRange r;
  r.First = QDate(From.year(), From.month(), 1);
  r.Last = QDate(To.year(), To.month(), To.daysInMonth());
  return r;
}

// The base date must stay equal to the one in the SQL of BuildFalseCallDetail and in
// RebuildColumns, or counts land under wrong days.
int TFalseCallRange::Serial(const QDate& Day) { return int(QDate(1899, 12, 30).daysTo(Day)); }

// Fills the table in two passes: the query result is first gathered into arrays by cause, group,
// kind and day, then written out group by group. Condition may be narrower than Range; days of the
// range that it leaves out still get columns, with zeros. The caller owns the returned table.
std::unique_ptr<TMTable> BuildFalseCallDetail(TAmbQuery* Query, const QString& Condition, const TFalseCallRange& Range) {
  const auto months = Months(Range);
  const int firstSerial = TFalseCallRange::Serial(Range.First);
  const int dayCount = int(Range.First.daysTo(Range.Last)) + 1;

  auto rows = std::make_unique<TMTable>();
  rows->CreateField(QStringLiteral("ID"), ftInteger);
  rows->CreateField(QStringLiteral("Shifr"), ftString, 20);
  rows->CreateField(QStringLiteral("Cause"), ftString, 50);
  rows->CreateField(QStringLiteral("KindStr"), ftString, 20);
  // Column of each day, and of each month's two totals, in the table's order.
  std::vector<int> dayColumn(static_cast<size_t>(dayCount)), allColumn(months.size()), runColumn(months.size());
  // Four fixed fields come first, so the first day is column 4. The counter must advance with each
  // CreateField, as rows are later filled by position. For January 2024 alone the days take 4 to
  // 34, the month's totals 35 and 36, then Kind, WhSrv and Ord 37 to 39, and the width is 40.
  int column = 4;
  for (size_t m = 0; m < months.size(); ++m) {
    for (QDate d = months[m].first; d <= months[m].second; d = d.addDays(1)) {
      rows->CreateField(DayField(d), ftInteger);
      dayColumn[size_t(TFalseCallRange::Serial(d) - firstSerial)] = column++;
    }
    rows->CreateField(QStringLiteral("AllCnt") + MonthSuffix(months[m].first), ftInteger);
    allColumn[m] = column++;
    rows->CreateField(QStringLiteral("nAllCnt") + MonthSuffix(months[m].first), ftInteger);
    runColumn[m] = column++;
  }
  const int kindColumn = column, groupColumn = column + 1, ordColumn = column + 2, width = column + 3;
  rows->CreateField(QStringLiteral("Kind"), ftInteger);
  rows->CreateField(QStringLiteral("WhSrv"), ftInteger);
  rows->CreateField(QStringLiteral("Ord"), ftInteger);
  rows->Open();

  // One grouped pass over the triggers; a trigger without a cause counts under an empty cause.
  // Each cause, group and kind comes as one row with its days' counts as "day:count,...", so
  // the rows a year sends are a few hundred, not one per day.
  const QString where = Condition.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Condition;
  Query->Close();
  // Group 2 is an object with no servicing organisation, 0 one whose organisation has FGUP set, 1
  // the rest. The outer joins keep a trigger whose object is not found; it falls into group 2 and
  // kind 0. The ordering by code and name matters, because causes are numbered in the order they
  // first arrive.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT g,shifr,name,kind,string_agg(d::text||':'||n::text,',') FROM ("),
                 QStringLiteral("SELECT CASE WHEN COALESCE(obj.WhoSrvCode,0)=0 THEN 2 WHEN COALESCE(WhoSrv.FGUP,0)=1 THEN 0 ELSE 1 END g,"
                                "COALESCE(Cau.Shifr,'') shifr,COALESCE(Cau.Name,'') name,"
                                "CASE WHEN COALESCE(obj.Kind,0)<>2 THEN 0 WHEN COALESCE(obj.MHIG,0)=1 THEN 2 ELSE 1 END kind,"
                                "Srb.SrbDate::date-DATE '1899-12-30' d,COUNT(*) n"),
                 QStringLiteral("FROM EngSrb Srb LEFT OUTER JOIN EngObj obj ON obj.ObjKey=Srb.ObjCode"),
                 QStringLiteral("LEFT OUTER JOIN reference Cau ON Cau.code=Srb.CauCode"),
                 QStringLiteral("LEFT OUTER JOIN EngWhoSrv WhoSrv ON WhoSrv.FrmCode=obj.WhoSrvCode") + where,
                 QStringLiteral("GROUP BY 1,2,3,4,5) x GROUP BY 1,2,3,4 ORDER BY 2,3")});
  // Causes in the server's order of code and name; per cause and group the counts by kind and day.
  QStringList causes;
  QHash<QString, int> causeIndex;
  std::vector<std::vector<int>> counts;  // [(cause * 4 + group) * 3 + kind][day]
  // Day sums of each group over all causes and kinds, one run of dayCount numbers per group, with
  // the fourth run for all groups together.
  std::vector<int> groupDay(size_t(4 * dayCount), 0);
  // Four flags per cause, telling whether it has counts in that group, so that causes foreign to a
  // group are not listed there.
  std::vector<bool> inGroup;
  // Finds the day counts of one cause, group and kind: cause 2, group 1, kind 2 is slot
  // (2*4+1)*3+2 = 29. The reference does not survive a resize of counts, so it must not be kept
  // while new causes are still being added.
  const auto slot = [&](int Cause, int Group, int Kind) -> std::vector<int>& { return counts[size_t((Cause * 4 + Group) * 3 + Kind)]; };
  for (Query->First(); !Query->Eof(); Query->Next()) {
    const int group = Query->Fields(0)->AsInteger(), kind = Query->Fields(3)->AsInteger();
    const QString shifr = Query->Fields(1)->AsString(), name = Query->Fields(2)->AsString();
    // The zero character keeps code and name apart, so code "1" with name "2x" is not taken for
    // code "12" with name "x". It is also where the two are split again when the rows are written.
    const QString key = shifr + QChar(0) + name;
    auto it = causeIndex.find(key);
    if (it == causeIndex.end()) {
      it = causeIndex.insert(key, int(causes.size()));
      causes << key;
      // A new cause needs 4 groups times 3 kinds of day arrays, and 4 flags.
      counts.resize(counts.size() + 12, std::vector<int>(size_t(dayCount), 0));
      inGroup.resize(inGroup.size() + 4, false);
    }
    const int c = it.value();
    const QByteArray days = Query->Fields(4)->AsString().toLatin1();
    for (const QByteArray& pair : days.split(',')) {
      const qsizetype colon = pair.indexOf(':');
      if (colon < 0) continue;
      // With a range from 1 January 2024, the pair "45292:3" means 3 triggers on day index 0.
      const int day = pair.left(colon).toInt() - firstSerial;
      if (day < 0 || day >= dayCount) continue;
      const int cnt = pair.mid(colon + 1).toInt();
      inGroup[size_t(c * 4 + group)] = true;
      // Group 3 is not returned by the query; it is built here by adding every count a second
      // time.
      inGroup[size_t(c * 4 + 3)] = true;
      slot(c, group, kind)[size_t(day)] += cnt;
      slot(c, 3, kind)[size_t(day)] += cnt;
      groupDay[size_t(group * dayCount + day)] += cnt;
      groupDay[size_t(3 * dayCount + day)] += cnt;
    }
  }
  Query->Close();

  int id = 0;
  // Makes the heading (Ord 0) or total (Ord 2) row of a group, with the caption in the cause
  // column and the counts null. It also takes the next ID, so it must be called in the order the
  // rows are appended.
  const auto fixedRow = [&](int Group, int Ord) {
    std::vector<Variant> r(size_t(width), Variant::Null());
    r[0] = Variant(++id);
    r[1] = Variant(QString());
    r[2] = Variant(U(Ord == 0 ? kGroupHead[Group] : kGroupTotal[Group]));
    r[size_t(groupColumn)] = Variant(Group);
    r[size_t(ordColumn)] = Variant(Ord);
    return r;
  };
  // Each group is written as a heading, its causes and a total. A group with two causes takes
  // 1+2*3+1 = 8 rows; one without causes still has its heading and total.
  for (int g = 0; g < 4; ++g) {
    rows->AppendRecord(fixedRow(g, 0));
    for (int c = 0; c < causes.size(); ++c) {
      if (!inGroup[size_t(c * 4 + g)]) continue;
      const int sep = int(causes[c].indexOf(QChar(0)));
      // A listed cause gets all three kinds, even those with only zeros, so each cause fills a
      // block of three rows.
      for (int k = 0; k < 3; ++k) {
        std::vector<Variant> r(size_t(width), Variant::Null());
        r[0] = Variant(++id);
        r[1] = Variant(causes[c].left(sep));
        r[2] = Variant(causes[c].mid(sep + 1));
        r[3] = Variant(U(kKindText[k]));
        const std::vector<int>& perDay = slot(c, g, k);
        // Runs across the months of one row, starting at the first month of the range and not at
        // January: 5 in the first month and 2 in the second give totals 5 and 2, running totals 5
        // and 7.
        int running = 0;
        for (size_t m = 0; m < months.size(); ++m) {
          int month = 0;
          for (QDate d = months[m].first; d <= months[m].second; d = d.addDays(1)) {
            const int i = TFalseCallRange::Serial(d) - firstSerial;
            month += perDay[size_t(i)];
            r[size_t(dayColumn[size_t(i)])] = Variant(perDay[size_t(i)]);
          }
          running += month;
          r[size_t(allColumn[m])] = Variant(month);
          r[size_t(runColumn[m])] = Variant(running);
        }
        r[size_t(kindColumn)] = Variant(k);
        r[size_t(groupColumn)] = Variant(g);
        r[size_t(ordColumn)] = Variant(1);
        rows->AppendRecord(r);
      }
    }
    // Day counts over every cause and kind; the month totals stay empty.
    std::vector<Variant> total = fixedRow(g, 2);
    for (int i = 0; i < dayCount; ++i) total[size_t(dayColumn[size_t(i)])] = Variant(groupDay[size_t(g * dayCount + i)]);
    rows->AppendRecord(total);
  }
  rows->First();
  return rows;
}

// ==== TGridFalseCallDetail ====

TGridFalseCallDetail::TGridFalseCallDetail(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridFalseCallDetail"));
  setWindowTitle(U("Детализация ложных сработок"));
  UseStandardPrint = true;
  EnsureDBFlt(this);
  SetActions(MakeActionSet({actPrint, actFilter, actRefresh}));
  SetStoreColumns(true);
  // Hundreds of day columns are not measured cell by cell.
  SetAutoWidth(false);
  AskFilter = true;
  auto* flt = static_cast<TDBFlt*>(Flt);
  FltPer = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Srb.SrbDate"), QString(), U("Период"),
                                                 QStringLiteral("FltPer"), FltFieldCount(flt, nullptr)));
  // Whole days of a timestamp column: the last day counts up to its midnight.
  FltPer->WithTime = true;
  const QDate today = QDate::currentDate();
  FltPer->SetMinValue(TDateTime::EncodeDate(today.year(), today.month(), 1).Value());
  FltPer->SetMaxValue(TDateTime::EncodeDate(today.year(), today.month(), today.daysInMonth()).Value());
  FltPer->SetValueOn(1, true);
  FltPer->SetValueOn(2, true);
  // The rows come from a memory table, so the period cannot filter the grid's own query;
  // PeriodCondition passes it to the count.
  FltPer->ToSQL = false;

  // One handler serves the whole menu; the chosen item carries the output kind in its Kind.
  NRepFalseCallDet = RepCfgList().CreateMenuItem(this, kReportName, [this](QObject* Sender) {
    if (auto* item = dynamic_cast<TRepMenuItem*>(Sender)) RunCommand([this, item] { RunFalseCallDetailReport(this, item->Kind); });
  }, {1, 2, 6, 7});
  NRepFalseCallDet->setObjectName(QStringLiteral("NRepFalseCallDet"));
  ButtonBar->addAction(NRepFalseCallDet);
  // Puts the report at the top of the print menu. On an empty menu value(0) is null, and
  // insertAction then appends.
  if (nPrints) nPrints->insertAction(nPrints->actions().value(0), NRepFalseCallDet);

  Grid->HeaderLines = 1;
  resize(1000, 480);
}

// Members are destroyed before the base class, so the grid is parted from the table first;
// otherwise the base would be left with a pointer to a destroyed data set.
TGridFalseCallDetail::~TGridFalseCallDetail() {
  if (FRows) SetDataSet(nullptr);
}

// Gives the whole months covering the filter's period. It throws when a bound is off or zero or
// the end comes before the start, which stops PrepareQuery before anything shown is changed.
TFalseCallRange TGridFalseCallDetail::Range() const {
  // Without both bounds there are no whole months to lay out.
  if (!FltPer->MinOn() || !FltPer->MaxOn() || FltPer->MinValue() == 0 || FltPer->MaxValue() == 0)
    throw EAmbError(U("Укажите начало и конец периода"));
  const QDate from = TDateTime(FltPer->MinValue()).ToDate(), to = TDateTime(FltPer->MaxValue()).ToDate();
  if (to < from) throw EAmbError(U("Начало периода позже его конца"));
  return TFalseCallRange::Of(from, to);
}

QString TGridFalseCallDetail::PeriodCondition() const { return FltPer->GetSql(); }

// Runs the count with its own query and puts the result into the grid as its data set.
void TGridFalseCallDetail::PrepareQuery() {
  const TFalseCallRange range = Range();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Held in a local first, so a failed count leaves the old rows in place.
  std::unique_ptr<TMTable> rows = BuildFalseCallDetail(&q, PeriodCondition(), range);
  FShown = range;
  SetRebuildColumns(true);
  // The grid must switch to the new table before the next line destroys the old one, which it was
  // showing until now.
  SetDataSet(rows.get());
  FRows = std::move(rows);
  AfterOpen();
}

// The day columns depend on the period, so no fixed list is given; RebuildColumns takes the
// columns from the fields.
void TGridFalseCallDetail::GetColumns(QStringList& List) { List.clear(); }

void TGridFalseCallDetail::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  DataSet->DisableControls();
  // Enables the controls again on leaving the method, also when an exception is thrown.
  const std::unique_ptr<TDataSet, void (*)(TDataSet*)> enable(DataSet, [](TDataSet* D) { D->EnableControls(); });
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    const QString n = f->FieldName();
    if (n.compare(QLatin1String("Shifr"), Qt::CaseInsensitive) == 0) f->SetDisplayWidth(5);
    else if (n.compare(QLatin1String("Cause"), Qt::CaseInsensitive) == 0) f->SetDisplayWidth(30);
    else if (n.compare(QLatin1String("KindStr"), Qt::CaseInsensitive) == 0) f->SetDisplayWidth(10);
    else if (n.startsWith(QLatin1String("allcnt"), Qt::CaseInsensitive)) f->SetDisplayWidth(10);
    else if (n.startsWith(QLatin1String("nallcnt"), Qt::CaseInsensitive)) f->SetDisplayWidth(5);
    else if (n.startsWith(QLatin1Char('P'), Qt::CaseInsensitive)) f->SetDisplayWidth(4);
    else f->SetVisible(false);  // ID, Kind, WhSrv, Ord
    // The first letters P, A and n cover the days and both month totals; the hidden integer fields
    // ID, Kind, WhSrv and Ord begin with others.
    if (f->DataType() == ftInteger &&
        (n.startsWith(QLatin1Char('P'), Qt::CaseInsensitive) || n.startsWith(QLatin1Char('A'), Qt::CaseInsensitive) ||
         n.startsWith(QLatin1Char('n'), Qt::CaseInsensitive)))
      f->SetDisplayFormat(kCountFormat);
  }
}

// Works out each column's place in the header from its field name alone: days and totals go under
// their month, the descriptive columns get a section two lines high.
void TGridFalseCallDetail::RebuildColumns() {
  FillViewColumnsFromFields(GetGridIntf());
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  TDBGridColumns& columns = Grid->Columns();
  QHash<int, THeaderSection*> monthSection;
  const auto section = [](THeaderSections& In, const QString& Caption) {
    THeaderSection* s = In.Add();
    s->Caption = Caption;
    s->Alignment = taCenter;
    return s;
  };
  for (int i = 0; i < columns.Count(); ++i) {
    TColumn* c = columns[i];
    const QString f = c->FieldName();
    QDate month;
    QString leaf;
    if (f.startsWith(QLatin1String("nallcnt"), Qt::CaseInsensitive) || f.startsWith(QLatin1String("allcnt"), Qt::CaseInsensitive)) {
      const bool running = f.startsWith(QLatin1Char('n'), Qt::CaseInsensitive);
      // The number after the prefix is year and month together: nAllCnt202403 gives 202403, from
      // which come the year 2024 and month 3. The prefixes are 7 and 6 letters long.
      const int ym = f.mid(running ? 7 : 6).toInt();
      month = QDate(ym / 100, ym % 100, 1);
      leaf = running ? QStringLiteral("+") : U("Итого");
    } else if (f.size() > 1 && f.startsWith(QLatin1Char('P'), Qt::CaseInsensitive)) {
      // P45292 becomes 1 January 2024, shown as "1" under that month.
      const QDate d = QDate(1899, 12, 30).addDays(f.mid(1).toInt());
      month = QDate(d.year(), d.month(), 1);
      leaf = QString::number(d.day());
    }
    THeaderSection* s = nullptr;
    if (month.isValid()) {
      // The lookup inserts a null pointer for a new month and returns a reference to it, so the
      // assignment below stores the section for that month's later columns.
      THeaderSection*& m = monthSection[TFalseCallRange::YearMonth(month)];
      if (!m) m = section(top, MonthNameNominative(month.month()) + QLatin1Char(' ') + QString::number(month.year()));
      s = section(m->Sections, leaf);
    } else {
      const QString n = f.toLower();
      s = section(top, n == QLatin1String("shifr") ? U("Шифр") : n == QLatin1String("cause") ? U("Причина") : QStringLiteral(" "));
      s->Lines = 2;
    }
    s->ColumnIndex = i;
  }
  Grid->HeaderChanged();
}

// ==== TRepFalseCallDetail ====

TRepFalseCallDetail::TRepFalseCallDetail(QObject* Owner) : TXLObjectSimple(Owner) {
  Arm = QStringLiteral("Eng");
  Comm = U("Детализация ложных сработок по месяцам");
  SetReportName(QStringLiteral("RepFalseCallDet"));
}

TRepFalseCallDetail::~TRepFalseCallDetail() = default;

// Also serves as the value that splits the rows into sheets, so the year is needed to keep equal
// months of different years apart.
QString TRepFalseCallDetail::SheetTitle(const QDate& Month) {
  return QString::number(Month.year()) + QStringLiteral(", ") + MonthNameNominative(Month.month());
}

// Reshapes the wide table into a fixed layout: each month repeats all the detail rows, with its
// own days in P1 to P31. Three months of 50 detail rows give 150 rows.
std::unique_ptr<TMTable> TRepFalseCallDetail::SheetRows(const TMTable& Detail, const TFalseCallRange& Range) {
  auto rows = std::make_unique<TMTable>();
  rows->CreateField(QStringLiteral("ID"), ftInteger);
  rows->CreateField(QStringLiteral("Num"), ftInteger);
  rows->CreateField(QStringLiteral("MountYear"), ftString, 20);
  rows->CreateField(QStringLiteral("Shifr"), ftString, 20);
  rows->CreateField(QStringLiteral("Cause"), ftString, 50);
  rows->CreateField(QStringLiteral("Kind"), ftString, 20);
  // All 31 fields exist for every month; in shorter months the surplus ones stay null.
  for (int d = 1; d <= 31; ++d) rows->CreateField(QStringLiteral("P") + QString::number(d), ftInteger);
  rows->CreateField(QStringLiteral("ALLCNT"), ftInteger);
  rows->CreateField(QStringLiteral("nALLCNT"), ftInteger);
  rows->CreateField(QStringLiteral("Maket1"), ftInteger);
  rows->CreateField(QStringLiteral("Maket2"), ftInteger);
  rows->Open();
  // Reading needs the cursor moved, which a const table does not allow. The contents are left as
  // they are, and the cursor is put on the first row at the end.
  auto& detail = const_cast<TMTable&>(Detail);
  // A missing field and a null value both give null, so headings keep empty cells instead of
  // zeros.
  const auto value = [&](const QString& Field) {
    TField* f = detail.FindField(Field);
    return !f || f->IsNull() ? Variant::Null() : Variant(f->AsInteger());
  };
  int id = 0;
  // Month after month, every row of the report with that month's days in P1..P31.
  for (const auto& [first, last] : Months(Range)) {
    const QString ym = MonthSuffix(first);
    for (detail.First(); !detail.Eof(); detail.Next()) {
      std::vector<Variant> r(size_t(rows->FieldCount()), Variant::Null());
      r[0] = Variant(++id);
      r[1] = Variant(TFalseCallRange::YearMonth(first));
      r[2] = Variant(SheetTitle(first));
      r[3] = Variant(detail.FieldByName(QStringLiteral("Shifr"))->AsString());
      r[4] = Variant(detail.FieldByName(QStringLiteral("Cause"))->AsString());
      r[5] = Variant(detail.FieldByName(QStringLiteral("KindStr"))->AsString());
      // Six fields stand before P1, so day 1 goes to index 6 and day 31 to 36; the totals follow
      // at 37 and 38. A change in the field list above shifts these numbers.
      for (QDate d = first; d <= last; d = d.addDays(1)) r[size_t(5 + d.day())] = value(DayField(d));
      r[37] = value(QStringLiteral("AllCnt") + ym);
      r[38] = value(QStringLiteral("nAllCnt") + ym);
      // The group and row type go out as Maket1 and Maket2.
      r[39] = value(QStringLiteral("WhSrv"));
      r[40] = value(QStringLiteral("Ord"));
      rows->AppendRecord(r);
    }
  }
  detail.First();
  rows->First();
  return rows;
}

// Checks the period before any query runs, counts afresh from the database, and prepares the
// source before the base method produces the report.
void TRepFalseCallDetail::Execute(bool Print, bool Dialog) {
  const QDate from = TDateTime(FltPer->MinValue()).ToDate(), to = TDateTime(FltPer->MaxValue()).ToDate();
  if (!FltPer->MinOn() || !FltPer->MaxOn() || !from.isValid() || !to.isValid() || FltPer->MinValue() == 0 || FltPer->MaxValue() == 0)
    throw EAmbError(U("Укажите начало и конец периода"));
  const TFalseCallRange range = TFalseCallRange::Of(from, to);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  std::unique_ptr<TMTable> detail = BuildFalseCallDetail(&q, FltPer->GetSql(), range);
  // Kept in a member because the report is given a bare pointer to the rows, which must live
  // through the base call below.
  FRows = SheetRows(*detail, range);
  TXLReport* r = Report();
  r->ClearParams();
  // A former run may have left a source that pointed to the rows just replaced, so the list is
  // emptied before the new one is added.
  r->DataSources.clear();
  r->AddSource(FRows.get(), QStringLiteral("Dtl"), QStringLiteral("Dtl"));
  r->MultiSheetAlias = QStringLiteral("Dtl");
  // Rows with the same month title go to one sheet.
  r->MultiSheetField = QStringLiteral("MountYear");
  TXLObjectSimple::Execute(Print, Dialog);
}

// Runs the report with the grid's own period filter, so it follows the filter's present values,
// not the rows last shown. Nothing is produced when EngXLReportReady returns false. Kind 1 is
// passed on as printing.
void RunFalseCallDetailReport(TGridFalseCallDetail* Grid, int Kind) {
  TRepFalseCallDetail rep;
  if (!EngXLReportReady(rep, Kind)) return;
  rep.Grid = Grid;
  rep.FltPer = Grid->FltPer;
  rep.Execute(Kind == 1, rep.DialogPrint);
}
