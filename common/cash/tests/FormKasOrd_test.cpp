// The cash order window driven through its controls on the real test cluster: taxes, the sum
// from CBC rows, the correspondent, the "through whom" history, dates, "Проведен" and the
// closed period.
#include "AmbDBGrid.h"
#include "AmbError.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AmbIniFile.h"
#include "BilCashSections.h"
#include "CashRefs.h"
#include "CashTestSupport.h"
#include "DateEdit.h"
#include "EntryPagesFixture.h"
#include "KasOrdWindowTest.h"
#include "KasPrint.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Employee.h"
#include "FormKasOrd.h"
#include "FormPay.h"
#include "GuiTest.h"
#include "KasOrdLogic.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "PrKOForm.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "WindowActions.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using entrytest::U;

namespace {

class FormKasOrdTest : public cashtest::KasOrdWindowTest {
protected:
  void Seed() override { Admin->Exec(U("TRUNCATE KASSORDER, KassCBC, KassCBCOper, RSPDOC, TblToTbl;")); }
  void SetUp() override {
    KasOrdWindowTest::SetUp();
    if (HasFatalFailure()) return;
    if (TFldRec* f = Kas->Settings()->FindField(QStringLiteral("NewNumDocBySrcFin"))) f->SetAsInteger(0);
    Calls = 0;
    SavedGenerate = KasOrdHooks::GeneratePostings;
    KasOrdHooks::GeneratePostings = [this](TFormKasOrd&) {
      ++Calls;
      return false;
    };
  }
  std::function<bool(TFormKasOrd&)> SavedGenerate;
  void TearDown() override {
    // The library filled the hook when it loaded: the posting cases need it back.
    KasOrdHooks::GeneratePostings = SavedGenerate;
    KasOrdWindowTest::TearDown();
  }
  // A stored order (code 0: a new one, not stored) of direction Dir and state Stat.
  TKasOrdRec* NewOrder(int Dir, int Stat, bool Store) {
    Orders.push_back(std::make_unique<TKasOrdRec>(CurrentDatabaseName()));
    TKasOrdRec* rec = Orders.back().get();
    rec->ClearValues();
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{
             {"FlgDir", Dir}, {"Stat", Stat}, {"BudCode", 2}, {"SrcFin", 2}, {"RegCode", 7}, {"SprKor", 0}, {"KeyPay", 0}, {"FlgAcc", 0}})
      rec->FieldByName(QLatin1String(name))->SetAsInteger(value);
    rec->FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(D(3, 5));
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(3, 5));
    rec->FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("100"));
    rec->FieldByName(QStringLiteral("SumTax"))->SetAsString(QStringLiteral("7"));
    if (Store) {
      rec->FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(5);
      EXPECT_TRUE(rec->Insert());
    }
    return rec;
  }
  static void Type(TFldEdit* Edit, const QString& Text) { cashtest::Type(Edit, Text); }
  static void ClickTab(TFormKasOrd* Form, int Index) {
    QTabBar* bar = Form->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Index).center());
    QApplication::processEvents();
  }
  static Currency Cur(const char* Text) { return Currency::Parse(QString::fromLatin1(Text)); }
  static Currency Field(TFldsRec* Rec, const char* Name) { return Rec->FieldByName(QLatin1String(Name))->GetAsCurrency(); }
  int Code(TKasOrdRec* Rec) { return Rec->FieldByName(QStringLiteral("code"))->GetAsInteger(); }

  int Calls = 0;
};

// VAT is the tax contained in the sum, for incoming orders with a rate only; the sales tax
// follows the sum too. The panels show what the direction has.
TEST_F(FormKasOrdTest, TaxesFollowTheSum) {
  struct Case {
    const char* Name;
    int Dir;
    const char *Arg, *PayRate, *Sum;
    const char *Tax, *PayTax;
  } cases[] = {
      {"incoming 120 at 20", 0, "20", "0", "120", "20", "0"},
      {"rate 0 keeps the VAT", 0, "0", "0", "120", "7", "0"},
      {"outgoing never changes it", 1, "20", "0", "120", "7", "0"},
      {"sales tax contained", 0, "20", "5", "120", "20", "5.71"},
  };
  for (const Case& c : cases) {
    TKasOrdRec* rec = NewOrder(c.Dir, 1, true);
    TFormKasOrd* form = Open(rec, actChange);
    EXPECT_EQ(form->PTax->isVisible(), c.Dir == 0) << c.Name;
    EXPECT_EQ(form->PPasport->isVisible(), c.Dir != 0) << c.Name;
    EXPECT_EQ(form->windowTitle().contains(c.Dir == 0 ? U("Приходный") : U("Расходный")), true) << c.Name;
    if (c.Dir == 0) {
      Type(form->EArg, QString::fromLatin1(c.Arg));
    } else {
      rec->FieldByName(QStringLiteral("Arg"))->SetAsString(QString::fromLatin1(c.Arg));
    }
    Type(form->ETaxPayRate, QString::fromLatin1(c.PayRate));
    const int before = Calls;
    Type(form->ESumDoc, QString::fromLatin1(c.Sum));
    EXPECT_EQ(Field(rec, "SumTax"), Cur(c.Tax)) << c.Name;
    EXPECT_EQ(Field(rec, "TaxPaySum"), Cur(c.PayTax)) << c.Name;
    EXPECT_EQ(Calls, before + 1) << c.Name << ": a changed sum regenerates the entries";
    amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
  }
}

// The CBC rows make the sum: deleting the last one gives 0 and an editable sum, unless the sum
// comes from the entries and there are some.
TEST_F(FormKasOrdTest, CbcRowsDriveTheSum) {
  for (bool byEntries : {false, true}) {
    Kas->Settings()->FieldByName(QStringLiteral("KOSumByProv"))->SetAsInteger(byEntries ? 1 : 0);
    Admin->Exec(U("TRUNCATE KassCBC, BUHPROV"));
    TKasOrdRec* rec = NewOrder(0, 1, true);
    const int code = Code(rec);
    Admin->Exec(QStringLiteral("INSERT INTO KassCBC (KOCode, CBC, COSGU, SumAll) VALUES (%1, '100', '130', 30), (%1, '200', '130', 12.5)").arg(code));
    if (byEntries)
      Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv, DateReg, BudCode)"
                                 " VALUES ('P1', 'korder', %1, 'korder', %1, '201', '401.10', 100, '%2', 2)")
                      .arg(code)
                      .arg(Iso(3, 5)));
    TFormKasOrd* form = Open(rec, actChange);
    EXPECT_FALSE(form->ESumDoc->isEnabled()) << byEntries << ": CBC rows or entries make the sum";
    ClickTab(form, 2);
    TGridKOCBC* cbc = form->CbcPage();
    ASSERT_NE(cbc, nullptr);
    ASSERT_EQ(cbc->GetRecordCount(), 2);
    for (int i = 0; i < 2; ++i) {
      // The line's window opens in delete mode; its OK deletes.
      amb::test::onModal([](QWidget* W) {
        if (auto* f = qobject_cast<TChildFormAvto*>(W)) f->BtnOk->click();
      });
      auto* remove = qobject_cast<QAction*>(cbc->FindActionControl(actDelete));
      ASSERT_NE(remove, nullptr);
      remove->trigger();
      QApplication::processEvents();
      if (i == 0 && !byEntries) {
        EXPECT_EQ(Field(rec, "SumDoc"), Cur("12.5")) << "the rest of the rows";
      }
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KassCBC")), QStringLiteral("0"));
    EXPECT_EQ(cbc->GetRecordCount(), 0) << byEntries << ": the page shows what is left";
    EXPECT_EQ(Field(rec, "SumDoc"), byEntries ? Cur("100") : Currency()) << byEntries;
    EXPECT_EQ(form->ESumDoc->isEnabled(), !byEntries) << byEntries;
    EXPECT_EQ(form->ESumDoc->text().remove(QLatin1Char(' ')).left(3), byEntries ? QStringLiteral("100") : QStringLiteral("0,0")) << byEntries << ": the edit shows the sum";
    if (!byEntries) {
      EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/cash-order-without-cbc-rows.png")));
    }
    // "Выход" would bring the rows back; the clerk saves the sum they left.
    EXPECT_TRUE(form->BtnCancel->isEnabled());
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible()) << byEntries;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDoc FROM KASSORDER WHERE code = %1").arg(code)), byEntries ? QStringLiteral("100.0000") : QStringLiteral("0.0000"));
  }
}

// Employees to legal entities clears "Подотчет" and the name; an order with payments keeps its
// correspondent.
TEST_F(FormKasOrdTest, CorrespondentRules) {
  TKasOrdRec* rec = NewOrder(1, 1, true);
  rec->FieldByName(QStringLiteral("SprKor"))->SetAsInteger(3);
  rec->FieldByName(QStringLiteral("CodeKor"))->SetAsInteger(1);
  rec->FieldByName(QStringLiteral("FlgAcc"))->SetAsInteger(1);
  rec->FieldByName(QStringLiteral("KorrName"))->SetAsString(U("Иванов И.И."));
  ASSERT_TRUE(rec->Update());
  TFormKasOrd* form = Open(rec, actChange);
  EXPECT_TRUE(form->ECodeKor->isVisible());
  EXPECT_FALSE(form->EKorrName->isVisible());
  EXPECT_FALSE(form->EFlgAcc->isEnabled()) << "display only";
  EXPECT_TRUE(form->ESprKor->isEnabled());
  form->ESprKor->SetValue(QStringLiteral("1"));
  form->ESprKor->PostToField();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("SprKor"))->GetAsInteger(), 1);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("FlgAcc"))->GetAsInteger(), 0);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("KorrName"))->GetAsString(), QString());
  form->ESprKor->SetValue(QStringLiteral("0"));
  form->ESprKor->PostToField();
  EXPECT_TRUE(form->EKorrName->isVisible()) << "other: a free name";
  EXPECT_TRUE(form->EKorrName->isEnabled());
  EXPECT_FALSE(form->ECodeKor->isVisible());
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });

  // Payments fix the correspondent.
  rec->FieldByName(QStringLiteral("KeyPay"))->SetAsInteger(77);
  ASSERT_TRUE(rec->Update());
  Admin->Exec(U("INSERT INTO pay (KeyGroup, SumPrc, SumPay) VALUES (77, 10, 0)"));
  TFormKasOrd* paid = Open(rec, actChange);
  ClickTab(paid, 1);
  ASSERT_NE(paid->PaymentsPage(), nullptr);
  EXPECT_EQ(paid->PaymentsPage()->GetRecordCount(), 1);
  EXPECT_FALSE(paid->ESprKor->isEnabled());
  EXPECT_FALSE(paid->ECodeKor->isEnabled());
  paid->BtnCancelClick();
}

// "Добавить" on "Платежи" opens the payment window, which offers the bills of the workplaces
// the bill settings name for the correspondent's kind.
TEST_F(FormKasOrdTest, NewPaymentOffersTheBillsOfTheSetPlaces) {
  auto* bil = static_cast<TBilKasSection*>(Arm->AddSection(ArmSectionClass<TBilKasSection>(), QStringLiteral("Bil")));
  bil->FltPlaceBillOut = QStringLiteral("05,06");
  bil->QFltPlaceBillOut = QStringLiteral("07");
  TKasOrdRec* rec = NewOrder(0, 1, true);
  rec->FieldByName(QStringLiteral("SprKor"))->SetAsInteger(2);
  rec->FieldByName(QStringLiteral("CodeKor"))->SetAsInteger(1);
  ASSERT_TRUE(rec->Update());
  TFormKasOrd* form = Open(rec, actChange);
  ClickTab(form, 1);
  ASSERT_NE(form->PaymentsPage(), nullptr);
  QString offered = QStringLiteral("-");
  amb::test::onModal([&](QWidget* W) {
    auto* pay = qobject_cast<TFormPay*>(W);
    ASSERT_NE(pay, nullptr) << W->metaObject()->className();
    offered = pay->PlaceText;
    pay->BtnCancel->click();
  });
  form->PaymentsPage()->BtnAdd->trigger();
  EXPECT_EQ(offered, QStringLiteral("07"));
  form->BtnCancelClick();
}

// The correspondent's name is stored as typed for "Прочие" and as the chosen row's name for a
// reference.
TEST_F(FormKasOrdTest, CorrespondentNameIsStored) {
  Admin->Exec(U("DELETE FROM Firm WHERE code=801; INSERT INTO Firm (code, shifr, name, del, path) VALUES (801, 'Ф801', 'ООО Поставщик', 0, '\\')"));
  const struct {
    const char* Name;
    int Kind;
    const char* Typed;
    const char* Stored;
  } cases[] = {{"other, typed", 0, "Петров П.П.", "Петров П.П."}, {"legal entity, chosen", 1, "Ф801", "ООО Поставщик"}};
  for (const auto& c : cases) {
    TKasOrdRec* rec = NewOrder(0, 1, true);
    TFormKasOrd* form = Open(rec, actChange);
    QApplication::setActiveWindow(form);
    form->ESprKor->SetValue(QString::number(c.Kind));
    form->ESprKor->PostToField();
    QWidget* edit = c.Kind == 0 ? static_cast<QWidget*>(form->EKorrName) : form->ECodeKor;
    edit->setFocus();
    amb::test::typeText(edit, U(c.Typed));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    amb::test::ScriptedPrompter prompter;
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT korrname FROM KASSORDER WHERE Code=") + QString::number(Code(rec))), U(c.Stored)) << c.Name;
    if (form->isVisible()) form->BtnCancelClick();
  }
}

// An employee chosen as the correspondent brings the subdivision the employees' table gives
// him, and the order is saved with it.
TEST_F(FormKasOrdTest, EmployeeCorrespondentBringsHisSubdivision) {
  Admin->Exec(U("DELETE FROM Employee WHERE keyemp=1002;"
                "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic, SbdCode) VALUES (1002, '1002', 'Сидоров', 'Петр', 'Ильич', 5)"));
  TKasOrdRec* rec = NewOrder(0, 1, true);
  TFormKasOrd* form = Open(rec, actChange);
  QApplication::setActiveWindow(form);
  form->ESprKor->SetValue(QString::number(kEmployeeRef));
  form->ESprKor->PostToField();
  amb::test::ScriptedPrompter prompter;
  form->ECodeKor->setFocus();
  amb::test::typeText(form->ECodeKor, QStringLiteral("1002"));
  QTest::keyClick(form->ECodeKor, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeKor"))->GetAsInteger(), 1002);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeDiv"))->GetAsInteger(), 5);
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CodeKor||'/'||CodeDiv FROM KASSORDER WHERE Code=") + QString::number(Code(rec))), QStringLiteral("1002/5"));
  if (form->isVisible()) form->BtnCancelClick();
}

// Where Enter moves on, the drop-down of an empty purpose starts with a row without a purpose
// and lists the purposes by their codes; otherwise, or with a purpose chosen, it does not.
TEST_F(FormKasOrdTest, PurposeListUnderEnterAsTab) {
  Admin->Exec(U("DELETE FROM reference WHERE code IN (912,913,914);"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES (912, 'KasNazn', '92', 'Аванс', 0),"
                " (913, 'KasNazn', '90', 'Ярмарка', 0), (914, 'KasNazn', '89', 'Удаленное', 1)"));
  const QString live = Admin->Scalar(QStringLiteral(
      "SELECT string_agg(code::text, ',' ORDER BY shifr) FROM reference WHERE type='KasNazn' AND COALESCE(del,0)=0"));
  const bool was = GlbControlEnterAsTab;
  struct Case {
    bool EnterAsTab;
    int Purpose;
    bool ZeroFirst;
  } const cases[] = {{true, 0, true}, {false, 0, false}, {true, 912, false}};
  for (const Case& c : cases) {
    GlbControlEnterAsTab = c.EnterAsTab;
    TKasOrdRec* rec = NewOrder(1, 1, true);
    TFormKasOrd* form = Open(rec, actChange);
    if (c.Purpose) {
      form->ECodeType->SetKeyValue(Variant(c.Purpose));
      ASSERT_TRUE(form->ECodeType->PostToField());
    }
    form->ECodeType->DropDown();
    QStringList codes;
    TAmbQuery* q = form->ECodeType->OwnQuery();
    ASSERT_TRUE(q && q->Active());
    for (q->First(); !q->Eof(); q->Next()) codes << q->Fields(0)->AsString();
    form->ECodeType->CloseUp(false);
    if (c.ZeroFirst) {
      EXPECT_EQ(codes.join(QLatin1Char(',')), QStringLiteral("0,") + live);
    } else {
      EXPECT_FALSE(codes.contains(QStringLiteral("0"))) << c.EnterAsTab << " " << c.Purpose;
    }
    // A list only looked at is no change; a chosen purpose is one, dropped by "Нет".
    if (c.Purpose)
      amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
    else
      form->BtnCancelClick();
  }
  GlbControlEnterAsTab = was;
}

// Choosing the purpose gives the basis its name; a basis typed after that is what the order
// keeps, whatever the save posts again.
TEST_F(FormKasOrdTest, TypedBasisOutlivesThePurposeOnSave) {
  Admin->Exec(U("DELETE FROM reference WHERE code=911; INSERT INTO reference (code, type, shifr, name, del) VALUES"
                " (911, 'KasNazn', '91', 'Сдача наличных в банк', 0)"));
  struct Case {
    const char* Name;
    const char* Typed;
    const char* Stored;
  } const cases[] = {{"purpose only", nullptr, "Сдача наличных в банк"},
                     {"basis typed after", "Оплата хозяйственных расходов", "Оплата хозяйственных расходов"}};
  for (const Case& c : cases) {
    TKasOrdRec* rec = NewOrder(1, 1, true);
    TFormKasOrd* form = Open(rec, actChange);
    QApplication::setActiveWindow(form);
    form->ECodeType->SetKeyValue(Variant(911));
    ASSERT_TRUE(form->ECodeType->PostToField()) << c.Name;
    EXPECT_EQ(form->EOsnov->text(), U("Сдача наличных в банк")) << c.Name;
    if (c.Typed) {
      form->EOsnov->setFocus();
      form->EOsnov->selectAll();
      amb::test::typeText(form->EOsnov, U(c.Typed));
      QTest::keyClick(form->EOsnov, Qt::Key_Tab);
    }
    amb::test::ScriptedPrompter prompter;
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT osnov FROM KASSORDER WHERE Code=") + QString::number(Code(rec))), U(c.Stored)) << c.Name;
    if (form->isVisible()) form->BtnCancelClick();
  }
}

// The orders print what "Настройка печати ордеров" holds; what it leaves empty comes from the
// cash settings.
TEST_F(FormKasOrdTest, PrintTextsOfThePrintSettingsComeFirst) {
  const TKOPrintTexts saved = KOPrintTexts();
  KOPrintTexts() = TKOPrintTexts();
  KOPrintTexts().BossPost = U("Директор");
  KOPrintTexts().CodeKas = 12;
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"BossPost", "Начальник"}, {"TaxStr", "В т.ч. НДС "},
                                    {"CodeKas", "7"}, {"CodeGlb", "5"}})
    if (TFldRec* f = Kas->Settings()->FindField(QLatin1String(name))) f->SetAsString(U(value));
  const TKOPrintTexts t = KOFormTexts();
  KOPrintTexts() = saved;
  EXPECT_EQ(t.BossPost, U("Директор"));
  EXPECT_EQ(t.CodeKas, 12);
  EXPECT_EQ(t.TaxStr, U("В т.ч. НДС "));
  EXPECT_EQ(t.CodeGlb, 5);
}

// The text typed into "Ч/з кого" leads the history when the window goes; 32 at most, no repeats.
TEST_F(FormKasOrdTest, KorrRepHistory) {
  QStringList start;
  for (int i = 0; i < 32; ++i) start << QStringLiteral("p%1").arg(i);
  WriteKorrRepHistory(start);
  for (const char* text : {"p20", "Петров"}) {
    TKasOrdRec* rec = NewOrder(1, 1, true);
    TFormKasOrd* form = Open(rec, actChange);
    EXPECT_EQ(form->EKorrRep->count(), 32);
    form->EKorrRep->setEditText(U(text));
    form->EKorrRep->PostToField();
    amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
    Forms.clear();
    const QStringList hist = ReadKorrRepHistory();
    EXPECT_EQ(hist.size(), 32) << text;
    EXPECT_EQ(hist.first(), U(text));
    EXPECT_EQ(hist.count(U(text)), 1) << text;
  }
  EXPECT_FALSE(ReadKorrRepHistory().contains(QStringLiteral("p31"))) << "the oldest went";
}

// The registration date follows a change of the document date only when it equalled it.
TEST_F(FormKasOrdTest, RegistrationDateFollowsOnlyWhenEqual) {
  struct Case {
    const char* Name;
    int RegDay;
    int ExpectedDay;
  } cases[] = {{"equal follows", 5, 9}, {"differing stays", 4, 4}};
  for (const Case& c : cases) {
    TKasOrdRec* rec = NewOrder(0, 1, true);
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(3, c.RegDay));
    ASSERT_TRUE(rec->Update());
    TFormKasOrd* form = Open(rec, actChange);
    form->EDateDoc->setText(D(3, 9).ToDate().toString(QStringLiteral("dd.MM.yyyy")));
    form->EDateDoc->PostToField();
    EXPECT_EQ(rec->FieldByName(QStringLiteral("DateDoc"))->GetAsDateTime(), D(3, 9)) << c.Name;
    EXPECT_EQ(rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(3, c.ExpectedDay)) << c.Name;
    amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
  }
}

// Ticking "Проведен" on a new order stores it with the next number on its document date; a
// failure inside the step leaves no row and the box unticked; a failed check reverts the box.
TEST_F(FormKasOrdTest, PostingToggle) {
  Admin->Exec(QStringLiteral("INSERT INTO KASSORDER (FlgDir, Stat, NumDoc, DateReg, BudCode, SrcFin, RegCode) VALUES (0, 0, 41, '") +
              Iso(1, 10) + QStringLiteral("', 2, 2, 7)"));
  {
    TKasOrdRec* rec = NewOrder(0, 1, false);
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(3, 1));
    TFormKasOrd* form = Open(rec, actAdd);
    rec->InSaveTransaction = [](TKasOrdRec&) { throw EAmbError(U("сбой проводок")); };
    ASSERT_TRUE(form->EStat->isEnabled());
    EXPECT_FALSE(form->EStat->isChecked());
    // The window writes nothing as it opens; the toggle stores the order at once.
    const QString count = QStringLiteral("SELECT count(*) FROM KASSORDER");
    EXPECT_EQ(Scalar(count), QStringLiteral("1"));
    RaiseRecordErrors = true;
    EXPECT_THROW(form->EStat->click(), EAmbError);
    RaiseRecordErrors = false;
    EXPECT_FALSE(form->EStat->isChecked());
    EXPECT_EQ(rec->FieldByName(QStringLiteral("Stat"))->GetAsInteger(), 1);
    EXPECT_EQ(rec->FieldByName(QStringLiteral("NumDoc"))->GetAsInteger(), 0) << "not numbered";
    EXPECT_EQ(Scalar(count), QStringLiteral("1")) << "the failed step wrote nothing";

    rec->InSaveTransaction = nullptr;
    form->EStat->click();
    EXPECT_TRUE(form->EStat->isChecked());
    const int code = Code(rec);
    ASSERT_NE(code, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(Stat,-1)||'|'||COALESCE(NumDoc,0)||'|'||DateReg::date FROM KASSORDER WHERE Code=") +
                     QString::number(code)),
              QStringLiteral("0|42|") + Iso(3, 5));
    EXPECT_EQ(form->ENumDoc->text(), QStringLiteral("42"));
    amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
  }
  {
    // Without a source of finance the check fails and the box goes back.
    TKasOrdRec* rec = NewOrder(0, 1, true);
    rec->FieldByName(QStringLiteral("SrcFin"))->Clear();
    ASSERT_TRUE(rec->Update());
    TFormKasOrd* form = Open(rec, actChange);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK).Answer(IDOK);
    form->EStat->click();
    EXPECT_FALSE(form->EStat->isChecked());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Stat FROM KASSORDER WHERE Code=") + QString::number(Code(rec))), QStringLiteral("1"));
    prompter.Clear();
    amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
  }
}

// An order whose entries lie in a closed period keeps its number, date and sum, and its entries
// page offers no changes; a registration date in the closed period is refused while entries exist.
TEST_F(FormKasOrdTest, ClosedPeriod) {
  TKasOrdRec* rec = NewOrder(0, 0, true);
  const int code = Code(rec);
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv, DateReg, BudCode)"
                             " VALUES ('P1', 'korder', %1, 'korder', %1, '201', '401.10', 100, '%2', 2)")
                  .arg(code)
                  .arg(Iso(3, 5)));
  {
    CloseBefore(3, 10);
    TFormKasOrd* form = Open(rec, actChange);
    EXPECT_TRUE(form->ClosedPeriodLock);
    for (QWidget* w : {static_cast<QWidget*>(form->ENumDoc), static_cast<QWidget*>(form->EDateReg), static_cast<QWidget*>(form->ESumDoc)})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    ASSERT_NE(form->EntriesPage(), nullptr);
    EXPECT_FALSE(InActionSet(actAdd, form->EntriesPage()->Actions));
    form->BtnCancelClick();
  }
  Admin->Exec(U("DELETE FROM buhost"));
  CloseBefore(3, 1);
  TFormKasOrd* form = Open(rec, actChange);
  EXPECT_FALSE(form->ClosedPeriodLock);
  EXPECT_TRUE(form->EDateReg->isEnabled());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  form->EDateReg->setText(D(2, 20).ToDate().toString(QStringLiteral("dd.MM.yyyy")));
  EXPECT_THROW(form->EDateReg->PostToField(), EAbort);
  EXPECT_EQ(prompter.Pending(), 0) << "the closing date's message";
  EXPECT_EQ(rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(3, 5));
  EXPECT_EQ(form->EDateReg->Date(), D(3, 5)) << "the edit is put back";
  form->BtnCancelClick();
}

// advance: "Обобщающий" stays enabled only while ticked and no plain posted order of the same
// series exists.
TEST_F(FormKasOrdTest, SummaryOrderFlag) {
  struct Case {
    const char* Name;
    int General;
    bool Twin;
    bool Enabled;
  } cases[] = {{"not ticked", 0, false, false}, {"ticked alone", 1, false, true}, {"ticked with a plain twin", 1, true, false}};
  for (const Case& c : cases) {
    Admin->Exec(U("TRUNCATE KASSORDER"));
    TKasOrdRec* rec = NewOrder(0, 0, true);
    rec->FieldByName(QStringLiteral("General"))->SetAsInteger(c.General);
    ASSERT_TRUE(rec->Update());
    if (c.Twin) NewOrder(0, 0, true);
    TFormKasOrd* form = Open(rec, actChange);
    EXPECT_TRUE(form->EGeneral->isVisible()) << c.Name;
    EXPECT_TRUE(form->PageControl1->isTabVisible(3)) << c.Name << ": Ведомости";
    EXPECT_EQ(form->EGeneral->isEnabled(), c.Enabled) << c.Name;
    form->BtnCancelClick();
  }
}

// The print items store a changed order first; a save that fails prints nothing.
TEST_F(FormKasOrdTest, PrintSavesFirst) {
  int made = 0;
  TRepCfgKO* cfg = PriKOConfig();
  ASSERT_NE(cfg, nullptr);
  const TPrTitleFormClass own = cfg->FormClass;
  cfg->FormClass = [&made]() -> std::unique_ptr<TPrTitleForm> {
    ++made;
    return nullptr;
  };
  TKasOrdRec* rec = NewOrder(0, 1, true);
  rec->FieldByName(QStringLiteral("SrcFin"))->Clear();
  ASSERT_TRUE(rec->Update());
  TFormKasOrd* form = Open(rec, actChange);
  Type(form->ESumDoc, QStringLiteral("250"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK).Answer(IDOK);
    EXPECT_FALSE(form->PrintOrder(true));
    prompter.Clear();
  }
  EXPECT_EQ(made, 0) << "nothing printed";
  const QString sum = QStringLiteral("SELECT SumDoc::numeric(19,2) FROM KASSORDER WHERE Code=") + QString::number(Code(rec));
  EXPECT_EQ(Scalar(sum), QStringLiteral("100.00"));
  form->ESrcFin->SelectChoice(2, QString());
  form->ESrcFin->PostToField();
  cfg->FormClass = nullptr;
  {
    // A machine without printers says so once.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_FALSE(form->PrintOrder(true)) << "no form to print with";
    prompter.Clear();
  }
  cfg->FormClass = own;
  EXPECT_EQ(Scalar(sum), QStringLiteral("250.00")) << "stored before printing";
  // "Выход" stays; the clerk keeps what the print stored with "Сохранить".
  EXPECT_TRUE(form->BtnCancel->isEnabled());
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
}

class FormKasOrdTillTest : public FormKasOrdTest {
protected:
  TKasVariant ProgramVariant() const override { return TKasVariant::Till; }
};

// till: no summary flag and no statements page; the count only while "Фондовый" is ticked.
TEST_F(FormKasOrdTillTest, TillDifferences) {
  TKasOrdRec* rec = NewOrder(0, 1, true);
  TFormKasOrd* form = Open(rec, actChange);
  EXPECT_FALSE(form->EGeneral->isVisible());
  EXPECT_FALSE(form->PageControl1->isTabVisible(3));
  ASSERT_TRUE(form->EFondStat->isVisible());
  ASSERT_TRUE(form->ECnt->isVisible());
  EXPECT_FALSE(form->ECnt->isEnabled());
  form->EFondStat->click();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("FondStat"))->GetAsInteger(), 1);
  EXPECT_TRUE(form->ECnt->isEnabled());
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

TEST_F(FormKasOrdTest, Screen) {
  TKasOrdRec* rec = NewOrder(1, 0, true);
  rec->FieldByName(QStringLiteral("SprKor"))->SetAsInteger(0);
  rec->FieldByName(QStringLiteral("KorrName"))->SetAsString(U("Сидоров Петр Иванович"));
  rec->FieldByName(QStringLiteral("Osnov"))->SetAsString(U("Выдача под отчет на хозяйственные расходы"));
  rec->FieldByName(QStringLiteral("Pasport"))->SetAsString(U("паспорт 4501 123456 выдан ОВД Тверского р-на"));
  rec->FieldByName(QStringLiteral("KorrRep"))->SetAsString(U("Сидоров П.И."));
  ASSERT_TRUE(rec->Update());
  TFormKasOrd* form = Open(rec, actChange);
  form->resize(900, 640);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/cash-order-window.png")));
  form->BtnCancelClick();
}

}  // namespace
