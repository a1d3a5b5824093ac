/*
 * Edits estimate contracts, lists them in a journal, lets other forms pick one, and shows the
 * invoices tied to a contract beside others of the same correspondent. The journal prepares a new
 * record or remembers the key being copied, and the contract window then keeps base sum, VAT and
 * total consistent while the clerk types. That window remembers the sums and type last shown, to
 * tell real edits from repeated callbacks, and the mode it was opened in. The contract is saved
 * before the estimates, parameters or text page opens.
 */
#include "FormCnt.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BfpSection.h"
#include "BilCustomSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridBfp.h"
#include "GridParByAgr.h"
#include "GridSmHdr.h"
#include "GridSmTeach.h"
#include "GridWordDoc.h"
#include "LookupWithName.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SmBillGen.h"
#include "SmControls.h"
#include "SmFlt.h"
#include "SmRec.h"
#include "SmRefs.h"
#include "SmSection.h"
#include "SqlUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

#include <cmath>

void RecalcContractVat(int Mode, Currency& SumNDS, Currency& AllSum, Currency& SumBase, double Rate) {
  const bool zero = std::fabs(Rate) <= 1e-10;
  const std::int64_t factor = Currency::FromDouble(100.0 + (zero ? 0.0 : Rate)).Raw();
  constexpr std::int64_t scale = Currency::Scale;
  // To kopecks: the 4-decimal raw value divided by 100, then scaled back.
  auto baseOf = [&](Currency All) {
    // The products are formed in 128 bits, as a large sum times the scale factors could overflow
    // 64. For a total of 1200.00 at 20%: 12000000 * 100 * 10000 / (1200000 * 100) is 100000
    // kopecks, and times 100 the raw value of 1000.00.
    return Currency::FromRaw(amb::DivRound(static_cast<__int128>(All.Raw()) * 100 * scale, static_cast<__int128>(factor) * 100, TRoundMode::HalfAway) * 100);
  };
  if (Mode == 0) {
    if (zero) {
      // Without a rate the VAT cannot be derived, so the stored amount is kept and added to the
      // base.
      AllSum = SumBase + SumNDS;
    } else {
      AllSum = Currency::FromRaw(amb::DivRound(static_cast<__int128>(SumBase.Raw()) * factor, static_cast<__int128>(100) * scale * 100, TRoundMode::HalfAway) * 100);
      SumNDS = AllSum - SumBase;
    }
  } else if (Mode == 1 || !zero) {
    // A rate just set to zero also comes here: the factor is then 100, the base becomes the total
    // and the VAT drops to zero.
    SumBase = baseOf(AllSum);
    SumNDS = AllSum - SumBase;
  } else {
    // The total was edited with no rate: the stored VAT stays and the base takes the change.
    SumBase = AllSum - SumNDS;
  }
}

void ShowMessageAndFocus(QWidget* Control, const QString& Text) {
  ShowMessage(Text);
  // Control may be null, and one that is hidden, disabled or takes no focus is left alone; the
  // message is shown regardless.
  if (Control && Control->isVisible() && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus) Control->setFocus();
}

namespace {

// A missing record, a missing field and a null value all read as a default Currency, so callers
// need no checks of their own.
Currency CurrencyOf(TFldsRec* Rec, const char* Name) {
  TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

// The PrcNDS field decides whether the window works with VAT at all: without it RecalcVat does
// nothing and ApplyModeToControls hides the VAT controls.
bool HasPrcNds(TFldsRec* Rec) { return Rec && Rec->FindField(QStringLiteral("PrcNDS")); }

// The position is the Mode of RecalcContractVat and also the index into ShownSums, so the order
// must not change. SumNDS is absent because the clerk cannot type it.
const char* const kSumFields[3] = {"SumBase", "PrcNDS", "AllSum"};

}  // namespace

// ==== the contract window ====

TFormCnt::TFormCnt(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCnt"));
  DesignCaption = QStringLiteral("Договор");
  TakeLock = true;
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // Page numbers follow the order of these calls, and GetPageFormClass, GetPageActions,
  // ActivateCurrentPage and DoClosed use them as literals. A page inserted in the middle shifts
  // them all.
  QWidget* hdr = Pages->AddPage(QStringLiteral("Описание"), QStringLiteral("pgHdr"));
  Pages->AddPage(QStringLiteral("Сметы"), QStringLiteral("pgSm"));
  Pages->AddPage(QStringLiteral("Параметры"), QStringLiteral("pgParm"));
  Pages->AddPage(QStringLiteral("Текст"), QStringLiteral("pgDoc"));
  Pages->AddPage(QStringLiteral("Счета"), QStringLiteral("pgBfp"));
  Pages->AddPage(QStringLiteral("Счета-Фактуры"), QStringLiteral("pgBil"));
  Pages->AddPage(QStringLiteral("Прочие СФ"), QStringLiteral("pgOthBil"));
  auto* g = new QGridLayout(hdr);
  int row = 0;
  auto* top = new QHBoxLayout;
  ERegNum = SmFieldEdit(hdr, "ERegNum", "RegNum", 90);
  top->addWidget(new QLabel(QStringLiteral("№ Рег."), hdr));
  top->addWidget(ERegNum);
  for (const auto& [caption, name, field] : {std::tuple{"от", "eRegDate", "RegDate"}, std::tuple{"подписан", "eBegDate", "BegDate"},
                                             std::tuple{"закрыт", "eEndDate", "EndDate"}}) {
    top->addWidget(new QLabel(QString::fromUtf8(caption), hdr));
    top->addWidget(SmFieldEdit(hdr, name, field, 90));
  }
  top->addStretch(1);
  g->addLayout(top, row++, 0, 1, 2);
  QHBoxLayout* cor = SmCorrespondentRow(hdr, QStringLiteral("ECor"), ECorSpr, ECorCode);
  ECorSpr->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECorSprUpdateRecord(); };
  g->addWidget(new QLabel(QStringLiteral("Корреспондент"), hdr), row, 0);
  g->addLayout(cor, row++, 1);
  ETypeCode = new TAmbFldRefLookup(hdr);
  ETypeCode->setObjectName(QStringLiteral("ETypeCode"));
  ETypeCode->SetFieldName(QStringLiteral("TypeCode"));
  ETypeCode->SetSysNo(kSmCntTypeRef);
  ETypeCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ETypeCodeUpdateRecord(); };
  g->addWidget(new QLabel(QStringLiteral("Тип"), hdr), row, 0);
  g->addWidget(LookupWithName(ETypeCode), row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Комментарий"), hdr), row, 0);
  g->addWidget(SmFieldEdit(hdr, "eComm", "Comm", 300), row++, 1);
  auto* sums = new QHBoxLayout;
  eSumBase = SmFieldEdit(hdr, "eSumBase", "SumBase", 100);
  ePrcNDS = SmFieldEdit(hdr, "ePrcNDS", "PrcNDS", 50);
  eSumNDS = SmFieldEdit(hdr, "eSumNDS", "SumNDS", 100);
  // VAT is derived from the other sums and is not typed.
  eSumNDS->setReadOnly(true);
  EAllSum = SmFieldEdit(hdr, "EAllSum", "AllSum", 100);
  for (const auto& [caption, edit] : {std::pair{"Сумма без НДС", eSumBase}, std::pair{"% НДС", ePrcNDS}, std::pair{"Сумма НДС", eSumNDS},
                                      std::pair{"Общая сумма", EAllSum}}) {
    auto* l = new QLabel(QString::fromUtf8(caption), hdr);
    // ApplyModeToControls finds the caption by this name, so that it can be hidden together with
    // its edit.
    l->setObjectName(edit->objectName() + QStringLiteral("Label"));
    sums->addWidget(l);
    sums->addWidget(edit);
  }
  sums->addStretch(1);
  g->addLayout(sums, row++, 0, 1, 2);
  // The argument has to match the edit's position in kSumFields.
  eSumBase->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcVat(0); };
  ePrcNDS->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcVat(1); };
  EAllSum->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcVat(2); };
  // An empty holder with a layout; SetRecord puts the grid into it once the table is known to
  // exist.
  pTeach = new QWidget(hdr);
  pTeach->setObjectName(QStringLiteral("pTeach"));
  new QVBoxLayout(pTeach);
  pTeach->layout()->setContentsMargins(0, 0, 0, 0);
  g->addWidget(pTeach, row, 0, 1, 2);
  g->setRowStretch(row, 1);
  g->setColumnStretch(1, 1);
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // Bills need a section that can link them to contracts. If it is absent, lacks that link or
  // fails with EAmbError, the window still opens, without the tab.
  bool bfpByContract = false;
  try {
    TBfpSection* bfp = BfpSection();
    bfpByContract = bfp && bfp->HasSprCnt();
  } catch (const EAmbError&) {
  }
  // The tab is hidden rather than removed, so pages 5 and 6 keep their numbers.
  if (!bfpByContract) Pages->setTabVisible(4, false);
  Pages->setCurrentIndex(0);
  ERegNum->setFocus();
  resize(860, 560);
}

bool TFormCnt::HasEstimates() {
  const int key = FieldIntOf(GetRecord(), QStringLiteral("CntKey"));
  // A contract not yet stored has key 0 and cannot have estimates, so the query is spared.
  if (key == 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM SmHdr"), QStringLiteral("WHERE CntCode=") + SqlIntLiteral(key),
                           QStringLiteral("  AND DocKind=") + SqlIntLiteral(smEstimate)});
  // COUNT(*) without grouping returns one row even when nothing matches, so the field can be read
  // without an end-of-data check.
  const bool any = q.Fields(0)->AsInteger() != 0;
  q.Close();
  return any;
}

// The rate is left out: with the sums locked it can still change, and the total is then split
// anew.
void TFormCnt::SetSumsEditable(bool Value) {
  eSumBase->setEnabled(Value);
  EAllSum->setEnabled(Value);
}

void TFormCnt::RecalcVat(int Mode) {
  TFldsRec* rec = GetRecord();
  if (!HasPrcNds(rec)) return;
  const QString now = FieldTextOf(rec, QLatin1String(kSumFields[Mode]));
  // The callback may come without a change, and recomputing then is not harmless. At 20% a total
  // of 100.05 gives a base of 83.38, but going back from 83.38 gives 100.06.
  if (now == ShownSums[Mode]) return;
  Currency nds = CurrencyOf(rec, "SumNDS"), all = CurrencyOf(rec, "AllSum"), base = CurrencyOf(rec, "SumBase");
  TFldRec* rate = rec->FindField(QStringLiteral("PrcNDS"));
  RecalcContractVat(Mode, nds, all, base, rate && !rate->IsNull() ? rate->GetAsFloat() : 0.0);
  rec->FindField(QStringLiteral("SumNDS"))->SetAsCurrency(nds);
  rec->FindField(QStringLiteral("SumBase"))->SetAsCurrency(base);
  rec->FindField(QStringLiteral("AllSum"))->SetAsCurrency(all);
  for (TFldEdit* e : {eSumBase, eSumNDS, EAllSum}) e->ShowFieldValue();
  // All three are remembered, not just the edited one, because the calculation may have changed
  // the others too.
  for (int i = 0; i < 3; ++i) ShownSums[i] = FieldTextOf(rec, QLatin1String(kSumFields[i]));
}

void TFormCnt::ECorSprUpdateRecord() {
  const int spr = FieldIntOf(GetRecord(), QStringLiteral("CorSpr"));
  // Directories 2 and 206 make Kind 2, any other makes it 1. SetRecord relies on the same pairing
  // when it limits the choice of directories, and TGridCnt::CheckAction repeats it.
  SetFieldOf(GetRecord(), QStringLiteral("Kind"), Variant(spr == 2 || spr == 206 ? 2 : 1));
}

void TFormCnt::ETypeCodeUpdateRecord() {
  const int type = FieldIntOf(GetRecord(), QStringLiteral("TypeCode"));
  if (type == ShownTypeCode) return;
  // Stored before the question, so that one change of type asks once.
  ShownTypeCode = type;
  // A contract being added is not asked about; DoClosed fills its parameter values if their page
  // was never opened.
  if (ModeIn(OpenedAs, {actAdd})) return;
  if (TSmCntTypeRef* ref = SmContractTypeRef()) ref->AskRefillParValues(QStringLiteral("Изменился тип договора. "));
}

TFormClass TFormCnt::GetPageFormClass(int Index) {
  switch (Index) {
    case 1: return TFormClass::Of<TGridSmHdr>();
    case 2: return TFormClass::Of<TGridParByAgr>();
    case 3: return TFormClass::Of<TGridWordDoc>();
    case 4: return TFormClass::Of<TGridSmCntBfp>();
    case 5: return TFormClass::Of<TGridSmCntBil>();
    case 6: return TFormClass::Of<TGridSmBil>();
    // The description page holds its controls directly and has no form.
    default: return {};
  }
}

void TFormCnt::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  // DoClosed reads this set to learn whether the parameters page was ever opened.
  OpenedPages.insert(Index);
  if (auto* sm = qobject_cast<TGridSmHdr*>(Form)) {
    sm->SetFormSubType(QStringLiteral("FormCnt"));
    sm->AskFilter = false;
    sm->SetContract(FieldIntOf(GetRecord(), QStringLiteral("CntKey")));
  }
  if (auto* params = qobject_cast<TGridParByAgr*>(Form)) params->TypeRef = SmContractTypeRef();
  if (auto* texts = qobject_cast<TGridWordDoc*>(Form)) texts->SetTypeRef(SmContractTypeRef());
}

bool TFormCnt::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool r = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == 5) Result.set(actSort);
  if (Index == 6) {
    Result.set(actSort);
    // These invoices belong elsewhere, so the editing actions are taken out after the base class
    // has filled the set.
    for (int a : {actAdd, actChange, actDelete, actCopy}) Result.reset(a);
  }
  return r;
}

void TFormCnt::ActivateCurrentPage() {
  const int index = Pages->currentIndex();
  TFldsRec* rec = GetRecord();
  // These three pages work with the stored contract, so pending edits are saved before the base
  // class opens the page. The bills and invoice pages do not trigger a save here.
  if (ModeIn(Mode, {actAdd, actChange, actCopy}) && (index == 1 || index == 2 || index == 3) && rec && (rec->Modified() || RecordModified))
    SaveFromPage();
  TChildFormAvto::ActivateCurrentPage();
}

void TFormCnt::SetRecord(TFldsRec* Rec) {
  if (TSmCntTypeRef* ref = SmContractTypeRef()) ref->SetAgreementRecord(Rec);
  // A new contract or a copy may take any of the four directories. An existing one is held to the
  // pair of its Kind, so choosing another correspondent cannot change the Kind.
  if (ModeIn(Mode, {actAdd, actCopy})) ECorSpr->SetRefNumbers({1, 2, 205, 206});
  else if (FieldIntOf(Rec, QStringLiteral("Kind")) == 2) ECorSpr->SetRefNumbers({2, 206});
  else ECorSpr->SetRefNumbers({1, 205});
  TChildFormAvto::SetRecord(Rec);
  // The baseline for later comparisons: the values just loaded must not pass for edits.
  ShownTypeCode = FieldIntOf(Rec, QStringLiteral("TypeCode"));
  for (int i = 0; i < 3; ++i) ShownSums[i] = FieldTextOf(Rec, QLatin1String(kSumFields[i]));
  HasTeachList = TableExists(QStringLiteral("SmTeachList"));
  // The grid is created once and reused when another record is set; where the table does not
  // exist, Teach stays null.
  if (HasTeachList && !Teach) {
    Teach = new TGridSmTeach(pTeach);
    Teach->Embed(pTeach);
  }
  if (Teach) {
    Teach->SetMasterRecord(Rec);
    Teach->NonModal = true;
    Teach->AskFilter = false;
    if (FieldIntOf(Rec, QStringLiteral("CntKey")) != 0) Teach->Execute();
  }
}

int TFormCnt::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  // The requested mode is kept apart from the resolved one, since later steps need to know that
  // the window was opened to add or to copy.
  OpenedAs = RequestedMode;
  const int mode = TChildFormAvto::ResolveMode(RequestedMode, Rec);
  if (Teach && mode != 0) Teach->Execute();
  return mode;
}

bool TFormCnt::InsertRecord(TFldsRec* Rec) {
  if (!TChildFormAvto::InsertRecord(Rec)) return false;
  // A copy takes the source's parameter values once it has its own key; without them it is
  // not kept.
  TSmCntTypeRef* ref = OpenedAs == actCopy && CopySource > 0 ? SmContractTypeRef() : nullptr;
  if (!ref) return true;
  try {
    ref->CopyParValues(Variant(CopySource), Variant(FieldIntOf(Rec, QStringLiteral("CntKey"))));
  } catch (...) {
    // The copied contract is already stored, so it is deleted again, and its key is cleared so
    // that the record does not carry the key of a deleted row. The exception goes on to the
    // caller.
    if (auto* rec = dynamic_cast<TTableRec*>(Rec)) {
      rec->Delete();
      if (TFldRec* f = rec->FindField(QStringLiteral("CntKey"))) f->SetValue(Variant());
    }
    throw;
  }
  return true;
}

void TFormCnt::DoClosed() {
  TChildFormAvto::DoClosed();
  // Only for a new contract that was saved and closed with OK without a visit to the parameters
  // page. Its values are filled here, after the record is handed to the type reference again.
  if (OpenedAs == actAdd && ResultMode != 0 && ModalResult() == mrOk && !OpenedPages.contains(2))
    if (TSmCntTypeRef* ref = SmContractTypeRef()) {
      ref->SetAgreementRecord(GetRecord());
      ref->RefillParValues(false);
    }
}

void TFormCnt::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // Adding the first estimate locks the sums, and deleting the last one unlocks them, but only in
  // an edit mode.
  if (qobject_cast<TGridSmHdr*>(Form)) SetSumsEditable(!HasEstimates() && IsEditMode(Mode));
}

void TFormCnt::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool withRate = HasPrcNds(GetRecord());
  // Without PrcNDS only the total remains, so base, rate and VAT disappear with their captions.
  for (QWidget* w : {static_cast<QWidget*>(eSumBase), static_cast<QWidget*>(ePrcNDS), static_cast<QWidget*>(eSumNDS)}) {
    w->setVisible(withRate);
    if (QWidget* l = findChild<QWidget*>(w->objectName() + QStringLiteral("Label"))) l->setVisible(withRate);
  }
  // Comes after the base class, which sets the controls by mode, so that VAT stays disabled in
  // every mode.
  eSumNDS->setEnabled(false);
  if (IsEditMode(Mode)) SetSumsEditable(!HasEstimates());
}

void TFormCnt::PageChanging(QObject* Sender, bool& AllowChange) {
  TChildFormAvto::PageChanging(Sender, AllowChange);
  // Only leaving the description page of a new or copied contract is checked, and a refusal by the
  // base class stands. Both modes are tested because Mode can differ from the one asked for at
  // opening.
  if (!AllowChange || !(ModeIn(Mode, {actAdd, actCopy}) || ModeIn(OpenedAs, {actAdd, actCopy})) || Pages->currentIndex() != 0) return;
  TFldsRec* rec = GetRecord();
  if (FieldIntOf(rec, QStringLiteral("CorCode")) == 0 || FieldIntOf(rec, QStringLiteral("CorSpr")) == 0) {
    AllowChange = false;
    ShowMessageAndFocus(ECorCode, QStringLiteral("Заполните корреспондента"));
  } else if (FieldIntOf(rec, QStringLiteral("TypeCode")) == 0) {
    AllowChange = false;
    ShowMessageAndFocus(ETypeCode, QStringLiteral("Заполните тип"));
  }
}

void RefreshContractTotal(TFormCnt* ContractWindow) {
  if (!ContractWindow) return;
  if (auto* rec = dynamic_cast<TTableRec*>(ContractWindow->GetRecord())) {
    // Only the total: the clerk's other unsaved values stay.
    TSmCntRec fresh(rec->DatabaseName());
    if (fresh.ReadByKey(Variant(FieldIntOf(rec, QStringLiteral("CntKey"))))) {
      for (const char* name : {"AllSum", "SumBase", "SumNDS"})
        if (TFldRec* f = rec->FindField(QLatin1String(name)))
          if (TFldRec* n = fresh.FindField(QLatin1String(name))) f->SetAsCurrency(n->GetAsCurrency());
      // Without this the refreshed sums would look like edits to RecalcVat at its next call.
      for (int i = 0; i < 3; ++i) ContractWindow->ShownSums[i] = FieldTextOf(rec, QLatin1String(kSumFields[i]));
    }
  }
  ContractWindow->EAllSum->ShowFieldValue();
  ContractWindow->eSumBase->ShowFieldValue();
  ContractWindow->eSumNDS->ShowFieldValue();
}

// ==== the contracts journal ====

TGridCnt::TGridCnt(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridCnt"));
  DesignCaption = QStringLiteral("Договоры");
  setWindowTitle(DesignCaption);
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("SmCnt");
  KeyFields = QStringLiteral("CntKey");
  DefaultOrder = QStringLiteral("RegNum,RegDate");
  EditFormClass = TFormClass::Of<TFormCnt>();
  // The definitions have to be registered before the calls below look them up by key.
  RegisterEstimateFilterDefs();
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр договоров");
  const QString cnt = QStringLiteral("Cnt");
  auto def = [&](const QString& Prefix, const char* Key) {
    return CreateFltFromDef(FltDefList(), flt, FltFieldCount(flt, nullptr), nullptr, QString(), QString(), QString(), Prefix, QLatin1String(Key),
                            kSmFltGroup);
  };
  AddRegDateFilter(flt, FltFieldCount(flt, nullptr), cnt);
  def(cnt, "CntRegNum");
  // CorName is computed in the select list, so the inner WHERE cannot use it; BuildQuery applies
  // this condition to the outer query.
  if (TFltField* f = def(QString(), "CorName")) f->ToSQL = false;
  def(cnt, "CorCode");
  def(cnt, "CntType");
  def(cnt, "AllSum");
  AddCommentFilter(flt, FltFieldCount(flt, nullptr), cnt, QStringLiteral("Примечание"), QStringLiteral("Comm"));
  TActionSet set = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actPrint});
  SetActions(set);
  // With no estimate section the journal is limited to viewing.
  TActionSet rights = MakeActionSet({actView});
  if (TSmSection* s = EstimateSection()) rights = s->CntRights;
  SetRights(rights);
  CollectActions();
  resize(800, 420);
}

TFldsRec* TGridCnt::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSmCntRec(qSelect->DatabaseName());
}

void TGridCnt::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString where, order, outer;
  GetWhereClause(where);
  GetOrderByClause(order);
  if (auto* flt = dynamic_cast<TDBFlt*>(GetFilter()))
    if (TFltField* f = flt->FindFieldByColumn(QString(), QStringLiteral("CorName")); f && f->GetIsOn()) outer = f->GetSql();
  // M holds the filtered contracts and B one row of invoice totals for each, so a contract with
  // several invoices still takes one line. The outer join keeps contracts without invoices, with
  // null totals. M is again called Cnt outside, so the sort clause can use that prefix there.
  qSelect->SQL().Assign(
      {QStringLiteral("WITH M AS (SELECT Cnt.CntKey,Cnt.Kind,Cnt.RegNum,Cnt.RegDate,Cnt.BegDate,Cnt.EndDate,Cnt.Comm,"),
       QStringLiteral("Cnt.CorSpr,Cnt.CorCode,Cnt.AllSum,Typ.Name TypeName,"),
       CorrespondentNameSql(QStringLiteral("Cnt.CorSpr"), QStringLiteral("Cnt.CorCode")) + QStringLiteral(" CorName"),
       QStringLiteral("FROM SmCnt Cnt LEFT OUTER JOIN AgrType Typ ON Cnt.TypeCode=Typ.KeyAgrType"), where, QStringLiteral("),"),
       QStringLiteral("B AS (SELECT Bil.KeyCnt DocID,COUNT(*) Cnt,SUM(Bil.SumPrc) SumPrc,SUM(Bil.SumPay) SumPay FROM Bill Bil"),
       QStringLiteral("WHERE Bil.SprCnt=") + SqlIntLiteral(kSmContractKind) + QStringLiteral(" AND Bil.KeyCnt IN (SELECT CntKey FROM M) GROUP BY Bil.KeyCnt)"),
       QStringLiteral("SELECT Cnt.*,Bil.Cnt,Bil.SumPrc,Bil.SumPay FROM M Cnt LEFT OUTER JOIN B Bil ON Cnt.CntKey=Bil.DocID"),
       outer.isEmpty() ? QString() : QStringLiteral("WHERE ") + outer, order});
}

void TGridCnt::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Номер;RegNum;8") << QStringLiteral("Дата;RegDate;10") << QStringLiteral("Тип;TypeName;10")
       << QStringLiteral("Корреспондент;CorName;20") << QStringLiteral("Сумма;AllSum;8") << QStringLiteral("СФ на сумму;SumPrc;10")
       << QStringLiteral("СФ оплачено;SumPay;10");
}

void TGridCnt::GetSortFields(QStringList& List) { List << QStringLiteral("Номер;RegNum") << QStringLiteral("Дата;RegDate"); }

// Runs after the base class, which may change Action. The key is noted for every action because
// SetupEditForm needs it for a copy.
void TGridCnt::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  ActionKey = Key.IsNull() ? 0 : Key.ToInt();
  if (Action != actAdd || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("RegDate"))) f->SetAsDateTime(TDateTime::Today());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("PrcNDS"))) f->SetAsFloat(SmNspRate());
  auto* flt = dynamic_cast<TDBFlt*>(GetFilter());
  auto* cor = flt ? qobject_cast<TFltSelect*>(flt->FindFieldByColumn(QStringLiteral("Cnt"), QStringLiteral("CorCode"))) : nullptr;
  // With an active correspondent filter, a new contract starts with that correspondent, which the
  // filtered list will then show.
  if (!cor || !cor->GetIsOn()) return;
  const int spr = cor->SprNum();
  SetFieldOf(DataRec, QStringLiteral("CorSpr"), Variant(spr));
  SetFieldOf(DataRec, QStringLiteral("CorCode"), Variant(cor->SelectedCode.IsNull() ? 0 : cor->SelectedCode.ToInt()));
  SetFieldOf(DataRec, QStringLiteral("Kind"), Variant(spr == 2 || spr == 206 ? 2 : 1));
}

bool TGridCnt::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* f = qobject_cast<TFormCnt*>(Form); f && Action == actCopy) f->CopySource = ActionKey;
  return TGridToolBar::SetupEditForm(Action, Form);
}

// List belongs to the caller, is created on first use and can be passed again to reuse the window.
// Date, Number and Key change only when a contract is chosen, Date and Number only if its record
// can be read as well.
bool SelectContract(const TFormClass& ListClass, QPointer<TAmbForm>& List, const QString& SubType, int CorCode, int CorSpr,
                    TDateTime& Date, QString& Number, int& Key, TDateTime Until) {
  if (!List) List = ListClass.Create(nullptr);
  auto* list = qobject_cast<TFormDataSet*>(List.data());
  if (!list) return false;
  list->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actSelect, actCopy, actFilter, actSort}));
  list->SetFormSubType(SubType);
  list->AskFilter = false;
  if (auto* flt = dynamic_cast<TDBFlt*>(list->GetFilter()))
    if (auto* cor = qobject_cast<TFltSelect*>(flt->FindFieldByColumn(QStringLiteral("Cnt"), QStringLiteral("CorCode"))); cor && CorCode != 0) {
      cor->SetSprNum(CorSpr);
      cor->SetValue(Variant(CorCode));
    }
  // An estimate rests on a contract registered by its own date.
  if (Until.Value() > 0)
    if (auto* flt = dynamic_cast<TDBFlt*>(list->GetFilter()))
      if (auto* reg = qobject_cast<TCustomFltDate*>(flt->FindFieldByColumn(QStringLiteral("Cnt"), QStringLiteral("RegDate")))) {
        // No lower bound: the switches come back from the settings, an empty bound writes nothing.
        reg->SetMinValue(0);
        reg->SetMinOn(false);
        reg->SetMaxValue(Until.Value());
        reg->SetMaxOn(true);
        reg->SetIsOn(true);
      }
  Variant key(Key);
  // A null or zero key counts as no choice, even when the list was confirmed.
  const bool chosen = list->ExecuteSelect(key) && !key.IsNull() && key.ToInt() != 0;
  if (chosen) {
    Key = key.ToInt();
    TSmCntRec rec(list->qSelect->DatabaseName());
    if (rec.ReadByKey(key)) {
      Number = FieldTextOf(rec, QStringLiteral("RegNum"));
      if (TFldRec* f = rec.FindField(QStringLiteral("RegDate"))) Date = f->GetAsDateTime();
    }
  }
  // The list may outlive this call, so its query is not left open.
  list->qSelect->Close();
  return chosen;
}

// ==== invoices ====

TFormSmBil::TFormSmBil(QWidget* Parent) : TFormBill(Parent) {}

void TFormSmBil::FillContractKinds(QStringList& Items) {
  TFormBill::FillContractKinds(Items);
  // Added after the base kinds in the same list, as a caption and a number; the number is what
  // SelectContract compares with SprCnt.
  Items << QStringLiteral("Договоры(монтаж);") + QString::number(kSmContractKind);
}

bool TFormSmBil::SelectContract(int& KeyCnt, QString& NumDem, TDateTime& DateDem) {
  // Other kinds of contract keep the base class's own selection.
  if (FieldIntOf(GetRecord(), QStringLiteral("SprCnt")) != kSmContractKind) return TFormBill::SelectContract(KeyCnt, NumDem, DateDem);
  QPointer<TAmbForm> list;
  // The leading colons are needed: inside the class the plain name means this method. The list is
  // narrowed to the invoice's payer.
  const bool chosen = ::SelectContract(TFormClass::Of<TGridCnt>(), list, QStringLiteral("Select"), FieldIntOf(GetRecord(), QStringLiteral("CodePay")),
                                       FieldIntOf(GetRecord(), QStringLiteral("SprPay")), DateDem, NumDem, KeyCnt);
  // The list serves one selection and has no parent, so it is deleted here; deleting a null
  // pointer does nothing.
  delete list.data();
  return chosen;
}

TGridSmCntBil::TGridSmCntBil(QWidget* Parent) : TGridBilCnt(Parent) {
  setObjectName(QStringLiteral("GridSmCntBil"));
  // Names the contract fields that supply number, date and correspondent; the master field below
  // ties the list to CntKey.
  SetContractMode(kSmContractKind, QStringLiteral("RegNum"), QStringLiteral("RegDate"), QStringLiteral("CorSpr"), QStringLiteral("CorCode"));
  ContractEditForm = TFormClass::Of<TFormSmBil>();
  SetMasterField(QStringLiteral("CntKey"));
  TActionSet set = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort});
  SetActions(set);
  TActionSet rights = set;
  if (TBilCustomSection* s = BilSectionOrNull()) rights = s->BillRights;
  SetRights(rights);
  CollectActions();
}

void TGridSmCntBil::CheckAction(int& Action, const Variant& Key) {
  if (Action == actAdd && DataRec)
    if (TBilCustomSection* s = BilSectionOrNull()) SetFieldOf(DataRec, QStringLiteral("flgdir"), Variant(s->FlgDirBill > 1 ? 0 : s->FlgDirBill));
  TGridBilCnt::CheckAction(Action, Key);
  // Action is tested again because the base class may have changed it. The number is set after
  // that call, so the contract's RegNum is the value that stays.
  if (Action == actAdd && DataRec && MasterRecord) SetFieldOf(DataRec, QStringLiteral("NumReg"), Variant(FieldTextOf(MasterRecord, QStringLiteral("RegNum"))));
}

TGridSmBil::TGridSmBil(QWidget* Parent) : TGridBilCustom(Parent) {
  setObjectName(QStringLiteral("GridSmBil"));
  DesignCaption = QStringLiteral("Прочие СФ");
  TBilCustomSection* section = BilSectionOrNull();
  if (section && FltBilFlgDir) {
    // Above 1 no single direction applies, so the filter is switched off instead of being set to a
    // value that fits no invoice.
    if (section->FlgDirBill > 1) {
      FltBilFlgDir->SetIsOn(false);
    } else {
      FltBilFlgDir->Value = Variant(section->FlgDirBill);
      FltBilFlgDir->SetIsOn(true);
    }
  }
  SetActions(MakeActionSet({actView, actFilter, actSort}));
}

// Selects by correspondent: as recipient when FlgDirBill is not 0, as payer when it is 0 or there
// is no section. For directory 205 and code 17 the latter starts with Bil.SprPay=205 AND
// Bil.CodePay=17.
void TGridSmBil::GetWhere(QString& Text) {
  QString own;
  TGridBilCustom::GetWhere(own);
  TBilCustomSection* section = BilSectionOrNull();
  const QString spr = SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("CorSpr")));
  const QString code = SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("CorCode")));
  Text = section && section->FlgDirBill != 0 ? QStringLiteral("Bil.SprRec=") + spr + QStringLiteral(" AND Bil.CodeRec=") + code
                                            : QStringLiteral("Bil.SprPay=") + spr + QStringLiteral(" AND Bil.CodePay=") + code;
  // COALESCE keeps invoices without a contract: in SQL a null compared with <> is not true, and
  // the row would drop out.
  AppendAndCond(Text, QStringLiteral("COALESCE(Bil.SprCnt,0)<>") + SqlIntLiteral(kSmContractKind) + QStringLiteral(" AND COALESCE(Bil.KeyCnt,0)<>") +
                          SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("CntKey"))));
  if (!own.trimmed().isEmpty()) AppendAndCond(Text, own);
}
