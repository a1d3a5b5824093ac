// "Разноска ЦОП" driven as a clerk drives it: the payment filter, the row styles, the payers and
// the generation over marked rows, on the real test cluster.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "GridClrPay.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "RefClass.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtGui/QAction>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// District 5: Альфа paid (link), Бета flagged "без платежей", Вега paid then deleted by the
// centre, Гамма and Дельта open (Дельта without payer); a line of district 6 never shows.
const char* kRows =
    "TRUNCATE ClrPay, pay, AmbTablesLink, AmbTablesLog;"
    "DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code, Name) VALUES (5, 'Центральный'), (6, 'Нагорный');"
    "DELETE FROM Firm WHERE code BETWEEN 900 AND 999;"
    "INSERT INTO Firm (code, name, Inn, Account, del) VALUES (901, 'ООО Альфа', '7701', '40701', 0), (902, 'ООО Гамма', '7704', '40799', 0);"
    "INSERT INTO ClrPay (ID, RegionCode, KorName, KorINN, KorAccount, SumAll, SprPay, CodePay, NotPay, OnControl, DocNum, DocDate) VALUES"
    " ('00000000-0000-0000-0000-000000000001', 5, 'Альфа', '7701', '40701', 10, 1, '901', 0, 1, '1', '2024-03-01'),"
    " ('00000000-0000-0000-0000-000000000002', 5, 'Бета', '7702', '40702', 20, NULL, NULL, 1, 0, '2', '2024-03-02'),"
    " ('00000000-0000-0000-0000-000000000003', 5, 'Вега', '7703', '40703', 30, 1, '901', 0, 0, '3', '2024-03-03'),"
    " ('00000000-0000-0000-0000-000000000004', 5, 'Гамма', '7704', '40704', 40, NULL, NULL, 0, 0, '4', '2024-03-04'),"
    " ('00000000-0000-0000-0000-000000000005', 5, 'Дельта', '7705', '40705', 50, NULL, NULL, 0, 0, '5', '2024-03-05'),"
    " ('00000000-0000-0000-0000-000000000006', 6, 'Чужой', '7706', '40706', 60, 1, '901', 0, 0, '6', '2024-03-06');"
    "INSERT INTO AmbTablesLink (Arm, SrcTBL, SrcID, DstTBL, DstCode) VALUES"
    " ('setl', 'ClrPay', '00000000-0000-0000-0000-000000000001', 'pay', 1),"
    " ('setl', 'ClrPay', '00000000-0000-0000-0000-000000000003', 'pay', 2);"
    "INSERT INTO AmbTablesLog (TblID, CodeGUID, CodeINT, Kind) VALUES ('ClrPay', '00000000-0000-0000-0000-000000000003', 0, 3);";

class GridClrPayTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    ASSERT_TRUE(amb::test::OpenTestWorkstation({.SettingsStore = true, .UserSettings = true}));
    InstallLibMainHooks();
    CurArmLabel = QStringLiteral("setl");
  }
  void TearDown() override {
    if (TAmbIniFile* ini = UserSettingsFile()) ini->EraseSection(QStringLiteral("GridClrPay"));
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  std::unique_ptr<TGridClrPay> Open() {
    auto w = std::make_unique<TGridClrPay>();
    w->Branch = 5;
    w->Defaults.Place = QStringLiteral("ОФИС");
    w->resize(1200, 300);
    w->show();
    w->Execute();
    QApplication::processEvents();
    return w;
  }
  static QStringList Names(TGridClrPay* W) {
    QStringList rows;
    TDataSet* ds = W->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) rows << ds->FieldByName(QStringLiteral("KorName"))->AsString();
    return rows;
  }
  // Marks the rows of the named correspondents, as a clerk ticks them.
  static void Mark(TGridClrPay* W, const QStringList& Names) {
    TDataSet* ds = W->GetDataSet();
    W->Grid->SelectedRows().Clear();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (Names.contains(ds->FieldByName(QStringLiteral("KorName"))->AsString())) W->Grid->SelectedRows().SetCurrentRowSelected(true);
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// "Есть платежи" lists the paid and the "без платежей" lines, "Нет платежей" the rest, "Все" every
// line of the district; the choice is back at the next opening, and without it "Есть платежи".
TEST_F(GridClrPayTest, PaymentFilterAndItsSetting) {
  {
    auto w = Open();
    EXPECT_TRUE(w->RbHasPay->isChecked());
    EXPECT_EQ(Names(w.get()), (QStringList{U("Альфа"), U("Бета"), U("Вега")}));
    w->RbNoPay->click();
    EXPECT_EQ(Names(w.get()), (QStringList{U("Гамма"), U("Дельта")}));
    w->RbAll->click();
    EXPECT_EQ(Names(w.get()).size(), 5);
    // Wide enough for "На контроле" at the end.
    w->resize(2300, 240);
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/setl_clrpay.png")));
  }
  TAmbIniFile* ini = UserSettingsFile();
  EXPECT_EQ(ini->ReadString(QStringLiteral("GridClrPay"), QStringLiteral("DefPayEmpty"), QStringLiteral("-")), QStringLiteral("2"));
  {
    auto w = Open();
    EXPECT_TRUE(w->RbAll->isChecked());
    w->RbNoPay->click();
  }
  {
    auto w = Open();
    EXPECT_TRUE(w->RbNoPay->isChecked());
    w->RbHasPay->click();
  }
  EXPECT_FALSE(ini->ValueExists(QStringLiteral("GridClrPay"), QStringLiteral("DefPayEmpty")));
}

// Generation over Гамма (payer found automatically first), Дельта (no payer) and Альфа (paid):
// Дельта is unmarked before the question, Альфа is not paid twice, every row ends unmarked.
TEST_F(GridClrPayTest, PayersThenGeneration) {
  auto w = Open();
  w->RbNoPay->click();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDYES).Answer(IDOK);
  Mark(w.get(), {U("Гамма"), U("Дельта")});
  w->nAutoPayer->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Проставить плательщиков для 2 документа(ов)?"), U("Плательщики проставлены")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KorName||'='||COALESCE(CodePay,'-'), ' ' ORDER BY DocNum) FROM ClrPay WHERE DocNum IN ('4','5')")),
            U("Гамма=902 Дельта=-"));

  w->RbAll->click();
  amb::test::ScriptedPrompter gen;
  gen.Answer(IDYES).Answer(IDOK);
  Mark(w.get(), {U("Гамма"), U("Дельта"), U("Альфа")});
  w->nGenPay->trigger();
  EXPECT_EQ(gen.Texts(), (QStringList{U("Создать платежи по выделенным?"), U("Были ошибки:\rплатеж уже создан: 1")}));
  EXPECT_EQ(w->Grid->SelectedRows().Count(), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(NumReg||' '||SumPrc::numeric(19,2)||' '||CodePay||' '||Place, '; ') FROM pay")),
            U("4 40.00 902 ОФИС"));

  // Nothing with a payer marked: nothing to create, nothing asked.
  amb::test::ScriptedPrompter none;
  none.Answer(IDOK);
  Mark(w.get(), {U("Дельта")});
  w->nGenPay->trigger();
  EXPECT_EQ(none.Texts(), QStringList{U("Нечего создавать")});
}

// The flag "без платежей" moves a line between the two filters.
TEST_F(GridClrPayTest, NotPayFlag) {
  auto w = Open();
  w->RbNoPay->click();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDYES);
  Mark(w.get(), {U("Гамма")});
  w->nSetNotPay->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Установить \"без платежей\" по выделенным?")});
  EXPECT_EQ(Names(w.get()), QStringList{U("Дельта")});
}

// "Только неудаленные" reads the centre's deletions off the list; "На контроле" the flag.
TEST_F(GridClrPayTest, DeletionAndControlFilters) {
  struct Case {
    const char* Name;
    const char* Field;
    bool Value;
    QStringList Rows;
  };
  const Case cases[] = {
      {"undeleted only", "FltDel", true, {U("Альфа"), U("Бета"), U("Гамма"), U("Дельта")}},
      {"deleted only", "FltDel", false, {U("Вега")}},
      {"on control", "FltOnControl", true, {U("Альфа")}},
      {"not on control", "FltOnControl", false, {U("Бета"), U("Вега"), U("Гамма"), U("Дельта")}},
  };
  auto w = Open();
  w->RbAll->click();
  for (const Case& c : cases) {
    auto* f = w->findChild<TFltBoolean*>(QString::fromLatin1(c.Field));
    ASSERT_NE(f, nullptr) << c.Name;
    f->Value = c.Value;
    f->SetIsOn(true);
    w->Reopen();
    EXPECT_EQ(Names(w.get()), c.Rows) << c.Name;
    f->SetIsOn(false);
  }
}

// Under a bank statement line the list keeps its settings apart, leaves out the statement's own
// columns and offers no filter of its own; standalone it has both.
TEST_F(GridClrPayTest, ModeFollowsTheMaster) {
  std::unique_ptr<TTableRec> line = CreateTableRec(CurrentDatabaseName(), QStringLiteral("BANKDORDER"), QStringLiteral("code"),
                                                   QStringLiteral("code"));
  const struct {
    bool Master;
    int Mode;
  } cases[] = {{false, 0}, {true, 1}};
  for (const auto& c : cases) {
    auto w = std::make_unique<TGridClrPay>();
    w->Branch = 5;
    if (c.Master) w->SetMasterRecord(line.get());
    w->show();
    w->Execute();
    QApplication::processEvents();
    EXPECT_EQ(w->Mode, c.Mode);
    EXPECT_EQ(w->GetFormSubType(), QString::number(c.Mode));
    QStringList columns;
    w->GetColumns(columns);
    EXPECT_EQ(columns.contains(U("Выписка;Lst.HdrDate;10")), !c.Master) << c.Mode;
    EXPECT_TRUE(columns.contains(U("Плательщик;RefName;20"))) << c.Mode;
    EXPECT_EQ(w->BtnFilter->isVisible(), !c.Master) << c.Mode;
    w->SetMasterRecord(nullptr);
  }
}

// The payer filter finds the lines of a legal entity by its code, which the line keeps as text.
TEST_F(GridClrPayTest, PayerFilter) {
  TCustomArm arm;
  arm.SetAsCurrent();
  auto w = Open();
  w->RbAll->click();
  w->FltCodePay->ChangeSprNum(0);
  w->FltCodePay->ChangeSprNum(1);
  w->FltCodePay->SetValue(Variant(901));
  w->FltCodePay->SetIsOn(true);
  w->Reopen();
  EXPECT_EQ(Names(w.get()), (QStringList{U("Альфа"), U("Вега")}));
}

// The register without a template says so; "Импорт" reopens the list when a result arrived.
TEST_F(GridClrPayTest, RegisterAndImport) {
  auto w = Open();
  Admin->Exec(QStringLiteral("DELETE FROM XLReportHdr"));
  auto* print = w->findChild<QAction*>(QStringLiteral("nPrnReestr1"));
  ASSERT_NE(print, nullptr);
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    print->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  }
  int asked = 0;
  const auto kept = TGridClrPay::RunImport;
  TGridClrPay::RunImport = [&](QWidget*, TSetlSection*) {
    ++asked;
    Admin->Exec(QStringLiteral("UPDATE ClrPay SET NotPay=1 WHERE DocNum='4'"));
    return true;
  };
  w->BtnImport->trigger();
  TGridClrPay::RunImport = kept;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Names(w.get()), (QStringList{U("Альфа"), U("Бета"), U("Вега"), U("Гамма")}));
}

// "Сменить" gives the marked lines the legal entity chosen in the reference.
TEST_F(GridClrPayTest, ChangePayerByHand) {
  auto w = Open();
  w->RbNoPay->click();
  const auto kept = TRefClass::RunSelectWindow;
  TRefClass::RunSelectWindow = [](TRefClass&, const TRefSelectRequest&) { return Variant(902); };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  Mark(w.get(), {U("Гамма"), U("Дельта")});
  w->BtnChange->trigger();
  TRefClass::RunSelectWindow = kept;
  EXPECT_EQ(prompter.Texts(), QStringList{U("Плательщики проставлены")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DocNum||'='||SprPay||':'||CodePay, ' ' ORDER BY DocNum) FROM ClrPay WHERE DocNum IN ('4','5')")),
            QStringLiteral("4=1:902 5=1:902"));
  QStringList payers;
  TDataSet* ds = w->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) payers << ds->FieldByName(QStringLiteral("RefName"))->AsString();
  EXPECT_EQ(payers, (QStringList{U("ООО Гамма"), U("ООО Гамма")})) << "the list is reopened with the payer's name";
}

// With budgets in use and no current budget, cancelling the budget choice writes nothing; the
// chosen budget goes into the payment.
TEST_F(GridClrPayTest, BudgetChoice) {
  auto w = Open();
  w->Defaults.UseBudgets = true;
  w->RbAll->click();
  const auto kept = TRefClass::RunSelectWindow;
  struct Case {
    const char* Name;
    int Chosen;
    const char* Payments;
  };
  const Case cases[] = {{"cancelled", 0, ""}, {"budget 77", 77, "3 77"}};
  for (const Case& c : cases) {
    TRefClass::RunSelectWindow = [&c](TRefClass&, const TRefSelectRequest&) { return Variant(c.Chosen); };
    Admin->Exec(QStringLiteral("DELETE FROM AmbTablesLink WHERE SrcID='00000000-0000-0000-0000-000000000003'"));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDYES);
    Mark(w.get(), {U("Вега")});
    w->nGenPay->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(string_agg(NumReg||' '||BudCode, '; '),'') FROM pay")), QString::fromUtf8(c.Payments)) << c.Name;
  }
  TRefClass::RunSelectWindow = kept;
}

// The payment types are the live rows of reference 102 by name; the chosen one is kept and
// generated payments carry it.
TEST_F(GridClrPayTest, PaymentTypeChoice) {
  Admin->Exec(U("DELETE FROM Reference WHERE type='оплаты';"
                "INSERT INTO Reference (code, type, name, del) VALUES (971, 'оплаты', 'Наличные', 0), (972, 'оплаты', 'Безнал', 0),"
                " (973, 'оплаты', 'Архив', 1)"));
  {
    auto w = Open();
    ASSERT_EQ(w->CbPayType->count(), 2);
    EXPECT_EQ(w->CbPayType->currentText(), U("Безнал")) << "the first by name";
    EXPECT_EQ(w->Defaults.PayType, 972);
    w->CbPayType->setCurrentIndex(1);
    emit w->CbPayType->activated(1);
    EXPECT_EQ(w->Defaults.PayType, 971);
  }
  TAmbIniFile* ini = UserSettingsFile();
  EXPECT_EQ(ini->ReadString(QStringLiteral("GridClrPay"), QStringLiteral("DefType"), QString()), U("Наличные"));
  EXPECT_EQ(ini->ReadInteger(QStringLiteral("GridClrPay"), QStringLiteral("DefCodeType"), 0), 971);
  auto w = Open();
  EXPECT_EQ(w->CbPayType->currentText(), U("Наличные"));
  w->RbNoPay->click();
  Admin->Exec(QStringLiteral("UPDATE ClrPay SET SprPay=1, CodePay='902' WHERE DocNum='4'"));
  w->RbAll->click();
  amb::test::ScriptedPrompter gen;
  gen.Answer(IDYES);
  Mark(w.get(), {U("Гамма")});
  w->nGenPay->trigger();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(NumReg||' '||CodeType, '; ') FROM pay")), QStringLiteral("4 971"));
}

}  // namespace
