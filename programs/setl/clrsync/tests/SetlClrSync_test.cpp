// setl's two exchange windows driven as a clerk drives them, against a stand-in for the
// synchronisation server: the request they write, the district kept per user, the listener
// stopped on closing.
#include "AmbDatabase.h"
#include "AmbFldDBLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "FakeSyncServer.h"
#include "FldEdit.h"
#include "FormImpClr.h"
#include "FormSendAgrPacket.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SetlSection.h"
#include "SyncClient.h"
#include "SyncWindowsFixture.h"
#include "TestDatabase.h"

#include <QtCore/QtEndian>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
qint32 At(const QByteArray& Request, int Offset) { return qFromLittleEndian<qint32>(Request.constData() + Offset); }

template <class T> T* Child(QWidget* W, const char* Name) { return W->findChild<T*>(QString::fromLatin1(Name)); }

class SetlClrSyncTest : public amb::test::SyncWindowsFixture<TCustomArm, TSetlSection> {
protected:
  SetlClrSyncTest()
      : SyncWindowsFixture(QStringLiteral("AgrParStr"), QStringLiteral("Setl"), kSetlSectionName,
                           {QStringLiteral("FormSendAgrPacket"), QStringLiteral("FormImpClr")}) {}
};

// Each window and mode writes its kind, direction, district and hours at their offsets.
TEST_F(SetlClrSyncTest, RequestOfEachWindow) {
  struct Case {
    const char* Name;
    bool Packet;
    bool Auto;
    qint32 Kind;
    qint32 Direction;
    QByteArray Parameter;
  };
  const Case cases[] = {
      {"packet, automatic", true, true, 2, 1, QByteArray("24\0", 3)},
      {"packet, by hand", true, false, 3, 1, QByteArray("24\0", 3)},
      {"import, automatic", false, true, 0, 0, QByteArray(3, '\0')},
      {"import, by hand", false, false, 1, 0, QByteArray(3, '\0')},
  };
  int sent = 0;
  for (const Case& c : cases) {
    Server.setReply(1, QByteArray());
    Server.setCallBack({amb::test::callBackGroup("OK", {})});
    // The reply carries no message, and the window closes before the call-back is shown.
    amb::test::ScriptedPrompter prompter;
    std::unique_ptr<TFormClrSync> form;
    if (c.Packet) {
      auto* p = new TFormSendAgrPacket;
      p->EHour->setText(QStringLiteral("24"));
      form.reset(p);
    } else {
      auto* i = new TFormImpClr;
      i->SetSection(Section);
      form.reset(i);
    }
    form->show();
    Child<QCheckBox>(form.get(), c.Auto ? "eAutoMode" : "eHandMode")->setChecked(true);
    Child<QLineEdit>(form.get(), "ERegionCode")->setText(QStringLiteral("07"));
    EXPECT_EQ(Child<QLabel>(form.get(), "lRegionName")->text(), U("Восточный")) << c.Name;
    Child<QPushButton>(form.get(), "BtnOk")->click();
    ASSERT_EQ(Server.requests().size(), ++sent) << c.Name;
    const QByteArray r = Server.requests().last();
    EXPECT_EQ(At(r, 50), c.Kind) << c.Name;
    EXPECT_EQ(At(r, 54), c.Direction) << c.Name;
    EXPECT_EQ(At(r, 58), 7) << c.Name;
    EXPECT_EQ(At(r, 62), CallBackPort) << c.Name;
    EXPECT_EQ(r.mid(82, 3), c.Parameter) << c.Name;
    // Closing while the call-back is awaited stops the listener.
    EXPECT_TRUE(form->Client->ListenerActive()) << c.Name;
    form->close();
    EXPECT_FALSE(form->Client->ListenerActive()) << c.Name;
  }
}

TEST_F(SetlClrSyncTest, ChecksBeforeSending) {
  ExpectChecksBeforeSending<TFormSendAgrPacket>([](TFormSendAgrPacket& F) { Child<QPushButton>(&F, "BtnOk")->click(); });
}

// District, mode and hours come back at the next opening; the defaults are not written; a stored
// district the reference no longer has shows an empty edit and no name.
TEST_F(SetlClrSyncTest, SettingsPerUser) {
  TAmbIniFile* ini = UserSettingsFile();
  {
    TFormSendAgrPacket form;
    form.SetRegionShifr(QStringLiteral("20"));
    Child<QCheckBox>(&form, "eHandMode")->setChecked(true);
    form.EHour->setText(QStringLiteral("36"));
    form.close();
  }
  EXPECT_EQ(ini->ReadString(QStringLiteral("FormSendAgrPacket"), QStringLiteral("RegionCode"), QStringLiteral("-")), QStringLiteral("20"));
  EXPECT_EQ(ini->ReadString(QStringLiteral("FormSendAgrPacket"), QStringLiteral("AutoMode"), QStringLiteral("-")), QStringLiteral("0"));
  EXPECT_EQ(ini->ReadString(QStringLiteral("FormSendAgrPacket"), QStringLiteral("Hour"), QStringLiteral("-")), QStringLiteral("36"));
  {
    TFormSendAgrPacket form;
    EXPECT_EQ(Child<QLineEdit>(&form, "ERegionCode")->text(), QStringLiteral("20"));
    EXPECT_EQ(Child<QLabel>(&form, "lRegionName")->text(), U("Город"));
    EXPECT_TRUE(Child<QCheckBox>(&form, "eHandMode")->isChecked());
    Child<QCheckBox>(&form, "eAutoMode")->setChecked(true);
    form.EHour->setText(QStringLiteral("12"));
    form.close();
  }
  for (const char* key : {"AutoMode", "Hour"})
    EXPECT_FALSE(ini->ValueExists(QStringLiteral("FormSendAgrPacket"), QString::fromLatin1(key))) << key;

  Admin->Exec(QStringLiteral("DELETE FROM ClrRegion WHERE Code=20"));
  ini->WriteInteger(QStringLiteral("FormImpClr"), QStringLiteral("RegionCode"), 20);
  TFormImpClr form;
  EXPECT_EQ(Child<QLineEdit>(&form, "ERegionCode")->text(), QString());
  EXPECT_EQ(Child<QLabel>(&form, "lRegionName")->text(), QString());
  EXPECT_EQ(form.RegionCode(), 0);
}

}  // namespace
