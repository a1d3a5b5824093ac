#pragma once
// The pages of a procurement window tested on one stored procurement: the admin session on the
// test cluster, a bare workstation on the test database and the procurement's record.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "CustomArm.h"
#include "FormZakHdr.h"
#include "LogRecAvto.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

class ZakPageTestFixture : public ::testing::Test {
protected:
  // The admin session; the test's SetUp fills its tables next, then opens the workstation.
  void Connect() { Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo()); }
  // The workstation, the questions answered through the prompter, and procurement Id read into
  // Rec; false when it is not there.
  bool OpenOn(int Id) {
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Rec = std::make_unique<TLogRecAvto>(QStringLiteral("ZakHdr"));
    Rec->FindField(QStringLiteral("Id"))->SetValue(Variant(Id));
    return Rec->Read();
  }
  // Form on the procurement, to change it, on screen.
  void ShowChanging(TFormZakHdr& Form) {
    Form.SetModeAndRecord(actChange, Rec.get());
    Form.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    Rec.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TLogRecAvto> Rec;
};
