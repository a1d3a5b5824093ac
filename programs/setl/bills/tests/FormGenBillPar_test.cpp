// The generation parameters dialog: its defaults, the packet name and the required number.
#include "FldEdit.h"
#include "FldRec.h"
#include "FormGenBillPar.h"
#include "GuiTest.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Packet names are checked from the time of day alone, then the dialog is run modally with its
// clock pinned through the static Now hook, which is cleared again at the end.
TEST(FormGenBillPar, PacketNameFromTheTimeOfDay) {
  struct Case {
    double Time;
    const char* Expected;
  } cases[] = {{45000.5, "П5"}, {0.25, "П25"}, {45000.123456789, "П1234567"}, {0.75, "П75"}};
  for (const Case& c : cases) EXPECT_EQ(TFormGenBillPar::PacketName(TDateTime(c.Time)), QString::fromUtf8(c.Expected)) << c.Time;
}

TEST(FormGenBillPar, DefaultsPacketAndRequiredNumber) {
  InstallPrompterHooks();
  TFormGenBillPar::Now = [] { return TDateTime(45000.5); };
  TFormGenBillPar f;
  EXPECT_EQ(f.GroupBox2->title(), QString::fromUtf8("Счет-фактура"));
  EXPECT_TRUE(f.PanelPacket->isHidden());
  f.PanelPacket->setVisible(true);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  QStringList asked;
  bool openAfterRefusal = false;
  // ShowModal blocks, so the steps are queued beforehand and run inside its event loop.
  QTimer::singleShot(0, &f, [&] {
    EXPECT_EQ(f.EPacket->text(), QString::fromUtf8("П5"));
    EXPECT_TRUE(f.ENumFromAgr->isChecked());
    EXPECT_FALSE(f.EStep->isEnabled());
    f.ENumFromAgr->click();
    EXPECT_TRUE(f.EStep->isEnabled());
    // The registration date and month follow the real current date, not the pinned Now, which only
    // the packet name shows.
    EXPECT_EQ(f.Values().FieldByName(QStringLiteral("DateReg"))->GetAsDateTime().ToDate(), QDate::currentDate());
    EXPECT_EQ(f.Values().FieldByName(QStringLiteral("PMonth"))->GetAsInteger(), QDate::currentDate().month());
    f.BtnOk->click();
    // The texts and visibility are captured between the two clicks, as the second OK closes the
    // dialog.
    asked = prompter.Texts();
    openAfterRefusal = f.isVisible();
    f.ENumReg->setText(QStringLiteral("Д-5"));
    f.BtnOk->click();
  });
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_EQ(asked, QStringList{QString::fromUtf8("Обязательный ввод!")});
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(f.Values().FieldByName(QStringLiteral("NumReg"))->GetAsString(), QString::fromUtf8("Д-5"));
  TFormGenBillPar::Now = nullptr;
}

}  // namespace
