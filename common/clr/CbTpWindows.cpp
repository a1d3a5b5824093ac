/*
 * Shows payment registries and their lines in two grids, with an edit form for each. The registry
 * grid sums the lines of every registry into a temporary table and reads its rows from there. The
 * registry form carries the line grid as a page, where it is limited to that registry; opened
 * alone, the same grid joins the registries and shows their date and number too. Lines marked in
 * the grid can have their export date set or cleared in one command. The service kinds come from
 * one list that feeds both the line editor and the line filter.
 */
#include "CbTpWindows.h"

#include "AccrualKind.h"
#include "AmbFldLookup.h"

// Pads the district to three digits and appends the payer's number as it is: district 7 and payer
// 1234 give 0071234. A district of more than three digits is not cut.
QString PayerAccountCode(int CodeCou, int CodePay) {
  return QStringLiteral("%1").arg(CodeCou, 3, 10, QLatin1Char('0')) + QString::number(CodePay);
}

void AddServiceKindItem(const QString& Kind, QStringList& List) { List << AccrualKindShortName(Kind) + QLatin1Char(';') + Kind; }

// The one source of the kinds, as "name;code" lines. The editor and the filter both start from it,
// so a kind added here reaches both.
QStringList ServiceKindLines() {
  QStringList lines;
  AddServiceKindItem(QStringLiteral("flat"), lines);
  AddServiceKindItem(QStringLiteral("errflat"), lines);
  return lines;
}

// The filter wants "name=code", so the separator is changed. The split is at the last semicolon
// because the code stands last and holds none, while a name with a semicolon of its own stays
// whole.
QStringList ServiceKindFilterLines() {
  QStringList lines;
  for (const QString& line : ServiceKindLines()) {
    const qsizetype sep = line.lastIndexOf(QLatin1Char(';'));
    lines << line.left(sep) + QLatin1Char('=') + line.mid(sep + 1);
  }
  return lines;
}

void FillServiceKindLookup(TAmbFldLookup* Lookup) {
  if (!Lookup) return;
  // A choice of the two kinds: the editor shows the kind's name, never its stored code.
  Lookup->setReadOnly(true);
  const QStringList lines = ServiceKindLines();
  Lookup->SetDropDownStrings(lines);
  // The list opens with one row per kind, so the count follows ServiceKindLines.
  Lookup->DropDownCount = int(lines.size());
}

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbDBGridModel.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "ClrRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FieldGrid.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TempTableBuild.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace {

// PrepareQuery builds the table under this name and Reopen drops it, so both must use the same
// constant.
const QString kHdrTmp = QStringLiteral("tmp_Tmp");

bool SameName(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// The "Разнесено" column draws the check picture for a set flag.
void DrawClrCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
  TColumn* column = G->GridModel()->Column(Col);
  TDataSet* ds = G->GridModel()->DataSet();
  const int row = G->GridModel()->DataSetRow(Row);
  // Everything but the flag column on a real data row is left to the default drawing, and so is
  // the flag itself while the picture module is not there.
  if (!column || !ds || row < 0 || !SameName(column->FieldName(), "IsClr") || !DMBmp) {
    G->DefaultDrawCell(P, {Col, Row}, R, S);
    return;
  }
  bool flag = false;
  {
    // A paint asks for any visible row, not just the current one, so the flag is read inside a
    // scope for the painted row. The scope ends before the drawing starts.
    TActiveRowScope scope(*ds, row);
    if (TField* f = ds->FindField(QStringLiteral("IsClr"))) flag = !f->IsNull() && f->AsInteger() != 0;
  }
  const bool selected = S & (gdSelected | gdFocused);
  DMBmp->DrawImageCell(P, R, true, flag, QBrush(G->palette().color(selected ? QPalette::Highlight : QPalette::Base)));
}

}  // namespace

// Builds the filter's condition for a column of the caller's choice. ToSQL and FieldName are
// changed only for the call to BuildSql and then put back, since the filter itself must stay out
// of the ordinary WHERE. A null or switched-off filter gives an empty string, which callers take
// as no condition.
QString RegistrySumCondition(TFltReal* Filter, const QString& Column) {
  if (!Filter || !Filter->GetIsOn()) return {};
  const bool wasToSql = Filter->ToSQL;
  Filter->ToSQL = true;
  const QString saved = Filter->FieldName;
  Filter->FieldName = Column;
  const QString cond = Filter->BuildSql();
  Filter->FieldName = saved;
  Filter->ToSQL = wasToSql;
  return cond;
}

// ==== TGridCbTpHdr_ ====

TGridCbTpHdr_::TGridCbTpHdr_(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Реестр переводов Сбербанка"));
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр");
  // The filters on Hdr columns go into the statement that fills the working table, so they must
  // use its alias. FltFieldCount places each new filter after those already there.
  FltRegData = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Hdr.DateReg"), QString(), QStringLiteral("Дата"),
                              QStringLiteral("FltRegData"), FltFieldCount(flt, nullptr));
  // COALESCE makes a registry with no flag stored count as not set.
  FltIsClr = CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("COALESCE(Hdr.IsClr,0)"), QString(),
                            QStringLiteral("Разнесено"), QStringLiteral("FltIsClr"), FltFieldCount(flt, nullptr));
  FltIsClr->SetIsOn(false);
  FltSumPure = qobject_cast<TFltReal*>(CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("COALESCE(Tmp.SumPure,0)"),
                                                       QString(), QStringLiteral("Сумма реестра по выписке"), QStringLiteral("FltSumPure"),
                                                       FltFieldCount(flt, nullptr)));
  if (FltSumPure) {
    FltSumPure->Round = 2;
    FltSumPure->IncBounds = false;
    // Compared with the registry totals of the working table, not with the source rows.
    FltSumPure->ToSQL = false;
    FltSumPure->SetIsOn(false);
  }
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("flCbTpHdr");
  KeyFields = QStringLiteral("Id");
  // The order is applied to the final SELECT, which reads the working table, hence the alias Tmp
  // and not Hdr.
  DefaultOrder = QStringLiteral("Tmp.DateReg,Tmp.DayNn");
  EditFormClass = TFormClass::Of<TFormCbTpHdr>();
  SetStoreColumns(true);
  // Registries can be viewed, filtered and sorted here, but this set has no adding, changing or
  // deleting.
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  SetRights(RecordActionSet());
  if (Grid) Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawClrCell(G, Col, Row, P, R, S); };
  resize(820, 420);
}

TFldsRec* TGridCbTpHdr_::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The smart pointer lets go of the record, so the caller owns it. Owner plays no part.
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("flCbTpHdr"), QStringLiteral("Id"), QString()).release();
}

// Works in two stages: the first batch runs at once and fills the working table, then qSelect gets
// the text that reads it. The batch must have run before qSelect is opened.
void TGridCbTpHdr_::PrepareQuery() {
  QString where;
  GetWhere(where);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The DROP names pg_temp, so it can only hit a temporary table of this session. The outer join
  // keeps a registry without lines: COUNT(Lst.Id) gives 0 for it, and its sums are NULL.
  QStringList lines{QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kHdrTmp + QLatin1Char(';'),
                    QStringLiteral("CREATE TEMP TABLE ") + kHdrTmp +
                        QStringLiteral(" (ID INT, DateReg TIMESTAMP(3), DayNn INT, DateIncome TIMESTAMP(3), LstCnt INT,"
                                       " SumPay NUMERIC(19,4), SumPure NUMERIC(19,4), IsClr SMALLINT, PayName VARCHAR(200));"),
                    QStringLiteral("INSERT INTO ") + kHdrTmp + QStringLiteral(" (ID,DateReg,DayNn,DateIncome,LstCnt,SumPay,SumPure,IsClr)"),
                    QStringLiteral("SELECT Hdr.ID,Hdr.DateReg,Hdr.DayNn,Hdr.DateIncome,COUNT(Lst.Id),SUM(Lst.SumPay),SUM(Lst.SumPure),Hdr.IsClr"),
                    QStringLiteral("FROM flCbTpHdr Hdr LEFT OUTER JOIN flCbTpLst Lst ON Lst.HdrCode=Hdr.Id")};
  if (!where.isEmpty()) lines << QStringLiteral("WHERE ") + where;
  lines << QStringLiteral("GROUP BY Hdr.ID,Hdr.DateReg,Hdr.DayNn,Hdr.DateIncome,Hdr.IsClr;");
  // The payer of a registry of one line.
  lines << QStringLiteral("UPDATE ") + kHdrTmp + QStringLiteral(" Dst SET PayName=LEFT(COALESCE(Lst.NamePay,'') || ' ' || COALESCE(Lst.AddressPay,''),200)")
        << QStringLiteral("FROM flCbTpLst Lst WHERE Dst.LstCnt=1 AND Lst.HdrCode=Dst.ID;");
  q.SQL().Assign(lines);
  RunQuery(&q, false);
  QString order;
  GetOrderByClause(order);
  // The flag reads as a flag, so no total adds it up.
  QStringList select{QStringLiteral("SELECT Tmp.ID,Tmp.DateReg,Tmp.DayNn,Tmp.DateIncome,Tmp.LstCnt,Tmp.SumPay,Tmp.SumPure,"
                                    "COALESCE(Tmp.IsClr,0)<>0 AS IsClr,Tmp.PayName"),
                     QStringLiteral("FROM ") + kHdrTmp + QStringLiteral(" Tmp")};
  // The sum is compared after grouping. A registry with lines of 60 and 40 is found by a filter on
  // 100, though neither line matches; in the first batch the condition would drop lines and
  // falsify the totals.
  if (const QString sum = RegistrySumCondition(FltSumPure, QStringLiteral("COALESCE(Tmp.SumPure,0)")); !sum.isEmpty())
    select << QStringLiteral("WHERE ") + sum;
  select << order;
  qSelect->Close();
  qSelect->SQL().Assign(select);
}

// The working table has to last until the inherited Reopen is done with it, so the whole reload
// runs inside the call that drops the table.
void TGridCbTpHdr_::Reopen() {
  RunDroppingTable(qSelect->DatabaseName(), kHdrTmp, [this] { TGridTools::Reopen(); });
}

void TGridCbTpHdr_::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // The prefix Tmp must agree with the alias in the last SELECT of PrepareQuery.
  List << QStringLiteral("Код;ID;10") << QStringLiteral("Дата;Tmp.DateReg;10") << QStringLiteral("№;Tmp.DayNn;10")
       << QStringLiteral("Получено;Tmp.DateIncome;15") << QStringLiteral("Кол-во;Tmp.LstCnt;15") << QStringLiteral("Сумма полная;Tmp.SumPay;15")
       << QStringLiteral("Сумма по выписке;Tmp.SumPure;15") << QStringLiteral("Разнесено;IsClr;10") << QStringLiteral("Плательщик;PayName;20");
}

void TGridCbTpHdr_::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("DayNn"))) f->SetDisplayFormat(QStringLiteral("###0;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("LstCnt"))) {
    // A NULL count is shown as 0, so the cell is not left blank.
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = QString::number(F.IsNull() ? 0 : F.AsInteger()); };
  }
  // The grid draws the check picture; a print reads the word.
  if (TField* f = DataSet->FindField(QStringLiteral("IsClr")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = !F.IsNull() && F.AsBoolean() ? QStringLiteral("Да") : QString(); };
}

// ==== TFormRegistryHdr ====

TFormRegistryHdr::TFormRegistryHdr(QWidget* Parent) : TChildFormAvto(Parent) {}

// Derived constructors call this after adding their own panel. Page 0 is listed in AutoOpenPages,
// and its window class comes from GetPageFormClass, which the derived form supplies for the same
// index.
void TFormRegistryHdr::AddLinesPage() {
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->AddPage(QStringLiteral("Расшифровка"), QStringLiteral("TabLst"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  AutoOpenPages << 0;
}

// Only adds to the set the inherited method has filled. The return value is passed on unchanged,
// so filtering and sorting do not make the page count as editable.
bool TFormRegistryHdr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // The lines can always be filtered and sorted.
  Result.set(size_t(actFilter));
  Result.set(size_t(actSort));
  return editing;
}

// ==== TFormCbTpHdr ====

TFormCbTpHdr::TFormCbTpHdr(QWidget* Parent) : TFormRegistryHdr(Parent) {
  setObjectName(QStringLiteral("FormCbTpHdr"));
  DesignCaption = QStringLiteral("Реестр переводов Сбербанка");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  TFieldGrid g{PMain, new QGridLayout(PMain)};
  EDateReg = g.Add<TDateEdit>(QStringLiteral("Дата"), "EDateReg", "DateReg");
  EDayNn = g.Add<TFldEdit>(QStringLiteral("Номер за день"), "EDayNn", "DayNn");
  EDayNn->setFixedWidth(80);
  EDateIncome = g.Add<TDateEdit>(QStringLiteral("Дата получения"), "EDateIncome", "DateIncome");
  // Spare width goes to the column after the editors, which keeps them from stretching with the
  // form.
  g.Grid->setColumnStretch(2, 1);
  AddControl(PMain, 0);
  AddLinesPage();
  resize(980, 560);
}

// The panel and its editors are deleted here, before the base destructors run. Deleting a child
// widget takes it out of its parent's list, so Qt does not delete it a second time. The other
// forms with a PMain do the same.
TFormCbTpHdr::~TFormCbTpHdr() {
  delete PMain;
  PMain = nullptr;
}

// The index matches the single page made by AddLinesPage; any other gets an empty class.
TFormClass TFormCbTpHdr::GetPageFormClass(int Index) { return Index == 0 ? TFormClass::Of<TGridCbTpLst>() : TFormClass(); }

// ==== TFormCbTpLst ====

TFormCbTpLst::TFormCbTpLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCbTpLst"));
  DesignCaption = QStringLiteral("Расшифровка реестра переводов Сбербанка");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  TFieldGrid g{PMain, new QGridLayout(PMain)};
  EAddressPay = g.Add<TFldEdit>(QStringLiteral("Адрес"), "EAddressPay", "AddressPay");
  ESumPay = g.Add<TFldEdit>(QStringLiteral("Сумма оплаты"), "ESumPay", "SumPay");
  ENamePay = g.Add<TFldEdit>(QStringLiteral("Плательщик"), "ENamePay", "NamePay");
  EPlace = g.Add<TAmbFldLookup>(QStringLiteral("Услуга"), "EPlace", "Place");
  // The district's name stands in the row beside its code, so the layout keeps room for it.
  ECodeCou = NewFldRefLookup(PMain, QStringLiteral("ECodeCou"), QStringLiteral("CodeCou"), 100, 200);
  LCodeCou = new QLabel(QStringLiteral("ЦОУ"), PMain);
  auto* cou = new QWidget(PMain);
  auto* couRow = new QHBoxLayout(cou);
  couRow->setContentsMargins(0, 0, 0, 0);
  couRow->addWidget(ECodeCou);
  couRow->addWidget(ECodeCou->DisplayControl(), 1);
  // Label and editor go into the same row. The counter moves on only with the second cell, so the
  // next Add starts on a fresh row.
  g.Grid->addWidget(LCodeCou, g.Row, 0);
  g.Grid->addWidget(cou, g.Row++, 1);
  EDatePay = g.Add<TDateEdit>(QStringLiteral("Дата оплаты"), "EDatePay", "DatePay");
  ECodePay = g.Add<TFldEdit>(QStringLiteral("Код плательщика"), "ECodePay", "CodePay");
  EMYPay = g.Add<TDateEdit>(QStringLiteral("Период оплаты"), "EMYPay", "MYPay");
  ECbId = g.Add<TFldEdit>(QStringLiteral("Уникальный номер перевода в Сбербанке"), "ECbId", "CbId");
  ENumPay = g.Add<TFldEdit>(QStringLiteral("Номер ПП"), "ENumPay", "NumPay");
  EDateExp = g.Add<TDateEdit>(QStringLiteral("Экспортировано"), "EDateExp", "DateExp");
  g.Grid->setColumnStretch(1, 1);
  FillServiceKindLookup(EPlace);
  AddControl(PMain, 1);
  resize(560, 10);
}

TFormCbTpLst::~TFormCbTpLst() {
  delete PMain;
  PMain = nullptr;
}

// The three fields are required only while checking is active; a call with false lifts the demand
// again.
void TFormCbTpLst::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // A transfer is a payer's sum paid on a date: a line without them says nothing.
  ENamePay->Required = Active;
  ESumPay->Required = Active;
  EDatePay->Required = Active;
}

void TFormCbTpLst::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  // Without a record the district lookup is left as it was.
  if (Rec) ECodeCou->SetupForRef(ClrRegionRef(), 200, LCodeCou, true, 4);
}

// ==== TFormFldCheckBox ====

TFormFldCheckBox::TFormFldCheckBox(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFldCheckBox"));
  DesignCaption = QStringLiteral("Изменение отмеченных");
  setWindowTitle(DesignCaption);
  // The form only asks a question: its record is declared in memory with the single field Value
  // and no table behind it, so nothing is to be written on OK.
  WritesRecord = false;
  FRec = std::make_unique<TTableRec>();
  FRec->SetRecName(QStringLiteral("FldCheckBox"));
  FRec->DeclareFields({"Value SMALLINT"});
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* layout = new QGridLayout(PMain);
  auto* box = new TFldCheckBox(PMain);
  box->setObjectName(QStringLiteral("CheckBox"));
  box->setText(QStringLiteral("Обязательность ввода"));
  box->SetFieldName(QStringLiteral("Value"));
  CheckBox = box;
  layout->addWidget(box, 0, 0);
  AddControl(PMain, 0);
  resize(320, 10);
}

TFormFldCheckBox::~TFormFldCheckBox() {
  delete PMain;
  PMain = nullptr;
}

// Call this before showing the form. Value is set to 0 before the record is attached, so the box
// opens unticked.
void TFormFldCheckBox::Setup(const QString& Caption) {
  CheckBox->setText(Caption);
  FRec->FieldByName(QStringLiteral("Value"))->SetAsInteger(0);
  SetModeAndRecord(actChange, FRec.get());
}

// Reads the box itself and not the record, so the answer does not depend on the value having been
// posted to FRec.
bool TFormFldCheckBox::Checked() const { return CheckBox->isChecked(); }

// ==== TGridCbTpLst ====

TGridCbTpLst::TGridCbTpLst(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Расшифровка"));
  // Only the filter object is made here. Its fields are added later by FinishFilter, on first use.
  EnsureDBFlt(this)->Title = QStringLiteral("Фильтр");
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("flCbTpLst");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Lst.NamePay");
  EditFormClass = TFormClass::Of<TFormCbTpLst>();
  SetStoreColumns(true);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort}));
  SetRights(RecordActionSet());
  // Several rows can be selected because the export command works on all marked lines.
  if (Grid) Grid->SetOptions(Grid->Options() | dgMultiSelect);
  if (nSelect) {
    nSelect->addSeparator();
    NMarkExported = nSelect->addAction(QStringLiteral("Проставление \"Экспортировано\""));
    NMarkExported->setObjectName(QStringLiteral("NMarkExported"));
    if (DMBmp) NMarkExported->setIcon(DMBmp->ImageList.Icon(18));
    connect(NMarkExported, &QAction::triggered, this, [this] { RunCommand([this] { MarkExported(); }); });
  }
  // The question is held in a replaceable function, so the command can run with another way of
  // asking. False means cancelled, and Checked is then left untouched.
  AskExported = [](bool& Checked) {
    TFormFldCheckBox form;
    form.Setup(QStringLiteral("Экспортировано"));
    if (form.ShowModal() != mrOk) return false;
    Checked = form.Checked();
    return true;
  };
  // Comes after the menu item has been added, so that the item is there when the actions are
  // collected.
  CollectActions();
  resize(1000, 460);
}

bool TGridCbTpLst::Embedded() { return IsParented(); }

// The two uses have different columns, as the three registry columns appear only outside a page;
// the subtype tells them apart.
void TGridCbTpLst::ParentSet() {
  TGridTools::ParentSet();
  SetSubType(Embedded() ? QStringLiteral("page") : QString());
}

// Adds the filter fields once, whichever of LoadFilter, EditFilter or BuildQuery comes first. The
// flag is set before SetupFilter, so a nested call returns at once and no field is added twice.
void TGridCbTpLst::FinishFilter() {
  if (FFilterBuilt) return;
  FFilterBuilt = true;
  SetupFilter();
}

void TGridCbTpLst::SetupFilter() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  FltCodeCou = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltCodeCou"), QStringLiteral("ЦОУ"), QString(),
                            QStringLiteral("Lst.CodeCou"), kClrRegionRef, true);
  FltCodeCou->SetIsOn(false);
  // The two text filters differ only in column, object name and title. The name decides at the end
  // of the pass which member keeps the pointer.
  for (auto [field, name, title] : {std::tuple{"Lst.NamePay", "FltNamePay", "Плательщик"}, std::tuple{"Lst.AddressPay", "FltAddressPay", "Адрес"}}) {
    TFltField* f = CreateFltField(QStringLiteral("TFltString"), flt, nullptr, QString::fromLatin1(field), QString(), QString::fromUtf8(title),
                                  QString::fromLatin1(name), FltFieldCount(flt, nullptr));
    if (auto* s = qobject_cast<TFltString*>(f)) s->SetOptions(FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
    f->SetIsOn(false);
    (QLatin1String(name) == QLatin1String("FltNamePay") ? FltNamePay : FltAddressPay) = f;
  }
  FltDateExp = CreateFltField(QStringLiteral("TFltExist"), flt, nullptr, QStringLiteral("Lst.DateExp"), QString(), QStringLiteral("Экспортировано"),
                              QStringLiteral("FltDateExp"), FltFieldCount(flt, nullptr));
  // A line counts as exported when DateExp is not NULL, which is also how MarkExported sets and
  // clears it.
  if (auto* e = qobject_cast<TFltExist*>(FltDateExp)) e->ByNull = true;
  FltDateExp->SetIsOn(false);
  FltPlace = CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QStringLiteral("Lst.Place"), QString(), QStringLiteral("Услуга"),
                            QStringLiteral("FltPlace"), FltFieldCount(flt, nullptr));
  if (auto* v = qobject_cast<TFltSelectValue*>(FltPlace)) {
    v->SQLType = vtpString;
    v->SetStrings(ServiceKindFilterLines());
    // The kind is preset for when the filter is switched on; until then it limits nothing.
    v->Value = Variant(QStringLiteral("flat"));
  }
  FltPlace->SetIsOn(false);
}

bool TGridCbTpLst::LoadFilter() {
  // The fields must exist before a saved filter can be loaded into them. EditFilter needs them for
  // its dialog in the same way.
  FinishFilter();
  return TGridTools::LoadFilter();
}

bool TGridCbTpLst::EditFilter() {
  FinishFilter();
  return TGridTools::EditFilter();
}

TFldsRec* TGridCbTpLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("flCbTpLst"), QStringLiteral("Id"), QString()).release();
}

void TGridCbTpLst::BuildQuery() {
  FinishFilter();
  TGridTools::BuildQuery();
  const bool embedded = Embedded();
  QString where, order;
  GetWhere(where);
  if (embedded) {
    Variant key;
    GetMasterKey(key);
    // A registry without a key gives HdrCode=0 and not a missing condition, so its page does not
    // list the lines of all registries. The user's filter is joined with AND and can only narrow
    // the page further.
    QString master = QStringLiteral("Lst.HdrCode=") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt());
    AppendAndCond(master, where);
    where = master;
  }
  GetOrderByClause(order);
  TClrRegionRef* ref = ClrRegionRef();
  QStringList lines{QStringLiteral("SELECT Lst.ID,")};
  // Hdr is in the FROM clause only outside a page, so these columns, the FROM clause and
  // GetColumns must all follow the same Embedded() test.
  if (!embedded) lines << QStringLiteral("  Hdr.DateReg,Hdr.DayNn,Hdr.DateIncome,");
  // Without the district reference CouName is still selected, as NULL, so the column in GetColumns
  // keeps its field; the matching join is then left out below.
  lines << QStringLiteral("  Lst.CodeCou,") + (ref ? ref->NameSelectItem(QStringLiteral("Cou")) : QStringLiteral("NULL CouName")) +
               QLatin1Char(',')
        << QStringLiteral("  Lst.DatePay,Lst.CodePay CbPayCode,Lst.NamePay,Lst.AddressPay,Lst.Place,Lst.SumPay,Lst.SumPure,Lst.MYPay,Lst.CbId,"
                          "Lst.NumPay,Lst.DateExp")
        << (embedded ? QStringLiteral("FROM flCbTpLst Lst")
                     : QStringLiteral("FROM flCbTpHdr Hdr JOIN flCbTpLst Lst ON Lst.HdrCode=Hdr.Id"));
  if (ref) lines << ref->GetJoin(QStringLiteral("Cou"), QStringLiteral("Lst.CodeCou"));
  if (!where.isEmpty()) lines << QStringLiteral("WHERE ") + where;
  lines << order;
  qSelect->SQL().Assign(lines);
}

void TGridCbTpLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  if (!Embedded()) List << QStringLiteral("Дата;Hdr.DateReg;10") << QStringLiteral("№;Hdr.DayNn;10") << QStringLiteral("Получено;Hdr.DateIncome;10");
  List << QStringLiteral("ЦОУ;CouName;10") << QStringLiteral("Оплачено;Lst.DatePay;10") << QStringLiteral("Код;CbPayCode;10")
       << QStringLiteral("Плательщик;Lst.NamePay;30") << QStringLiteral("Адрес;Lst.AddressPay;30") << QStringLiteral("Услуга;Lst.Place;10")
       << QStringLiteral("Сумма полная;Lst.SumPay;10") << QStringLiteral("Сумма по выписке;Lst.SumPure;10") << QStringLiteral("Период;Lst.MYPay;7")
       << QStringLiteral("№ СБ;Lst.CbId;7") << QStringLiteral("№ ПП;Lst.NumPay;7") << QStringLiteral("Экспортировано;Lst.DateExp;10");
}

void TGridCbTpLst::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("Place")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = AccrualKindShortName(F.AsString().trimmed()); };
  if (TField* f = DataSet->FindField(QStringLiteral("CbPayCode"))) {
    // The text needs CodeCou of the same row, so that field must stay in the SELECT although no
    // column shows it. A missing district counts as 0 and gives the prefix 000; a missing payer
    // number gives an empty text.
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      const TField* cou = DataSet->FindField(QStringLiteral("CodeCou"));
      Text = F.IsNull() ? QString() : PayerAccountCode(cou && !cou->IsNull() ? cou->AsInteger() : 0, F.AsInteger());
    };
  }
  if (TField* f = DataSet->FindField(QStringLiteral("MYPay"))) f->SetDisplayFormat(QStringLiteral("mm.yyyy"));
}

// On a page, an added or changed line is tied to the registry that is open: HdrCode is taken from
// the master key, or 0 if there is none. Outside a page, and for other actions, the record is left
// alone.
void TGridCbTpLst::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (!DataRec || !Embedded() || (Action != actAdd && Action != actChange)) return;
  Variant master;
  GetMasterKey(master);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("HdrCode"))) f->SetAsInteger(master.IsNull() ? 0 : master.ToInt());
}

// Collects the keys of the marked lines in a temporary table, updates them with one statement and
// reloads the grid. With no open rows, or when the question is cancelled, nothing changes.
void TGridCbTpLst::MarkExported() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  bool checked = false;
  if (!AskExported || !AskExported(checked)) return;
  TAmbDBGrid* grid = DataGrid();
  // With no row marked the current one is marked, so the command always has a line to work on and
  // MarkedRowKeys finds it.
  if (grid && grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  const Variant current = CurrentKey();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunDroppingTable(&q, QStringLiteral("#Tmp"), [&] {
    // The registry grid uses the same table name with other columns, so both drop any leftover
    // before creating their own.
    RunQueryLines(&q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_Tmp;"), QStringLiteral("CREATE TEMP TABLE tmp_Tmp (ID INT NULL);"),
                   QStringLiteral("CREATE INDEX ON tmp_Tmp (ID);")});
    QList<int> keys;
    if (grid) {
      keys = MarkedRowKeys(grid, ds, QStringLiteral("ID"));
    } else {
      keys << (current.IsNull() ? 0 : current.ToInt());
    }
    q.SQL().Clear();
    // Each key becomes an INSERT of its own in one batch. With no keys the text stays empty, and
    // the check below then runs nothing.
    for (int key : keys) AppendSqlBatch(&q, QStringLiteral("INSERT INTO tmp_Tmp (ID) VALUES (") + SqlIntLiteral(key) + QStringLiteral(");"));
    if (!q.SQL().IsEmpty()) RunQuery(&q, false);
    // The marks are cleared only now, after the keys have been read from them.
    if (grid) grid->SelectedRows().Clear();
    QApplication::processEvents();
    // LOCALTIMESTAMP has one value for the whole statement, so all lines marked together get the
    // same export time. An unticked box writes NULL and makes them not exported again.
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE flCbTpLst Dst SET DateExp=") + (checked ? QStringLiteral("LOCALTIMESTAMP") : QStringLiteral("NULL")),
                   QStringLiteral("FROM tmp_Tmp Src WHERE Src.Id=Dst.Id;")});
  });
  // Goes back to the row that was current at the start, then reads the rows again so that the new
  // dates show.
  LocateKey(current);
  Reopen();
}
