/*
 * Lists the fee rows of the master document and opens the fee window on them. CheckAction runs
 * first: it lets the action through and notes the fee code of the row, which ShowEditForm then
 * hands to EditFee together with the document's price totals. Both methods and the query take the
 * document key from the master record.
 */
#include "GridStorLsf.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFormFee.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "WindowActions.h"

TGridStorLsf::TGridStorLsf(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridStorLsf"));
  setWindowTitle(QStringLiteral("Начисления"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("storlsf");
  KeyFields = QStringLiteral("keylsf");
  SetMasterField(QStringLiteral("keydoc"));
  SetStoreColumns(true);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  CollectActions();
  resize(700, 240);
}

TGridStorLsf::~TGridStorLsf() = default;

TFldsRec* TGridStorLsf::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorRecLsf(CurrentDatabaseName());
}

void TGridStorLsf::SetActions(const TActionSet& Set) {
  // Copy is taken out here, so a caller that passes it still does not get it.
  TActionSet s = Set;
  s.reset(size_t(actCopy));
  TGridToolBar::SetActions(s);
}

void TGridStorLsf::BuildQuery() {
  TGridToolBar::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Lsf.keylsf,Lsf.doccode,Lsf.feecode,fee.name,fee.shifr,"),
                         QStringLiteral("Lsf.operation,Lsf.argument,Lsf.sumall,"),
                         QStringLiteral("CASE Lsf.csttype WHEN 0 THEN 'вх.' when 1 THEN 'вых.' ELSE 'разн.' END typestr"),
                         QStringLiteral("FROM storlsf Lsf"), QStringLiteral("LEFT OUTER JOIN fee ON fee.keyfee=Lsf.feecode"),
                         QStringLiteral("WHERE Lsf.doccode=") + SqlIntLiteral(FieldIntOf(MasterRecord, "keydoc")),
                         QStringLiteral("ORDER BY fee.name")});
}

void TGridStorLsf::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("От цены;typestr;8") << QStringLiteral("Наименование;name;20") << QStringLiteral("Операция;operation;9")
       << QStringLiteral("Аргумент;argument;12") << QStringLiteral("Сумма;sumall;12");
}

void TGridStorLsf::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  if (Action == actNone) return;
  // Adding and changing need a valid master document first; viewing and deleting go on without
  // this check.
  if ((Action == actAdd || Action == actChange || Action == actCopy) && !ValidateMaster()) {
    Action = actNone;
    return;
  }
  if (Action == actAdd) {
    // A new row has no fee yet and is tied to the document through DocCode.
    CurrentFeeCode = 0;
    SetFieldOf(DataRec, "DocCode", Variant(FieldIntOf(MasterRecord, "keydoc")));
  } else {
    // Other actions take the fee code from the list's current row; an empty list or a null code
    // gives 0.
    TDataSet* ds = GetDataSet();
    TField* f = ds ? ds->FindField(QStringLiteral("feecode")) : nullptr;
    CurrentFeeCode = f && !f->IsNull() ? f->AsInteger() : 0;
  }
}

bool TGridStorLsf::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Form;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TStorLineTotals t = GetDocLineTotals(&q, FieldIntOf(MasterRecord, "keydoc"));
  Currency bases[3];
  int high = 0;
  // A non-zero nlgtype leaves one base, SumProv, at index 0. Otherwise three totals are filled,
  // and high rises to 2, the last index, when the type keeps both CostSrc and CostDst; with just
  // one of them it stays 0.
  if (FieldIntOf(MasterRecord, "nlgtype") != 0) {
    bases[0] = t.SumProv;
  } else {
    bases[0] = t.SumSrc;
    bases[1] = t.SumDst;
    bases[2] = t.Diff;
    if (DocType && DocType->IntOf(QStringLiteral("CostSrc")) != 0 && DocType->IntOf(QStringLiteral("CostDst")) != 0) high = 2;
  }
  const bool withTaxes = DocType && DocType->IntOf(QStringLiteral("nlg")) != 0;
  return EditFee(DataRec, bases, withTaxes, DocType, CurrentFeeCode, Action, high, this);
}
