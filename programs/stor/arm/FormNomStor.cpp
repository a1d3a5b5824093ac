/*
 * Adds a page of precious metals to the nomenclature window. TFormNomStor moves the common panel
 * to the first page and names TGridNomDragMet as the class of the second. The grid takes the
 * item's key from its master row, selects that item's metals and opens TFormNomDragMet to edit one
 * of them. A metal needs a stored item, so adding to a new item first saves the item and then puts
 * its key into the metal's record.
 */
#include "FormNomStor.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "Nomenclature.h"
#include "SqlUtils.h"
#include "StorRec.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// ---- nomenclature window ----

TFormNomStor::TFormNomStor(QWidget* Parent) : TFormNom(Parent) {
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* main = Pages->AddPage(QStringLiteral("Номенклатура"), QStringLiteral("TabMain"));
  auto* layout = new QVBoxLayout(main);
  // The panel built by the base class is taken from the window and put on the page, with all its
  // editors; the stretch below keeps it at the top.
  PMain->setParent(main);
  layout->addWidget(PMain);
  layout->addStretch(1);
  Pages->AddPage(QStringLiteral("Драг.металлы"), QStringLiteral("TabDragMet"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(560, 420);
}

// Index follows the order of the AddPage calls in the constructor: 0 is the item itself, 1 the
// metals. Adding a page before the metals would shift this number.
TFormClass TFormNomStor::GetPageFormClass(int Index) {
  return Index == 1 ? TFormClass::Of<TGridNomDragMet>() : TFormNom::GetPageFormClass(Index);
}

// Sets the class for a reference made later and also for one that exists now; without the
// reference only the global value changes.
void UseNomStorForm(bool On) {
  GlbNomFormClass = On ? &TFormNomStor::staticMetaObject : &TFormNom::staticMetaObject;
  // The reference may be made already.
  if (TCustomRef* ref = FindRefByNumber(kNomenclatureRef)) ref->EditFormClass = GlbNomFormClass;
}

// ---- metals of an item ----

TGridNomDragMet::TGridNomDragMet(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridNomDragMet"));
  setWindowTitle(QStringLiteral("Драг.металлы"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  SetAutoSave(true);
  Actions.reset(size_t(actSelect));
  // The order names the join alias Vid, which both branches of BuildQuery must therefore keep.
  DefaultOrder = QStringLiteral("Vid.Shifr");
}

// Returns 0 for a null or empty master key, which is the case for an item not stored yet. The
// query then asks for NomCode=0, and SetupEditForm takes 0 as the sign to save the item.
int TGridNomDragMet::NomKey() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
}

TFldsRec* TGridNomDragMet::CreateRecord() {
  auto* rec = new TNomDragMetRec;
  rec->CreateOn(qSelect->DatabaseName());
  return rec;
}

void TGridNomDragMet::GetColumns(QStringList& List) {
  // A metal's code is a symbol or two; its width goes to the grams, which are right-aligned and
  // would otherwise stand past the page's edge.
  List << QStringLiteral("Шифр;Vid.Shifr;10") << QStringLiteral("Наименование;Vid.Name;20") << QStringLiteral("Вес (гр.);Met.Weight;20");
}

// The kinds come through the reference's own join when it exists, otherwise through a plain outer
// join, which keeps a metal whose kind is not found. The order clause goes last, after WHERE.
void TGridNomDragMet::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Met.ID,Met.Weight,"), QStringLiteral("Met.VidMet,Vid.Shifr,Vid.Name"),
                  QStringLiteral("FROM NomDragMet Met")};
  if (TCustomRef* kinds = FindRefByNumber(kMetalKindsRef))
    sql << kinds->GetJoin(QStringLiteral("Vid"), QStringLiteral("Met.VidMet"));
  else
    sql << QStringLiteral("LEFT OUTER JOIN reference Vid ON Vid.code=Met.VidMet");
  sql << QStringLiteral("WHERE Met.NomCode=") + SqlIntLiteral(NomKey()) << order;
  qSelect->SQL().Assign(sql);
}

void TGridNomDragMet::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // A zero weight shows blank; the grams keep all seven decimals.
  if (TField* f = DataSet->FindField(QStringLiteral("Weight"))) f->SetDisplayFormat(kWeightFormat);
}

void TGridNomDragMet::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // Here the key may still be 0 for a new item; SetupEditForm sets the field again.
  if (Action == actAdd && DataRec)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("NomCode"))) f->SetAsInteger(NomKey());
}

TFormClass TGridNomDragMet::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormNomDragMet>();
}

// Returns false when the item could not be saved, and the edit window is then not set up.
bool TGridNomDragMet::SetupEditForm(int Action, TAmbForm* Form) {
  // A new item is stored first: its metals hang on its key.
  if (Action == actAdd && NomKey() == 0 && !SaveMaster()) return false;
  // The save above may have just given the item its key, so NomKey is read anew and replaces the 0
  // that CheckAction may have put there.
  if (Action == actAdd && DataRec)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("NomCode"))) f->SetAsInteger(NomKey());
  return TGridTools::SetupEditForm(Action, Form);
}

// ---- one metal ----

TFormNomDragMet::TFormNomDragMet(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormNomDragMet"));
  DesignCaption = QStringLiteral("Драг. металлы");
  setWindowTitle(DesignCaption);
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* grid = new QGridLayout(PTop);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setColumnStretch(2, 1);
  LVidMet = new QLabel(QStringLiteral("Вид драг.металла"), PTop);
  LVidMet->setObjectName(QStringLiteral("LVidMet"));
  EVidMet = new TAmbFldRefLookup(PTop);
  EVidMet->setObjectName(QStringLiteral("EVidMet"));
  EVidMet->SetFieldName(QStringLiteral("VidMet"));
  EVidMet->SetLabelControl(LVidMet);
  EVidMet->setFixedWidth(90);
  auto* display = new TAmbLabel(PTop);
  display->setObjectName(QStringLiteral("EVidMetName"));
  display->SetBevelInner(bvLowered);
  display->setMinimumWidth(180);
  EVidMet->SetDisplayControl(display);
  LWeight = new QLabel(QStringLiteral("Вес (гр.)"), PTop);
  LWeight->setObjectName(QStringLiteral("LWeight"));
  EWeight = new TFldEdit(PTop);
  EWeight->setObjectName(QStringLiteral("EWeight"));
  EWeight->SetFieldName(QStringLiteral("Weight"));
  EWeight->setFixedWidth(140);
  grid->addWidget(LVidMet, 0, 0);
  grid->addWidget(EVidMet, 0, 1);
  grid->addWidget(display, 0, 2);
  grid->addWidget(LWeight, 1, 0);
  grid->addWidget(EWeight, 1, 1);
  AddControl(PTop);
  resize(460, 10);
}

// Deleting the panel deletes the labels and editors on it while the form's own members still
// exist. A deleted child leaves its parent's list, so the base destructor does not delete it
// again.
TFormNomDragMet::~TFormNomDragMet() {
  delete PTop;
  PTop = nullptr;
}

void TFormNomDragMet::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  // The lookup is tied to the reference of metal kinds after the base class has set the record;
  // without that reference it is left as it was.
  if (TCustomRef* kinds = FindRefByNumber(kMetalKindsRef)) EVidMet->SetupForRef(kinds, 90, LVidMet, true, 4);
}

bool TFormNomDragMet::CheckBeforeSave() {
  // The kind is required for the save only, so that leaving the empty editor is allowed.
  EVidMet->Required = true;
  // The result is kept so that Required is cleared after a failed check as well as after a good
  // one.
  const bool ok = TChildFormAvto::CheckBeforeSave();
  EVidMet->Required = false;
  return ok;
}
