// The cash-desk references 104, 105 and 308, the payment settings of the cash workstations and
// the journals' filter fields, on the real test cluster and in their windows.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BilCashSections.h"
#include "BilPlaces.h"
#include "BuhSection.h"
#include "CashFilters.h"
#include "CashRefs.h"
#include "CashTestSupport.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "GuiTest.h"
#include "GridSpr.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefRegList.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Drives the reference lists, the settings sections and the filter builders, and compares what
// they show with rows seeded by plain SQL. Two connections work side by side: Admin writes the
// seed, while the code under test reads through the current database opened in SetUp. The
// references, the current budget, the settings store and the current workstation live outside the
// fixture, so SetUp and TearDown renew them around its tests. A list test opens a window with
// OpenList and then reads more columns of that same window with Column.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class CashRefsTest : public ::testing::Test {
protected:
  // The plan id is read only after the database is opened, and the template links below are keyed
  // by it. Resetting the references and the budget first keeps an earlier test's state out of this
  // one.
  void SetUp() override {
    ResetCashRefs();
    SetCBCOperBudget(0);
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    const QString plan = CurrentPlanId();
    // NULL and 0 in BudCode both make an operation common to every budget. In buhoperref FlgDir 0
    // links an incoming template and 1 an outgoing one, Table_Id tells an operation from a
    // purpose, and the DRef_Id row gives purpose 901 its VAT template. The arg call binds to the
    // second literal only and fills each %1 there.
    Admin->Exec(U("TRUNCATE KassCBCOper, buhhoper, buhoperref, BuhSrcFin, wrkplace; DELETE FROM reference WHERE type IN ('KasNazn','KASCOMM');"
                  "DELETE FROM AmbIniFile;"
                  "INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (5, '05', 'Городской', 0), (6, '06', 'Областной', 0);"
                  "INSERT INTO buhhoper (code, name) VALUES (1, 'Приход в кассу'), (2, 'Выдача из кассы'), (3, 'НДС прихода');"
                  "INSERT INTO KassCBCOper (Id, Name, CBC, COSGU, BudCode) VALUES"
                  " (1, 'Заработная плата', '90201020000000000211', '211', 5),"
                  " (2, 'Командировки', '90201020000000000212', '212', NULL),"
                  " (3, 'Услуги связи', '90201020000000000221', '221', 6),"
                  " (4, 'Прочие', '90201020000000000290', '290', 0);"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES"
                  " (901, 'KasNazn', '01', 'Возврат подотчетных сумм', 0), (902, 'KasNazn', '02', 'Выдача под отчет', 0);") +
                QStringLiteral("INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES"
                               " (1, '%1', 0, 1, 'KassCBCOper'), (2, '%1', 1, 1, 'KassCBCOper'), (1, '%1', 0, 901, 'reference'),"
                               " (2, '%1', 1, 902, 'reference');"
                               "INSERT INTO buhoperref (Code, Plan_Id, FlgDir, DRef_Id, DTable_Id) VALUES (3, '%1', 0, 901, 'reference');")
                    .arg(plan));
    ASSERT_TRUE(OpenSettingsStore());
    Arm = cashtest::RefWindowsArm();
  }
  // The window goes first, while its reference, the workstation and the database it reads still
  // exist; the database goes last.
  void TearDown() override {
    Grid.reset();
    Arm.reset();
    ResetCashRefs();
    SetCBCOperBudget(0);
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The list of reference Ref in its own window; the rows' names.
  QString OpenList(TCustomRef* Ref) {
    // The reference supplies the window's class as a meta-object, so it decides which kind of list
    // opens. The new window replaces the one from an earlier call.
    Grid.reset(qobject_cast<TGridSpr*>(Ref->GetGridClass()->newInstance()));
    Grid->SetRef(Ref);
    Grid->resize(900, 260);
    Grid->show();
    QApplication::processEvents();
    return Column(QStringLiteral("Name"));
  }
  // Empty values keep their place between the commas, so a position in the result is a row: "X,,,"
  // means four rows with a value in the first. The walk leaves the dataset at its end; the next
  // call starts from First again.
  QString Column(const QString& Name) {
    QStringList names;
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) names << ds->FieldByName(Name)->AsString().trimmed();
    return names.join(QLatin1Char(','));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TGridSpr> Grid;
};

TEST_F(CashRefsTest, Registered) {
  EXPECT_EQ(RefRegList().ItemByNumber(kKasTypeRef).TableName, QStringLiteral("KasNazn"));
  EXPECT_EQ(RefRegList().ItemByNumber(kCBCOperRef).Caption, U("Операции по КБК"));
  EXPECT_NE(KasTypeRef(), nullptr);
  EXPECT_NE(KasCommRef(), nullptr);
  ASSERT_NE(CBCOperRef(), nullptr);
  EXPECT_EQ(CurrentRefList().RefByNumber(kCBCOperRef), CBCOperRef());
  EXPECT_EQ(CBCOperRef()->FieldName(RefRoleShifr), QString());
  // KassaRefList needs a current workstation, so it must throw once the only one is destroyed. The
  // checks above run while it still exists.
  Arm.reset();
  try {
    KassaRefList();
    ADD_FAILURE() << "no error without a workstation";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("АРМ не создан"));
  }
}

// With a current budget the list holds that budget's operations and those of every budget.
TEST_F(CashRefsTest, OperationsByBudget) {
  // Budget 5 leaves out only operation 3, which belongs to budget 6; 0 lifts the restriction. The
  // names come in alphabetical order, so operation 4 stands before operation 3.
  const struct {
    int Budget;
    const char* Names;
  } cases[] = {
      {5, "Заработная плата,Командировки,Прочие"},
      {0, "Заработная плата,Командировки,Прочие,Услуги связи"},
  };
  for (const auto& c : cases) {
    SetCBCOperBudget(c.Budget);
    EXPECT_EQ(OpenList(CBCOperRef()), U(c.Names)) << c.Budget;
  }
  // The window still open is that of the last case, budget 0, with four rows. Only operation 1 has
  // an incoming template; operations 2 and 4, with NULL and 0 as budget, show no budget name.
  EXPECT_EQ(Column(QStringLiteral("HboIName")), U("Приход в кассу,,,"));
  EXPECT_EQ(Column(QStringLiteral("BudName")), U("Городской,,,Областной"));
  amb::test::grabPng(Grid.get(), amb::test::screensFolder() + QStringLiteral("/cash-cbc-operations.png"));

  // The filter's budget becomes the current budget; a new operation takes it.
  auto* grid = qobject_cast<TGridCBCoper*>(Grid.get());
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->FltBudget, nullptr);
  EXPECT_FALSE(grid->FltBudget->ToSQL);
  grid->FltBudget->SetValue(Variant(6));
  grid->FltBudget->SetIsOn(true);
  grid->TakeFilterBudget();
  EXPECT_EQ(CBCOperBudget(), 6);
  // A filter that is off counts as no budget: the current one returns to 0 instead of keeping 6.
  grid->FltBudget->SetIsOn(false);
  grid->TakeFilterBudget();
  EXPECT_EQ(CBCOperBudget(), 0);
}

// The purposes with the names of their templates.
TEST_F(CashRefsTest, PurposesWithTemplates) {
  EXPECT_EQ(OpenList(KasTypeRef()), U("Возврат подотчетных сумм,Выдача под отчет"));
  // Purpose 901 has incoming template 1 and VAT template 3, purpose 902 only outgoing template 2.
  // Hence the comma follows the name in the incoming and VAT columns and precedes it in the
  // outgoing one.
  EXPECT_EQ(Column(QStringLiteral("HboIName")), U("Приход в кассу,"));
  EXPECT_EQ(Column(QStringLiteral("HboOName")), U(",Выдача из кассы"));
  EXPECT_EQ(Column(QStringLiteral("HboINDSName")), U("НДС прихода,"));
  amb::test::grabPng(Grid.get(), amb::test::screensFolder() + QStringLiteral("/cash-order-purposes.png"));
}

TEST(CashPlaces, QuotesAndPicker) {
  const struct {
    const char* Stored;
    const char* Read;
  } values[] = {{"'ABC'", "ABC"}, {"ABC", "ABC"}, {"'A1,B2'", "A1,B2"}, {"", ""}};
  for (const auto& v : values) EXPECT_EQ(UnquotePlace(U(v.Stored)), U(v.Read)) << v.Stored;
  const struct {
    const char* List;
    const char* Code;
    const char* Result;
  } picks[] = {{"", "A1", "A1"}, {"A1", "B2", "A1,B2"}, {"A1,B2", "b2", "A1,B2"}, {"A1, B2", "A1", "A1, B2"}};
  // A code already listed leaves the text untouched, its spacing included, and letter case does
  // not count: b2 is found as B2. An empty list takes the code without a comma.
  for (const auto& p : picks) EXPECT_EQ(AppendPlace(U(p.List), U(p.Code)), U(p.Result)) << p.List << " + " << p.Code;
}

// The cash desk's payment settings: stored in quotes, read without them; the window shows the
// section's values and gives them back on OK.
TEST_F(CashRefsTest, PaymentSettings) {
  Admin->Exec(U("INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('A1','Касса 1','СЧЕТА'), ('B2','Касса 2','СЧЕТА');"));
  auto* bil = static_cast<TBilKasSection*>(Arm->AddSection(ArmSectionClass<TBilKasSection>(), QStringLiteral("Bil")));
  bil->SetDatabase(Db);
  bil->PlacePayIn = QStringLiteral("A1");
  bil->EPlacePayIn = QStringLiteral("B2");
  bil->QFltPlaceBillOut = QStringLiteral("A1,B2");
  bil->DefCodeTPay = 3;
  bil->SaveSettings();
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Place"), QStringLiteral("EPlacePayIn"), QString()), QStringLiteral("'B2'"));
  // A second section, with only the settings store in common with the first, shows that the values
  // went through the store and lost their quotes when read.
  TBilKasSection other;
  ASSERT_TRUE(other.LoadSettings());
  // The argument is the correspondent's kind: 1 takes PlacePayIn, 3 takes EPlacePayIn, and for
  // bills 2 takes QFltPlaceBillOut.
  EXPECT_EQ(other.PayPlaceOf(1), QStringLiteral("A1"));
  EXPECT_EQ(other.PayPlaceOf(3), QStringLiteral("B2"));
  EXPECT_EQ(other.BillPlacesOf(2), QStringLiteral("A1,B2"));
  EXPECT_EQ(other.DefCodeTPay, 3);

  QString caption;
  // The handler has to be set before EditSettings, which returns only when the window closes. If
  // it never ran, caption would stay empty and the check after the call would fail.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilKasCfg*>(Window);
    ASSERT_NE(form, nullptr);
    caption = form->DesignCaption;
    EXPECT_EQ(form->GEmp->title(), U(" Сотрудники "));
    EXPECT_EQ(form->EQFltPlaceBillOut->text(), QStringLiteral("A1,B2"));
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/cash-payment-settings.png"));
    form->EEFltPlaceBillOut->setText(QStringLiteral("A1"));
    form->BtnOk->click();
  });
  // Cleared beforehand so that the flag seen after OK comes from the window's change.
  bil->SetModified(false);
  EXPECT_TRUE(bil->EditSettings());
  EXPECT_EQ(caption, U("Настройка платежей"));
  EXPECT_EQ(bil->EFltPlaceBillOut, QStringLiteral("A1"));
  EXPECT_TRUE(bil->Modified());

  auto* rsp = new TBilRspSection;
  // This section is not added to the workstation, so the test owns it.
  std::unique_ptr<TBilRspSection> own(rsp);
  rsp->FltPlaceBillOut = QStringLiteral("B2");
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilRspCfg*>(Window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->EFltPlaceBillOut->text(), QStringLiteral("B2"));
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/advance-payment-settings.png"));
    form->BtnCancel->click();
  });
  EXPECT_FALSE(rsp->EditSettings());
}

// The journals' filter fields.
TEST_F(CashRefsTest, JournalFilters) {
  TDBFlt flt;
  TFltBits* dir = AddRspFlgDirFilter(&flt, QStringLiteral("Doc.FlgDir"));
  EXPECT_EQ(dir->objectName(), QStringLiteral("FltFlgDir"));
  EXPECT_EQ(dir->Title, U("Направление"));
  // Fatal, because the next check reads item 1, the second of the two.
  ASSERT_EQ(dir->GetItemCount(), 2);
  EXPECT_EQ(dir->GetItemTitle(1), U("Расход"));
  TFltSelect* emp = AddRspEmpFilter(&flt, QStringLiteral("Doc.CodeEmp"));
  EXPECT_EQ(emp->objectName(), QStringLiteral("FltEmpCode"));
  EXPECT_EQ(emp->Title, U("Подотчетник"));
  TFltSelect* type = AddRspCodeTypeFilter(&flt, QStringLiteral("Doc.CodeType"));
  EXPECT_EQ(type->objectName(), QStringLiteral("FltCodeType"));
  EXPECT_EQ(type->SprNum(), kKasTypeRef);
}

}  // namespace
