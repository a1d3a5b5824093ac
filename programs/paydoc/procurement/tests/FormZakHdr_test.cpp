// The procurement edit window on the real test cluster: the quarter from the start date, the
// order number from the OKDP code, the register addresses, and the required procurement type.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormZakHdr.h"
#include "GuiTest.h"
#include "LogRecAvto.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(ZakRegisterAddress, NumbersArePercentEncoded) {
  const QString base = QStringLiteral("http://site");
  const QString path = QStringLiteral("/pgz/public/action/search/quick/run?currentSearchString=");
  // A space, &, = or # left as typed would break or split the query, so each must come out as a
  // percent code. The sign № becomes its three UTF-8 bytes, E2 84 96, and the digit after it stays
  // as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"12 & b=1#x", "12%20%26%20b%3D1%23x"}, {"", ""}, {"0173100", "0173100"}, {"№5", "%E2%84%965"}};
  for (const auto& [typed, encoded] : cases)
    EXPECT_EQ(ZakRegisterAddress(base, path, U(typed)), base + path + QString::fromLatin1(encoded)) << typed;
}

class FormZakHdrTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // TypeCode is left NULL on purpose: NoTypeIsRefused needs a procurement without a type. The
    // stored quarter 2 agrees with the start date in May.
    Admin->Exec(U("TRUNCATE BuhOKDP; DELETE FROM ZakHdr WHERE Id = 7001;"
                  "INSERT INTO BuhOKDP (Id, ParentID, Ord, Shifr, Del, Name) VALUES"
                  " (1, 0, 5, '2000000', 0, 'Услуги'), (2, 0, 3, '3000000', 1, 'Старое');"
                  "INSERT INTO ZakHdr (Id, NumReg, DateReg, DateBeg, Q, TypeCode, NotNum)"
                  " VALUES (7001, 1, '2026-03-01', '2026-05-10', 2, NULL, '12 & b=1#x')"));
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Rec = std::make_unique<TLogRecAvto>(QStringLiteral("ZakHdr"));
    Rec->FindField(QStringLiteral("Id"))->SetValue(Variant(7001));
    ASSERT_TRUE(Rec->Read());
  }
  void TearDown() override {
    // The hook is global and a test's lambda in it refers to a local variable of that test, so it
    // is emptied here. The record is then released before the database it was read from.
    OpenZakAddress = {};
    Rec.reset();
    FreeCurrentDatabase();
  }
  std::unique_ptr<TFormZakHdr> Open() {
    auto form = std::make_unique<TFormZakHdr>();
    // The window works on the fixture's own record, so the tests read from Rec what the handlers
    // write. The window is a local of the test and is gone before TearDown releases Rec.
    form->SetModeAndRecord(actView, Rec.get());
    form->show();
    QApplication::processEvents();
    return form;
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TLogRecAvto> Rec;
};

TEST_F(FormZakHdrTest, QuarterFollowsTheStartDateAndOrderTheCode) {
  auto form = Open();
  EXPECT_EQ(Rec->FindField(QStringLiteral("Q"))->GetAsInteger(), 2);
  form->EDateBeg->SetDate(TDateTime::EncodeDate(2026, 11, 3));
  form->EDateBegUpdateRecord();
  EXPECT_EQ(Rec->FindField(QStringLiteral("Q"))->GetAsInteger(), 4);
  // An empty date must take the old quarter away: 0 in the record and a blank item in the editor,
  // not the 4 set just before.
  form->EDateBeg->SetDate(TDateTime());
  form->EDateBegUpdateRecord();
  EXPECT_EQ(Rec->FindField(QStringLiteral("Q"))->GetAsInteger(), 0);
  EXPECT_EQ(form->EQ->currentText().trimmed(), QString());
  // A typed live code fills the order; a deleted or unknown one leaves 0.
  for (const auto& [code, order] : {std::pair{"2000000", 5}, std::pair{"3000000", 0}, std::pair{"9999999", 0}}) {
    // Row 3000000 does have the order number 3, but it is marked deleted, so the expected value is
    // 0. That round also shows that the 5 of the previous code does not linger.
    Rec->FindField(QStringLiteral("OKDP"))->SetAsString(QString::fromLatin1(code));
    form->EOKDPUpdateRecord();
    EXPECT_EQ(Rec->FindField(QStringLiteral("Ord"))->GetAsInteger(), order) << code;
  }
  QString opened;
  // Takes the place of opening a browser: the address is kept for the checks, and true reports
  // success.
  OpenZakAddress = [&](const QString& A) {
    opened = A;
    return true;
  };
  form->ENotNum->setText(U("12 & b=1#x"));
  form->ENotNumButtonClick();
  EXPECT_TRUE(opened.endsWith(QStringLiteral("currentSearchString=12%20%26%20b%3D1%23x"))) << opened.toStdString();
  // An empty number still opens the register, with nothing after the equals sign.
  form->EReeNum->setText(QString());
  form->EReeNumButtonClick();
  EXPECT_TRUE(opened.endsWith(QStringLiteral("registerNumber="))) << opened.toStdString();
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_form.png")));
}

TEST_F(FormZakHdrTest, NoTypeIsRefused) {
  auto form = Open();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(form->ValidateRecord());
  // value(0) gives an empty string when nothing was asked, so a missing message fails the check
  // instead of reading past the list.
  EXPECT_TRUE(prompter.Texts().value(0).contains(U("Тип закупки")));
  // Nothing but the type changes between the two calls, so the refusal above was due to the type
  // alone.
  Rec->FindField(QStringLiteral("TypeCode"))->SetAsInteger(1);
  EXPECT_TRUE(form->ValidateRecord());
}

}  // namespace
