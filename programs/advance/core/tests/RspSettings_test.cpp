// The advance settings of section "RSP", their dialog and the period dialog.
#include "AdvanceFixture.h"
#include "AmbIniFile.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FormRspIni.h"
#include "GuiTest.h"
#include "RspSettings.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Gives each test its own ini file and a known set of workplaces: 05 and 09 exist, 07 does not.
// The members are destroyed in reverse order, so the record goes before the ini file it points to,
// and that before the folder.
class RspSettingsTest : public AdvanceTest {
protected:
  void SetUp() override {
    AdvanceTest::SetUp();
    Admin->Exec(U("DELETE FROM wrkplace WHERE place IN ('05','07','09');"
                  "INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('05','Касса','СЧЕТА'), ('09','Склад','СЧЕТА');"));
    Ini = std::make_unique<TAmbIniFile>(Dir.path() + QStringLiteral("/advance.ini"));
    Rec.Store = Ini.get();
  }
  // The raw bytes of the file, to show whether anything at all was written; empty if the file
  // cannot be opened.
  QByteArray StoreText() {
    QFile f(Dir.path() + QStringLiteral("/advance.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> Ini;
  TIniRspRec Rec;
};

// The stored workplaces: quotes dropped, a condition turned into the existing places it names,
// and the condition a list then gets.
TEST_F(RspSettingsTest, LoadWorkplaces) {
  // A quoted plain list keeps 07 although no such workplace exists, while the IN condition is
  // checked against the table and loses it. One remaining place gives an equality, several give an
  // IN list.
  struct TCase {
    const char* Stored;  // nullptr: no key
    const char* List;
    const char* Condition;
  } const cases[] = {
      {nullptr, "", ""},
      {"", "", ""},
      {"'05,07'", "05,07", "Place IN ('05','07')"},
      {"IN ('05','07')", "05", "Place='05'"},
      {"05,09", "05,09", "Place IN ('05','09')"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored ? c.Stored : "no key");
    // Clears the previous case's value, so that the case without a key really reads a missing one.
    Ini->EraseSection(QStringLiteral("RSP"));
    if (c.Stored) Ini->WriteString(QStringLiteral("RSP"), QStringLiteral("FltPlaceRsp"), U(c.Stored));
    EXPECT_TRUE(Rec.Load());
    EXPECT_EQ(Rec.FltPlaceRsp(), U(c.List));
    EXPECT_EQ(Rec.PlaceCondition(QStringLiteral("Place")), U(c.Condition));
  }
  // The defaults of the keys never stored.
  EXPECT_EQ(Rec.zhoname(), U("Журнал-ордер №3"));
  EXPECT_EQ(Rec.soname(), U("Журнал-ордер №7"));
  EXPECT_EQ(Rec.CodeType0(), 0);
}

// The values are read through a second record on the same ini file, so they can only have come
// from the store and not from the first record's memory.
TEST_F(RspSettingsTest, SaveAndLoadBack) {
  Rec.Load();
  Rec.FieldByName(QStringLiteral("CodeType0"))->SetAsInteger(3);
  Rec.FieldByName(QStringLiteral("CodeType1"))->SetAsInteger(4);
  Rec.FieldByName(QStringLiteral("zhoname"))->SetAsString(U("Журнал №3"));
  Rec.Save();
  TIniRspRec other;
  other.Store = Ini.get();
  // No modal handler is set up here: the stored section is expected to be enough without the
  // dialog.
  ASSERT_TRUE(other.LoadOrConfigure());
  EXPECT_EQ(other.CodeType0(), 3);
  EXPECT_EQ(other.CodeType1(), 4);
  EXPECT_EQ(other.zhoname(), U("Журнал №3"));
}

// Cancelling the dialog leaves the record and the store as they were; OK brings the values back
// and stores them. The titles' group is not shown.
TEST_F(RspSettingsTest, ConfigureThroughDialog) {
  Ini->WriteString(QStringLiteral("RSP"), QStringLiteral("FltPlaceRsp"), QStringLiteral("05"));
  Rec.Load();
  // Taken after Load, so that the comparison covers the dialog alone.
  const QByteArray before = StoreText();
  // The handler is set before Configure, because that call does not return until the modal window
  // is closed.
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormRspIni*>(W);
    ASSERT_NE(f, nullptr);
    // The edit is changed before Cancel, so there is something to discard.
    f->EFltPlaceRsp->setText(QStringLiteral("05,09"));
    f->BtnCancel->click();
  });
  EXPECT_FALSE(Rec.Configure());
  EXPECT_EQ(Rec.FltPlaceRsp(), QStringLiteral("05"));
  EXPECT_EQ(StoreText(), before);

  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormRspIni*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->GReports->isVisible());
    EXPECT_TRUE(f->GPlaces->isVisible());
    // Still 05: the text typed before the cancelled close did not reach the record that the second
    // dialog starts from.
    EXPECT_EQ(f->GetRecord()->FieldByName(QStringLiteral("FltPlaceRsp"))->GetAsString(), QStringLiteral("05"));
    EXPECT_EQ(f->EFltPlaceRsp->text(), QStringLiteral("05"));
    // A listed workplace is not added again; a new one is appended.
    f->AddPlace(QStringLiteral("05"));
    EXPECT_EQ(f->EFltPlaceRsp->text(), QStringLiteral("05"));
    f->AddPlace(QStringLiteral("09"));
    EXPECT_EQ(f->EFltPlaceRsp->text(), QStringLiteral("05,09"));
    f->AddPlace(QStringLiteral("09"));
    EXPECT_EQ(f->EFltPlaceRsp->text(), QStringLiteral("05,09"));
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/rsp-settings.png")));
    f->BtnOk->click();
  });
  EXPECT_TRUE(Rec.Configure());
  // Both the record in memory and the ini file must have the new list.
  EXPECT_EQ(Rec.FltPlaceRsp(), QStringLiteral("05,09"));
  EXPECT_EQ(Ini->ReadString(QStringLiteral("RSP"), QStringLiteral("FltPlaceRsp"), QString()), QStringLiteral("05,09"));
}

// The period dialog: a start after the end is refused; OK writes both dates back, Cancel none.
TEST_F(RspSettingsTest, AskPeriod) {
  // AskPeriod changes these two variables in place, so they serve as input and as result.
  TDateTime start = TDateTime::EncodeDate(2026, 1, 1), end = TDateTime::EncodeDate(2026, 1, 31);
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormDateFlt*>(W);
    ASSERT_NE(f, nullptr);
    f->BtnCancel->click();
  });
  EXPECT_FALSE(AskPeriod(start, end));
  EXPECT_EQ(start, TDateTime::EncodeDate(2026, 1, 1));

  amb::test::ScriptedPrompter prompter;
  // Filled inside the handler and checked after the dialog has closed.
  QStringList asked;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormDateFlt*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EDateBeg->text(), QStringLiteral("01.01.2026"));
    // The end date is kept as displayed; its first three characters, day and dot, are reused
    // below: "31." and "03.2026" make 31.03.2026.
    const QString shown = f->EDateEnd->text();
    // 1 March is later than the end date still shown, 31 January, so OK must be refused.
    f->EDateBeg->setText(QStringLiteral("01.03.2026"));
    // The answer is queued first, because the message appears during the click.
    prompter.Answer(IDOK);
    f->BtnOk->click();
    // The refusal leaves the window open for a second try.
    EXPECT_TRUE(f->isVisible());
    asked = prompter.Texts();
    // 1 February to 31 March is in order, so this OK is accepted.
    f->EDateBeg->setText(QStringLiteral("01.02.2026"));
    f->EDateEnd->setText(shown.left(3) + QStringLiteral("03.2026"));
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/rsp-period.png")));
    f->BtnOk->click();
    // If OK were refused again, Cancel ends the modal loop, so the test fails instead of hanging.
    if (f->isVisible()) f->BtnCancel->click();
  });
  EXPECT_TRUE(AskPeriod(start, end));
  EXPECT_EQ(asked, QStringList{U("Начальная дата больше конечной!")});
  EXPECT_EQ(start, TDateTime::EncodeDate(2026, 2, 1));
  EXPECT_EQ(end, TDateTime::EncodeDate(2026, 3, 31));
}

}  // namespace
