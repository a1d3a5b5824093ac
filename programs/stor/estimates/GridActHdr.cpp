/*
 * Shows the acts as a journal, opens one act with its estimate on a read-only page, and fills a
 * new act with work copied from an estimate. CheckAction runs the data side of an action: it may
 * lower the action to viewing, keeps the key in ActionKey and presets a new record.
 * GetEditFormClass then picks the window, and SetupEditForm hands it that key or the key of the
 * estimate. MasterRecord, when set, is the estimate: it narrows the journal to its own acts and
 * turns adding into copying. Storing the new act goes through InsertRecord, which leads to
 * CopyEstimateToAct.
 */
#include "GridActHdr.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FormSoder.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SmControls.h"
#include "SmFlt.h"
#include "SmRec.h"
#include "SmRefs.h"
#include "SmBillGen.h"
#include "SmSection.h"
#include "SqlUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

namespace {

// The position passed is the current number of fields under Parent, so every call appends after
// the earlier ones. The order of calls in CreateFilters is therefore the order of the fields.
TFltField* AddDef(TDBFlt* Flt, const QString& Prefix, const QString& Key, TFltField* Parent = nullptr) {
  return CreateFltFromDef(FltDefList(), Flt, FltFieldCount(Flt, Parent), Parent, QString(), QString(), QString(), Prefix, Key, kSmFltGroup);
}

// Asks the database rather than the grid row. A NULL WriSum counts as 0, and a key without a row
// gives false, so both mean "not written off"; a nonzero sum of either sign gives true.
bool WrittenOff(const QString& DatabaseName, int Key) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(WriSum,0)<>0 FROM SmHdr WHERE HdrKey=") + SqlIntLiteral(Key)});
  const bool off = !q.Eof() && q.Fields(0)->AsBoolean();
  q.Close();
  return off;
}

}  // namespace

// ==== the journal ====

TGridActHdr::TGridActHdr(QWidget* Parent) : TGridToolBar(Parent) {
  StartHeaderJournal(*this, "GridActHdr", QStringLiteral("Акты"), QStringLiteral("RegNum,RegDate"), QStringLiteral("2"));
  CreateFilters();
  TActionSet set = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actPrint});
  SetActions(set);
  // Without an estimate section only viewing is granted; the section's ActRights replace this set
  // when there is one.
  TActionSet rights = MakeActionSet({actView});
  if (TSmSection* s = EstimateSection()) rights = s->ActRights;
  SetRights(rights);
  CollectActions();
  resize(900, 460);
}

void TGridActHdr::CreateFilters() {
  RegisterEstimateFilterDefs();
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр Актов");
  const QString hdr = QStringLiteral("Hdr");
  AddRegDateFilter(flt, FltFieldCount(flt, nullptr), hdr);
  for (const char* key : {"RegNum", "CloseDate", "SmType", "Cnt", "CntCode"}) AddDef(flt, hdr, QLatin1String(key));
  if (TFltField* f = AddDef(flt, QString(), QStringLiteral("OwnName"))) f->ToSQL = false;
  for (const char* key : {"OwnCode", "AllSum", "ObjName", "NWri"}) AddDef(flt, hdr, QLatin1String(key));
  AddTmpBilFilters(flt, nullptr, FltFieldCount(flt, nullptr));
  if (TFltField* f = AddDef(flt, QString(), QStringLiteral("CorName"))) f->ToSQL = false;
  AddDef(flt, QStringLiteral("Cnt"), QStringLiteral("CorCode"));
  AddCommentFilter(flt, FltFieldCount(flt, nullptr), hdr);
  FltNomCode = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltNomCode"), QStringLiteral("Наличие материала"),
                            QStringLiteral("Lsn"), QStringLiteral("NomCode"), 5, false);
  // Its condition names the alias Lsn, which exists only inside the EXISTS subquery built in
  // GetWhere, so it must stay out of the general filter text.
  if (FltNomCode) FltNomCode->ToSQL = false;
  AddSrcFinFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Hdr.SrcFin"));
  AddCbcFilter(flt, nullptr, QStringLiteral("Hdr.BClasCode"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
}

// Gives null when the filter is not a TDBFlt, or when the field is absent or not boolean, so the
// caller has to test the result.
TFltBoolean* TGridActHdr::GetNotWrittenOffFilter() {
  auto* flt = dynamic_cast<TDBFlt*>(GetFilter());
  return flt ? qobject_cast<TFltBoolean*>(flt->FindFieldByColumn(QStringLiteral("Hdr"), QStringLiteral("NWri"))) : nullptr;
}

// Owner is not used, so nothing here ties the life of the new record to it.
TFldsRec* TGridActHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSmHdrRec(qSelect->DatabaseName());
}

// Adds to the inherited conditions. The material filter goes in as EXISTS and not as a join, so an
// act with several matching lines still gives one row.
void TGridActHdr::GetWhere(QString& Text) {
  TGridToolBar::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Hdr.DocKind=") + SqlIntLiteral(smAct));
  // An act holds its estimate's HdrKey in HdrCode: under the estimate with HdrKey 12 the condition
  // is Hdr.HdrCode=12.
  if (MasterRecord) AppendAndCond(Text, QStringLiteral("Hdr.HdrCode=") + SqlIntLiteral(FieldIntOf(MasterRecord, QStringLiteral("HdrKey"))));
  // The act's own material lines.
  if (FltNomCode && FltNomCode->GetIsOn())
    AppendAndCond(Text, QStringLiteral("EXISTS(SELECT * FROM SmLsn Lsn WHERE Lsn.HdrCode=Hdr.HdrKey AND ") + FltNomCode->GetSql() +
                            QLatin1Char(')'));
}

// The SQL set by the inherited method is replaced as a whole. Each select fragment ends with a
// comma, which an added column has to keep.
void TGridActHdr::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign(HeaderJournalSql(
      {QStringLiteral("Hdr.CorSpr,Hdr.CorCode,") + HeaderNamesSql() + QStringLiteral(","),
       QStringLiteral("Typ.Name TypName,Cnt.RegNum CntRegNum,Cnt.RegDate CntRegDate,Cnt.CorSpr CntCorSpr,Cnt.CorCode CntCorCode,"),
       QStringLiteral("Hdr.NomSum,Hdr.WriSum,")},
      where, OuterCondition(dynamic_cast<TDBFlt*>(GetFilter())), order));
}

// Clears the list first, so inherited columns do not remain. The field in the middle of an entry
// must be a name the query yields: TypName and CntRegNum, for example, are aliases given in
// BuildQuery.
void TGridActHdr::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Номер;RegNum;8") << QStringLiteral("Дата;RegDate;10") << QStringLiteral("Собственник;OwnName;25")
       << QStringLiteral("Договор;CntRegNum;8") << QStringLiteral("От;CntRegDate;10") << QStringLiteral("Корреспондент;CorName;25")
       << QStringLiteral("Тип;TypName;10") << QStringLiteral("Закрытие;CloseDate;10") << QStringLiteral("СФ на сумму;SumPrc;10")
       << QStringLiteral("СФ оплачено;SumPay;10") << QStringLiteral("Сумма;AllSum;8") << QStringLiteral("Сумма материалов;NomSum;10")
       << QStringLiteral("Сумма списанного;WriSum;10") << QStringLiteral("В т.ч. зарплата;ZpSum;10")
       << QStringLiteral("Код бюдж.класс.;BClasCode;20") << QStringLiteral("Ист.фин.;SrcFin;10");
}

// Appends without clearing, unlike GetColumns, so entries already in the list stay.
void TGridActHdr::GetSortFields(QStringList& List) {
  List << QStringLiteral("Номер;RegNum") << QStringLiteral("Дата;RegDate") << QStringLiteral("Договор;CntRegNum") << QStringLiteral("Сумма;AllSum");
}

void TGridActHdr::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  ShowSrcFinNames(DataSet);
}

// The inherited check goes first, since it may change Action itself. A null key becomes 0, which
// skips the write-off query. With key 57 and a WriSum of 100, actChange comes out as actView.
void TGridActHdr::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  ActionKey = Key.IsNull() ? 0 : Key.ToInt();
  // Written off to stock: whatever the rights, only to be looked at.
  if ((Action == actChange || Action == actDelete || Action == actCopy) && ActionKey != 0 && WrittenOff(qSelect->DatabaseName(), ActionKey)) Action = actView;
  // Everything below presets a new act, so other actions, or a missing record, end here.
  if (Action != actAdd || !DataRec) return;
  if (MasterRecord) {
    if (auto* rec = dynamic_cast<TTableRec*>(DataRec)) rec->AssignValues(*MasterRecord);
    // Has to follow AssignValues, which brings the estimate's values: the link must be the
    // estimate's HdrKey, not whatever HdrCode was copied.
    SetFieldOf(DataRec, QStringLiteral("HdrCode"), Variant(FieldIntOf(MasterRecord, QStringLiteral("HdrKey"))));
  }
  // Kind and date are also set after the copying, so the new act does not keep those of the
  // estimate.
  SetFieldOf(DataRec, QStringLiteral("DocKind"), Variant(int(smAct)));
  if (TFldRec* f = DataRec->FindField(QStringLiteral("RegDate"))) f->SetAsDateTime(TDateTime::Today());
}

// Adding under an estimate opens the stage chooser; adding without one, like the other actions,
// opens the act window.
TFormClass TGridActHdr::GetEditFormClass(int Action) {
  if (Action == actAdd && MasterRecord) return TFormClass::Of<TFormCopyToAct>();
  return TFormClass::Of<TFormActHdr>();
}

bool TGridActHdr::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* copy = qobject_cast<TFormCopyToAct*>(Form)) {
    // The copy window is chosen only when MasterRecord is set. EstimateKey must be given before
    // LoadStages, whose query is built from it.
    copy->EstimateKey = FieldIntOf(MasterRecord, QStringLiteral("HdrKey"));
    copy->LoadStages();
  }
  // ActionKey was stored by CheckAction, which therefore has to run before this for the same
  // action.
  if (auto* f = qobject_cast<TFormActHdr*>(Form); f && Action == actCopy) f->CopySource = ActionKey;
  return TGridToolBar::SetupEditForm(Action, Form);
}

// ==== the act window ====

TFormActHdr::TFormActHdr(QWidget* Parent) : TFormSmHdr(Parent, smAct) { FEstimate = std::make_unique<TSmHdrRec>(CurrentDatabaseName()); }

TFormActHdr::~TFormActHdr() = default;

TCustomAgrTypeRC* TFormActHdr::TextTypeRef() { return ActTextTypeRef(); }

// FEstimate is cleared first so that values of an earlier estimate cannot linger. Key 0 means no
// estimate and skips the read; then, as after a failed read, page 2 is hidden.
void TFormActHdr::BindControls() {
  TFormSmHdr::BindControls();
  FEstimate->ClearValues();
  const int key = FieldIntOf(GetRecord(), QStringLiteral("HdrCode"));
  FEstimateRead = key != 0 && FEstimate->ReadByKey(Variant(key));
  PageControl1->setTabVisible(2, FEstimateRead);
}

// Page 2 gets an empty class when no estimate was read, matching its hidden tab.
TFormClass TFormActHdr::GetPageFormClass(int Index) {
  if (Index == 2) return FEstimateRead ? TFormClass::Of<TFormSoder>() : TFormClass();
  return TFormSmHdr::GetPageFormClass(Index);
}

// The same form class serves the act's own contents and the estimate's; the subtype set here tells
// them apart.
void TFormActHdr::InitPageForm(TAmbForm* Form, int Index) {
  TFormSmHdr::InitPageForm(Form, Index);
  if (auto* c = qobject_cast<TFormSoder*>(Form)) c->SetSubType(Index == 2 ? QStringLiteral("Смета") : QStringLiteral("Акт"));
}

// Page 2 works on the estimate's record, which this window still owns; the pointer is valid only
// while the window lives.
TFldsRec* TFormActHdr::GetPageRecord(int Index) { return Index == 2 ? FEstimate.get() : TFormSmHdr::GetPageRecord(Index); }

// For page 2 both the record and the mode given by the caller are replaced, so the estimate opens
// for viewing even while the act is being edited.
void TFormActHdr::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  TFormSmHdr::OpenPageForm(Form, Index, Index == 2 ? FEstimate.get() : Rec, Index == 2 ? actView : PageMode);
}

// The set is overwritten after the inherited call, so actions put in there do not reach page 2.
// The returned flag is still the inherited one.
bool TFormActHdr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool r = TFormSmHdr::GetPageActions(Form, Index, Result, Rec, Index == 2 ? actView : PageMode);
  if (Index == 2) Result = MakeActionSet({actView});
  return r;
}

// ==== the copy of an estimate into a new act ====

TFormCopyToAct::TFormCopyToAct(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCopyToAct"));
  DesignCaption = QStringLiteral("Копирование списка работ в акт");
  auto* body = new QWidget(this);
  auto* v = new QVBoxLayout(body);
  v->addWidget(new QLabel(QStringLiteral("Копировать следующие этапы:"), body));
  clbParts = new QListWidget(body);
  clbParts->setObjectName(QStringLiteral("clbParts"));
  v->addWidget(clbParts, 1);
  cbLst = new QCheckBox(QStringLiteral("Копировать налоги и начисления"), body);
  cbLst->setObjectName(QStringLiteral("cbLst"));
  v->addWidget(cbLst);
  AddControl(body, 1);
  if (BtnOk) BtnOk->setText(QStringLiteral("Копировать"));
  resize(360, 340);
}

// Collects the stages of both work and material lines. UNION drops repeats but keeps NULL and 0
// apart, and the outer DISTINCT merges them after COALESCE: stages NULL, 0 and 2 give "Этап 0" and
// "Этап 2".
void TFormCopyToAct::LoadStages() {
  clbParts->clear();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  try {
    const QString e = SqlIntLiteral(EstimateKey);
    // NULL stages show as stage 0, yet no NULL line matches a number when copied.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT DISTINCT COALESCE(sPart,0) FROM (SELECT sPart FROM SmLsw WHERE HdrCode=") + e +
                       QStringLiteral(" UNION SELECT sPart FROM SmLsn WHERE HdrCode=") + e + QStringLiteral(") P ORDER BY 1")});
    for (; !q.Eof(); q.Next()) {
      // InsertRecord reads the number back by cutting off the first five characters, "Этап " with
      // its space. A change of this label needs the same change there.
      auto* item = new QListWidgetItem(QStringLiteral("Этап ") + q.Fields(0)->AsString(), clbParts);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // Qt draws a check box only for an item that has a check state, so the flag alone would not
      // show one.
      item->setCheckState(Qt::Checked);
    }
  } catch (const EAmbError&) {
    // Rows read before the failure are dropped too, so a partial list is never offered as the
    // whole.
    clbParts->clear();
  }
  q.Close();
}

// Turns the ticked items into a list, "Этап 1" and "Этап 3" becoming "1,3". A record that is not
// an estimate header is stored in the inherited way.
bool TFormCopyToAct::InsertRecord(TFldsRec* Rec) {
  auto* act = dynamic_cast<TSmHdrRec*>(Rec);
  if (!act) return TChildFormAvto::InsertRecord(Rec);
  QStringList stages;
  for (int i = 0; i < clbParts->count(); ++i)
    if (clbParts->item(i)->checkState() == Qt::Checked) stages << clbParts->item(i)->text().mid(5);
  // The copy is passed as a callback because it needs the HdrKey of the new act. It captures the
  // local stages by reference, so it may run only during this call.
  return InsertHeaderWith(*act, [&] { return CopyEstimateToAct(stages.join(QLatin1Char(','))); });
}

bool TFormCopyToAct::CopyEstimateToAct(const QString& StageList) {
  auto* rec = dynamic_cast<TTableRec*>(GetRecord());
  if (!rec) return false;
  const QString a = SqlIntLiteral(FieldIntOf(rec, QStringLiteral("HdrKey"))), e = SqlIntLiteral(EstimateKey);
  QStringList stages;
  // Empty pieces and those that are not whole numbers are skipped: "1, 3,x" leaves 1 and 3.
  for (const QString& s : StageList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    if (ok) stages << SqlIntLiteral(n);
  }
  // Each INSERT line and the SELECT after it form one statement, ended by the semicolon. Sections
  // are copied whatever stages are ticked, with IssNum unchanged, as in the lines and values
  // below.
  QStringList sql{QStringLiteral("INSERT INTO SmIssues(HdrCode,IssNum,Name,AllSum,ZpSum,MSum,MZpSum)"),
                  QStringLiteral("SELECT ") + a + QStringLiteral(",IssNum,Name,AllSum,ZpSum,MSum,MZpSum FROM SmIssues WHERE HdrCode=") + e +
                      QLatin1Char(';')};
  // With no stage left, no lines are copied; an empty IN () would not be valid SQL.
  if (!stages.isEmpty()) {
    const QString in = QStringLiteral(" AND sPart IN (") + stages.join(QLatin1Char(',')) + QStringLiteral(")");
    // The columns are matched by position, so a column added here must be added at the same place
    // in the SELECT. ORDER BY feeds the rows in the order of the source keys.
    sql << QStringLiteral("INSERT INTO SmLsw(HdrCode,IssNum,WrkCode,Cnt,AllCost,ZpCost,MCost,MZpCost,Cft,AllSum,ZpSum,MSum,MZpSum,bNum,pNum,CloseDate,sPart)")
        << QStringLiteral("SELECT ") + a +
               QStringLiteral(",IssNum,WrkCode,Cnt,AllCost,ZpCost,MCost,MZpCost,Cft,AllSum,ZpSum,MSum,MZpSum,bNum,pNum,CloseDate,sPart FROM SmLsw WHERE HdrCode=") +
               e + in + QStringLiteral(" ORDER BY LswKey;")
        << QStringLiteral("INSERT INTO SmLsn(HdrCode,IssNum,NomCode,Cnt,OldCost,Cost,AllSum,sPart)")
        << QStringLiteral("SELECT ") + a + QStringLiteral(",IssNum,NomCode,Cnt,OldCost,Cost,AllSum,sPart FROM SmLsn WHERE HdrCode=") + e + in +
               QStringLiteral(" ORDER BY LsnKey;");
  }
  if (cbLst->isChecked()) {
    // One list serves both INSERT and SELECT, which keeps their columns in step. These rows are
    // not limited by stage: all of the estimate's values go over, even with no stage ticked.
    const QString cols = QStringLiteral("IssNum,CalcNum,MainSpr,MainCode,Prz,Operation,Argument,BaseSum,AllSum,ZpSum,MSum,MZpSum,Calced,bNum,InSmeta,Body,Descr");
    sql << QStringLiteral("INSERT INTO SmLst(HdrCode,") + cols + QLatin1Char(')')
        << QStringLiteral("SELECT ") + a + QLatin1Char(',') + cols + QStringLiteral(" FROM SmLst WHERE HdrCode=") + e +
               QStringLiteral(" ORDER BY LstKey;");
  }
  // One transaction: a failure leaves the act without a part of the estimate.
  return RunRecordBatch(*rec, sql);
}
