#pragma once
// A workstation of centre 20 with the accounting and assets sections on a small chart, a
// budget and the workplace "04"; the asset tables emptied.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AssetsArm.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "Firm.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "GridCards.h"
#include "LibMainHooks.h"
#include "MfGridStyles.h"
#include "MfRight.h"
#include "MfSection.h"
#include "PgConnection.h"
#include "StrUtils.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace assetstest {

inline QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class AssetsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetCaches();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE MFCard, MFMove, MFIniFile, MFLoss, MFCardLst, MFDragMet;"
                  "DELETE FROM buhplan WHERE Plan_Id IN ('P1','P2');"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name) VALUES ('P1','101.3','3','Нежилые'), ('P2','101.3','3','Нежилые');"
                  "DELETE FROM BuhSrcFin WHERE Id IN (5, 6);"
                  "INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (5, '05', 'Городской бюджет', 0), (6, '06', 'Областной', 0);"
                  "INSERT INTO AmbReg (Id, Shifr, Name) VALUES (20, '020', 'Городской ЦОУ'), (7, '007', 'Нагорный') ON CONFLICT DO NOTHING;"
                  // The books open on 1 January 2026, the year of the documents here, whatever today is.
                  "DELETE FROM buhost WHERE Plan_Id IN ('P1','P2');"
                  "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','_','2026-01-01'), ('P2','_','2026-01-01');"));
    Db = amb::test::OpenTestWorkstation();
    InstallLibMainHooks();
    Arm = amb::test::NewCurrentArm();
    Rights = new TMfRight(Arm.get());
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    Buh = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
    Buh->SetDatabase(Db);
    Section = static_cast<TMfSection*>(Arm->AddSection(ArmSectionClass<TMfSection>(), QStringLiteral("Assets")));
    Section->SetDatabase(Db);
    Section->Open();
    Section->SetPlace(QStringLiteral("04"));
    SetCurrentPlanId(QStringLiteral("P1"));
    SetCurrentBudCode(5);
    CreateAssetsGridStyles();
  }
  void TearDown() override {
    PickCalcPeriodHook = nullptr;
    ChooseWorkplaceHook = nullptr;
    FreeAssetsGridStyles();
    Arm.reset();
    Rights = nullptr;
    SetCurrentBudCode(0);
    ResetCaches();
    FreeCurrentDatabase();
  }
  // Cached reference objects belong to the database of one test.
  static void ResetCaches() {
    ResetBuhState();
    ResetBuhRefs();
    ResetBudgetState();
    ResetFirmState();
    ResetCouCaches();
    ResetAssetsSettings();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  void Exec(const QString& Sql) { Admin->Exec(Sql); }
  // A card of the register (workplace 04, centre 20, chart P1, budget 5) unless told otherwise.
  int AddCard(int Num, const char* Name, const char* Cost, const char* Loss = "0", int FlgExit = 0, const char* Place = "04",
              int Reg = 20, const char* Plan = "P1", int Bud = 5) {
    return Scalar(QStringLiteral("INSERT INTO MFCard (OfcNum, Name, Cost, Loss, FlgExit, Place, Reg, Plan_Id, BudCode)"
                                 " VALUES (%1, '%2', %3, %4, %5, '%6', %7, '%8', %9) RETURNING OfcKey")
                      .arg(Num).arg(U(Name), QLatin1String(Cost), QLatin1String(Loss)).arg(FlgExit)
                      .arg(QLatin1String(Place)).arg(Reg).arg(QLatin1String(Plan)).arg(Bud))
        .toInt();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TMfRight* Rights = nullptr;
  TCouSection* Cou = nullptr;
  TBuhSection* Buh = nullptr;
  TMfSection* Section = nullptr;
};

// A list window of class T on its own (no modal loop), opened and shown.
template <class T>
std::unique_ptr<T> OpenListWindow() {
  auto list = std::make_unique<T>();
  list->NonModal = true;
  list->Execute();
  QApplication::processEvents();
  return list;
}

// The fixture with the card file window, opened with the rights to add, change, delete, view and
// renumber.
class CardListTest : public AssetsTest {
protected:
  void TearDown() override {
    List.reset();
    AssetsTest::TearDown();
  }
  TGridCards* OpenList() {
    Rights->CardFileActions = MakeActionSet({1, 2, 3, 4, 8});
    List = OpenListWindow<TGridCards>();
    return List.get();
  }
  std::unique_ptr<TGridCards> List;
};

}  // namespace assetstest
