/*
 * Runs the window that edits one line of a stock document, drawn from a stock card or entered by
 * item. EditLine drives it: SetDocRec finds the document type, SetDocType shows the rows that type
 * uses, BindControls snapshots the card and quantity, and ApplyModeToControls locks what a card
 * supplies. While the user types, update handlers write into Record and keep prices and sums in
 * step. On saving, CheckBeforeSave fills hidden fields from visible ones, ValidateRecord judges
 * the quantity against the card's remainder, and SaveRecord stores the line and then its
 * attributes. The type must be set before the mode is applied.
 */
#include "FormStorLsn.h"
#include "GridLsnAct.h"

#include "AmbDatabase.h"
#include "AmbFldDBLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhCombos.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FormDataSet.h"
#include "GridStorCard.h"
#include "NewWidget.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "OfcRef.h"
#include "StorDef.h"
#include "StorDefAP.h"
#include "StorLsnRules.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// The constructor hands these numbers to SetSysNo, which ties a lookup editor to its reference.
constexpr int kBudgetRefNo = 31;
constexpr int kChartRefNo = 110;
constexpr int kUnitRefNo = 121;
constexpr int kNomRefNo = 5;
constexpr int kOperRefNo = 126;

// A missing record, a missing field and a null value all read as zero, so callers can't tell "not
// filled" from a real zero.
Quantity QtyOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? Quantity::FromDouble(f->GetAsFloat()) : Quantity();
}

Currency CurOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

// The setters skip a null record or an unknown field silently, so a misspelt field name shows up
// as a value that is not written, not as an error.
void SetQty(TFldsRec* Rec, const char* Name, Quantity Q) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetAsFloat(Q.ToDouble());
}

void SetCur(TFldsRec* Rec, const char* Name, Currency C) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetAsCurrency(C);
}

void SetInt(TFldsRec* Rec, const char* Name, int V) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetAsInteger(V);
}

// Copies through a Variant, so one helper serves keys, quantities and money alike. Nothing is
// written unless both fields exist.
void CopyField(TFldsRec* Rec, const char* Dst, const char* Src) {
  TFldRec* d = Rec ? Rec->FindField(QLatin1String(Dst)) : nullptr;
  const TFldRec* s = Rec ? Rec->FindField(QLatin1String(Src)) : nullptr;
  if (d && s) {
    Variant v;
    s->GetValue(v);
    d->SetValue(v);
  }
}

QString RestText(Quantity Q) { return FormatFloat(QStringLiteral("###0.0##"), Q.ToDouble()); }

}  // namespace

// Builds the editors for every document type at once; SetDocType later hides the rows the current
// type doesn't use. The editors are bound by field name here, while the record itself arrives
// later through SetRecord.
TFormStorLsn::TFormStorLsn(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormStorLsn"));
  DesignCaption = QStringLiteral("Номенклатура");
  setWindowTitle(DesignCaption);
  // A new line is written by "Сохранить": a line stored empty would make an empty card.
  NoModeCheck = true;
  PMain = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  // One row per source/destination pair: hiding one member gives the other the whole row.
  auto pairRow = [&]() {
    auto* row = new QWidget(PMain);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    v->addWidget(row);
    return h;
  };
  // Wraps an editor, its caption and an optional name display in one widget and registers it in
  // FCells. ShowRow hides that wrapper, so the caption goes with its editor, and the sum handlers
  // ask the same wrapper whether an editor is in use.
  auto cell = [&](QHBoxLayout* Row, QWidget* Editor, const QString& Caption, QWidget* Extra = nullptr) {
    auto* c = new QWidget(PMain);
    auto* h = new QHBoxLayout(c);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(Caption, c);
    label->setMinimumWidth(90);
    Editor->setParent(c);
    h->addWidget(label);
    h->addWidget(Editor);
    if (Extra) {
      Extra->setParent(c);
      h->addWidget(Extra, 1);
    } else {
      h->addStretch(1);
    }
    if (auto* e = dynamic_cast<TAmbEditCustom*>(Editor)) e->SetLabelControl(label);
    Row->addWidget(c, 1);
    FCells.insert(Editor, c);
  };
  // An empty Field leaves the editor unbound, so it has no record field to read or write.
  auto edit = [](const char* Name, const char* Field, int Width) {
    auto* e = new TFldEdit();
    e->setObjectName(QLatin1String(Name));
    if (*Field) e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(Width);
    return e;
  };
  auto lookup = [&](const char* Name, const char* Field, int Ref, int Width) {
    TAmbFldRefLookup* l = NewFldRefLookup(PMain, QLatin1String(Name), QLatin1String(Field), Width);
    l->SetSysNo(Ref);
    return l;
  };

  QHBoxLayout* r = pairRow();
  eCardSrc = new TAmbFldSqlLookup();
  eCardSrc->setObjectName(QStringLiteral("eCardSrc"));
  eCardSrc->setFixedWidth(100);
  eCardSrc->SetFieldName(QStringLiteral("CardSrc"));
  // The field holds the card key while the user sees the item code, so the text must not be
  // written to the field. ShowCardName supplies the visible text.
  eCardSrc->TextToField = false;
  eCardSrc->EditFieldName = QStringLiteral("NomShifr");
  eCardSrc->DropDownKeyName = QStringLiteral("KeyCard");
  eCardSrc->SetFiltered(true);
  // The list drops down from the keyboard; the button opens the card file.
  eCardSrc->DropDownOnButton = false;
  eCardSrc->OnButtonClick = [this](QObject*) { ChooseCard(); };
  eCardSrc->OnBeforeOpenDataSet = [this](QObject*) { eCardSrcBeforeOpenDataSet(); };
  eCardSrc->OnDisplayValue = [this](QObject*) { ShowCardName(); };
  lCardSrcName = new QLabel();
  lCardSrcName->setObjectName(QStringLiteral("lCardSrcName"));
  cell(r, eCardSrc, QStringLiteral("Наименование"), lCardSrcName);
  ENomSrc = lookup("ENomSrc", "NomSrc", kNomRefNo, 100);
  // This row and the card row above stand for the same thing: SetDocType shows one of the two,
  // depending on whether the type draws on cards.
  ENomSrc->Required = true;
  cell(r, ENomSrc, QStringLiteral("Наименование"), ENomSrc->DisplayControl());
  ENomDst = lookup("ENomDst", "NomDst", kNomRefNo, 100);
  cell(r, ENomDst, QStringLiteral("Новое наимен."), ENomDst->DisplayControl());
  r = pairRow();
  EPacSrc = lookup("EPacSrc", "PacSrc", kUnitRefNo, 60);
  cell(r, EPacSrc, QStringLiteral("Ед.изм."), EPacSrc->DisplayControl());
  EPacDst = lookup("EPacDst", "PacDst", kUnitRefNo, 60);
  cell(r, EPacDst, QStringLiteral("Ед.изм."), EPacDst->DisplayControl());
  r = pairRow();
  EAccSrc = lookup("EAccSrc", "AccSrc", kChartRefNo, 100);
  cell(r, EAccSrc, QStringLiteral("Кредит"), EAccSrc->DisplayControl());
  EAccDst = lookup("EAccDst", "AccDst", kChartRefNo, 100);
  cell(r, EAccDst, QStringLiteral("Дебет"), EAccDst->DisplayControl());
  r = pairRow();
  ECbc = edit("ECbc", "Cbc", 200);
  ECbc->SetButtonEditStyle(AmbBESCustom);
  // The code is picked by a dialog rather than typed, so the form has to be marked as modified by
  // hand once the choice succeeds.
  ECbc->OnButtonClick = [this](QObject*) {
    if (SelectCbcForEdit(ECbc, false)) SetModified(true);
  };
  cell(r, ECbc, QStringLiteral("Код бюдж.класс."));
  r = pairRow();
  ECostSrc = edit("ECostSrc", "CostSrc", 100);
  cell(r, ECostSrc, QStringLiteral("Цена вх."));
  ECostDst = edit("ECostDst", "CostDst", 100);
  cell(r, ECostDst, QStringLiteral("Цена"));
  r = pairRow();
  ECntSrc = edit("ECntSrc", "cpacsrc", 100);
  cell(r, ECntSrc, QStringLiteral("Количество"));
  ECntDst = edit("ECntDst", "cntpac", 100);
  cell(r, ECntDst, QStringLiteral("Количество"));
  r = pairRow();
  ESumSrc = edit("ESumSrc", "SumSrc", 100);
  cell(r, ESumSrc, QStringLiteral("Сумма вх."));
  ESumDst = edit("ESumDst", "SumDst", 100);
  cell(r, ESumDst, QStringLiteral("Сумма"));
  r = pairRow();
  OstCnt = new QLineEdit();
  OstCnt->setObjectName(QStringLiteral("OstCnt"));
  // The remainder is a plain line edit with no field behind it. ShowRest fills it, and it is
  // registered as a cell just so that it can be hidden with its caption.
  OstCnt->setEnabled(false);
  OstCnt->setFixedWidth(100);
  cell(r, OstCnt, QStringLiteral("Остаток"));
  EOper = lookup("EOper", "Oper", kOperRefNo, 80);
  cell(r, EOper, QStringLiteral("Шбл. проводок"), EOper->DisplayControl());
  r = pairRow();
  FldComm = edit("FldComm", "comm", 300);
  cell(r, FldComm, QStringLiteral("Комментарий"));
  CBPersNlg = new TFldCheckBox(PMain);
  CBPersNlg->setObjectName(QStringLiteral("CBPersNlg"));
  CBPersNlg->setText(QStringLiteral("Налоги отдельно"));
  CBPersNlg->SetFieldName(QStringLiteral("persnlg"));
  r->addWidget(CBPersNlg);
  r = pairRow();
  EBudCode = lookup("EBudCode", "BudCode", kBudgetRefNo, 60);
  EBudCode->Required = true;
  cell(r, EBudCode, QStringLiteral("Бюджет"), EBudCode->DisplayControl());
  EInvNum = edit("EInvNum", "InvNum", 120);
  cell(r, EInvNum, QStringLiteral("Инв. номер"));
  r = pairRow();
  EMesto = edit("EMesto", "Mesto", 300);
  cell(r, EMesto, QStringLiteral(" Местоположения"));
  v->addStretch(1);
  AddControl(PMain, 1);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  pgPrizn = NewNamed<QWidget>(PageControl1, QStringLiteral("pgPrizn"));
  auto* prizn = new QGridLayout(pgPrizn);
  // The two attribute editors have no field name because their values live in storapval, not in
  // the line. LoadAttrs and SaveAttrs carry them to and from the database.
  EOFSrc = NewFldRefLookup(pgPrizn, QStringLiteral("EOFSrc"), QString(), 80);
  EOFDst = NewFldRefLookup(pgPrizn, QStringLiteral("EOFDst"), QString(), 80);
  int at = 0;
  for (auto [caption, editor] : {std::pair{QStringLiteral("Источник"), EOFSrc}, std::pair{QStringLiteral("Приемник"), EOFDst}}) {
    editor->SetSysNo(kOfcRef);
    auto* label = new QLabel(caption, pgPrizn);
    editor->SetLabelControl(label);
    prizn->addWidget(label, at, 0);
    prizn->addWidget(editor, at, 1);
    prizn->addWidget(editor->DisplayControl(), at, 2);
    ++at;
  }
  prizn->setColumnStretch(2, 1);
  PageControl1->addTab(pgPrizn, QStringLiteral("Доп.признаки"));
  // The acts page is created just when acts are in use, so PgAct and GridAct may be null and have
  // to be tested before use.
  if (StorActsInUse()) {
    PgAct = NewNamed<QWidget>(PageControl1, QStringLiteral("PgAct"));
    auto* acts = new QVBoxLayout(PgAct);
    acts->setContentsMargins(0, 0, 0, 0);
    GridAct = new TGridLsnAct(PgAct);
    GridAct->setWindowFlags(Qt::Widget);
    GridAct->ByLine = true;
    acts->addWidget(GridAct);
    PageControl1->addTab(PgAct, QStringLiteral("Списано с актов"));
  }
  PageControl1->setVisible(false);
  AddControl(PageControl1);

  BtnAddNext = new QPushButton(QStringLiteral("Добавить еще"), PanelBtn);
  BtnAddNext->setObjectName(QStringLiteral("BtnAddNext"));
  BtnAddNext->setToolTip(QStringLiteral("Сохранить и добавить новую запись"));
  // Placed straight after the OK button. If the panel has no box layout, the button stays a child
  // of the panel without a managed position.
  if (auto* box = qobject_cast<QBoxLayout*>(PanelBtn->layout())) box->insertWidget(box->indexOf(BtnOk) + 1, BtnAddNext);
  connect(BtnAddNext, &QPushButton::clicked, this, [this] { BtnAddNextClick(); });
  // The clicked signal fires on user action but not on setChecked, so putting the tick back in
  // code after a cancelled question doesn't ask it again.
  connect(CBPersNlg, &QCheckBox::clicked, this, [this] { CBPersNlgClick(); });

  // A change of either quantity or of the input price leads to the same step: sums follow prices.
  // The output price adds a step of its own, and a typed output sum works the other way and yields
  // a price.
  const auto recalc = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSums(); };
  ECntSrc->OnUpdateRecord = recalc;
  ECntDst->OnUpdateRecord = recalc;
  ECostSrc->OnUpdateRecord = recalc;
  ECostDst->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECostDstUpdateRecord(); };
  ESumDst->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ESumDstUpdateRecord(); };
  eCardSrc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    // Only a card other than the one the line holds refills the line.
    const int card = FieldIntOf(Record, "CardSrc");
    if (card != 0 && card != FShownCard) FillFromCard(card);
  };
  // Choosing an item brings in its own unit of measure. A cleared item, or an item with no unit,
  // leaves the unit already in the line.
  ENomSrc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    const int nom = FieldIntOf(Record, "NomSrc");
    if (nom == 0) return;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT CodeIzm FROM Nomenclature WHERE keyNom=") + SqlIntLiteral(nom)});
    if (!q.Eof() && !q.Fields(0)->IsNull()) SetInt(Record, "PacSrc", q.Fields(0)->AsInteger());
    q.Close();
    EPacSrc->ShowFieldValue();
  };
  resize(760, 10);
}

// The editors are destroyed here, while the form's own members still exist. Left to the base
// destructor, they would outlive FCells and the other members that their handlers use.
TFormStorLsn::~TFormStorLsn() {
  delete PMain;
  PMain = nullptr;
}

TStorLsnRec* TFormStorLsn::Line() const { return dynamic_cast<TStorLsnRec*>(Record); }

// Throws when no type is set, for callers that can't work without one. TypeInt, CardBased and the
// cost helpers below treat a missing type as zero or false instead, so they can be called before
// the type is known.
TStorDocType* TFormStorLsn::DocType() const {
  if (!FType) throw EAmbError(QStringLiteral("Тип документа не определен"));
  return FType;
}

int TFormStorLsn::TypeInt(const char* Name) const { return FType ? FType->IntOf(QLatin1String(Name)) : 0; }
// True when the type names a card definition for its source side. This decides between the card
// and item rows and whether the input side is locked.
bool TFormStorLsn::CardBased() const { return FType && FType->SrcCardDef() != 0; }

// Reads how the source card file keeps its price. Zero also covers a missing section, type or card
// definition; the value 2 is the average-priced kind that unlocks the output sum.
int TFormStorLsn::SrcCostKind() const {
  TStorSection* s = FindStorSection();
  const TStorCardType* card = s && FType ? s->CardDefs().FindCard(FType->SrcCardDef()) : nullptr;
  return card ? card->IntOf(QStringLiteral("Cost")) : 0;
}

// True just for average-priced card files that also carry the ByCostDst flag. There the input side
// takes over the output price and sum; see ECostDstUpdateRecord.
bool TFormStorLsn::SrcByCostDst() const {
  TStorSection* s = FindStorSection();
  const TStorCardType* card = s && FType ? s->CardDefs().FindCard(FType->SrcCardDef()) : nullptr;
  return card && card->IntOf(QStringLiteral("Cost")) == 2 && card->Flag(QStringLiteral("ByCostDst"));
}

// Keeps a bare pointer to the document, which is read again when cards are filtered and attributes
// are saved, so the record must outlive the form's use of it. A null document or an unknown
// DefCode clears the type.
void TFormStorLsn::SetDocRec(TStorDocRec* Doc) {
  FDoc = Doc;
  TStorSection* s = FindStorSection();
  TStorDocType* type = s && Doc ? s->DocDefs().FindDoc(FieldIntOf(Doc, "DefCode")) : nullptr;
  SetDocType(type);
}

// Hides the whole cell when the editor has one, and otherwise the editor alone.
void TFormStorLsn::ShowRow(QWidget* Editor, bool Visible) {
  if (QWidget* c = FCells.value(Editor)) c->setVisible(Visible);
  else Editor->setVisible(Visible);
}

// Fits the window to one document type. A null type returns before the layout is touched, so the
// rows keep whatever visibility they had.
void TFormStorLsn::SetDocType(TStorDocType* Type) {
  FType = Type;
  if (!Type) return;
  const bool card = CardBased();
  ShowRow(eCardSrc, card);
  ShowRow(ENomSrc, !card);
  ShowRow(ENomDst, Type->NomEditable());
  // The output unit and output quantity go together: when the type doesn't let them differ from
  // the input, both are hidden and CheckBeforeSave copies them from the input side.
  ShowRow(EPacDst, Type->CntSrcEditable());
  ShowRow(EAccSrc, Type->AccLstSrc());
  ShowRow(EAccDst, Type->AccLstDst());
  ShowRow(ECbc, Type->AccLstAny());
  // Required follows visibility for these fields, so a row hidden for this type can't hold up
  // saving with a value the user has no way to enter.
  ECbc->Required = Type->AccLstAny();
  EAccSrc->Required = Type->AccLstSrc();
  EAccDst->Required = Type->AccLstDst();
  ENomDst->Required = Type->NomEditable();
  ShowRow(ECostSrc, Type->CostSrcEditable());
  ShowRow(ECostDst, Type->CostDstEditable());
  ShowRow(ECntDst, Type->CntSrcEditable());
  ShowRow(ESumSrc, Type->CostSrcEditable());
  ShowRow(ESumDst, Type->DstSumEditable());
  ShowRow(OstCnt, card);
  ShowRow(EOper, Type->AccLstAny());
  ShowRow(EMesto, Type->DstShowsLocations());
  SetSubType(Type->Key() != 0 ? QString::number(Type->Key()) : QString());
  // The first attribute definition decides both editors; side 1 is the source.
  PageControl1->setTabVisible(PageControl1->indexOf(pgPrizn), Type->ApDefCount() > 0);
  // The tab widget is worth showing for either page: attributes, which depend on the type, or
  // acts, which depend on the page having been created.
  PageControl1->setVisible(Type->ApDefCount() > 0 || PgAct);
  if (Type->ApDefCount() > 0) {
    const TStorApDef* def = Type->ApDef(0);
    for (auto [editor, side] : {std::pair{EOFSrc, 1}, std::pair{EOFDst, 0}}) {
      editor->SetSysNo(def->ApType());
      editor->Required = def->Required(side);
    }
  }
}

bool TFormStorLsn::AttrsShown() const { return FType && FType->ApDefCount() > 0; }

// Both editors are cleared first, so a side with no stored row doesn't keep the value of a line
// shown earlier. A line without a key has nothing stored yet and stops there.
void TFormStorLsn::LoadAttrs() {
  if (!AttrsShown()) return;
  EOFSrc->SetKeyValue(Variant(0));
  EOFDst->SetKeyValue(Variant(0));
  const int key = FieldIntOf(Record, "keylsn");
  if (key == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT a.aptype,a.apval,a.flgdir FROM storapval a"),
                           QStringLiteral("WHERE a.tbl_id = ") + SqlStrLiteral(kStorLsnTable) + QStringLiteral(" AND a.doc_id =") + SqlIntLiteral(key)});
  for (; !q.Eof(); q.Next()) {
    // In storage a non-zero flgdir means the destination. This is the reverse of the side number
    // used with TStorApDef, where 1 is the source.
    TAmbFldRefLookup* editor = q.Fields(2)->AsInteger() != 0 ? EOFDst : EOFSrc;
    // The reference is set before the key, because the key is a code within that reference. The
    // type stored with the value replaces the one SetDocType chose.
    editor->SetSysNo(q.Fields(0)->AsInteger());
    editor->SetKeyValue(Variant(q.Fields(1)->AsInteger()));
  }
  q.Close();
}

// Each side's value: quantity in base units, the unit price and the sum of that side.
bool TFormStorLsn::SaveAttrs() {
  // Nothing to store counts as success. The key check means the line itself must already be
  // stored, which is why SaveRecord calls this after the base save.
  if (!AttrsShown()) return true;
  const int key = FieldIntOf(Record, "keylsn");
  if (key == 0) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QString num = FDoc ? FieldTextOf(FDoc, "NumReg").trimmed() : QString();
  TDateTime date;
  if (TFldRec* f = FDoc ? FDoc->FindField(QStringLiteral("DateReg")) : nullptr) date = f->GetAsDateTime();
  bool ok = true;
  for (auto [editor, dir] : {std::pair{EOFSrc, 0}, std::pair{EOFDst, 1}}) {
    if (Mode == actDelete) {
      // The call stands before "&& ok" so that the second side is still handled after the first
      // one fails, while the failure stays in the result.
      ok = DeleteLineApVal(&q, key, dir) && ok;
      continue;
    }
    // A disabled editor is one the definition doesn't fill or the mode doesn't open, so its stored
    // value is left alone rather than deleted.
    if (!editor->isEnabled()) continue;
    const Variant v = editor->GetKeyValue();
    const int value = v.IsNull() ? 0 : v.ToInt();
    // Clearing an open editor means removing the attribute, so an empty value deletes the stored
    // row instead of writing a zero.
    if (value == 0) {
      ok = DeleteLineApVal(&q, key, dir) && ok;
      continue;
    }
    Quantity per = QtyOf(Record, dir == 0 ? "EdpSrc" : "EdpDst");
    // An unfilled pack size counts as one unit per pack. Without this the price division below
    // would divide by zero and the quantity would come out as zero.
    if (per.IsZero()) per = Quantity::FromInt(1);
    const Quantity packs = QtyOf(Record, dir == 0 ? "CPacSrc" : "CntPac");
    const Currency price = CurOf(Record, dir == 0 ? "CostSrc" : "CostDst");
    // Turns packs into base units: 3 packs of 12 at 120.00 a pack are stored as 36 units at 10.00.
    // The pack size is rebuilt as a Currency because the price is divided by a value of its own
    // type. The sum is taken as it stands, not recomputed from the rounded price.
    ok = WriteLineApVal(&q, key, dir, value, num, date, packs.Mul(per, TRoundMode::HalfAway),
                        price.Div(Currency::FromRaw(per.Raw() * 10), TRoundMode::HalfAway),
                        CurOf(Record, dir == 0 ? "SumSrc" : "SumDst"), FieldIntOf(Record, dir == 0 ? "NomSrc" : "NomDst")) &&
         ok;
  }
  return ok;
}

// The base class runs first, and the settings here then override it. Call this again after a
// change of type, since both the card rule and the attribute rule depend on FType.
void TFormStorLsn::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool e = IsEditMode(Mode);
  const bool card = CardBased();
  // A card supplies the input side.
  for (QWidget* w : {static_cast<QWidget*>(EPacSrc), static_cast<QWidget*>(ECbc), static_cast<QWidget*>(EAccSrc),
                     static_cast<QWidget*>(ECostSrc), static_cast<QWidget*>(ESumSrc)})
    SetControlEnabled(w, e && !card);
  for (QWidget* w : {static_cast<QWidget*>(eCardSrc), static_cast<QWidget*>(ENomSrc), static_cast<QWidget*>(ENomDst),
                     static_cast<QWidget*>(EPacDst), static_cast<QWidget*>(EAccDst), static_cast<QWidget*>(ECostDst),
                     static_cast<QWidget*>(ECntSrc), static_cast<QWidget*>(ECntDst), static_cast<QWidget*>(EOper)})
    SetControlEnabled(w, e);
  // The budget and the remainder are shown for information and stay locked in every mode.
  SetControlEnabled(EBudCode, false);
  SetControlEnabled(OstCnt, false);
  // The output sum is typed where no card fixes it, or on an average-priced card file.
  const bool sumTyped = !card || (SrcCostKind() == 2 && FCells.value(ECostDst) && !FCells.value(ECostDst)->isHidden() && e);
  // Read-only rather than disabled. On a card-based line the sum opens when the card file is
  // average-priced and the output price row is in use; without a card it opens in every editing
  // mode.
  ESumDst->setReadOnly(!(e && sumTyped));
  // The input sum is not typed: it comes from the card, from RecalcSums or from the average-price
  // rule.
  ESumSrc->setReadOnly(true);
  CBPersNlg->setVisible(WithTaxes);
  if (AttrsShown()) {
    const TStorApDef* def = FType->ApDef(0);
    SetControlEnabled(EOFSrc, e && def->Filled(1));
    SetControlEnabled(EOFDst, e && def->Filled(0));
  }
}

// The base class has to run first, because the second button copies the state it gives the OK
// button.
void TFormStorLsn::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  const bool adding = ModeIn(Mode, {actAdd, actCopy});
  BtnAddNext->setVisible(adding);
  BtnAddNext->setEnabled(adding && BtnOk->isEnabled());
  if (WithTaxes && Record && IsEditMode(Mode)) {
    // Separate taxes need an item and, where the type uses a source account, at least one of the
    // two accounts. Until then the tick box stays disabled.
    const bool ready = FieldIntOf(Record, "NomSrc") != 0 &&
                       (TypeInt("accsrc") == 0 || !(FieldTextOf(Record, "AccSrc") + FieldTextOf(Record, "AccDst")).trimmed().isEmpty());
    CBPersNlg->setEnabled(ready);
  }
}

// Takes the starting point that later checks compare with: the card, quantity and remainder as
// they were on opening, and the reference quantity, price and sum for average pricing. It has to
// run for each record shown, or a line would be judged by the figures of the previous one.
void TFormStorLsn::BindControls() {
  TChildFormAvto::BindControls();
  FOpenCard = FieldIntOf(Record, "CardSrc");
  FOpenQty = QtyOf(Record, "CPacSrc");
  FRefQty = FOpenQty;
  FRefPrice = CurOf(Record, "CostSrc");
  FRefSum = CurOf(Record, "SumSrc");
  // Stays zero when the line has no card or the card row is gone.
  FOpenRest = Quantity();
  if (FOpenCard != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT CntPac FROM storcard WHERE KeyCard=") + SqlIntLiteral(FOpenCard)});
    if (!q.Eof() && !q.Fields(0)->IsNull()) FOpenRest = Quantity::FromDouble(q.Fields(0)->AsFloat());
    q.Close();
  }
  FCardRest = FOpenRest;
  ShowRest(FOpenRest);
  // Set to the line's own card, so an update event that brings the same card back doesn't refill
  // the line and wipe out its stored quantities and prices.
  FShownCard = FOpenCard;
  // The cast is unchecked: a non-null Record must be a TTableRec.
  eCardSrc->SetLookupDatabaseName(Record ? static_cast<TTableRec*>(Record)->DatabaseName() : CurrentDatabaseName());
  eCardSrc->SetKeyValue(Variant(FOpenCard));
  ShowCardName();
  LoadAttrs();
  if (GridAct) {
    GridAct->SetMasterRecord(Record);
    GridAct->Reopen();
  }
}

void TFormStorLsn::ShowRest(Quantity Rest) {
  FRest = Rest;
  OstCnt->setText(RestText(Rest));
}

// Shows the item's code and name for the card key. Both are cleared when there is no card, and
// both are empty when the card can't be found.
void TFormStorLsn::ShowCardName() {
  const Variant key = eCardSrc->GetKeyValue();
  const int card = key.IsNull() ? 0 : key.ToInt();
  if (card == 0) {
    eCardSrc->setText(QString());
    lCardSrcName->clear();
    return;
  }
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Card.KeyCard,Nom.Shifr,Nom.Name FROM storcard Card"),
                 QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.keynom=Card.NomCode"),
                 QStringLiteral("WHERE Card.KeyCard=") + SqlIntLiteral(card)});
  eCardSrc->setText(q.Eof() ? QString() : q.Fields(1)->AsString().trimmed());
  // The committed text is kept equal to the text just set, so the two don't differ through a
  // change made in code.
  eCardSrc->SetCommittedText(eCardSrc->text());
  lCardSrcName->setText(q.Eof() ? QString() : q.Fields(2)->AsString().trimmed());
  q.Close();
}

// Rebuilds the drop-down query before each opening, since the filters depend on the current line,
// the document and the typed text. Cards must match the document's person and warehouse exactly,
// and the remainder, rounded to three places, must be above zero: 0.0004 is left out.
void TFormStorLsn::eCardSrcBeforeOpenDataSet() {
  TStorSection* s = FindStorSection();
  const TStorCardType* def = s && FType ? s->CardDefs().FindCard(FType->SrcCardDef()) : nullptr;
  // Columns are offered just where the card definition uses them, so the list doesn't show a
  // warehouse or a price that such cards don't carry.
  auto uses = [def](const char* Column) { return def && def->IntOf(QLatin1String(Column)) != 0; };
  QStringList columns{QStringLiteral("NomShifr"), QStringLiteral("NomName"), QStringLiteral("CntPac"), QStringLiteral("PacName")};
  if (uses("RspCode")) columns << QStringLiteral("EmpName");
  if (uses("SklCode")) columns << QStringLiteral("SklName");
  if (uses("Account")) columns << QStringLiteral("Account");
  if (uses("Cost")) columns << QStringLiteral("Cost") << QStringLiteral("Summa");
  columns << QStringLiteral("RestDate");
  eCardSrc->DropDownFieldNames = columns.join(QLatin1Char(';'));
  QStringList where{QStringLiteral("Card.DefCode=") + SqlIntLiteral(FType ? FType->SrcCardDef() : 0)};
  // Zero means "not set" for the budget and the centre, and then no condition is added.
  if (const int bud = FieldIntOf(Record, "BudCode")) where << QStringLiteral("Card.BudCode=") + SqlIntLiteral(bud);
  if (const int reg = FieldIntOf(Record, "Reg")) where << QStringLiteral("Card.Reg=") + SqlIntLiteral(reg);
  where << QStringLiteral("Card.Plan_Id=") + SqlStrLiteral(CurrentPlanId());
  if (FDoc) {
    where << QStringLiteral("Card.RspCode=") + SqlIntLiteral(FieldIntOf(FDoc, "RspSrc"))
          << QStringLiteral("Card.SklCode=") + SqlIntLiteral(FieldIntOf(FDoc, "SklSrc"));
    // Accounts match by their beginning: a document account of 105 also accepts a card on 10531.
    // The escape keeps percent signs and underscores in the text from acting as wildcards.
    const QString acc = FieldTextOf(FDoc, "AccSrc").trimmed();
    where << QStringLiteral("(Card.Account=") + SqlStrLiteral(acc) + QStringLiteral(" OR Card.Account LIKE ") +
                 SqlStrLiteral(SqlLikeEscape(acc, TLikeMode::Literal) + QLatin1Char('%')) + QStringLiteral(" ESCAPE '\\')");
  }
  where << QStringLiteral("ROUND(Card.cnt,3)>0");
  // Typed text narrows the list by the start of the item code, not by the name.
  const QString typed = eCardSrc->FilterText().trimmed();
  if (!typed.isEmpty())
    where << QStringLiteral("Nom.Shifr LIKE ") + SqlStrLiteral(SqlLikeEscape(typed, TLikeMode::Literal) + QLatin1Char('%')) +
                 QStringLiteral(" ESCAPE '\\'");
  // The aliases here are the names used in DropDownFieldNames, EditFieldName and DropDownKeyName,
  // so renaming one means changing both places.
  eCardSrc->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Card.KeyCard,Card.DefCode,Card.place,"),
                          QStringLiteral("Card.edpac,Card.CntPac,Card.cnt,"), QStringLiteral("Card.CurSum Summa,"),
                          QStringLiteral("Card.restdate,"), QStringLiteral("Card.Cost,"),
                          QStringLiteral("Card.NomCode,Nom.Name NomName,Nom.Shifr NomShifr,Nom.EdIzm NomEdIzm,Nom.Classifier NomClass,"),
                          QStringLiteral("Card.RspCode,Emp.Name EmpName,"), QStringLiteral("Card.Account,"),
                          QStringLiteral("Card.SklCode,Skl.Name SklName,"), QStringLiteral("Card.PacCode,UnitSymbol(Pac.StdName,Pac.Name) PacName"),
                          QStringLiteral("FROM storcard Card"),
                          QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.keynom=Card.NomCode"),
                          QStringLiteral("LEFT OUTER JOIN AllRef Emp ON Emp.Code=Card.RspCode AND Emp.CodeSpr=3"),
                          QStringLiteral("LEFT OUTER JOIN Reference Skl ON Skl.Code=Card.SklCode"),
                          QStringLiteral("LEFT OUTER JOIN Reference Pac ON Pac.Code=Card.PacCode"),
                          QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")), QStringLiteral("ORDER BY Nom.Shifr,Nom.Name")});
}

// Refills the line from a card and proposes moving its whole remainder. A card with 5 packs of 12
// gives 5 in both pack counts and 60 in both base quantities. Quantities, prices and sums entered
// before are overwritten.
void TFormStorLsn::FillFromCard(int Card) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT NomCode,PacCode,EdPac,CntPac,Cost,CurSum,Account,Cbc,InvNum,Reg FROM storcard WHERE KeyCard=") +
                 SqlIntLiteral(Card)});
  // Thrown before the record is touched, so a card that has vanished leaves the line as it was.
  if (q.Eof()) {
    q.Close();
    throw EAmbError(QStringLiteral("Не могу прочитать запись"));
  }
  auto num = [&](int I) { return q.Fields(I)->IsNull() ? 0.0 : q.Fields(I)->AsFloat(); };
  const Quantity packs = Quantity::FromDouble(num(3));
  Quantity per = Quantity::FromDouble(num(2));
  if (per.IsZero()) per = Quantity::FromInt(1);
  const Currency cost = q.Fields(4)->IsNull() ? Currency() : q.Fields(4)->AsCurrency();
  const Currency sum = q.Fields(5)->IsNull() ? Currency() : q.Fields(5)->AsCurrency();
  SetInt(Record, "CardSrc", Card);
  SetInt(Record, "NomSrc", q.Fields(0)->AsInteger());
  SetInt(Record, "NomDst", q.Fields(0)->AsInteger());
  SetInt(Record, "PacSrc", q.Fields(1)->AsInteger());
  SetInt(Record, "PacDst", q.Fields(1)->AsInteger());
  SetQty(Record, "EdpSrc", per);
  SetQty(Record, "EdpDst", per);
  SetQty(Record, "CPacSrc", packs);
  SetQty(Record, "CntPac", packs);
  SetQty(Record, "CntSrc", packs.Mul(per, TRoundMode::HalfAway));
  SetQty(Record, "Cnt", packs.Mul(per, TRoundMode::HalfAway));
  SetCur(Record, "CostSrc", cost);
  SetCur(Record, "CostDst", cost);
  // The card's own sum is taken instead of price times quantity, so moving the whole remainder
  // also takes along any rounding difference held in the card.
  SetCur(Record, "SumSrc", sum);
  SetCur(Record, "SumDst", sum);
  if (TFldRec* f = Record->FindField(QStringLiteral("AccSrc"))) f->SetAsString(q.Fields(6)->AsString().trimmed());
  if (TFldRec* f = Record->FindField(QStringLiteral("Cbc"))) f->SetAsString(q.Fields(7)->AsString().trimmed());
  if (TFldRec* f = Record->FindField(QStringLiteral("InvNum"))) f->SetAsString(q.Fields(8)->AsString().trimmed());
  // A card without a centre leaves the line's centre unchanged.
  if (!q.Fields(9)->IsNull()) SetInt(Record, "Reg", q.Fields(9)->AsInteger());
  q.Close();
  // The chosen card becomes the new reference for average pricing and for the remainder check. The
  // FOpen fields are left alone, because they still describe the line as it was opened.
  FRefQty = packs;
  FRefPrice = cost;
  FRefSum = sum;
  FCardRest = packs;
  ShowRest(packs);
  // The values above went into the record behind the editors' backs, so each editor has to be told
  // to read its field again.
  for (TAmbEditCustom* e : {static_cast<TAmbEditCustom*>(ECostSrc), static_cast<TAmbEditCustom*>(ECostDst),
                            static_cast<TAmbEditCustom*>(ECntSrc), static_cast<TAmbEditCustom*>(ECntDst),
                            static_cast<TAmbEditCustom*>(ESumSrc), static_cast<TAmbEditCustom*>(ESumDst),
                            static_cast<TAmbEditCustom*>(EAccSrc), static_cast<TAmbEditCustom*>(ECbc),
                            static_cast<TAmbEditCustom*>(EPacSrc), static_cast<TAmbEditCustom*>(EPacDst),
                            static_cast<TAmbEditCustom*>(ENomDst), static_cast<TAmbEditCustom*>(EInvNum)})
    e->ShowFieldValue();
  // Recorded before the key goes into the editor, so an update event for this same card finds
  // nothing to refill.
  FShownCard = Card;
  eCardSrc->SetKeyValue(Variant(Card));
  ShowCardName();
}

// Opens the card file as a selector, narrowed to what the line and document allow. It does nothing
// outside the editing modes or for a type without a source side.
void TFormStorLsn::ChooseCard() {
  if (!Record || !FType || !FType->HasSrc() || !IsEditMode(Mode)) return;
  TGridStorCard list(nullptr);
  list.SetCardType(FType->SrcCardDef());
  list.SelectorForLine = true;
  AllowListSelect(list);
  list.BudCode = FieldIntOf(Record, "BudCode");
  const QString cbc = FieldTextOf(Record, "Cbc").trimmed();
  if (!cbc.isEmpty()) list.SetCbcFilter(cbc);
  // The person and warehouse filters are set just when the type uses them; otherwise a blank
  // document field would narrow the list for no reason.
  if (FDoc && TypeInt("rspsrc") != 0) list.SetRspFilter(FieldIntOf(FDoc, "RspSrc"));
  if (FDoc && TypeInt("sklsrc") != 0) list.SetSklFilter(FieldIntOf(FDoc, "SklSrc"));
  if (FDoc) list.SetAccountFilter(FieldTextOf(FDoc, "AccSrc").trimmed());
  // The line's centre is fixed: a card of another centre would move goods it does not hold.
  if (auto* cou = qobject_cast<TFltCou*>(list.FltCou)) {
    const int reg = FieldIntOf(Record, "Reg");
    if (reg != 0)
      for (int i = 0; i < cou->GetItemCount(); ++i) cou->SetItemChecked(cou->GetItem(i).Code, cou->GetItem(i).Code == reg);
    if (reg != 0) {
      // The filter is switched on and closed to the user, so the centre can't be widened inside
      // the selector.
      cou->SetIsOn(true);
      cou->CanRestored = false;
      cou->SetUsrEdit(false);
    }
  }
  if (const int card = FieldIntOf(Record, "CardSrc")) list.LocateKey(Variant(card));
  Variant key;
  if (!list.ExecuteSelect(key) || key.IsNull() || key.ToInt() == 0) return;
  // Unlike a change in the editor, choosing the same card again here does refill the line, which
  // resets its quantities and prices to those of the card.
  FillFromCard(key.ToInt());
  SetModified(true);
}

void TFormStorLsn::ShowSums() {
  for (TFldEdit* e : {ECostSrc, ECostDst, ESumSrc, ESumDst}) e->ShowFieldValue();
}

// Derives the sums from prices and quantities, for the sum rows that are in use. A hidden sum
// isn't touched here; CheckBeforeSave fills it where the type calls for that.
void TFormStorLsn::RecalcSums() {
  if (!Record || !FType) return;
  // Tests isHidden rather than isVisible, because isVisible is also false while the window itself
  // hasn't been shown yet.
  auto shown = [this](QWidget* W) { QWidget* c = FCells.value(W); return c && !c->isHidden(); };
  // Each sum prefers the price and quantity of its own side and falls back to the other. With the
  // output price shown but the output quantity hidden, SumDst uses CostDst and CPacSrc. If no
  // price or no quantity row is in use, the sum becomes zero.
  auto side = [&](bool InputFirst, const char* Target) {
    const char* price = nullptr;
    const char* qty = nullptr;
    if (InputFirst) {
      price = shown(ECostSrc) ? "CostSrc" : shown(ECostDst) ? "CostDst" : nullptr;
      qty = shown(ECntSrc) ? "CPacSrc" : shown(ECntDst) ? "CntPac" : nullptr;
    } else {
      price = shown(ECostDst) ? "CostDst" : shown(ECostSrc) ? "CostSrc" : nullptr;
      qty = shown(ECntDst) ? "CntPac" : shown(ECntSrc) ? "CPacSrc" : nullptr;
    }
    SetCur(Record, Target, price && qty ? StorLineSum(CurOf(Record, price), QtyOf(Record, qty)) : Currency());
  };
  if (shown(ESumSrc)) side(true, "SumSrc");
  if (shown(ESumDst)) side(false, "SumDst");
  ShowSums();
}

// Handles an output sum typed by hand. On an average-priced card the whole line is settled by
// ApplyStorAvgDstSum; elsewhere the sum is turned back into a price.
void TFormStorLsn::ESumDstUpdateRecord() {
  if (!Record || !FType) return;
  auto shown = [this](QWidget* W) { QWidget* c = FCells.value(W); return c && !c->isHidden(); };
  if (SrcCostKind() == 2 && shown(ESumSrc) && !ESumDst->isReadOnly() && CardBased()) {
    // The reference figures are those of the card or line as loaded, not the current fields, so
    // repeated edits start from the same base and don't build up rounding errors.
    TStorAvgDst l;
    l.CPacSrc = QtyOf(Record, "CPacSrc");
    l.RefQty = FRefQty;
    l.RefPrice = FRefPrice;
    l.RefSum = FRefSum;
    l.SumDst = CurOf(Record, "SumDst");
    l.ByCostDst = SrcByCostDst();
    ApplyStorAvgDstSum(l);
    // The sum is written back too, since the rule may return a value other than the one typed. The
    // input side changes just when the rule says it follows.
    SetCur(Record, "SumDst", l.SumDst);
    SetCur(Record, "CostDst", l.CostDst);
    if (l.SrcFollows) {
      SetCur(Record, "SumSrc", l.SumSrc);
      SetCur(Record, "CostSrc", l.CostSrc);
    }
    ShowSums();
    return;
  }
  // With an input sum in view, the price isn't worked back from the output sum.
  if (shown(ESumSrc) || !shown(ESumDst)) return;
  const char* price = shown(ECostDst) ? "CostDst" : "CostSrc";
  const Quantity qty = QtyOf(Record, shown(ECntDst) ? "CntPac" : "CPacSrc");
  // Without a quantity there is no price to derive, and the division below would be by zero.
  if (qty.IsZero()) return;
  const Currency sum = CurOf(Record, "SumDst");
  // Multiplies before dividing, in 128 bits, so a large sum doesn't overflow. A sum of 100.00 over
  // 3 gives 33.3333, stored as 33.333. RecalcSums isn't called afterwards, because 3 times 33.333
  // would replace the typed 100.00 with 99.999.
  const Currency p = Currency::FromRaw(amb::DivRound(static_cast<__int128>(sum.Raw()) * Quantity::Scale, qty.Raw(), TRoundMode::HalfAway));
  SetCur(Record, price, p.Round(3, TRoundMode::HalfAway));
  ShowSums();
}

// The sums are recalculated first, because the input side then copies the output sum. In the
// opposite order SumSrc would receive the sum of the previous price.
void TFormStorLsn::ECostDstUpdateRecord() {
  RecalcSums();
  if (CardBased() && SrcByCostDst()) {
    SetCur(Record, "SumSrc", CurOf(Record, "SumDst"));
    SetCur(Record, "CostSrc", CurOf(Record, "CostDst"));
    ShowSums();
  }
}

// Switches the line between its own taxes and the document's common ones, after asking. FInPersNlg
// blocks a second entry while the question is open.
void TFormStorLsn::CBPersNlgClick() {
  if (FInPersNlg || !Record) return;
  const bool ticked = CBPersNlg->isChecked();
  // The record already agrees with the tick, so there is nothing to ask.
  if (ticked == (FieldIntOf(Record, "persnlg") != 0)) return;
  FInPersNlg = true;
  const int answer = AppMessageBox(ticked ? QStringLiteral("Налоги по позиции будут считаться отдельно. Удалить общие налоги?")
                                          : QStringLiteral("Будут проставлены общие по документу налоги."),
                                   QString(), MB_YESNOCANCEL | MB_ICONQUESTION);
  // When ticking, "No" is a real answer: separate taxes, but the common ones stay. When unticking,
  // "No" means the same as cancel. A refusal puts the tick back and leaves the record alone.
  if (answer == IDCANCEL || answer == 0 || (!ticked && answer == IDNO)) {
    CBPersNlg->setChecked(!ticked);
    FInPersNlg = false;
    return;
  }
  SetInt(Record, "persnlg", ticked ? 1 : 0);
  // The line is stored first and its taxes are applied just if that worked. The argument is true
  // after "Yes", which when ticking means deleting the common taxes.
  if (SaveFromPage())
    if (TStorLsnRec* line = Line()) line->ApplyLineTaxes(answer == IDYES);
  SetModified(true);
  FInPersNlg = false;
}

// Saves by way of the OK button, so the same checks apply. EditLine reads the flag once the window
// has closed and then opens the next line.
void TFormStorLsn::BtnAddNextClick() {
  AddNext = true;
  BtnOk->click();
}

// Completes the record before it is written: what the type hides is copied from the side the user
// could fill. With a single quantity row, 5 packs entered as input become 5 packs of output. The
// posted sum is set last, since it reads the sums copied just before it.
bool TFormStorLsn::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!ModeIn(Mode, {actAdd, actChange, actCopy}) || !Record || !FType) return true;
  if (WithTaxes) SetInt(Record, "persnlg", CBPersNlg->isChecked() ? 1 : 0);
  if (!FType->NomEditable()) CopyField(Record, "NomDst", "NomSrc");
  if (!FType->CntSrcEditable()) {
    CopyField(Record, "PacDst", "PacSrc");
    CopyField(Record, "EdpDst", "EdpSrc");
    CopyField(Record, "CntPac", "CPacSrc");
    CopyField(Record, "Cnt", "CntSrc");
  }
  // When the type edits both prices, neither is copied; when it edits one, the other takes its
  // value.
  const bool src = FType->CostSrcEditable(), dst = FType->CostDstEditable();
  if (src && !dst) CopyField(Record, "CostDst", "CostSrc");
  if (dst && !src) CopyField(Record, "CostSrc", "CostDst");
  if (src && !FType->DstSumEditable()) CopyField(Record, "SumDst", "SumSrc");
  if (FType->DstSumEditable() && !src) CopyField(Record, "SumSrc", "SumDst");
  // The line posts what it moves: an issue its input sum, a receipt or transfer its output sum.
  SetCur(Record, "SumProv", CurOf(Record, FieldIntOf(Record, "CardDef") == 1 ? "SumSrc" : "SumDst"));
  return true;
}

// Compares the quantity with the card's remainder. Both the state on opening and the current state
// are passed, so the rule can tell a changed quantity on the same card from a move to another
// card. A refusal shows the message and keeps the window open for correction.
bool TFormStorLsn::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!ModeIn(Mode, {actAdd, actChange, actCopy}) || !Record) return true;
  const int card = FieldIntOf(Record, "CardSrc");
  TStorLineRest l{FOpenCard, FOpenRest, FOpenQty, card, FCardRest, QtyOf(Record, "CPacSrc")};
  QString message;
  if (StorLineRestAllowed(l, message)) return true;
  ShowMessage(message);
  return false;
}

bool TFormStorLsn::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The remainder seen when the window opened may be gone: the write judges it again under
  // the card's lock.
  if (TStorLsnRec* line = dynamic_cast<TStorLsnRec*>(Rec)) line->CheckSourceRest = true;
  // CheckSourceRest is lowered again on success, failure and exception alike: the record belongs
  // to the caller and may be used for further writes that shouldn't repeat the check.
  bool ok = false;
  try {
    ok = TChildFormAvto::SaveRecord(SaveMode, Rec);
  } catch (...) {
    if (TStorLsnRec* line = dynamic_cast<TStorLsnRec*>(Rec)) line->CheckSourceRest = false;
    throw;
  }
  if (TStorLsnRec* line = dynamic_cast<TStorLsnRec*>(Rec)) line->CheckSourceRest = false;
  // The attributes need the key of the stored line, so they come second. If they fail, the user is
  // told but the result stays true, because the line itself has been written.
  if (ok && !SaveAttrs()) ShowMessage(QStringLiteral("Не удалось записать доп.признаки позиции"));
  return ok;
}

// The bases are the input sum, the output sum and the difference between them: 100 in and 130 out
// give 30. The three are filled in every case, but Count tells the caller to use just the first
// unless the type edits both prices.
void TFormStorLsn::GetTaxBase(Currency (&Bases)[3], int& Count) const {
  Bases[0] = CurOf(Record, "sumsrc");
  Bases[1] = CurOf(Record, "sumdst");
  Bases[2] = Bases[1] - Bases[0];
  Count = FType && FType->CostSrcEditable() && FType->CostDstEditable() ? 3 : 1;
}

// Shows the line window, and in add mode shows it again for as long as the user chooses to add
// another. Returns true when at least one line was saved, with LineRec holding the key of the last
// one.
bool TFormStorLsn::EditLine(TFormDataSet* Grid, int Mode, bool WithTaxes, TStorDocRec* DocRec, TFldsRec* LineRec, TAmbForm* First) {
  int lastKey = 0;
  bool any = false;
  for (;;) {
    std::unique_ptr<TFormStorLsn> own;
    TFormStorLsn* form = qobject_cast<TFormStorLsn*>(First);
    // A form passed in serves the first round and stays the caller's property. Later rounds create
    // their own form, destroyed at the end of the round.
    First = nullptr;
    if (!form) {
      own = std::make_unique<TFormStorLsn>(Grid);
      form = own.get();
      form->ListWindow = Grid;
    }
    form->SetDocRec(DocRec);
    form->WithTaxes = WithTaxes;
    // A form made here still needs its mode and record. One passed in must already have both.
    if (own) {
      form->SetMode(Mode);
      form->SetRecord(LineRec);
      try {
        form->CheckModeOrAbort();
      } catch (const EAbort&) {
        // The mode check refused to open the window. Leaving the loop still reports lines saved in
        // earlier rounds.
        break;
      }
    } else {
      form->SetDocType(form->FType);
    }
    form->ApplyModeToControls();
    const bool ok = form->ShowModal() == mrOk;
    const bool next = form->AddNext;
    if (!ok) {
      // Cancelling a later round doesn't undo the earlier ones. The key was cleared for the
      // unsaved line, so the last stored key is put back for the caller to find.
      if (any) {
        SetInt(LineRec, "keylsn", lastKey);
        return true;
      }
      return false;
    }
    if (Mode != actAdd || !next) return true;
    any = true;
    lastKey = FieldIntOf(LineRec, "keylsn");
    // The next line keeps what was chosen, but not the key, prices, quantities or sums.
    if (TFldRec* key = LineRec->FindField(QStringLiteral("keylsn"))) key->Clear();
    // Zeroing these keeps the previous line's amounts from being saved again unnoticed, while the
    // item, accounts and units carry over to speed up entry.
    for (const char* name : {"CostSrc", "CostDst", "CPacSrc", "CntPac", "SumSrc", "SumDst"}) SetInt(LineRec, name, 0);
  }
  if (any) SetInt(LineRec, "keylsn", lastKey);
  return any;
}
