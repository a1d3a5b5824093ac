// Employees and responsible persons: roles by the columns present, the one-column full name,
// lookups (by number or by name, responsible persons only, the centre limits), the filter
// adders and the rights of the list window.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "EmpCou.h"
#include "Employee.h"
#include "DBFlt.h"
#include "FltSelect.h"
#include "FldCheckBox.h"
#include "FormEmp.h"
#include "FormEmpCou.h"
#include "FldEdit.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "GridEmpCou.h"
#include "GridEmpRef.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Subdivision.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// An employee reference over a fixture table of another shape.
class TFixtureEmpRef : public TEmpRefClass {
public:
  using TEmpRefClass::TEmpRefClass;
  static QString Table;
  QString EmpTableName() const override { return Table; }
};
QString TFixtureEmpRef::Table;

class EmployeeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetEmployeeState();
    ResetSubdivisionState();
    ResetCouCaches();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE Employee; TRUNCATE subdivision;"
                  "INSERT INTO subdivision (keysbd, shifr, name, path, flggrp) VALUES (1, '01', 'Бухгалтерия', '\\', ' ');"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic, del, path, flggrp, FlgRsp, Reg, SbdCode) VALUES"
                  " (1, '101', 'Иванов', 'Иван', 'Иванович', 0, '\\', ' ', 1, 5, 1),"
                  " (2, '102', 'Петров', 'Пётр', NULL, 0, '\\', ' ', 0, 7, NULL),"
                  " (3, '103', 'Сидорова', 'Анна', 'Павловна', 0, '\\', ' ', NULL, 20, 1),"
                  " (4, '104', 'Кузнецов', 'Олег', 'Ильич', 0, '\\', ' ', 1, 101, NULL);"
                  "DROP TABLE IF EXISTS emp_fio;"
                  "CREATE TABLE emp_fio (ID INTEGER PRIMARY KEY, FIO VARCHAR(100), del SMALLINT DEFAULT 0,"
                  " path VARCHAR(255), flggrp VARCHAR(1), FlgRsp SMALLINT);"
                  "INSERT INTO emp_fio VALUES (1, 'Орлова Мария Петровна', 0, '\\', ' ', 1),"
                  " (2, 'Иванова Вера Ивановна', 0, '\\', ' ', 0), (3, 'Ванин Артём', 0, '\\', ' ', 1);"));
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
  }
  void TearDown() override {
    Arm.reset();
    ResetEmployeeState();
    ResetSubdivisionState();
    ResetCouCaches();
    FreeCurrentDatabase();
    Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS emp_fio"));
  }
  // A reference of class T made on the current database (freed with it).
  template <class T>
  T* Make(const QString& Table = QStringLiteral("Employee")) {
    TFixtureEmpRef::Table = Table;
    return TCustomRef::Create<T>(&CurrentDatabase()->RefList(), QStringLiteral("Employee"), U("Сотрудники"));
  }
  // The keys a lookup on Ref offers for the typed text, in its order.
  QList<int> LookupKeys(TCustomRef* Ref, const QString& Typed, QString* Where = nullptr) {
    QWidget form;
    auto* label = new QLabel(&form);
    auto* edit = new TAmbFldRefLookup(&form);
    edit->SetLabelControl(label);
    edit->SetRef(Ref);
    edit->SetFilterText(Typed);
    const QStringList sql = edit->BuildLookupSql();
    if (Where) *Where = sql.at(3);
    LastLabel = label->text();
    LastFilterType = edit->FilterType;
    LastDropDown = edit->DropDownFieldNames;
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    RunQueryLines(&q, true, sql);
    QList<int> keys;
    for (q.First(); !q.Eof(); q.Next()) keys << q.Fields(0)->AsInteger();
    q.Close();
    return keys;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  QString LastLabel;
  TAmbSqlLikeType LastFilterType = AmbEFTEqual;
  QString LastDropDown;
};

// The roles follow the columns present: personnel number or key as the code, the surname or
// the one full-name column as the name.
TEST_F(EmployeeTest, RolesByColumns) {
  TEmpRefClass* emp = Make<TFixtureEmpRef>();
  EXPECT_EQ(emp->FieldName(RefRoleCode), QStringLiteral("keyemp"));
  EXPECT_EQ(emp->Record()->CounterField, QStringLiteral("keyemp"));
  EXPECT_EQ(emp->GetFieldCaption(RefRoleShifr), U("Таб.номер"));
  EXPECT_EQ(emp->GetNameCaption(), U("Фамилия"));
  EXPECT_FALSE(emp->HasFIO);
  EXPECT_TRUE(emp->HasFlgRsp && emp->HasWhoseType);
  EXPECT_TRUE(TabnumIsShifr);
  EXPECT_TRUE(emp->LookupByShifr());
  ASSERT_TRUE(emp->ReadByCode(Variant(2)));
  EXPECT_EQ(emp->GetNameText(), U("Петров Пётр "));
  EXPECT_EQ(emp->QualifiedName(QStringLiteral("emp")),
            QStringLiteral("emp.Family||' '||COALESCE(emp.Name,'')||' '||COALESCE(emp.Patronymic,'')"));

  TEmpRefClass* fio = Make<TFixtureEmpRef>(QStringLiteral("emp_fio"));
  EXPECT_TRUE(fio->HasFIO);
  EXPECT_EQ(fio->FieldName(RefRoleCode), QStringLiteral("id"));
  EXPECT_TRUE(fio->Record()->CounterField.isEmpty());
  EXPECT_EQ(fio->FieldName(RefRoleName), QStringLiteral("fio"));
  EXPECT_EQ(fio->GetNameCaption(), U("Ф.И.О."));
  EXPECT_FALSE(fio->HasShifrField());
  EXPECT_FALSE(TabnumIsShifr) << "a table without tabnum clears the flag";
  EXPECT_FALSE(fio->LookupByShifr());
  EXPECT_FALSE(fio->HasWhoseType);
}

// The full-name fixture's edit window labels the name "Ф.И.О." and hides the first-name and
// patronymic editors and the editors of every other missing column.
TEST_F(EmployeeTest, FullNameWindowHidesTheOtherNameEdits) {
  TEmpRefClass* fio = Make<TFixtureEmpRef>(QStringLiteral("emp_fio"));
  ASSERT_TRUE(fio->ReadByCode(Variant(1)));
  TFormEmp form;
  form.SetModeAndRecord(actView, fio->Record());
  form.SetRef(fio);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.lName->text(), U("Ф.И.О."));
  EXPECT_FALSE(form.pShifr->isVisible());
  for (QWidget* w : {form.pName1, form.pName2, form.PAddress, form.PPassport, form.PPhone,
                     static_cast<QWidget*>(form.PSbdCode), form.PWhoseType})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(form.EFlgRsp->isVisible());
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/employee-edit-fio.png")));

  TEmpRefClass* emp = Make<TFixtureEmpRef>();
  ASSERT_TRUE(emp->ReadByCode(Variant(1)));
  TFormEmp full;
  full.SetModeAndRecord(actView, emp->Record());
  full.SetRef(emp);
  full.show();
  QApplication::processEvents();
  EXPECT_EQ(full.lName->text(), U("Фамилия"));
  for (QWidget* w : {full.pName1, full.pName2, full.PAddress, full.PSbdCode, full.pShifr})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_FALSE(full.PWhoseType->isVisible()) << "own employees only";
  EXPECT_EQ(full.ESbdCode->Ref(), SubdivisionRef());
  EXPECT_TRUE(amb::test::grabPng(&full, amb::test::screensFolder() + QStringLiteral("/employee-edit.png")));
}

// The edit window's rights: without change (the Olvar case) the plain window keeps code, name
// and subdivision read-only; the outside mark cannot make a person of a kind the user may not
// edit; the organisation is editable only for an outside person.
TEST_F(EmployeeTest, EditWindowRights) {
  GlbEmpWhoseTypeMode = 2;
  Admin->Exec(QStringLiteral("UPDATE Employee SET WhoseType = CASE WHEN keyemp = 2 THEN 1 ELSE 0 END"));
  const struct {
    int Key;
    int Level;
    bool ExternalChange;
    bool ReadOnlyName;
    bool BoxEnabled;
    bool BoxReadOnly;
    bool OwnEnabled;
  } rows[] = {
      {1, 2, true, true, true, false, false},
      {1, 4, false, false, true, true, false},
      {2, 2, true, true, false, false, true},
      {2, 4, true, false, true, false, true},
  };
  for (const auto& r : rows) {
    TEmpRefClass* emp = Make<TFixtureEmpRef>();
    emp->SetAccessLevel(r.Level);
    emp->ExternalRights = r.ExternalChange ? MakeActionSet({actView, actChange}) : MakeActionSet({actView});
    ASSERT_TRUE(emp->ReadByCode(Variant(r.Key)));
    TFormEmp form;
    form.SetModeAndRecord(actChange, emp->Record());
    form.SetRef(emp);
    const std::string row = std::to_string(r.Key) + "/" + std::to_string(r.Level);
    EXPECT_EQ(form.eName->isReadOnly(), r.ReadOnlyName) << row;
    EXPECT_EQ(form.eShifr->isReadOnly(), r.ReadOnlyName) << row;
    EXPECT_EQ(form.ESbdCode->isReadOnly(), r.ReadOnlyName) << row;
    EXPECT_TRUE(form.PWhoseType->isVisibleTo(&form)) << row;
    EXPECT_EQ(form.EWhoseType->isEnabled(), r.BoxEnabled) << row;
    EXPECT_EQ(CheckBoxReadOnly(form.EWhoseType), r.BoxReadOnly) << row;
    EXPECT_EQ(form.EOwnCode->isEnabled(), r.OwnEnabled) << row;
    form.BtnCancelClick();
  }
}

// Choosing the subdivision writes its name into the text column too.
TEST_F(EmployeeTest, SubdivisionTextFollowsTheLookup) {
  TEmpRefClass* emp = Make<TFixtureEmpRef>();
  Admin->Exec(U("INSERT INTO subdivision (keysbd, shifr, name, path, flggrp) VALUES (2, '02', 'Склад', '\\', ' ')"));
  ASSERT_TRUE(emp->ReadByCode(Variant(2)));
  TFormEmp form;
  form.SetModeAndRecord(actChange, emp->Record());
  form.SetRef(emp);
  form.show();
  QApplication::processEvents();
  form.ESbdCode->setText(QStringLiteral("02"));
  ASSERT_TRUE(form.ESbdCode->IsValid());
  EXPECT_EQ(emp->Record()->FieldByName(QStringLiteral("SbdCode"))->GetAsInteger(), 2);
  EXPECT_EQ(emp->Record()->FieldByName(QStringLiteral("SubDiv"))->GetAsString(), U("Склад"));
  amb::test::leaveWithoutSaving([&] { form.BtnCancelClick(); });
}

// The edit window by centres shows the employee's centre, read-only.
TEST_F(EmployeeTest, CentreEditWindow) {
  auto* emp = Make<TEmpCouRef>();
  ASSERT_TRUE(emp->ReadByCode(Variant(3)));
  TFormEmpCou form;
  form.SetModeAndRecord(actView, emp->Record());
  form.SetRef(emp);
  EXPECT_EQ(form.LReg->text(), U("ЦОУ"));
  EXPECT_EQ(form.EReg->Ref(), CouRef());
  EXPECT_TRUE(form.EReg->isReadOnly());
  EXPECT_EQ(form.EReg->GetFldRec()->GetAsInteger(), 20);
}

// Lookups: by number from the left where numbers are the codes, else by name anywhere;
// responsible persons only with FlgRsp 1.
TEST_F(EmployeeTest, Lookups) {
  TEmpRefClass* emp = Make<TFixtureEmpRef>();
  EXPECT_EQ(LookupKeys(emp, QStringLiteral("10")), (QList<int>{1, 2, 3, 4}));
  EXPECT_EQ(LastFilterType, AmbEFTLeft);

  TMOLRefClass* mol = TCustomRef::Create<TMOLRefClass>(&CurrentDatabase()->RefList(), QStringLiteral("MOL"), U("МОЛ"));
  QString where;
  EXPECT_EQ(LookupKeys(mol, QString(), &where), (QList<int>{1, 4}));
  EXPECT_TRUE(where.contains(QStringLiteral("emp.FlgRsp=1"))) << where.toStdString();
  EXPECT_EQ(LastLabel, MolCaption());
  EXPECT_EQ(mol->GetListCaption(), U("Сотрудники")) << "rights of the employee reference";

  TEmpRefClass* fio = Make<TFixtureEmpRef>(QStringLiteral("emp_fio"));
  EXPECT_EQ(LookupKeys(fio, U("ван")), (QList<int>{3, 2})) << "the name anywhere";
  EXPECT_EQ(LastFilterType, AmbEFTMiddle);
}

// Centre-aware lookups: the city head sees centres 1..20, the head body every centre, any other
// workstation its own; on head workstations the centre comes first in the list.
TEST_F(EmployeeTest, CentreLookups) {
  struct Row {
    int Own;
    QList<int> Keys;
    const char* Where;
    bool RegFirst;
  } rows[] = {
      {20, {1, 2, 3}, "emp.Reg BETWEEN 1 AND 20", true},
      {100, {1, 2, 3, 4}, "", true},
      {7, {2}, "emp.Reg=7", false},
  };
  for (const Row& r : rows) {
    Cou->CouNo = r.Own;
    auto* emp = Make<TEmpCouRef>();
    emp->SetIniSection(QStringLiteral("Employee"));
    QString where;
    EXPECT_EQ(LookupKeys(emp, QString(), &where), r.Keys) << r.Own;
    EXPECT_EQ(EmpCouCondition(QStringLiteral("emp.")), QString::fromLatin1(r.Where)) << r.Own;
    EXPECT_EQ(LastDropDown.startsWith(QStringLiteral("Reg;")), r.RegFirst) << r.Own;
  }
  Cou->CouNo = 20;
  auto* mol = TCustomRef::Create<TMolCouRef>(&CurrentDatabase()->RefList(), QStringLiteral("MOL"), U("МОЛ"));
  EXPECT_EQ(LookupKeys(mol, QString()), (QList<int>{1})) << "responsible and within the city";
}

// The centre layer binds references 3 and 23 to its classes and windows.
TEST_F(EmployeeTest, CentreClassesAreBound) {
  EXPECT_NE(dynamic_cast<TEmpCouRef*>(EmployeeRef()), nullptr);
  EXPECT_NE(dynamic_cast<TMolCouRef*>(MolRef()), nullptr);
  EXPECT_TRUE(MolRef()->IsMol);
  EXPECT_EQ(EmployeeRef()->GetGridClass(), &TGridEmpCou::staticMetaObject);
  EXPECT_EQ(EmployeeRef()->GetEditFormClass(), &TFormEmpCou::staticMetaObject);
  EXPECT_EQ(SubdivisionRef()->GetCaption(), U("Список подразделений"));
}

// Employee and responsible-person filters match by name without personnel numbers, by code
// with them; the subdivision filter takes whole groups. None of them asks for several rows, which
// these references cannot keep (a typed value would be refused).
TEST_F(EmployeeTest, FilterAdders) {
  TDBFlt flt;
  TFltSelect* sbd = AddSubdivisionFilter(&flt, nullptr, -1, QStringLiteral("d.SbdCode"), QStringLiteral("FltSbd"));
  EXPECT_TRUE(sbd->ByPath);
  EXPECT_TRUE(sbd->Title.startsWith(U("Подразделение")));
  EXPECT_FALSE(sbd->MultiSelected());
  TFltSelect* emp = AddEmployeeFilter(&flt, nullptr, -1, QStringLiteral("d.Emp"), U("Кассир"), QStringLiteral("FltEmp"));
  EXPECT_FALSE(emp->ByName);
  TabnumIsShifr = false;
  TFltSelect* mol = AddMolFilter(&flt, nullptr, -1, QStringLiteral("d.Mol"), QStringLiteral("FltMol"));
  EXPECT_TRUE(mol->ByName);
  EXPECT_TRUE(mol->Title.startsWith(MolCaption()));
  EXPECT_EQ(mol->SprNum(), kMolRef);
}

}  // namespace
