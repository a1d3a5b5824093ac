/*
 * Shows the blocks of a bill for payment and their lines as one flat list, and edits a row in the
 * window that fits its kind. An action goes through RunActionAndLocate: it is turned into a mode
 * and a row kind, the kind's record is cleared and filled or read, the bill is saved, and the
 * window is shown on that record. The windows work out a line's own sum as its inputs change.
 * Block sums come back from the database, so a confirmed line action ends with TouchBlock before
 * the list is reopened.
 */
#include "BfpContent.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BfpRecords.h"
#include "BilFormControls.h"
#include "BillKinds.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DecimalFactor.h"
#include "FeeRef.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldLabel.h"
#include "FldRec.h"
#include "Nomenclature.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "Tax.h"
#include "TempTableBuild.h"
#include "WindowActions.h"

#include <QtCore/QLocale>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// Passed to the base grid's constructor; BuildQuery below reads the bill's tables directly and
// does not use this name.
const QString kTemp = QStringLiteral("tmp_tblbfp");

// No data set, no such field and NULL all read as 0, so callers can treat 0 as "no key".
int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

int RecInt(TFldsRec* Rec, const char* Field) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// A record without the field is left as it is, with no error.
void SetInt(TFldsRec* Rec, const char* Field, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Field)) : nullptr) f->SetAsInteger(Value);
}

// Fills the whole row, columns 0 to 3, as the name label spans two. The label's object name is
// derived from the edit's: "ECodeNom" gives "ECodeNomName". Without Ref the lookup is placed but
// not bound to a reference.
TAmbFldRefLookup* MakeLookup(QWidget* Parent, QGridLayout* G, int Row, const char* Name, const QString& Field, const QString& Caption,
                             TCustomRef* Ref) {
  auto* label = new QLabel(Caption, Parent);
  auto* edit = new TAmbFldRefLookup(Parent);
  edit->setObjectName(QLatin1String(Name));
  edit->SetFieldName(Field);
  edit->setFixedWidth(110);
  auto* name = new TAmbLabel(Parent);
  name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(220);
  edit->SetDisplayControl(name);
  G->addWidget(label, Row, 0);
  G->addWidget(edit, Row, 1);
  G->addWidget(name, Row, 2, 1, 2);
  if (Ref) edit->SetupForRef(Ref, edit->width(), label, true, 4);
  return edit;
}

// Takes two grid columns, Col and Col + 1, so two edits fit side by side: the quantity starts at
// column 0 and the price at column 2.
TFldEdit* MakeEdit(QWidget* Parent, QGridLayout* G, int Row, int Col, const char* Name, const char* Field, const QString& Caption,
                   bool ReadOnly = false) {
  auto* label = new QLabel(Caption, Parent);
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setFixedWidth(120);
  e->SetLabelControl(label);
  if (ReadOnly) e->setReadOnly(true);
  G->addWidget(label, Row, Col);
  G->addWidget(e, Row, Col + 1);
  return e;
}

// NULL counts as zero money, so a comparison with Currency() cannot tell an empty sum from a zero
// one.
Currency MoneyOf(TFldsRec* Rec, const char* Field) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

}  // namespace

// ---- content list ----

TGridBfpList::TGridBfpList(QWidget* Parent)
    : TGridBillContent(kTemp, QStringLiteral("RecType"), QStringLiteral("RecCode"), QStringLiteral("Cnt"), Parent) {}

TGridBfpList::~TGridBfpList() = default;

// The middle part of each entry is a field name and must match an alias in the first SELECT of
// BuildQuery.
void TGridBfpList::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Шифр;Shifr;10") << QStringLiteral("Наименование;Name;26") << QStringLiteral("ЕИ;EdIzm;4")
       << QStringLiteral("Кол-во;Cnt;12") << QStringLiteral("О;Oper;3") << QStringLiteral("Цена;Cost;10") << QStringLiteral("Сумма;SumAll;12");
}

// A UNION takes its column names from the first SELECT, and the typed NULLs there fix the types of
// columns that blocks do not have. Every branch must therefore keep the same 14 columns in the
// same order. A block's Father is its own key, so block 7 sorts as (7,100), followed by its
// materials (7,101), fees (7,102) and taxes (7,103). The LEFT JOINs keep a line in the list even
// when its reference entry is gone.
void TGridBfpList::BuildQuery() {
  TGridTools::BuildQuery();
  const QString k = SqlIntLiteral(BillKey());
  // One ordered query: each block, then its material, fee and tax lines, each group by code.
  qSelect->SQL().Assign({
      QStringLiteral("SELECT * FROM ("),
      QStringLiteral("SELECT 100 AS RecType,Blc.keyblc AS Father,Blc.keyblc AS RecCode,Blc.codetype AS CodeType,r.shifr AS Shifr,"
                     "r.name AS Name,NULL::INT AS EIcode,NULL::VARCHAR AS EdIzm,NULL::VARCHAR(1) AS Oper,NULL::NUMERIC(28,3) AS Cnt,"
                     "NULL::NUMERIC(19,4) AS Cost,Blc.sumall AS SumAll,Blc.sumnom AS SumNom,Blc.sumbase AS SumBase"),
      QStringLiteral("FROM bfpblock Blc LEFT JOIN reference r ON r.code=Blc.codetype WHERE Blc.keybill=") + k,
      QStringLiteral("UNION ALL"),
      QStringLiteral("SELECT 101,lsn.keyblc,lsn.keylsn,NULL,nom.shifr,nom.name,lsn.edizm,UnitSymbol(ei.StdName,ei.shifr),NULL,lsn.cnt,lsn.cost,lsn.sumall,NULL,NULL"),
      QStringLiteral("FROM bfplsn lsn LEFT JOIN nomenclature nom ON nom.keynom=lsn.codenom LEFT JOIN reference ei ON ei.code=lsn.edizm"),
      QStringLiteral("WHERE lsn.keybill=") + k,
      QStringLiteral("UNION ALL"),
      QStringLiteral("SELECT 102,lsf.keyblc,lsf.keylsf,NULL,fee.shifr,fee.name,NULL,NULL,lsf.operation,lsf.argument,NULL,lsf.sumall,NULL,NULL"),
      QStringLiteral("FROM bfplsf lsf LEFT JOIN fee fee ON fee.keyfee=lsf.codefee WHERE lsf.keybill=") + k,
      QStringLiteral("UNION ALL"),
      QStringLiteral("SELECT 103,lst.keyblc,lst.keylst,NULL,tax.shifr,tax.name,NULL,NULL,lst.operation,lst.argument,NULL,lst.sumall,NULL,NULL"),
      QStringLiteral("FROM bfplst lst LEFT JOIN tax tax ON tax.keytax=lst.codetax WHERE lst.keybill=") + k,
      QStringLiteral(") t ORDER BY Father,RecType,Shifr"),
  });
}

// An add action is itself the row type, so adding also works on an empty list. Action 102 gives
// the mode actAdd and type 102, while an edit on a tax row keeps its action as the mode and takes
// the type from the row.
void TGridBfpList::ResolveRowType(int Action, int& Mode, int& RowType) {
  if (IsAddKind(Action)) {
    Mode = actAdd;
    RowType = Action;
    return;
  }
  Mode = Action;
  RowType = CurrentKind();
}

// Records are made on first use and then reused, so they still hold the values of the previous
// action until the caller clears them. The grid owns the ones it makes; a BlockRec set from
// outside is only borrowed. An unknown type gives nullptr, which ends the action in
// RunActionAndLocate.
TFldsRec* TGridBfpList::GetRowRecord(int RowType) {
  const QString db = qSelect->DatabaseName();
  switch (RowType) {
    case kindBlock:
      if (!BlockRec) {
        if (!FOwnBlock) FOwnBlock = std::make_unique<TBfpBlcRec>(db);
        return FOwnBlock.get();
      }
      return BlockRec;
    case kindNom:
      if (!FLsn) FLsn = std::make_unique<TBfpLsnRec>(db);
      return FLsn.get();
    case kindFee:
      if (!FLsf) FLsf = std::make_unique<TBfpLsfRec>(db);
      return FLsf.get();
    case kindTax:
      if (!FLst) FLst = std::make_unique<TBfpLstRec>(db);
      return FLst.get();
    default:
      return nullptr;
  }
}

// Must know the same types as GetRowRecord, because RunActionAndLocate uses the window without a
// null check once it has a record. The caller owns the result; the grid is merely its Qt parent,
// and deleting a child first removes it from the parent.
TChildFormAvto* TGridBfpList::CreateRowForm(int RowType) {
  switch (RowType) {
    case kindBlock:
      return new TFormBfpBlc(this);
    case kindNom:
      return new TFormBfpLsn(this);
    case kindFee:
      return new TFormBfpLsf(this);
    case kindTax:
      return new TFormBfpLst(this);
    default:
      return nullptr;
  }
}

// Setting the key to itself changes no value but is still an UPDATE of the row, and that is what
// sets off the recalculation in the database.
void TGridBfpList::TouchBlock(int KeyBlc) {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("UPDATE bfpblock SET"), QStringLiteral("keyblc=keyblc"),
                            QStringLiteral("WHERE keyblc=") + SqlIntLiteral(KeyBlc)});
}

// Returns true only when the window was closed with OK. An unknown type, an unreadable row, a bill
// that could not be saved and a cancelled window all give false.
bool TGridBfpList::RunActionAndLocate(int Action) {
  TDataSet* ds = GetDataSet();
  const bool rows = ds && ds->Active() && HasRecords();
  int mode = 0, type = 0;
  ResolveRowType(Action, mode, type);
  // The cast of a null pointer is null too, so the one test below covers both an unknown type and
  // a record that cannot be read by key.
  auto* rec = dynamic_cast<TTableRec*>(GetRowRecord(type));
  if (!rec) return false;
  // Taken before the bill is saved and the window runs, so it stays the block of the row the
  // action began on. It is 0 when the list is empty.
  const int father = rows ? IntOf(ds, "Father") : 0;
  // The record is shared between actions; without this a new row would start with the values of
  // the last one.
  rec->ClearValues();
  if (mode == actAdd) {
    SetInt(rec, "keybill", BillKey());
    // A line joins the block of the row under the cursor.
    if (type != kindBlock) SetInt(rec, "keyblc", father);
  } else if (!rec->ReadByKey(Variant(IntOf(ds, "RecCode")))) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return false;
  }
  if (mode != actView) {
    // A row needs a stored bill to belong to, so the bill is written before the window opens.
    // Viewing writes nothing and skips this.
    if (!SaveMaster()) return false;
    // Asked for again because saving a new bill can give it its key, and the value set above would
    // then be out of date.
    if (mode == actAdd) SetInt(rec, "keybill", BillKey());
  }
  std::unique_ptr<TChildFormAvto> form(CreateRowForm(type));
  form->ListWindow = this;
  form->MasterRecord = MasterRecord;
  form->SetModeAndRecord(mode, rec);
  const bool ok = form->ShowModal() == mrOk;
  // The window goes before the list is reopened. Its record belongs to the grid or to the bill
  // window, so rec can still be read below.
  form.reset();
  if (!ok) return false;
  // An added line names its block in the record, as the window left it; for other modes the block
  // remembered from the row is used, which also works when the line has just been deleted.
  if (type != kindBlock) TouchBlock(mode == actAdd ? RecInt(rec, "keyblc") : father);
  // A deleted row has no key to go to, so locating and reopening are skipped.
  if (mode == actDelete) return true;
  const Variant key = Variant::Array({Variant(type), Variant(rec->FieldByName(rec->PrimaryFields())->GetAsInteger())});
  LocateKey(key);
  Reopen();
  return true;
}

// ---- block ----

TFormBfpBlc::TFormBfpBlc(QWidget* Parent) : TChildFormAvto(Parent) {
  DesignCaption = QStringLiteral("Блок");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(top);
  ECodeType = MakeLookup(top, g, 0, "ECodeType", QStringLiteral("CodeType"), QStringLiteral("Тип"), BillKindRef());
  ECodeType->Required = true;
  // The sums are labels, not edits: TBfpBlcRec marks these five fields as not written, so the type
  // is the one thing to enter here.
  NewBilSumLabel(g, "LSumAll", "SumAll", QStringLiteral("Общ.сумма"), 1, 0);
  NewBilSumLabel(g, "LSumBase", "SumBase", QStringLiteral("База"), 1, 2);
  NewBilSumLabel(g, "LSumNom", "SumNom", QStringLiteral("Номенклатура"), 2, 0);
  NewBilSumLabel(g, "LSumTax", "SumTax", QStringLiteral("Налоги"), 2, 2);
  NewBilSumLabel(g, "LSumFee", "SumFee", QStringLiteral("Начисления"), 3, 0);
  AddControl(top, 1);
  resize(520, 170);
}

// ---- material line ----

TFormBfpLsn::TFormBfpLsn(QWidget* Parent) : TChildFormAvto(Parent) {
  DesignCaption = QStringLiteral("Номенклатура");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(top);
  ECodeNom = MakeLookup(top, g, 0, "ECodeNom", QStringLiteral("codenom"), QStringLiteral("Номенклатура"), NomenclatureRef());
  ECodeNom->Required = true;
  EEdIzm = MakeLookup(top, g, 1, "EEdIzm", QStringLiteral("edizm"), QStringLiteral("Ед.измерения"), UnitRef());
  ECnt = MakeEdit(top, g, 2, 0, "ECnt", "cnt", QStringLiteral("Количество"));
  ECost = MakeEdit(top, g, 2, 2, "ECost", "cost", QStringLiteral("Цена"));
  // Read-only because ECostExit computes it from the quantity and the price.
  ESumAll = MakeEdit(top, g, 3, 0, "ESumAll", "sumall", QStringLiteral("Сумма"), true);
  g->setColumnStretch(3, 1);
  AddControl(top, 1);
  ECodeNom->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeNomUpdateRecord(); };
  ECnt->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECostExit(); };
  ECost->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECostExit(); };
  resize(560, 200);
}

// Sets the sum to price times quantity, rounded half to even at four decimals: 0.5 × 0.0005 =
// 0.00025 becomes 0.0002, and 0.5 × 0.0007 = 0.00035 becomes 0.0004. An empty quantity or price
// counts as zero and makes the sum zero.
void TFormBfpLsn::ECostExit() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  const TFldRec* cnt = rec->FindField(QStringLiteral("cnt"));
  const double q = cnt && !cnt->IsNull() ? cnt->GetAsFloat() : 0.0;
  rec->FieldByName(QStringLiteral("sumall"))->SetAsCurrency(MulByDecimal(MoneyOf(rec, "cost"), q, 4, TRoundMode::HalfEven));
  ESumAll->ShowFieldValue();
}

void TFormBfpLsn::BindControls() {
  // Prices and sums at money precision, not the display's two decimals.
  for (const char* name : {"cost", "sumall"})
    if (auto* f = dynamic_cast<TFldFloat*>(GetRecord() ? GetRecord()->FindField(QLatin1String(name)) : nullptr)) f->SetDecimals(4);
  TChildFormAvto::BindControls();
  // The stored code is the starting point, so posting it again unchanged does not count as a new
  // choice.
  FChosenNom = RecInt(GetRecord(), "codenom");
}

// Copies unit and price from the chosen item into the line. If the window opens on item 15 and the
// user types another price, a repeated post of 15 returns at the comparison and the typed price
// stays; choosing item 20 replaces it.
void TFormBfpLsn::ECodeNomUpdateRecord() {
  TFldsRec* rec = GetRecord();
  const int code = RecInt(rec, "codenom");
  if (code == FChosenNom) return;
  FChosenNom = code;
  TNomRefClass* ref = NomenclatureRef();
  // The new code is remembered even when the method stops here, so going from 15 to empty and back
  // to 15 copies the item's data again.
  if (code == 0 || !ref || !ref->ReadByCode(Variant(code))) return;
  const TFldsRec* nom = ref->Record();
  const TFldRec* unit = nom->FindField(QStringLiteral("codeizm"));
  // An item without a unit leaves the line's present unit alone.
  if (unit && !unit->IsNull() && unit->GetAsInteger() != 0) {
    SetInt(rec, "edizm", unit->GetAsInteger());
    EEdIzm->ShowFieldValue();
  }
  const TFldRec* cnt = rec->FindField(QStringLiteral("cnt"));
  // A line may hold a bare sum, say 500 with price 0 and quantity 0. Taking the item's price would
  // recompute it as price × 0 and lose the 500, so such a line receives the unit and nothing more.
  const bool lumpSum = MoneyOf(rec, "sumall") != Currency() && MoneyOf(rec, "cost") == Currency() && (!cnt || cnt->GetAsFloat() == 0);
  if (lumpSum) return;
  const TFldRec* cost = nom->FindField(QStringLiteral("cost"));
  // An item without a price sets zero, so the price of the item chosen before does not linger.
  rec->FieldByName(QStringLiteral("cost"))->SetAsCurrency(cost && !cost->IsNull() ? cost->GetAsCurrency() : Currency());
  ECost->ShowFieldValue();
  ECostExit();
}

// ---- fee and tax lines ----

TFormBfpLine::TFormBfpLine(QWidget* Parent, const QString& CodeField, const QString& Caption, bool OnBase)
    : TChildFormAvto(Parent), FCodeField(CodeField), FOnBase(OnBase) {
  DesignCaption = Caption;
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(top);
  // OnBase selects the reference here and the block sum in BaseSum, so the two must stay in step:
  // true means taxes, false means fees. The casts bring both arms of the conditional to one
  // pointer type.
  ECode = MakeLookup(top, g, 0, OnBase ? "ECodeTax" : "ECodeFee", CodeField, Caption,
                     OnBase ? static_cast<TCustomRef*>(TaxRef()) : static_cast<TCustomRef*>(FeeRef()));
  ECode->Required = true;
  EOperation = new TFldComboBox(top);
  EOperation->setObjectName(QStringLiteral("EOperation"));
  EOperation->SetFieldName(QStringLiteral("Operation"));
  EOperation->SetStyle(csDropDownList);
  // The first choice is a blank, which RecalcSum trims to an empty operation.
  EOperation->SetChoiceList({QStringLiteral(" "), QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("=")});
  EOperation->setFixedWidth(120);
  g->addWidget(new QLabel(QStringLiteral("Операция (*,/,%,=)"), top), 1, 0);
  g->addWidget(EOperation, 1, 1);
  EArgument = MakeEdit(top, g, 2, 0, "EArgument", "Argument", QStringLiteral("Аргумент"));
  ESumAll = MakeEdit(top, g, 3, 0, "ESumAll", "sumall", QStringLiteral("Сумма"), true);
  // A plain edit without a field name, since its value comes from the block and not from the
  // line's record; RecordChanged fills it.
  EBaseSum = new QLineEdit(top);
  EBaseSum->setObjectName(QStringLiteral("ESumBase"));
  EBaseSum->setReadOnly(true);
  EBaseSum->setFixedWidth(120);
  EBaseSum->setAlignment(Qt::AlignRight);
  g->addWidget(new QLabel(QStringLiteral("С суммы"), top), 4, 0);
  g->addWidget(EBaseSum, 4, 1);
  g->setColumnStretch(3, 1);
  AddControl(top, 1);
  ECode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeUpdateRecord(); };
  EOperation->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSum(); };
  EArgument->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSum(); };
  resize(520, 220);
}

// RecordChanged sets BlockRec. Asking for it earlier raises an error instead of quietly
// calculating from a zero base.
TBfpBlcRec* TFormBfpLine::GetBlockRec() {
  if (!BlockRec) throw EAmbError(QStringLiteral("Не определен BlcRec"));
  return BlockRec;
}

// A tax is taken from the block's SumBase and a fee from its SumNom; an empty sum counts as zero.
Currency TFormBfpLine::BaseSum() { return MoneyOf(GetBlockRec(), FOnBase ? "SumBase" : "SumNom"); }

// Reads the block of the line that has just been set. A BlockRec assigned from outside is used as
// it is; otherwise the window makes its own and keeps it for later records.
void TFormBfpLine::RecordChanged() {
  TChildFormAvto::RecordChanged();
  const int blc = RecInt(GetRecord(), "keyblc");
  if (!BlockRec) {
    if (!FOwnBlock) FOwnBlock = std::make_unique<TBfpBlcRec>(CurrentDatabaseName());
    BlockRec = FOwnBlock.get();
  }
  // Cleared first, so a line with no block gets a zero base and not the sums of the block read
  // before.
  BlockRec->ClearValues();
  if (blc != 0) BlockRec->ReadByKey(Variant(blc));
  // Rounded for display only: a base of 1234.5678 is shown as 1234.57, while RecalcSum works with
  // the full value. The C locale keeps the decimal point whatever the system settings are.
  EBaseSum->setText(QLocale::c().toString(BaseSum().ToDouble(), 'f', 2));
}

void TFormBfpLine::RecalcSum() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  const TFldRec* op = rec->FindField(QStringLiteral("Operation"));
  const TFldRec* arg = rec->FindField(QStringLiteral("Argument"));
  // A missing operation is passed as an empty string and a missing argument as 0.
  const Currency sum = ApplyOperation(op ? op->GetAsString().trimmed() : QString(), arg && !arg->IsNull() ? arg->GetAsFloat() : 0, BaseSum());
  rec->FieldByName(QStringLiteral("sumall"))->SetAsCurrency(sum);
  ESumAll->ShowFieldValue();
}

// Takes the operation and argument of the chosen fee or tax as defaults for the line, overwriting
// what was there, and then recomputes the sum.
void TFormBfpLine::ECodeUpdateRecord() {
  TFldsRec* rec = GetRecord();
  // The temporary Latin-1 copy lives until the end of this statement, so the pointer is valid
  // during the call but must not be stored.
  const int code = RecInt(rec, FCodeField.toLatin1().constData());
  TCustomRef* ref = FOnBase ? static_cast<TCustomRef*>(TaxRef()) : static_cast<TCustomRef*>(FeeRef());
  // Code 0 ends the method for a tax but is still looked up for a fee.
  if ((FOnBase && code == 0) || !ref || !ref->ReadByCode(Variant(code))) return;
  const TFldsRec* found = ref->Record();
  for (const char* name : {"Operation", "Argument"}) {
    const TFldRec* src = found->FindField(QLatin1String(name));
    TFldRec* dst = rec->FindField(QLatin1String(name));
    // Copied as text, so the field types in the reference and in the line need not be the same.
    if (src && dst) dst->SetAsString(src->GetAsString());
  }
  EOperation->SetRecord(rec);
  EArgument->ShowFieldValue();
  // The values were put straight into the record, so the sum has to be brought up to date here.
  RecalcSum();
}

TFormBfpLsf::TFormBfpLsf(QWidget* Parent) : TFormBfpLine(Parent, QStringLiteral("codefee"), QStringLiteral("Начисление"), false) {
  setObjectName(QStringLiteral("FormBfpLsf"));
}

TFormBfpLst::TFormBfpLst(QWidget* Parent) : TFormBfpLine(Parent, QStringLiteral("codetax"), QStringLiteral("Налог"), true) {
  setObjectName(QStringLiteral("FormBfpLst"));
}
