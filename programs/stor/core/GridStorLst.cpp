/*
 * Lists tax rows for the owner named by DocKey, OwnerKey and ForLsf, and adds, changes or deletes
 * them. The window that hosts the list sets these keys, the type and the price bases beforehand;
 * CheckAction refreshes the bases and ShowEditForm passes them to EditTax. The document's own list
 * adds two commands that store the document first and then read the rows again.
 */
#include "GridStorLst.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FormTaxFee.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "WindowActions.h"

TGridStorLst::TGridStorLst(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridStorLst"));
  setWindowTitle(QStringLiteral("Налоги"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("storlst");
  KeyFields = QStringLiteral("keylst");
  SetStoreColumns(true);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  CollectActions();
  resize(700, 240);
}

TGridStorLst::~TGridStorLst() = default;

TFldsRec* TGridStorLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorRecLst(CurrentDatabaseName());
}

void TGridStorLst::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  s.reset(size_t(actCopy));
  TGridToolBar::SetActions(s);
}

void TGridStorLst::BuildQuery() {
  TGridToolBar::BuildQuery();
  // The arguments go by position: document, owner, then the fee-row mark. CheckAction writes the
  // same three into a new row, so it belongs to the owner being listed.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM StorTaxRows(%1,%2,%3)")
                             .arg(SqlIntLiteral(DocKey), SqlIntLiteral(OwnerKey), SqlIntLiteral(ForLsf)),
                         QStringLiteral("ORDER BY tfname")});
}

void TGridStorLst::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("От цены;typestr;8") << QStringLiteral("Наименование;tfname;30") << QStringLiteral("Операция;operation;9")
       << QStringLiteral("Аргумент;argument;12") << QStringLiteral("Сумма;sumall;12");
}

void TGridStorLst::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  // The function's result carries no money type to be shown by.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("sumall")) : nullptr) {
    QString format;
    GetMoneyFormat(format);
    f->SetDisplayFormat(format);
  }
}

void TGridStorLst::CheckAction(int& Action, const Variant& Key) {
  // Unlike viewing, a deletion needs a valid master here too.
  if (Action != actView && !ValidateMaster()) {
    Action = actNone;
    return;
  }
  TGridToolBar::CheckAction(Action, Key);
  if (Action == actNone) return;
  // The provider is asked before each permitted action, so the bases follow changes made since the
  // last one. Without a provider the values already set stay in use.
  if (BaseProvider) BaseProvider(Bases, BaseCount);
  if (Action == actAdd) {
    CurrentTaxCode = 0;
    // With a single base there is no choice to make, so its kind is filled in beforehand.
    if (BaseCount == 1) SetFieldOf(DataRec, "csttype", Variant(PresetCstType));
    SetFieldOf(DataRec, "DocCode", Variant(DocKey));
    SetFieldOf(DataRec, "LsnCode", Variant(OwnerKey));
    SetFieldOf(DataRec, "ForLsf", Variant(ForLsf));
  } else if (Action == actChange || Action == actView) {
    TDataSet* ds = GetDataSet();
    TField* f = ds ? ds->FindField(QStringLiteral("tfcode")) : nullptr;
    CurrentTaxCode = f && !f->IsNull() ? f->AsInteger() : 0;
  }
}

bool TGridStorLst::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Form;
  // Deletion opens no tax window: after a yes the record deletes itself, and a refusal returns
  // false with nothing changed.
  if (Action == actDelete) {
    if (!AskYesNo(QStringLiteral("Удалить налог ?"), QString(), true)) return false;
    auto* rec = dynamic_cast<TTableRec*>(DataRec);
    return rec && rec->Delete();
  }
  // EditTax takes the last index, not the count: three bases pass 2, one passes 0.
  return EditTax(DataRec, Bases, DocType, CurrentTaxCode, Action, BaseCount - 1, this);
}

// ---- the document's own taxes ----

TGridStorDocLst::TGridStorDocLst(QWidget* Parent) : TGridStorLst(Parent) {
  setObjectName(QStringLiteral("GridStorDocLst"));
  BtnRecalc = AddButton("BtnRecalc", QStringLiteral("Пересчитать"), QStringLiteral("Пересчитать"), 0);
  connect(BtnRecalc, &QAction::triggered, this, [this] { RunCommand([this] { BtnRecalcClick(); }); });
  BtnDefault = AddButton("BtnDefault", QStringLiteral("По умолчанию"), QStringLiteral("По умолчанию"), 0);
  connect(BtnDefault, &QAction::triggered, this, [this] { RunCommand([this] { BtnDefaultClick(); }); });
  // The base constructor's call could not reach this class's SetActions, so the set is applied
  // again now that both buttons exist.
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  CollectActions();
}

void TGridStorDocLst::GetColumns(QStringList& List) {
  TGridStorLst::GetColumns(List);
  List << QStringLiteral("Относится к;nomname;30");
}

void TGridStorDocLst::SetActions(const TActionSet& Set) {
  TGridStorLst::SetActions(Set);
  if (!BtnRecalc) return;
  // Both buttons follow the add button, so the base call above must have set its visibility
  // already. DocType is still null in the constructor, which leaves the default button hidden;
  // SetActions has to run again once the type is set.
  const bool add = BtnAdd && BtnAdd->isVisible();
  BtnRecalc->setVisible(add);
  BtnDefault->setVisible(add && DocType && DocType->IntOf(QStringLiteral("nlgcode")) != 0);
}

void TGridStorDocLst::BtnRecalcClick() {
  if (!SaveMaster()) return;
  Reopen();
  DoDataChanged();
}

void TGridStorDocLst::BtnDefaultClick() {
  // A failed save stops here, before the stored taxes are replaced.
  if (!SaveMaster()) return;
  if (auto* doc = dynamic_cast<TStorDocRec*>(MasterRecord)) doc->RebuildDocTaxes();
  Reopen();
  DoDataChanged();
}
