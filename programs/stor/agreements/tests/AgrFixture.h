#pragma once
// A test on the process's own database with empty agreement tables: the current database and a
// workstation on it, a superuser connection for fixtures and checks, and a reference of the
// estimate-text area (6) made the way an area's subclass is.
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "CustomAgrTypeRC.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WordObject.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <memory>

class TTestAgrTypeRC : public TCustomAgrTypeRC {
public:
  TTestAgrTypeRC(TRefListClass* List, const QString& TableName, const QString& Caption)
      : TCustomAgrTypeRC(List, TableName, Caption) {
    AgrId = 6;
  }
  int GetDocumentCount() override { return 0; }
};

class AgrDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE AgrType, AgrMaket, AgrDoc, AgrParm, AgrParValue, AgrDefPar, AgrBody, ParRefs RESTART IDENTITY"));
    amb::test::OpenCurrentOnTest();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    FreeWordObject();
    Arm.reset();
    FreeCurrentDatabase();
  }
  TTestAgrTypeRC* MakeRef(const char* Caption = "Типы текстов смет") {
    return TCustomRef::Create<TTestAgrTypeRC>(&CurrentDatabase()->RefList(), QStringLiteral("AgrType"), QString::fromUtf8(Caption));
  }
  // Agreement 10 of type 1, as an agreement's window holds it.
  static std::unique_ptr<TTableRec> AgreementOfType1() {
    auto rec = std::make_unique<TTableRec>();
    rec->DeclareFields({"AgrCode INTEGER", "TypeCode INTEGER", "CorSpr INTEGER"});
    rec->FieldByName(QStringLiteral("AgrCode"))->SetAsInteger(10);
    rec->FieldByName(QStringLiteral("TypeCode"))->SetAsInteger(1);
    return rec;
  }
  // The area's reference, told of the agreement Rec.
  TTestAgrTypeRC* MakeRefOf(TTableRec* Rec) {
    TTestAgrTypeRC* ref = MakeRef();
    ref->SetAgreementRecord(Rec);
    return ref;
  }
  // The list of Ref as a window holds it: embedded in Host, opened, shown.
  template <class TList, class TRef>
  static void ShowEmbedded(TList& List, TRef* Ref, QWidget& Host) {
    new QVBoxLayout(&Host);
    List.SetRef(Ref);
    List.Embed(&Host);
    List.Execute();
    Host.show();
    QApplication::processEvents();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  static QString U(const char* s) { return QString::fromUtf8(s); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};
