// The accepted obligation window on the real test cluster: its lines' months and saving, the
// checks before saving in their order, the corrected obligation's change number and the
// centre's remembered requisites of a new obligation.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "CntUslg.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormSvedBO.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "ObligationTestFixture.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SprRef.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* kRows =
    "TRUNCATE AmbContract, AmbContractLst; DELETE FROM AmbLocks; DELETE FROM AmbIniFile;"
    "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Del, IsBO, IsLong, BOCode, Nom_Izm, RegCode, SprCor, CodeCor, SprRec, CodeRec,"
    " NumBO, DateBO, BPCode, BudCode, Oper, Oper1, Oper2, OperMax, OperEkon) VALUES"
    " (1, 'К-1', '2026-02-01', 0, 1, 0, 0, 2, 20, 1, 5, 1, 5, 'БО-1', '2026-02-05', 7, 0, 0, 0, 0, 0, 0),"
    " (2, 'К-1', '2026-03-01', 0, 1, 1, 0, 0, 20, 1, 5, 1, 5, 'БО-1/1', '2026-03-05', 7, 0, 11, 0, 0, 0, 0),"
    " (3, 'К-3', '2026-03-01', 0, 1, 0, 0, 0, 20, 1, 6, 0, 0, 'БО-3', '2026-03-05', 0, 0, 11, 0, 0, 0, 0);"
    "INSERT INTO AmbContractLst (HdrCode, Number, Cbc, Cosgu, Year0, Year1, SumMax) VALUES (1, 1, 'C1', '221', 100, 50, 300);";

class FormSvedBOTest : public ObligationTestFixture {
protected:
  void SetUp() override {
    OpenOn(kRows, true, true);
    if (HasFatalFailure()) return;
    SetCurrentBudCode(77);
    // The books open on 1 January 2026, the year of the obligations here, whatever today is.
    Admin->Exec(QStringLiteral("DELETE FROM buhost; INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('%1', '_', '2026-01-01')")
                    .arg(CurrentPlanId()));
  }
  void TearDown() override {
    Admin->Exec(QStringLiteral("DELETE FROM buhost"));
    RunObligationSettings = nullptr;
    RunObligationWindow = nullptr;
    SetCurrentBudCode(0);
    Arm.reset();
    FreeSettingsStore();
    FreeCurrentDatabase();
    // The budget reference is cached per database.
    ResetBudgetState();
  }
  std::unique_ptr<TBuhBOHdrRec> Read(int Key) {
    auto rec = std::make_unique<TBuhBOHdrRec>(CurrentDatabaseName());
    EXPECT_TRUE(rec->ReadByKey(Variant(Key)));
    return rec;
  }
  // The obligation window changing Rec, shown.
  static void Show(TFormSvedBO& W, TBuhBOHdrRec* Rec) {
    W.NoModeCheck = true;
    W.SetModeAndRecord(actChange, Rec);
    W.show();
    QApplication::processEvents();
  }
  static void Type(TFldEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    Edit->clear();
    amb::test::typeText(Edit, Text);
    Edit->PostToField();
  }

  // A lookup takes what the clerk types and leaves the field.
  static void Choose(TAmbFldRefLookup* Lookup, const QString& Text) {
    Lookup->setFocus();
    amb::test::typeText(Lookup, Text);
    QTest::keyClick(Lookup, Qt::Key_Tab);
    QApplication::processEvents();
  }
  void AddTemplate(int Code, const char* Shifr, const char* Name) {
    Admin->Exec(QStringLiteral("DELETE FROM buhhoper WHERE code=") + QString::number(Code) +
                QStringLiteral("; INSERT INTO buhhoper (code, Plan_Id, shifr, name, Del) VALUES (") + QString::number(Code) + QStringLiteral(", '") +
                CurrentPlanId() + QStringLiteral("', '") + U(Shifr) + QStringLiteral("', '") + U(Name) + QStringLiteral("', 0)"));
  }

  // A new line of obligation 1 (not long-term) in its window, shown.
  static void OpenNewLine(TFormSvedBOLst& W, TTableRec& Header, TTableRec& Line) {
    Header.DeclareFields({"KeyCnt INT", "IsLong INT", "OperMax INT", "OperEkon INT"});
    Header.FieldByName(QStringLiteral("KeyCnt"))->SetAsInteger(1);
    Header.FieldByName(QStringLiteral("IsLong"))->SetAsInteger(0);
    Line.SetDatabaseName(CurrentDatabaseName());
    Line.SetRecName(QStringLiteral("AmbContractLst"));
    Line.Reopen();
    Line.SetKeyFields(QStringLiteral("Id"), QString());
    Line.ClearValues();
    W.Header = &Header;
    W.SetModeAndRecord(actAdd, &Line);
    W.show();
    QApplication::processEvents();
  }

};

// Twelve months of 100.00 make the year's 1200.00; the maximum sum shows the saving, red when
// it is negative; a correction's line takes no maximum.
TEST_F(FormSvedBOTest, LineMonthsAndSaving) {
  TTableRec header;
  TTableRec line;
  TFormSvedBOLst w;
  OpenNewLine(w, header, line);
  for (TFldEdit* month : w.EMes) Type(month, QStringLiteral("100"));
  EXPECT_EQ(line.FieldByName(QStringLiteral("Year0"))->GetAsCurrency(), Currency::Parse(QStringLiteral("1200")));
  const struct {
    const char* Max;
    const char* Shown;
    bool Red;
  } cases[] = {{"1500", "300,00", false}, {"1000", "-200,00", true}};
  for (const auto& c : cases) {
    Type(w.ESumMax, QString::fromLatin1(c.Max));
    EXPECT_EQ(w.EEkon->text(), QString::fromUtf8(c.Shown)) << c.Max;
    EXPECT_EQ(w.EEkon->palette().color(QPalette::Base) == QColor(Qt::red), c.Red) << c.Max;
  }
  w.resize(640, 560);
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/paydoc-obligation-line.png")));
  amb::test::leaveWithoutSaving([&] { w.close(); });

  header.FieldByName(QStringLiteral("IsLong"))->SetAsInteger(1);
  TFormSvedBOLst correction;
  correction.Header = &header;
  correction.SetModeAndRecord(actAdd, &line);
  correction.show();
  QApplication::processEvents();
  EXPECT_FALSE(correction.ESumMax->isEnabled());
  EXPECT_TRUE(line.FieldByName(QStringLiteral("SumMax"))->IsNull());
  EXPECT_TRUE(correction.EEkon->text().isEmpty());
  correction.close();
}

// The checks refuse with their texts in their order; each passed one lets the next speak.
TEST_F(FormSvedBOTest, ChecksInOrder) {
  struct Case {
    const char* Name;
    int Key;
    const char* Sql;  // applied before the window opens
    const char* Text;
  };
  const Case cases[] = {
      {"no posting template", 1, "", "Обязательный шаблон!"},
      {"no template of the first year", 1, "UPDATE AmbContract SET Oper=11 WHERE KeyCnt=1", "Обязательный шаблон!"},
      {"no maximum template", 1, "UPDATE AmbContract SET Oper=11, Oper1=12 WHERE KeyCnt=1", "Обязательный шаблон!"},
      {"no saving template", 1, "UPDATE AmbContract SET Oper=11, Oper1=12, OperMax=13 WHERE KeyCnt=1", "Обязательный шаблон!"},
      {"maximum without tender date", 1, "UPDATE AmbContract SET Oper=11, Oper1=12, OperMax=13, OperEkon=14 WHERE KeyCnt=1",
       "Нет даты заявки на торги"},
      {"document date in a closed period", 1,
       "UPDATE AmbContract SET DateZaj='2026-02-01' WHERE KeyCnt=1;"
       "INSERT INTO BuhSrcFin (Id, shifr, name, DateClose) VALUES (9901, '99', 'Закрытый', '2026-02-10')",
       "Дата документа меньше даты\nпоследнего закрытого периода проводок"},
      {"registration date in a closed period", 1, "UPDATE AmbContract SET DateBO='2026-03-01', DateBOOFK='2026-02-06' WHERE KeyCnt=1",
       "Дата постановки на учет меньше даты\nпоследнего закрытого периода проводок"},
      {"correction without status", 2, "", "Не введен статус"},
  };
  for (const Case& c : cases) {
    if (*c.Sql) Admin->Exec(QString::fromUtf8(c.Sql));
    auto rec = Read(c.Key);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    TFormSvedBO w;
    Show(w, rec.get());
    w.BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts().value(0), QString::fromUtf8(c.Text)) << c.Name;
    EXPECT_TRUE(w.isVisible()) << c.Name;
    w.BtnCancelClick();
  }
  // With the period open again the obligation saves.
  Admin->Exec(QStringLiteral("DELETE FROM BuhSrcFin WHERE Id=9901"));
  auto rec = Read(1);
  TFormSvedBO w;
  Show(w, rec.get());
  w.resize(760, 640);
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/paydoc-obligation.png")));
  w.BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
}

// Choosing the corrected obligation numbers the change one above it; only obligations of the
// same centre, sides and kind, other than this one, are offered.
TEST_F(FormSvedBOTest, CorrectedObligationGivesChangeNumber) {
  auto rec = Read(2);
  TFormSvedBO w;
  Show(w, rec.get());
  const QString cond = w.BOChoiceCondition();
  EXPECT_TRUE(cond.contains(QStringLiteral("Cnt.RegCode=20")) && cond.contains(QStringLiteral("Cnt.KeyCnt <>2")) &&
              cond.contains(QStringLiteral("Cnt.CodeCor=5")))
      << cond.toStdString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT KeyCnt FROM AmbContract Cnt WHERE ") + cond);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
  q.Close();
  rec->FieldByName(QStringLiteral("BOCode"))->SetAsInteger(1);
  w.BOCodeChosen();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("Nom_Izm"))->GetAsInteger(), 3);
  amb::test::leaveWithoutSaving([&] { w.BtnCancelClick(); });
}

// A new obligation without a budget recipient asks the centre's requisites first; OK fills the
// obligation from them, Cancel opens it as it was. An empty recipient becomes the correspondent.
TEST_F(FormSvedBOTest, NewObligationTakesRememberedRequisites) {
  WriteSettingString(U("Уведомления"), QStringLiteral("UvedGRBS20"), U("Управление образования"), QString());
  WriteSettingString(U("Уведомления"), QStringLiteral("UvedBPCode"), QStringLiteral("9"), QString());
  for (bool accept : {false, true}) {
    auto rec = Read(3);
    QStringList order;
    RunObligationSettings = [&](TFormFoSvedBO& D) {
      order << D.windowTitle();
      return accept;
    };
    RunObligationWindow = [&](TFormSvedBO& W) {
      order << W.windowTitle();
      return false;
    };
    EditObligation(actChange, rec.get());
    ASSERT_EQ(order.size(), 2) << accept;
    EXPECT_TRUE(order[0].startsWith(U("Настройка для бюджетных обязательств"))) << order[0].toStdString();
    EXPECT_TRUE(order[1].startsWith(U("Сведения о принятом бюджетном обязательстве"))) << order[1].toStdString();
    EXPECT_EQ(rec->FieldByName(QStringLiteral("BPCode"))->GetAsInteger(), accept ? 9 : 0);
    EXPECT_EQ(rec->FieldByName(QStringLiteral("GRBS"))->GetAsString(), accept ? U("Управление образования") : QString());
    EXPECT_EQ(rec->FieldByName(QStringLiteral("BudCode"))->GetAsInteger(), accept ? 77 : 0);
    EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeRec"))->GetAsInteger(), 6);
  }
}

// The header's sums follow the lines whenever the lines page opens, whatever was typed there.
TEST_F(FormSvedBOTest, HeaderSumsFollowTheLines) {
  auto rec = Read(1);
  rec->FieldByName(QStringLiteral("SumRub"))->SetAsString(QStringLiteral("999"));
  TFormSvedBO w;
  Show(w, rec.get());
  QTest::mouseClick(w.Pages->tabBar(), Qt::LeftButton, {}, w.Pages->tabBar()->tabRect(2).center());
  QApplication::processEvents();
  auto* lines = qobject_cast<TGridSvedBOLst*>(w.GetPageForm(2));
  ASSERT_TRUE(lines) << "the lines page opened";
  EXPECT_EQ(lines->GetRecordCount(), 1);
  for (const char* name : {"SumRub", "SumVal"})
    EXPECT_EQ(rec->FieldByName(QLatin1String(name))->GetAsCurrency(), Currency::Parse(QStringLiteral("150"))) << name;
  amb::test::leaveWithoutSaving([&] { w.BtnCancelClick(); });
}

// Opening the entries page saves a change of what the entries depend on first.
TEST_F(FormSvedBOTest, EntriesPageSavesPostingChangesFirst) {
  Admin->Exec(QStringLiteral("UPDATE AmbContract SET Oper=11, Oper1=12, OperMax=13, OperEkon=14, DateZaj='2026-02-01' WHERE KeyCnt=1"));
  AddTemplate(21, "Т21", "Оплата по обязательству");
  auto rec = Read(1);
  TFormSvedBO w;
  w.NoModeCheck = true;
  w.SetModeAndRecord(actChange, rec.get());
  w.TakePostingCopy();
  w.show();
  QApplication::processEvents();
  Choose(w.EOper, U("Т21"));
  EXPECT_EQ(w.EOper->GetDisplayText(), U("Оплата по обязательству"));
  EXPECT_TRUE(w.PostingFieldsChanged());
  amb::test::ScriptedPrompter prompter;
  QTest::mouseClick(w.Pages->tabBar(), Qt::LeftButton, {}, w.Pages->tabBar()->tabRect(4).center());
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(w.GetPageForm(4)) << "the entries page opened";
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Oper FROM AmbContract WHERE KeyCnt=1")), QStringLiteral("21"));
  EXPECT_FALSE(w.PostingFieldsChanged()) << "a new posting copy";
  // Leaving asks about what the page saved, and "Нет" takes it back.
  prompter.AnswerNo();
  w.BtnCancelClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Oper FROM AmbContract WHERE KeyCnt=1")), QStringLiteral("11"));
}

// The basis page keeps the document's kind, the conditional-payment flag and the procurement
// method with its text; the two sides are chosen by reference and code.
TEST_F(FormSvedBOTest, BasisRequisitesAndSides) {
  Admin->Exec(U("UPDATE AmbContract SET Oper=11, Oper1=12, DateZaj='2026-02-01' WHERE KeyCnt=1; UPDATE AmbContractLst SET SumMax=NULL;"
                "DELETE FROM ZakType WHERE Id=5; INSERT INTO ZakType (Id, name, del) VALUES (5, 'Электронный аукцион', 0);"
                "DELETE FROM Firm WHERE code IN (5, 8);"
                "INSERT INTO Firm (code, shifr, name) VALUES (5, 'Ф-5', 'ООО Охрана'), (8, 'Ф-8', 'ООО Получатель')"));
  auto rec = Read(1);
  TFormSvedBO w;
  Show(w, rec.get());
  EXPECT_EQ(w.ECodeCor->GetDisplayText(), U("ООО Охрана"));
  EXPECT_EQ(w.ECodeCor->SysNo(), 1);
  Choose(w.ECodeRec, U("Ф-8"));
  QTest::mouseClick(w.Pages->tabBar(), Qt::LeftButton, {}, w.Pages->tabBar()->tabRect(1).center());
  QApplication::processEvents();
  w.ETypeCnt->setFocus();
  QTest::keyClick(w.ETypeCnt, Qt::Key_Down);
  QTest::mouseClick(w.EPriznak, Qt::LeftButton, {}, QPoint(8, w.EPriznak->height() / 2));
  Choose(w.ESprCnt, U("Электронный аукцион"));
  EXPECT_EQ(rec->FieldByName(QStringLiteral("SposZak"))->GetAsString(), U("Электронный аукцион"));
  EXPECT_TRUE(w.EPriznak->isChecked());
  w.resize(760, 640);
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/paydoc-obligation-basis.png")));
  amb::test::ScriptedPrompter prompter;
  w.BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT concat_ws('|', CodeRec, TypeCnt, Priznak, SprCnt, SposZak) FROM AmbContract WHERE KeyCnt=1")),
            U("8|1|1|5|Электронный аукцион"));
}

// A line's kind of funds is chosen from its reference and its name kept beside the code; the
// COSGU and the note are the line's own.
TEST_F(FormSvedBOTest, LineFundsKindKeepsItsName) {
  RegisterRefClass<TSprRef>(3015, QStringLiteral("VidSr"), U("Вид средств"));
  Admin->Exec(U("DELETE FROM reference WHERE code=9301;"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES (9301, 'VidSr', '01', 'Средства бюджета', 0)"));
  TTableRec header;
  TTableRec line;
  TFormSvedBOLst w;
  OpenNewLine(w, header, line);
  ASSERT_TRUE(w.EVidSredCode->Ref()) << "reference 3015";
  Choose(w.EVidSredCode, U("Средства бюджета"));
  EXPECT_EQ(line.FieldByName(QStringLiteral("VidSredCode"))->GetAsInteger(), 9301);
  EXPECT_EQ(line.FieldByName(QStringLiteral("VidSredstv"))->GetAsString(), U("Средства бюджета"));
  EXPECT_EQ(w.ECosgu->SysNo(), 306);
  Type(w.EComm, U("по смете"));
  EXPECT_EQ(line.FieldByName(QStringLiteral("Comm"))->GetAsString(), U("по смете"));
  amb::test::leaveWithoutSaving([&] { w.close(); });
}

}  // namespace
