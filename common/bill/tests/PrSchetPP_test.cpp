// "Счет + ПП": the purpose of the sample payment order, the history of service names and the
// question before a print.
#include "AmbSqlIniFile.h"
#include "AmbEditCustom.h"
#include "CustomArm.h"
#include "FormStringCheck.h"
#include "GuiTest.h"
#include "PrSchetPPForm.h"
#include "RecArmSection.h"
#include "ReportConfig.h"
#include "TableRec.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TEST(SchetPP, PurposeAndHistory) {
  EXPECT_EQ(SchetPPPurpose(QStringLiteral("00011301990000000130"), QStringLiteral("18"), 3, U("Охрана"), QStringLiteral("15"),
                           TDateTime::EncodeDate(2026, 3, 31), Currency::FromDouble(24000.456)),
            U("Код дохода 00011301990000000130, источник дохода 18, цоу-03, Охрана, по счету 15 от 31.03.2026 Сумма 24000.46"));
  QStringList many;
  for (int i = 0; i < 21; ++i) many << QString::number(i);
  const struct {
    QStringList List;
    const char* Name;
    QStringList Result;
  } rows[] = {{{U("а"), U("б")}, "б", {U("б"), U("а")}},
              {{U("а")}, "в", {U("в"), U("а")}},
              {many, "новое", QStringList{U("новое")} + many.mid(0, 18)}};
  for (const auto& r : rows) EXPECT_EQ(SchetPPHistory(r.List, U(r.Name)), r.Result) << r.Name;
  ASSERT_NE(RepCfgList().FindCfg(QStringLiteral("SchetPP")), nullptr);
  EXPECT_EQ(RepCfgList().FindCfg(QStringLiteral("SchetPP"))->Caption, U("Счет + ПП"));
}

// The question takes the history and the section's codes; OK keeps the name on top of the
// history, Cancel stops the print.
TEST(SchetPP, PrepareAsksTheServiceName) {
  QTemporaryDir dir;
  ASSERT_TRUE(OpenSettingsStore(dir.path()));
  TCustomArm arm;
  arm.SetAsCurrent();
  auto* section = static_cast<TRecArmSection*>(arm.AddSection(ArmSectionClass<TRecArmSection>(), QStringLiteral("Invoice")));
  section->Record()->DeclareFields({"KodDohName VARCHAR(500)", "IstDohName VARCHAR(50)", "Branch INT"});
  section->Record()->FieldByName(QStringLiteral("KodDohName"))->SetAsString(QStringLiteral("111"));
  section->Record()->FieldByName(QStringLiteral("IstDohName"))->SetAsString(QStringLiteral("18"));
  section->Record()->FieldByName(QStringLiteral("Branch"))->SetAsInteger(7);
  SettingsStore()->WriteString(QStringLiteral("GridBilInv"), QStringLiteral("SchetPPNomList"), U("Пульт;Охрана"));
  int choices = 0;
  amb::test::onModal([&](QWidget* w) {
    choices = static_cast<TFormStringCheck*>(w)->Choices().size();
    auto* e = w->findChild<TAmbEditCustom*>(QStringLiteral("EValue"));
    e->setText(U("Охрана"));
    w->findChild<QCheckBox*>(QStringLiteral("CheckBoxKBK"))->setChecked(true);
    w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
  });
  ASSERT_TRUE(PrepareSchetPP(QStringLiteral("GridBilInv")));
  EXPECT_EQ(choices, 2);
  EXPECT_EQ(SchetPPData().NomName, U("Охрана"));
  EXPECT_TRUE(SchetPPData().KbkFromBill);
  EXPECT_EQ(SchetPPData().KodDohName, QStringLiteral("111"));
  EXPECT_EQ(SchetPPData().Branch, 7);
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("GridBilInv"), QStringLiteral("SchetPPNomList"), QString()), U("Охрана;Пульт"));
  amb::test::onModal([&](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click(); });
  EXPECT_FALSE(PrepareSchetPP(QStringLiteral("GridBilInv")));
  FreeSettingsStore();
}

}  // namespace
