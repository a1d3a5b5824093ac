/*
 * Prints two reports on precious metals: the inventory list and the statement of stocks and
 * movement. Each Run function shows a choice form filled from the settings, saves the answers,
 * puts the rest into a static choice record and executes the report. Prepare then reads that
 * record, fills the temporary table, and hands queries over it and the parameters to the Excel
 * report. Both reports use one table name with different columns, so Execute drops the table when
 * it ends. They also share the metal codes and the chosen Cou in DragMetRepCfg().
 */
#include "DragMetReports.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BillPrint.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "Employee.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FltConfig.h"
#include "FltForm.h"
#include "FltSelect.h"
#include "MfSection.h"
#include "MoneyWords.h"
#include "MonthYearEdit.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "ReportKind.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "XLReport.h"

#include <QtCore/QDate>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <memory>

namespace {

const QString kSection = QStringLiteral("MfDragMetSect");
// CreateTempTable is given "TmpMet", while the statements here use this name with its prefix; the
// two have to change together.
const QString kTable = QStringLiteral("tmp_TmpMet");

// Holds the one settings object. DragMetRepCfg makes it on first use and again after
// FreeDragMetRepCfg, so a pointer kept across the freeing is no longer valid.
std::unique_ptr<TMfDragMetRepCfg>& Instance() {
  static std::unique_ptr<TMfDragMetRepCfg> cfg;
  return cfg;
}

// The statement with the four metal codes bound as :c0 .. :c3.
void ExecWithCodes(const QStringList& Lines) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(true);
  q.SQL().Assign(Lines);
  // Parameters the statement does not have are passed over. A metal without a code is bound as 0,
  // since Code gives 0 for it.
  for (int i = 0; i < 4; ++i)
    if (q.FindParam(QStringLiteral("c%1").arg(i))) q.SetParamValue(QStringLiteral("c%1").arg(i), Variant(DragMetRepCfg()->Code(i)));
  q.ExecSQL();
}

}  // namespace

TMfDragMetRepCfg::TMfDragMetRepCfg() {
  TAmbIniFile* ini = SettingsStore();
  // Without a settings store the values stay empty, and Get turns empty into "0".
  for (int i = 0; i < 4; ++i) FValues[i] = ini ? ini->ReadString(kSection, Keys().at(i), QString()) : QString();
  // Cou is not kept in the store: it starts as the own unit, and a choice made for one report is
  // still there for the other until the object is freed.
  Cou = OwnCouNo();
}

const QStringList& TMfDragMetRepCfg::Keys() {
  // The order is the metal index used throughout: it matches :c0 to :c3, kMetalFields and the
  // lines of the movement table. These are the names in the store, the last one in Cyrillic,
  // unlike the field name MPG; renaming one would lose the code saved under it.
  static const QStringList keys = {QStringLiteral("Aurum"), QStringLiteral("Argentum"), QStringLiteral("Platinum"),
                                   QStringLiteral("МПГ")};
  return keys;
}

QString TMfDragMetRepCfg::Get(int Index) const {
  if (Index < 0 || Index > 3) return QStringLiteral("0");
  return FValues[Index].trimmed().isEmpty() ? QStringLiteral("0") : FValues[Index];
}

void TMfDragMetRepCfg::Set(int Index, const QString& Value) {
  if (Index < 0 || Index > 3) return;
  // An unchanged value is not written to the store again.
  if (FValues[Index].compare(Value, Qt::CaseInsensitive) == 0) return;
  // Kept in memory even when there is no store, so the choice holds at least for this run.
  FValues[Index] = Value;
  if (TAmbIniFile* ini = SettingsStore()) ini->WriteString(kSection, Keys().at(Index), Value);
}

int TMfDragMetRepCfg::Code(int Index) const {
  bool ok = false;
  // Text that is not a whole number counts as no code: " 15 " gives 15, "12a" gives 0.
  const int n = Get(Index).trimmed().toInt(&ok);
  return ok ? n : 0;
}

TMfDragMetRepCfg* DragMetRepCfg() {
  auto& p = Instance();
  if (!p) p = std::make_unique<TMfDragMetRepCfg>();
  return p.get();
}

QString DragMetCfgGet(int Index) { return DragMetRepCfg()->Get(Index); }
void DragMetCfgSet(int Index, const QString& Value) { DragMetRepCfg()->Set(Index, Value); }
void FreeDragMetRepCfg() { Instance().reset(); }

void DropDragMetTable() { DropTables(kTable, true); }

// Makes the inventory's table with one row per card and the weights of its four metals side by
// side. Where may be empty, and it must name card columns through the alias Card; Cou of 0 or less
// means all units. The metal codes come from DragMetRepCfg(), so they have to be set before the
// call.
void FillDragMetInventory(TDateTime Date, const QString& Where, int Cou) {
  // Both bounds look at the start of this date. For 1 March, a card put into service on 1 March is
  // left out, and one written off on 1 March is still listed.
  const QString d = SqlDateLiteral(Date);
  CreateTempTable(QStringLiteral("TmpMet"),
                  {QStringLiteral("Num INT NOT NULL,"), QStringLiteral("Ord INT NULL,"), QStringLiteral("Pg INT NULL,"),
                   QStringLiteral("PgTot INT NULL,"), QStringLiteral("Pr INT NULL,"), QStringLiteral("CardKey INT NULL,"),
                   QStringLiteral("Name VARCHAR(100) NULL,"), QStringLiteral("InvNum VARCHAR(50) NULL,"),
                   QStringLiteral("Aurum FLOAT NULL,"), QStringLiteral("Argentum FLOAT NULL,"), QStringLiteral("Platinum FLOAT NULL,"),
                   QStringLiteral("MPG FLOAT NULL")});
  // A metal row counts when it holds any of the four metals; the assets counted are in use at
  // the date: put into service (act month, else acquisition) before it and not written off
  // before it.
  QString cond = QStringLiteral("WHERE COALESCE(m.Aurum,0)+COALESCE(m.Argentum,0)+COALESCE(m.Platinum,0)+COALESCE(m.MPG,0) <> 0") +
                 QStringLiteral(" AND COALESCE(Card.ActMy, Card.BegDate) < ") + d + QStringLiteral(" AND (Card.ExitMy >= ") + d +
                 QStringLiteral(" OR Card.ExitMy IS NULL)");
  // The brackets keep an OR inside the clerk's filter from loosening the conditions on date and
  // metal.
  if (!Where.trimmed().isEmpty()) cond += QStringLiteral(" AND (") + Where + QStringLiteral(")");
  cond += QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Card.Plan_Id"));
  if (Cou > 0) cond += QStringLiteral(" AND Card.Reg=") + SqlIntLiteral(Cou);
  // One pass: the lines numbered by name and inventory number, seven to a page, each page with
  // its count of lines. The line's number is its number in that order: a sequence drawn a row at
  // a time costs a fifth of the list.
  ExecWithCodes({QStringLiteral("INSERT INTO ") + kTable +
                     QStringLiteral(" (Num, Pr, CardKey, Name, InvNum, Aurum, Argentum, Platinum, MPG, Ord, Pg, PgTot)"),
                 QStringLiteral("SELECT Ord, 1, OfcKey, Name, InvNum, Aurum, Argentum, Platinum, MPG, Ord, (Ord + 6) / 7,"),
                 QStringLiteral("  LEAST(7, Lines - 7 * ((Ord + 6) / 7 - 1))"),
                 QStringLiteral("FROM (SELECT Card.OfcKey, Card.Name, Card.InvNum,"),
                 QStringLiteral("  SUM(m.Aurum) Aurum, SUM(m.Argentum) Argentum, SUM(m.Platinum) Platinum, SUM(m.MPG) MPG,"),
                 QStringLiteral("  row_number() OVER (ORDER BY Card.Name, Card.InvNum, Card.OfcKey) Ord, count(*) OVER () Lines"),
                 QStringLiteral("  FROM (SELECT Drm.CardKey, CASE Drm.VidMet WHEN :c0 THEN Drm.Weight END Aurum,"),
                 QStringLiteral("    CASE Drm.VidMet WHEN :c1 THEN Drm.Weight END Argentum, CASE Drm.VidMet WHEN :c2 THEN Drm.Weight END Platinum,"),
                 QStringLiteral("    CASE Drm.VidMet WHEN :c3 THEN Drm.Weight END MPG FROM MFDragMet Drm) m"),
                 QStringLiteral("  JOIN MFCard Card ON Card.OfcKey = m.CardKey"), QStringLiteral("  ") + cond,
                 QStringLiteral("  GROUP BY Card.OfcKey, Card.Name, Card.InvNum) s")});
}

// Makes the movement table with four rows, one per metal, numbered by Line. The metals are the
// left side of the joins, so one without stock or movement still has its row, with NULL sums. From
// and To are both inside the period; documents count by FlgDir, 1 as received and 3 as written
// off, others not at all.
void FillDragMetMovement(TDateTime From, TDateTime To, int Cou) {
  CreateTempTable(QStringLiteral("TmpMet"),
                  {QStringLiteral("Line INT,"), QStringLiteral("CodeMet INT NOT NULL,"), QStringLiteral("NAME VARCHAR(30) NULL,"),
                   QStringLiteral("BegSum FLOAT NULL,"), QStringLiteral("InSum FLOAT NULL,"), QStringLiteral("OutSum FLOAT NULL,"),
                   QStringLiteral("EndSum FLOAT NULL")});
  // Limits the cards by unit and plan. The alias is a parameter because MFCard is src in the stock
  // subquery and crd in the movement one, where src is MFMove. The text begins with AND, so it has
  // to follow another condition.
  const auto cards = [Cou](const QString& Alias) {
    return (Cou > 0 ? QStringLiteral(" AND ") + Alias + QStringLiteral(".Reg=") + SqlIntLiteral(Cou) : QString()) + QStringLiteral(" AND ") +
           PlanIdCondSql(Alias + QStringLiteral(".Plan_Id"));
  };
  // In use at the date: put into service (act month, else acquisition) before it and not
  // written off before it.
  const auto inUse = [](TDateTime At) {
    // Used for both stocks. For a period from 1 January to 31 December the opening one is taken at
    // 1 January and the closing one at the next 1 January: a card put into service on 31 December
    // is in EndSum and not in BegSum. It names src, so it fits the stock subquery alone.
    const QString d = SqlDateLiteral(At);
    return QStringLiteral("COALESCE(src.ActMy, src.BegDate) < ") + d + QStringLiteral(" AND (src.ExitMy >= ") + d +
           QStringLiteral(" OR src.ExitMy IS NULL)");
  };
  // The closing stock and the receipts take in the whole last day: an asset received on it is in both.
  const TDateTime after = To.AddDays(1);
  // Used in both subqueries to leave out other metals before summing. The casts give the bound
  // values the integer type.
  const QString codes = QStringLiteral("(CAST(:c0 AS INT), CAST(:c1 AS INT), CAST(:c2 AS INT), CAST(:c3 AS INT))");
  // The four metals' rows with both stocks and the period's lines (each line counts its card's
  // metals once), summed per code in one pass over the metals and one over the lines.
  ExecWithCodes(
      {QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (Line, CodeMet, Name, BegSum, EndSum, InSum, OutSum)"),
       QStringLiteral("SELECT v.Line, v.Code, v.Name, st.BegSum, st.EndSum, mv.InSum, mv.OutSum"),
       QStringLiteral("FROM (VALUES (1, CAST(:c0 AS INT), 'Золото'), (2, CAST(:c1 AS INT), 'Серебро'), (3, CAST(:c2 AS INT), 'Платина'),"
                      " (4, CAST(:c3 AS INT), 'Металлы платиновой группы'))"
                      " v(Line, Code, Name)"),
       QStringLiteral("LEFT JOIN (SELECT dst.VidMet, SUM(CASE WHEN ") + inUse(From) + QStringLiteral(" THEN dst.Weight END) BegSum,"),
       QStringLiteral("  SUM(CASE WHEN ") + inUse(after) + QStringLiteral(" THEN dst.Weight END) EndSum"),
       QStringLiteral("  FROM MFDragMet dst JOIN MFCard src ON dst.CardKey = src.OfcKey"),
       QStringLiteral("  WHERE dst.VidMet IN ") + codes + cards(QStringLiteral("src")) +
           QStringLiteral(" GROUP BY dst.VidMet) st ON st.VidMet = v.Code"),
       QStringLiteral("LEFT JOIN (SELECT dst.VidMet, SUM(CASE WHEN src.FlgDir = 1 THEN dst.Weight END) InSum,"),
       QStringLiteral("  SUM(CASE WHEN src.FlgDir = 3 THEN dst.Weight END) OutSum"),
       QStringLiteral("  FROM MFDragMet dst JOIN MFMove src ON dst.CardKey = src.OfcCode JOIN MFCard crd ON dst.CardKey = crd.OfcKey"),
       QStringLiteral("  WHERE src.FlgDir IN (1, 3) AND src.DocDate >= ") + SqlDateLiteral(From) + QStringLiteral(" AND src.DocDate < ") +
           SqlDateLiteral(after),
       QStringLiteral("  AND dst.VidMet IN ") + codes + cards(QStringLiteral("crd")) +
           QStringLiteral(" GROUP BY dst.VidMet) mv ON mv.VidMet = v.Code")});
}

namespace {

constexpr int kMetalRef = 3203;
constexpr int kCouRefNo = 799;
const QString kOpisName = QStringLiteral("DragMetOpis");
const QString kMoveName = QStringLiteral("RepMoveDragMet");

TFldEdit* NewEdit(QWidget* Owner, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Owner);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  return e;
}

TAmbFldRefLookup* NewLookup(QWidget* Owner, const char* Name, const char* Field, int Ref) {
  auto* e = new TAmbFldRefLookup(Owner);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetSysNo(Ref);
  e->setMinimumWidth(110);
  return e;
}

// The names of the metals in the forms' records, in the order of TMfDragMetRepCfg::Keys.
const char* const kMetalFields[] = {"Aurum", "Argentum", "Platinum", "MPG"};

// The metal lookups show the stored codes and give back the chosen ones ("" for none).
void CodesToRecord(TTableRec& Rec) {
  for (int i = 0; i < 4; ++i) {
    const int code = DragMetRepCfg()->Code(i);
    TFldRec* f = Rec.FieldByName(QLatin1String(kMetalFields[i]));
    // Code 0 means "not set", so the field is cleared and not shown as a reference to 0.
    if (code != 0) f->SetAsInteger(code);
    else f->Clear();
  }
}

void CodesFromRecord(TTableRec& Rec) {
  for (int i = 0; i < 4; ++i) {
    TFldRec* f = Rec.FieldByName(QLatin1String(kMetalFields[i]));
    // An emptied lookup is saved as "", which Code reads back as 0; a chosen 12 is saved as "12".
    DragMetCfgSet(i, f->IsNull() || f->GetAsInteger() == 0 ? QString() : QString::number(f->GetAsInteger()));
  }
}

// Row is passed by reference and comes back as the first free row, from which the caller goes on.
void AddMetalRows(QGridLayout* G, int& Row, TAmbFldRefLookup* const (&Lookups)[4]) {
  const char* const captions[] = {"Золото", "Серебро", "Платина", "МПГ"};
  for (int i = 0; i < 4; ++i) {
    G->addWidget(new QLabel(QString::fromUtf8(captions[i]), G->parentWidget()), Row, 0);
    G->addWidget(Lookups[i], Row++, 1);
  }
}

QString FieldText(TTableRec& Rec, const char* Field) { return Rec.FieldByName(QLatin1String(Field))->GetAsString(); }
void SetField(TTableRec& Rec, const char* Field, const QString& Value) { Rec.FieldByName(QLatin1String(Field))->SetAsString(Value); }

// The text of a reference field of the filter while it is on.
QString OnText(TFltSelect* F) { return F && F->GetIsOn() ? F->SelectedName.trimmed() : QString(); }

// The own legal entity's field, empty when the entity or the field is missing.
QString FirmText(TAmbQuery& Firm, const char* Field) {
  TField* f = Firm.Active() && !Firm.Eof() ? Firm.FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Opens the form's query; the query stays the report's.
void Reopen(TAmbQuery* Q, const QStringList& Lines) {
  // The query is left closed with its new text; opening it is up to the caller, so a calculated
  // field can be added in between.
  Q->Close();
  Q->SetDatabaseName(CurrentDatabaseName());
  Q->SQL().Assign(Lines);
}

}  // namespace

// ---- inventory ----

TDragOpisChoice& DragOpisChoice() {
  // Carries the answers from RunDragMetInventory to TDragMetOpisRep::Prepare. It has to be filled
  // before Execute and keeps its values until the next run.
  static TDragOpisChoice c;
  return c;
}

TFormDragOpis::TFormDragOpis(QWidget* Parent) : TDragMetChoiceForm(Parent) {
  setObjectName(QStringLiteral("FormDragOpis"));
  // The answers are saved by RunDragMetInventory after the form closes with consent, not by the
  // form.
  WritesRecord = false;
  FixedCaptions = true;
  DesignCaption = QStringLiteral("Инвентарная опись драгоценных металлов");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("DragOpis"));
  // The editors below are tied to these fields by name, and RunDragMetInventory reads and writes
  // the same names, so a field has to be renamed in all three places.
  FRec.DeclareFields({"DateVed SMALLDATETIME", "MainDol VARCHAR(100)", "MainFIO VARCHAR(100)", "FirstDol VARCHAR(100)",
                      "FirstFIO VARCHAR(100)", "SecondDol VARCHAR(100)", "SecondFIO VARCHAR(100)", "ThirdDol VARCHAR(100)",
                      "ThirdFIO VARCHAR(100)", "NNNDol VARCHAR(100)", "NNNFIO VARCHAR(100)", "BuhFIO VARCHAR(100)", "Aurum INT",
                      "Argentum INT", "Platinum INT", "MPG INT"});
  auto* top = new QWidget(this);
  auto* h = new QHBoxLayout(top);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QStringLiteral("Номер"), top));
  ENum = new QLineEdit(top);
  ENum->setObjectName(QStringLiteral("ENum"));
  h->addWidget(ENum, 1);
  h->addWidget(new QLabel(QStringLiteral("Дата"), top));
  EDate = new TDateEdit(top);
  EDate->setObjectName(QStringLiteral("EDate"));
  EDate->SetFieldName(QStringLiteral("DateVed"));
  EDate->setFixedWidth(110);
  h->addWidget(EDate);
  AddControl(top);

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  // The filters name their columns through Card, the alias of MFCard in FillDragMetInventory,
  // where their condition is put to use.
  FltAcc = AddAccountFilter(Flt, nullptr, 0, QStringLiteral("FltAcc"), QStringLiteral("Балансовый счет"), QString(),
                            QStringLiteral("Card.Account"), true);
  FltSbd = AddSubdivisionFilter(Flt, nullptr, 1, QStringLiteral("Card.SbdCode"), QStringLiteral("FltSbd"));
  FltEmp = AddMolFilter(Flt, nullptr, 2, QStringLiteral("Card.EmpCode"), QStringLiteral("FltEmp"));
  FltCou = AddCouRefFilter(Flt, QStringLiteral("Card.Reg"), nullptr, QString(), QStringLiteral("FltCou"));
  auto* fltPage = new QWidget(Pages);
  auto* fl = new QVBoxLayout(fltPage);
  fl->setContentsMargins(0, 0, 0, 0);
  Pages->addTab(fltPage, QStringLiteral("Фильтр"));
  // Made without a parent, so the destructor has to delete it.
  FFltForm = new TFltForm(nullptr);
  FFltForm->Embed(fltPage);

  auto* signs = new QWidget(Pages);
  auto* g = new QGridLayout(signs);
  g->addWidget(new QLabel(QStringLiteral("Должность"), signs), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Ф.И.О."), signs), 0, 2);
  int row = 1;
  // Adds one signatory's line and moves on to the next row. A null Dol leaves the position column
  // empty, as for the chief accountant.
  const auto person = [&](const char* Caption, TFldEdit* Dol, TFldEdit* Fio) {
    g->addWidget(new QLabel(QString::fromUtf8(Caption), signs), row, 0);
    if (Dol) g->addWidget(Dol, row, 1);
    g->addWidget(Fio, row++, 2);
  };
  EMainDol = NewEdit(signs, "EMainDol", "MainDol");
  EMainFIO = NewEdit(signs, "EMainFIO", "MainFIO");
  EFirstDol = NewEdit(signs, "EFirstDol", "FirstDol");
  EFirstFIO = NewEdit(signs, "EFirstFIO", "FirstFIO");
  ESecondDol = NewEdit(signs, "ESecondDol", "SecondDol");
  ESecondFIO = NewEdit(signs, "ESecondFIO", "SecondFIO");
  EThirdDol = NewEdit(signs, "EThirdDol", "ThirdDol");
  EThirdFIO = NewEdit(signs, "EThirdFIO", "ThirdFIO");
  ENNNDol = NewEdit(signs, "ENNNDol", "NNNDol");
  ENNNFIO = NewEdit(signs, "ENNNFIO", "NNNFIO");
  EBuhFIO = NewEdit(signs, "EBuhFIO", "BuhFIO");
  person("Председатель комиссии", EMainDol, EMainFIO);
  person("1-й член комиссии", EFirstDol, EFirstFIO);
  person("2-й член комиссии", ESecondDol, ESecondFIO);
  person("3-й член комиссии", EThirdDol, EThirdFIO);
  person("Материально-ответ- ственное лицо", ENNNDol, ENNNFIO);
  person("Главный бухгалтер", nullptr, EBuhFIO);
  EAurum = NewLookup(signs, "EAurum", "Aurum", kMetalRef);
  EArgentum = NewLookup(signs, "EArgentum", "Argentum", kMetalRef);
  EPlatinum = NewLookup(signs, "EPlatinum", "Platinum", kMetalRef);
  EMPG = NewLookup(signs, "EMPG", "MPG", kMetalRef);
  AddMetalRows(g, row, {EAurum, EArgentum, EPlatinum, EMPG});
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 1);
  g->setRowStretch(row, 1);
  Pages->addTab(signs, QStringLiteral("Надписи"));
  AddControl(Pages, 1);
  // The captions are fixed, so the button is named here.
  BtnOk->setText(QStringLiteral("Печать"));
  resize(640, 440);
  // The clerk's saved filter comes back, the responsible person with it.
  RestoreFilterConfig(Flt);
}

TFormDragOpis::~TFormDragOpis() {
  // The filter form lets go of Flt before it is deleted.
  FFltForm->SetFilter(nullptr);
  delete FFltForm;
}

void TFormDragOpis::showEvent(QShowEvent* Event) {
  // Taking the filter off first makes the next call a real change, even when Flt was already set
  // at an earlier showing.
  FFltForm->SetFilter(nullptr);
  FFltForm->SetFilter(Flt);
  TChildFormAvto::showEvent(Event);
}

TDragMetOpisRep::TDragMetOpisRep(QObject* Owner)
    : TMfDocReport(kOpisName, QStringLiteral("Инвентарная опись по драг. металлам"), Owner), FPag(std::make_unique<TAmbQuery>()),
      FLst(std::make_unique<TAmbQuery>()) {}

TDragMetOpisRep::~TDragMetOpisRep() = default;

// Runs from the choice record to a ready report. The table has to be filled first, since the count
// and both queries read it; the line count then decides how the detail query is written.
void TDragMetOpisRep::Prepare() {
  const TDragOpisChoice& c = DragOpisChoice();
  TXLReport* r = Report();
  // Old parameters and sources are removed, otherwise preparing again would add the same ones a
  // second time.
  r->ClearParams();
  r->DataSources.clear();
  FillDragMetInventory(c.Date, c.Where, DragMetRepCfg()->Cou);
  TAmbQuery count;
  count.SetDatabaseName(CurrentDatabaseName());
  // MAX over an empty table is NULL, so COALESCE turns it into 0 pages.
  count.SQL().Assign({QStringLiteral("SELECT COUNT(*), COALESCE(MAX(Pg), 0) FROM ") + kTable});
  RunQuery(&count, true);
  const int lines = count.Fields(0)->AsInteger();
  const int pages = count.Fields(1)->AsInteger();
  count.Close();

  // One row per page with the page's sums. PgTot is the same on all lines of a page, so grouping
  // by it splits nothing. Ord is the printed number: the first page of lines is 2, which leaves 1
  // for a page before it.
  Reopen(FPag.get(), {QStringLiteral("SELECT"), QStringLiteral("  Pg, Pg + 1 AS Ord, PgTot,"),
                      QStringLiteral("  SUM(Aurum) Aurum, SUM(Argentum) Argentum, SUM(Platinum) Platinum, SUM(MPG) MPG"),
                      QStringLiteral("FROM ") + kTable, QStringLiteral("GROUP By Pg, PgTot"), QStringLiteral("ORDER By Pg, PgTot")});
  // The query lives as long as the report, so the field may be there from an earlier Prepare.
  if (!FPag->FindField(QStringLiteral("PgTotProp"))) AddCalcField(FPag.get(), ftString, QStringLiteral("PgTotProp"), 255);
  // Spells the page's line count in words, or gives an empty text when there is no count.
  FPag->OnCalcFields = [](TDataSet& D) {
    TField* n = D.FindField(QStringLiteral("PgTot"));
    D.FieldByName(QStringLiteral("PgTotProp"))->SetAsString(n && !n->IsNull() ? HundredsInWords(n->AsInteger(), GenderMasculine).trimmed()
                                                                              : QString());
  };
  RunQuery(FPag.get(), true);
  // The lines of one page, with :pg taken from the current row of the master source. For an empty
  // list the condition is pg=0, which needs no parameter and finds nothing, as pages start at 1.
  Reopen(FLst.get(), {QStringLiteral("SELECT"), QStringLiteral("  Tmp.Ord, Tmp.Pg,"), QStringLiteral("  Card.OfcKey,"),
                      QStringLiteral("  Card.Name OSName, Card.InvNum, Card.SerNum ZavNum, Card.Passport PaspNum,"),
                      QStringLiteral("  EXTRACT(YEAR FROM Card.MnfDate)::int GodV, tmp.Aurum, tmp.Argentum, tmp.Platinum, tmp.MPG"),
                      QStringLiteral("FROM ") + kTable + QStringLiteral(" tmp"),
                      QStringLiteral("LEFT OUTER JOIN MFCard Card ON (Card.OfcKey = tmp.CardKey)"),
                      QStringLiteral("LEFT OUTER JOIN Nomenclature Pos ON Pos.KeyNom=Card.CodeNom"),
                      lines > 0 ? QStringLiteral("WHERE tmp.pg=:pg") : QStringLiteral("WHERE tmp.pg=0"), QStringLiteral("ORDER BY Tmp.Ord")});
  FLst->SetParamCheck(true);
  AddSource(QStringLiteral("Pag"), FPag.get(), QStringLiteral("Pag"));
  AddSource(QStringLiteral("Lst"), FLst.get(), QStringLiteral("Lst"));
  // back() is the "Lst" source because it was added last; another AddSource in between would link
  // the wrong one.
  r->DataSources.back().MasterSourceAlias = QStringLiteral("Pag");

  const TMfRepCfg mf;
  AddParam(QStringLiteral("MainDol"), mf.MainDol());
  AddParam(QStringLiteral("FirstDol"), mf.MemberDol(1));
  AddParam(QStringLiteral("SecondDol"), mf.MemberDol(2));
  AddParam(QStringLiteral("Dol3"), mf.MemberDol(3));
  // Number 9 among the members is the materially responsible person, the NNNDol and NNNFIO of the
  // form.
  AddParam(QStringLiteral("Dol9"), mf.MemberDol(9));
  AddSignParam(QStringLiteral("MainFIO"), mf.MainFIO());
  AddSignParam(QStringLiteral("FirstFIO"), mf.MemberFIO(1));
  AddSignParam(QStringLiteral("SecondFIO"), mf.MemberFIO(2));
  AddSignParam(QStringLiteral("FIO3"), mf.MemberFIO(3));
  AddSignParam(QStringLiteral("FIO9"), mf.MemberFIO(9));
  AddSignParam(QStringLiteral("BuhFIO"), mf.BuhFIO());
  AddParam(QStringLiteral("SbdName"), c.SbdName);
  AddParam(QStringLiteral("NumVed"), c.Number);
  AddParam(QStringLiteral("DateVed"), c.Date.IsZero() ? QString() : DateToStrDmy(c.Date));
  TAmbQuery firm;
  firm.SetDatabaseName(CurrentDatabaseName());
  OpenCorrespondentQuery(&firm, 1, OwnFirmCode());
  AddParam(QStringLiteral("FirmName"), FirmText(firm, "Name"));
  QString address = FirmText(firm, "Address");
  AppendDelimited(address, QStringLiteral(", тел."), FirmText(firm, "Phone"));
  AddParam(QStringLiteral("Adrress"), address);
  firm.Close();
  // Adds one page before the lines and one after: 17 lines make 3 pages, and the total is 5.
  AddParam(QStringLiteral("PageTotal"), QString::number(pages + 2));
  AddParam(QStringLiteral("NumTotalProp"), HundredsInWords(lines, GenderMasculine).trimmed());
  r->MacroAfter = QStringLiteral("SetWidth");
}

void TDragMetOpisRep::Execute(bool Print, bool Dialog) {
  // Its destructor runs however Execute ends, by an exception too. The queries are closed first
  // because they read the table that is then dropped.
  struct TDrop {
    TDragMetOpisRep* R;
    ~TDrop() {
      R->FPag->Close();
      R->FLst->Close();
      DropDragMetTable();
    }
  } drop{this};
  TMfDocReport::Execute(Print, Dialog);
}

// Asks for the inventory's settings and prints it. The kind is checked before the form is built,
// and a cancelled form leaves the saved signatories and codes as they were.
void RunDragMetInventory(int Kind) {
  TDragMetOpisRep rep;
  if (!ReportKindGoesOn(rep, Kind, {1, 2})) return;
  TFormDragOpis form;
  form.DesignCaption = rep.Title();
  form.setWindowTitle(rep.Title());
  TTableRec& rec = form.Rec();
  TMfRepCfg mf;
  SetField(rec, "MainDol", mf.MainDol());
  SetField(rec, "MainFIO", mf.MainFIO());
  // The field names are put together from these: index 0 gives "FirstDol" and "FirstFIO" for
  // member 1.
  const char* const members[] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; ++i) {
    SetField(rec, (QByteArray(members[i]) + "Dol").constData(), mf.MemberDol(i + 1));
    SetField(rec, (QByteArray(members[i]) + "FIO").constData(), mf.MemberFIO(i + 1));
  }
  SetField(rec, "NNNDol", mf.MemberDol(9));
  // The form's constructor has already restored the saved filter, so a responsible person chosen
  // there is known here and goes before the saved name.
  const QString rsp = OnText(form.FltEmp);
  SetField(rec, "NNNFIO", rsp.isEmpty() ? mf.MemberFIO(9) : rsp);
  SetField(rec, "BuhFIO", mf.BuhFIO());
  CodesToRecord(rec);
  rec.FieldByName(QStringLiteral("DateVed"))->StoreAsDateTime(TDateTime::FromDate(QDate::currentDate()));
  if (!form.Run()) return;
  const auto text = [&rec](const char* F) { return FieldText(rec, F).trimmed(); };
  mf.SetMainDol(text("MainDol"));
  mf.SetMainFIO(text("MainFIO"));
  for (int i = 0; i < 3; ++i) {
    mf.SetMemberDol(i + 1, text((QByteArray(members[i]) + "Dol").constData()));
    mf.SetMemberFIO(i + 1, text((QByteArray(members[i]) + "FIO").constData()));
  }
  mf.SetMemberDol(9, text("NNNDol"));
  mf.SetMemberFIO(9, text("NNNFIO"));
  mf.SetBuhFIO(text("BuhFIO"));
  // Must come before Execute: the table is filled with the codes read from the settings object.
  CodesFromRecord(rec);
  TDragOpisChoice& c = DragOpisChoice();
  c.Number = form.ENum->text();
  c.Date = rec.FieldByName(QStringLiteral("DateVed"))->GetAsDateTime();
  // One unit is taken when its filter is on and has a code; otherwise 0 stands for all units. The
  // value also becomes the unit first shown by RunDragMetMovement.
  const bool one = form.FltCou->GetIsOn() && !form.FltCou->SelectedCode.IsEmptyOrNull();
  DragMetRepCfg()->Cou = one ? form.FltCou->SelectedCode.ToInt() : 0;
  c.SbdName = OnText(form.FltSbd);
  c.Where = form.Flt->GetSqlWhere().trimmed();
  form.close();
  rep.Execute(Kind == 1, rep.DialogPrint);
}

// ---- balance and movement ----

TDragMoveChoice& DragMoveChoice() {
  // Carries the period from RunDragMetMovement to TDragMoveRep::Prepare, and has to be filled
  // before Execute.
  static TDragMoveChoice c;
  return c;
}

TFormDragMove::TFormDragMove(QWidget* Parent) : TDragMetChoiceForm(Parent) {
  setObjectName(QStringLiteral("FormDragMove"));
  WritesRecord = false;
  FixedCaptions = true;
  DesignCaption = QStringLiteral("Сведения о движении драг. металлов");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("DragMove"));
  FRec.DeclareFields({"BegMY SMALLDATETIME", "EndMY SMALLDATETIME", "Aurum INT", "Argentum INT", "Platinum INT", "MPG INT",
                      "MainFIO VARCHAR(100)", "BuhDol VARCHAR(100)", "BuhFIO VARCHAR(100)", "Cou INT"});
  auto* body = new QWidget(this);
  auto* g = new QGridLayout(body);
  g->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  // Makes a month editor tied to a record field; both ends of the period are required.
  const auto month = [&](const char* Name, const char* Field) {
    auto* e = new TMonthYearEdit(body);
    e->setObjectName(QLatin1String(Name));
    e->SetFldRecName(QLatin1String(Field));
    e->Required = true;
    e->setMinimumWidth(180);
    return e;
  };
  EBegMY = month("EBegMY", "BegMY");
  EEndMY = month("EEndMY", "EndMY");
  auto* period = new QHBoxLayout;
  period->addWidget(EBegMY);
  period->addWidget(new QLabel(QStringLiteral("по"), body));
  period->addWidget(EEndMY);
  period->addStretch(1);
  g->addWidget(new QLabel(QStringLiteral("Период с"), body), row, 0);
  g->addLayout(period, row++, 1, 1, 2);
  EAurum = NewLookup(body, "EAurum", "Aurum", kMetalRef);
  EArgentum = NewLookup(body, "EArgentum", "Argentum", kMetalRef);
  EPlatinum = NewLookup(body, "EPlatinum", "Platinum", kMetalRef);
  EMPG = NewLookup(body, "EMPG", "MPG", kMetalRef);
  AddMetalRows(g, row, {EAurum, EArgentum, EPlatinum, EMPG});
  g->addWidget(new QLabel(QStringLiteral("Должность"), body), row, 1);
  g->addWidget(new QLabel(QStringLiteral("Ф.И.О."), body), row++, 2);
  EMainFIO = NewEdit(body, "EMainFIO", "MainFIO");
  EBuhDol = NewEdit(body, "EBuhDol", "BuhDol");
  EBuhFIO = NewEdit(body, "EBuhFIO", "BuhFIO");
  g->addWidget(new QLabel(QStringLiteral("Руководитель организации"), body), row, 0);
  g->addWidget(EMainFIO, row++, 2);
  g->addWidget(new QLabel(QStringLiteral("Ответственный за составление"), body), row, 0);
  g->addWidget(EBuhDol, row, 1);
  g->addWidget(EBuhFIO, row++, 2);
  ECou = NewLookup(body, "ECou", "Cou", kCouRefNo);
  // Another unit can be chosen at the head unit alone; elsewhere the field keeps what
  // RunDragMetMovement put in it.
  ECou->setEnabled(OwnCouNo() == HeadCouNo());
  g->addWidget(new QLabel(QStringLiteral("ЦОУ"), body), row, 0);
  g->addWidget(ECou, row++, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 1);
  g->setRowStretch(row, 1);
  AddControl(body, 1);
  BtnOk->setText(QStringLiteral("Печать"));
  resize(600, 320);
}

TDragMoveRep::TDragMoveRep(QObject* Owner)
    : TMfDocReport(kMoveName, QStringLiteral("Сведения об остатках, поступлении и расходе драг.металлов"), Owner) {}

TDragMoveRep::~TDragMoveRep() = default;

void TDragMoveRep::Prepare() {
  const TDragMoveChoice& c = DragMoveChoice();
  // Clears what an earlier Prepare left, before the table is made anew and the sources are added
  // again.
  ClearAll();
  FillDragMetMovement(c.From, c.To, DragMetRepCfg()->Cou);
  // Each range shows the row of its own metal, also when two settings share a code.
  const char* const aliases[] = {"Au", "Ag", "Pt", "MPG"};
  for (int i = 0; i < 4; ++i) {
    TAmbQuery* q = OpenQuery({QStringLiteral("SELECT * "), QStringLiteral("FROM ") + kTable + QStringLiteral(" dst"),
                              QStringLiteral("WHERE dst.Line=") + SqlIntLiteral(i + 1)});
    AddSource(QLatin1String(aliases[i]), q, QStringLiteral("Range_") + QLatin1String(aliases[i]));
  }
  TAmbQuery firm;
  firm.SetDatabaseName(CurrentDatabaseName());
  firm.SQL().Assign({QStringLiteral("SELECT * FROM Firm WHERE Code=") + SqlIntLiteral(OwnFirmCode())});
  RunQuery(&firm, true);
  const struct {
    const char* Param;
    const char* Field;
  } texts[] = {{"MainFIO", "FIO"}, {"BuhFIO", "BuhFIO"}, {"BuhDol", "BuhDol"}, {"Name", "Name"},
               {"OKPO", "okpo"},   {"OKATO", "okato"},   {"ADDRESS", "address"}};
  for (const auto& t : texts) AddParam(QLatin1String(t.Param), FirmText(firm, t.Field));
  firm.Close();
  // The last two digits of the year in which the period starts, "24" for 2024; a zero date gives
  // an empty text.
  AddParam(QStringLiteral("Year"), c.From.IsZero() ? QString() : c.From.ToDate().toString(QStringLiteral("yy")));
  Report()->MacroAfter = QStringLiteral("SetMyHeight");
}

void TDragMoveRep::Execute(bool Print, bool Dialog) {
  struct TDrop {
    TDragMoveRep* R;
    ~TDrop() {
      // ClearAll goes first, so that the report's queries are gone before their table is dropped.
      R->ClearAll();
      DropDragMetTable();
    }
  } drop{this};
  TMfDocReport::Execute(Print, Dialog);
}

void RunDragMetMovement(int Kind) {
  TDragMoveRep rep;
  if (!ReportKindGoesOn(rep, Kind, {1, 2})) return;
  TFormDragMove form;
  TTableRec& rec = form.Rec();
  const int year = QDate::currentDate().year();
  rec.FieldByName(QStringLiteral("BegMY"))->StoreAsDateTime(TDateTime::EncodeDate(year, 1, 1));
  // The editors hold months, so the first day of December stands for the whole month; the default
  // period is the current year.
  rec.FieldByName(QStringLiteral("EndMY"))->StoreAsDateTime(TDateTime::EncodeDate(year, 12, 1));
  CodesToRecord(rec);
  TMfRepCfg mf;
  SetField(rec, "MainFIO", mf.MainFIO());
  SetField(rec, "BuhDol", mf.BuhDol());
  SetField(rec, "BuhFIO", mf.BuhFIO());
  // 0 means all units, and the field is then left empty; the reading below turns an empty field
  // back into 0.
  if (DragMetRepCfg()->Cou > 0) rec.FieldByName(QStringLiteral("Cou"))->SetAsInteger(DragMetRepCfg()->Cou);
  if (!form.Run()) return;
  CodesFromRecord(rec);
  TDragMoveChoice& c = DragMoveChoice();
  const TDateTime from = rec.FieldByName(QStringLiteral("BegMY"))->GetAsDateTime();
  const TDateTime to = rec.FieldByName(QStringLiteral("EndMY"))->GetAsDateTime();
  // The start is moved to the first day of its month and the end to the last: March to May becomes
  // 1 March to 31 May. Zero dates are passed on unchanged.
  c.From = from.IsZero() ? from : TDateTime::FromDate(QDate(from.ToDate().year(), from.ToDate().month(), 1));
  c.To = to.IsZero() ? to : LastDayOfMonth(to);
  mf.SetMainFIO(FieldText(rec, "MainFIO").trimmed());
  mf.SetBuhDol(FieldText(rec, "BuhDol").trimmed());
  mf.SetBuhFIO(FieldText(rec, "BuhFIO").trimmed());
  TFldRec* cou = rec.FieldByName(QStringLiteral("Cou"));
  DragMetRepCfg()->Cou = cou->IsNull() ? 0 : cou->GetAsInteger();
  form.close();
  rep.Execute(Kind == 1, rep.DialogPrint);
}
