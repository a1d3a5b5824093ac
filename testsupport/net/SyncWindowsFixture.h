/*
 * Runs a program's exchange windows against a fake server held by the fixture. SetUp writes the
 * server's address to the database first, then opens the settings, the workstation and its
 * section, so that LoadSettings comes after the rows are in place. Server is a member and so
 * exists before SetUp asks for its port. TearDown takes the workstation down before the settings
 * store and the database.
 */
#pragma once
// The set-up of a program's exchange windows against the stand-in server: the districts 7 and 20,
// the server's address in the program's settings table, the workstation with its section loaded,
// the windows' saved places erased afterwards.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "FakeSyncServer.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <QtCore/QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace amb::test {

template <class ArmT, class SectionT>
class SyncWindowsFixture : public ::testing::Test {
protected:
  // Table and IniSection: where the program keeps Host, Port, CallBackPort and TimeOut.
  SyncWindowsFixture(QString Table, QString IniSection, QString SectionName, QStringList Forms)
      : FTable(std::move(Table)), FIniSection(std::move(IniSection)), FSectionName(std::move(SectionName)),
        FForms(std::move(Forms)) {}

  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(TestDatabase::Instance().ConnInfo());
    CallBackPort = freeTcpPort();
    const QString row = QStringLiteral("('%1', '%2', '%3')");
    // Both tables are emptied first, so rows of an earlier test cannot mix with these. The
    // arg(FTable) call applies to the INSERT literal alone and fills both of its %1 places.
    Admin->Exec(QString::fromUtf8("DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code, Name) VALUES (7, 'Восточный'), "
                                  "(20, 'Город');") +
                QStringLiteral("DELETE FROM %1; INSERT INTO %1 (Section, Name, Value) VALUES ").arg(FTable) +
                QStringList{row.arg(FIniSection, QStringLiteral("Host"), QStringLiteral("127.0.0.1")),
                            row.arg(FIniSection, QStringLiteral("Port"), QString::number(Server.port())),
                            row.arg(FIniSection, QStringLiteral("CallBackPort"), QString::number(CallBackPort)),
                            row.arg(FIniSection, QStringLiteral("TimeOut"), QStringLiteral("3000"))}
                    .join(QStringLiteral(", ")) +
                QStringLiteral(";"));
    Db = OpenCurrentOnTest();
    // A failed ASSERT leaves SetUp here, yet gtest still calls TearDown, which therefore has to
    // cope with an Arm that was never made.
    ASSERT_TRUE(OpenSettingsStore());
    OpenUserSettingsFile();
    // TearDown leaves the form list in place, so a later test in the same process may find one
    // already there.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = std::make_unique<ArmT>();
    Arm->SetAsCurrent();
    Section = static_cast<SectionT*>(Arm->AddSection(ArmSectionClass<SectionT>(), FSectionName));
    Section->SetDatabase(Db);
    Section->Open();
    ASSERT_TRUE(Section->LoadSettings());
  }
  void TearDown() override {
    Arm.reset();
    if (TAmbIniFile* ini = UserSettingsFile())
      for (const QString& form : FForms) ini->EraseSection(form);
    FreeSettingsStore();
    FreeCurrentDatabase();
  }

  // A packet window refuses to send without a known district or without hours, and sends nothing.
  template <class FormT> void ExpectChecksBeforeSending(const std::function<void(FormT&)>& ClickSend) {
    struct Case {
      const char* Name;
      const char* Shifr;
      const char* Hour;
      const char* Message;
    };
    // Code 33 is not among SetUp's rows, while 07 has to pass as district 7 so that the hours
    // check is the one that answers.
    const Case cases[] = {
        {"no district", "", "12", "Необходимо указать район"},
        {"unknown district", "33", "12", "Необходимо указать район"},
        {"no hours", "07", "0", "Необходимо указать часы"},
    };
    for (const Case& c : cases) {
      ScriptedPrompter prompter;
      prompter.Answer(IDOK);
      FormT form;
      form.show();
      form.SetRegionShifr(QString::fromUtf8(c.Shifr));
      form.EHour->setText(QString::fromUtf8(c.Hour));
      ClickSend(form);
      EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.Message)}) << c.Name;
      // The server is shared by the cases and by the whole test, so call this before the test
      // sends anything.
      EXPECT_TRUE(Server.requests().isEmpty()) << c.Name;
    }
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  FakeSyncServer Server;
  quint16 CallBackPort = 0;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<ArmT> Arm;
  SectionT* Section = nullptr;

private:
  QString FTable;
  QString FIniSection;
  QString FSectionName;
  QStringList FForms;
};

}  // namespace amb::test
