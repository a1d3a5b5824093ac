#pragma once
// The technical tables emptied for each test, device types with their unit rules, and helpers
// that write objects, keys and equipment rows directly.
#include "GuardFixture.h"

#include "AmbDateTime.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "Prompter.h"
#include "SqlUtils.h"

#include <memory>

class EngDbTest : public GuardDbTest {
protected:
  void SetUp() override {
    GuardDbTest::SetUp();
    // The device types' table belongs to their reference; the columns the unit rules read.
    Admin->Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS nomops (nomcode INTEGER PRIMARY KEY, OpsType INTEGER, UU FLOAT,"
                               " InUU FLOAT, BaseCnt INTEGER, BaseUU FLOAT, OtherCnt INTEGER, OtherUU FLOAT)"));
    Admin->Exec(QStringLiteral("TRUNCATE EngObj, EngObjApr, EngObjHst, EngHst, EngObjClu, EngObjPrs, nomops RESTART IDENTITY"));
  }
  static TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }
  // A device type: 1 detector, 2 control device with the detector rule of its loops.
  void NomOps(int Code, int OpsType, double UU, double InUU = 0, int BaseCnt = 0, double BaseUU = 0, int OtherCnt = 0,
              double OtherUU = 0) {
    Admin->Exec(QStringLiteral("INSERT INTO nomops (nomcode, OpsType, UU, InUU, BaseCnt, BaseUU, OtherCnt, OtherUU)"
                               " VALUES (%1,%2,%3,%4,%5,%6,%7,%8)")
                    .arg(Code)
                    .arg(OpsType)
                    .arg(UU)
                    .arg(InUU)
                    .arg(BaseCnt)
                    .arg(BaseUU)
                    .arg(OtherCnt)
                    .arg(OtherUU));
  }
  // The control device, detector and siren types the equipment tests count with.
  void DeviceTypes(int Panel, int Detector, int Siren) {
    NomOps(Panel, 2, 2, 0.7, 10, 1, 5, 0.5);
    NomOps(Detector, 1, 0);
    NomOps(Siren, 3, 0.25);
  }
  int Object(const QString& Name, const QString& Path = QString(), int Key = 0) {
    const QString key = Key ? QString::number(Key) : QStringLiteral("DEFAULT");
    return Admin->Scalar(QStringLiteral("INSERT INTO EngObj (ObjKey, Path, Name) VALUES (%1, %2, %3) RETURNING ObjKey")
                             .arg(key, SqlStrLiteral(Path), SqlStrLiteral(Name)))
        .toInt();
  }
  int Key(int Obj, int Clue) {
    return Admin->Scalar(QStringLiteral("INSERT INTO EngObjClu (ObjCode, Clue) VALUES (%1,%2) RETURNING CluKey").arg(Obj).arg(Clue)).toInt();
  }
  // An equipment row; Extra: further "column=value" pairs joined by ",".
  int Apr(int Obj, int Hst, int Parent, int FlgGrp, int Nom, double Qnt, double Wgh, int AgrObj = 0, const QString& Extra = QString()) {
    QStringList cols{QStringLiteral("ObjCode"), QStringLiteral("HstCode"), QStringLiteral("GrpCode"), QStringLiteral("FlgGrp"),
                     QStringLiteral("NomCode"), QStringLiteral("Qnt"), QStringLiteral("Wgh"), QStringLiteral("AgrObjCode")};
    QStringList vals{QString::number(Obj), QString::number(Hst), QString::number(Parent), QString::number(FlgGrp),
                     QString::number(Nom), QString::number(Qnt), QString::number(Wgh), QString::number(AgrObj)};
    for (const QString& pair : Extra.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      cols << pair.section(QLatin1Char('='), 0, 0);
      vals << pair.section(QLatin1Char('='), 1);
    }
    return Admin->Scalar(QStringLiteral("INSERT INTO EngObjApr (%1) VALUES (%2) RETURNING AprKey").arg(cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))))
        .toInt();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  int Int(const QString& Sql) { return Admin->Scalar(Sql).toInt(); }
  double Num(const QString& Sql) { return Admin->Scalar(Sql).toDouble(); }
  // The prompter's hooks and a workstation of the test's own, made current; gone at tear-down.
  void OpenArm() {
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    Arm.reset();
    GuardDbTest::TearDown();
  }
  std::unique_ptr<TCustomArm> Arm;
};

// A technical test on a workstation of its own, with the framework's and the prompter's hooks.
class EngArmTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    InstallLibMainHooks();
    OpenArm();
  }
};
