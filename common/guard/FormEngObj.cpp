/*
 * Builds the window of a guarded object or flat: a menu of related lists, address and name fields,
 * and a set of pages. Most pages get their list through GetPageFormClass, with OpenPageForm
 * narrowing it to the object; the two equipment trees are made by ShowEquipmentPage instead.
 * SetRecord adapts the window to Kind, where 2 is a flat, before the base class binds the fields.
 * A copied object brings its work desk along, so InsertRecord and CancelRecord treat the two as
 * one. The linked contract objects are read once into FAgrObjects and dropped when the record or
 * the links change.
 */
#include "FormEngObj.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DateEdit.h"
#include "EngFormControls.h"
#include "EngRecords.h"
#include "Firm.h"
#include "Flat.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "GridEngAgrObj.h"
#include "GridEngApr.h"
#include "DataSet.h"
#include "GridEngObj.h"
#include "EngRights.h"
#include "EngTransaction.h"
#include "EngSrb.h"
#include "GridEngAgh.h"
#include "GridEngIns.h"
#include "GridEngPrs.h"
#include "GridEngZamer.h"
#include "GridEngoPnt.h"
#include "GridEngoClu.h"
#include "GridEngoFrn.h"
#include "HstOper.h"
#include "ImageForm.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

namespace {

QLabel* Label(QWidget* Parent, const QString& Text) { return new QLabel(Text, Parent); }

TAmbFldRefLookup* Lookup(QWidget* Parent, const char* Name, const char* Field, int Number) {
  auto* e = NewFldRefLookup(Parent, QLatin1String(Name), QLatin1String(Field), 70, 160);
  // Number 0 leaves the lookup without a reference.
  if (Number) e->SetSysNo(Number);
  return e;
}

// The lookup with its name display in one cell.
QWidget* WithName(TAmbFldRefLookup* E) {
  auto* w = new QWidget(E->parentWidget());
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  E->setParent(w);
  l->addWidget(E);
  // E already sits in the new cell, so its grandparent is the panel it came from, and the name
  // display is still a child of that panel. Moving the display before this search, or searching
  // from E's own parent, would not find it.
  if (auto* name = E->parentWidget()->parentWidget()->findChild<QWidget*>(E->objectName() + QStringLiteral("Name"))) {
    name->setParent(w);
    l->addWidget(name, 1);
  }
  return w;
}

TFldMemoEdit* Memo(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldMemoEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  return e;
}

}  // namespace

TFormEngObj::TFormEngObj(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormEngObj"));
  DesignCaption = QStringLiteral("Объект");

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  nAgh = MainMenu->addAction(QStringLiteral("Договоры"));
  nAgh->setObjectName(QStringLiteral("nAgh"));
  nIns = MainMenu->addAction(QStringLiteral("Акты обследования"));
  nIns->setObjectName(QStringLiteral("nIns"));
  nSrb = MainMenu->addAction(QStringLiteral("Сработки"));
  nSrb->setObjectName(QStringLiteral("nSrb"));
  // Read at the moment of the click: while the window is being built there is no record, and the
  // key may appear only after a save.
  const auto objKey = [this] { return FieldIntOf(Record, QStringLiteral("ObjKey")); };
  connect(nAgh, &QAction::triggered, this, [this, objKey] {
    // The pointer owns the list and deletes it when the handler ends; Qt then takes it off the
    // window's children, so it is not deleted twice.
    auto grid = std::make_unique<TGridEngAgh>(this);
    grid->ObjKey = objKey();
    grid->SetActions(MakeActionSet({actView, actFilter}));
    grid->Execute();
  });
  connect(nIns, &QAction::triggered, this, [this, objKey] {
    auto grid = std::make_unique<TGridEngIns>(this);
    grid->ObjKey = objKey();
    grid->SetSubType(QStringLiteral("eng"));
    // The allowed actions come from the user's rights. When there are none, ApplyModeToControls
    // hides this menu item.
    grid->SetActions(EngRightsInstance()->InspectActions);
    grid->Execute();
  });
  connect(nSrb, &QAction::triggered, this, [this, objKey] {
    ShowAlarmTriggers(objKey(), 0, FieldIntOf(Record, QStringLiteral("Kind")), 0, 0, this);
  });
  AddControl(MainMenu);

  PnlTop = new QWidget(this);
  PnlTop->setObjectName(QStringLiteral("PnlTop"));
  auto* top = new QGridLayout(PnlTop);
  top->setContentsMargins(0, 0, 0, 0);
  EBldNum = EngFieldEdit(PnlTop, "EBldNum", "BldNum", 80);
  EEntNum = EngFieldEdit(PnlTop, "EEntNum", "EntNum", 80);
  EFlrNum = EngFieldEdit(PnlTop, "EFlrNum", "FlrNum", 80);
  EAprNum = EngFieldEdit(PnlTop, "EAprNum", "AprNum", 80);
  EInspNum = EngFieldEdit(PnlTop, "EInspNum", "InspNum", 80);
  auto* numbers = new QWidget(PnlTop);
  auto* nl = new QHBoxLayout(numbers);
  nl->setContentsMargins(0, 0, 0, 0);
  // Captions and edits are laid out in the order of this list.
  for (auto [text, edit] : {std::pair{"Здание", EBldNum}, std::pair{"Подъезд", EEntNum}, std::pair{"Этаж", EFlrNum},
                            std::pair{"Квартира", EAprNum}, std::pair{"Обследований", EInspNum}}) {
    nl->addWidget(Label(numbers, QString::fromUtf8(text)));
    nl->addWidget(edit);
  }
  nl->addStretch(1);
  top->addWidget(numbers, 0, 0, 1, 4);
  EOwnCode = Lookup(PnlTop, "EOwnCode", "OwnCode", kFirmRef);
  EPcnCode = Lookup(PnlTop, "EPcnCode", "PcnCode", kPcnRef);
  EPrtCode = Lookup(PnlTop, "EPrtCode", "PrtCode", kSiteRef);
  ETwnCode = Lookup(PnlTop, "ETwnCode", "TwnCode", kSettlementRef);
  ERgnCode = Lookup(PnlTop, "ERgnCode", "RgnCode", kRegionRef);
  EStrCode = Lookup(PnlTop, "EStrCode", "StrCode", kStreetRef);
  // The counter moves on with the last cell of each line. Row 2, for instance, takes "ПЦН" in
  // columns 0 and 1 without moving, then "Участок" in columns 2 and 3, and only then becomes 3.
  int row = 1;
  top->addWidget(Label(PnlTop, QStringLiteral("Собственник")), row, 0);
  top->addWidget(WithName(EOwnCode), row++, 1, 1, 3);
  top->addWidget(Label(PnlTop, QStringLiteral("ПЦН")), row, 0);
  top->addWidget(WithName(EPcnCode), row, 1);
  top->addWidget(Label(PnlTop, QStringLiteral("Участок")), row, 2);
  top->addWidget(WithName(EPrtCode), row++, 3);
  top->addWidget(Label(PnlTop, QStringLiteral("Город")), row, 0);
  top->addWidget(WithName(ETwnCode), row, 1);
  top->addWidget(Label(PnlTop, QStringLiteral("Район")), row, 2);
  top->addWidget(WithName(ERgnCode), row++, 3);
  top->addWidget(Label(PnlTop, QStringLiteral("Улица")), row, 0);
  top->addWidget(WithName(EStrCode), row++, 1, 1, 3);
  ERepairDate = EngDateEdit(PnlTop, "ERepairDate", "RepairDate");
  EMountDate = EngDateEdit(PnlTop, "EMountDate", "MountDate");
  EMHIG = new TFldCheckBox(PnlTop);
  EMHIG->setObjectName(QStringLiteral("EMHIG"));
  EMHIG->setText(QStringLiteral("МХИГ"));
  EMHIG->SetFieldName(QStringLiteral("MHIG"));
  auto* dates = new QWidget(PnlTop);
  auto* dl = new QHBoxLayout(dates);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(Label(dates, QStringLiteral("Последний капитальный ремонт")));
  dl->addWidget(ERepairDate);
  dl->addWidget(Label(dates, QStringLiteral("Дата монтажа")));
  dl->addWidget(EMountDate);
  dl->addWidget(EMHIG);
  dl->addStretch(1);
  top->addWidget(dates, row++, 0, 1, 4);
  // Spare width goes to the two value columns; the caption columns keep their natural size.
  top->setColumnStretch(1, 1);
  top->setColumnStretch(3, 1);
  AddControl(PnlTop);

  PnlName = new QWidget(this);
  PnlName->setObjectName(QStringLiteral("PnlName"));
  auto* nm = new QHBoxLayout(PnlName);
  nm->setContentsMargins(0, 0, 0, 0);
  EName = EngFieldEdit(PnlName, "EName", "Name");
  EFlgRoom = new TFldComboBox(PnlName);
  EFlgRoom->setObjectName(QStringLiteral("EFlgRoom"));
  EFlgRoom->SetFieldName(QStringLiteral("FlgRoom"));
  EFlgRoom->SetIsNumeric(true);
  // Each entry is the text shown and, after the semicolon, the number stored in FlgRoom.
  EFlgRoom->SetChoiceList({QStringLiteral("Объект;1"), QStringLiteral("Помещение;2")});
  EBegDate = EngDateEdit(PnlName, "EBegDate", "BegDate");
  nm->addWidget(Label(PnlName, QStringLiteral("Наименование")));
  nm->addWidget(EName, 1);
  nm->addWidget(EFlgRoom);
  nm->addWidget(Label(PnlName, QStringLiteral("Нач.обсл.")));
  nm->addWidget(EBegDate);
  AddControl(PnlName);

  auto* who = new QWidget(this);
  who->setObjectName(QStringLiteral("PnlWhoSrv"));
  auto* wl = new QHBoxLayout(who);
  wl->setContentsMargins(0, 0, 0, 0);
  EWhoSrvCode = Lookup(who, "EWhoSrvCode", "WhoSrvCode", kWhoSrvRef);
  wl->addWidget(Label(who, QStringLiteral("Кто обслуживает")));
  wl->addWidget(WithName(EWhoSrvCode), 1);
  AddControl(who);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // The order of these calls is part of the logic: the pages "Объекты" and "Дог.объекты" are
  // addressed as indexes 1 and 2 in the methods below, while the others are compared by pointer. A
  // new page may therefore not be put before them.
  PageDescr = Pages->AddPage(QStringLiteral("Описание"), QStringLiteral("PageDescr"));
  PageObjects = Pages->AddPage(QStringLiteral("Объекты"), QStringLiteral("PageObjects"));
  PageAgrObjects = Pages->AddPage(QStringLiteral("Дог.объекты"), QStringLiteral("PageAgrObjects"));
  PageApr = Pages->AddPage(QStringLiteral("Приборы"), QStringLiteral("PageApr"));
  PageDesk = Pages->AddPage(QStringLiteral("Раб.стол"), QStringLiteral("PageDesk"));
  PageFitters = Pages->AddPage(QStringLiteral("Монтер"), QStringLiteral("PageFitters"));
  PageEngineers = Pages->AddPage(QStringLiteral("ИТР"), QStringLiteral("PageEngineers"));
  PageRegl = Pages->AddPage(QStringLiteral("Регламент"), QStringLiteral("PageRegl"));
  PageProps = Pages->AddPage(QStringLiteral("Свойства"), QStringLiteral("PageProps"));
  PagePoints = Pages->AddPage(QStringLiteral("Тех.укр."), QStringLiteral("PagePoints"));
  PageZamer = Pages->AddPage(QStringLiteral("Замеры"), QStringLiteral("PageZamer"));
  PageFrontiers = Pages->AddPage(QStringLiteral("Рубежи"), QStringLiteral("PageFrontiers"));
  PageKeys = Pages->AddPage(QStringLiteral("Ключи"), QStringLiteral("PageKeys"));
  PageImages = Pages->AddPage(QLatin1Char('C') + QStringLiteral("хемы"), QStringLiteral("PageImages"));
  PageOper = Pages->AddPage(QStringLiteral("Операции"), QStringLiteral("PageOper"));
  // Connected after all pages exist. QTabWidget reports a current page as soon as the first tab is
  // added, and ShowEquipmentPage would then compare page pointers that are not yet set.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) { ShowEquipmentPage(Index); });
  auto* dsc = new QVBoxLayout(PageDescr);
  dsc->setContentsMargins(2, 2, 2, 2);
  EPorsh = Memo(PageDescr, "EPorsh", "Porsh");
  EPenetrate = Memo(PageDescr, "EPenetrate", "Penetrate");
  EComm = Memo(PageDescr, "EComm", "Comm");
  // The approach routes and the penetration places take a third of the page each.
  dsc->addWidget(Label(PageDescr, QStringLiteral("Пути подъезда групп задержания")));
  dsc->addWidget(EPorsh, 1);
  dsc->addWidget(Label(PageDescr, QStringLiteral("Места вероятного проникновения")));
  dsc->addWidget(EPenetrate, 1);
  dsc->addWidget(Label(PageDescr, QStringLiteral("Комментарий")));
  dsc->addWidget(EComm, 1);
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(760, 560);
}

TFormEngObj::~TFormEngObj() = default;

// The trees are made when their page is first shown and rebuilt on every return to it.
void TFormEngObj::ShowEquipmentPage(int Index) {
  QWidget* page = Pages->widget(Index);
  // Only the two equipment pages are handled here; for the others the signal passes without
  // effect.
  if (page != PageApr && page != PageDesk) return;
  // A reference to the member, so the tree created below is remembered for the next visit.
  TgridEngApr*& tree = page == PageApr ? SignedTree : DeskTree;
  if (!tree) {
    tree = new TgridEngApr(page);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tree);
    tree->SignedView = page == PageApr;
    tree->OnChanged = [this] {
      if (SignedTree) SignedTree->HstCode = 0;
    };
    // Lets the tree have the object written before rows are attached to it. The key is read again
    // after the save, because a new object has none earlier; false means the save failed or gave
    // no key. The tree is captured as a copy of the pointer, since the local reference ends with
    // this method.
    tree->StoreObject = [this, t = tree] {
      if (!SaveFromPage()) return false;
      t->ObjCode = FieldIntOf(Record, QStringLiteral("ObjKey"));
      return t->ObjCode != 0;
    };
  }
  // Taken again on each visit, as the record may have been saved or replaced since the last one.
  tree->ObjCode = FieldIntOf(Record, QStringLiteral("ObjKey"));
  // "Приборы" only views; the desk is edited only while the object itself may be.
  const bool editing = page == PageDesk && Mode != actView && Mode != actDelete && IsEditMode(Mode);
  tree->SetActions(editing ? MakeActionSet({actAdd, actCopy, actChange, actDelete, actView, actRefresh})
                           : MakeActionSet({actView, actRefresh}));
  // The contract object current on the page "Дог.объекты", the first linked one before that
  // page was opened.
  tree->CurAgrObjCode = 0;
  // Null when that page has no form yet or holds another kind of form; the fallback below then
  // applies.
  auto* links = qobject_cast<TGridEngAgrObj*>(GetPageForm(Pages->indexOf(PageAgrObjects)));
  if (links && links->IsDataSetActive() && links->HasRecords()) tree->CurAgrObjCode = links->CurrentKey().ToInt();
  // The fallback is sorted by agreement number, so its first row is the linked contract object
  // with the lowest one. Without any links the code stays 0.
  if (!tree->CurAgrObjCode)
    if (TDataSet* agr = ContractObjectsOfPage(this); agr && !agr->IsEmpty())
      tree->CurAgrObjCode = agr->FieldByName(QStringLiteral("objkey"))->AsInteger();
  if (tree->SignedView) tree->HstCode = 0;
  // Last, so that the tree loads with the object, actions and contract object set above.
  tree->Refresh();
}

bool TFormEngObj::InsertRecord(TFldsRec* Rec) {
  auto* obj = dynamic_cast<TTableRec*>(Rec);
  // An ordinary new record, or one that is not a table record, takes the base path. The cast is
  // needed to learn the database the record belongs to.
  if (!CopyOf || !obj) return TChildFormAvto::InsertRecord(Rec);
  // The copy and its work desk are written together, or neither.
  TAmbQuery q;
  // The query is given the record's own database, because the transaction is opened on the query's
  // connection and has to cover the insert too.
  q.SetDatabaseName(obj->DatabaseName());
  // Inside, the insert comes first, since the copied desk needs the new ObjKey. If the insert
  // answers false, the transaction is rolled back and no desk is copied.
  return RunEngTransaction(&q, [&] {
    if (!TChildFormAvto::InsertRecord(Rec)) return false;
    TGridEngObj::CopyWorkDesk(&q, CopyOf, FieldIntOf(Rec, QStringLiteral("ObjKey")));
    return true;
  });
}

bool TFormEngObj::CancelRecord(int CancelMode, TFldsRec* Rec) {
  // A copy a page stored goes with its work desk, unless rows of its own were written meanwhile.
  if (CopyOf && Rec && ModeIn(Mode, {actCopy}) && ModeIn(CancelMode, {actChange})) {
    // Only the key is passed, so it has to be taken while Rec still describes the stored copy.
    TGridEngObj::DropUnsavedCopy(FieldIntOf(Rec, QStringLiteral("ObjKey")));
    // This branch returns without the base method, so the record lock and the journal are cleared
    // here.
    UnlockRecord(Rec);
    StoredJournal.Clear();
    return true;
  }
  return TChildFormAvto::CancelRecord(CancelMode, Rec);
}

void TFormEngObj::SetRecord(TFldsRec* Rec) {
  const int kind = FieldIntOf(Rec, QStringLiteral("Kind"));
  // The owner of a flat is chosen from the flats, that of any other object from the firms. The
  // reference is switched only when the kind differs from the last one bound.
  if (kind != FBoundKind) {
    FBoundKind = kind;
    EOwnCode->SetSysNo(kind == 2 ? kFlatRef : kFirmRef);
  }
  EMHIG->setVisible(kind == 2);
  // A flat's name is made from its address at save; an object's is typed.
  EName->Required = kind != 2;
  // Path has eight characters for each level, so a path of 24 characters gives the layout name
  // "3". An empty path uses the common layout.
  const QString path = FieldTextOf(Rec, QStringLiteral("Path"));
  // Windows of different levels keep separate layouts.
  SetSubType(path.isEmpty() ? QString() : QString::number(path.size() / 8));
  // The cached contract objects belong to the previous record. They are dropped before the base
  // call, so anything that asks during binding reads those of the new one.
  FAgrObjects.reset();
  // Called after the owner's reference and the Required flag are set, so the fields are bound to
  // controls that already suit the kind.
  TChildFormAvto::SetRecord(Rec);
}

// An empty class means the page has no list of this sort: the description holds plain edits, and
// the equipment pages get their trees from ShowEquipmentPage.
TFormClass TFormEngObj::GetPageFormClass(int Index) {
  QWidget* page = Pages->widget(Index);
  if (Index == 1) return TFormClass::Of<TGridEngObj>();
  if (Index == 2) return TFormClass::Of<TGridEngAgrObj>();
  // Both staff pages use one list class; OpenPageForm tells them apart by the personnel group.
  if (page == PageFitters || page == PageEngineers) return TFormClass::Of<TGridEngPrs>();
  if (page == PageRegl) return TFormClass::Of<TGridEngSrv>();
  if (page == PageProps) return TFormClass::Of<TGridTcoPrp>();
  if (page == PagePoints) return TFormClass::Of<TgridEngObjPnt>();
  if (page == PageZamer) return TFormClass::Of<TGridEngZamer>();
  if (Pages->widget(Index) == PageOper) return TFormClass::Of<TGridHstOper>();
  if (Pages->widget(Index) == PageImages) return TFormClass::Of<TImageGrid>();
  if (Pages->widget(Index) == PageFrontiers) return TFormClass::Of<TgridEngoFrn>();
  if (Pages->widget(Index) == PageKeys) return TFormClass::Of<TGridEngoClu>();
  return TFormClass();
}

void TFormEngObj::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const TEngRights* r = EngRightsInstance();
  // Items the user has no rights for are hidden altogether, not greyed.
  nIns->setVisible(r->InspectActions.any());
  nSrb->setVisible(r->FalseAlarmsAbove(0));
}

// No key fields are named for these pages. The lists on pages 1 and 2 are tied to the object in
// OpenPageForm instead, through ParentKey and MasterKey.
void TFormEngObj::GetPageKeyFields(int Index, QString& Names) {
  if (Index == 1 || Index == 2 || Pages->widget(Index) == PageOper || Pages->widget(Index) == PageImages ||
      Pages->widget(Index) == PageFrontiers || Pages->widget(Index) == PageKeys)
    Names.clear();
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

// Everything that narrows a list is set before the base call, so the list opens already limited to
// this object.
void TFormEngObj::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  if (auto* list = qobject_cast<TGridEngObj*>(Form); list && Index == 1) {
    const int key = FieldIntOf(Rec, QStringLiteral("ObjKey"));
    const int kind = FieldIntOf(Rec, QStringLiteral("Kind"));
    if (kind == 1 || kind == 2) list->SetAgreementKind(kind);
    list->FltCollapsed->SetIsOn(false);
    list->AskFilter = false;
    // A record not yet written has no sub-objects: a key no row carries.
    list->ParentKey = key ? key : -1;
    list->ParentPath = FieldTextOf(Rec, QStringLiteral("Path"));
  }
  if (auto* links = qobject_cast<TGridEngAgrObj*>(Form); links && Index == 2) {
    const int kind = FieldIntOf(Rec, QStringLiteral("Kind"));
    // Any kind other than 2 is treated as 1.
    links->SetKind(kind == 2 ? 2 : 1);
    links->Linked = true;
    links->MasterKey = FieldIntOf(Rec, QStringLiteral("ObjKey"));
    links->SetSubType(QString());
    links->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
    // After a link is added or removed on the page, the next call of ContractObjectsOfPage reads
    // the links again.
    links->OnLinksChanged = [this] { FAgrObjects.reset(); };
  }
  // Group 2 is for the page "ИТР", group 1 for "Монтер".
  if (auto* prs = qobject_cast<TGridEngPrs*>(Form)) SetPersonnelGroup(prs, Pages->widget(Index) == PageEngineers ? 2 : 1);
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
  // Done after the base call, so sorting is added to the actions the list has by then and does not
  // replace them.
  if (auto* works = qobject_cast<TGridEngWorks*>(Form)) {
    TActionSet s = works->Actions;
    s.set(size_t(actSort));
    works->SetActions(s);
  }
}

// Fills the record from a contract object: the address is overwritten, but the name and the start
// date are only supplied where they are missing. Without a record, for key 0 or for an unknown key
// nothing changes.
void TFormEngObj::TakeAgreementObject(int AgrObjKey) {
  TFldsRec* rec = GetRecord();
  if (!rec || AgrObjKey == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT o.BldNum, o.AprNum, o.FlrNum, o.EntNum, o.TwnCode, o.RgnCode, o.StrCode, o.Name, a.SgnDate"
                                " FROM AgrObj o LEFT OUTER JOIN AgrHdr a ON a.AgrKey=o.AgrCode WHERE o.ObjKey=") +
                 SqlIntLiteral(AgrObjKey)});
  if (q.IsEmpty()) return;
  // These columns have the same names in AgrObj and in the object's record, so one list serves
  // both sides; a new entry has to be added to the SELECT as well.
  for (const char* f : {"BldNum", "AprNum", "FlrNum", "EntNum", "TwnCode", "RgnCode", "StrCode"}) {
    SetFieldOf(rec, QLatin1String(f), q.FieldByName(QLatin1String(f))->Value());
  }
  if (FieldTextOf(rec, QStringLiteral("Name")).trimmed().isEmpty()) SetFieldOf(rec, QStringLiteral("Name"), Variant(q.FieldByName(QStringLiteral("Name"))->AsString()));
  Variant beg;
  rec->FieldByName(QStringLiteral("BegDate"))->GetValue(beg);
  // A date counts as missing when it is null or 0. The signing date replaces it, and it is itself
  // null when the contract object has no agreement header.
  if (beg.IsNull() || beg.ToDouble() == 0) {
    SetFieldOf(rec, QStringLiteral("BegDate"), q.FieldByName(QStringLiteral("SgnDate"))->Value());
  }
  q.Close();
  // The fields were changed in the record, not in the edits, so the edits are bound again and the
  // window is then marked as changed by hand.
  BindControls();
  SetModified(true);
}

bool TFormEngObj::CheckBeforeSave() {
  // The base check runs first. A flat passes it with an empty name, because SetRecord made the
  // name optional for flats, and gets its name below.
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  TFldsRec* rec = GetRecord();
  // Kind 1 keeps the typed name; for the rest the name is rebuilt at every save in an edit mode,
  // so text typed into it does not last.
  if (rec && FieldIntOf(rec, QStringLiteral("Kind")) != 1 && IsEditMode(Mode)) {
    QString street;
    // Without a street code no query is made, and the name is built from an empty street and the
    // two numbers.
    if (const int code = FieldIntOf(rec, QStringLiteral("StrCode"))) {
      TAmbQuery q;
      q.SetDatabaseName(CurrentDatabaseName());
      RunQueryLines(&q, true, {QStringLiteral("SELECT name FROM reference WHERE code=") + SqlIntLiteral(code)});
      if (!q.IsEmpty()) street = q.Fields(0)->AsString();
      q.Close();
    }
    // The name is cut to 60 characters before it is stored.
    SetFieldOf(rec, QStringLiteral("Name"),
               Variant(EngFlatName(street, FieldTextOf(rec, QStringLiteral("BldNum")), FieldTextOf(rec, QStringLiteral("AprNum"))).left(60)));
  }
  return true;
}

TDataSet* TFormEngObj::ContractObjectsOfPage(QWidget* Window) {
  auto* form = qobject_cast<TFormEngObj*>(Window);
  // Callers may pass any window; one of another class gets a null pointer, which they have to
  // check.
  if (!form) return nullptr;
  // Read on first use and kept afterwards. The result still belongs to the form and is destroyed
  // when the record or the links change, so callers should use it at once and not store it.
  if (!form->FAgrObjects) {
    form->FAgrObjects = std::make_unique<TAmbQuery>();
    form->FAgrObjects->SetDatabaseName(CurrentDatabaseName());
    // Only links of the object as a whole are taken, those with EngCluCode null or 0. A contract
    // object linked twice still appears once, because the links are tested with IN and not joined.
    const int key = FieldIntOf(form->GetRecord(), QStringLiteral("ObjKey"));
    RunQueryLines(form->FAgrObjects.get(), true,
                  {QStringLiteral("SELECT o.objkey, h.AgrNum, h.SgnDate, o.ObjName AS name FROM AgrObj o"),
                   QStringLiteral("JOIN AgrHdr h ON h.AgrKey=o.AgrCode"),
                   QStringLiteral("WHERE o.ObjKey IN (SELECT m.AgrObjLstCode FROM EngObjCluMns m WHERE COALESCE(m.EngCluCode,0)=0"
                                  " AND m.EngObjCode=") +
                       SqlIntLiteral(key) + QStringLiteral(")"),
                   QStringLiteral("ORDER BY h.AgrNum, o.objkey")});
  }
  return form->FAgrObjects.get();
}
