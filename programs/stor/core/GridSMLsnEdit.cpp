/*
 * Lets the user correct proposed stock document lines in an in-memory table before they are handed
 * back. Execute asks the hook for acts, has TActMaterials build the rows, copies them into
 * MatTable and shows the window modally. The rows in FMaterials and the records in MatTable are
 * two copies of the same data: TableToRows and RowsToTable carry them across around each operation
 * on the rows. The document type decides which fields exist, which are shown and how sums are
 * formed, so SetDocType and SetDocument belong before Execute.
 */
#include "GridSMLsnEdit.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "GridStorCard.h"
#include "IAmbDBGrid.h"
#include "MTable.h"
#include "Prompter.h"
#include "StorDef.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

QString L(const char* S) { return QString::fromUtf8(S); }

// Describes one field of the table. Size 0 means the field is defined without a size; an empty
// Label marks keys and other values that are carried along but not shown.
struct TMatField {
  const char* Name;
  TFieldType Type;
  const char* Label;
  int Size;
};

// The rows' fields in their order; AccSrc and AccDst take the width of an account code.
const TMatField kFields[] = {
    {"KeyLsn", ftInteger, "", 0},        {"ActKeyLsn", ftInteger, "", 0},       {"ActHdrCode", ftInteger, "", 0},
    {"ActRegNum", ftString, "Акт", 20},  {"ActRegDate", ftDateTime, "От", 0},  {"ActName", ftString, "Номенклатура с акта", 255},
    {"CardSrc", ftInteger, "", 0},       {"NomSrc", ftInteger, "", 0},          {"NomSrcName", ftString, "Карточка", 70},
    {"PacSrc", ftInteger, "", 0},        {"CPacSrc", ftFloat, "Кол-во вх.", 0}, {"PacSrcName", ftString, "Ед.изм.вх.", 20},
    {"EdpSrc", ftFloat, "Коэф.ед.изм.вх.", 0}, {"CostSrc", ftCurrency, "Цена вх.", 0}, {"SumSrc", ftCurrency, "Сумма вх.", 0},
    {"CardDst", ftInteger, "", 0},       {"NomDst", ftInteger, "", 0},          {"PacDst", ftInteger, "", 0},
    {"CntPac", ftFloat, "Кол-во", 0},    {"PacDstName", ftString, "Ед.изм.", 20}, {"EdpDst", ftFloat, "Коэф.ед.изм.", 0},
    {"CostDst", ftCurrency, "Цена", 0},  {"SumDst", ftCurrency, "Сумма", 0},    {"AccSrc", ftString, "Кредит", 30},
    {"AccSrcName", ftString, "Кредит", 100}, {"AccDst", ftString, "Дебет", 30}, {"AccDstName", ftString, "Дебет", 100},
    {"Oper", ftInteger, "", 0},          {"OperName", ftString, "Шбл.проводок", 30}, {"Units", ftFloat, "", 0},
};

// These fields refuse user input. Code that has to write them lifts the flag first and puts it
// back, as RecalcSums and RowsToTable do.
const QStringList kReadOnly = {QStringLiteral("PacSrcName"), QStringLiteral("AccSrcName"), QStringLiteral("CostSrc"),
                               QStringLiteral("ActName"),    QStringLiteral("ActRegNum"),  QStringLiteral("ActRegDate"),
                               QStringLiteral("SumSrc"),     QStringLiteral("SumDst"),     QStringLiteral("EdpSrc")};

Quantity Qty(TDataSet& Ds, const char* Name) { return Quantity::FromDouble(Ds.FieldByName(QLatin1String(Name))->AsFloat()); }

}  // namespace

TGridSMLsnEdit::TGridSMLsnEdit(QWidget* Parent) : TGridToolBar(Parent), MatTable(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("GridSMLsnEdit"));
  DesignCaption = L("Редактирование материалов по актам");
  setWindowTitle(DesignCaption);
  auto* bar = new QToolBar(PanelGrid);
  bar->setObjectName(QStringLiteral("pHeader"));
  bar->setMovable(false);
  LHeader = new QLabel(bar);
  LHeader->setObjectName(QStringLiteral("LHeader"));
  LHeader->setAlignment(Qt::AlignCenter);
  LHeader->setWordWrap(true);
  LHeader->setMinimumHeight(20);
  LHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(LHeader);
  PanelGrid->addToolBar(Qt::TopToolBarArea, bar);
  SetDataSet(MatTable.get());
  SetActions(MakeActionSet({actDelete}));
  CollectActions();
  // The rows are checked only when the window closes with mrOk; a cancel closes it without
  // checking them.
  OnCloseQuery = [this](TAmbForm*, bool& CanClose) {
    if (CanClose && ModalResult() == mrOk) CanClose = FormCloseQuery();
  };
  resize(980, 440);
}

// Members are destroyed before the base class, so the grid is detached from MatTable while the
// table still exists. The two handlers capture this and are dropped for the same reason.
TGridSMLsnEdit::~TGridSMLsnEdit() {
  SetDataSet(nullptr);
  MatTable->BeforeInsert = nullptr;
  MatTable->BeforePost = nullptr;
}

void TGridSMLsnEdit::SetDocType(int Code) {
  if (Code == FDocTypeCode) return;
  FDocTypeCode = Code;
  TStorSection* s = FindStorSection();
  FDocType = s ? const_cast<TStorDocType*>(s->DocDefs().FindDoc(Code)) : nullptr;
  // Field set and visibility depend on the type, so an open table is closed and its fields are
  // destroyed; the next MakeFields builds them anew.
  if (MatTable->Active()) {
    MatTable->Close();
    MatTable->FieldDefs().Clear();
    MatTable->DestroyFields();
  }
}

TActWriteOffType TGridSMLsnEdit::TypeFlags() const {
  TActWriteOffType t;
  // Without a document type the default flags are returned.
  if (!FDocType) return t;
  t.CDefSrc = FDocType->SrcCardDef();
  t.CntSrc = FDocType->CntSrcEditable();
  t.CostSrc = FDocType->CostSrcEditable();
  t.CostDst = FDocType->CostDstEditable();
  t.AccLstSrc = FDocType->AccLstSrc();
  t.AccLstDst = FDocType->AccLstDst();
  return t;
}

// Decides by the type's flags whether a field is a visible column. MakeFields, GetColumns and
// RecalcSums all ask here, so a sum that is not shown is not recalculated either.
bool TGridSMLsnEdit::Shown(const QString& F) const {
  const TActWriteOffType t = TypeFlags();
  static const QStringList always = {QStringLiteral("ActRegNum"), QStringLiteral("ActRegDate"), QStringLiteral("ActName"),
                                     QStringLiteral("NomSrcName"), QStringLiteral("CPacSrc"),   QStringLiteral("PacSrcName")};
  if (always.contains(F)) return F != QLatin1String("NomSrcName") || t.CDefSrc != 0;
  if (F == QLatin1String("CostSrc") || F == QLatin1String("SumSrc")) return t.CostSrc;
  if (F == QLatin1String("CntPac") || F == QLatin1String("PacDstName") || F == QLatin1String("EdpDst")) return t.CntSrc;
  if (F == QLatin1String("CostDst")) return t.CostDst;
  // The target sum appears with its own price, or when the source price is editable and the target
  // quantity is separate from the source quantity.
  if (F == QLatin1String("SumDst")) return t.CostDst || (t.CostSrc && t.CntSrc);
  if (F == QLatin1String("AccSrcName")) return t.AccLstSrc;
  if (F == QLatin1String("AccDstName")) return t.AccLstDst;
  if (F == QLatin1String("OperName")) return t.AccLstSrc || t.AccLstDst;
  // Whatever is not named above, such as the key fields, stays hidden.
  return false;
}

// Defines the fields and opens the table once; while it is open a further call does nothing, so
// rows are kept.
void TGridSMLsnEdit::MakeFields() {
  if (MatTable->Active()) return;
  TFieldDefs& defs = MatTable->FieldDefs();
  const bool cards = TypeFlags().CDefSrc != 0;
  for (const TMatField& f : kFields) {
    // Without source cards this field is not created at all, which is why the text helpers of
    // RowsToTable and TableToRows look it up with FindField.
    if (!cards && QLatin1String(f.Name) == QLatin1String("NomSrcName")) continue;
    if (f.Size > 0) defs.Add(QLatin1String(f.Name), f.Type, f.Size);
    else defs.Add(QLatin1String(f.Name), f.Type);
  }
  MatTable->Open();
  for (const TMatField& f : kFields) {
    TField* fld = MatTable->FindField(QLatin1String(f.Name));
    if (!fld) continue;
    fld->SetDisplayLabel(QString::fromUtf8(f.Label));
    fld->SetVisible(Shown(fld->FieldName()));
    // The third section of a format is for zero: a zero price or sum shows as 0, a zero quantity
    // as blank.
    if (f.Type == ftCurrency) fld->SetDisplayFormat(QStringLiteral("###0.##;;0"));
    if (f.Type == ftFloat) fld->SetDisplayFormat(QStringLiteral("###0.###;; "));
    fld->SetReadOnly(kReadOnly.contains(fld->FieldName()));
  }
  // Rows can be added by hand only when the window has actAdd; EAbort cancels the insert. Filling
  // from the materials sets FFilling and passes.
  MatTable->BeforeInsert = [this](TDataSet&) {
    if (!FFilling && !Actions.test(actAdd)) throw EAbort();
  };
  // Sums follow the user's edits on posting. While FFilling is set they are left as TActMaterials
  // gave them.
  MatTable->BeforePost = [this](TDataSet& Ds) {
    if (!FFilling) RecalcSums(Ds);
  };
}

void TGridSMLsnEdit::RecalcSums(TDataSet& Ds) {
  const TActWriteOffType t = TypeFlags();
  const auto set = [&Ds](const char* Name, Currency V) {
    TField* f = Ds.FieldByName(QLatin1String(Name));
    // The sum fields are read-only for the user, so the flag is lifted for this one write and then
    // restored to what it was.
    const bool ro = f->ReadOnly();
    f->SetReadOnly(false);
    f->SetAsCurrency(V);
    f->SetReadOnly(ro);
  };
  const Currency costSrc = Ds.FieldByName(QStringLiteral("CostSrc"))->AsCurrency();
  const Currency costDst = Ds.FieldByName(QStringLiteral("CostDst"))->AsCurrency();
  const auto product = [](Currency P, Quantity Q) {
    // The product of two raw values carries both scales; dividing by Quantity::Scale leaves a raw
    // Currency, so 12.50 times 3 gives 37.50. The 128-bit product keeps large values from
    // overflowing before the division, and halves round away from zero.
    return Currency::FromRaw(amb::DivRound(static_cast<__int128>(P.Raw()) * Q.Raw(), Quantity::Scale, TRoundMode::HalfAway));
  };
  if (Shown(QStringLiteral("SumSrc"))) {
    // The source price comes first and the target price stands in when the source price is not
    // editable; with neither, the sum is zero.
    const Currency p = t.CostSrc ? costSrc : t.CostDst ? costDst : Currency();
    set("SumSrc", product(p, Qty(Ds, "CPacSrc")));
  }
  if (Shown(QStringLiteral("SumDst"))) {
    // Here the target price comes first. The quantity is CntPac only when the type has a separate
    // target quantity, otherwise it is CPacSrc.
    const Currency p = t.CostDst ? costDst : t.CostSrc ? costSrc : Currency();
    set("SumDst", product(p, t.CntSrc ? Qty(Ds, "CntPac") : Qty(Ds, "CPacSrc")));
  }
}

// Rebuilds the whole table from FMaterials and ends on the first record; a caller that needs
// another row has to move there afterwards.
void TGridSMLsnEdit::RowsToTable() {
  FFilling = true;
  // The guard clears FFilling on every way out, including an exception; a flag left set would
  // switch off the insert check and the recalculation.
  struct TGuard {
    bool& F;
    ~TGuard() { F = false; }
  } guard{FFilling};
  for (int i = 0; i < MatTable->FieldCount(); ++i) MatTable->Fields(i)->SetReadOnly(false);
  MatTable->DeleteAllRecords();
  for (const TActMaterialRow& r : FMaterials->Rows()) {
    MatTable->Append();
    const auto i = [this](const char* N, int V) { MatTable->FieldByName(QLatin1String(N))->SetAsInteger(V); };
    const auto s = [this](const char* N, const QString& V) {
      if (TField* f = MatTable->FindField(QLatin1String(N))) f->SetAsString(V);
    };
    const auto q = [this](const char* N, Quantity V) { MatTable->FieldByName(QLatin1String(N))->SetAsFloat(V.ToDouble()); };
    const auto c = [this](const char* N, Currency V) { MatTable->FieldByName(QLatin1String(N))->SetAsCurrency(V); };
    i("KeyLsn", r.KeyLsn), i("ActKeyLsn", r.ActKeyLsn), i("ActHdrCode", r.ActHdrCode), s("ActRegNum", r.ActRegNum);
    MatTable->FieldByName(QStringLiteral("ActRegDate"))->SetAsDateTime(r.ActRegDate);
    s("ActName", r.ActName), i("CardSrc", r.CardSrc), i("NomSrc", r.NomSrc), s("NomSrcName", r.NomSrcName), i("PacSrc", r.PacSrc);
    q("CPacSrc", r.CPacSrc), s("PacSrcName", r.PacSrcName), q("EdpSrc", r.EdpSrc), c("CostSrc", r.CostSrc), c("SumSrc", r.SumSrc);
    i("CardDst", r.CardDst), i("NomDst", r.NomDst), i("PacDst", r.PacDst), q("CntPac", r.CntPac), s("PacDstName", r.PacDstName);
    // Both name columns are filled with the account code itself.
    q("EdpDst", r.EdpDst), c("CostDst", r.CostDst), c("SumDst", r.SumDst), s("AccSrc", r.AccSrc), s("AccSrcName", r.AccSrc);
    s("AccDst", r.AccDst), s("AccDstName", r.AccDst), i("Oper", r.Oper), q("Units", r.Units);
    MatTable->Post();
  }
  for (const TMatField& f : kFields)
    if (TField* fld = MatTable->FindField(QLatin1String(f.Name))) fld->SetReadOnly(kReadOnly.contains(fld->FieldName()));
  MatTable->First();
}

// Replaces the rows in FMaterials with the records of the table. The walk leaves the cursor at the
// end, so a caller that needs the current row has to note it first.
void TGridSMLsnEdit::TableToRows() {
  std::vector<TActMaterialRow>& rows = FMaterials->Rows();
  rows.clear();
  for (MatTable->First(); !MatTable->Eof(); MatTable->Next()) {
    TActMaterialRow r;
    TDataSet& d = *MatTable;
    const auto i = [&d](const char* N) { return d.FieldByName(QLatin1String(N))->AsInteger(); };
    const auto s = [&d](const char* N) {
      TField* f = d.FindField(QLatin1String(N));
      return f ? f->AsString() : QString();
    };
    const auto c = [&d](const char* N) { return d.FieldByName(QLatin1String(N))->AsCurrency(); };
    r.KeyLsn = i("KeyLsn"), r.ActKeyLsn = i("ActKeyLsn"), r.ActHdrCode = i("ActHdrCode"), r.ActRegNum = s("ActRegNum");
    r.ActRegDate = d.FieldByName(QStringLiteral("ActRegDate"))->AsDateTime();
    r.ActName = s("ActName"), r.CardSrc = i("CardSrc"), r.NomSrc = i("NomSrc"), r.NomSrcName = s("NomSrcName"), r.PacSrc = i("PacSrc");
    r.CPacSrc = Qty(d, "CPacSrc"), r.PacSrcName = s("PacSrcName"), r.EdpSrc = Qty(d, "EdpSrc"), r.CostSrc = c("CostSrc");
    r.SumSrc = c("SumSrc"), r.CardDst = i("CardDst"), r.NomDst = i("NomDst"), r.PacDst = i("PacDst"), r.CntPac = Qty(d, "CntPac");
    r.PacDstName = s("PacDstName"), r.EdpDst = Qty(d, "EdpDst"), r.CostDst = c("CostDst"), r.SumDst = c("SumDst");
    r.AccSrc = s("AccSrc"), r.AccDst = s("AccDst"), r.Oper = i("Oper"), r.Units = Qty(d, "Units");
    rows.push_back(r);
  }
}

bool TGridSMLsnEdit::SelectActs() {
  // The old choice is dropped before the hook runs, so after a cancel no act keys remain. Choosing
  // no act counts as a cancel.
  FActKeys.clear();
  FNomCond.clear();
  if (!StorActHooks::SelectActs) return false;
  if (!StorActHooks::SelectActs(this, FActKeys, FNomCond)) return false;
  return !FActKeys.empty();
}

void TGridSMLsnEdit::FillActMaterials() {
  // The table has to be open before RowsToTable appends to it, and the act keys and condition have
  // to be set before the rows are built.
  MakeFields();
  FMaterials = std::make_unique<TActMaterials>(TypeFlags(), FDoc);
  FMaterials->ActKeys = FActKeys;
  FMaterials->NomCond = FNomCond;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  FMaterials->FillActMaterials(&q);
  RowsToTable();
}

int TGridSMLsnEdit::Execute() {
  // The window becomes editable if its actions include add, change, delete or copy.
  const bool editing = Actions.test(actAdd) || Actions.test(actChange) || Actions.test(actDelete) || Actions.test(actCopy);
  if (!SelectActs()) return 0;
  setWindowTitle(DesignCaption);
  FillActMaterials();
  if (editing) {
    if (IAmbDBGrid* g = GetGridIntf()) g->SetAllowEdit(true);
    GridEdit = true;
  }
  return ShowModal() == mrOk ? 1 : 0;
}

// Picks a card for the current row and applies it. Nothing happens before the filling, on an empty
// table or when the type uses no source cards. RunCardChooser, when set, takes the place of the
// card list.
void TGridSMLsnEdit::ChooseCardForRow() {
  if (!FMaterials || MatTable->IsEmpty() || TypeFlags().CDefSrc == 0) return;
  int key = 0;
  if (RunCardChooser) {
    key = RunCardChooser(this);
  } else {
    auto* cards = new TGridStorCard(this);
    cards->setWindowFlag(Qt::Window, true);
    // The card type goes first: SetCardType rebuilds the filter, which would discard the two
    // limits set below.
    cards->SetCardType(TypeFlags().CDefSrc);
    TActionSet a = cards->Actions;
    a.set(actSelect);
    cards->SetActions(a);
    cards->SetRspFilter(FDoc.RspSrc);
    cards->SetSklFilter(FDoc.SklSrc);
    Variant v;
    if (cards->ExecuteSelect(v)) key = v.ToInt();
    cards->deleteLater();
  }
  if (key != 0) ApplyCardToRow(key);
}

void TGridSMLsnEdit::ApplyCardToRow(int CardKey) {
  // The row number is taken before TableToRows moves the cursor. On the third record RecNo is 3
  // and row is 2; RowsToTable returns to the first record, and moving by 2 lands on the third
  // again.
  const int row = MatTable->RecNo() - 1;
  TableToRows();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  FMaterials->ApplyCardToRow(&q, row, CardKey);
  RowsToTable();
  MatTable->MoveBy(row);
}

bool TGridSMLsnEdit::FormCloseQuery() {
  if (!FMaterials) return true;
  // An edit still in progress is posted first, so that its values and recalculated sums take part
  // in the check.
  if (MatTable->State() != dsBrowse) MatTable->Post();
  TableToRows();
  QString message;
  int bad = -1;
  const bool ok = FMaterials->CheckRows(message, bad);
  RowsToTable();
  if (ok) return true;
  // RowsToTable has just gone to the first record, so bad serves directly as the offset to the
  // rejected row.
  MatTable->MoveBy(bad);
  if (IAmbDBGrid* g = GetGridIntf()) g->SetSelectedField(MatTable->FieldByName(QStringLiteral("AccDstName")));
  ShowMessage(message);
  return false;
}

void TGridSMLsnEdit::GetColumns(QStringList& List) {
  List.clear();
  // "Карточка" stands right before "Номенклатура с акта".
  static const char* order[] = {"ActRegNum", "ActRegDate", "NomSrcName", "ActName",  "CPacSrc",    "PacSrcName", "CostSrc",
                                "SumSrc",    "CntPac",     "PacDstName", "EdpDst",   "CostDst",    "SumDst",     "AccSrcName",
                                "AccDstName", "OperName"};
  for (const char* n : order) {
    const QString name = QLatin1String(n);
    if (!Shown(name)) continue;
    for (const TMatField& f : kFields)
      if (name == QLatin1String(f.Name)) {
        // Text columns get a quarter of the field size, held between 8 and 30: size 20 gives 8, 70
        // gives 17 and 255 gives 30. Other types get 8.
        const int w = f.Type == ftString ? std::min(30, std::max(8, f.Size / 4)) : 8;
        List << QString::fromUtf8(f.Label) + QLatin1Char(';') + name + QLatin1Char(';') + QString::number(w);
      }
  }
}

// Switching off does nothing, so the corrected rows survive an off-and-on pair.
void TGridSMLsnEdit::SetQueryActive(bool Active) {
  // The proposal is the data; nothing is read again.
  if (Active) MakeFields();
}
