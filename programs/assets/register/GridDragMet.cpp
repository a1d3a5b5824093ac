/*
 * Lists the precious metals of one card and edits a single metal in a child form. The card's key
 * comes from MasterRecord through CardListOwnerKey: BuildQuery selects by it and CheckAction
 * writes it into the record, so a row entered here belongs to the card being shown. List and form
 * both resolve the kind of metal through the same numbered reference.
 */
#include "GridDragMet.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridMFCardLst.h"
#include "MfRec.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {
// Used for the join in BuildQuery and for the form's lookup; both must name the same reference, or
// the list would show another kind than the one picked in the form.
constexpr int kDragMetRefNo = 3203;
}

TGridDragMet::TGridDragMet(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridDragMet"));
  setWindowTitle(QStringLiteral("Драг.металлы"));
  EditFormClass = TFormClass::Of<TFormDragMet>();
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MFDragMet");
  KeyFields = QStringLiteral("ID");
  DefaultOrder = QStringLiteral("VidShifr");
  SetStoreColumns(true);
  SetAutoSave(true);
  TActionSet actions;
  GetActions(actions);
  actions.reset(size_t(actSelect));
  SetActions(actions);
}

TFldsRec* TGridDragMet::CreateRecordFor(QObject* Owner) { return new TMFDragMetRec(Owner, qSelect->DatabaseName()); }

void TGridDragMet::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // CardKey is set again on change too, not just for new rows. BuildQuery selects by this key, so
  // a row saved without it would not appear under its card.
  if ((Action == actAdd || Action == actChange || Action == actCopy) && DataRec)
    DataRec->FieldByName(QStringLiteral("CardKey"))->SetAsInteger(CardListOwnerKey(MasterRecord));
}

void TGridDragMet::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Шифр драг.металла;VidShifr;20") << QStringLiteral("Вид драг.металла;VidName;20")
       << QStringLiteral("Вес (гр.);Weight;20");
}

void TGridDragMet::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  TCustomRef* ref = FindRefByNumber(kDragMetRefNo);
  // Whichever join is used, its table must carry the alias Vid, as the select list reads Vid.Code,
  // Vid.Shifr and Vid.Name. The outer join in the fallback keeps a metal whose kind is not found.
  const QString join = ref ? ref->GetJoin(QStringLiteral("Vid"), QStringLiteral("Met.VidMet"))
                           : QStringLiteral("LEFT OUTER JOIN reference Vid ON Vid.Code=Met.VidMet");
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  Met.*, Vid.Code VidCode, Vid.Shifr VidShifr, Vid.Name VidName"),
                         QStringLiteral("FROM MFDragMet Met"), join,
                         QStringLiteral("WHERE Met.CardKey = ") + SqlIntLiteral(CardListOwnerKey(MasterRecord)), order});
}

void TGridDragMet::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("Weight")) : nullptr)
    f->SetDisplayFormat(QStringLiteral("0.#######;; "));
}

// ---- TFormDragMet ----

TFormDragMet::TFormDragMet(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDragMet"));
  DesignCaption = QStringLiteral("Драг. металлы");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  auto* g = new QGridLayout(PMain);
  FVidLabel = new QLabel(QStringLiteral("Вид драг.металла"), PMain);
  EVidMet = new TAmbFldRefLookup(PMain);
  EVidMet->setObjectName(QStringLiteral("EVidMet"));
  EVidMet->SetFieldName(QStringLiteral("VidMet"));
  EVidMet->SetLabelControl(FVidLabel);
  EVidMet->setFixedWidth(110);
  auto* name = new TAmbLabel(PMain);
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(140);
  EVidMet->SetDisplayControl(name);
  auto* weightLabel = new QLabel(QStringLiteral("Вес (гр.)"), PMain);
  EWeight = new TFldEdit(PMain);
  EWeight->setObjectName(QStringLiteral("EWeight"));
  EWeight->SetFieldName(QStringLiteral("Weight"));
  EWeight->SetLabelControl(weightLabel);
  EWeight->setFixedWidth(140);
  g->addWidget(FVidLabel, 0, 0);
  g->addWidget(EVidMet, 0, 1);
  g->addWidget(name, 0, 2);
  g->addWidget(weightLabel, 1, 0);
  g->addWidget(EWeight, 1, 1);
  AddControl(PMain);
  resize(440, 0);
}

TFormDragMet::~TFormDragMet() {
  // The panel goes while the form is still a complete TFormDragMet. Left to Qt, child widgets
  // would be destroyed in the QWidget destructor, after the derived parts of the form are gone.
  delete PMain;
  PMain = nullptr;
}

void TFormDragMet::RecordChanged() {
  TChildFormAvto::RecordChanged();
  // The lookup is bound once, at the first record, and not for each later one. The flag is set
  // before the search, so a reference that was not found is not looked for again.
  if (FRefBound) return;
  FRefBound = true;
  if (TCustomRef* ref = FindRefByNumber(kDragMetRefNo)) EVidMet->SetupForRef(ref, 140, FVidLabel, true, 4);
}
