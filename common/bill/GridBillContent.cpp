/*
 * Shows the content rows of a bill, where a row's kind number is also the number of the action
 * that adds such a row. The constructor sets up the composite key, the add buttons and the fonts.
 * SetActions, SetRights and GetRecordActions spread the plain add action over the four kinds, so a
 * caller that passes actAdd still governs the buttons. ExecuteAction sends the four kind numbers
 * to ExecuteRecordAction and leaves other actions to TGridTools.
 */
#include "GridBillContent.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "GridRowFont.h"
#include "WindowActions.h"

namespace {

// A missing dataset, a missing field and a NULL all read as 0, which is not a row kind.
int IntOf(TDataSet* Ds, const QString& Field) {
  TField* f = Ds ? Ds->FindField(Field) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

TGridBillContent::TGridBillContent(const QString& Table, const QString& KindField, const QString& KeyField,
                                   const QString& QuantityField, QWidget* Parent)
    : TGridTools(Parent), FKindField(KindField), FQuantityField(QuantityField) {
  setWindowTitle(QStringLiteral("Содержание"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The kind is part of the key because the rows come from four tables, so KeyField alone need not
  // be unique.
  KeyFields = KindField + QLatin1Char(',') + KeyField;
  SetVariantKey(true);
  TableName = Table;
  SetAutoSave(true);
  SetStoreColumns(true);
  // Each goes to the front, so that they stand in the order nomenclature, tax, fee, block.
  BtnAddBlc = AddButton("BtnAddBlc", QStringLiteral("Добавить блок"), QStringLiteral("Добавить блок"), 1000 + kindBlock);
  BtnAddFee = AddButton("BtnAddFee", QStringLiteral("Добавить нач-ие"), QStringLiteral("Добавить начисление"), 2000 + kindFee);
  BtnAddTax = AddButton("BtnAddTax", QStringLiteral("Добавить налог"), QStringLiteral("Добавить налог"), 2000 + kindTax);
  BtnAddNom = AddButton("BtnAddNom", QStringLiteral("Добавить ном."), QStringLiteral("Добавить номенклатуру"), 2000 + kindNom);
  for (QAction* a : {BtnAddBlc, BtnAddFee, BtnAddTax, BtnAddNom}) {
    ButtonBar->removeAction(a);
    const QList<QAction*> items = ButtonBar->actions();
    ButtonBar->insertAction(items.isEmpty() ? nullptr : items.first(), a);
  }
  amb::bill::DrawRowsInFont(Grid, [this](int Row) {
    const int kind = RowKindAt(Row);
    if (kind == kindBlock) return amb::bill::TRowFont::Bold;
    return kind == kindFee || kind == kindTax ? amb::bill::TRowFont::Italic : amb::bill::TRowFont::Plain;
  });
  // Inside the constructor these virtual calls run this class's overrides, so actAdd already
  // becomes the four kinds here.
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  resize(760, 300);
}

TGridBillContent::~TGridBillContent() = default;

int TGridBillContent::RowKindAt(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return 0;
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return 0;
  // The row being drawn need not be the current one, so its kind is read within a scope set to
  // that row.
  TActiveRowScope scope(*ds, row);
  return IntOf(ds, FKindField);
}

int TGridBillContent::CurrentKind() {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() && HasRecords() ? IntOf(ds, FKindField) : 0;
}

int TGridBillContent::BillKey() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() ? 0 : key.ToInt();
}

TFldsRec* TGridBillContent::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The rows come from four tables: each kind is edited through a record of its own.
  return nullptr;
}

void TGridBillContent::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  if (MasterField.isEmpty()) SetMasterField(QStringLiteral("keybill"));
}

void TGridBillContent::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // The third section of the format is a single space, so a zero quantity shows as blank.
  if (TField* f = DataSet->FindField(FQuantityField)) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

// For example, {actAdd, actDelete} becomes {100, 101, 102, 103, actDelete}; copying is dropped in
// any case.
void TGridBillContent::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  const bool adding = s.test(actAdd);
  s.reset(actAdd);
  s.reset(actCopy);
  for (int kind = kindBlock; kind <= kindTax; ++kind) s.set(size_t(kind), adding);
  TGridTools::SetActions(s);
}

void TGridBillContent::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  for (int kind = kindBlock; kind <= kindTax; ++kind) s.set(size_t(kind), Set.test(actAdd));
  TGridTools::SetRights(s);
}

// Adding does not depend on the current row, so the four kinds are set whatever the base decided.
void TGridBillContent::GetRecordActions(TActionSet& Set) {
  TGridTools::GetRecordActions(Set);
  for (int kind = kindBlock; kind <= kindTax; ++kind) Set.set(size_t(kind));
}

// The availability check comes after BeforeCommand; an unavailable button ends the action with
// false.
bool TGridBillContent::ExecuteAction(int Action) {
  if (!IsAddKind(Action)) return TGridTools::ExecuteAction(Action);
  BeforeCommand();
  if (!IsCommandAvailable(FindActionControl(Action))) return false;
  return ExecuteRecordAction(Action);
}
