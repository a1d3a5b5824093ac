// The export to the main office on the real test cluster, with the clock, the folders and the
// branch fixed: the package against a golden file, what a second run sends, the tree walk of
// marked objects, the value forms, and that a failed build leaves neither package nor marks.
#include "CouToMainExport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "EngExport.h"
#include "ExportSettings.h"
#include "FltFlags.h"
#include "GridEngObj.h"
#include "WindowActions.h"
#include "GuiTest.h"
#include "LhcDecode.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <thread>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// The header lines and the body strings of a package.
struct TPackage {
  QStringList Header;
  QStringList Body;
};
QStringList Strings(const QByteArray& B, qsizetype& Pos, int Max = -1) {
  QStringList r;
  QStringDecoder dec("windows-1251");
  while (Pos + 4 <= B.size() && Max != 0) {
    const qsizetype n = qint32(Le32(B, Pos));
    r << dec.decode(B.mid(Pos + 4, n));
    Pos += 4 + n;
    --Max;
  }
  return r;
}
TPackage ReadPackage(const QString& File) {
  QFile f(File);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << File.toStdString();
  const QByteArray b = f.readAll();
  TPackage p;
  EXPECT_EQ(b.left(9), QByteArray("BegHeader"));
  qsizetype pos = 9;
  p.Header = Strings(b, pos, 5);
  const QByteArray lhc = b.mid(pos);
  EXPECT_EQ(lhc.left(4), QByteArray("@LHC"));
  const QByteArray body = DecodeLhc(lhc, Le32(lhc, 4));
  qsizetype bp = 0;
  p.Body = Strings(body, bp);
  return p;
}
// The data lines of one body table.
QStringList Rows(const TPackage& P, const QString& Table) {
  const qsizetype at = P.Body.indexOf(QLatin1Char('#') + Table);
  if (at < 0) return {};
  const qsizetype from = P.Body.indexOf(QStringLiteral("<DataSet>"), at) + 1;
  const qsizetype to = P.Body.indexOf(QStringLiteral("</DataSet>"), from);
  return P.Body.mid(from, to - from);
}
QStringList Ids(const QStringList& Lines, int Column) {
  QStringList r;
  for (const QString& l : Lines) r << l.split(QLatin1Char(',')).value(Column);
  r.sort();
  return r;
}

TDateTime At(int Y, int M, int D, int H, int N, int S) {
  return TDateTime(TDateTime::EncodeDate(Y, M, D).Value() + TDateTime::EncodeTime(H, N, S, 0).Value());
}

class TTestExport : public TCouToMainExportChg {
public:
  QString Temp, Target, FailAt;
  QStringList Lines, Errors;
  bool Marked = false;
  QList<int> Keys;
  QString GetTargetPath() override { return Target; }
  QString GetProxy() override { return {}; }
  QString GetOptions() override { return {}; }
  QString GetTempPath() override { return Temp; }
  void ShowError(const QString& Text) override { Errors << Text; }
  void Log(const QString& Text) override {
    Lines << Text;
    if (!FailAt.isEmpty() && Text == FailAt) throw EAmbError(U("Диск переполнен"));
  }
  void CollectObjects() override {
    if (!Marked) return TCouToMainExportChg::CollectObjects();
    LinkedOnly = true;
    QStringList v;
    for (int k : Keys) v << QStringLiteral("(0,%1)").arg(k);
    Exec(QStringLiteral("INSERT INTO tmp_tco (Nn, Id) VALUES ") + v.join(QLatin1Char(',')));
  }
};

class CouToMainExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    Admin->Exec(U(
        "TRUNCATE EngObj, EngSrb, AgrHdr, AgrHst, AgrObj, AgrObjLst, EngObjCluMns, EngHst, EngObjHst, AgrExpRec,"
        " AmbDelRec, ClrRegion, AgrType RESTART IDENTITY;"
        "ALTER SEQUENCE amb_rowversion_seq RESTART WITH 4096;"
        "INSERT INTO ClrRegion VALUES (7, 'Филиал');"
        "DELETE FROM AmbIniFile WHERE Section='Invoice' AND Name='Branch';"
        "DELETE FROM reference WHERE code BETWEEN 9000 AND 9010;"
        "INSERT INTO reference (code, type, shifr, name, del) VALUES (9001, 'town', '1', 'Город', 0), (9002, 'cau', 'Л', 'Ложная', 0);"
        "INSERT INTO AgrType (AgrType_id, KeyAgrType, Name, Kind, Agr_id) VALUES (1, 31, 'Охрана квартир', 2, 0);"
        // A building with two entrances and their flats, and a shop of its own.
        "INSERT INTO EngObj (ObjKey, Kind, Path, Name, TwnCode, BegDate) VALUES"
        " (1, 1, '', 'Дом', 9001, '2025-01-10'), (2, 1, lpad('1',8), 'Подъезд 1', 9001, NULL),"
        " (3, 2, lpad('1',8)||lpad('2',8), 'Кв. 1', 0, NULL), (4, 2, lpad('1',8)||lpad('2',8), 'Кв. 2', 0, NULL),"
        " (5, 1, lpad('1',8), 'Подъезд 2', 0, NULL), (6, 2, lpad('1',8)||lpad('5',8), 'Кв. 3', 0, NULL),"
        " (7, 1, '', 'Магазин O''Нил, \"Угол\"'||chr(13)||chr(10)||'вход со двора', 0, '2025-03-01 08:30:00');"
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper, ObjStat) VALUES (7, 0, '2025-03-01', 0, 16);"
        "INSERT INTO EngObjHst (ObjCode, HstDate, Wgh) VALUES (7, '2025-03-01', 1.25);"
        // A pending agreement on the shop: its sum comes from the lines that count.
        "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, CorCode, HstCode, LstSum, TaxSum, BegDate) VALUES"
        " (1, 2, 31, '15/7', 0, 0, 999, 18, '2025-03-01');"
        "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, LstSum, ClcAlways, SqnStat) VALUES"
        " (1, 1, 0, 100.5, 0, 0), (1, 1, 0, 7, 0, 2), (1, 1, 0, 20, 1, 1), (1, 1, 0, 30, 1, 3), (1, 1, 5, 40, 0, 0);"
        // The fitter of the trigger, with his subdivision.
        "DELETE FROM Employee WHERE keyemp = 9005; DELETE FROM subdivision WHERE keysbd = 9006;"
        "INSERT INTO subdivision (keysbd, name, Del) VALUES (9006, 'Группа захвата', 0);"
        "INSERT INTO Employee (keyemp, family, Name, Patronymic, Passport, Phone, SbdCode, FlgRsp) VALUES"
        " (9005, 'Петров', 'Пётр', 'Петрович', '45 01 123456', '+7 900 5', 9006, 1);"
        "INSERT INTO EngSrb (SrbKey, SrbDate, Kind, ObjCode, AgrCode, CauCode, CauComm, MntCode) VALUES"
        " (1, '2025-04-02 23:15:00', 1, 7, 1, 9002, 'Кот, ''Барсик''', 9005);"));
    Export.Temp = Dir.filePath(QStringLiteral("temp"));
    Export.Target = Dir.filePath(QStringLiteral("office"));
    QDir().mkpath(Export.Target);
    Export.Clock = [] { return At(2025, 5, 6, 7, 8, 9); };
  }
  void TearDown() override { FreeCurrentDatabase(); }
  int Marks(const char* Where = "true") { return Admin->Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrExpRec WHERE ") + QLatin1String(Where)).toInt(); }
  // Builds one package as a run does, with the run's date.
  bool Build(TTestExport& E, TDateTime At) {
    E.ExportDate = At;
    return E.BuildPackage(QDir(E.Temp).filePath(TCouToMainExport::PackageName(At)));
  }
  QString PackagePath(TDateTime At) { return QDir(Export.Temp).filePath(TCouToMainExport::PackageName(At)); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  QTemporaryDir Dir;
  TTestExport Export;
  const TDateTime First = At(2025, 5, 6, 7, 8, 9);
  const TDateTime Second = At(2025, 5, 7, 10, 0, 0);
};

TEST_F(CouToMainExportTest, FirstPackageEqualsTheGoldenFile) {
  ASSERT_TRUE(Build(Export, First));
  const QString file = PackagePath(First);
  EXPECT_TRUE(file.endsWith(QStringLiteral("2025_05_06_070809_CouToMain.Tco")));
  const TPackage p = ReadPackage(file);
  EXPECT_EQ(p.Header, (QStringList{"Ver=1", "Date=06.05.2025", "Time=07:08:09", "Branch=7", "EndHeader"}));
  EXPECT_EQ(p.Body.mid(0, 6), (QStringList{"<TableName>", "#ComEngObj", "</TableName>", "<TableCreate>", "CREATE TABLE #ComEngObj(",
                                           "  SrcTimeStamp\tVARBINARY(16)\tNULL,"}));
  // A string with an apostrophe, a comma and CR LF stays inside its quotes; the row version
  // is 16 hex digits; TcoCode is 0.
  const QStringList objs = Rows(p, QStringLiteral("ComEngObj"));
  ASSERT_EQ(Ids(objs, 1), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
  QString shop;
  for (const QString& l : objs) if (l.contains(U("Магазин"))) shop = l;
  EXPECT_TRUE(shop.contains(U(",'Магазин O''Нил, \"Угол\"\r\nвход со двора',"))) << shop.toStdString();
  EXPECT_TRUE(shop.startsWith(QStringLiteral("0x000000000000100"))) << shop.toStdString();
  EXPECT_TRUE(shop.contains(QStringLiteral(",'03/01/2025 08:30:00.000',NULL,NULL,NULL,0,0,'','','',16,1.25"))) << shop.toStdString();
  EXPECT_EQ(shop.split(QLatin1Char(',')).value(2), QStringLiteral("0"));
  // Pending lines that count: 100.5 (plain), 20 (always, not closed); AllSum adds the tax.
  const QStringList agr = Rows(p, QStringLiteral("ComAgrHdr"));
  ASSERT_EQ(agr.size(), 1);
  EXPECT_TRUE(agr[0].contains(QStringLiteral(",120.5,0,0,0,0,18,0,138.5,"))) << agr[0].toStdString();
  EXPECT_EQ(Rows(p, QStringLiteral("ComCauSrb")), (QStringList{U("9002,0,'Л','Ложная'")}));
  EXPECT_EQ(Rows(p, QStringLiteral("ComAgrType")), (QStringList{U("31,0,'Охрана квартир'")}));
  EXPECT_TRUE(Rows(p, QStringLiteral("ComEngSrb")).value(0).contains(U("'Кот, ''Барсик'''")));
  // The fitter goes with his passport, phone, subdivision and responsibility, and so does the
  // subdivision.
  const QStringList emp = Rows(p, QStringLiteral("ComEmployee"));
  ASSERT_EQ(emp.size(), 1);
  EXPECT_TRUE(emp[0].startsWith(QStringLiteral("9005,0,'"))) << emp[0].toStdString();
  EXPECT_TRUE(emp[0].endsWith(U(",'45 01 123456','+7 900 5',9006,1"))) << emp[0].toStdString();
  EXPECT_EQ(Rows(p, QStringLiteral("ComSbd")), (QStringList{U("9006,0,'Группа захвата'")}));
  EXPECT_EQ(Marks("Kind=1"), 7);
  EXPECT_EQ(Marks("Kind=2"), 1);
  EXPECT_EQ(Marks("Kind=4"), 1);

  const QString goldenPath = QStringLiteral(AMB_SOURCE_DIR "/programs/eng/export/tests/golden/first-export.Tco");
  // Frozen once, as the screens are, by a run with AMB_WRITE_GOLDEN set.
  if (!qEnvironmentVariableIsEmpty("AMB_WRITE_GOLDEN")) {
    QFile::remove(goldenPath);
    ASSERT_TRUE(QFile::copy(file, goldenPath));
  }
  QFile written(file), golden(goldenPath);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "written: " << file.toStdString();
  EXPECT_EQ(written.readAll(), golden.readAll()) << "written: " << file.toStdString();
}

// Text goes into the code page as the encoder puts it, whether a row holds only characters
// the page has, one it lacks, or one beyond the 16-bit range.
TEST_F(CouToMainExportTest, TextBeyondTheCodePageIsWrittenAsTheEncoderWritesIt) {
  const char* names[] = {"Цена €5, №1 ёЁ", "Склад 一 丁", "Смайл 😀 ё"};
  Admin->Exec(QStringLiteral("UPDATE EngObj SET Name=$1 WHERE ObjKey=2; UPDATE EngObj SET Name=$2 WHERE ObjKey=3;"
                             " UPDATE EngObj SET Name=$3 WHERE ObjKey=4")
                  .replace(QLatin1String("$1"), QLatin1Char('\'') + U(names[0]) + QLatin1Char('\''))
                  .replace(QLatin1String("$2"), QLatin1Char('\'') + U(names[1]) + QLatin1Char('\''))
                  .replace(QLatin1String("$3"), QLatin1Char('\'') + U(names[2]) + QLatin1Char('\'')));
  ASSERT_TRUE(Build(Export, First));
  const QStringList objs = Rows(ReadPackage(PackagePath(First)), QStringLiteral("ComEngObj"));
  QStringEncoder enc("windows-1251");
  QStringDecoder dec("windows-1251");
  for (const char* name : names) {
    const QString expected = QLatin1Char('\'') + dec.decode(enc.encode(U(name))) + QLatin1Char('\'');
    int found = 0;
    for (const QString& l : objs) found += l.contains(QLatin1Char(',') + expected + QLatin1Char(','));
    EXPECT_EQ(found, 1) << name;
  }
}

TEST_F(CouToMainExportTest, SecondRunSendsOnlyWhatChanged) {
  ASSERT_TRUE(Build(Export, First));
  TTestExport again;
  again.Temp = Export.Temp;
  EXPECT_FALSE(Build(again, Second));
  EXPECT_TRUE(again.Lines.contains(U("Нет данных для отправки")));
  EXPECT_FALSE(QFile::exists(PackagePath(Second)));

  // A deletion alone, then an edited object with its new version.
  Admin->Exec(QStringLiteral("DELETE FROM EngObj WHERE ObjKey=6; UPDATE AmbDelRec SET DelDate='2025-05-06 12:00'"));
  TTestExport del;
  del.Temp = Export.Temp;
  ASSERT_TRUE(Build(del, Second));
  TPackage p = ReadPackage(PackagePath(Second));
  EXPECT_TRUE(Rows(p, QStringLiteral("ComEngObj")).isEmpty());
  EXPECT_EQ(Rows(p, QStringLiteral("ComDel")), (QStringList{"6,'EngObj'"}));

  Admin->Exec(QStringLiteral("UPDATE EngObj SET Name='Магазин 2' WHERE ObjKey=7"));
  const qint64 version = Admin->Scalar(QStringLiteral("SELECT TimeStamp FROM EngObj WHERE ObjKey=7")).toLongLong();
  TTestExport edit;
  edit.Temp = Export.Temp;
  const TDateTime third = At(2025, 5, 8, 10, 0, 0);
  ASSERT_TRUE(Build(edit, third));
  p = ReadPackage(PackagePath(third));
  const QStringList objs = Rows(p, QStringLiteral("ComEngObj"));
  ASSERT_EQ(Ids(objs, 1), (QStringList{"7"}));
  EXPECT_TRUE(objs[0].startsWith(QStringLiteral("0x") + QString::number(version, 16).toUpper().rightJustified(16, QLatin1Char('0'))));
  EXPECT_TRUE(Rows(p, QStringLiteral("ComDel")).isEmpty());
  EXPECT_EQ(Marks("Kind=1 AND Id=7 AND SrcTimeStamp=(SELECT TimeStamp FROM EngObj WHERE ObjKey=7)"), 1);
}

// A signed agreement sends its own sum with the tax of its history row, its pending lines
// aside; one whose history key names another agreement's row keeps its own tax.
TEST_F(CouToMainExportTest, SignedAgreementTakesTheTaxOfItsHistoryRow) {
  Admin->Exec(U("INSERT INTO AgrHst (HstKey, AgrCode, TaxSum, TaxRate) VALUES (9, 2, 90.125, 18);"
                "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, CorCode, HstCode, LstSum, TaxSum, TaxRate) VALUES"
                " (2, 2, 31, '16/7', 0, 9, 500, 1, 0), (3, 2, 31, '17/7', 0, 9, 500, 5, 20);"
                "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, LstSum) VALUES (2, 1, 0, 70), (3, 1, 0, 70)"));
  ASSERT_TRUE(Build(Export, First));
  QMap<QString, QString> agr;
  for (const QString& l : Rows(ReadPackage(PackagePath(First)), QStringLiteral("ComAgrHdr"))) agr[l.split(QLatin1Char(',')).value(1)] = l;
  ASSERT_EQ(agr.keys(), (QStringList{"1", "2", "3"}));
  EXPECT_TRUE(agr[QStringLiteral("2")].contains(QStringLiteral(",500,0,0,0,0,90.13,18,590.13,"))) << agr[QStringLiteral("2")].toStdString();
  EXPECT_TRUE(agr[QStringLiteral("3")].contains(QStringLiteral(",500,0,0,0,0,5,20,505,"))) << agr[QStringLiteral("3")].toStdString();
  EXPECT_EQ(Marks("Kind=4"), 3);
}

// With no temporary folder set the package waits in the per-user data folder, never in the
// working folder where no run would deliver it.
TEST_F(CouToMainExportTest, EmptyTemporaryFolderMeansTheUserDataFolder) {
  Export.Temp.clear();
  const QString folder = Export.TempFolder();
  EXPECT_TRUE(folder.endsWith(QStringLiteral("/CouExport"))) << folder.toStdString();
  EXPECT_TRUE(QDir::isAbsolutePath(folder));
  EXPECT_NE(QDir(folder).absolutePath(), QDir::current().absolutePath());
}

// Marked objects: a flat brings its entrance, the building and all of the building's
// descendants; nothing changed elsewhere comes along.
TEST_F(CouToMainExportTest, MarkedFlatSendsItsBuilding) {
  Export.Marked = true;
  Export.Keys = {3};
  ASSERT_TRUE(Build(Export, First));
  const TPackage p = ReadPackage(PackagePath(First));
  EXPECT_EQ(Ids(Rows(p, QStringLiteral("ComEngObj")), 1), (QStringList{"1", "2", "3", "4", "5", "6"}));
  EXPECT_TRUE(Rows(p, QStringLiteral("ComEngSrb")).isEmpty());
  EXPECT_TRUE(Rows(p, QStringLiteral("ComAgrHdr")).isEmpty());
}

// A branch that cannot be told (checked before anything is gathered), or a failure while the
// body is written: no package, no new marks.
TEST_F(CouToMainExportTest, FailedBuildLeavesNoPackageAndNoMarks) {
  const struct {
    const char* Name;
    const char* Sql;
    const char* FailAt;
    const char* Message;
  } cases[] = {
      {"no branch", "DELETE FROM ClrRegion", "", "Не определен ЦОУ в таблице ClrRegion"},
      {"two branches, no setting", "INSERT INTO ClrRegion VALUES (8, 'Второй')", "",
       "Много ЦОУ в таблице ClrRegion: укажите район в параметре \"Branch\" раздела \"Invoice\""},
      {"a setting naming no row", "INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Invoice', 'Branch', '9')", "",
       "Не определен ЦОУ в таблице ClrRegion"},
      {"disk full", "SELECT 1", "Сохраняем 0 записей таблицы ComDel", "Диск переполнен"},
      {"while packing", "SELECT 1", "Пакуем", "Диск переполнен"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(QStringLiteral("TRUNCATE AgrExpRec; TRUNCATE ClrRegion; INSERT INTO ClrRegion VALUES (7, 'Филиал');"
                               "DELETE FROM AmbIniFile WHERE Section='Invoice' AND Name='Branch';"));
    Admin->Exec(QString::fromUtf8(c.Sql));
    TTestExport e;
    e.Temp = Export.Temp;
    e.FailAt = U(c.FailAt);
    try {
      Build(e, First);
      ADD_FAILURE() << "no error";
    } catch (const EAmbError& x) {
      EXPECT_EQ(x.Message(), U(c.Message));
    }
    if (!*c.FailAt) {
      EXPECT_EQ(e.Lines, QStringList());
    }
    EXPECT_EQ(QDir(Export.Temp).entryList(QDir::Files), QStringList());
    EXPECT_EQ(Marks(), 0);
  }
}

// On a shared database ClrRegion holds every district: the package speaks for the one the
// setting "Branch" of section "Invoice" names.
TEST_F(CouToMainExportTest, SharedDatabaseTakesTheBranchOfTheSetting) {
  Admin->Exec(QStringLiteral("INSERT INTO ClrRegion VALUES (8, 'Второй'), (9, 'Третий');"
                             "INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Invoice', 'Branch', ' 8 ')"));
  ASSERT_TRUE(Build(Export, First));
  EXPECT_EQ(ReadPackage(PackagePath(First)).Header.value(3), QStringLiteral("Branch=8"));
}

// The run delivers a package left by an earlier failed delivery before the new one, each
// with its MD5 companion, and empties the temporary folder.
TEST_F(CouToMainExportTest, RunDeliversWaitingPackagesOldestFirst) {
  QDir().mkpath(Export.Temp);
  QFile old(QDir(Export.Temp).filePath(QStringLiteral("2025_05_01_000000_CouToMain.Tco")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("BegHeader");
  old.close();
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  amb::test::onModal([](QWidget* W) { W->close(); });
  QString result;
  EXPECT_TRUE(Export.Run(result));
  EXPECT_EQ(result, U("Полный успех"));
  const QStringList sent = QDir(Export.Target).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(sent, (QStringList{"2025_05_01_000000_CouToMain.MD5", "2025_05_01_000000_CouToMain.Tco",
                               "2025_05_06_070809_CouToMain.MD5", "2025_05_06_070809_CouToMain.Tco"}));
  EXPECT_TRUE(QDir(Export.Temp).entryList(QDir::Files).isEmpty());
  const qsizetype a = Export.Lines.indexOf(QRegularExpression(QStringLiteral(".*2025_05_01.*")));
  const qsizetype b = Export.Lines.indexOf(QRegularExpression(QStringLiteral(".*2025_05_06.*")));
  EXPECT_GE(a, 0);
  EXPECT_LT(a, b);
  amb::test::cancelModalAnswers();
}

// Two exports at once: the second waits for the first and then finds nothing new.
TEST_F(CouToMainExportTest, TwoExportsAtOnceMarkEachRowOnce) {
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  other.Exec(QStringLiteral("BEGIN; SELECT AmbSerialize('AgrExpRec export')"));
  std::thread release([&] {
    QThread::msleep(300);
    other.Exec(QStringLiteral("INSERT INTO AgrExpRec (Id, Kind, ExpDate, SrcTimeStamp) SELECT ObjKey, 1, LOCALTIMESTAMP, TimeStamp FROM EngObj;"
                              "INSERT INTO AgrExpRec (Id, Kind, ExpDate, SrcTimeStamp) SELECT SrbKey, 2, LOCALTIMESTAMP, TimeStamp FROM EngSrb;"
                              "INSERT INTO AgrExpRec (Id, Kind, ExpDate, SrcTimeStamp) SELECT AgrKey, 4, LOCALTIMESTAMP, TimeStamp FROM AgrHdr;"
                              "COMMIT"));
  });
  // Waits on the lock, then sees the other's marks: nothing left to send.
  EXPECT_FALSE(Build(Export, First));
  release.join();
  EXPECT_TRUE(Export.Lines.contains(U("Нет данных для отправки")));
  EXPECT_EQ(Marks(), 9);
}

// "Экспорт отмеченных" of the objects list, clicked on the building: it goes with all its
// descendants, and the package reaches the target.
TEST_F(CouToMainExportTest, ObjectsListExportsItsMarkedRows) {
  ASSERT_TRUE(OpenSettingsStore());
  WriteExportSettings({Export.Temp, Export.Target, QString(), QString()});
  InstallEngExport();
  TCustomArm arm;
  arm.SetAsCurrent();
  {
    TGridEngObjAll list;
    list.SetAgreementKind(0);
    list.AskFilter = false;
    list.SetActions(MakeActionSet({actView, actFilter, actSort}));
    list.FltCollapsed->SetIsOn(false);
    list.NonModal = true;
    list.Execute();
    QApplication::processEvents();
    list.Reopen();
    ASSERT_NE(list.nExportMarked, nullptr);
    EXPECT_EQ(list.nExportMarked->text(), U("Экспорт отмеченных"));
    list.LocateKey(Variant(std::int64_t(1)));
    ASSERT_EQ(list.GetDataSet()->FieldByName(QStringLiteral("ObjKey"))->AsInteger(), 1);
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes();
    amb::test::onModal([](QWidget* W) { W->close(); });
    list.nExportMarked->trigger();
    QApplication::processEvents();
    amb::test::cancelModalAnswers();
    list.close();
  }
  EXPECT_EQ(QDir(Export.Target).entryList({QStringLiteral("*.Tco")}, QDir::Files).size(), 1);
  EXPECT_EQ(Marks("Kind=1"), 6);
  SettingsStore()->EraseSection(QStringLiteral("CouExport"));
  FreeSettingsStore();
}

}  // namespace
