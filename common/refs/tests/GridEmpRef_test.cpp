// The employee list windows: outside employees under their own rights row by row, the rights
// of the window with the switch Olvar, the values of new rows, the responsible-person view and
// the list by centres.
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "RefWindowTest.h"
#include "ShellSettings.h"
#include "AmbFormList.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EmpCou.h"
#include "Employee.h"
#include "FltFlags.h"
#include "FldEdit.h"
#include "FormEmp.h"
#include "GridEmpCou.h"
#include "GridEmpRef.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "Subdivision.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class GridEmpRefTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetEmployeeState();
    ResetSubdivisionState();
    ResetCouCaches();
    ConnectAdmin();
    Admin->Exec(U("TRUNCATE Employee; TRUNCATE subdivision; TRUNCATE Firm; TRUNCATE AmbReg;"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES (1, 'ОХР', 'ООО Охрана', 0, '\\', ' ');"
                  "INSERT INTO AmbReg (Id, Shifr, Del, Name, FirmCode, IsClose) VALUES"
                  " (5, '005', 0, 'ЦОУ Заречного района', NULL, 0), (7, '007', 0, 'ЦОУ Нагорного района', NULL, 0),"
                  " (20, '020', 0, 'Городской ЦОУ', NULL, 0);"
                  "INSERT INTO subdivision (keysbd, shifr, name, path, flggrp) VALUES"
                  " (1, '01', 'Бухгалтерия', '\\', ' '), (2, '02', 'Склад', '\\', ' ');"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic, del, path, flggrp, FlgRsp,"
                  " WhoseType, OwnCode, Reg, SbdCode, Address, Phone) VALUES"
                  " (1, '101', 'Иванов', 'Иван', 'Иванович', 0, '\\', ' ', 1, 0, NULL, 20, 1, 'ул. Ленина, 5', '22-33-44'),"
                  " (2, '102', 'Петров', 'Пётр', 'Петрович', 0, '\\', ' ', 0, 1, 1, 7, 2, NULL, NULL),"
                  " (3, '103', 'Сидорова', 'Анна', 'Павловна', 0, '\\', ' ', 1, NULL, NULL, 5, 2, 'пр. Мира, 12', NULL);"));
    OpenWindows();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    cou->CouNo = 20;
  }
  void TearDown() override {
    Arm.reset();
    ResetEmployeeState();
    ResetSubdivisionState();
    ResetCouCaches();
    CloseWindows();
  }
  template <class R>
  R* Make(const QString& Name = QStringLiteral("Employee")) {
    return TCustomRef::Create<R>(&CurrentDatabase()->RefList(), Name, U("Сотрудники"));
  }
  template <class W>
  std::unique_ptr<W> Open(TCustomRef* Ref) {
    auto w = std::make_unique<W>();
    w->SetRef(Ref);
    w->resize(1000, 360);
    w->show();
    QApplication::processEvents();
    return w;
  }
  static bool Enabled(TGridEmpRef& W, int Action) {
    auto* a = qobject_cast<QAction*>(W.FindActionControl(Action));
    return a && a->isEnabled();
  }
  static void Goto(TGridEmpRef& W, int Key) {
    ASSERT_TRUE(W.GetDataSet()->Locate(QStringLiteral("keyemp"), Variant(Key), 0)) << Key;
    QApplication::processEvents();
  }
  std::unique_ptr<TCustomArm> Arm;
};

// An outside employee whose outside rights lack change and delete: "Изменить" and "Удалить"
// are disabled on that row only.
TEST_F(GridEmpRefTest, OutsideRowsFollowTheirOwnRights) {
  GlbEmpWhoseTypeMode = 2;
  auto* emp = Make<TEmpRefClass>();
  emp->ExternalRights = MakeActionSet({actAdd, actView});
  auto w = Open<TGridEmpRef>(emp);
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(ds->RecordCount(), 3) << "both kinds in mode 2";
  const struct {
    int Key;
    bool Change;
  } rows[] = {{1, true}, {2, false}, {3, true}, {2, false}};
  for (const auto& r : rows) {
    Goto(*w, r.Key);
    EXPECT_EQ(Enabled(*w, actChange), r.Change) << r.Key;
    EXPECT_EQ(Enabled(*w, actDelete), r.Change) << r.Key;
  }
  Goto(*w, 2);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("WhoseTypeStr"))->AsString(), U("Да"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("OwnName"))->AsString(), U("ООО Охрана"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SbdName"))->AsString(), U("Склад"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("family"))->AsString(), U("Петров Пётр Петрович"));

  // The key filter takes a list of keys.
  TFltField* key = w->DBFlt()->FindFieldByName(QStringLiteral("Fltkeyemp"), QStringLiteral("TFltString"));
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->IsNumeric);
  key->SetValueText(0, QStringLiteral("2,3"));
  key->SetIsOn(true);
  w->Reopen();
  EXPECT_EQ(w->GetDataSet()->RecordCount(), 2);

  // Own employees only: the outside one is not listed.
  GlbEmpWhoseTypeMode = 0;
  auto w0 = Open<TGridEmpRef>(Make<TEmpRefClass>());
  EXPECT_EQ(w0->GetDataSet()->RecordCount(), 2);
}

// The window's rights: Olvar adds change to the plain employee window only.
TEST_F(GridEmpRefTest, OlvarAddsChangeToThePlainWindow) {
  const struct {
    bool Olvar;
    bool Centres;
    bool Change;
  } rows[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const auto& r : rows) {
    Arm->Switches.clear();
    if (r.Olvar) Arm->Switches << QStringLiteral("Olvar");
    TEmpRefClass* emp = r.Centres ? static_cast<TEmpRefClass*>(Make<TEmpCouRef>()) : Make<TEmpRefClass>();
    emp->SetAccessLevel(2);
    TGridEmpRef w;
    w.SetRef(emp);
    EXPECT_EQ(GetEmployeeRights(&w).test(actChange), r.Change) << r.Olvar << r.Centres;
    EXPECT_TRUE(GetEmployeeRights(&w).test(actView));
  }
}

// New rows: a responsible person is flagged; the kind of person follows the rights to add.
TEST_F(GridEmpRefTest, NewRows) {
  GlbEmpWhoseTypeMode = 2;
  auto* mol = Make<TMOLRefClass>(QStringLiteral("MOL"));
  const struct {
    bool OwnAdd;
    bool ExternalAdd;
    int Whose;
  } rows[] = {{true, true, 0}, {false, true, 1}, {true, false, 0}};
  for (const auto& r : rows) {
    mol->SetAccessLevel(r.OwnAdd ? 4 : 1);
    mol->ExternalRights = r.ExternalAdd ? MakeActionSet({actAdd, actView}) : MakeActionSet({actView});
    TGridEmpRef w;
    w.SetRef(mol);
    mol->Record()->ClearValues();
    TFormEmp form;
    w.SetupEditForm(actAdd, &form);
    EXPECT_EQ(mol->Record()->FieldByName(QStringLiteral("FlgRsp"))->GetAsInteger(), 1);
    EXPECT_EQ(mol->Record()->FieldByName(QStringLiteral("WhoseType"))->GetAsInteger(), r.Whose) << r.OwnAdd << r.ExternalAdd;
  }
}

// Where employees are found by name, a new or copied employee gets the table's next personnel
// number in its edit window; where the number is the look-up code, the clerk types it.
TEST_F(GridEmpRefTest, NewEmployeeTakesTheNextPersonnelNumber) {
  const struct {
    bool ByName;
    int Action;
    const char* Expected;
  } cases[] = {{true, actAdd, "104"}, {true, actCopy, "104"}, {false, actAdd, ""}};
  for (const auto& c : cases) {
    TabnumIsShifr = !c.ByName;
    auto* emp = Make<TEmpRefClass>();
    emp->SetAccessLevel(4);
    auto w = Open<TGridEmpRef>(emp);
    Goto(*w, 3);
    auto* button = qobject_cast<QAction*>(w->FindActionControl(c.Action));
    ASSERT_NE(button, nullptr);
    QString shown = QStringLiteral("?");
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormEmp*>(W);
      ASSERT_NE(form, nullptr);
      shown = form->eShifr->text();
      form->BtnCancelClick();
    });
    button->trigger();
    EXPECT_EQ(shown, QLatin1String(c.Expected)) << c.ByName << " " << c.Action;
  }
}

// The responsible-person view: the flag filter on with Yes, the deleted rows filter off and
// editable, the deleted filter last but the code.
TEST_F(GridEmpRefTest, ResponsibleView) {
  auto w = Open<TGridEmpRef>(Make<TMOLRefClass>(QStringLiteral("MOL")));
  auto* flg = qobject_cast<TFltBoolean*>(w->FltFlgRsp);
  ASSERT_NE(flg, nullptr);
  EXPECT_TRUE(flg->GetIsOn() && flg->Value);
  ASSERT_NE(w->FltDel, nullptr);
  EXPECT_FALSE(w->FltDel->GetIsOn());
  TDBFlt* flt = w->DBFlt();
  const int n = flt->GetFieldCount();
  EXPECT_EQ(flt->GetField(n - 2), w->FltDel);
  EXPECT_EQ(flt->GetField(n - 1)->Title, U("Код"));
  EXPECT_EQ(w->GetDataSet()->RecordCount(), 2) << "responsible persons only";

  // The flag filter's value and state come from the program's settings.
  QTemporaryDir dir;
  TAmbIniFile ini(dir.path() + QStringLiteral("/prog.ini"));
  ini.WriteBool(QStringLiteral("FltFlgRsp"), QStringLiteral("Value"), false);
  ini.WriteBool(QStringLiteral("FltFlgRsp"), QStringLiteral("IsOn"), true);
  SetShellSettingsStore(&ini);
  GlbEmpWhoseTypeMode = 2;
  auto w2 = Open<TGridEmpRef>(Make<TMOLRefClass>(QStringLiteral("MOL")));
  SetShellSettingsStore(nullptr);
  auto* flg2 = qobject_cast<TFltBoolean*>(w2->FltFlgRsp);
  ASSERT_NE(flg2, nullptr);
  EXPECT_TRUE(flg2->GetIsOn());
  EXPECT_FALSE(flg2->Value);
  EXPECT_EQ(w2->GetDataSet()->RecordCount(), 1) << "not responsible";
}

// The list by centres (the city head, which may change only its own centre's rows): the centre
// column; rows of other centres can be neither changed, deleted nor copied; a new employee
// belongs to the own centre.
TEST_F(GridEmpRefTest, ListByCentres) {
  TEmpRefClass* emp = EmployeeRef();
  ASSERT_NE(dynamic_cast<TEmpCouRef*>(emp), nullptr);
  auto w = Open<TGridEmpCou>(emp);
  TFltField* cou = w->DBFlt()->FindFieldByName(QStringLiteral("FltCou"), QStringLiteral("TFltSelect"));
  ASSERT_NE(cou, nullptr);
  EXPECT_TRUE(cou->GetIsOn()) << "preset to the own centre";
  EXPECT_EQ(w->GetDataSet()->RecordCount(), 1);
  cou->SetIsOn(false);
  w->Reopen();
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  const struct {
    int Key;
    const char* Centre;
    bool Allowed;
  } rows[] = {{1, "Городской ЦОУ", true}, {3, "ЦОУ Заречного района", false}, {1, "Городской ЦОУ", true}};
  for (const auto& r : rows) {
    Goto(*w, r.Key);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CouName"))->AsString(), U(r.Centre)) << r.Key;
    EXPECT_EQ(Enabled(*w, actChange), r.Allowed) << r.Key;
    EXPECT_EQ(Enabled(*w, actDelete), r.Allowed) << r.Key;
    EXPECT_EQ(Enabled(*w, actCopy), r.Allowed) << r.Key;
  }
  emp->Record()->ClearValues();
  TFormEmp form;
  w->SetupEditForm(actAdd, &form);
  EXPECT_EQ(emp->Record()->FieldByName(QStringLiteral("Reg"))->GetAsInteger(), 20);
  Goto(*w, 1);
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/employee-list.png")));
}

}  // namespace
