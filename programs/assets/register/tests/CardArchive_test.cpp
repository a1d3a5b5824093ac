// A branch's exchange archive loaded into the staging tables: what is kept, what is refused,
// and that a refused or failed load leaves every table as it was.
#include "AssetsFixture.h"
#include "CardArchiveImport.h"
#include "ScriptedPrompter.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <vector>

using namespace assetstest;

namespace {

// One table of the archive. Fields is a comma-separated list of columns, and each row is a list of
// literals in that same order, with text in single quotes.
struct Tbl {
  const char* Name;
  const char* Fields;
  std::vector<const char*> Rows;
};

// Rows become elements numbered from 1. A table MFCard with the field i_key and one row gives
// <MFCard><Fields>i_key</Fields><_1>1</_1></MFCard>. The escaping keeps quotes, ampersands and
// angle brackets in the values from breaking the XML.
QString TableXml(const Tbl& T) {
  QString x = QStringLiteral("<%1><Fields>%2</Fields>").arg(QLatin1String(T.Name), U(T.Fields).toHtmlEscaped());
  int n = 0;
  for (const char* r : T.Rows) x += QStringLiteral("<_%1>%2</_%1>").arg(++n).arg(U(r).toHtmlEscaped());
  return x + QStringLiteral("</%1>").arg(QLatin1String(T.Name));
}

// The defaults describe an archive of one card that loads without complaint, so a test sets only
// what it is about. Region is the branch number that ends up in the cou and Reg columns of the
// staging tables.
struct Archive {
  QString Root = QStringLiteral("Assets_card");
  QString Version = QStringLiteral("1.0");
  int Region = 7;
  std::vector<Tbl> Ref;
  std::vector<Tbl> Doc{{"MFCard", "i_key,OfcNum,Name,Cost", {"1,101,'Станок',1500.5"}}};
  QByteArray Xml() const {
    // DocCount stays 1 whatever the archive holds. The first test brings two cards and is still
    // asked about 2, so the number in the question does not come from here.
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1><Head><Info><Version>%2</Version><DocCount>1</DocCount>"
                               "<Region>%3</Region></Info></Head>")
                    .arg(Root, Version)
                    .arg(Region);
    // Without reference tables the Ref element is left out altogether, not written empty; Doc is
    // always written and comes after it.
    if (!Ref.empty()) {
      x += QStringLiteral("<Ref>");
      for (const Tbl& t : Ref) x += TableXml(t);
      x += QStringLiteral("</Ref>");
    }
    x += QStringLiteral("<Doc>");
    for (const Tbl& t : Doc) x += TableXml(t);
    return (x + QStringLiteral("</Doc></%1>").arg(Root)).toUtf8();
  }
};

class CardArchiveTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // The staging tables are emptied whole. From the program's own reference tables only rows
    // marked with арх- and the mfRefs codes used here are deleted, as other rows there may belong
    // to others. The unit 90001 and the two mfRefs rows are what archive rows are matched against.
    Exec(U("TRUNCATE CouReference, CouNomenclature, Cousubdivision, CouEmployee, CouBuhSrcFin, Coubuhplan, CouMFCard, CouMFCardLst,"
           " CouMFDragMet, ConvShz;"
           "DELETE FROM Nomenclature WHERE name LIKE 'арх-%';"
           "DELETE FROM reference WHERE name LIKE 'арх-%';"
           "INSERT INTO reference (code, type, name) VALUES (90001, 'ед.изм.', 'арх-шт');"
           "DELETE FROM mfRefs WHERE Spr IN (10, 12) AND Code IN (3, 4);"
           "INSERT INTO mfRefs (Spr, Code, Name) VALUES (10, 3, 'арх-анализ'), (12, 4, 'арх-станки');"));
  }
  QString Write(const Archive& A) {
    // Each archive gets a file name of its own, a1.zip, a2.zip and so on, so a test can load
    // several without overwriting one.
    const QString path = Dir.filePath(QStringLiteral("a%1.zip").arg(++Files));
    // The file is closed when f goes out of scope on return, so the import opens a completely
    // written archive.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(ZipPackage({{QByteArray("Exp.xml"), A.Xml()}}));
    return path;
  }
  // Loads A answering the question with Yes; the messages shown.
  QStringList Load(const Archive& A, bool* Result = nullptr) {
    // A prompter for each load, so the texts returned belong to this load alone.
    amb::test::ScriptedPrompter p;
    p.AnswerYes().Answer(IDOK);
    const bool ok = ImportCardArchiveFile(Write(A));
    if (Result) *Result = ok;
    return p.Texts();
  }
  // Every staging table as text, to see that nothing moved.
  QString Staged() {
    // Rows of the reference, item and card staging tables are listed in full, while the last three
    // tables are only counted. The program's own reference and Nomenclature are among those
    // because a load may add rows to them.
    return Scalar(U("SELECT concat_ws('|', (SELECT string_agg(concat_ws(',', cou, i_key, name, cost, newcouid), ';' ORDER BY i_key) FROM CouMFCard),"
                    " (SELECT string_agg(concat_ws(',', cou, code, name, newcouid), ';' ORDER BY code) FROM CouReference),"
                    " (SELECT string_agg(concat_ws(',', cou, keynom, name), ';' ORDER BY keynom) FROM CouNomenclature),"
                    " (SELECT count(*) FROM ConvShz), (SELECT count(*) FROM reference), (SELECT count(*) FROM Nomenclature))"));
  }
  // Removes the directory with its archives when the test object is destroyed.
  QTemporaryDir Dir{QStringLiteral("/tmp/cardarchive-XXXXXX")};
  int Files = 0;
};

TEST_F(CardArchiveTest, LoadsTheCardsKeepingKnownColumnsAndQuotedCommas) {
  Archive a;
  // The root element in capitals must be accepted like the default spelling.
  a.Root = QStringLiteral("ASSETS_CARD");
  // The unknown column sits before Cost and holds a comma inside double quotes. Splitting at that
  // comma, or dropping the name without its value, would put a wrong value into Cost. The doubled
  // apostrophes must arrive as single ones.
  a.Doc = {{"MFCard", "i_key,OfcNum,Name,NoSuchColumn,Cost", {"1,101,'Станок, токарный',\"x,y\",1500.5", "2,102,'Пила ''Дружба''',NULL,-3"}}};
  bool ok = false;
  EXPECT_EQ(Load(a, &ok), QStringList({U("Импортировать 2 карточек?"), U("Импорт прошел успешно")}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', cou, i_key, ofcnum, name, cost), ';' ORDER BY i_key) FROM CouMFCard")),
            U("7/1/101/Станок, токарный/1500.5000;7/2/102/Пила 'Дружба'/-3.0000"));
  // The identity moved past the keys written.
  EXPECT_EQ(Scalar(U("INSERT INTO CouMFCard (cou, name) VALUES (8, 'x') RETURNING i_key")), QStringLiteral("3"));
}

TEST_F(CardArchiveTest, ASecondLoadUpdatesTheRowsAndKeepsTheirMatches) {
  Archive a;
  Load(a);
  // 55 stands for a match made after the first load. The second archive does not bring this
  // column, so it must survive the update of name and cost.
  Exec(U("UPDATE CouMFCard SET newcouid = 55"));
  a.Doc = {{"MFCard", "i_key,OfcNum,Name,Cost", {"1,101,'Станок ЧПУ',1700", "2,103,'Пила',10"}}};
  Load(a);
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', i_key, name, cost, coalesce(newcouid, 0)), ';' ORDER BY i_key) FROM CouMFCard")),
            U("1/Станок ЧПУ/1700.0000/55;2/Пила/10.0000/0"));
  // Another branch's card of the same key is a row of its own.
  a.Region = 9;
  // The branch is part of a card's identity: two cards of branch 7 and the same two keys for
  // branch 9 make 4 rows.
  Load(a);
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM CouMFCard")), QStringLiteral("4"));
  // An archive with fewer fields changes only those it brings.
  a.Doc = {{"MFCard", "i_key,Cost", {"1,1800"}}};
  Load(a);
  EXPECT_EQ(Scalar(U("SELECT concat_ws('/', ofcnum, name, cost) FROM CouMFCard WHERE i_key = 1 AND cou = 9")), U("101/Станок ЧПУ/1800.0000"));
}

TEST_F(CardArchiveTest, RefusalsAndFailuresLeaveEveryTableAsItWas) {
  Archive base;
  // The archive also carries a reference, so a refusal that came too late would be seen in
  // CouReference and not only among the cards.
  base.Ref = {{"Reference", "code,type,name", {"1,'ед.изм.','арх-кг'"}}};
  const QString before = Staged();
  struct Case {
    const char* What;
    Archive A;
    QString Message;
  };
  std::vector<Case> cases;
  // Each case starts from a copy of base and changes one thing, so the message expected can only
  // come from that change.
  auto add = [&](const char* What, auto Change, const char* Message) {
    Case c{What, base, U(Message)};
    Change(c.A);
    cases.push_back(c);
  };
  add("root", [](Archive& a) { a.Root = QStringLiteral("Cards"); }, "Неверный формат");
  add("version", [](Archive& a) { a.Version = QStringLiteral("2.0"); }, "Неверная версия файла");
  add("region", [](Archive& a) { a.Region = 0; }, "Отсутствует информация о филиале");
  add("no cards", [](Archive& a) { a.Doc = {{"MFCardLst", "ID,OfcCode", {"1,1"}}}; }, "Архив не содержит карточек");
  // The first row is valid and the second has a word without quotes. The good row must not be
  // stored either.
  add("literal", [](Archive& a) { a.Doc = {{"MFCard", "i_key,Name", {"1,'Станок'", "2,Станок"}}}; },
      "В таблице MFCard, строка 2, поле Name: недопустимое значение Станок");
  add("width", [](Archive& a) { a.Doc = {{"MFCard", "i_key,Name", {"1,'a','b'"}}}; }, "В таблице MFCard, строка 1: значений 3, полей 2");
  for (Case& c : cases) {
    amb::test::ScriptedPrompter p;
    // Only an OK is queued, because these refusals come before the question is asked. The
    // comparison with a list of one text fails if the question appears.
    p.Answer(IDOK);
    EXPECT_FALSE(ImportCardArchiveFile(Write(c.A))) << c.What;
    EXPECT_EQ(p.Texts(), QStringList{c.Message}) << c.What;
  }
  {
    amb::test::ScriptedPrompter p;
    // Declining the question counts as not loaded: the result is false and the tables stay as they
    // are.
    p.AnswerNo();
    EXPECT_FALSE(ImportCardArchiveFile(Write(base)));
  }
  {
    // The references are written before the cards; a card the database refuses takes them back.
    Archive a = base;
    a.Doc = {{"MFCard", "i_key,Name", {QByteArray("1,'").append(QByteArray(70, 'x')).append("'").constData()}}};
    amb::test::ScriptedPrompter p;
    p.AnswerYes().Answer(IDOK);
    EXPECT_FALSE(ImportCardArchiveFile(Write(a)));
    ASSERT_EQ(p.Texts().size(), 2);
    EXPECT_NE(p.Texts()[1], U("Импорт прошел успешно"));
  }
  EXPECT_EQ(Staged(), before);
}

TEST_F(CardArchiveTest, UnitsAreMatchedOrCreatedAndNewItemsPointAtTheOwnUnit) {
  Archive a;
  // Unit 1 has the name of the program's own unit 90001 and is matched with it; unit 2 is unknown
  // and gets created. The items name their units by the archive's codes, 2 and 1, which must be
  // translated.
  a.Ref = {{"Reference", "code,type,name", {"1,'ед.изм.','арх-шт'", "2,'ед.изм.','арх-кг'"}},
           {"Nomenclature", "keynom,name,CodeIzm,path", {"10,'арх-болт',2,'\\1\\'", "11,'арх-гайка',1,'\\1\\'"}}};
  Load(a);
  // The code of the new unit is given out by the database, so it is read back and built into the
  // expected strings below.
  const QString kg = Scalar(U("SELECT code FROM reference WHERE name = 'арх-кг'"));
  ASSERT_FALSE(kg.isEmpty());
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', code, newcouid), ';' ORDER BY code) FROM CouReference")), U("1/90001;2/") + kg);
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', name, codeizm, path), ';' ORDER BY name) FROM Nomenclature WHERE name LIKE 'арх-%'")),
            U("арх-болт/") + kg + U("/\\;арх-гайка/90001/\\"));
  // A second load finds both items by name and unit: nothing is created twice.
  Exec(U("UPDATE CouNomenclature SET newcouid = 0"));
  Load(a);
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM Nomenclature WHERE name LIKE 'арх-%'")), QStringLiteral("2"));
}

// A row of Spr 10 is stored with TypeCode 4 and one of Spr 12 with TypeCode 5. Codes 3 and 4 find
// the rows made in SetUp and get them as NewCode; code 5 has no counterpart, which the query shows
// as 0. Loading again updates the three rows instead of adding more.
TEST_F(CardArchiveTest, AnalyticalAndEquipmentCodesAreToldApartBySpr) {
  Archive a;
  a.Ref = {{"mfRefs", "Spr,Code,Name", {"12,4,'арх-станки'", "10,3,'арх-анализ'", "12,5,'арх-прочее'"}}};
  Load(a);
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('/', TypeCode, Code, Name, Acc, coalesce(NewCode, 0)), ';' ORDER BY TypeCode, Code)"
                     " FROM ConvShz WHERE Reg = 7")),
            U("4/3/арх-анализ/3/3;5/4/арх-станки/4/4;5/5/арх-прочее/5/0"));
  Load(a);
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM ConvShz")), QStringLiteral("3"));
}

}  // namespace
