// Another database's stock cards taken over through a card archive: the own centre's archive is
// staged and matched, another centre's is refused untouched.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BuhSection.h"
#include "CentreImportFixture.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StorCardImport.h"
#include "TestDatabase.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// gtest finds this by argument-dependent lookup, so it has to stay in the global namespace beside
// QString; moved into the unnamed namespace below, it would not be found and a failed comparison
// would not print plain text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// The number fills %1 first; the two texts then go in together through one arg call, so a percent
// sign inside Ref cannot be taken for the place of Doc. Either text may be empty.
QByteArray Entry(int Cou, const char* Ref, const char* Doc) {
  return (U("<Exchange><Info><Version>1.0</Version><COU>%1</COU><DocCount>1</DocCount></Info><Ref>%2</Ref><Doc>%3</Doc></Exchange>")
              .arg(Cou)
              .arg(U(Ref), U(Doc)))
      .toUtf8();
}

// Centre 20 is the one the tests treat as their own: entries marked 20 are taken, those marked 21
// are refused.
class StorCardImportTest : public stortest::CentreImportTest {
protected:
  StorCardImportTest() : CentreImportTest(20) {}
  // Only rows whose names start with "арх-" are removed from the two shared tables. The unit
  // "арх-шт" exists beforehand under code 90001, while "арх-кг" is left out so that the import has
  // to create it.
  QString FixtureSql() const override {
    return U("TRUNCATE CouReference, CouNomenclature, Coustorcarddef, Coustorcard;"
             "DELETE FROM Nomenclature WHERE name LIKE 'арх-%';"
             "DELETE FROM reference WHERE name LIKE 'арх-%';"
             "INSERT INTO reference (code, type, name) VALUES (90001, 'ед.изм.', 'арх-шт');");
  }
  // The file is flushed and closed when f goes out of scope, so the caller gets the path of a
  // complete archive.
  QString Write(const TZipParts& Parts) {
    const QString path = NextFile(QStringLiteral(".zip"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // An archive without entries is its end record alone.
    f.write(Parts.empty() ? QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') : ZipPackage(Parts));
    return path;
  }
};

// Keys 1, 2 and 10 belong to the archive, not to this database. The item points at unit 2, the one
// the database lacks, so its unit can only be right if the new code is carried over.
const char* kRef =
    "<Reference><Fields>code,type,name</Fields><_1>1,'ед.изм.','арх-шт'</_1><_2>2,'ед.изм.','арх-кг'</_2></Reference>"
    "<Nomenclature><Fields>keynom,name,CodeIzm</Fields><_1>10,'арх-болт',2</_1></Nomenclature>";
const char* kDoc = "<storcard><Fields>keycard,nomcode,cnt,cost</Fields><_1>5,10,3,'12.5'</_1></storcard>";

TEST_F(StorCardImportTest, TheOwnCentresArchiveIsStagedAndMatched) {
  amb::test::ScriptedPrompter p;
  p.Answer(IDOK);
  EXPECT_TRUE(ImportStorCardArchiveFile(Write({{"ref.xml", Entry(20, kRef, "<x/>")}, {"cards.xml", Entry(20, "", kDoc)}})));
  EXPECT_EQ(p.Texts(), QStringList{U("Импорт прошел успешно")});
  // The code of the created unit is not known in advance, so it is read back by name and built
  // into the expected strings.
  const QString kg = Scalar(U("SELECT code FROM reference WHERE name = 'арх-кг'"));
  // Each pair is the archive's code and the database's: unit 1 is matched by name to 90001, unit 2
  // to the new row.
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', code, newcouid), ';' ORDER BY code) FROM CouReference WHERE cou = 20")),
            U("1/90001;2/") + kg);
  EXPECT_EQ(Scalar(U("SELECT concat_ws('/', name, codeizm, path) FROM Nomenclature WHERE name = 'арх-болт'")), U("арх-болт/") + kg + U("/\\"));
  // The staged card keeps the archive's item key 10, and its newcouid stays 0 because no real card
  // has been made for it yet.
  EXPECT_EQ(Scalar(U("SELECT concat_ws('/', cou, keycard, nomcode, cnt, coalesce(newcouid, 0)) FROM Coustorcard")), U("20/5/10/3.000/0"));
}

TEST_F(StorCardImportTest, AnotherCentresArchiveOrABadEntryWritesNothing) {
  // In "foreign" the first entry is good and only the second names centre 21, so a good entry must
  // not be kept either. In "bad value" the unquoted 12,5 splits at its comma, giving 5, 12 and 5
  // for two fields.
  struct Case {
    const char* What;
    TZipParts Parts;
    const char* Message;
  } cases[] = {
      {"foreign", {{"a.xml", Entry(20, kRef, "<x/>")}, {"b.xml", Entry(21, "", kDoc)}}, "ЦОУ архива не совпадает с текущим ЦОУ"},
      {"no centre", {{"a.xml", Entry(0, kRef, kDoc)}}, "Не определен ЦОУ"},
      {"bad value", {{"a.xml", Entry(20, kRef, "<storcard><Fields>keycard,cost</Fields><_1>5,12,5</_1></storcard>")}},
       "В таблице storcard, строка 1: значений 3, полей 2"},
      {"empty", {}, "Архив пуст"},
  };
  for (const Case& c : cases) {
    amb::test::ScriptedPrompter p;
    p.Answer(IDOK);
    EXPECT_FALSE(ImportStorCardArchiveFile(Write(c.Parts))) << c.What;
    EXPECT_EQ(p.Texts(), QStringList{U(c.Message)}) << c.What;
  }
  // Counted once after all the cases, with no clean-up between them, so a row left by any of them
  // makes the sum differ from 0.
  EXPECT_EQ(Scalar(U("SELECT (SELECT count(*) FROM CouReference) + (SELECT count(*) FROM Coustorcard)"
                     " + (SELECT count(*) FROM Nomenclature WHERE name LIKE 'арх-%')")),
            QStringLiteral("0"));
}

TEST_F(StorCardImportTest, FinishingMakesEachStagedCardOnceWithTheOwnKeys) {
  // Item 10 is already matched to 700, but employee 3 has newcouid 0, which counts as unmatched.
  // Card 7 belongs to centre 21 and must stay out of the results for centre 20.
  Admin->Exec(U("TRUNCATE Cousubdivision, CouEmployee, CouBuhSrcFin, Coubuhplan;"
                "INSERT INTO CouNomenclature (keynom, cou, name, newcouid) VALUES (10, 20, 'арх-болт', 700);"
                "INSERT INTO CouEmployee (keyemp, cou, tabnum, family, newcouid) VALUES (3, 20, '01', 'Иванов', 0);"
                "INSERT INTO Coustorcard (keycard, cou, nomcode, rspcode, cnt, cntpac, cost, CurSum) VALUES"
                " (5, 20, 10, 3, 2, 2, 7.5, 15), (6, 20, 99, 0, 1, 1, 1, 1), (7, 21, 10, 0, 1, 1, 1, 1);"));
  // The fixture does not empty storcard, so the test compares growth, not an absolute count.
  const int before = Scalar(U("SELECT count(*) FROM storcard")).toInt();
  {
    // An unmatched employee stops it before anything is made.
    amb::test::ScriptedPrompter p;
    p.Answer(IDOK);
    EXPECT_EQ(FinishCardImportFor(20, U("W1"), QDate(2012, 8, 1), U("P1")), -1);
    ASSERT_EQ(p.Texts().size(), 1);
    EXPECT_TRUE(p.Texts()[0].startsWith(U("Не проставлено соответствие 01, Иванов\r\nВ справочнике "))) << p.Texts()[0].toStdString();
  }
  Admin->Exec(U("UPDATE CouEmployee SET newcouid = 800"));
  {
    amb::test::ScriptedPrompter p;
    p.Answer(IDOK);
    EXPECT_EQ(FinishCardImportFor(20, U("W1"), QDate(2012, 8, 1), U("P1")), 2);
    EXPECT_EQ(p.Texts(), QStringList{U("Импорт завершен")});
  }
  // The join through newcouid also shows that each new key was written back to its staged card.
  // concat_ws skips NULLs, which is why the row of card 6 goes straight from its key to 1.000.
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', s.keycard, c.nomcode, c.rspcode, c.cnt, c.restcnt, c.restsum, c.place, c.reg,"
                     " to_char(c.restdate, 'DD.MM.YYYY')), ';' ORDER BY s.keycard) FROM Coustorcard s JOIN storcard c ON c.keycard = s.newcouid")),
            // Card 6 names no staged item or person: both stay empty.
            U("5/700/800/2.000/2.000/15.0000/W1/20/01.08.2012;6/1.000/1.000/1.0000/W1/20/01.08.2012"));
  {
    amb::test::ScriptedPrompter p;
    p.Answer(IDOK);
    // Both cards of centre 20 now carry a newcouid, so a second run finds nothing to add and
    // returns 0.
    EXPECT_EQ(FinishCardImportFor(20, U("W1"), QDate(2012, 8, 1), U("P1")), 0);
    EXPECT_EQ(p.Texts(), QStringList{U("В ЦОУ 20 нет карточек для добавления")});
  }
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM storcard")).toInt(), before + 2);
}

}  // namespace
