/*
 * Edits a notice sent from one unit to another: its head fields, its lines, the accounting entries
 * of sender and recipient, and the recipient's linked documents. TFormNotice owns the head record
 * and picks a grid for each page by index, narrowing the page's actions by which side is the own
 * unit. A change of number or date in the head is passed on to the entries pages, and unlinking a
 * document marks the recipient's entries for a refresh. Two grids read through temp tables, which
 * must be filled before their queries open.
 */
#include "FormNotice.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilFormControls.h"
#include "BillKinds.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridPrvByStorDoc.h"
#include "MonthYearEdit.h"
#include "Nomenclature.h"
#include "Notice.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kPlaceRef = 9;
constexpr int kNoticeUnitRef = 121;
constexpr int kNomRef = 5;
// The names are fixed, so a build drops a leftover table before creating its own. The code that
// fills a table and the query that reads it must use the same constant.
const QString kDstTmp = QStringLiteral("tmp_noticedst");
const QString kDocTmp = QStringLiteral("tmp_noticedoc");

QString N(int V) { return SqlIntLiteral(V); }

QLabel* Label(const QString& Text, QWidget* Parent) { return new QLabel(Text, Parent); }

// Gives null both for a missing record and for an unknown column, so callers need a single test.
TFldRec* FieldOf(TFldsRec* Rec, const char* Name) { return Rec ? Rec->FindField(QLatin1String(Name)) : nullptr; }

// The VAT rate new lines start from, kept per user.
Currency DefaultVatRate() {
  // Without a settings file, or before a rate was stored, new lines start from 0.
  TAmbIniFile* ini = ShellUserSettingsFile();
  return ini ? Currency::Parse(ini->ReadString(QStringLiteral("НДС"), QStringLiteral("НДС"), QStringLiteral("0"))) : Currency();
}

void StoreVatRate(Currency Rate) {
  if (TAmbIniFile* ini = ShellUserSettingsFile()) ini->WriteString(QStringLiteral("НДС"), QStringLiteral("НДС"), Rate.ToString());
}

}  // namespace

// ==== lines ====

TGridNoticeLst::TGridNoticeLst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridNoticeLst"));
  DesignCaption = QStringLiteral("Номенклатура");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("Id");
  EditFormClass = TFormClass::Of<TFormNoticeLst>();
  SetStoreColumns(true);
  CollectActions();
}

TFldsRec* TGridNoticeLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TNoticeLstRec(qSelect->DatabaseName());
}

void TGridNoticeLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Номенклатура;Lst.Descr;40") << QStringLiteral("Кол-во;Lst.Quantity;7") << QStringLiteral("Ед.изм.;EiShifr;8")
       << QStringLiteral("Цена;Lst.Cost;12") << QStringLiteral("Сумма;Lst.SumBase;12") << QStringLiteral("%НДС;Lst.PrcNDS;10")
       << QStringLiteral("Вид НДС;Lst.UsrNDS;10") << QStringLiteral("НДС;Lst.SumNDS;12") << QStringLiteral("Итого;Lst.SumAll;12");
}

void TGridNoticeLst::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderBy(order);
  // When the unit reference is not there, EiShifr is still selected, as a typed NULL, so the
  // grid's column of that name keeps its field.
  TCustomRef* unit = CurrentRefList().FindOrCreate(kNoticeUnitRef);
  const QString shifr = unit ? QStringLiteral("UnitSymbol(") + unit->QualifyField(QStringLiteral("Ei"), QStringLiteral("StdName")) +
                                   QLatin1Char(',') + unit->QualifyField(QStringLiteral("Ei"), unit->FieldName(RefRoleShifr)) +
                                   QLatin1Char(')')
                             : QStringLiteral("NULL::text");
  // Added under the same condition as the expression above, because that expression names the
  // alias Ei which this join brings in.
  const QString join = unit ? QStringLiteral(" ") + unit->GetJoin(QStringLiteral("Ei"), QStringLiteral("Lst.EdIzm")) : QString();
  qSelect->SQL().Assign({QStringLiteral("SELECT Lst.Id,Lst.Descr,Lst.Quantity,") + shifr +
                             QStringLiteral(" EiShifr,Lst.Cost,Lst.SumBase,Lst.PrcNDS,Lst.UsrNDS,Lst.SumNDS,Lst.SumAll FROM AmbNoticeLst Lst") + join,
                         QStringLiteral("WHERE Lst.HdrCode=") + N(MasterKey.ToInt()),
                         order.isEmpty() ? QStringLiteral("ORDER BY Lst.Id") : order});
}

void TGridNoticeLst::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // Starting values are for an added line only; a copied or changed one keeps what its record
  // holds. HdrCode ties the new line to the notice, and BuildQuery selects by it, so a line
  // without it would not show up in this list.
  if (Action != actAdd || !DataRec) return;
  DataRec->FieldByName(QStringLiteral("HdrCode"))->SetAsInteger(MasterKey.ToInt());
  DataRec->FieldByName(QStringLiteral("Quantity"))->SetAsString(QStringLiteral("1"));
  DataRec->FieldByName(QStringLiteral("PrcNDS"))->SetAsCurrency(DefaultVatRate());
  DataRec->FieldByName(QStringLiteral("UsrNDS"))->SetAsInteger(0);
}

void TGridNoticeLst::AfterEditForm(bool Result, int Action) {
  TGridTools::AfterEditForm(Result, Action);
  // Only a confirmed new line moves the stored rate: after a line added with 20, the next one
  // starts from 20. Correcting the rate of an existing line leaves it alone.
  if (Result && Action == actAdd && DataRec) StoreVatRate(DataRec->FieldByName(QStringLiteral("PrcNDS"))->GetAsCurrency());
}

void TGridNoticeLst::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Quantity"))) f->SetDisplayFormat(QStringLiteral("###0.###;; "));
  // The flag is shown as a word: 0 means that the VAT is calculated, another value that it is
  // entered by hand.
  if (TField* f = DataSet->FindField(QStringLiteral("UsrNDS")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.AsInteger() != 0 ? QStringLiteral("Задается") : QStringLiteral("Вычисляется"); };
}

TFormNoticeLst::TFormNoticeLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormNoticeLst"));
  DesignCaption = QStringLiteral("Номенклатура");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(top);
  ENomCode = NewBilRef(top, "ENomCode", "NomCode", kNomRef);
  EDescr = NewBilEdit(top, "EDescr", "Descr");
  EDescr->Required = true;
  EQuantity = NewBilEdit(top, "EQuantity", "Quantity", 110);
  EEdIzm = NewBilRef(top, "EEdIzm", "EdIzm", kNoticeUnitRef);
  ECost = NewBilEdit(top, "ECost", "Cost", 110);
  ESumBase = NewBilEdit(top, "ESumBase", "SumBase", 110);
  EPrcNDS = NewBilEdit(top, "EPrcNDS", "PrcNDS", 80);
  EUsrNDS = new TFldCheckBox(top);
  EUsrNDS->setObjectName(QStringLiteral("EUsrNDS"));
  EUsrNDS->setText(QStringLiteral("Редактировать НДС"));
  EUsrNDS->SetFieldName(QStringLiteral("UsrNDS"));
  ESumNDS = NewBilEdit(top, "ESumNDS", "SumNDS", 110);
  ESumAll = NewBilEdit(top, "ESumAll", "SumAll", 110);
  g->addWidget(Label(QStringLiteral("Номенклатура"), top), 0, 0);
  g->addWidget(ENomCode, 0, 1, 1, 3);
  g->addWidget(Label(QStringLiteral("Расшифровка"), top), 1, 0);
  g->addWidget(EDescr, 1, 1, 1, 3);
  g->addWidget(Label(QStringLiteral("Количество"), top), 2, 0);
  g->addWidget(EQuantity, 2, 1);
  g->addWidget(Label(QStringLiteral("Ед.изм."), top), 2, 2);
  g->addWidget(EEdIzm, 2, 3);
  g->addWidget(Label(QStringLiteral("Цена"), top), 3, 0);
  g->addWidget(ECost, 3, 1);
  g->addWidget(Label(QStringLiteral("Сумма"), top), 3, 2);
  g->addWidget(ESumBase, 3, 3);
  g->addWidget(Label(QStringLiteral("%НДС"), top), 4, 0);
  g->addWidget(EPrcNDS, 4, 1);
  g->addWidget(EUsrNDS, 4, 2, 1, 2);
  g->addWidget(Label(QStringLiteral("НДС"), top), 5, 0);
  g->addWidget(ESumNDS, 5, 1);
  g->addWidget(Label(QStringLiteral("Итого"), top), 5, 2);
  g->addWidget(ESumAll, 5, 3);
  g->setColumnStretch(3, 1);
  AddControl(top, 1);

  ENomCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ENomCodeUpdateRecord(); };
  // The number given to Recalc tells which input was edited: 3 is the quantity, price or base sum,
  // 4 the rate or the check box, 5 the VAT sum and 6 the total. NoticeLineRecalc gets it as its
  // mode, so a control must pass the number of its own group.
  for (TFldEdit* e : {EQuantity, ECost, ESumBase}) e->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { Recalc(3); };
  EPrcNDS->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { Recalc(4); };
  // toggled is also emitted when code sets the box, not just on a click. The isVisible test keeps
  // a box set before the window is shown from recalculating a stored line; the read-only state is
  // updated in both cases.
  connect(EUsrNDS, &QCheckBox::toggled, this, [this] {
    ShowVatEditable();
    if (isVisible()) Recalc(4);
  });
  ESumNDS->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { Recalc(5); };
  ESumAll->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { Recalc(6); };
  resize(560, 260);
}

void TFormNoticeLst::BindControls() {
  TChildFormAvto::BindControls();
  // Comes after the base binding because it reads the check box. The call is needed although
  // toggled makes it too: a box whose state does not change while binding emits no signal.
  ShowVatEditable();
}

void TFormNoticeLst::ShowVatEditable() { ESumNDS->setReadOnly(!EUsrNDS->isChecked()); }

// Copies the line's figures from the record into a plain structure, lets NoticeLineRecalc work out
// the sums and writes four of them back. Quantity and rate are input only and are not written. It
// works on the record rather than on the controls' text, so it has to run after the edited control
// has updated the record.
void TFormNoticeLst::Recalc(int Mode) {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  TNoticeLineSums l;
  // An empty quantity is parsed as 0, so a line whose quantity was cleared can still be
  // recalculated.
  l.Qty = Quantity::Parse(rec->FieldByName(QStringLiteral("Quantity"))->GetAsString().isEmpty()
                              ? QStringLiteral("0")
                              : rec->FieldByName(QStringLiteral("Quantity"))->GetAsString());
  l.Cost = rec->FieldByName(QStringLiteral("Cost"))->GetAsCurrency();
  l.SumBase = rec->FieldByName(QStringLiteral("SumBase"))->GetAsCurrency();
  l.PrcNDS = rec->FieldByName(QStringLiteral("PrcNDS"))->GetAsCurrency();
  l.SumNDS = rec->FieldByName(QStringLiteral("SumNDS"))->GetAsCurrency();
  l.SumAll = rec->FieldByName(QStringLiteral("SumAll"))->GetAsCurrency();
  NoticeLineRecalc(l, Mode);
  rec->FieldByName(QStringLiteral("Cost"))->SetAsCurrency(l.Cost);
  rec->FieldByName(QStringLiteral("SumBase"))->SetAsCurrency(l.SumBase);
  rec->FieldByName(QStringLiteral("SumNDS"))->SetAsCurrency(l.SumNDS);
  rec->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(l.SumAll);
  // The values were set in the record directly, so the controls that show them are told to read
  // them again.
  for (TFldEdit* e : {ECost, ESumBase, ESumNDS, ESumAll}) e->ShowFieldValue();
}

// Takes the name and unit from the chosen nomenclature item. With no code, no reference or an item
// that can't be read, the line stays as it is.
void TFormNoticeLst::ENomCodeUpdateRecord() {
  TFldsRec* rec = GetRecord();
  TFldRec* code = FieldOf(rec, "NomCode");
  TNomRefClass* ref = NomenclatureRef();
  if (!code || code->GetAsInteger() == 0 || !ref || !ref->ReadByCode(Variant(code->GetAsInteger()))) return;
  const TFldsRec* nom = ref->Record();
  if (const TFldRec* name = nom->FindField(QStringLiteral("name"))) {
    // The name replaces a text typed earlier, unlike the unit below.
    rec->FieldByName(QStringLiteral("Descr"))->SetAsString(name->GetAsString());
    EDescr->ShowFieldValue();
  }
  const TFldRec* unit = nom->FindField(QStringLiteral("codeizm"));
  TFldRec* lineUnit = FieldOf(rec, "EdIzm");
  // The item's unit is only a default: a line with EdIzm 0 takes it, while one that already has,
  // say, unit 7 keeps 7.
  if (unit && !unit->IsNull() && lineUnit && lineUnit->GetAsInteger() == 0) {
    lineUnit->SetAsInteger(unit->GetAsInteger());
    EEdIzm->ShowFieldValue();
  }
}

// ==== entries pages ====

namespace {

// Common setup of the entries pages. The three field names are those of the notice's own record,
// which supplies the number, date and sum; only the table differs from page to page.
void SetupNoticeEntries(TGridParProv* Grid, const QString& Table) {
  Grid->SetHTableId(Table);
  Grid->SetTableId(Table);
  Grid->NumField = QStringLiteral("NumReg");
  Grid->DateField = QStringLiteral("DateReg");
  Grid->SumField = QStringLiteral("SumAll");
}

}  // namespace

TGridParProvNoticeSrc::TGridParProvNoticeSrc(QWidget* Parent) : TGridParProv(Parent) {
  setObjectName(QStringLiteral("GridParProvNoticeSrc"));
  SetupNoticeEntries(this, kNoticeTable);
}

TGridParProvMoveDocSrc::TGridParProvMoveDocSrc(QWidget* Parent) : TGridParProv(Parent) {
  setObjectName(QStringLiteral("GridParProvMoveDocSrc"));
  SetupNoticeEntries(this, QStringLiteral("mfmove"));
}

void TGridParProvMoveDocSrc::GetWhere(QString& Text) {
  // Starts from the TGridTools condition, passing over TGridParProv, and adds one of its own.
  // Entries hang on single moves, not on the move document, so the subquery collects the moves: if
  // document 12 has moves 40 and 41, the entries of both are shown.
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Prv.HTable_Id='mfmove' AND Prv.HDoc_Id IN (SELECT i_key FROM MFMove WHERE DocCode=") +
                          N(DocId()) + QLatin1Char(')'));
}

TGridParProvNoticeDst::TGridParProvNoticeDst(QWidget* Parent) : TGridParProv(Parent) {
  setObjectName(QStringLiteral("GridParProvNoticeDst"));
  SetupNoticeEntries(this, kDstNoticeTable);
}

void TGridParProvNoticeDst::GetWhere(QString& Text) {
  // Replaces the condition instead of adding to it, and relies on the table that FillTempTable
  // makes. Id and table name are compared together, since documents of different tables can have
  // the same id.
  Text = QStringLiteral("EXISTS (SELECT 1 FROM ") + kDstTmp + QStringLiteral(" H WHERE H.HDoc_Id=Prv.HDoc_Id AND H.HTable_Id=Prv.HTable_Id)");
}

// Lists the documents whose entries count as the recipient's: the notice itself, the moves of
// linked move documents and the linked stordoc documents. For notice 5, linked to stordoc 12 and
// to a move document with moves 71 and 72, the rows are (5, dstnotice), (71, mfmove), (72, mfmove)
// and (12, stordoc).
void TGridParProvNoticeDst::FillTempTable() {
  const int id = DocId();
  TAmbQuery q;
  // A temp table can be seen only by the connection that made it, so the helper query takes the
  // database name of qSelect, which reads the table later.
  q.SetDatabaseName(qSelect->DatabaseName());
  RunDroppingTable(&q, kDstTmp, [&] {
    DropTableQuiet(&q, kDstTmp);
    RunQueryLines(&q, false,
                  {QStringLiteral("CREATE TEMP TABLE ") + kDstTmp + QStringLiteral(" (HDoc_Id INT, HTable_Id VARCHAR(30));"),
                   QStringLiteral("INSERT INTO ") + kDstTmp + QStringLiteral(" VALUES (") + N(id) + QStringLiteral(",'dstnotice');"),
                   QStringLiteral("INSERT INTO ") + kDstTmp +
                       QStringLiteral(" SELECT Mov.i_key,'mfmove' FROM AmbNoticeDst D JOIN MFMove Mov ON Mov.DocCode=D.Doc_Id WHERE D.HdrCode=") +
                       N(id) + QStringLiteral(" AND D.Table_Id='mfmovedoc';"),
                   QStringLiteral("INSERT INTO ") + kDstTmp + QStringLiteral(" SELECT Doc_Id,'stordoc' FROM AmbNoticeDst WHERE HdrCode=") + N(id) +
                       QStringLiteral(" AND Table_Id='stordoc';")});
    // Called inside the block, after the rows are in, so that the base step already finds the
    // table.
    TGridParProv::FillTempTable();
  });
}

// ==== recipient's documents ====

TGridNoticeDstDoc::TGridNoticeDstDoc(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridNoticeDstDoc"));
  DesignCaption = QStringLiteral("Извещения получателя");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // QTmp creates the temp table and qSelect reads it, so both have to use the same database.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  KeyFields = QStringLiteral("Id");
  CollectActions();
  // Deleting is the only action offered, and in this grid it removes a link, not a document.
  SetActions(MakeActionSet({actDelete}));
}

void TGridNoticeDstDoc::SetActions(const TActionSet& Set) {
  TGridTools::SetActions(Set);
  // The caption is put back after each change of the action set, and skipped while there is no
  // button.
  if (BtnDelete) BtnDelete->setText(QStringLiteral("Отцепить"));
}

TGridNoticeDstDoc::~TGridNoticeDstDoc() = default;

void TGridNoticeDstDoc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Номер;NumReg;15") << QStringLiteral("Дата;DateReg;10") << QStringLiteral("Документ;Table_Id;20");
}

void TGridNoticeDstDoc::PrepareQuery() {
  // Builds the table, prepares the query and opens it in one run. A link row finds its document in
  // one of two tables, depending on Table_Id; the other join gives NULLs, and COALESCE takes the
  // number and date from the side that matched.
  FTmpBuild.Run(QTmp.get(), kDocTmp, [this] {
    const int id = MasterKey.ToInt();
    DropTableQuiet(QTmp.get(), kDocTmp);
    // Rows of documents deleted in their own program are left out, their links kept.
    RunQueryLines(QTmp.get(), false,
                  {QStringLiteral("CREATE TEMP TABLE ") + kDocTmp +
                       QStringLiteral(" AS SELECT D.Id,D.Doc_Id,D.Table_Id,COALESCE(S.NumReg,M.DocNum) NumReg,COALESCE(S.DateReg,M.DocDate) DateReg"
                                      " FROM AmbNoticeDst D LEFT JOIN stordoc S ON D.Table_Id='stordoc' AND S.KeyDoc=D.Doc_Id"
                                      " LEFT JOIN MFMove M ON D.Table_Id='mfmovedoc' AND M.i_key=D.Doc_Id WHERE D.HdrCode=") +
                       N(id) + QStringLiteral(" AND (S.KeyDoc IS NOT NULL OR M.i_key IS NOT NULL)")});
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

void TGridNoticeDstDoc::SetQueryActive(bool Active) {
  // Opening and PrepareQuery call each other: an open request may be turned into a build, and the
  // build asks for the opening again from inside. That inner request must get false here and reach
  // TGridTools, or the two would recurse without end.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridNoticeDstDoc::BuildQuery() {
  TGridTools::BuildQuery();
  // Reads nothing but the temp table, so it can't be opened before PrepareQuery has made it.
  qSelect->SQL().Assign({QStringLiteral("SELECT Id,Doc_Id,Table_Id,NumReg,DateReg FROM ") + kDocTmp,
                         QStringLiteral("ORDER BY DateReg,") + SqlRightAlignExpr(QStringLiteral("NumReg"), 30)});
}

void TGridNoticeDstDoc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("Table_Id")) : nullptr)
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = NoticeDocKindText(F.AsString()); };
}

// There is no edit window here: the method asks and then deletes the row of AmbNoticeDst. Key is
// the Id of the link, not of the document, which itself stays untouched. Other actions, and a
// refusal, return false with nothing changed.
bool TGridNoticeDstDoc::RunEditForm(int Action, Variant& Key) {
  if (Action != actDelete) return false;
  if (!AskYesNo(QStringLiteral("Отцепить документ?"), QString(), false)) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("DELETE FROM AmbNoticeDst WHERE Id=") + N(Key.ToInt())});
  // The notice window must hear of it, because the recipient's entries are selected through these
  // links.
  if (auto* owner = qobject_cast<TChildFormAvto*>(MasterWindow.data())) owner->PageDataChanged(this);
  return true;
}

// ==== the notice ====

TFormNotice::TFormNotice(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormNotice"));
  DesignCaption = QStringLiteral("Извещение");
  setWindowTitle(DesignCaption);
  QGridLayout* g = NewBilTopGrid(this);
  QWidget* top = g->parentWidget();
  ENumReg = NewBilEdit(top, "ENumReg", "NumReg", 110);
  EDateReg = NewBilDate(top, "EDateReg", "DateReg");
  ESumAll = NewBilEdit(top, "ESumAll", "SumAll", 120);
  g->addWidget(Label(QStringLiteral("№ док-та"), top), 0, 0);
  g->addWidget(BilControlRow(top, {ENumReg, Label(QStringLiteral("от"), top), EDateReg, Label(QStringLiteral("Сумма"), top), ESumAll}), 0, 1);
  ENumBil = NewBilEdit(top, "ENumBil", "NumBil", 110);
  EDateBil = NewBilDate(top, "EDateBil", "DateBil");
  EMY = new TMonthYearEdit(top);
  EMY->setObjectName(QStringLiteral("EMY"));
  EMY->SetFldRecName(QStringLiteral("MY"));
  EMY->setFixedWidth(190);
  g->addWidget(Label(QStringLiteral("№ счета"), top), 1, 0);
  g->addWidget(BilControlRow(top, {ENumBil, Label(QStringLiteral("от"), top), EDateBil, Label(QStringLiteral("Период"), top), EMY}), 1, 1);
  ECodeType = NewBilRef(top, "ECodeType", "CodeType", kBillKindRef);
  EPlace = NewBilRef(top, "EPlace", "Place", kPlaceRef);
  g->addWidget(Label(QStringLiteral("Тип"), top), 2, 0);
  g->addWidget(BilControlRow(top, {ECodeType, Label(QStringLiteral("Место"), top), EPlace}), 2, 1);
  ESrcReg = new TAmbFldLookup(top);
  ESrcReg->setObjectName(QStringLiteral("ESrcReg"));
  ESrcReg->SetFieldName(QStringLiteral("SrcReg"));
  ESrcReg->setFixedWidth(220);
  EDstReg = new TAmbFldLookup(top);
  EDstReg->setObjectName(QStringLiteral("EDstReg"));
  EDstReg->SetFieldName(QStringLiteral("DstReg"));
  EDstReg->setFixedWidth(220);
  g->addWidget(Label(QStringLiteral("Отправитель"), top), 3, 0);
  g->addWidget(BilControlRow(top, {ESrcReg, Label(QStringLiteral("Получатель"), top), EDstReg}), 3, 1);
  PBudget = new QWidget(top);
  PBudget->setObjectName(QStringLiteral("PBudget"));
  EBudCode = NewBilRef(PBudget, "EBudCode", "BudCode", kBudgetRef);
  ESrcFin = NewBilSrcFin(PBudget);
  QStringList srcFin;
  FillSrcFinList(srcFin);
  ESrcFin->SetChoiceList(srcFin);
  EBClasCode = NewBilEdit(PBudget, "EBClasCode", "BClasCode", 180);
  EBClasCode->SetButtonEditStyle(AmbBESCustom);
  // The record stores the code's text from shifr, not the key of the chosen row, so the row is
  // read by its key first. If nothing is chosen or the row can't be read, the old text stays.
  EBClasCode->OnButtonClick = [this](QObject*) {
    TCustomRef* ref = CbcRef();
    Variant key;
    if (!ref || !ref->SelectCode(key) || !ref->ReadByCode(key)) return;
    if (const TFldRec* code = ref->Record()->FindField(QStringLiteral("shifr"))) {
      GetRecord()->FieldByName(QStringLiteral("BClasCode"))->SetAsString(code->GetAsString());
      EBClasCode->ShowFieldValue();
    }
  };
  LayBilRow(PBudget, {Label(QStringLiteral("Бюджет"), PBudget), EBudCode, Label(QStringLiteral("Ист.фин."), PBudget), ESrcFin,
                      Label(QStringLiteral("КБК"), PBudget), EBClasCode});
  g->addWidget(PBudget, 4, 0, 1, 2);
  EComm = NewBilEdit(top, "EComm", "Comm");
  g->addWidget(Label(QStringLiteral("Примечание"), top), 5, 0);
  g->addWidget(EComm, 5, 1);
  LChange = new QLabel(top);
  LChange->setObjectName(QStringLiteral("LChange"));
  g->addWidget(Label(QStringLiteral("Менял"), top), 6, 0);
  g->addWidget(LChange, 6, 1);
  g->setColumnStretch(1, 1);
  AddControl(top, 0);
  for (QWidget* w : std::initializer_list<QWidget*>{ENumReg, EDateReg, ECodeType, EDstReg})
    if (auto* e = qobject_cast<TAmbEditCustom*>(w)) e->Required = true;

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  // GetPageFormClass and PageForms go by page index, so pages must be added in the order of the Pg
  // constants.
  Pages->AddPage(QStringLiteral("Содержание"), QStringLiteral("PgLst"));
  Pages->AddPage(QStringLiteral("Проводки отправителя"), QStringLiteral("PgSrcPrv"));
  Pages->AddPage(QStringLiteral("Проводки получателя"), QStringLiteral("PgDstPrv"));
  Pages->AddPage(QStringLiteral("Документы получателя"), QStringLiteral("PgDstDoc"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  AutoOpenPages = {PgSrcPrv, PgDstPrv};

  // The number is remembered before the edit reaches the record, as it can't be read back from
  // there afterwards. The handler below compares without regard to case, so turning a12 into A12
  // leaves the entries alone.
  ENumReg->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { FEnterNum = GetRecord()->FieldByName(QStringLiteral("NumReg"))->GetAsString(); };
  ENumReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (GetRecord()->FieldByName(QStringLiteral("NumReg"))->GetAsString().compare(FEnterNum, Qt::CaseInsensitive) != 0) BringEntriesUpToDate();
  };
  EDateReg->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { FEnterDate = GetRecord()->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(); };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    const TDateTime date = GetRecord()->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
    // The period follows the date: 17 March sets it to 1 March, and an empty date clears it. This
    // is done before the check below, so it happens even for a date that is then refused.
    GetRecord()->FieldByName(QStringLiteral("MY"))->SetAsDateTime(date.IsZero() ? TDateTime() : FirstDayOfMonth(date));
    EMY->SetRecord(GetRecord());
    // A refused date stays in the record, but it is neither remembered nor passed on to the
    // entries. CheckBeforeSave repeats the check, so the notice can't be saved with it.
    if (!CheckDateOpen()) return;
    if (!date.IsZero()) BuhState().LastEntryDate = date;
    if (date != FEnterDate) BringEntriesUpToDate();
  };
  resize(820, 560);
}

// A missing record or column reads as 0, so callers can't tell it from a stored 0.
int TFormNotice::Int(const char* Name) {
  TFldRec* f = FieldOf(GetRecord(), Name);
  return f ? f->GetAsInteger() : 0;
}

// Takes editing away from pages that belong to the other side; actions outside the four edits pass
// through as requested. The recipient's entries go by DstReg, the other pages by SrcReg. With own
// unit 3, sender 3 and recipient 5, the lines can be edited and the recipient's entries only
// viewed. The sender's entries also lose editing when the notice came from another document, since
// they are that document's entries.
TActionSet TFormNotice::AllowedPageActions(int PageIndex, const TActionSet& Requested, int SrcReg, int DstReg, int OwnCou,
                                           const QString& TableId) {
  TActionSet result = Requested;
  const TActionSet edits = MakeActionSet({actAdd, actChange, actDelete, actCopy});
  const bool own = PageIndex == PgDstPrv ? DstReg == OwnCou : SrcReg == OwnCou;
  const bool fromDoc = TableId.compare(kNoticeStorDoc, Qt::CaseInsensitive) == 0 || TableId.compare(kNoticeMfMoveDoc, Qt::CaseInsensitive) == 0;
  if (!own || (PageIndex == PgSrcPrv && fromDoc)) result &= ~edits;
  return result;
}

void TFormNotice::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  // A copy by value of the record as it arrived, so later edits don't reach it. SaveRecord
  // compares against it to see whether something was really changed.
  FReceived = Rec ? std::make_unique<TFldsRec>(*Rec) : nullptr;
}

void TFormNotice::BindControls() {
  // The lists are filled before the base binding, so their choices are there when the controls
  // receive the record's values.
  FillCouDropDown(ESrcReg, Int("SrcReg"), 1, true, OwnCouNo() == HeadCouNo(), false);
  FillCouDropDown(EDstReg, Int("DstReg"), 1, true, OwnCouNo() == HeadCouNo(), false);
  TChildFormAvto::BindControls();
  PBudget->setVisible(BudgetRef() != nullptr);
  QString change;
  if (TFldRec* d = FieldOf(GetRecord(), "ChgDate"); d && !d->IsNull())
    change = FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), d->GetAsDateTime());
  // Either part can be missing: a user without a date would leave a leading blank, which trimmed
  // removes.
  if (const int user = Int("UserID"); user != 0) change += QLatin1Char(' ') + UserText(user);
  LChange->setText(change.trimmed());
}

void TFormNotice::ApplyModeToControls() {
  // The base goes first, so that the disabling below has the last word.
  TChildFormAvto::ApplyModeToControls();
  // A notice of another sender is read here; only the recipient's entries stay open.
  if (IsEditMode(Mode) && Int("SrcReg") != OwnCouNo())
    for (QWidget* w : findChildren<TAmbEditCustom*>()) SetControlEnabled(w, false);
}

TFormClass TFormNotice::GetPageFormClass(int Index) {
  // Table_Id names the document the notice was made from and decides which grid shows the sender's
  // entries; an empty or other value means the notice's own entries. The text is lowered because
  // the comparisons below are case-sensitive.
  const QString table = FieldOf(GetRecord(), "Table_Id") ? GetRecord()->FieldByName(QStringLiteral("Table_Id"))->GetAsString().toLower() : QString();
  switch (Index) {
    case PgLst: return TFormClass::Of<TGridNoticeLst>();
    case PgSrcPrv:
      if (table == kNoticeStorDoc) return TFormClass::Of<TGridPrvByStorDoc>();
      if (table == kNoticeMfMoveDoc) return TFormClass::Of<TGridParProvMoveDocSrc>();
      return TFormClass::Of<TGridParProvNoticeSrc>();
    case PgDstPrv: return TFormClass::Of<TGridParProvNoticeDst>();
    case PgDstDoc: return TFormClass::Of<TGridNoticeDstDoc>();
    default: return {};
  }
}

void TFormNotice::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  // Gives the page a way back to this window: TGridNoticeDstDoc reports an unlinked document
  // through it.
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) list->SetMasterWindow(this);
  // This branch opens the page by itself and returns without the base, so it has to do the setup
  // here: actions, master field, master record and then Execute. The actions still go through
  // GetPageActions, so the limits on editing hold for these grids too.
  if (Index == PgSrcPrv && !qobject_cast<TGridParProvNoticeSrc*>(Form)) {
    // The source document's entries: the page's master is that document.
    auto* list = qobject_cast<TFormDataSet*>(Form);
    if (list) {
      TActionSet actions;
      GetPageActions(Form, Index, actions, Rec, PageMode);
      list->SetActions(actions);
      list->SetMasterField(QStringLiteral("Doc_Id"));
      list->SetMasterRecord(Rec);
      if (auto* prv = qobject_cast<TGridPrvByStorDoc*>(Form)) {
        (void)prv;
        // Doc_Id is the key of the source document; the notice's own ID would select the wrong
        // entries.
        list->SetMasterKey(Variant(Int("Doc_Id")));
      }
      list->Execute();
      return;
    }
  }
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

bool TFormNotice::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  const QString table = FieldOf(Rec, "Table_Id") ? Rec->FieldByName(QStringLiteral("Table_Id"))->GetAsString() : QString();
  // Narrows what the base allowed and never adds to it; the base's answer on editing is returned
  // unchanged. The recipient's documents are then cut down further, to unlinking and viewing.
  Result = AllowedPageActions(Index, Result, Int("SrcReg"), Int("DstReg"), OwnCouNo(), table);
  if (Index == PgDstDoc) Result &= MakeActionSet({actDelete, actView});
  return editing;
}

void TFormNotice::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // The recipient's entries are chosen through the linked documents, so after a change there the
  // entries page is out of date. If that page has no form yet, there is nothing to mark.
  if (Form == PageForms[size_t(PgDstDoc)].data() && PageForms[size_t(PgDstPrv)])
    SetFormNeedsRefresh(PageForms[size_t(PgDstPrv)], true);
}

bool TFormNotice::CheckDateOpen() {
  // The date matters only while editing a notice that already has entries; in other cases it
  // passes. A program without the accounting section accepts it as well. On refusal the focus goes
  // to the date field, so callers need only stop.
  if (!IsEditMode(Mode) || !NoticeHasEntries(DataSrc->TableRec()->Query(), Int("ID"))) return true;
  TBuhSection* buh = BuhSection();
  if (!buh || buh->CheckDateOpen(Int("BudCode"), QStringLiteral("Дата регистрации"), GetRecord()->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime()))
    return true;
  EDateReg->setFocus();
  return false;
}

// The date comes first: if it is refused, the base checks don't run and the focus stays on the
// date.
bool TFormNotice::CheckBeforeSave() { return CheckDateOpen() && TChildFormAvto::CheckBeforeSave(); }

bool TFormNotice::DoOnBeforePageChange(QObject* Form) {
  // The notice's own fields only: the pages themselves are checked when the notice is saved.
  if (IsEditMode(Mode) && (!CheckDateOpen() || !CheckMandatoryInput())) return false;
  return TChildFormAvto::DoOnBeforePageChange(Form);
}

// Has the entries follow a new number or date of the notice. Only pages that already have a form
// are reached, and only those holding a TGridParProv with entries; a page not created yet or of
// another kind is passed over.
void TFormNotice::BringEntriesUpToDate() {
  for (int page : {PgSrcPrv, PgDstPrv}) {
    if (int(PageForms.size()) <= page) continue;
    auto* prv = qobject_cast<TGridParProv*>(PageForms[size_t(page)].data());
    if (prv && prv->HasEntries()) prv->UpdateEntriesFromDoc(false);
  }
}

void TFormNotice::GetLockComment(TFldsRec* Rec, QString& Text) {
  TFldRec* num = FieldOf(Rec, "NumReg");
  TFldRec* date = FieldOf(Rec, "DateReg");
  // A missing number or date leaves its place empty, and the wording around it stays.
  Text = QStringLiteral("Извещение № ") + (num ? num->GetAsString() : QString()) + QStringLiteral(" от ") +
         (date ? FormatDateTime(QStringLiteral("dd.mm.yyyy"), date->GetAsDateTime()) : QString());
}

// Decides whether this save counts as a change and then leaves the saving to the base. A notice
// opened and saved as it was gets StampChanges false, while one with an edited remark gets true.
// Added and copied notices count as changed, as does a save with no received copy to compare with.
bool TFormNotice::SaveRecord(int SaveMode, TFldsRec* Rec) {
  auto* rec = dynamic_cast<TLogRecCustom*>(Rec);
  if (rec) {
    bool changed = ModeIn(SaveMode, {actAdd, actCopy}) || !FReceived;
    if (!changed)
      for (TFldRec* f : rec->Fields()) {
        // The key and the two stamp columns are left out of the comparison, so a difference in
        // them alone is not taken for a user's edit.
        const QString name = f->FieldName();
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || name.compare(QLatin1String("UserID"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("ChgDate"), Qt::CaseInsensitive) == 0)
          continue;
        const TFldRec* old = FReceived->FindField(name);
        // Values are compared as text, which suits columns of different types. A column missing
        // from the received copy counts as a change.
        if (!old || old->GetAsString() != f->GetAsString()) {
          changed = true;
          break;
        }
      }
    rec->StampChanges = changed;
  }
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}
