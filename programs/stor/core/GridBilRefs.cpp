/*
 * Lists bills by their links to source documents in BillRefs and makes new bills from a stock
 * document. The document key set on the list goes into its FROM clause and into the link rows
 * written or removed after the edit form closes, so the key must be set before the list runs. The
 * stock document list replaces the link writing with its own and adds the making of a bill. The
 * journal classes start from the bills instead and join the document to each, or keep just the
 * bills without a stock document. The openers at the end give the windows their payment places
 * from the bill section, when there is one, before running them.
 */
#include "GridBilRefs.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilRecords.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "FldRec.h"
#include "FormAddBill.h"
#include "FormBill.h"
#include "GridPay.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StorBill.h"
#include "StorDef.h"
#include "StorListWindows.h"
#include "StorRec.h"
#include "TextCodec.h"
#include "WindowActions.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>

// ---- bills of a source document ----

TGridBilRefs::TGridBilRefs(QWidget* Parent) : TGridBilCustom(Parent) {
  DbfCodePage = &TTextCodec::Ibm866();
  setObjectName(QStringLiteral("GridBilRefs"));
  BtnDisconnect = AddButton("BtnDisconnect", QStringLiteral("Отсоединить"), QStringLiteral("Отсоединить счет-фактуру от документа"), 0);
  connect(BtnDisconnect, &QAction::triggered, this, [this] { RunCommand([this] { BtnDisconnectClick(); }); });
  // Unlinking goes with the right to delete.
  BtnDisconnect->setVisible(InActionSet(actDelete, Rights & Actions));
}

// Replaces the text instead of adding to it. The inner join leaves just the bills linked to this
// document, one row per link, so a link stored twice would show its bill twice. The table name is
// lowered here, in the insert and in the delete alike; the three must agree, or a new link would
// not be found again.
void TGridBilRefs::GetBillFrom(QString& Text) {
  Text = QStringLiteral("bill bil JOIN BillRefs Ref ON Ref.KeyBill = bil.KeyBill AND Ref.Tbl_Id = ") + SqlStrLiteral(TblId.toLower()) +
         QStringLiteral(" AND Ref.Doc_Id = ") + SqlIntLiteral(DocKey);
}

// Answers 0 when there is no current row, which the callers take as nothing to do.
int TGridBilRefs::CurrentBill() {
  Variant key;
  GetCurrentKey(key);
  return key.IsNull() ? 0 : key.ToInt();
}

// Adds the link row without looking for an existing one. It is virtual, so AfterEditForm reaches
// the override of a derived list.
void TGridBilRefs::InsertBillRef(int KeyBill) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("INSERT INTO BillRefs (KeyBill, Tbl_Id, Doc_Id) VALUES (") + SqlIntLiteral(KeyBill) +
                            QStringLiteral(", ") + SqlStrLiteral(TblId.toLower()) + QStringLiteral(", ") + SqlIntLiteral(DocKey) +
                            QStringLiteral(")")});
}

// Removes just the link to this document: the bill itself and its links to other documents stay.
void TGridBilRefs::DeleteBillRef(int KeyBill) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("DELETE FROM BillRefs WHERE KeyBill = ") + SqlIntLiteral(KeyBill) + QStringLiteral(" AND Tbl_Id = ") +
                            SqlStrLiteral(TblId.toLower()) + QStringLiteral(" AND Doc_Id = ") + SqlIntLiteral(DocKey)});
}

// An added bill is linked to DocKey after the form closes, so adding is refused up front while no
// document is set.
void TGridBilRefs::CheckAction(int& Action, const Variant& Key) {
  if (Action == actAdd && DocKey == 0) throw EAmbError(QStringLiteral("Документ не определен"));
  TGridBilCustom::CheckAction(Action, Key);
}

// The key is read before the base method runs, so the link step does not depend on what that call
// leaves in DataRec. A cancelled form or a zero key leaves the links as they were.
void TGridBilRefs::AfterEditForm(bool Result, int Action) {
  const int key = DataRec ? FieldIntOf(DataRec, "keybill") : 0;
  TGridBilCustom::AfterEditForm(Result, Action);
  if (!Result || key == 0) return;
  if (Action == actAdd || Action == actCopy) InsertBillRef(key);
  if (Action == actDelete) DeleteBillRef(key);
}

void TGridBilRefs::BtnDisconnectClick() {
  const int key = CurrentBill();
  if (key == 0) return;
  if (!AskYesNo(QStringLiteral("Разорвать связь с документом,\n\rпородившем счет-фактуру"), QString(), true)) return;
  DeleteBillRef(key);
  // The unlinked bill drops out at the reopening, so the key of the row after it is taken first to
  // give the list a place to stand on.
  qSelect->Next();
  Variant next;
  GetCurrentKey(next);
  if (!next.IsNull()) LocateKey(next);
  Reopen();
}

// ---- bills of a stock document ----

TGridBilRefsByStorDoc::TGridBilRefsByStorDoc(QWidget* Parent) : TGridBilRefs(Parent) {
  setObjectName(QStringLiteral("GridBilRefsByStorDoc"));
  TblId = kStorDocTable;
  // The current set is read, changed and put back, so the other actions stay as the base class
  // left them.
  TActionSet actions;
  GetActions(actions);
  actions.reset(size_t(actFilter));
  SetActions(actions);
  AskFilter = false;
  BtnMakeBill = AddButton("BtnMakeBill", QStringLiteral("Создать"), QStringLiteral("Создать счет-фактуру по документу"), 0);
  connect(BtnMakeBill, &QAction::triggered, this, [this] { RunCommand([this] { BtnMakeBillClick(); }); });
  BtnMakeBill->setVisible(InActionSet(actAdd, Rights & Actions));
}

// Must run before the list is opened, since the SQL of the list is built from DocKey. A document
// that is not found still sets the key and leaves the number in the title empty.
void TGridBilRefsByStorDoc::SetDocument(int Key) {
  DocKey = Key;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT NumReg, DateReg FROM stordoc WHERE KeyDoc = ") + SqlIntLiteral(Key)});
  const QString num = q.Eof() ? QString() : q.FieldByName(QStringLiteral("NumReg"))->AsString().trimmed();
  setWindowTitle(QStringLiteral("Счета-фактуры документа № ") + num);
}

// The leading :: is needed: without it the name would find this one-argument method and the call
// with two arguments would not compile.
void TGridBilRefsByStorDoc::InsertBillRef(int KeyBill) { ::InsertBillRef(KeyBill, DocKey); }
void TGridBilRefsByStorDoc::DeleteBillRef(int KeyBill) { ::DeleteBillRef(KeyBill, DocKey); }

// Just a new bill is filled from the document; a copied one keeps the values it was copied with.
bool TGridBilRefsByStorDoc::SetupEditForm(int Action, TAmbForm* Form) {
  if (!TGridBilRefs::SetupEditForm(Action, Form)) return false;
  if (Action == actAdd && DataRec) PrefillBillFromDoc(DataRec, DocKey);
  return true;
}

// A CDefSrc of 5 answers 0, while NULL or 0 answers 1. The inner join gives no row when the
// document or its type is missing, and that answers 1 too.
int TGridBilRefsByStorDoc::DocDirection() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(d.CDefSrc, 0) src FROM stordoc u JOIN stordocdef d ON d.KeyDoc = u.DefCode"
                                          " WHERE u.KeyDoc = ") + SqlIntLiteral(DocKey)});
  return !q.Eof() && q.FieldByName(QStringLiteral("src"))->AsInteger() != 0 ? 0 : 1;
}

void TGridBilRefsByStorDoc::BtnMakeBillClick() {
  if (DocKey == 0) throw EAmbError(QStringLiteral("Документ не определен"));
  TBilRec bill(CurrentDatabaseName());
  bill.ClearValues();
  const int direction = DocDirection();
  // The order matters: the section's defaults come first, the document's values go over them, and
  // the direction and centre are set last so that neither step can change them.
  if (TBilCustomSection* s = BilSectionOrNull()) s->InitNewDocument(&bill, direction, s->PlaceBill);
  PrefillBillFromDoc(&bill, DocKey);
  bill.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(direction);
  // A new bill belongs to the own centre, as one added in the list does.
  bill.FieldByName(QStringLiteral("Reg"))->SetAsInteger(OwnCouNo());
  const int key = ShowAddBill(&bill, DocKey, this);
  if (key == 0) return;
  // The bill with its contents is stored: the bill window opens on it as on a stored copy, and
  // its cancel removes the bill again.
  TBilRec made(CurrentDatabaseName());
  if (!made.ReadByKey(Variant(key))) return;
  // The link is written only after OK, so a cancelled bill leaves none behind. The inner block
  // destroys the form before the list is touched, and the list is reopened in both cases.
  bool kept = false;
  {
    TFormBill form(this);
    form.RecordStored = true;
    form.SetModeAndRecord(actAdd, &made);
    kept = form.ShowModal() == mrOk;
  }
  if (kept) {
    InsertBillRef(key);
    if (TBilCustomSection* s = BilSectionOrNull()) s->AfterNewDocument(&made);
  }
  if (kept) LocateKey(Variant(key));
  Reopen();
}

// ---- the stock bill journal ----

TGridStorBil::TGridStorBil(QWidget* Parent) : TGridBilCustom(Parent) {
  DbfCodePage = &TTextCodec::Ibm866();
  setObjectName(QStringLiteral("GridStorBil"));
  setWindowTitle(QStringLiteral("Счета-фактуры"));
}

// The leading comma continues the base list. The Doc and Def aliases exist only through the joins
// of AddExtraColumns, so the two methods must change together.
void TGridStorBil::GetBillSelectList(QString& Text) {
  TGridBilCustom::GetBillSelectList(Text);
  Text += QStringLiteral(",Doc.NumReg StorNumReg,Doc.DateReg StorDateReg,Def.name StorDefName");
}

// The lateral subquery gives at most one link per bill, so a bill with several documents keeps a
// single row: linked to documents 12 and 40, it shows 40. The left joins keep bills that have no
// document, with these columns empty.
void TGridStorBil::AddExtraColumns(QStringList& Sql) {
  TGridBilCustom::AddExtraColumns(Sql);
  // The newest stock document linked to the bill.
  Sql << QStringLiteral("LEFT JOIN LATERAL (SELECT r.Doc_Id FROM BillRefs r WHERE r.KeyBill = Bil.KeyBill AND r.Tbl_Id = ") +
             SqlStrLiteral(kStorDocTable) + QStringLiteral(" ORDER BY r.Doc_Id DESC LIMIT 1) Ref ON TRUE")
      << QStringLiteral("LEFT JOIN stordoc Doc ON Doc.KeyDoc = Ref.Doc_Id")
      << QStringLiteral("LEFT JOIN stordocdef Def ON Def.KeyDoc = Doc.DefCode");
}

void TGridStorBil::GetColumns(QStringList& List) {
  TGridBilCustom::GetColumns(List);
  List << QStringLiteral("№ док-та;StorNumReg;10") << QStringLiteral("Дата док.;StorDateReg;10") << QStringLiteral("Тип док-та;StorDefName;15");
}

TGridBilNotRefs::TGridBilNotRefs(QWidget* Parent) : TGridStorBil(Parent) { setObjectName(QStringLiteral("GridBilNotRefs")); }

// Only links to stock documents count, so a bill linked to a document of another table is still
// offered.
void TGridBilNotRefs::GetWhere(QString& Text) {
  TGridStorBil::GetWhere(Text);
  // Judged on the bill itself: the work table is filled from the bills alone.
  AppendAndCond(Text, QStringLiteral("NOT EXISTS (SELECT 1 FROM BillRefs NoRef WHERE NoRef.KeyBill = Bil.KeyBill AND NoRef.Tbl_Id = ") +
                          SqlStrLiteral(kStorDocTable) + QLatin1Char(')'));
}

// ---- openers ----

namespace {
// The payment places are set at each call, whether or not the window was just made, so the list
// follows the section's present choice.
template <class T>
T* OpenList() {
  bool made = false;
  T* g = KeptList<T>(0, made);
  if (!g) return nullptr;
  g->NonModal = true;
  if (TBilCustomSection* s = BilSectionOrNull()) g->PayPlaces = s->FltPlacePay;
  return g;
}
}  // namespace

// Makes a new window at each call, which deletes itself on closing. The guard turns null if that
// happens inside Execute, so the caller gets a null pointer and not a dangling one.
TGridBilRefsByStorDoc* OpenStorDocBills(int DocKey) {
  auto* g = new TGridBilRefsByStorDoc(nullptr);
  g->setAttribute(Qt::WA_DeleteOnClose);
  g->NonModal = true;
  if (TBilCustomSection* s = BilSectionOrNull()) g->PayPlaces = s->FltPlacePay;
  g->SetDocument(DocKey);
  QPointer<TGridBilRefsByStorDoc> guard(g);
  g->Execute();
  return guard.data();
}

TGridStorBil* OpenStorBills() {
  TGridStorBil* g = OpenList<TGridStorBil>();
  if (!g) return nullptr;
  QPointer<TGridStorBil> guard(g);
  g->Execute();
  return guard.data();
}

// The payments open on the section's direction of new documents.
void OpenStorPays() {
  // Without a bill section the direction falls back to 0.
  TBilCustomSection* s = BilSectionOrNull();
  ShowPaymentList(s ? s->FlgDirBill : 0);
}
