#pragma once
// A test on the process's own database with empty contracts and agreement types: the current
// database and a workstation opened on it, and a superuser connection for fixtures and checks.
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <string>
#include <memory>
#include <tuple>

class ContractsDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE AgrHdr, AgrHst, AgrObj, AgrObjLst, AgrType RESTART IDENTITY"));
    amb::test::OpenCurrentOnTest();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    AmbHooks::ShowMessage = [this](const QString& m) { Messages << m; };
  }
  void TearDown() override {
    AmbHooks::ShowMessage = nullptr;
    Arm.reset();
    FreeCurrentDatabase();
  }
  static QString U(const char* s) { return QString::fromUtf8(s); }
  // No object schemes or properties, and none of the cases' reference rows (990001-990010).
  void ClearObjectRows() {
    Admin->Exec(QStringLiteral("TRUNCATE AgrObjSch, AgrObjPrp RESTART IDENTITY"));
    Admin->Exec(QStringLiteral("DELETE FROM reference WHERE code BETWEEN 990001 AND 990010"));
  }
  // The billing places "Охрана" of legal entities and "Квартиры" of individuals, alone.
  static void GuardAndFlatPlaces() {
    PlaceList().Clear();
    for (const auto& [id, caption, ref] : {std::tuple{"guard", "Охрана", 1}, std::tuple{"flat", "Квартиры", 2}}) {
      auto* place = new TBilPlace(&PlaceList(), QLatin1String(id));
      place->SetCaption(U(caption));
      place->SetPayerRef(ref);
    }
  }
  // List reopened as a plain list: each row's Fields joined by ':', the rows sorted and joined
  // by '|'.
  template <class T>
  static std::string Rows(T& List, const QStringList& Fields) {
    List.ShowPlain();
    List.Reopen();
    QApplication::processEvents();
    QStringList rows;
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells;
      for (const QString& f : Fields) cells << ds->FieldByName(f)->AsString().trimmed();
      rows << cells.join(QLatin1Char(':'));
    }
    rows.sort();
    return rows.join(QLatin1Char('|')).toStdString();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  QStringList Messages;
};
