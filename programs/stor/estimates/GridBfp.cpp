/*
 * Lists bills for payment in a grid and creates, links, generates and prints them. An action
 * passes through ExecuteAction, then CheckAction fills the new record, SetupEditForm may generate
 * its content, and AfterEditForm keeps the TblToTbl link in step. GenerateMode is the state that
 * tells a generating add from a plain one, and LinkedMode decides whether rows come from links or
 * from the ordinary filters. The two derived grids preset a new bill from their master, an
 * estimate or act in one case and a contract in the other; the contract grid selects by a contract
 * reference in the bill instead of a link.
 */
#include "GridBfp.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BfpRecords.h"
#include "BfpSection.h"
#include "Budget.h"
#include "ChildFormAvto.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Firm.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBfp.h"
#include "GridActHdr.h"
#include "LinkedDocLists.h"
#include "PBfpSchetForm.h"
#include "Prompter.h"
#include "SmBillGen.h"
#include "SmSection.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtCore/QDate>
#include <QtWidgets/QLabel>

namespace {

// A null record or a field the table lacks is passed over silently, so callers can preset a list
// of fields without testing each one.
void SetIntOf(TFldsRec* Rec, const char* Field, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Field)) : nullptr) f->SetAsInteger(Value);
}

// A missing record, a missing field and a null value all read as 0, so callers treat 0 as "nothing
// there".
int IntOf(const TFldsRec* Rec, const char* Field) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// Copies only when both records have the field. There is no null test: an empty source goes to
// SetValue like any other value and can replace what the target held.
void CopyField(TFldsRec* To, const TFldsRec* From, const char* Field) {
  TFldRec* t = To ? To->FindField(QLatin1String(Field)) : nullptr;
  const TFldRec* f = From ? From->FindField(QLatin1String(Field)) : nullptr;
  if (t && f) t->SetValue(f->Value());
}

// Turns any exception from BfpSection() into a null pointer, so the grid can still be built and
// bills added where the section can't be had. Callers must test the result.
TBfpSection* SectionOrNull() {
  try {
    return BfpSection();
  } catch (...) {
    return nullptr;
  }
}

// Works only inside a query that names the bill table Bfp, because the subquery refers to the
// outer Bfp.KeyBill. The join to Bill means a link whose invoice row is gone doesn't count.
const QString kInvoiceExists = QStringLiteral("EXISTS (SELECT * FROM TblToTbl TTT,Bill Bil WHERE TTT.SrcTbl='bfpbill' AND TTT.SrcId=Bfp.KeyBill"
                                              " AND TTT.DstTbl='bill' AND TTT.DstId=Bil.keybill)");

}  // namespace

// During this constructor LinkedMode is still false and virtual calls stop at TGridBfp, even when
// a derived grid is being built. Whatever depends on a derived override therefore has to wait
// until construction is over.
TGridBfp::TGridBfp(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBfp"));
  DesignCaption = QStringLiteral("Счета");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("bfpbill");
  KeyFields = QStringLiteral("KeyBill");
  DefaultOrder = QStringLiteral("Bfp.datereg,Bfp.numreg");
  EditFormClass = TFormClass::Of<TFormBfp>();
  SetStoreColumns(true);
  BtnGen = AddButton("BtnGen", QStringLiteral("Генерация"), QStringLiteral("Генерация счета"), 1000 + actGenerate);
  BtnDisconnect = AddButton("BtnDisconnect", QStringLiteral("Отсоединить"), QStringLiteral("Разорвать связь с документом,\n\rпородившем счет"),
                            2000 + actDisconnect);
  NPrSchet = new QAction(QStringLiteral("Печать счета"), this);
  NPrSchet->setObjectName(QStringLiteral("NPrSchet"));
  connect(NPrSchet, &QAction::triggered, this, [this] { RunCommand([this] { NPrSchetClick(); }); });
  TActionSet actions = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort});
  actions.set(actGenerate);
  actions.set(actDisconnect);
  SetActions(actions);
  // Without a section, the rights are simply the full set of actions offered by the grid.
  if (TBfpSection* section = SectionOrNull()) SetRights(section->Rights);
  else SetRights(actions);
  CreateFilters();
}

// Bfp must stay last in the list: BuildQuery appends a LEFT JOIN whose condition names Bfp, and in
// SQL a join binds tighter than the comma. The link table is tied to the bills only by the
// condition from GetWhere, so both have to follow the same LinkedMode.
QString TGridBfp::GetFromTables() { return LinkedMode ? QStringLiteral("TblToTbl TTT,bfpbill Bfp") : QStringLiteral("bfpbill Bfp"); }

// The source table name comes from the master record itself, so one page can serve different
// masters. It is empty when the master is absent or isn't a table record.
QString TGridBfp::GetSrcTbl() {
  auto* rec = dynamic_cast<TTableRec*>(MasterRecord);
  return rec ? rec->RecName() : QString();
}

int TGridBfp::GetSrcId() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() ? 0 : key.ToInt();
}

void TGridBfp::CreateFilters() {
  TDBFlt* flt = EnsureDBFlt(this);
  // Recounts the fields at each call, so each new filter is placed after those already added.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  if (TFltSelect* place = AddFltSelect(flt, nullptr, next(), QStringLiteral("FltBfpPlace"), QStringLiteral("Рабочие места"),
                                       QStringLiteral("Bfp"), QStringLiteral("Place"), kWorkplaceRef, true)) {
    place->ByShifr = true;
    // The workplace is preset only under a current virtual arm whose section names one; otherwise
    // the filter is there but switched off.
    TBfpSection* section = CurrentVirtualArm() ? BfpSection() : nullptr;
    if (section && !section->Workplace.isEmpty()) place->SetValueByShifr(section->Workplace);
    else place->SetIsOn(false);
  }
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("datereg"), QStringLiteral("Bfp"), QStringLiteral("Дата"),
                 QStringLiteral("FltDateReg"), next())
      ->SetIsOn(false);
  FltNumReg = AddFltString(flt, nullptr, next(), QStringLiteral("FltNumReg"), QStringLiteral("Рег.№"), QStringLiteral("Bfp"),
                           QStringLiteral("numreg"), FltOpt(fsoSubLStr));
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltCodeType"), QStringLiteral("Тип документов"), QStringLiteral("Bfp"),
               QStringLiteral("codetype"), 101, true)
      ->SetIsOn(false);
  AddFltSelectMultiRef(flt, nullptr, next(), QStringLiteral("FltCodePay"), QStringLiteral("Плательшик"), QStringLiteral("Bfp.sprpay"),
                       QStringLiteral("Bfp.CodePay"), {1, 2}, 1, false)
      ->SetIsOn(false);
  FltNamePay = AddFltString(flt, nullptr, next(), QStringLiteral("FltNamePay"), QStringLiteral("Назв.плательщика"), QStringLiteral("Bfp"),
                            QStringLiteral("NamePay"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltFlgDir = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("FlgDir"), QStringLiteral("Bfp"),
                                                       QStringLiteral("Входящий"), QStringLiteral("FltFlgDir"), next()));
  FltFlgDir->IsNull = false;
  // Switched on from the start, so a new list is already narrowed by FlgDir.
  FltFlgDir->SetIsOn(true);
  // Has no table or field name because the invoice test isn't a column comparison; HaveInvoicesSql
  // supplies the whole condition.
  FltHaveSF = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                       QStringLiteral("Есть счет-фактуры"), QStringLiteral("FltHaveSF"), next()));
  FltHaveSF->IsNull = false;
  FltHaveSF->SetIsOn(false);
  FltHaveSF->OnSqlValue = HaveInvoicesSql;
  AddSrcFinFilter(flt, nullptr, next(), QStringLiteral("Bfp.SrcFin"))->SetIsOn(false);
  AddCbcFilter(flt, nullptr, QStringLiteral("Bfp.BClasCode"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"))->SetIsOn(false);
}

// Supplies the filter's SQL in place of the usual comparison. Switched on with a true value it
// gives "EXISTS (...)", with a false value "NOT EXISTS (...)", and switched off it gives empty
// text.
void TGridBfp::HaveInvoicesSql(TFltField* Field, const QString& FldName, QString& Value, TReplaceSql& Replace) {
  (void)FldName;
  Replace = rsReplace;
  Value.clear();
  if (!Field || !Field->GetIsOn()) return;
  const auto* b = qobject_cast<const TFltBoolean*>(Field);
  Value = (b && b->Value ? QString() : QStringLiteral("NOT ")) + kInvoiceExists;
}

TFldsRec* TGridBfp::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBfpBillRec(qSelect->DatabaseName());
}

// The name in the middle of each entry has to match a column or alias selected in BuildQuery, such
// as TypName or HaveBill.
void TGridBfp::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Рег.№;numreg;11") << QStringLiteral("Тип;TypName;20") << QStringLiteral("Сумма;sumall;14")
       << QStringLiteral("Плательщик;NamePay;30") << QStringLiteral("Комментарий;comm;30") << QStringLiteral("Место;place;8")
       << QStringLiteral("СФ;HaveBill;3") << QStringLiteral("Код бюдж.класс.;BClasCode;20") << QStringLiteral("Ист.фин.;SrcFin;10");
}

void TGridBfp::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // The last section of the format is a blank, so a bill without invoices shows an empty cell
  // instead of 0; BuildQuery's NULLIF works to the same end.
  if (TField* f = DataSet->FindField(QStringLiteral("HaveBill"))) f->SetDisplayFormat(QStringLiteral("#0;; "));
}

void TGridBfp::GetSortFields(QStringList& List) {
  List << QStringLiteral("Тип документа;TypName") << QStringLiteral("Дата;Bfp.datereg") << QStringLiteral("Рег.№;Bfp.numreg")
       << QStringLiteral("Плательщик;NamePay");
}

// The base runs first and the statement is then replaced as a whole. The invoice count uses the
// alias TTT2 because TTT is already taken by the outer query in linked mode. The LEFT JOIN keeps
// bills whose type has no row in Reference.
void TGridBfp::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The number padded on the left so that text order is number order.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Bfp.KeyBill, Bfp.Place, Typ.Name TypName,"),
                         SqlRightAlignExpr(QStringLiteral("Bfp.NumReg"), 10) + QStringLiteral(" NumReg, Bfp.DateReg,"),
                         QStringLiteral("Bfp.CodePay, Bfp.sprpay, Bfp.Comm,"), QStringLiteral("Bfp.SumAll, Bfp.NamePay,"),
                         QStringLiteral("(SELECT NULLIF(COUNT(*),0) FROM TblToTbl TTT2,Bill Bil"),
                         QStringLiteral("WHERE TTT2.SrcTbl='bfpbill' AND TTT2.SrcId=Bfp.KeyBill AND TTT2.DstTbl='bill' AND TTT2.DstId=Bil.keybill) HaveBill"),
                         QStringLiteral(",Bfp.BClasCode,Bfp.SrcFin"), QStringLiteral("FROM ") + GetFromTables(),
                         QStringLiteral("LEFT JOIN Reference Typ ON Bfp.CodeType=Typ.Code"), where, order});
}

// In linked mode the link condition replaces the base text, so filter conditions built there don't
// narrow the linked bills. The 0 stands where a destination key would go, since the destination
// here is the column Bfp.KeyBill.
void TGridBfp::GetWhere(QString& Text) {
  if (!LinkedMode) {
    TGridTools::GetWhere(Text);
    return;
  }
  Text = LinkedFromSourceSql({GetSrcTbl(), GetSrcId(), GetDstTbl(), 0, GetKind()}, QStringLiteral("Bfp.KeyBill"));
}

// Works on a copy because the link commands need their rights adjusted before the base class takes
// the set.
void TGridBfp::SetRights(const TActionSet& Set) {
  TActionSet rights = Set;
  SetLinkCommandRights(rights, actGenerate, actDisconnect);
  TGridTools::SetRights(rights);
}

void TGridBfp::GetRecordActions(TActionSet& Set) {
  TGridTools::GetRecordActions(Set);
  Set.set(actGenerate);
  Set.set(actDisconnect);
}

// The generation flag is handed to RunGeneration and read again in SetupEditForm while the add is
// running.
bool TGridBfp::ExecuteAction(int Action) {
  if (Action == actGenerate) return RunGeneration(*this, BtnGen, GenerateMode);
  if (Action == actDisconnect) {
    if (!IsCommandAvailable(BtnDisconnect)) return false;
    BtnDisconnectClick();
    return true;
  }
  // Cleared before any other action, or a plain add after a generation would be generated too.
  GenerateMode = false;
  return TGridTools::ExecuteAction(Action);
}

void TGridBfp::CheckAction(int& Action, const Variant& Key) {
  // An add needs a valid master to take its data and link from. Setting Action to actNone is how
  // the add is called off, so derived classes must look at Action again after calling this method.
  if (Action == actAdd && !ValidateMaster()) {
    Action = actNone;
    return;
  }
  TGridTools::CheckAction(Action, Key);
  if (!DataRec) return;
  if (Action == actAdd) {
    if (TFldRec* f = DataRec->FindField(QStringLiteral("DateReg"))) f->SetAsDateTime(TDateTime::FromDate(QDate::currentDate()));
    // Our own firm starts as both source and receiver. Reference 1 goes with the firm code, and
    // derived grids may overwrite these pairs afterwards.
    const int firm = CurrentFirmCode();
    SetIntOf(DataRec, "codesrc", firm);
    SetIntOf(DataRec, "coderec", firm);
    SetIntOf(DataRec, "sprsrc", 1);
    SetIntOf(DataRec, "sprrec", 1);
  }
  // A copy takes the workplace of the current section too, not that of the bill it was copied
  // from.
  if (Action == actAdd || Action == actCopy)
    if (TBfpSection* section = SectionOrNull())
      if (TFldRec* f = DataRec->FindField(QStringLiteral("Place"))) f->SetAsString(section->Workplace);
}

// Returning false keeps the window from opening. The base Generate() returns false, so a grid that
// doesn't override it, like the contract page, can't complete a generating add.
bool TGridBfp::SetupEditForm(int Action, TAmbForm* Form) {
  if (Action == actAdd && GenerateMode) {
    // Generated whole before its window opens; cancelling the window deletes it again.
    if (!Generate()) return false;
    if (auto* edit = qobject_cast<TChildFormAvto*>(Form)) edit->RecordStored = true;
  }
  return TGridTools::SetupEditForm(Action, Form);
}

int TGridBfp::BillKeyOf(TFldsRec* Rec) { return IntOf(Rec, "KeyBill"); }

// The link changes only for a confirmed action on a bill with a nonzero key. Adding bill 57 under
// source 12 links 12 to 57, deleting bill 57 removes that link, and an edit leaves it alone.
void TGridBfp::AfterEditForm(bool Result, int Action) {
  const int key = BillKeyOf(DataRec);
  if (LinkedMode && Result && key != 0) {
    if (Action == actAdd || Action == actCopy) InsertLink(key);
    else if (Action == actDelete) DeleteLink(key);
  }
  TGridTools::AfterEditForm(Result, Action);
}

// The leading :: is needed: inside the class the plain name would find this one-argument member
// instead of the shared function.
void TGridBfp::InsertLink(int DstId) {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  ::InsertLink(&q, {GetSrcTbl(), GetSrcId(), GetDstTbl(), DstId, GetKind()});
}

// Names the link by the same five values that InsertLink writes, so an override of GetKind or
// GetDstTbl must give the same answer for both.
void TGridBfp::DeleteLink(int DstId) {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  ::DeleteLink(&q, {GetSrcTbl(), GetSrcId(), GetDstTbl(), DstId, GetKind()});
}

void TGridBfp::BtnDisconnectClick() {
  const Variant key = CurrentKey();
  if (key.IsNull() || key.ToInt() == 0) return;
  // The button's tooltip doubles as the text of the question, so rewording one changes the other.
  if (!AskYesNo(BtnDisconnect->toolTip(), windowTitle(), true)) return;
  // Only the link goes; the bill itself stays in its table and leaves this list at the reopen.
  DeleteLink(key.ToInt());
  DoDataChanged();
  Reopen();
}

void TGridBfp::NPrSchetClick() {
  const Variant key = CurrentKey();
  if (key.IsNull()) return;
  PrintBfpBill(key.ToInt());
}

// ---- estimate and act page ----

TGridSmHdrBfp::TGridSmHdrBfp(QWidget* Parent) : TGridBfp(Parent) { LinkedMode = true; }

// Runs after the base defaults and may overwrite them. Action is tested again because the base may
// have cancelled the add.
void TGridSmHdrBfp::CheckAction(int& Action, const Variant& Key) {
  TGridBfp::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec || !MasterRecord) return;
  CopyField(DataRec, MasterRecord, "SrcFin");
  CopyField(DataRec, MasterRecord, "BClasCode");
  const int spr = IntOf(MasterRecord, "CorSpr");
  // A correspondent from reference 1 or 2 becomes both recipient and payer. With CorSpr 2 and
  // CorCode 35, codedst and codepay get 35 while sprdst and sprpay get 2.
  if (spr == 1 || spr == 2) {
    const int code = IntOf(MasterRecord, "CorCode");
    SetIntOf(DataRec, "codedst", code);
    SetIntOf(DataRec, "sprdst", spr);
    SetIntOf(DataRec, "codepay", code);
    SetIntOf(DataRec, "sprpay", spr);
  } else if (auto* act = qobject_cast<TFormActHdr*>(MasterWindow.data())) {
    // An owner outside the references: the name the act's window shows for it.
    if (auto* name = act->findChild<QLabel*>(QStringLiteral("EOwnCodeName")))
      for (const char* field : {"namedst", "namepay"})
        if (TFldRec* f = DataRec->FindField(QString::fromLatin1(field))) f->SetAsString(name->text().trimmed());
  }
  if (const TFldRec* num = MasterRecord->FindField(QStringLiteral("RegNum")))
    if (TFldRec* f = DataRec->FindField(QStringLiteral("NumReg"))) f->SetAsString(num->GetAsString());
  // The default document type is taken only when there is an estimate section to ask.
  if (EstimateSqlSection()) SetIntOf(DataRec, "CodeType", SmDefTypeCode());
  TBfpSection* section = SectionOrNull();
  if (section && section->HasSprCnt()) {
    // The same 601 that TGridSmCntBfp::GetWhere selects on, so a bill made from an estimate with a
    // contract shows up on that contract's page as well.
    SetIntOf(DataRec, "SprCnt", 601);
    SetIntOf(DataRec, "CodeCnt", IntOf(MasterRecord, "CntCode"));
  }
}

// A record of another type gives false, which stops SetupEditForm before the window opens.
bool TGridSmHdrBfp::Generate() {
  auto* rec = dynamic_cast<TBfpBillRec*>(DataRec);
  return rec && GenerateBfpFromEstimate(*rec, GetSrcId());
}

// ---- contract page ----

TGridSmCntBfp::TGridSmCntBfp(QWidget* Parent) : TGridBfp(Parent) {}

void TGridSmCntBfp::CheckAction(int& Action, const Variant& Key) {
  TGridBfp::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec || !MasterRecord) return;
  // These two fields take the place of a TblToTbl link: without them the new bill wouldn't match
  // GetWhere and would be missing from the contract's own list.
  SetIntOf(DataRec, "SprCnt", 601);
  SetIntOf(DataRec, "CodeCnt", GetSrcId());
  if (const TFldRec* num = MasterRecord->FindField(QStringLiteral("RegNum")))
    if (TFldRec* f = DataRec->FindField(QStringLiteral("NumReg"))) f->SetAsString(num->GetAsString());
  const int spr = IntOf(MasterRecord, "CorSpr");
  // Any other kind of correspondent leaves the parties as the base class set them.
  if (spr != 1 && spr != 2) return;
  const int code = IntOf(MasterRecord, "CorCode");
  // The direction decides which side the correspondent takes. With CorSpr 1 and CorCode 40, an
  // incoming bill gets 40 in coderec and codesrc, replacing our firm; otherwise 40 goes to codepay
  // and codedst, and our firm stays as source and receiver.
  const bool incoming = IntOf(DataRec, "FlgDir") != 0;
  SetIntOf(DataRec, incoming ? "sprrec" : "sprpay", spr);
  SetIntOf(DataRec, incoming ? "sprsrc" : "sprdst", spr);
  SetIntOf(DataRec, incoming ? "coderec" : "codepay", code);
  SetIntOf(DataRec, incoming ? "codesrc" : "codedst", code);
}

// Replaces the base condition outright, so nothing from the base GetWhere is applied. With no
// master key the comparison is with 0.
void TGridSmCntBfp::GetWhere(QString& Text) { Text = QStringLiteral("Bfp.SprCnt=601 AND Bfp.CodeCnt=") + SqlIntLiteral(GetSrcId()); }
