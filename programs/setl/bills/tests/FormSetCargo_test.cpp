// Recipients of marked bills through their dialog, and setl's working-year check.
#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbSqlIniFile.h"
#include "BilSides.h"
#include "CustomArm.h"
#include "Firm.h"
#include "FldRec.h"
#include "FormSetCargo.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SetlYearCheck.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// SetBillRecipients is run on seeded bills while a callback registered with onModal works its
// dialog, and the bill table is then read back as one string per bill. The fixture sets the global
// state this leans on, namely the current workstation, current firm 7 and the recipient in
// AgrSets, and undoes it afterwards. The year check at the end stands apart from the fixture and
// opens and frees the settings store itself.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Bills 1 and 2 already have both sides and bill 3 has NULLs. Marking 1 and 3 therefore covers
// overwriting as well as filling in, with 2 as the bill that must stay as it is.
const char* const kBills =
    "TRUNCATE bill;"
    "INSERT INTO bill (keybill, FlgDir, SprPay, CodePay, SprRec, CodeRec, SprSrc, CodeSrc) VALUES"
    " (1, 0, 1, 501, 2, 40, 2, 41), (2, 0, 1, 501, 2, 40, 2, 41), (3, 0, 1, 501, NULL, NULL, NULL, NULL);";
// This is what Bills() returns for the rows of kBills, so the two must be changed together.
const char* const kUntouched = "1:2/40/2/41 2:2/40/2/41 3:-/-/-/-";

class FormSetCargoTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM Firm WHERE code IN (7, 900);"
                  "INSERT INTO Firm (code, shifr, name, del) VALUES (7, '7', 'Охрана ФГУП', 0), (900, '900', 'Получатель платежей', 0);") +
                QString::fromLatin1(kBills));
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    // Firm 7 is the current legal entity: consignor in each accepted case, and recipient when
    // AgrSets has none.
    SetCurrentFirmCode(7);
  }
  void TearDown() override {
    AgrSets().CodeRec = SavedCodeRec;
    SetCurrentFirmCode(0);
    Arm.reset();
    FreeCurrentDatabase();
  }
  // Recipient and consignor by bill: SprRec/CodeRec/SprSrc/CodeSrc.
  QString Bills() {
    // A NULL in the concatenation would make the whole item NULL, and string_agg would skip that
    // bill without a trace; COALESCE shows it as "-". The explicit order keeps the string
    // comparable.
    return Admin->Scalar(QStringLiteral(
        "SELECT string_agg(keybill||':'||COALESCE(SprRec::text,'-')||'/'||COALESCE(CodeRec::text,'-')||'/'||COALESCE(SprSrc::text,'-')||'/'||"
        "COALESCE(CodeSrc::text,'-'), ' ' ORDER BY keybill) FROM bill"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  // Read when the fixture object is built, before the test body changes the global value, so that
  // TearDown can restore it.
  int SavedCodeRec = AgrSets().CodeRec;
};

// The marked bills get the recipient of the contract parameters, or the current legal entity
// when none is set, and the current legal entity as consignor; the dialog is bound to the
// organisation's side; other bills and a cancelled dialog change nothing.
TEST_F(FormSetCargoTest, RecipientsOfMarkedBills) {
  struct Case {
    const char* Name;
    int OwnRecipient;
    bool Ok;
    bool Result;
    const char* After;
  };
  // In "1:1/900/1/7" bill 1 has recipient 900 and consignor 7, both of type 1, so the type is
  // rewritten from 2 along with the code.
  const Case cases[] = {
      {"own recipient code", 900, true, true, "1:1/900/1/7 2:2/40/2/41 3:1/900/1/7"},
      {"no own recipient code", 0, true, true, "1:1/7/1/7 2:2/40/2/41 3:1/7/1/7"},
      {"cancelled", 900, false, false, kUntouched},
  };
  for (const Case& c : cases) {
    // Accepted cases write to the bills, so the rows are seeded anew for each case.
    Admin->Exec(QString::fromLatin1(kBills));
    AgrSets().CodeRec = c.OwnRecipient;
    bool seen = false;
    // Registered before the call, since SetBillRecipients does not return until the dialog is
    // closed. The seen flag shows that the checks inside really ran.
    amb::test::onModal([&](QWidget* Window) {
      auto* f = qobject_cast<TFormSetCargo*>(Window);
      ASSERT_NE(f, nullptr) << c.Name;
      seen = true;
      EXPECT_EQ(f->windowTitle(), U("Установить получателей")) << c.Name;
      EXPECT_EQ(f->RMO->FieldName(), QStringLiteral("SprRec"));
      EXPECT_EQ(f->EMO->FieldName(), QStringLiteral("CodeRec"));
      // Each code edit names the type field beside it as its reference, so recipient and consignor
      // must not share one.
      EXPECT_EQ(f->EMO->FieldNameRef(), QStringLiteral("SprRec"));
      EXPECT_EQ(f->RAO->FieldName(), QStringLiteral("SprSrc"));
      EXPECT_EQ(f->EAO->FieldName(), QStringLiteral("CodeSrc"));
      EXPECT_EQ(f->EAO->FieldNameRef(), QStringLiteral("SprSrc"));
      if (c.OwnRecipient == 900) amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/setl_FormSetCargo.png"));
      if (c.Ok)
        f->BtnOk->click();
      else
        f->BtnCancel->click();
    });
    EXPECT_EQ(SetBillRecipients(QStringLiteral("1, 3")), c.Result) << c.Name;
    EXPECT_TRUE(seen) << c.Name;
    EXPECT_EQ(Bills(), U(c.After)) << c.Name;
  }
}

// The recipient is mandatory: OK without one keeps the dialog open, and nothing is written.
TEST_F(FormSetCargoTest, RecipientIsRequired) {
  bool stayed = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TFormSetCargo*>(Window);
    ASSERT_NE(f, nullptr);
    f->Record->FieldByName(QStringLiteral("CodeRec"))->Clear();
    // The field was cleared behind the edit's back; this brings the edit in line with the record
    // before OK checks it.
    f->EMO->RecordChanged(nullptr);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    f->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Обязательный ввод!")});
    stayed = f->isVisible();
    // The refused OK left the dialog open, so it has to be cancelled for SetBillRecipients to
    // return.
    f->BtnCancel->click();
  });
  EXPECT_FALSE(SetBillRecipients(QStringLiteral("1")));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Bills(), U(kUntouched));
}

// A key that is no whole number stops before the dialog; nothing is written.
TEST_F(FormSetCargoTest, KeysMustBeNumbers) {
  // One bad part refuses the whole list, even where it starts with the valid key 1. A list with no
  // number in it, empty or only a comma, is refused as well.
  for (const char* keys : {"1,2) OR (1=1", "1;DELETE FROM bill", "", " , "}) {
    EXPECT_FALSE(SetBillRecipients(QString::fromLatin1(keys))) << keys;
    EXPECT_EQ(Bills(), U(kUntouched)) << keys;
  }
}

// setl reads its working year from "FormVigoIni": 0 lets every date pass, 2012 refuses 2011
// with the message; the section of other programs does not count.
TEST(SetlYearCheck, ReadsItsOwnSection) {
  ASSERT_TRUE(OpenSettingsStore());
  InstallPrompterHooks();
  // Switches the section for the whole process, which is why the common one is set back at the
  // end.
  UseSetlYearSection();
  struct Case {
    int Vigo;  // -1: no key
    int Other;
    int DateYear;
    bool Refused;
  };
  // The last case is the telling one: the other section would let 2011 pass, but setl's own 2012
  // refuses it. A missing key (-1) acts like 0, even with 2012 in the other section.
  const Case cases[] = {{0, 2012, 2011, false}, {-1, 2012, 2011, false}, {2012, 0, 2011, true}, {2012, 0, 2012, false}, {2012, 2011, 2011, true}};
  for (const Case& c : cases) {
    // Written keys stay in the store between cases, and the case without a key depends on finding
    // none.
    SettingsStore()->EraseSection(QStringLiteral("FormVigoIni"));
    SettingsStore()->EraseSection(QStringLiteral("FormYearIni"));
    if (c.Vigo >= 0) SettingsStore()->WriteInteger(QStringLiteral("FormVigoIni"), QStringLiteral("CurrYear"), c.Vigo);
    SettingsStore()->WriteInteger(QStringLiteral("FormYearIni"), QStringLiteral("CurrYear"), c.Other);
    amb::test::ScriptedPrompter prompter;
    // An answer is queued only where a refusal is expected; the texts compared below must be empty
    // otherwise.
    if (c.Refused) prompter.Answer(IDOK);
    EXPECT_EQ(DateOutsideCurrentYear(TDateTime::EncodeDate(c.DateYear, 6, 30)), c.Refused) << c.Vigo << " " << c.DateYear;
    EXPECT_EQ(prompter.Texts(), c.Refused ? QStringList{U("Дата не соответствует текущему году.")} : QStringList{}) << c.Vigo;
  }
  SettingsStore()->EraseSection(QStringLiteral("FormVigoIni"));
  SettingsStore()->EraseSection(QStringLiteral("FormYearIni"));
  SetCurrentYearSection(QStringLiteral("FormYearIni"));
  FreeSettingsStore();
}

}  // namespace
