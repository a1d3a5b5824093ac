// The packet and import windows driven as a clerk drives them, against a stand-in for the
// synchronisation server: the checks before sending, the request they write, the call-back shown
// with its log, the mode and hours kept per user.
#include "AmbDatabase.h"
#include "AmbFldDBLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "ClrArm.h"
#include "ClrSync.h"
#include "FakeSyncServer.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormEditStrings.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SyncClient.h"
#include "SyncWindowsFixture.h"
#include "TestDatabase.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QtEndian>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

using amb::test::pumpUntil;

qint32 At(const QByteArray& Request, int Offset) { return qFromLittleEndian<qint32>(Request.constData() + Offset); }

class ClrSyncTest : public amb::test::SyncWindowsFixture<TClrArm, TClrSection> {
protected:
  ClrSyncTest()
      : SyncWindowsFixture(QStringLiteral("AmbIniFile"), QStringLiteral("Clr"), kClrSectionName,
                           {QStringLiteral("FormSendPacket"), QStringLiteral("FormImpAgr")}) {}
};

TEST_F(ClrSyncTest, ChecksBeforeSending) {
  ExpectChecksBeforeSending<TFormSendPacket>([](TFormSendPacket& F) { F.BtnSend->click(); });
}

// A region below 10 is typed or chosen by its cipher "07" and stays chosen after a refused send.
TEST_F(ClrSyncTest, ARegionBelowTenIsChosenAndKept) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormSendPacket form;
  form.show();
  QApplication::setActiveWindow(&form);
  form.ERegion->setFocus();
  amb::test::typeText(form.ERegion, QStringLiteral("07"));
  form.EHour->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(form.ERegion->text(), QStringLiteral("07"));
  EXPECT_EQ(form.LRegionName->text(), U("Восточный"));
  EXPECT_EQ(form.RegionCode(), 7);
  form.EHour->setText(QStringLiteral("0"));
  form.BtnSend->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Необходимо указать часы")});
  EXPECT_EQ(form.ERegion->text(), QStringLiteral("07"));
  EXPECT_EQ(form.RegionCode(), 7);
}

// A packet for region 7 in automatic mode over the last 12 hours: the request the server gets,
// the result shown once the call-back closed, "Лог" with both groups' lines.
TEST_F(ClrSyncTest, PacketToARegion) {
  Server.setReply(1, QByteArray("\xcf\xe0\xea\xe5\xf2 \xef\xf0\xe8\xed\xff\xf2"));
  Server.setCallBack({amb::test::callBackGroup("\xcf\xe0\xea\xe5\xf2 \xee\xf2\xef\xf0\xe0\xe2\xeb\xe5\xed",
                                               {"\xd0\xe0\xe7\xed\xee\xf1\xee\xea: 3", "\xd1\xf3\xec\xec\xe0: 15 400,00"})});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  TFormSendPacket form;
  form.Client->ComputerName = [] { return QStringLiteral("clr-desk"); };
  form.show();
  EXPECT_EQ(form.windowTitle(), U("Пакет"));
  EXPECT_TRUE(form.CbAuto->isChecked());
  EXPECT_FALSE(form.CbManual->isChecked());
  EXPECT_EQ(form.EHour->text(), QStringLiteral("12"));
  EXPECT_FALSE(form.BtnLog->isVisible());
  form.ERegion->setText(QStringLiteral("07"));
  EXPECT_EQ(form.LRegionName->text(), U("Восточный"));
  EXPECT_EQ(form.RegionCode(), 7);
  form.BtnSend->click();
  ASSERT_EQ(Server.requests().size(), 1);
  const QByteArray r = Server.requests().at(0);
  EXPECT_EQ(r.left(6), QByteArray("EVENT\0", 6));
  EXPECT_EQ(r.mid(10, 9), QByteArray("clr-desk\0", 9));
  EXPECT_EQ(r.mid(30, 10), QByteArray("127.0.0.1\0", 10));
  EXPECT_EQ(At(r, 50), 0);
  EXPECT_EQ(At(r, 54), 1);
  EXPECT_EQ(At(r, 58), 7);
  EXPECT_EQ(At(r, 62), CallBackPort);
  EXPECT_EQ(r.mid(82, 3), QByteArray("12\0", 3));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Пакет принят")});
  ASSERT_TRUE(pumpUntil([&] { return form.BtnLog->isVisible(); })) << "the timer shows the result";
  EXPECT_EQ(prompter.Texts().last(), U("Пакет отправлен"));
  EXPECT_EQ(form.Progress->value(), 100);
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/clr_packet.png")));

  QString shown;
  amb::test::onModal([&](QWidget* W) {
    if (auto* log = qobject_cast<TFormEditLog*>(W)) shown = log->windowTitle() + QLatin1Char('|') + log->Memo->toPlainText();
    W->close();
  });
  form.BtnLog->click();
  EXPECT_EQ(shown, U("Протокол|Разносок: 3\nСумма: 15 400,00\n------------------------------"));
  form.close();
}

// The mode and hours are kept per user; the defaults are not written.
TEST_F(ClrSyncTest, ModeAndHoursPerUser) {
  {
    TFormSendPacket form;
    form.CbManual->setChecked(true);
    EXPECT_FALSE(form.CbAuto->isChecked());
    form.EHour->setText(QStringLiteral("24"));
    form.close();
  }
  TAmbIniFile* ini = UserSettingsFile();
  EXPECT_EQ(ini->ReadString(QStringLiteral("FormSendPacket"), QStringLiteral("AutoMode"), QStringLiteral("-")), QStringLiteral("0"));
  EXPECT_EQ(ini->ReadString(QStringLiteral("FormSendPacket"), QStringLiteral("Hour"), QStringLiteral("-")), QStringLiteral("24"));
  {
    TFormSendPacket form;
    EXPECT_TRUE(form.CbManual->isChecked());
    EXPECT_EQ(form.EHour->text(), QStringLiteral("24"));
    form.CbAuto->setChecked(true);
    form.EHour->setText(QStringLiteral("12"));
    form.close();
  }
  EXPECT_FALSE(ini->ValueExists(QStringLiteral("FormSendPacket"), QStringLiteral("AutoMode")));
  EXPECT_FALSE(ini->ValueExists(QStringLiteral("FormSendPacket"), QStringLiteral("Hour")));
}

// An import in manual mode asks for the region's agreements; the window tells whether a result
// arrived. Closing the window stops its listener.
TEST_F(ClrSyncTest, ImportInManualMode) {
  Server.setReply(1, QByteArray());
  Server.setCallBack({amb::test::callBackGroup("OK", {})});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormImpAgr form;
  form.show();
  EXPECT_EQ(form.windowTitle(), U("Импорт договоров"));
  EXPECT_EQ(form.BtnSend->text(), U("Импорт"));
  EXPECT_FALSE(form.ResultArrived());
  form.CbManual->setChecked(true);
  form.SetRegionShifr(QStringLiteral("20"));
  form.BtnSend->click();
  ASSERT_EQ(Server.requests().size(), 1);
  const QByteArray r = Server.requests().at(0);
  EXPECT_EQ(At(r, 50), 3);
  EXPECT_EQ(At(r, 54), 0);
  EXPECT_EQ(At(r, 58), 20);
  EXPECT_EQ(r.mid(82), QByteArray(200, '\0'));
  ASSERT_TRUE(pumpUntil([&] { return form.BtnLog->isVisible(); }));
  EXPECT_TRUE(form.ResultArrived());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("OK")});
  // An empty log shows nothing.
  form.BtnLog->click();
  EXPECT_TRUE(form.Client->ListenerActive());
  form.close();
  EXPECT_FALSE(form.Client->ListenerActive());
}

// A connect that fails shows clr's message with the error on the next line.
TEST_F(ClrSyncTest, RefusedConnect) {
  ClrSection()->FieldByName(QStringLiteral("Port"))->SetAsInteger(amb::test::freeTcpPort());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormImpAgr form;
  form.SetRegionShifr(QStringLiteral("07"));
  form.BtnSend->click();
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Не удалось соединиться с сервером синхронизации.\r\n"))) << prompter.Texts().at(0).toStdString();
  EXPECT_FALSE(form.Client->ListenerActive());
}

// What the window shows for the forms a reply and a call-back take: the result as a message once
// the call-back closed, "Лог" only then, the bar cycling while no result came.
TEST_F(ClrSyncTest, WindowByReplyAndCallBack) {
  struct Case {
    const char* Name;
    qint32 Status;
    QByteArray Message;
    QList<QByteArray> CallBack;
    QStringList Shown;
    bool Log;
    QStringList Lines;
  };
  const QString dashes(30, QLatin1Char('-'));
  const Case cases[] = {
      {"status 0, no message", 0, QByteArray(), {}, {}, false, {}},
      {"status 0 with a message", 0, QByteArray("busy"), {}, {QStringLiteral("busy")}, false, {}},
      {"count 0", 1, QByteArray(), {amb::test::callBackGroup("done", {})}, {QStringLiteral("done")}, true, {}},
      {"two groups on one connection", 1, QByteArray(),
       {amb::test::callBackGroup("first", {"a"}) + amb::test::callBackGroup("second", {"b", "c"})},
       {QStringLiteral("second")}, true, {"a", dashes, "b", "c", dashes}},
      {"empty result line", 1, QByteArray(), {amb::test::callBackGroup("", {"x"})}, {}, false, {"x", dashes}},
  };
  for (const Case& c : cases) {
    Server.setReply(c.Status, c.Message);
    Server.setCallBack(c.CallBack);
    amb::test::ScriptedPrompter prompter;
    for (int i = 0; i < c.Shown.size(); ++i) prompter.Answer(IDOK);
    TFormImpAgr form;
    form.show();
    form.SetRegionShifr(QStringLiteral("07"));
    form.BtnSend->click();
    if (!c.CallBack.isEmpty()) {
      ASSERT_TRUE(pumpUntil([&] { return form.Client->Closed; })) << c.Name;
    }
    // Two polls: the first may come before the call-back's close was seen.
    for (int i = 0; i < 2 && form.Client->PollingActive(); ++i) form.Client->Poll();
    EXPECT_EQ(prompter.Texts(), c.Shown) << c.Name;
    EXPECT_EQ(form.BtnLog->isVisible(), c.Log) << c.Name;
    EXPECT_EQ(form.Client->Log, c.Lines) << c.Name;
    EXPECT_EQ(form.Client->PollingActive(), c.Status > 0 && !c.Log) << c.Name;
    EXPECT_EQ(form.ResultArrived(), c.Log) << c.Name;
    form.close();
  }
}

}  // namespace
