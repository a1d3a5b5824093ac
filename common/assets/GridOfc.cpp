/*
 * Shows the asset list and decides which kind of row, object or group, an add creates. Entering a
 * reference or a folder sets GroupKind and NewKind and rebuilds the add buttons, which either act
 * at once or open a menu of kinds. AddOfKind then sets NewKind, AddingGroup and FItemRunning for
 * the length of one PerformAction, during which CheckAction and GetEditFormClass read them. The
 * select list, joins, columns and filters share the aliases Ofc, emp and Reg, so an alias has to
 * change in all of them together.
 */
#include "GridOfc.h"

#include "AmbQuery.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "Employee.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormOfc.h"
#include "GridTemplate.h"
#include "OfcRef.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

TTBItemOfc_::TTBItemOfc_(const QString& Caption, int Kind, QObject* Parent) : QAction(Caption, Parent), Kind(Kind) {
  setProperty("tag", 1001);
}

TGridOfc::TGridOfc(QWidget* Parent) : TGridSpr(Parent) {
  setObjectName(QStringLiteral("GridOfc"));
  BtnAddGrp = AddButton("BtnAddGrp", QStringLiteral("Доб.группу"), QStringLiteral("Добавить группу"), 0);
  // Beside "Добавить".
  const QList<QAction*> bar = ButtonBar->actions();
  const int at = bar.indexOf(BtnAdd);
  // Nothing moves when BtnAdd is absent, is last, or already has the group button after it. The
  // list is a copy taken before the removal, so its indexes stay valid: [Add, Edit, AddGrp]
  // becomes [Add, AddGrp, Edit].
  if (at >= 0 && at + 1 < bar.size() && bar.at(at + 1) != BtnAddGrp) {
    ButtonBar->removeAction(BtnAddGrp);
    ButtonBar->insertAction(bar.at(at + 1), BtnAddGrp);
  }
  // While the kind menus are up, a click on the button itself adds nothing; the menu items call
  // AddOfKind instead.
  connect(BtnAddGrp, &QAction::triggered, this, [this] {
    if (!FKindMenus) RunCommand([this] { AddOfKind(GroupKind, true); });
  });
}

// Any reference that is not a TOfcRefClass, or none at all, counts as kind 1.
int TGridOfc::RefKind() const {
  auto* ref = dynamic_cast<TOfcRefClass*>(RefOrNull());
  return ref ? ref->Kind() : 1;
}

void TGridOfc::InitFromRef() {
  TGridSpr::InitFromRef();
  GridTemplate->Version = 2;
  SetSubType(QString::number(Ref()->GetNumber()));
  GroupKind = NewKind = RefKind();
  RebuildAddButtons();
}

void TGridOfc::SetCurrentPath(const QString& Path) {
  TGridSpr::SetCurrentPath(Path);
  if (!RefOrNull()) return;
  // The reference's kind is the starting value. It stays when the group key is null, empty or 0,
  // when the group's row is not found, or when its OfType is null.
  int kind = RefKind();
  const Variant key = GroupKey();
  if (!key.IsNull() && !key.IsEmpty() && key.ToInt() != 0) {
    TAmbQuery q;
    q.SetDatabaseName(Ref()->GetDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT OfType FROM OfCard WHERE keyOfc=") + SqlIntLiteral(key.ToInt())});
    if (!q.IsEmpty() && !q.Fields(0)->IsNull()) kind = q.Fields(0)->AsInteger();
    q.Close();
  }
  GroupKind = NewKind = kind;
  RebuildAddButtons();
}

// FKindMenus remembers the state the buttons are in, so menus are made or deleted only when that
// state changes; repeated calls at the same level build no second set.
void TGridOfc::RebuildAddButtons() {
  if (!BtnAdd || !BtnAddGrp) return;
  const bool top = CurrentPath().isEmpty() || CurrentPath() == Ref()->GetRootPath();
  const bool menus = top && RefKind() == 1;
  auto button = [this](QAction* Action) { return qobject_cast<QToolButton*>(ButtonBar->widgetForAction(Action)); };
  if (menus && !FKindMenus) {
    auto make = [this](QAction* Button, bool Group) {
      auto* menu = new QMenu(this);
      for (int kind : {1, 2}) {
        auto* item = new TTBItemOfc_(kind == 1 ? QStringLiteral("Основные средства") : QStringLiteral("Автомобили"), kind, menu);
        item->setObjectName(QStringLiteral("TBItemOfc_%1_%2").arg(Group ? 1 : 0).arg(kind));
        // The enabled state is copied once, when the menu is made; a later change of the button
        // does not reach the item through this code.
        item->setEnabled(Button->isEnabled());
        connect(item, &QAction::triggered, this, [this, item, Group] { RunCommand([this, item, Group] { AddOfKind(item->Kind, Group); }); });
        menu->addAction(item);
      }
      Button->setMenu(menu);
      return menu;
    };
    FAddMenu = make(BtnAdd, false);
    FAddGrpMenu = make(BtnAddGrp, true);
  } else if (!menus && FKindMenus) {
    // The menus are detached from the buttons before they are deleted. Their items are children of
    // the menus and go with them.
    BtnAdd->setMenu(nullptr);
    BtnAddGrp->setMenu(nullptr);
    delete FAddMenu;
    delete FAddGrpMenu;
    FAddMenu = FAddGrpMenu = nullptr;
  }
  FKindMenus = menus;
  for (QAction* a : {BtnAdd, BtnAddGrp})
    if (QToolButton* b = button(a)) b->setPopupMode(menus ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

// The destructor of TBack puts the state back on every way out, including an exception from
// PerformAction. For example, picking kind 2 where GroupKind is 1 sets NewKind to 2 for this one
// add, and afterwards it is 1 again.
void TGridOfc::AddOfKind(int Kind, bool Group) {
  NewKind = Kind;
  AddingGroup = Group;
  FItemRunning = true;
  struct TBack {
    TGridOfc* G;
    ~TBack() {
      G->AddingGroup = false;
      G->FItemRunning = false;
      G->NewKind = G->GroupKind;
    }
  } back{this};
  PerformAction(actAdd, false);
}

QString TGridOfc::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  if (TEmpRefClass* emp = EmployeeRef()) list += QLatin1Char(',') + emp->QualifiedName(QStringLiteral("emp")) + QStringLiteral(" EmpName");
  list += QStringLiteral(",Ofc.Reg,");
  TCouRef* cou = CouRef();
  list += (cou ? cou->QualifiedName(QStringLiteral("Reg")) : QStringLiteral("Reg.Name")) + QStringLiteral(" RegName");
  return list;
}

void TGridOfc::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  Sql << QStringLiteral("LEFT OUTER JOIN Employee emp ON emp.keyemp=") + Ref()->GetAliasPrefix() + QStringLiteral("codeemp");
  // Both branches name the joined table Reg, because GetSelectFields reads the centre's name
  // through that alias.
  if (TCouRef* cou = CouRef(); cou && !cou->GetTableName().isEmpty()) Sql << cou->GetJoin(QStringLiteral("Reg"), QStringLiteral("Ofc.Reg"));
  else Sql << QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Ofc.Reg");
}

void TGridOfc::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("Подотчетник;EmpName;20") << QStringLiteral("ЦОУ;RegName;10");
}

void TGridOfc::EnsureFilterFields() {
  TDBFlt* flt = DBFlt();
  // Taken before the base call, which may add fields itself; read afterwards, the count could no
  // longer tell a new filter from a filled one.
  const bool fresh = flt->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (!fresh) return;
  const bool cars = RefKind() == 2;
  auto add = [flt](const char* Class, const char* Field, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, nullptr, QLatin1String(Field), QStringLiteral("Ofc"), QString::fromUtf8(Title),
                          QLatin1String(Name), FltFieldCount(flt, nullptr));
  };
  if (cars)
    AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltShifr"), QStringLiteral("Инв.номер"), QStringLiteral("Ofc"),
                 QStringLiteral("Shifr"), FltOpt(fsoAstAsLike) | FltOpt(fsoUpCase));
  add("TFltDate", "BegDate", "Дата приобретения", "FltBegDate");
  AddEmployeeFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Ofc.CodeEmp"), QStringLiteral("Подотчетник"),
                    QStringLiteral("FltCodeEmp"));
  AddSubdivisionFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Ofc.SbdCode"), QStringLiteral("FltSbdCode"));
  auto* type = static_cast<TFltSelectValue*>(add("TFltSelectValue", "OfType", "Тип осн.средств", "FltOfType"));
  // In a reference of kind 2 the type condition is preset to 2, switched on and hidden, so the
  // list keeps to that kind. Otherwise the user chooses between the two kinds.
  if (cars) {
    type->SetStrings({QStringLiteral("Автомобили=2")});
    type->Value = Variant(std::int64_t(2));
    type->CanRestored = false;
    type->SetIsOn(true);
    type->UsrVisible = false;
    type->SetUsrEdit(false);
  } else {
    type->SetStrings({QStringLiteral("Основные средства=1"), QStringLiteral("Автомобили=2")});
  }
  AddCouFilter(flt, QStringLiteral("Ofc.Reg"));
}

// A new group has no row to judge by yet, so AddingGroup decides first. For other actions the
// record does: "*" in flggrp marks a group, and a missing record or field leads to the object
// form.
TFormClass TGridOfc::GetEditFormClass(int Action) {
  if (AddingGroup && (Action == actAdd || Action == actCopy)) return TFormClass::Of<TFormOfcGrp>();
  const TFldRec* flg = DataRec ? DataRec->FindField(QStringLiteral("flggrp")) : nullptr;
  if (flg && flg->GetAsString() == QLatin1String("*")) return TFormClass::Of<TFormOfcGrp>();
  return TFormClass::Of<TFormOfc>();
}

void TGridOfc::CheckAction(int& Action, const Variant& Key) {
  // At the top of reference 8 the button only opens its kinds.
  if (Action == actAdd && FKindMenus && !FItemRunning) {
    Action = actNone;
    return;
  }
  TGridSpr::CheckAction(Action, Key);
  if (!DataRec) return;
  auto set = [this](const char* Name, const Variant& Value) {
    if (TFldRec* f = DataRec->FindField(QLatin1String(Name))) f->SetValue(Value);
  };
  // An add fills in group mark, kind, plan and centre. A copy keeps those of its source and only
  // gets key 0 and a cleared del. Columns the record lacks are skipped by set.
  if (Action == actAdd) {
    set("flggrp", Variant(AddingGroup ? QStringLiteral("*") : QStringLiteral(" ")));
    set("OfType", Variant(std::int64_t(NewKind)));
    set("Plan_Id", Variant(CurrentPlanId()));
    set("Reg", Variant(std::int64_t(OwnCouNo())));
  } else if (Action == actCopy) {
    set("keyOfc", Variant(std::int64_t(0)));
    set("del", Variant(std::int64_t(0)));
  }
}
