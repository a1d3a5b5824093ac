// The list and edit windows of banks, treasury bodies, countries, railways, their departments and
// stations.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "Bank.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridBank.h"
#include "GridRWay.h"
#include "GuiTest.h"
#include "RefWindowTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "Railway.h"
#include "ScriptedPrompter.h"
#include "SetOrder.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

// Literals with Cyrillic letters pass through here so that their UTF-8 bytes are decoded; plain
// ASCII text is written as QStringLiteral instead.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Fixture that starts each test from the same few rows. The tests work through list and edit
// windows and then read the stored values over the Admin connection, so a value that only looks
// right in a window does not pass.
class GridOutsideTest : public amb::test::RefWindowTest {
protected:
  // The rows are in place before the windows open, and Guard is installed before that too, so a
  // question raised while opening is already caught.
  void SetUp() override {
    ResetFirmState();
    ResetBankState();
    ResetRailwayState();
    ConnectAdmin();
    // The tests address these rows by their fixed Ids. Department 3 is marked deleted, department
    // 4 belongs to railway 2, and department 5 has railway 0, meaning none. The reference table is
    // shared by several types, so only the 'ТОФК' rows are removed and the new one takes the
    // highest code plus one. After setval(..., 10) the next generated Id is 11, clear of the Ids
    // given here; without it, the railway and departments added by the tests could collide with
    // them.
    Admin->Exec(U("TRUNCATE AmbBank, RefCountry, RefRWay, RefRWDep, RefRWS;"
                  "DELETE FROM reference WHERE type = 'ТОФК';"
                  "INSERT INTO AmbBank (ID, Name, Del, MFO, Kabank) VALUES"
                  " (1, 'Первый банк', 0, '044525000', '30101810000000000001'),"
                  " (2, 'Сбер', 0, '044525225', '30101810400000000225'),"
                  " (3, 'Уралбанк', 0, '046577000', '30101810500000000001');"
                  "INSERT INTO RefCountry (Id, Shifr, Name, del, Code, FlName) VALUES"
                  " (1, 'RU', 'Россия', 0, '643', 'Российская Федерация'), (2, 'X1', 'Страна-1', 0, '12', 'Страна-1'),"
                  " (3, 'X2', 'Страна-2', 0, '123', 'Страна-2');"
                  "INSERT INTO RefRWay (Id, Shifr, Name, del, Code) VALUES (1, 'MSK', 'Московская', 0, '17'),"
                  " (2, 'OKT', 'Октябрьская', 0, '01');"
                  "INSERT INTO RefRWDep (Id, Shifr, Name, del, RWCode) VALUES (1, 'D1', 'Рязанское', 0, 1),"
                  " (2, 'D2', 'Смоленское', 0, 1), (3, 'D3', 'Старое', 1, 1), (4, 'D4', 'Петербургское', 0, 2),"
                  " (5, 'D5', 'Без дороги', 0, 0);"
                  "INSERT INTO RefRWS (Id, Shifr, Name, del, SType, Code, CountryCode, RWCode, RWDepCode) VALUES"
                  " (1, 'S1', 'Рязань-1', 0, 'узловая', '220001', 1, 1, 1);"
                  "INSERT INTO reference (code, type, shifr, name, del, path) VALUES"
                  " ((SELECT COALESCE(MAX(code), 0) + 1 FROM reference), 'ТОФК', '0100', 'УФК по Москве', 0, '7701000000');"
                  "SELECT setval(pg_get_serial_sequence('refcountry', 'id'), 10);"
                  "SELECT setval(pg_get_serial_sequence('refrway', 'id'), 10);"
                  "SELECT setval(pg_get_serial_sequence('refrwdep', 'id'), 10);"));
    // A question nobody scripted fails the test instead of waiting for a person.
    Guard = std::make_unique<amb::test::ScriptedPrompter>();
    OpenWindows();
  }
  // The seeded rows are left in the tables; the next SetUp clears them before it inserts its own.
  void TearDown() override {
    Guard.reset();
    ResetRailwayState();
    ResetBankState();
    ResetFirmState();
    CloseWindows();
  }
  // Finds the filter by its object name among the children of DBFlt, then sets, switches on and
  // rereads; the new value shows only after Reopen. The filter stays on afterwards, so a test that
  // needs the whole list must switch it off and reopen. The ASSERT leaves only this helper: with
  // an unknown name the calling test records the failure and goes on.
  static void Filter(TGridSpr& Grid, const char* Name, const QString& Value) {
    auto* f = Grid.DBFlt()->findChild<TFltString*>(QLatin1String(Name));
    ASSERT_NE(f, nullptr) << Name;
    f->Value = Value;
    f->SetIsOn(true);
    Grid.Reopen();
  }
  std::unique_ptr<amb::test::ScriptedPrompter> Guard;
};

// Banks: BIC and correspondent account as columns, second and third sort items, and filters
// that match from the start.
TEST_F(GridOutsideTest, BankList) {
  auto grid = Open<TGridBank>(BankRef());
  // Each column is described by one string holding title, field and a number. Joined with '|',
  // they can be searched for a whole description at once and printed complete on failure.
  QStringList columns;
  grid->GetColumns(columns);
  EXPECT_TRUE(columns.join(QLatin1Char('|')).contains(U("БИК;Bank.MFO;10"))) << columns.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(columns.join(QLatin1Char('|')).contains(U("Кор/Счет;Bank.Kabank;15")));
  const QStringList order = grid->Order->Fields();
  // A fatal check, because at(1) and at(2) below need at least three sort items.
  ASSERT_GE(order.size(), 3) << order.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(order.at(1), U("БИК;Bank.MFO"));
  EXPECT_EQ(order.at(2), U("Кор/Счет;Bank.Kabank"));
  // "0445" begins 044525000 and 044525225 but not 046577000, so two of the three banks remain.
  Filter(*grid, "FltMFO", QStringLiteral("0445"));
  EXPECT_EQ(Column(*grid, "Name"), (QStringList{U("Первый банк"), U("Сбер")}));
  // "5225" is the end of 044525225, so a search anywhere in the BIC would find one bank, while a
  // match from the start finds none.
  Filter(*grid, "FltMFO", QStringLiteral("5225"));
  EXPECT_TRUE(Column(*grid, "Name").isEmpty()) << "the text must start the BIC";
  // The list is empty at this point; taking the filter off brings bank 2 back before it is edited.
  grid->FltMFO->SetIsOn(false);
  grid->Reopen();

  // The lambda runs on the open edit window. It changes only the last digits of the account, from
  // 225 to 226, and the query after Edit shows that the change reached the table.
  EXPECT_TRUE(Edit<TFormBank>(*grid, actChange, 2, [](TFormBank& f) {
    EXPECT_EQ(f.eMFO->text(), QStringLiteral("044525225"));
    f.eKabank->setText(QStringLiteral("30101810400000000226"));
  }));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Kabank FROM AmbBank WHERE ID = 2")), QStringLiteral("30101810400000000226"));
}

// Treasury bodies keep their INN in the path column of the common table.
TEST_F(GridOutsideTest, TreasuryBodies) {
  TCustomRef* ref = CurrentRefList().RefByNumber(kOfkRef);
  ASSERT_NE(ref, nullptr);
  // Open is told its grid class by the test, so the class registered for this reference is
  // compared on its own, by meta-object.
  EXPECT_EQ(ref->GridClass, &TGridOfk::staticMetaObject);
  auto grid = Open<TGridOfk>(ref);
  EXPECT_EQ(Column(*grid, "Path"), QStringList{QStringLiteral("7701000000")});
  QStringList columns;
  grid->GetColumns(columns);
  EXPECT_TRUE(columns.join(QLatin1Char('|')).contains(U("ИНН;Path;15"))) << columns.join(QLatin1Char('|')).toStdString();
  // The code was computed in SetUp as the highest one plus one, so it is read from the list, whose
  // only row is the seeded one.
  const int key = grid->GetDataSet()->FieldByName(QStringLiteral("code"))->AsInteger();
  EXPECT_TRUE(Edit<TFormOfk>(*grid, actChange, key, [](TFormOfk& f) {
    EXPECT_TRUE(f.EPath->isVisible());
    EXPECT_EQ(f.EPath->text(), QStringLiteral("7701000000"));
    f.EPath->setText(QStringLiteral("7701000001"));
  }));
  // Selecting by type alone gives one value because SetUp leaves a single 'ТОФК' row.
  EXPECT_EQ(Admin->Scalar(U("SELECT path FROM reference WHERE type = 'ТОФК'")), QStringLiteral("7701000001"));
}

// Countries: the code filter compares the whole value; the full name follows a rename only
// while it equalled the name.
TEST_F(GridOutsideTest, Countries) {
  auto grid = Open<TGridCountry>(CountryRef());
  // "12" is the code of country 2 and also the start of "123", the code of country 3; a match from
  // the start would return both.
  Filter(*grid, "FltRefCode", QStringLiteral("12"));
  EXPECT_EQ(Column(*grid, "Name"), QStringList{U("Страна-1")}) << "\"12\" does not find \"123\"";
  // Country 1 has code 643 and is edited below, so the filter must be off first.
  grid->DBFlt()->findChild<TFltString*>(QStringLiteral("FltRefCode"))->SetIsOn(false);
  grid->Reopen();
  // Country 2 has 'Страна-1' as both name and full name, so its full name becomes "Новая-1" with
  // the rename. Country 1 is 'Россия' with the full name 'Российская Федерация'; they differ, so
  // the full name stays when the name becomes "РФ".
  struct TCase {
    int Key;
    const char *NewName, *WantFull;
  } const cases[] = {{2, "Новая-1", "Новая-1"}, {1, "РФ", "Российская Федерация"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.NewName);
    EXPECT_TRUE(Edit<TFormCountry>(*grid, actChange, c.Key, [&](TFormCountry& f) {
      // The rename is finished by moving the focus from eName to ECode, as a person would. Qt
      // gives a widget keyboard focus only in the active window, hence activateWindow first, and
      // processEvents lets pending events be handled before EFlName is read.
      f.activateWindow();
      f.eName->setFocus();
      QApplication::processEvents();
      f.eName->setText(U(c.NewName));
      f.ECode->setFocus();
      QApplication::processEvents();
      EXPECT_EQ(f.EFlName->text(), U(c.WantFull));
    }));
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FlName FROM RefCountry WHERE Id = %1").arg(c.Key)), U(c.WantFull));
  }
}

// The railway's page "Отделения": its live departments by name; one added there belongs to it.
TEST_F(GridOutsideTest, RailwayDepartmentsPage) {
  auto grid = Open<TGridRWay>(RWayRef());
  EXPECT_TRUE(Edit<TFormRWay>(*grid, actChange, 1, [](TFormRWay& f) {
    TGridRWDep_* deps = f.Departments();
    ASSERT_NE(deps, nullptr);
    TDataSet* ds = deps->GetDataSet();
    // Of the five seeded departments, 1 and 2 qualify: 3 is marked deleted, 4 belongs to railway 2
    // and 5 to none.
    QStringList names;
    for (ds->First(); !ds->Eof(); ds->Next()) names << ds->FieldByName(QStringLiteral("Name"))->AsString();
    EXPECT_EQ(names, (QStringList{U("Рязанское"), U("Смоленское")})) << "by name, the deleted one left out";
    f.resize(520, 360);
    EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/railway-edit.png")));
    bool seen = false;
    // The handler has to be set before PerformAction, which does not return while the modal
    // department window is open. Another window appearing instead is closed so that the test
    // cannot hang, and seen then stays false and fails the check below.
    amb::test::onModal([&](QWidget* Window) {
      auto* dep = qobject_cast<TFormRWDep*>(Window);
      if (!dep) {
        Window->close();
        return;
      }
      seen = true;
      // The window shows the railway by its Shifr, "MSK", while the record holds its Id; the query
      // after Edit expects 1.
      EXPECT_EQ(dep->ERWCode->text(), QStringLiteral("MSK"));
      dep->eShifr->setText(QStringLiteral("D6"));
      dep->eName->setText(U("Калужское"));
      dep->BtnOk->click();
    });
    deps->PerformAction(actAdd, true);
    EXPECT_TRUE(seen);
  }));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT RWCode FROM RefRWDep WHERE Shifr = 'D6'")), QStringLiteral("1"));

  // A new railway is stored before its first department, which then belongs to it.
  EXPECT_TRUE(Edit<TFormRWay>(*grid, actAdd, 0, [](TFormRWay& f) {
    f.eShifr->setText(QStringLiteral("SEV"));
    f.eName->setText(U("Северная"));
    TGridRWDep_* deps = f.Departments();
    ASSERT_NE(deps, nullptr);
    amb::test::onModal([&](QWidget* Window) {
      auto* dep = qobject_cast<TFormRWDep*>(Window);
      if (!dep) {
        Window->close();
        return;
      }
      dep->eShifr->setText(QStringLiteral("D7"));
      dep->eName->setText(U("Ярославское"));
      dep->BtnOk->click();
    });
    deps->PerformAction(actAdd, true);
  }));
  // Exactly one row: the railway is stored once for the sake of its department, and closing its
  // window must not insert it a second time.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM RefRWay WHERE Shifr = 'SEV'")), QStringLiteral("1"));
  // The railway's Id comes from the sequence, so the two keys are compared inside the query.
  // PostgreSQL returns a bare boolean as "t".
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT d.RWCode = w.Id FROM RefRWDep d, RefRWay w WHERE d.Shifr = 'D7'"
                                         " AND w.Shifr = 'SEV'")),
            QStringLiteral("t"));
}

// Departments and stations list the names of what they refer to; a station's department brings
// its railway unless it has none.
TEST_F(GridOutsideTest, StationsAndDepartments) {
  auto deps = Open<TGridRWDep>(RWDepRef());
  // Department 4 has RWCode 2, so the joined name must be that of railway 2.
  ASSERT_TRUE(deps->GetDataSet()->Locate(QStringLiteral("Id"), Variant(4), 0));
  EXPECT_EQ(deps->GetDataSet()->FieldByName(QStringLiteral("RWName"))->AsString(), U("Октябрьская"));
  ASSERT_NE(deps->FltRWCode, nullptr);
  EXPECT_TRUE(deps->FltRWCode->MultiSelected());
  // One railway chosen.
  deps->FltRWCode->SetMultiSelected(false);
  // The value is the railway's Id, not its Code, which is '01' for this railway. Only department 4
  // refers to it.
  deps->FltRWCode->SetValue(Variant(2));
  deps->FltRWCode->SetIsOn(true);
  deps->Reopen();
  EXPECT_EQ(Column(*deps, "Name"), QStringList{U("Петербургское")}) << deps->qSelect->SQL().Text().toStdString();

  auto grid = Open<TGridRWS>(RWSRef());
  ASSERT_TRUE(grid->GetDataSet()->Locate(QStringLiteral("Id"), Variant(1), 0));
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("CntName"))->AsString(), U("Россия"));
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("RWDName"))->AsString(), U("Рязанское"));
  // The order of the cases matters. Station 1 starts on railway 1; department 4 moves it to
  // railway 2. Department 5 has no railway, so the station keeps the 2 left by the first case.
  struct TCase {
    int Dep;
    const char* WantRailway;
  } const cases[] = {{4, "2"}, {5, "2"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dep);
    EXPECT_TRUE(Edit<TFormRWS>(*grid, actChange, 1, [&](TFormRWS& f) {
      EXPECT_EQ(f.ECountryCode->GetKeyValue().ToInt(), 1);
      if (c.Dep == 4) {
        EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/station-edit.png")));
      }
      // The choice is made by calls: the key is set in the lookup, posted to the record's field,
      // and only then is the update handler run, which brings the railway of the chosen
      // department.
      f.ERWDepCode->SetKeyValue(Variant(c.Dep));
      f.ERWDepCode->PostToField();
      f.ERWDepCodeUpdateRecord();
    }));
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT RWCode FROM RefRWS WHERE Id = 1")), QString::fromLatin1(c.WantRailway));
  }
}

}  // namespace
