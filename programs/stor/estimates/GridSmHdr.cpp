/*
 * Builds the SQL of the estimate journal, runs the journal as a filtered list, and gives the
 * window in which one estimate or act is edited. The list's inner statement reads headers with
 * their sums as subqueries, and an outer statement wraps it so that filters can test those
 * computed columns. Around an edit the list notes the key and the total in CheckAction, passes the
 * key on as a copy's source in SetupEditForm, and compares totals in AfterEditForm. The window
 * keeps a second record for the header's contract and remembers the mode it was asked for, because
 * its current mode can change while it is open. Totals come from the calculation, which works on
 * the stored header, so the window saves first and reads its record again afterwards.
 */
#include "GridSmHdr.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltField.h"
#include "FltSelect.h"
#include "FormCalc.h"
#include "FormCnt.h"
#include "FormSoder.h"
#include "FormTemplHdr.h"
#include "GridActHdr.h"
#include "GridBfp.h"
#include "GridBilTTT.h"
#include "GridParByAgr.h"
#include "GridWordDoc.h"
#include "LookupWithName.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SelectPanel.h"
#include "SmBillGen.h"
#include "SmControls.h"
#include "SmCopy.h"
#include "SmFlt.h"
#include "SmRec.h"
#include "SmRefs.h"
#include "SmSection.h"
#include "SqlUtils.h"
#include "CopyBill.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

// Both arguments are pasted in as SQL text, so they can be column names, as in HeaderNamesSql, or
// literals, as in ShowContract. With "2" and "15" the second branch is taken and the name is read
// from Flat where KeyCnt=15. There is no ELSE, so another kind number, or a null one, gives NULL
// and not an error.
QString CorrespondentNameSql(const QString& SprExpr, const QString& CodeExpr) {
  return QStringLiteral("CASE WHEN ") + SprExpr + QStringLiteral("=1 THEN (SELECT F.Name FROM Firm F WHERE F.Code=") + CodeExpr +
         QStringLiteral(") WHEN ") + SprExpr + QStringLiteral("=2 THEN (SELECT F.Name FROM Flat F WHERE F.KeyCnt=") + CodeExpr +
         QStringLiteral(") WHEN ") + SprExpr + QStringLiteral(" IN (205,206) THEN (SELECT A.Name FROM AgrApp A WHERE A.AppKey=") + CodeExpr +
         QStringLiteral(") END");
}

namespace {

// The current field count is passed as the position, so a run of calls puts the fields into the
// filter in the order of the calls.
TFltField* AddDef(TDBFlt* Flt, const QString& Prefix, const QString& Key) {
  return CreateFltFromDef(FltDefList(), Flt, FltFieldCount(Flt, nullptr), nullptr, QString(), QString(), QString(), Prefix, Key, kSmFltGroup);
}

// A name field that the list's outer statement tests, not the header's own WHERE.
void OuterOnly(TFltField* Field) {
  // These names are made by the inner SELECT, and a WHERE at the same level cannot refer to them.
  // OuterCondition brings the switched-on ones back, one level further out.
  if (Field) Field->ToSQL = false;
}

}  // namespace

// Gathers what has to be tested outside the derived table. Without a filter, or with nothing
// switched on, the text can stay empty, and HeaderJournalSql then leaves the outer WHERE out
// altogether.
QString OuterCondition(TDBFlt* Flt) {
  QString where;
  if (!Flt) return where;
  // The prefix and name pairs have to match the ones the constructor gives to AddDef. A pair the
  // filter doesn't hold is skipped without a message, so a renamed field would silently stop
  // filtering.
  for (const auto& [prefix, name] : {std::pair{"", "OwnName"}, std::pair{"", "CorName"}, std::pair{"Cnt", "ActSum"}, std::pair{"Cnt", "ActCount"}})
    if (TFltField* f = Flt->FindFieldByColumn(QLatin1String(prefix), QLatin1String(name)); f && f->GetIsOn()) AppendAndCond(where, f->GetSql());
  QString bills;
  GetTmpBilFilterSql(Flt, bills);
  AppendAndCond(where, bills);
  return where;
}

// The SELECT inside has no FROM and so yields exactly one row for the row at its left: the join
// neither drops nor repeats headers. In Cnt.Cnt the first word is the derived table and the second
// its invoice count.
QString BillTotalsAlias() {
  // The invoice filters test the row's invoice totals under the alias Bil.
  return QStringLiteral("CROSS JOIN LATERAL (SELECT Cnt.Cnt,Cnt.SumPrc,Cnt.SumPay) Bil");
}

// The owner comes from the header's own pair of kind and code, the correspondent from the
// contract's pair. The text ends without a comma; a caller with more columns to follow adds it.
QString HeaderNamesSql() {
  return CorrespondentNameSql(QStringLiteral("Hdr.CorSpr"), QStringLiteral("Hdr.CorCode")) + QStringLiteral(" OwnName,") +
         CorrespondentNameSql(QStringLiteral("Cnt.CorSpr"), QStringLiteral("Cnt.CorCode")) + QStringLiteral(" CorName");
}

// The alias Cnt changes its meaning here: inside it is the contract table SmCnt, outside it is the
// whole derived table. Where is inserted as it stands and must bring its own keyword, while Outer
// is a bare condition that gets its WHERE here. Order is placed last and so sees the outer names.
QStringList HeaderJournalSql(const QStringList& Columns, const QString& Where, const QString& Outer, const QString& Order) {
  QStringList sql{QStringLiteral("SELECT Cnt.* FROM (SELECT Hdr.HdrKey,Hdr.RegNum,Hdr.RegDate,Hdr.CloseDate,Hdr.AllSum,Hdr.ObjName,Hdr.DocKind,")};
  // More columns follow directly, so the last entry of Columns has to end with a comma.
  sql << Columns;
  // Outer joins keep a header that has no type or no contract; with inner joins it would vanish
  // from the list.
  sql << HeaderWagesAndBillsSql() + QStringLiteral(",Hdr.BClasCode,Hdr.SrcFin") << QStringLiteral("FROM SmHdr Hdr")
      << QStringLiteral("LEFT OUTER JOIN Reference Typ ON Hdr.TypeCode=Typ.Code")
      << QStringLiteral("LEFT OUTER JOIN SmCnt Cnt ON Hdr.CntCode=Cnt.CntKey") << Where << QStringLiteral(") Cnt") << BillTotalsAlias()
      << (Outer.isEmpty() ? QString() : QStringLiteral("WHERE ") + Outer) << Order;
  return sql;
}

// For a header with three linked invoices of 100, 200 and 50 this gives Cnt 3 and SumPrc 350. With
// no invoices HAVING removes the count's single row, so Cnt becomes NULL and not 0, in line with
// the sums, which are NULL over no rows.
QString HeaderWagesAndBillsSql() {
  const QString links = QStringLiteral("FROM TblToTbl TTT JOIN Bill B ON TTT.DstId=B.KeyBill WHERE TTT.SrcTbl='smhdr' AND TTT.DstTbl='bill' AND TTT.SrcId=Hdr.HdrKey");
  return QStringLiteral("(SELECT SUM(Iss.ZpSum) FROM SmIssues Iss WHERE Iss.HdrCode=Hdr.HdrKey) ZpSum,") +
         QStringLiteral("(SELECT COUNT(*) ") + links + QStringLiteral(" HAVING COUNT(*)>0) Cnt,") + QStringLiteral("(SELECT SUM(B.SumPrc) ") +
         links + QStringLiteral(") SumPrc,") + QStringLiteral("(SELECT SUM(B.SumPay) ") + links + QStringLiteral(") SumPay");
}

namespace {

TAmbFldRefLookup* RefLookup(QWidget* Parent, const char* Name, const char* Field, int Ref) {
  // LookupWithName gives it its name label.
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetSysNo(Ref);
  return e;
}

}  // namespace

// ==== the journal ====

TGridSmHdr::TGridSmHdr(QWidget* Parent) : TGridToolBar(Parent) {
  StartHeaderJournal(*this, "GridSmHdr", QStringLiteral("Сметы"), QStringLiteral("RegNum,RegDate"), QStringLiteral("1"));
  EditFormClass = TFormClass::Of<TFormSmHdr>();
  // The definitions are registered before the first AddDef, which looks its keys up in FltDefList.
  RegisterEstimateFilterDefs();
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр Смет");
  AddRegDateFilter(flt, FltFieldCount(flt, nullptr), QStringLiteral("Hdr"));
  for (const char* key : {"RegNum", "CloseDate", "SmType", "Cnt", "CntCode"}) AddDef(flt, QStringLiteral("Hdr"), QLatin1String(key));
  OuterOnly(AddDef(flt, QString(), QStringLiteral("OwnName")));
  for (const char* key : {"OwnCode", "AllSum", "ObjName"}) AddDef(flt, QStringLiteral("Hdr"), QLatin1String(key));
  AddTmpBilFilters(flt, nullptr, FltFieldCount(flt, nullptr));
  OuterOnly(AddDef(flt, QStringLiteral("Cnt"), QStringLiteral("ActSum")));
  OuterOnly(AddDef(flt, QStringLiteral("Cnt"), QStringLiteral("ActCount")));
  OuterOnly(AddDef(flt, QString(), QStringLiteral("CorName")));
  AddDef(flt, QStringLiteral("Cnt"), QStringLiteral("CorCode"));
  AddCommentFilter(flt, FltFieldCount(flt, nullptr), QStringLiteral("Hdr"));
  TemplBtn = AddButton("TemplBtn", QStringLiteral("Типовая"), QStringLiteral("Добавить типовую смету"), 1000 + actTempl);
  // Two sets are kept apart: the actions this list knows, and the rights to use them. Without an
  // estimate section nothing but viewing is permitted.
  TActionSet set = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actPrint});
  set.set(actTempl);
  SetActions(set);
  TActionSet rights = MakeActionSet({actView});
  if (TSmSection* s = EstimateSection()) rights = s->SmRights;
  // Taking a template creates an estimate, so the right to do it follows the right to add.
  if (rights.test(actAdd)) rights.set(actTempl);
  SetRights(rights);
  CollectActions();
  resize(900, 460);
}

TFldsRec* TGridSmHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSmHdrRec(qSelect->DatabaseName());
}

// Ties the list to one contract. A repeated call with the same key returns at once, so filter
// fields switched on since then are left alone. The key is stored before the filter is looked up,
// because GetColumns and GetSortFields depend on it even when the filter has no contract field.
void TGridSmHdr::SetContract(int ContractKey) {
  if (ContractKey == FixedContract) return;
  FixedContract = ContractKey;
  auto* flt = dynamic_cast<TDBFlt*>(GetFilter());
  if (!flt) return;
  TFltField* cnt = flt->FindFieldByColumn(QStringLiteral("Hdr"), QStringLiteral("CntCode"));
  if (!cnt) return;
  // Every condition is switched off first, so that an earlier one, such as a date range, cannot
  // hide estimates of this contract.
  for (int i = 0; i < flt->GetFieldCount(); ++i) flt->GetField(i)->SetIsOn(false);
  if (auto* sel = qobject_cast<TFltSelect*>(cnt)) sel->SetValue(Variant(ContractKey));
  cnt->SetIsOn(true);
  // The user must not alter or remove this condition, or the list would show other contracts'
  // estimates under columns that no longer name the contract.
  cnt->UsrEdit = false;
  cnt->UsrReadOnly = true;
  if (TFltField* d = flt->FindFieldByColumn(QStringLiteral("Hdr"), QStringLiteral("RegDate"))) d->SetIsOn(false);
}

// Acts are rows of the same table SmHdr, so the document kind has to be tested in every case. A
// master record narrows the list further to its own contract.
void TGridSmHdr::GetWhere(QString& Text) {
  TGridToolBar::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Hdr.DocKind=") + SqlIntLiteral(smEstimate));
  if (MasterRecord) AppendAndCond(Text, QStringLiteral("Hdr.CntCode=") + SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("CntKey"))));
}

// The base builds its query first, and the statement assigned here then replaces its text.
void TGridSmHdr::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // One statement whose per-row values are looked up row by row: in the order of an index the
  // first screen is read without computing the rest.
  qSelect->SQL().Assign(HeaderJournalSql(
      {HeaderNamesSql() + QStringLiteral(","), QStringLiteral("Typ.Name TypName,Cnt.RegNum CntRegNum,Cnt.RegDate CntRegDate,"),
       QStringLiteral("(SELECT COUNT(*) FROM SmHdr A WHERE A.HdrCode=Hdr.HdrKey AND A.DocKind=") + SqlIntLiteral(smAct) +
           QStringLiteral(" HAVING COUNT(*)>0) ActCount,"),
       QStringLiteral("(SELECT SUM(A.AllSum) FROM SmHdr A WHERE A.HdrCode=Hdr.HdrKey AND A.DocKind=") + SqlIntLiteral(smAct) +
           QStringLiteral(") ActSum,")},
      where, OuterCondition(dynamic_cast<TDBFlt*>(GetFilter())), order));
}

// An entry reads "caption;field;width", and the field must be a name the outer statement returns.
// In a list tied to one contract the three contract columns would be the same in every row, so
// they are left out.
void TGridSmHdr::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Номер;RegNum;8") << QStringLiteral("Дата;RegDate;10") << QStringLiteral("Собственник;OwnName;25");
  if (FixedContract == 0)
    List << QStringLiteral("Договор;CntRegNum;8") << QStringLiteral("От;CntRegDate;10") << QStringLiteral("Корреспондент;CorName;25");
  List << QStringLiteral("Тип;TypName;10") << QStringLiteral("Закрытие;CloseDate;10") << QStringLiteral("СФ на сумму;SumPrc;10")
       << QStringLiteral("СФ оплачено;SumPay;10") << QStringLiteral("Сумма;AllSum;8") << QStringLiteral("Актов на сумму;ActSum;10")
       << QStringLiteral("В т.ч. зарплата;ZpSum;10") << QStringLiteral("Код бюдж.класс.;BClasCode;20")
       << QStringLiteral("Ист.фин.;SrcFin;10");
}

// Entries are appended to what the list already holds, unlike in GetColumns, which clears it
// first.
void TGridSmHdr::GetSortFields(QStringList& List) {
  List << QStringLiteral("Номер;RegNum") << QStringLiteral("Дата;RegDate");
  if (FixedContract == 0) List << QStringLiteral("Договор;CntRegNum");
  List << QStringLiteral("Сумма;AllSum");
}

void TGridSmHdr::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  ShowSrcFinNames(DataSet);
}

// Notes the state before the edit for the later steps: ActionKey becomes a copy's source in
// SetupEditForm, and OldAllSum is what AfterEditForm compares with. A null key is kept as 0, which
// InsertRecord takes as "no source".
void TGridSmHdr::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  ActionKey = Key.IsNull() ? 0 : Key.ToInt();
  TFldRec* sum = DataRec ? DataRec->FindField(QStringLiteral("AllSum")) : nullptr;
  OldAllSum = sum ? sum->GetAsCurrency() : Currency();
  if (Action != actAdd || !DataRec) return;
  // An estimate added under a contract starts with that contract and takes over its correspondent
  // as owner.
  if (MasterRecord) {
    SetFieldOf(DataRec, QStringLiteral("CntCode"), Variant(FieldIntOf(MasterRecord, QStringLiteral("CntKey"))));
    SetFieldOf(DataRec, QStringLiteral("CorSpr"), Variant(FieldIntOf(MasterRecord, QStringLiteral("CorSpr"))));
    SetFieldOf(DataRec, QStringLiteral("CorCode"), Variant(FieldIntOf(MasterRecord, QStringLiteral("CorCode"))));
  }
  // GetWhere selects by this value, so a row stored without it would not appear in the journal.
  SetFieldOf(DataRec, QStringLiteral("DocKind"), Variant(int(smEstimate)));
  if (TFldRec* f = DataRec->FindField(QStringLiteral("RegDate"))) f->SetAsDateTime(TDateTime::Today());
}

// InsertRecord copies the contents from this key, so the window has to know it before the header
// is stored.
bool TGridSmHdr::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* f = qobject_cast<TFormSmHdr*>(Form); f && Action == actCopy) f->CopySource = ActionKey;
  return TGridToolBar::SetupEditForm(Action, Form);
}

// Matters just inside a contract window; elsewhere it ends after the base call.
void TGridSmHdr::AfterEditForm(bool Result, int Action) {
  TGridToolBar::AfterEditForm(Result, Action);
  auto* contract = qobject_cast<TFormCnt*>(MasterWindow.data());
  if (!contract || !DataRec) return;
  // The calculation wrote the total; only a changed one is worth the contract's re-read.
  const int key = FieldIntOf(DataRec, QStringLiteral("HdrKey"));
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The total is read from the table because the window does not write it. A header that is gone
  // counts as zero: after deleting an estimate of 500, 0 is compared with 500 and the contract is
  // refreshed. COALESCE makes a total never calculated equal to zero too, so it causes no refresh
  // by itself.
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(AllSum,0) FROM SmHdr WHERE HdrKey=") + SqlIntLiteral(key)});
  const Currency now = q.Eof() ? Currency() : q.Fields(0)->AsCurrency();
  q.Close();
  if (now != OldAllSum) RefreshContractTotal(contract);
}

void TGridSmHdr::UpdateCommands() {
  TGridToolBar::UpdateCommands();
  RefreshActionControls();
}

// The base has to go first, since the template button copies the state the base gives to BtnAdd.
// Either button may be absent.
void TGridSmHdr::RefreshActionControls() {
  TGridToolBar::RefreshActionControls();
  if (TemplBtn && BtnAdd) TemplBtn->setVisible(BtnAdd->isVisible());
}

// The template action counts as handled even when the user leaves the selector without a choice.
bool TGridSmHdr::ExecuteAction(int Action) {
  if (Action != actTempl) return TGridToolBar::ExecuteAction(Action);
  TemplBtnClick();
  return true;
}

// Runs the template list as a selector and makes an estimate from the chosen one. A null or zero
// key means nothing was chosen.
void TGridSmHdr::TemplBtnClick() {
  TGridTemplHdr templates(this);
  templates.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actSelect, actCopy, actFilter, actSort}));
  Variant key;
  if (templates.ExecuteSelect(key) && !key.IsNull() && key.ToInt() != 0) {
    TSmHdrRec rec(qSelect->DatabaseName());
    if (rec.ReadByKey(key)) {
      // The contract and its correspondent are put into the record read from the template before
      // the estimate is made from it, so that the new estimate can belong to the contract the list
      // is tied to.
      if (FixedContract != 0 && MasterRecord) {
        SetFieldOf(rec, QStringLiteral("CntCode"), Variant(FixedContract));
        SetFieldOf(rec, QStringLiteral("CorSpr"), Variant(FieldIntOf(MasterRecord, QStringLiteral("CorSpr"))));
        SetFieldOf(rec, QStringLiteral("CorCode"), Variant(FieldIntOf(MasterRecord, QStringLiteral("CorCode"))));
      }
      const int made = MakeEstimateFromTemplate(rec);
      // Zero means that no estimate was made, and the list's position is then left as it was.
      if (made != 0) LocateKey(Variant(made));
    }
  }
  Variant stored;
  GetStoredKey(stored);
  if (!stored.IsNull() && stored.ToInt() != 0) Reopen();
  else Reopen();
}

// ==== the estimate window ====

TFormSmHdr::TFormSmHdr(QWidget* Parent) : TChildFormAvto(Parent) { Build(smEstimate); }

TFormSmHdr::TFormSmHdr(QWidget* Parent, int Kind) : TChildFormAvto(Parent) { Build(Kind); }

TFormSmHdr::~TFormSmHdr() = default;

// Builds the same window for estimates and acts. The kind decides the captions, the page names,
// what page 2 is for, and whether the button that makes a template exists.
void TFormSmHdr::Build(int Kind) {
  const bool act = Kind == smAct;
  setObjectName(act ? QStringLiteral("FormActHdr") : QStringLiteral("FormSmHdr"));
  DesignCaption = act ? QStringLiteral("Акт выполненных работ") : QStringLiteral("Смета");
  TakeLock = true;
  // A separate record for the contract, owned by the window. It mirrors the header's CntCode and
  // is refilled by ShowContract and spCntSelect.
  FCnt = std::make_unique<TSmCntRec>(CurrentDatabaseName());
  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The order of these calls fixes the page numbers: 0 is this page, 1 the contents, 2 the acts or
  // the estimate, up to 6 for the parameters. GetPageFormClass, Contents, GetPageActions and
  // DoClosed use the bare numbers, so a page put in between means changing them all.
  QWidget* hdr = PageControl1->AddPage(QStringLiteral("Описание"), QStringLiteral("pgHdr"));
  PageControl1->AddPage(QStringLiteral("Содержание"), act ? QStringLiteral("pgSoder") : QStringLiteral("pgSmeta"));
  PageControl1->AddPage(act ? QStringLiteral("Смета") : QStringLiteral("Акты"), act ? QStringLiteral("pgSM") : QStringLiteral("pgActs"));
  PageControl1->AddPage(QStringLiteral("Счета"), QStringLiteral("PgBfp"));
  PageControl1->AddPage(QStringLiteral("Счета-Фактуры"), QStringLiteral("pgBil"));
  PageControl1->AddPage(QStringLiteral("Тексты"), QStringLiteral("pgDoc"));
  PageControl1->AddPage(QStringLiteral("Параметры"), QStringLiteral("pgParm"));

  auto* g = new QGridLayout(hdr);
  int row = 0;
  auto* top = new QHBoxLayout;
  ERegNum = SmFieldEdit(hdr, "ERegNum", "RegNum", 90);
  eRegDate = SmFieldEdit(hdr, "eRegDate", "RegDate", 90);
  eCloseDate = SmFieldEdit(hdr, "eCloseDate", "CloseDate", 90);
  top->addWidget(new QLabel(QStringLiteral("№ Рег."), hdr));
  top->addWidget(ERegNum);
  top->addWidget(new QLabel(QStringLiteral("от"), hdr));
  top->addWidget(eRegDate);
  top->addWidget(new QLabel(act ? QStringLiteral("закрыт") : QStringLiteral("закрыта"), hdr));
  top->addWidget(eCloseDate);
  top->addStretch(1);
  g->addLayout(top, row++, 0, 1, 2);
  ETypeCode = RefLookup(hdr, "ETypeCode", "TypeCode", kSmTypeRef);
  g->addWidget(new QLabel(QStringLiteral("Тип"), hdr), row, 0);
  g->addWidget(LookupWithName(ETypeCode), row++, 1);

  auto* cntBox = new QGroupBox(QStringLiteral(" Договор "), hdr);
  auto* cl = new QVBoxLayout(cntBox);
  spCnt = new TSelectPanel(cntBox);
  spCnt->setObjectName(QStringLiteral("spCnt"));
  spCnt->setMinimumWidth(420);
  // The selection runs first and the three results are then read from FCnt, which by that time
  // holds the chosen contract. After a cancel FCnt is untouched, so the former values go back
  // together with false.
  spCnt->OnSelect = [this](TSelectPanel*, bool, int, const QString&, int& Code, QString& Shifr, QString& Name) {
    const bool chosen = spCntSelect();
    Code = FieldIntOf(FCnt.get(), QStringLiteral("CntKey"));
    Shifr = FieldTextOf(FCnt.get(), QStringLiteral("RegNum"));
    Name = LCntCor ? LCntCor->text() : QString();
    return chosen;
  };
  LCntDates = new QLabel(cntBox);
  LCntDates->setObjectName(QStringLiteral("LCntDates"));
  LCntCor = new QLabel(cntBox);
  LCntCor->setObjectName(QStringLiteral("LCntCor"));
  cl->addWidget(spCnt);
  cl->addWidget(LCntDates);
  cl->addWidget(LCntCor);
  g->addWidget(cntBox, row++, 0, 1, 2);

  // The row fills in EOwnSpr and EOwnCode, so the handler can be attached only after this call.
  QHBoxLayout* own = SmCorrespondentRow(hdr, QStringLiteral("EOwn"), EOwnSpr, EOwnCode);
  EOwnSpr->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EOwnSprUpdateRecord(); };
  g->addWidget(new QLabel(QStringLiteral("Собственник"), hdr), row, 0);
  g->addLayout(own, row++, 1);

  auto* objBox = new QGroupBox(QStringLiteral(" Объект "), hdr);
  auto* og = new QGridLayout(objBox);
  eObjName = SmFieldEdit(objBox, "eObjName", "ObjName", 240);
  og->addWidget(new QLabel(QStringLiteral("Название"), objBox), 0, 0);
  og->addWidget(eObjName, 0, 1, 1, 5);
  int c = 0;
  // The three lookups take grid rows 1 to 3, below the name in row 0.
  for (const auto& [caption, name, field, ref] : {std::tuple{"Город", "ETwnCode", "TwnCode", 108}, std::tuple{"Район", "ERgnCode", "RgnCode", 109},
                                                  std::tuple{"Улица", "EStrCode", "StrCode", 103}}) {
    og->addWidget(new QLabel(QString::fromUtf8(caption), objBox), 1 + c, 0);
    og->addWidget(LookupWithName(RefLookup(objBox, name, field, ref)), 1 + c, 1, 1, 5);
    ++c;
  }
  c = 0;
  // A label and its field share row 4 in pairs: for the second entry c is 1, so the label is in
  // column 2 and the field in column 3. The pairs fill columns 0 to 5, which is why the fields
  // above span five columns after their label.
  for (const auto& [caption, name, field] : {std::tuple{"Дом", "eBldNum", "BldNum"}, std::tuple{"Этаж", "eFlrNum", "FlrNum"},
                                             std::tuple{"Кв.", "eAprNum", "AprNum"}}) {
    og->addWidget(new QLabel(QString::fromUtf8(caption), objBox), 4, c * 2);
    og->addWidget(SmFieldEdit(objBox, name, field, 50), 4, c * 2 + 1);
    ++c;
  }
  og->addWidget(new QLabel(QStringLiteral("Телефон"), objBox), 5, 0);
  og->addWidget(SmFieldEdit(objBox, "ePhone", "Phone", 120), 5, 1, 1, 2);
  g->addWidget(objBox, row++, 0, 1, 2);

  eComm = SmFieldEdit(hdr, "eComm", "Comm", 300);
  g->addWidget(new QLabel(QStringLiteral("Комментарий"), hdr), row, 0);
  g->addWidget(eComm, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Составил"), hdr), row, 0);
  g->addWidget(LookupWithName(RefLookup(hdr, "ECalcCode", "CalcCode", 3)), row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Мат.Отв."), hdr), row, 0);
  g->addWidget(LookupWithName(RefLookup(hdr, "ERspCode", "RspCode", 3)), row++, 1);

  auto* fin = new QHBoxLayout;
  auto* srcFin = new TFldComboBox(hdr);
  srcFin->setObjectName(QStringLiteral("ESrcFin"));
  srcFin->SetFieldName(QStringLiteral("SrcFin"));
  srcFin->SetStyle(csDropDownList);
  srcFin->SetIsNumeric(true);
  QStringList srcFinList;
  FillSrcFinList(srcFinList);
  srcFin->SetChoiceList(srcFinList);
  EBClasCode = SmFieldEdit(hdr, "EBClasCode", "BClasCode", 160);
  EBClasCode->SetButtonEditStyle(AmbBESCustom);
  EBClasCode->SetButtonImage(32);
  EBClasCode->OnButtonClick = [this](QObject*) { EBClasCodeButtonClick(); };
  eAllSum = SmFieldEdit(hdr, "eAllSum", "AllSum", 110);
  // Shown but not editable, since the figure is the calculation's result.
  eAllSum->setReadOnly(true);
  fin->addWidget(new QLabel(QStringLiteral("Ист.фин."), hdr));
  fin->addWidget(srcFin);
  fin->addWidget(new QLabel(QStringLiteral("Код бюдж.класс."), hdr));
  fin->addWidget(EBClasCode);
  fin->addWidget(new QLabel(QStringLiteral("Всего"), hdr));
  fin->addWidget(eAllSum);
  fin->addStretch(1);
  g->addLayout(fin, row++, 0, 1, 2);
  g->setRowStretch(row, 1);
  g->setColumnStretch(1, 1);

  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  AutoOpenPages << 1;
  BtnCalc = new QPushButton(QStringLiteral("Рассчитать"), PanelBtn);
  BtnCalc->setObjectName(QStringLiteral("BtnCalc"));
  BtnCalc->setToolTip(QStringLiteral("Рассчитать смету (акт)"));
  auto* bl = qobject_cast<QBoxLayout*>(PanelBtn->layout());
  // In an act window the pointer stays null, and ApplyModeToControls tests it for that reason.
  if (!act) {
    BtnMakeTempl = new QPushButton(QStringLiteral("Сделать типовой"), PanelBtn);
    BtnMakeTempl->setObjectName(QStringLiteral("BtnMakeTempl"));
    BtnMakeTempl->setToolTip(QStringLiteral("Сделать смету типовой"));
    if (bl) bl->insertWidget(0, BtnMakeTempl);
    connect(BtnMakeTempl, &QPushButton::clicked, this, [this] { BtnMakeTemplClick(); });
  }
  // Inserted at position 0 after the other button, so it ends up in front of it.
  if (bl) bl->insertWidget(0, BtnCalc);
  connect(BtnCalc, &QPushButton::clicked, this, [this] { BtnCalcClick(); });
  PageControl1->setCurrentIndex(0);
  resize(860, 600);
}

// Null as long as page 1 has no contents window; callers have to test it.
TFormSoder* TFormSmHdr::Contents() { return qobject_cast<TFormSoder*>(GetPageForm(1)); }

TCustomAgrTypeRC* TFormSmHdr::TextTypeRef() { return EstimateTextTypeRef(); }

// Reads the contract named by the header's CntCode and shows its number, dates and correspondent.
// FCnt is emptied before the read and again after a failed one, so values of a former contract
// cannot stay behind. Returns whether a contract was read; if not, the labels are cleared and the
// panel gets key 0.
bool TFormSmHdr::ShowContract() {
  const int key = FieldIntOf(GetRecord(), QStringLiteral("CntCode"));
  FCnt->ClearValues();
  bool read = false;
  if (key != 0) read = FCnt->ReadByKey(Variant(key));
  if (!read) FCnt->ClearValues();
  const QString number = FieldTextOf(FCnt.get(), QStringLiteral("RegNum"));
  const QString cor = read ? [&] {
    TAmbQuery q;
    q.SetDatabaseName(FCnt->DatabaseName());
    // A SELECT without FROM: the kind and code are known here and go in as literals, so the
    // database only evaluates the CASE and returns one row.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT ") + CorrespondentNameSql(SqlIntLiteral(FieldIntOf(FCnt.get(), QStringLiteral("CorSpr"))),
                                                                    SqlIntLiteral(FieldIntOf(FCnt.get(), QStringLiteral("CorCode"))))});
    const QString n = q.Eof() ? QString() : q.Fields(0)->AsString();
    q.Close();
    return n;
  }()
                          : QString();
  spCnt->SetValues(0, QString(), cor, number, read ? key : 0);
  auto date = [&](const char* Field) {
    TFldRec* f = FCnt->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->GetAsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
  };
  LCntDates->setText(read ? QStringLiteral("от ") + date("RegDate") + QStringLiteral("   подписан ") + date("BegDate") +
                                QStringLiteral("   закрыт ") + date("EndDate")
                          : QString());
  LCntCor->setText(read ? QStringLiteral("Корреспондент: ") + cor : QString());
  return read;
}

// Offers the contract list, starting from the number typed in the panel and the present
// correspondent. The key begins as the current contract and holds the chosen one afterwards.
bool TFormSmHdr::spCntSelect() {
  TFldsRec* rec = GetRecord();
  if (!rec) return false;
  int key = FieldIntOf(rec, QStringLiteral("CntCode"));
  QString number = spCnt->LookEdit()->text();
  TDateTime date;
  if (TFldRec* f = rec->FindField(QStringLiteral("RegDate"))) date = f->GetAsDateTime();
  QPointer<TAmbForm> list;
  const TDateTime until = date;
  const bool chosen = SelectContract(TFormClass::Of<TGridCnt>(), list, QStringLiteral("SmHdr"), FieldIntOf(FCnt.get(), QStringLiteral("CorCode")),
                                     FieldIntOf(FCnt.get(), QStringLiteral("CorSpr")), date, number, key, until);
  // The list window outlives the call and is removed here. The guarded pointer turns null if the
  // window has already gone, and deleting null does nothing.
  delete list.data();
  if (!chosen) return false;
  SetFieldOf(rec, QStringLiteral("CntCode"), Variant(key));
  FCnt->ClearValues();
  if (FCnt->ReadByKey(Variant(key))) {
    // The estimate's owner follows the contract's correspondent. The values go straight into the
    // record, so the two editors have to be told to show them.
    SetFieldOf(rec, QStringLiteral("CorSpr"), Variant(FieldIntOf(FCnt.get(), QStringLiteral("CorSpr"))));
    SetFieldOf(rec, QStringLiteral("CorCode"), Variant(FieldIntOf(FCnt.get(), QStringLiteral("CorCode"))));
    ShowContract();
    EOwnSpr->ShowFieldValue();
    EOwnCode->ShowFieldValue();
  }
  SetModified(true);
  return true;
}

// The contract panel and its labels have no field name to be bound by, so they are filled by hand
// after the base has bound the rest.
void TFormSmHdr::BindControls() {
  TChildFormAvto::BindControls();
  ShowContract();
}

void TFormSmHdr::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool editing = ModeIn(Mode, {actAdd, actChange, actCopy});
  BtnCalc->setVisible(editing);
  if (QWidget* p = GetPage(0)) p->setEnabled(editing);
  // This depends on the right to add and not on the mode, since a template can also be made from
  // an estimate that is merely viewed.
  if (BtnMakeTempl) {
    TSmSection* s = EstimateSection();
    BtnMakeTempl->setEnabled(s && s->SmRights.test(actAdd));
  }
}

// Page 0 is built directly in Build and has no form of its own, so it gets the empty class, as
// does any unknown number.
TFormClass TFormSmHdr::GetPageFormClass(int Index) {
  switch (Index) {
    case 1: return TFormClass::Of<TFormSoder>();
    case 2: return TFormClass::Of<TGridActHdr>();
    case 3: return TFormClass::Of<TGridSmHdrBfp>();
    case 4: return TFormClass::Of<TGridSmHdrBil>();
    case 5: return TFormClass::Of<TGridWordDoc>();
    case 6: return TFormClass::Of<TGridParByAgr>();
    default: return {};
  }
}

void TFormSmHdr::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  // DoClosed looks here to learn whether the parameters page was ever opened.
  OpenedPages.insert(Index);
  if (auto* c = qobject_cast<TFormSoder*>(Form)) c->SetSubType(QStringLiteral("Смета"));
  if (auto* acts = qobject_cast<TGridActHdr*>(Form)) {
    // Inside an estimate the list should show its acts at once: no filter question is asked, and
    // preset conditions such as dates are switched off so that they hide none.
    acts->AskFilter = false;
    if (auto* flt = dynamic_cast<TDBFlt*>(acts->GetFilter()))
      for (int i = 0; i < flt->GetFieldCount(); ++i) flt->GetField(i)->SetIsOn(false);
  }
  if (auto* texts = qobject_cast<TGridWordDoc*>(Form)) texts->SetTypeRef(TextTypeRef());
  if (auto* params = qobject_cast<TGridParByAgr*>(Form)) params->TypeRef = TextTypeRef();
}

bool TFormSmHdr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool r = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Taken away after the base has worked out the actions, which could otherwise put copying back.
  // The base's answer is returned unchanged.
  if (Index == 2 && DocKind() == smEstimate) Result.reset(actCopy);
  return r;
}

// The record may still hold a total read before the last calculation; written back, it would
// replace the newer one in the table.
bool TFormSmHdr::CheckBeforeSave() {
  // The calculation writes the total; the window never does.
  if (TFldsRec* rec = GetRecord())
    if (TFldRec* f = rec->FindField(QStringLiteral("AllSum"))) f->SetNotWritten(true);
  return TChildFormAvto::CheckBeforeSave();
}

// A new or copied estimate cannot leave the first page without a number. OpenedAs is tested beside
// Mode, so the rule still holds once Mode has moved on.
void TFormSmHdr::PageChanging(QObject* Sender, bool& AllowChange) {
  TChildFormAvto::PageChanging(Sender, AllowChange);
  if (!AllowChange || !(ModeIn(Mode, {actAdd, actCopy}) || ModeIn(OpenedAs, {actAdd, actCopy})) || PageControl1->currentIndex() != 0) return;
  QString num = FieldTextOf(GetRecord(), QStringLiteral("RegNum")).trimmed();
  // The text may have been typed but not yet passed to the record, so the editor is asked as well.
  // Blanks alone count as empty in both places.
  if (num.isEmpty()) num = ERegNum->text().trimmed();
  if (!num.isEmpty()) return;
  AllowChange = false;
  ShowMessage(QStringLiteral("Заполните обязательные поля"));
  if (ERegNum->isVisible()) ERegNum->setFocus();
}

// Target needs its own HdrKey by now, as the text values are copied to that key. If the contents
// cannot be copied, the values are not tried.
bool TFormSmHdr::CopyContent(TSmHdrRec& Target, int SourceKey) {
  if (!CopyEstimateContent(Target, SourceKey)) return false;
  if (TCustomAgrTypeRC* ref = TextTypeRef()) ref->CopyParValues(Variant(SourceKey), Variant(FieldIntOf(Target, QStringLiteral("HdrKey"))));
  return true;
}

// The requested mode is kept before the base can turn it into another one. InsertRecord,
// PageDataChanged, EOwnSprUpdateRecord and DoClosed go by it.
int TFormSmHdr::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  OpenedAs = RequestedMode;
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

bool TFormSmHdr::InsertRecord(TFldsRec* Rec) {
  // A copy is stored with the source's contents and text values, once it has its own key.
  auto* hdr = dynamic_cast<TSmHdrRec*>(Rec);
  // Three cases fall back to a plain insert: the window was not opened for a copy, no source key
  // was given, or the record is of another class.
  if (OpenedAs != actCopy || CopySource <= 0 || !hdr) return TChildFormAvto::InsertRecord(Rec);
  return InsertHeaderWith(*hdr, [&] { return CopyContent(*hdr, CopySource); });
}

// Unsaved changes are stored before the base activates the page, because the pages that need
// saving work with the stored header. Changes noted by the record and those noted by the window
// both count.
void TFormSmHdr::ActivateCurrentPage() {
  const int index = PageControl1->currentIndex();
  TFldsRec* rec = GetRecord();
  if (ModeIn(Mode, {actAdd, actChange, actCopy}) && SavingPages().contains(index) && rec && (rec->Modified() || RecordModified))
    SaveFromPage();
  TChildFormAvto::ActivateCurrentPage();
}

void TFormSmHdr::RecordChanged() {
  TChildFormAvto::RecordChanged();
  TFldsRec* rec = GetRecord();
  if (TCustomAgrTypeRC* ref = TextTypeRef()) ref->SetAgreementRecord(rec);
  if (!rec) return;
  // An estimate that has invoices is not to be deleted: the window turns to viewing, and the
  // controls and buttons are set again to match.
  if (Mode == actDelete) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    if (CheckEstimateHasBills(&q, FieldIntOf(rec, QStringLiteral("HdrKey")))) {
      SetMode(actView);
      ApplyModeToControls();
      UpdateButtons();
    }
  } else if (Mode == actChange) {
    // The starting value for EOwnSprUpdateRecord, which asks its question when the kind differs
    // from this one.
    if (TCustomAgrTypeRC* ref = TextTypeRef()) OwnerKind = ref->GetCorrespondentKind();
  }
}

// While an estimate is being added nothing is asked, since DoClosed can fill in the defaults at
// the end. Otherwise the new kind is remembered after the question, so the same change is not
// asked about twice.
void TFormSmHdr::EOwnSprUpdateRecord() {
  if (ModeIn(OpenedAs, {actAdd})) return;
  TCustomAgrTypeRC* ref = TextTypeRef();
  if (!ref) return;
  const int kind = ref->GetCorrespondentKind();
  if (kind == OwnerKind) return;
  ref->AskRefillParValues(QStringLiteral("Изменился тип корреспондента. "));
  OwnerKind = kind;
}

void TFormSmHdr::EBClasCodeButtonClick() {
  TCustomRef* ref = FindRefByNumber(38);
  TFldsRec* rec = GetRecord();
  if (!ref || !rec) return;
  Variant key;
  QString text = FieldTextOf(rec, QStringLiteral("BClasCode")).trimmed(), name;
  // The text returned by the lookup is stored, not the key. A cancelled lookup or a null key
  // leaves the field as it was.
  if (!ref->LookupText(false, false, true, true, key, text, name) || key.IsNull()) return;
  SetFieldOf(rec, QStringLiteral("BClasCode"), Variant(text));
  EBClasCode->ShowFieldValue();
}

void TFormSmHdr::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  if (!(qobject_cast<TGridSmHdrBil*>(Form) || qobject_cast<TGridSmHdrBfp*>(Form)) || !ModeIn(OpenedAs, {actAdd, actCopy})) return;
  // Comes before the checks because it sets the buttons anew and could enable Cancel again.
  UpdateButtons();
  const int key = FieldIntOf(GetRecord(), QStringLiteral("HdrKey"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Once an invoice or a bill has been made from the new header, the window can no longer be
  // cancelled, as those documents refer to it. The second query runs only if the first found
  // nothing.
  if (BillMadeFromSource(&q, QStringLiteral("SmHdr"), key, 0)) BtnCancel->setEnabled(false);
  if (BtnCancel->isEnabled() && BfpMadeFromSource(&q, QStringLiteral("SmHdr"), key)) BtnCancel->setEnabled(false);
}

void TFormSmHdr::DoClosed() {
  TChildFormAvto::DoClosed();
  // Applies to an estimate added and confirmed whose parameters page was never opened; its text
  // values then get their defaults here. Values on an opened page are left alone.
  if (OpenedAs == actAdd && ResultMode != 0 && ModalResult() == mrOk && !OpenedPages.contains(6))
    if (TCustomAgrTypeRC* ref = TextTypeRef()) {
      ref->SetAgreementRecord(GetRecord());
      // Without an owner there is no text type whose defaults could be taken.
      const int kind = ref->GetCorrespondentKind();
      if (kind == 1 || kind == 2) ref->RefillParValues(false);
    }
}

void TFormSmHdr::BtnCalcClick() {
  if (ModeIn(Mode, {actAdd, actChange, actCopy})) {
    // The calculation is given just the keys and so works on what is stored; a failed check or
    // save ends the click before it starts.
    if (!CheckBeforeSave() || !SaveRecord(actChange, GetRecord())) return;
  }
  RunEstimateCalculation(FieldIntOf(GetRecord(), QStringLiteral("HdrKey")), FieldIntOf(GetRecord(), QStringLiteral("CntCode")));
  // The contents page is brought up before Contents is asked for its window, and the result is
  // shown there.
  PageControl1->setCurrentIndex(1);
  // The calculation changed the total in the table, so the record is read again before the editor
  // shows it.
  if (auto* rec = dynamic_cast<TTableRec*>(GetRecord())) rec->Read();
  eAllSum->ShowFieldValue();
  if (TFormSoder* c = Contents()) {
    c->Pages->setCurrentIndex(2);
    c->RefreshContents();
  }
}

void TFormSmHdr::BtnMakeTemplClick() {
  auto* estimate = dynamic_cast<TSmHdrRec*>(GetRecord());
  if (!estimate) return;
  TSmHdrRec rec(estimate->DatabaseName());
  if (!StoreTemplateFromEstimate(rec, *estimate)) return;
  TFormTemplHdr form(this);
  // The template has been stored above although the window opens in add mode; this flag tells the
  // window so. The record is declared before the window and therefore outlives it, which the
  // pointers handed over require.
  form.RecordStored = true;
  form.MasterRecord = &rec;
  form.SetModeAndRecord(actAdd, &rec);
  form.ShowModal();
}
