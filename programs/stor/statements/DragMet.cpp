/*
 * Produces two Excel reports on precious metals in stock: an inventory list at a date and a
 * statement of balances, receipts and issues over a period. For either one a Run function fills a
 * dialog from the saved settings, stores the user's answers back and hands the dialog's filter to
 * a report object. The report's Prepare gathers pack counts in the temporary table "#TmpMet",
 * multiplies them by the metal weights of the items and passes the result to the workbook
 * template. The inventory leaves its table in place while the template reads it and drops it in
 * Finish; the movement statement copies its totals into parameters and drops the table before
 * printing. Both share the metal codes of TStorDragMetRepCfg, and InstallDragMetReports must have
 * registered the names and macros they refer to.
 */
#include "DragMet.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BillPrint.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CardBalances.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FltForm.h"
#include "MfSection.h"
#include "MoneyWords.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "StrUtils.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QDate>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <pugixml.hpp>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("MfDragMetSect");
constexpr int kMetalKinds = 3203;
// The report names tie the registration in InstallDragMetReports to the SetReportName calls of the
// report objects, so both sides must use the same constant.
const QString kOpisName = QStringLiteral("StorDragMetOpis");
const QString kOpisComm = QStringLiteral("Инвентарная опись по драг. металлам");
const QString kMoveName = QStringLiteral("StorDragMetMove");
const QString kMoveComm = QStringLiteral("Сведения об остатках, поступлении и расходе драг.металлов");

// Handed out by reference so that StorDragMetRepCfg can fill the pointer and
// ResetStorDragMetRepCfg can empty it.
std::unique_ptr<TStorDragMetRepCfg>& Cfg() {
  static std::unique_ptr<TStorDragMetRepCfg> cfg;
  return cfg;
}

// The server's name, for use inside SQL text; DropTableQuiet is given the plain "#TmpMet" instead.
// Both reports use this one name with different columns, so each drops a leftover table before
// creating its own.
QString TmpMet() { return TempTableName(QStringLiteral("#TmpMet")); }

// "post" and "name" rows of a signatures page.
TFldEdit* Edit(QWidget* Owner, const char* Name, const char* Field) {
  // The field name links the control to the dialog's record and has to match a name in that
  // dialog's DeclareFields list.
  auto* e = new TFldEdit(Owner);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  return e;
}

TAmbFldRefLookup* KindLookup(QWidget* Owner, const char* Name, const char* Field) {
  auto* e = new TAmbFldRefLookup(Owner);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetSysNo(kMetalKinds);
  e->setMinimumWidth(110);
  return e;
}

TDateEdit* DateEdit(QWidget* Owner, const char* Name, const char* Field) {
  auto* e = new TDateEdit(Owner);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->Required = true;
  e->setFixedWidth(110);
  return e;
}

// Field must be declared in the record, as the result of FieldByName is used without a check.
QString FieldText(TTableRec& Rec, const char* Field) { return Rec.FieldByName(QLatin1String(Field))->GetAsString(); }
void SetField(TTableRec& Rec, const char* Field, const QString& Value) { Rec.FieldByName(QLatin1String(Field))->SetAsString(Value); }
// A kind code as the lookup keeps it: empty for none.
QString KindText(TTableRec& Rec, const char* Field) {
  TFldRec* f = Rec.FieldByName(QLatin1String(Field));
  // Null and 0 both give an empty text, which KindCode later reads as 0, that is, no code chosen.
  return f->IsNull() || f->GetAsInteger() == 0 ? QString() : QString::number(f->GetAsInteger());
}
// Text that is no number, or is 0, leaves the field untouched, so in a fresh record it stays
// without a value and KindText turns it back into an empty text.
void SetKind(TTableRec& Rec, const char* Field, const QString& Code) {
  bool ok = false;
  const int code = Code.trimmed().toInt(&ok);
  if (ok && code != 0) Rec.FieldByName(QLatin1String(Field))->SetAsInteger(code);
}

// The filter editor embedded in a page of the dialog.
TFltForm* EmbedFilter(QTabWidget* Pages) {
  auto* page = new QWidget(Pages);
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(0, 0, 0, 0);
  Pages->addTab(page, QStringLiteral("Фильтр"));
  // The form gets no parent here; the dialog keeps the pointer and deletes it in FreeFilterForm.
  auto* form = new TFltForm(nullptr);
  form->Embed(page);
  return form;
}

// Name X prints as "/ X /"; a blank name prints nothing, so no bare slashes appear on the sheet.
QString Signature(const QString& Name) { return Name.trimmed().isEmpty() ? QString() : QStringLiteral("/ ") + Name.trimmed() + QStringLiteral(" /"); }

// Lives as long as the program, so the inventory dialog offers the last confirmed date again. It
// starts as a zero date, which RunDragMetOpis replaces with today.
TDateTime& KeptDate() {
  static TDateTime d;
  return d;
}

}  // namespace

// ---- settings ----

TStorDragMetRepCfg::TStorDragMetRepCfg() {
  // Without a settings store the fields stay empty and the reports run with no metal configured.
  TAmbIniFile* ini = SettingsStore();
  if (!ini) return;
  Aurum = ini->ReadString(kSection, QStringLiteral("Aurum"), QString());
  Argentum = ini->ReadString(kSection, QStringLiteral("Argentum"), QString());
  Platinum = ini->ReadString(kSection, QStringLiteral("Platinum"), QString());
  // This key is spelled in Cyrillic, unlike the others; a value stored under the Latin spelling
  // would not be found.
  MPG = ini->ReadString(kSection, QStringLiteral("МПГ"), QString());
  ZapChasty = ini->ReadString(kSection, QStringLiteral("ZapChasty"), QString());
  Oborud = ini->ReadString(kSection, QStringLiteral("Oborud"), QString());
}

// Writes to the settings only on a change, and the comparison ignores case: a value that differs
// only in case leaves both the field and the store as they were. Without a store the new value
// still holds in memory until the settings object is reset.
void TStorDragMetRepCfg::Store(const QString& Key, QString& Field, const QString& Value) {
  if (Field.compare(Value, Qt::CaseInsensitive) == 0) return;
  Field = Value;
  if (TAmbIniFile* ini = SettingsStore()) ini->WriteString(kSection, Key, Value);
}

// Metal is 0 for gold, 1 for silver, 2 for platinum and 3 for MPG. The inventory's weight columns
// and the movement's figures and parameter names follow the same order, so a change here must be
// made there too. " 12 " gives 12; an empty or non-numeric text and an index out of range give 0,
// which callers treat as not configured.
int TStorDragMetRepCfg::KindCode(int Metal) const {
  const QString* texts[] = {&Aurum, &Argentum, &Platinum, &MPG};
  if (Metal < 0 || Metal > 3) return 0;
  bool ok = false;
  const int code = texts[Metal]->trimmed().toInt(&ok);
  return ok ? code : 0;
}

// Created on first use, when the constructor reads the settings. The object stays owned here;
// callers must not delete it.
TStorDragMetRepCfg* StorDragMetRepCfg() {
  if (!Cfg()) Cfg() = std::make_unique<TStorDragMetRepCfg>();
  return Cfg().get();
}

// The next StorDragMetRepCfg call reads the settings anew. Pointers obtained before the reset are
// invalid after it.
void ResetStorDragMetRepCfg() { Cfg().reset(); }

// ---- page breaks ----

void InsertSamplePageBreaks(TXLWorkbook& Book) {
  // The marked lines are looked for on the second sheet, index 1; a workbook with a single sheet
  // is left as it is.
  if (Book.SheetCount() < 2) return;
  pugi::xml_node ws = Book.SheetXml(1).child("worksheet");
  QList<int> rows;
  for (pugi::xml_node row : ws.child("sheetData").children("row"))
    for (pugi::xml_node c : row.children("c"))
      if (Book.CellText(c).trimmed().toUpper().startsWith(QStringLiteral("ПО ОБРАЗЦУ 2-Й"))) {
        // One hit is enough for a row; leaving the loop keeps a row with two matching cells from
        // being listed twice.
        rows << row.attribute("r").as_int();
        break;
      }
  // Returning here avoids adding an empty rowBreaks element to the sheet.
  if (rows.isEmpty()) return;
  pugi::xml_node breaks = ws.child("rowBreaks");
  if (!breaks) {
    // The breaks stand after the page set-up and before the parts that follow it in a sheet.
    static const char* const later[] = {"colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing",
                                        "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls", "webPublishItems",
                                        "tableParts", "extLst"};
    // Finds the first child, in document order, that has to follow rowBreaks. The children of a
    // worksheet have a fixed sequence in the file format, and Excel may report a file that breaks
    // it as damaged.
    pugi::xml_node before;
    for (pugi::xml_node n : ws.children()) {
      for (const char* name : later)
        if (QByteArray(n.name()) == name) before = n;
      if (before) break;
    }
    // With none of the later elements present, the end of the worksheet is the right place.
    breaks = before ? ws.insert_child_before("rowBreaks", before) : ws.append_child("rowBreaks");
  }
  // A row that already has a break is skipped, so running the macro again on the same book adds
  // nothing.
  for (int r : rows) {
    bool has = false;
    for (pugi::xml_node b : breaks.children("brk"))
      if (b.attribute("id").as_int() == r) has = true;
    if (has) continue;
    // The id is the number of the row above the break: a marked line in row 48 gets id 48, closes
    // its page, and row 49 opens the next one. The max of 16383 is the last column counted from
    // zero, so the break spans the whole width.
    pugi::xml_node b = breaks.append_child("brk");
    b.append_attribute("id").set_value(r);
    b.append_attribute("max").set_value(16383);
    b.append_attribute("man").set_value(1);
  }
  // Counted afresh from the elements, because the sheet may have had breaks of its own before the
  // new ones were added.
  const int count = int(std::distance(breaks.children("brk").begin(), breaks.children("brk").end()));
  (breaks.attribute("count") ? breaks.attribute("count") : breaks.append_attribute("count")).set_value(count);
  (breaks.attribute("manualBreakCount") ? breaks.attribute("manualBreakCount") : breaks.append_attribute("manualBreakCount")).set_value(count);
}

// ---- the dialogs ----

TFormStorDragDialog::TFormStorDragDialog(QWidget* Parent, const QString& Caption, const QString& RecName) : TChildFormAvto(Parent) {
  // The record only carries values between the caller and the controls: the Run functions fill it
  // before the dialog is shown and read it back after OK.
  WritesRecord = false;
  FixedCaptions = true;
  DesignCaption = Caption;
  setWindowTitle(DesignCaption);
  FRec.SetRecName(RecName);
}

TFormStorDragDialog::~TFormStorDragDialog() { FreeFilterForm(); }

// Detaches the filter before deleting the form, then clears the pointer. The clearing matters
// because the inventory dialog's destructor calls this first and the base destructor calls it
// again; the second call then does nothing.
void TFormStorDragDialog::FreeFilterForm() {
  if (!FFltForm) return;
  FFltForm->SetFilter(nullptr);
  delete FFltForm;
  FFltForm = nullptr;
}

// Makes the filter with the card definition first, then the fields added by CardFilters, then the
// Cou filter, and embeds its editor as the first page. The callback may be empty, but it runs only
// after Flt exists, so it can add to it. The editor gets the filter later, in showEvent. The
// returned grid has its headings in row 0, so callers place their rows from 1 on; its page becomes
// a tab only in FinishPages.
QGridLayout* TFormStorDragDialog::BuildPages(const std::function<void()>& CardFilters) {
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  AddStorCardDefFilter(Flt, QStringLiteral("ctab.defcode"));
  if (CardFilters) CardFilters();
  AddCouFilter(Flt, QStringLiteral("ctab.Reg"));
  FFltForm = EmbedFilter(Pages);
  auto* signs = new QWidget(Pages);
  auto* g = new QGridLayout(signs);
  g->addWidget(new QLabel(QStringLiteral("Должность"), signs), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Расшифровка подписи"), signs), 0, 2);
  return g;
}

// Row comes in as the first free grid row and goes out four higher. In the inventory dialog five
// people take rows 1 to 5, the metals 6 to 9, and 10 is left for FinishPages.
void TFormStorDragDialog::AddMetalKinds(QGridLayout* Signs, int& Row) {
  QWidget* signs = Signs->parentWidget();
  eAurum = KindLookup(signs, "eAurum", "Aurum");
  eArgentum = KindLookup(signs, "eArgentum", "Argentum");
  ePlatinum = KindLookup(signs, "ePlatinum", "Platinum");
  eMPG = KindLookup(signs, "eMPG", "MPG");
  for (auto [caption, lookup] : {std::pair{"Золото", eAurum}, std::pair{"Серебро", eArgentum}, std::pair{"Платина", ePlatinum},
                                 std::pair{"МПГ", eMPG}}) {
    Signs->addWidget(new QLabel(QString::fromUtf8(caption), signs), Row, 0);
    Signs->addWidget(lookup, Row++, 1);
  }
}

// Row must be the first unused row: it takes the spare height, which keeps the rows above it
// together at the top.
void TFormStorDragDialog::FinishPages(QGridLayout* Signs, int Row) {
  Signs->setColumnStretch(1, 1);
  Signs->setColumnStretch(2, 1);
  Signs->setRowStretch(Row, 1);
  Pages->addTab(Signs->parentWidget(), QStringLiteral("Надписи"));
  AddControl(Pages, 1);
  // The captions are fixed, so the buttons are named here.
  BtnOk->setText(QStringLiteral("Печать"));
  resize(600, 420);
}

// False means that the user did not confirm; the callers then return before storing any setting.
bool TFormStorDragDialog::Run() {
  SetModeAndRecord(actChange, &FRec);
  return ShowModal() == mrOk;
}

// ---- inventory dialog ----

TFormStorDragOpis::TFormStorDragOpis(QWidget* Parent)
    : TFormStorDragDialog(Parent, QStringLiteral("Инвентарная опись драгоценных металлов"), QStringLiteral("StorDragOpis")),
      FDefRec(std::make_unique<TStorCardDefRec>()) {
  setObjectName(QStringLiteral("FormStorDragOpis"));
  // These names are used as plain strings by the controls below and by RunDragMetOpis, so renaming
  // a field means changing it in all three places.
  FRec.DeclareFields({"DateCalc SMALLDATETIME", "BossDol VARCHAR(100)", "BossFIO VARCHAR(100)", "FirstDol VARCHAR(100)",
                      "FirstFIO VARCHAR(100)", "SecondDol VARCHAR(100)", "SecondFIO VARCHAR(100)", "Dol3 VARCHAR(100)", "FIO3 VARCHAR(100)",
                      "BuhFIO VARCHAR(100)", "Aurum INT", "Argentum INT", "Platinum INT", "MPG INT"});
  auto* top = new QWidget(this);
  auto* h = new QHBoxLayout(top);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QStringLiteral("Дата"), top));
  EDateCalc = DateEdit(top, "EDateCalc", "DateCalc");
  h->addWidget(EDateCalc);
  h->addWidget(new QLabel(QStringLiteral("Номер"), top));
  eNum = new QLineEdit(top);
  eNum->setObjectName(QStringLiteral("eNum"));
  h->addWidget(eNum, 1);
  AddControl(top);
  // The filter fields are given the raw pointer to FDefRec, so the definition record must outlive
  // the filter's form.
  QGridLayout* g = BuildPages([this] {
    FFltRsp = AddStorRspCodeFilter(FDefRec.get(), Flt, QStringLiteral("ctab."), QStringLiteral("rspcode"));
    FFltSkl = AddStorSklCodeFilter(FDefRec.get(), Flt, QStringLiteral("ctab."), QStringLiteral("sklcode"));
    FFltAcc = AddStorAccountFilter(FDefRec.get(), Flt, QStringLiteral("ctab."), QStringLiteral("account"));
  });
  QWidget* signs = g->parentWidget();
  int row = 1;
  // A null Dol leaves the position column empty, as for the chief accountant, who has only a name.
  // The row counter advances once per person.
  const auto person = [&](const char* Caption, TFldEdit* Dol, TFldEdit* Fio) {
    g->addWidget(new QLabel(QString::fromUtf8(Caption), signs), row, 0);
    if (Dol) g->addWidget(Dol, row, 1);
    g->addWidget(Fio, row++, 2);
  };
  EBossDol = Edit(signs, "EBossDol", "BossDol");
  EBossFIO = Edit(signs, "EBossFIO", "BossFIO");
  EFirstDol = Edit(signs, "EFirstDol", "FirstDol");
  EFirstFIO = Edit(signs, "EFirstFIO", "FirstFIO");
  ESecondDol = Edit(signs, "ESecondDol", "SecondDol");
  ESecondFIO = Edit(signs, "ESecondFIO", "SecondFIO");
  EDol3 = Edit(signs, "EDol3", "Dol3");
  EFIO3 = Edit(signs, "EFIO3", "FIO3");
  EBuhFIO = Edit(signs, "EBuhFIO", "BuhFIO");
  person("Председатель комиссии", EBossDol, EBossFIO);
  person("1-й член комиссии", EFirstDol, EFirstFIO);
  person("2-й член комиссии", ESecondDol, ESecondFIO);
  person("3-й член комиссии", EDol3, EFIO3);
  person("Главный бухгалтер", nullptr, EBuhFIO);
  AddMetalKinds(g, row);
  FinishPages(g, row);
}

// The filter's form goes before the card file's definition its fields read.
TFormStorDragOpis::~TFormStorDragOpis() { FreeFilterForm(); }

void TFormStorDragOpis::showEvent(QShowEvent* Event) {
  // Runs on the first showing only, as the form has its filter from then on; a later showing keeps
  // what the user has set. The three fields are adjusted to the definition's attributes before the
  // form receives the filter.
  if (!FFltForm->Filter()) {
    if (UnionCardFileAttrs(FDefRec.get())) {
      SetFilterByDefFlag(FDefRec.get(), FFltRsp, QStringLiteral("rspcode"));
      SetFilterByDefFlag(FDefRec.get(), FFltSkl, QStringLiteral("sklcode"));
      SetFilterByDefFlag(FDefRec.get(), FFltAcc, QStringLiteral("account"));
    }
    FFltForm->SetFilter(Flt);
  }
  TChildFormAvto::showEvent(Event);
}

// ---- inventory ----

TDateTime& DragOpisDate() { return KeptDate(); }

QString& DragOpisNumber() {
  static QString n;
  return n;
}

TStorDragMetOpisRep::TStorDragMetOpisRep(QObject* Owner)
    : TXLObjectSimple(Owner), FPag(std::make_unique<TAmbQuery>()), FLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("Stor");
  Comm = kOpisComm;
  SetReportName(kOpisName);
}

TStorDragMetOpisRep::~TStorDragMetOpisRep() = default;

// Works in stages on "#TmpMet": rows with Pr=0 hold one weight per item and metal, rows with Pr=1
// are the printed lines with the metals side by side. The printed lines are then numbered and
// split into pages, after which the two queries and the parameters are set up for the template.
// The table has to survive this method, since the queries read it while the report is built; it is
// dropped here only when filling it fails.
void TStorDragMetOpisRep::Prepare() {
  const TDateTime d = DragOpisDate();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  DropTableQuiet(&q, QStringLiteral("#TmpMet"));
  RunQueryLines(&q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + TmpMet() + QStringLiteral("(Num SERIAL, Ord INT, Pg INT, PgTot INT, Pr INT,"),
                 QStringLiteral(" Name VARCHAR(80), InvNum VARCHAR(20), EiShifr VARCHAR(8), EiName VARCHAR(20), VidMet INT,"),
                 QStringLiteral(" Aurum FLOAT, Argentum FLOAT, Platinum FLOAT, MPG FLOAT)")});
  try {
    // The balances are needed just for the insert that follows, so "#tmpcards" is dropped both
    // after it and when it fails. If the fill itself fails, it has already dropped its table.
    FillCardBalancesAtDate(&q, d, Filter);
    try {
      // At this stage the Aurum column holds the weight of whichever metal VidMet names. Cards
      // alike in name, number and unit are added up: 3 and 2 packs with a Weight of 0.5 give 2.5.
      // Balances that round to zero at three decimals, and negative ones, are left out.
      RunQueryLines(&q, false,
                    {QStringLiteral("INSERT INTO ") + TmpMet() + QStringLiteral("(Pr,Name,InvNum,EiShifr,EiName,VidMet,Aurum)"),
                     QStringLiteral("SELECT 0,t.NName,Card.InvNum,LEFT(ei.Shifr,8),LEFT(ei.Name,20),Met.VidMet,Met.Weight*SUM(t.RestCntPac)"),
                     QStringLiteral("FROM ") + CardBalancesTable() + QStringLiteral(" t"),
                     QStringLiteral("JOIN storcard Card ON Card.KeyCard=t.KeyCard"),
                     QStringLiteral("LEFT OUTER JOIN reference Ei ON Ei.Code=Card.PacCode"),
                     QStringLiteral("JOIN NomDragMet Met ON Met.NomCode=t.NomCode"), QStringLiteral("WHERE ROUND(t.RestCntPac,3)>0"),
                     QStringLiteral("AND Met.VidMet<>0"),
                     QStringLiteral("GROUP BY t.NName,Card.InvNum,ei.Shifr,ei.Name,Met.VidMet,Met.Weight")});
    } catch (...) {
      DropTableQuiet(&q, QStringLiteral("#tmpcards"));
      throw;
    }
    DropTableQuiet(&q, QStringLiteral("#tmpcards"));
    // One printed row per name, inventory number and unit; a kind not configured (or no number)
    // fills no column.
    const TStorDragMetRepCfg* cfg = StorDragMetRepCfg();
    // Builds one column expression per metal, in the order of KindCode, to turn the Pr=0 rows into
    // columns. The missing ones are typed as NULL::float to fit the FLOAT columns they are
    // inserted into.
    QStringList sums;
    for (int m = 0; m < 4; ++m) {
      const int kind = cfg->KindCode(m);
      sums << (kind != 0 ? QStringLiteral("SUM(CASE VidMet WHEN %1 THEN Aurum ELSE NULL END)").arg(kind) : QStringLiteral("NULL::float"));
    }
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO ") + TmpMet() + QStringLiteral("(Pr,Name,InvNum,EiShifr,EiName,Aurum,Argentum,Platinum,MPG)"),
                   QStringLiteral("SELECT 1,Name,InvNum,EiShifr,EiName,") + sums.join(QLatin1Char(',')),
                   QStringLiteral("FROM ") + TmpMet(), QStringLiteral("WHERE Pr=0"), QStringLiteral("GROUP BY Name,InvNum,EiShifr,EiName")});
    // Removes the raw rows, which would otherwise be numbered and printed, and the printed rows
    // without any weight, such as items whose only metal is not configured.
    RunQueryLines(&q, false,
                  {QStringLiteral("DELETE FROM ") + TmpMet(), QStringLiteral("WHERE Pr=0"),
                   QStringLiteral("OR (COALESCE(Aurum,0)=0 AND COALESCE(Argentum,0)=0 AND COALESCE(Platinum,0)=0 AND COALESCE(MPG,0)=0)")});
    // Numbered by name and inventory number, seven rows a page.
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE ") + TmpMet() + QStringLiteral(" t SET Ord=o.Ord,Pg=(o.Ord+6)/7"),
                   QStringLiteral("FROM (SELECT Num,row_number() OVER (ORDER BY Name,InvNum,EiShifr,EiName) Ord FROM ") + TmpMet() +
                       QStringLiteral(") o WHERE o.Num=t.Num")});
    // Each row carries the size of its page: 16 rows make pages of 7, 7 and 2. The page query can
    // then group by Pg and PgTot and still return one row per page.
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE ") + TmpMet() + QStringLiteral(" t SET PgTot=c.n FROM (SELECT Pg,count(*) n FROM ") + TmpMet() +
                   QStringLiteral(" GROUP BY Pg) c WHERE c.Pg=t.Pg")});
  } catch (...) {
    // Covers a failure in any step that fills the table; the caller gets the original error.
    DropTableQuiet(&q, QStringLiteral("#TmpMet"));
    throw;
  }
  TXLReport* r = Report();
  r->ClearParams();
  r->DataSources.clear();
  // Closed before their SQL is replaced. Temporary tables are visible only within one server
  // session, so these queries must reach the same connection that q used to fill the table.
  for (TAmbQuery* x : {FPag.get(), FLst.get()}) {
    x->Close();
    x->SetDatabaseName(CurrentDatabaseName());
  }
  // The count of a page's rows in words; a page holds one to seven.
  QString words = QStringLiteral("CASE PgTot");
  for (int n = 1; n <= 7; ++n) words += QStringLiteral(" WHEN %1 THEN ").arg(n) + SqlStrLiteral(HundredsInWords(n, GenderMasculine).trimmed());
  words += QStringLiteral(" END PgTotProp");
  // One row per page with its metal totals. Ord is Pg + 1, so the first page of the table is
  // numbered 2.
  FPag->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Pg, Pg + 1 AS Ord, PgTot,"),
                      QStringLiteral("SUM(Aurum) Aurum, SUM(Argentum) Argentum, SUM(Platinum) Platinum, SUM(MPG) MPG,"), words,
                      QStringLiteral("FROM ") + TmpMet(), QStringLiteral("GROUP By Pg, PgTot"), QStringLiteral("ORDER By Pg, PgTot")});
  // Parameter parsing is switched on before the SQL is assigned, so that :Pg is recognised as a
  // parameter. Lst names Pag as its master below, which makes it the list of lines belonging to
  // one page.
  FLst->SetParamCheck(true);
  FLst->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Tmp.Ord, Tmp.Pg,"),
                      QStringLiteral("Tmp.Name OSName, Tmp.InvNum, NULL ZavNum, NULL PaspNum,tmp.EiShifr,tmp.EiName,"),
                      QStringLiteral("NULL GodV, tmp.Aurum, tmp.Argentum, tmp.Platinum, tmp.MPG"), QStringLiteral("FROM ") + TmpMet() + QStringLiteral(" tmp "),
                      QStringLiteral("WHERE tmp.Pg=:Pg"), QStringLiteral("ORDER BY Tmp.Ord")});
  TXLDataSource pag;
  pag.DataSet = FPag.get();
  pag.Alias = pag.RangeName = QStringLiteral("Pag");
  r->DataSources.push_back(pag);
  TXLDataSource lst;
  lst.DataSet = FLst.get();
  lst.Alias = lst.RangeName = QStringLiteral("Lst");
  lst.MasterSourceAlias = QStringLiteral("Pag");
  r->DataSources.push_back(lst);

  // The signatures come from the saved settings, not from the dialog, so RunDragMetOpis has to
  // store the answers before it calls Execute.
  TMfRepCfg mf;
  const auto set = [r](const char* Name, const QString& Value) { r->SetParam(QLatin1String(Name), Variant(Value)); };
  set("NumVed", DragOpisNumber());
  set("DateVed", d.IsZero() ? QString() : DateToStrDmy(d));
  set("MainDol", mf.MainDol());
  set("FirstDol", mf.Get(QStringLiteral("FirstDol")));
  set("SecondDol", mf.Get(QStringLiteral("SecondDol")));
  set("Dol3", mf.Get(QStringLiteral("ThirdDol")));
  set("MainFIO", Signature(mf.MainFIO()));
  set("FirstFIO", Signature(mf.Get(QStringLiteral("FirstFIO"))));
  set("SecondFIO", Signature(mf.Get(QStringLiteral("SecondFIO"))));
  set("FIO3", Signature(mf.Get(QStringLiteral("ThirdFIO"))));
  set("BuhFIO", Signature(mf.BuhFIO()));
  set("SbdName", QString());
  TAmbQuery firm;
  firm.SetDatabaseName(CurrentDatabaseName());
  OpenCorrespondentQuery(&firm, 1, CurrentFirmCode());
  // Gives an empty text when the firm has no row, the field is missing or its value is null, so
  // the parameter is set in each of these cases.
  const auto text = [&firm](const char* F) {
    TField* f = firm.Active() && !firm.Eof() ? firm.FindField(QLatin1String(F)) : nullptr;
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
  };
  set("FirmName", text("Name"));
  QString address = text("Address");
  if (const QString phone = text("Phone"); !phone.isEmpty()) AppendDelimited(address, QStringLiteral(", тел."), phone);
  set("Adrress", address);
  firm.Close();
  TAmbQuery count;
  count.SetDatabaseName(CurrentDatabaseName());
  count.SQL().Assign({QStringLiteral("SELECT COUNT(*),MAX(Pg) FROM ") + TmpMet()});
  RunQuery(&count, true);
  const int rows = count.Fields(0)->AsInteger();
  // MAX over an empty table is null and counts as no pages. PageTotal adds two to the pages of the
  // table: 16 rows fill 3 pages and give 5, an empty list gives 2.
  const int pages = count.Fields(1)->IsNull() ? 0 : count.Fields(1)->AsInteger();
  set("PageTotal", QString::number(pages + 2));
  set("NumTotalProp", rows == 0 ? QString() : HundredsInWords(rows, GenderMasculine).trimmed());
}

// Closes the page and line queries first, so that no open result still reads the table when it is
// dropped. Execute calls it after success and after failure alike.
void TStorDragMetOpisRep::Finish() {
  FPag->Close();
  FLst->Close();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  DropTableQuiet(&q, QStringLiteral("#TmpMet"));
}

void TStorDragMetOpisRep::Execute(bool Print, bool Dialog) {
  TXLReport* r = Report();
  // The report's own closing macro is put back by the destructor of TBack on every way out, an
  // exception included.
  const QString before = r->MacroAfter;
  struct TBack {
    TXLReport* R;
    QString Macro;
    ~TBack() { R->MacroAfter = Macro; }
  } back{r, before};
  try {
    Prepare();
    // Set after Prepare and before the base Execute, which builds the workbook; the name must
    // match the one registered in InstallDragMetReports.
    r->MacroAfter = QStringLiteral("InsertSamplePageBreaks");
    TXLObjectSimple::Execute(Print, Dialog);
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

// Kind must be 1 or 2, and 2 passes Print as false to Execute. Nothing is saved unless the dialog
// is confirmed.
void RunDragMetOpis(int Kind) {
  TStorDragMetOpisRep rep;
  if (!StartXLReportKind(rep, Kind, {1, 2})) return;
  TFormStorDragOpis dialog;
  dialog.SetRecordTitle(rep.Comm);
  TTableRec& rec = dialog.Rec();
  TMfRepCfg mf;
  SetField(rec, "BossDol", mf.MainDol());
  SetField(rec, "BossFIO", mf.MainFIO());
  // The two arrays run in parallel, setting key against dialog field; they differ for the third
  // member, where ThirdDol goes with Dol3. The same pairing is used again to store the answers.
  const char* const keys[] = {"FirstDol", "FirstFIO", "SecondDol", "SecondFIO", "ThirdDol", "ThirdFIO"};
  const char* const fields[] = {"FirstDol", "FirstFIO", "SecondDol", "SecondFIO", "Dol3", "FIO3"};
  for (int i = 0; i < 6; ++i) SetField(rec, fields[i], mf.Get(QLatin1String(keys[i])));
  SetField(rec, "BuhFIO", mf.BuhFIO());
  const TStorDragMetRepCfg* cfg = StorDragMetRepCfg();
  SetKind(rec, "Aurum", cfg->Aurum);
  SetKind(rec, "Argentum", cfg->Argentum);
  SetKind(rec, "Platinum", cfg->Platinum);
  SetKind(rec, "MPG", cfg->MPG);
  if (DragOpisDate().IsZero()) DragOpisDate() = TDateTime::FromDate(QDate::currentDate());
  rec.FieldByName(QStringLiteral("DateCalc"))->StoreAsDateTime(DragOpisDate());
  dialog.eNum->setText(DragOpisNumber());
  if (!dialog.Run()) return;
  mf.SetMainDol(FieldText(rec, "BossDol").trimmed());
  mf.SetMainFIO(FieldText(rec, "BossFIO").trimmed());
  for (int i = 0; i < 6; ++i) mf.Set(QLatin1String(keys[i]), FieldText(rec, fields[i]).trimmed());
  mf.SetBuhFIO(FieldText(rec, "BuhFIO").trimmed());
  TStorDragMetRepCfg* c = StorDragMetRepCfg();
  c->SetAurum(KindText(rec, "Aurum"));
  c->SetArgentum(KindText(rec, "Argentum"));
  c->SetPlatinum(KindText(rec, "Platinum"));
  c->SetMPG(KindText(rec, "MPG"));
  // Prepare takes the date and number from these kept values, not from the dialog, so they have to
  // be set before Execute.
  DragOpisDate() = rec.FieldByName(QStringLiteral("DateCalc"))->GetAsDateTime();
  DragOpisNumber() = dialog.eNum->text();
  // The filter belongs to the dialog, so the report must run while the dialog still exists,
  // although it is already closed on screen.
  rep.Filter = dialog.Flt;
  rep.Execute(Kind != 2, rep.DialogPrint);
}

// ---- movement dialog ----

TFormStorDragMove::TFormStorDragMove(QWidget* Parent)
    : TFormStorDragDialog(Parent, QStringLiteral("Сведения о движении драг. металлов"), QStringLiteral("StorDragMove")) {
  setObjectName(QStringLiteral("FormStorDragMove"));
  FRec.DeclareFields({"BegDate SMALLDATETIME", "EndDate SMALLDATETIME", "MainFio VARCHAR(100)", "BuhDol VARCHAR(100)",
                      "BuhFio VARCHAR(100)", "ZapChasty VARCHAR(255)", "Oborud VARCHAR(255)", "Aurum INT", "Argentum INT",
                      "Platinum INT", "MPG INT"});
  auto* top = new QWidget(this);
  auto* h = new QHBoxLayout(top);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QStringLiteral("Начальная дата"), top));
  BegDate = DateEdit(top, "BegDate", "BegDate");
  h->addWidget(BegDate);
  h->addWidget(new QLabel(QStringLiteral("Конечная дата"), top));
  EndDate = DateEdit(top, "EndDate", "EndDate");
  h->addWidget(EndDate);
  h->addStretch(1);
  AddControl(top);
  // No extra card filters are passed here, so this dialog needs no definition record and no
  // destructor of its own.
  QGridLayout* g = BuildPages({});
  QWidget* signs = g->parentWidget();
  EMainFio = Edit(signs, "EMainFio", "MainFio");
  EBuhDol = Edit(signs, "EBuhDol", "BuhDol");
  EBuhFio = Edit(signs, "EBuhFio", "BuhFio");
  g->addWidget(new QLabel(QStringLiteral("Руководитель организации"), signs), 1, 0);
  g->addWidget(EMainFio, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Ответственный за составление"), signs), 2, 0);
  g->addWidget(EBuhDol, 2, 1);
  g->addWidget(EBuhFio, 2, 2);
  int row = 3;
  AddMetalKinds(g, row);
  EZapChasty = Edit(signs, "EZapChasty", "ZapChasty");
  EOborud = Edit(signs, "EOborud", "Oborud");
  // Both fields hold accounts separated by commas; the button adds one picked from the chart of
  // accounts to the list.
  for (auto [caption, edit] : {std::pair{"Запчасти", EZapChasty}, std::pair{"Оборудование", EOborud}}) {
    edit->SetButtonEditStyle(AmbBESCustom);
    TFldEdit* e = edit;
    edit->OnButtonClick = [e](QObject*) { PickAccountIntoList(e); };
    g->addWidget(new QLabel(QString::fromUtf8(caption), signs), row, 0);
    g->addWidget(edit, row++, 1, 1, 2);
  }
  FinishPages(g, row);
}

void TFormStorDragMove::showEvent(QShowEvent* Event) {
  // Given once, so that showing the dialog again does not reset the conditions entered.
  if (!FFltForm->Filter()) FFltForm->SetFilter(Flt);
  TChildFormAvto::showEvent(Event);
}

// ---- movement ----

QString BudgetPlanCond(const QString& Prefix, const QString& Alias) {
  // Alias includes its dot. With "Doc." and budget 5 the text begins "AND Doc.BudCode=5", followed
  // by the chart's condition. Prefix is added only when there is a condition, so a query without
  // one is not left with a dangling AND.
  QString s;
  if (CurrentBudCode() != 0) s = Alias + QStringLiteral("BudCode=") + SqlIntLiteral(CurrentBudCode());
  AppendDelimited(s, QStringLiteral(" AND "), PlanIdCondSql(Alias + QStringLiteral("Plan_Id")));
  return s.isEmpty() ? s : Prefix + s;
}

// Marks the rows whose account, or a parent of it, is in the list for Kind: 1 for spare parts,
// otherwise equipment. One UPDATE runs per entry and blank entries are skipped. An account on both
// lists ends up with the kind marked last; rows on neither keep a null, which Prepare counts as 0.
void MarkAccountKind(TAmbQuery* Query, int Kind) {
  const TStorDragMetRepCfg* cfg = StorDragMetRepCfg();
  const QString list = Kind == 1 ? cfg->ZapChasty : cfg->Oborud;
  for (const QString& entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    if (entry.trimmed().isEmpty()) continue;
    RunQueryLines(Query, false,
                  {QStringLiteral("UPDATE ") + TmpMet() + QStringLiteral(" SET"), QStringLiteral("AccKind=") + QString::number(Kind),
                   QStringLiteral("WHERE ") + AccOrSubAccCondSql(QStringLiteral("Account"), entry.trimmed())});
  }
}

void PickAccountIntoList(QLineEdit* Edit) {
  TCustomRef* ref = BuhPlanRef();
  if (!ref || !Edit) return;
  const QStringList items = Edit->text().split(QLatin1Char(','));
  Variant key;
  // The lookup starts from the last entry: with "10.5,10.6" in the field it opens at 10.6.
  QString text = items.isEmpty() ? QString() : items.last().trimmed(), name;
  if (!ref->LookupText(false, false, false, true, key, text, name)) return;
  const QString account = text.trimmed();
  // An account already in the list is not added twice, so confirming the lookup's starting entry
  // changes nothing.
  if (account.isEmpty() || TokenInList(Edit->text(), QStringLiteral(","), account)) return;
  QString list = Edit->text().trimmed();
  AppendDelimited(list, QStringLiteral(","), account);
  Edit->setText(list);
}

TStorDragMoveRep::TStorDragMoveRep(QObject* Owner) : TXLObjectSimple(Owner) {
  Arm = QStringLiteral("Stor");
  Comm = kMoveComm;
  SetReportName(kMoveName);
}

// Collects pack counts per card in "#TmpMet", turns them into metal weights and leaves only
// numbers in the report's parameters. NN tells the stages apart: 0 for opening balances, 1 for
// movements, 2 for weights. B and E must be set beforehand; a null Filter selects without extra
// conditions.
void TStorDragMoveRep::Prepare() {
  TXLReport* r = Report();
  r->ClearParams();
  r->DataSources.clear();
  // The condition is appended to an existing WHERE, hence the leading AND. It may refer to the
  // tables joined to ctab below, although the insert takes its values from ctab alone.
  QString f = Filter ? Filter->GetSqlWhere().trimmed() : QString();
  if (!f.isEmpty()) f = QStringLiteral("AND ") + f;
  // The end is compared with "<" against the following day, so documents registered at any hour of
  // the last day count: for 31 December the limit is 1 January.
  const QString b = SqlDateLiteral(B), e1 = SqlDateLiteral(E.AddDays(1));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  DropTableQuiet(&q, QStringLiteral("#TmpMet"));
  RunQueryLines(&q, false,
                {QStringLiteral("CREATE TEMP TABLE ") + TmpMet() + QStringLiteral("(NN SMALLINT, KeyCard INT, NomCode INT,"),
                 QStringLiteral(" Account VARCHAR(") + QString::number(AccPathSize()) + QStringLiteral(") COLLATE \"C\", AccKind SMALLINT,"),
                 QStringLiteral(" VidMet INT, RestDate TIMESTAMP(0), BegSum FLOAT, InSum FLOAT, OutSum FLOAT, EndSum FLOAT)")});
  // Indexed by account kind, metal and figure. Starting from zeros makes combinations absent from
  // the result print as 0.
  double fig[3][4][4] = {};
  try {
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO ") + TmpMet() + QStringLiteral("(NN,KeyCard,NomCode,Account,RestDate,BegSum)"),
                   QStringLiteral("SELECT 0,ctab.KeyCard,ctab.NomCode,ctab.Account,ctab.RestDate,ctab.RestCntPac"), QStringLiteral("FROM storcard ctab"),
                   SqlLeftJoin(QStringLiteral("nomenclature nom"), QStringLiteral("nom.keynom=ctab.nomcode")),
                   SqlLeftJoin(QStringLiteral("storcarddef Def"), QStringLiteral("ctab.DefCode=Def.KeyCard")),
                   SqlLeftJoin(QStringLiteral("buhplan Acc"), QStringLiteral("Acc.Path=ctab.Account AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id"))),
                   QStringLiteral("WHERE ctab.RestDate<") + e1, BudgetPlanCond(QStringLiteral("AND "), QStringLiteral("ctab.")), f});
    // The planner needs the cards' count to join them with the lines well.
    RunQueryLines(&q, false, {QStringLiteral("ANALYZE ") + TmpMet()});
    // One pass over the lines of the cards: before the period they move the opening balance, in
    // it they are its receipts and issues.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO ") + TmpMet() + QStringLiteral("(NN,KeyCard,NomCode,Account,BegSum,InSum,OutSum)"),
                   QStringLiteral("SELECT 1,Dst.KeyCard,Dst.NomCode,Dst.Account,"),
                   QStringLiteral("SUM(CASE WHEN m.DateReg<") + b + QStringLiteral(" THEN CASE WHEN m.Src=1 THEN -m.Cnt ELSE m.Cnt END END),"),
                   QStringLiteral("SUM(CASE WHEN m.DateReg>=") + b + QStringLiteral(" AND m.Src=0 THEN m.Cnt END),"),
                   QStringLiteral("SUM(CASE WHEN m.DateReg>=") + b + QStringLiteral(" AND m.Src=1 THEN m.Cnt END)"),
                   QStringLiteral("FROM ") + TmpMet() + QStringLiteral(" Dst JOIN ("),
                   QStringLiteral(" SELECT Lsn.CardSrc Card,Lsn.CntPac Cnt,1 Src,Doc.DateReg FROM storlsn Lsn JOIN stordoc Doc ON Lsn.DocCode=Doc.KeyDoc"),
                   QStringLiteral("  WHERE Doc.DateReg<") + e1 + QLatin1Char(' ') + BudgetPlanCond(QStringLiteral("AND "), QStringLiteral("Doc.")),
                   QStringLiteral(" UNION ALL SELECT Lsn.CardDst,Lsn.CntPac,0,Doc.DateReg FROM storlsn Lsn JOIN stordoc Doc ON Lsn.DocCode=Doc.KeyDoc"),
                   QStringLiteral("  WHERE Doc.DateReg<") + e1 + QLatin1Char(' ') + BudgetPlanCond(QStringLiteral("AND "), QStringLiteral("Doc.")),
                   QStringLiteral(") m ON m.Card=Dst.KeyCard"), QStringLiteral("WHERE Dst.NN=0 AND m.DateReg>=Dst.RestDate"),
                   QStringLiteral("GROUP BY Dst.KeyCard,Dst.NomCode,Dst.Account")});
    // Both kinds are marked after the opening and movement rows are in, since both sorts carry an
    // account, and before the weights are made, because those are grouped by AccKind.
    MarkAccountKind(&q, 1);
    MarkAccountKind(&q, 2);
    // Opening rows and movement rows of an item are added together and multiplied by its metal
    // weight. With a Weight of 0.5, an opening of 10 packs, 2 issued before the period, 4 received
    // and 3 issued in it, BegSum is 4, InSum 2, OutSum 1.5 and EndSum 4.5. A side without rows is
    // null, so EndSum replaces it with 0; otherwise the whole sum would be null.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO ") + TmpMet() + QStringLiteral("(NN,VidMet,AccKind,BegSum,InSum,OutSum,EndSum)"),
                   QStringLiteral("SELECT 2,COALESCE(Met.VidMet,0),COALESCE(Card.AccKind,0),"), QStringLiteral("Met.Weight*SUM(Card.BegSum),"),
                   QStringLiteral("Met.Weight*SUM(Card.InSum),"), QStringLiteral("Met.Weight*SUM(Card.OutSum),"),
                   QStringLiteral("COALESCE(Met.Weight*SUM(Card.BegSum),0)+COALESCE(Met.Weight*SUM(Card.InSum),0)-COALESCE(Met.Weight*SUM(Card.OutSum),0)"),
                   QStringLiteral("FROM ") + TmpMet() + QStringLiteral(" Card"), QStringLiteral("JOIN NomDragMet Met ON Met.NomCode=Card.NomCode"),
                   QStringLiteral("WHERE Met.VidMet<>0"), QStringLiteral("GROUP BY Card.NomCode,COALESCE(Card.AccKind,0),Met.VidMet,Met.Weight")});
    // Leaves just the weights, so the totals below do not mix them with pack counts.
    RunQueryLines(&q, false, {QStringLiteral("DELETE FROM ") + TmpMet(), QStringLiteral("WHERE NN<>2")});
    q.Close();
    q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("VidMet,AccKind,SUM(BegSum) BegSum,SUM(InSum) InSum,SUM(OutSum) OutSum,SUM(EndSum) EndSum"),
                    QStringLiteral("FROM ") + TmpMet(), QStringLiteral("WHERE VidMet<>0"), QStringLiteral("GROUP BY VidMet,AccKind")});
    RunQuery(&q, true);
    const TStorDragMetRepCfg* cfg = StorDragMetRepCfg();
    for (q.First(); !q.Eof(); q.Next()) {
      const int kind = q.Fields(0)->AsInteger();
      const int group = q.Fields(1)->AsInteger();
      // Keeps the index within the first dimension of fig.
      if (group < 0 || group > 2) continue;
      int metal = -1;
      // The first metal with a matching code takes the row, so a code entered for two metals
      // counts for the earlier one. Kinds that are not configured are skipped.
      for (int m = 0; m < 4 && metal < 0; ++m)
        if (cfg->KindCode(m) != 0 && cfg->KindCode(m) == kind) metal = m;
      if (metal < 0) continue;
      // Columns 2 to 5 of the query stand in the order of the sums array further down; the two
      // must change together.
      for (int s = 0; s < 4; ++s) fig[group][metal][s] = q.Fields(2 + s)->IsNull() ? 0 : q.Fields(2 + s)->AsFloat();
    }
    q.Close();
  } catch (...) {
    // The query may still be open on the table when an error arrives, so it is closed before the
    // drop.
    q.Close();
    DropTableQuiet(&q, QStringLiteral("#TmpMet"));
    throw;
  }
  // Nothing reads the table from here on, because the template gets its figures as parameters.
  DropTableQuiet(&q, QStringLiteral("#TmpMet"));
  const char* const metals[] = {"Au_", "Ag_", "Pt_", "Mpg_"};
  const char* const sums[] = {"BegSum", "InSum", "OutSum", "EndSum"};
  // The names are put together from metal, figure and account kind: fig[1][0][0] becomes
  // "Au_BegSum1".
  for (int n = 0; n < 3; ++n)
    for (int m = 0; m < 4; ++m)
      for (int s = 0; s < 4; ++s)
        r->SetParam(QLatin1String(metals[m]) + QLatin1String(sums[s]) + QString::number(n), Variant(fig[n][m][s]));
  // The names without a digit carry the total of the three account kinds, so "Au_BegSum" is
  // Au_BegSum0 + Au_BegSum1 + Au_BegSum2.
  for (int m = 0; m < 4; ++m)
    for (int s = 0; s < 4; ++s)
      r->SetParam(QLatin1String(metals[m]) + QLatin1String(sums[s]), Variant(fig[0][m][s] + fig[1][m][s] + fig[2][m][s]));
  TAmbQuery firm;
  firm.SetDatabaseName(CurrentDatabaseName());
  firm.SQL().Assign({QStringLiteral("SELECT * FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode())});
  RunQuery(&firm, true);
  const auto text = [&firm](const char* F) {
    TField* x = !firm.Eof() ? firm.FindField(QLatin1String(F)) : nullptr;
    return x && !x->IsNull() ? x->AsString().trimmed() : QString();
  };
  const struct {
    const char* Param;
    const char* Field;
  } texts[] = {{"MainFIO", "FIO"}, {"BuhFIO", "BuhFIO"}, {"BuhDol", "BuhDol"}, {"Name", "Name"}, {"OKPO", "okpo"}, {"OKATO", "okato"},
               {"ADDRESS", "address"}};
  for (const auto& t : texts) r->SetParam(QLatin1String(t.Param), Variant(text(t.Field)));
  int y = 0, mo = 0, d = 0;
  B.DecodeDate(y, mo, d);
  // Two digits of the year in which the period begins, padded with a zero: 2007 gives "07".
  r->SetParam(QStringLiteral("Year"), Variant(QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0'))));
  r->MacroAfter = QStringLiteral("SetMyHeight");
}

void TStorDragMoveRep::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// Offers the whole current calendar year on each call; unlike the inventory's date, the period is
// not kept between runs.
void RunDragMetMove(int Kind) {
  TStorDragMoveRep rep;
  if (!StartXLReportKind(rep, Kind, {1, 2})) return;
  TFormStorDragMove dialog;
  TTableRec& rec = dialog.Rec();
  const int year = QDate::currentDate().year();
  rec.FieldByName(QStringLiteral("BegDate"))->StoreAsDateTime(TDateTime::EncodeDate(year, 1, 1));
  rec.FieldByName(QStringLiteral("EndDate"))->StoreAsDateTime(TDateTime::EncodeDate(year, 12, 31));
  const TStorDragMetRepCfg* cfg = StorDragMetRepCfg();
  SetKind(rec, "Aurum", cfg->Aurum);
  SetKind(rec, "Argentum", cfg->Argentum);
  SetKind(rec, "Platinum", cfg->Platinum);
  SetKind(rec, "MPG", cfg->MPG);
  SetField(rec, "ZapChasty", cfg->ZapChasty);
  SetField(rec, "Oborud", cfg->Oborud);
  TMfRepCfg mf;
  SetField(rec, "MainFio", mf.MainFIO());
  SetField(rec, "BuhDol", mf.BuhDol());
  SetField(rec, "BuhFio", mf.BuhFIO());
  if (!dialog.Run()) return;
  // Stored before Execute, because Prepare reads the metal codes and both account lists from these
  // settings.
  TStorDragMetRepCfg* c = StorDragMetRepCfg();
  c->SetAurum(KindText(rec, "Aurum"));
  c->SetArgentum(KindText(rec, "Argentum"));
  c->SetPlatinum(KindText(rec, "Platinum"));
  c->SetMPG(KindText(rec, "MPG"));
  c->SetZapChasty(FieldText(rec, "ZapChasty").trimmed());
  c->SetOborud(FieldText(rec, "Oborud").trimmed());
  mf.SetMainFIO(FieldText(rec, "MainFio"));
  mf.SetBuhDol(FieldText(rec, "BuhDol"));
  mf.SetBuhFIO(FieldText(rec, "BuhFio"));
  rep.Filter = dialog.Flt;
  // Both ends of the period are passed as whole dates; Prepare itself extends the end to include
  // its last day.
  rep.B = rec.FieldByName(QStringLiteral("BegDate"))->GetAsDateTime();
  rep.E = rec.FieldByName(QStringLiteral("EndDate"))->GetAsDateTime();
  rep.Execute(Kind != 2, rep.DialogPrint);
}

// Has to run before either report is started, since the reports refer to their settings and
// closing macros by these names.
void InstallDragMetReports() {
  RegisterRepCfg(kOpisName, {.Caption = kOpisComm});
  RegisterRepCfg(kMoveName, {.Caption = kMoveComm});
  RegisterXLMacro(QStringLiteral("InsertSamplePageBreaks"), InsertSamplePageBreaks);
  // The movement's row heights are its template's own.
  RegisterXLMacro(QStringLiteral("SetMyHeight"), [](TXLWorkbook&) {});
}
