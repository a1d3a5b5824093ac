// Sides by direction and the working-year check.
#include "AmbSqlIniFile.h"
#include "BilSides.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <ostream>

// Stays in the global namespace because gtest finds PrintTo by argument-dependent lookup on
// QString; inside the unnamed namespace below it would not be found, and failures would not show
// readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(BilSides, NamesFollowTheDirection) {
  using TRoutine = void (*)(int, bool, QString&);
  struct Case {
    const char* Name;
    TRoutine Routine;
    const char* First;   // FlgDir 0, first side
    const char* Second;  // FlgDir 0, second side
  };
  const Case cases[] = {
      {"PayRecCaption", PayRecCaption, "Плательщик", "Получатель"},
      {"PayRecSprField", PayRecSprField, "SprPay", "SprRec"},
      {"PayRecCodeField", PayRecCodeField, "CodePay", "CodeRec"},
      {"DstSrcCaption", DstSrcCaption, "Грузополучатель", "Грузоотправитель"},
      {"DstSrcSprField", DstSrcSprField, "SprDst", "SprSrc"},
      {"DstSrcCodeField", DstSrcCodeField, "CodeDst", "CodeSrc"},
  };
  for (const Case& c : cases) {
    QString t;
    // The same string is passed to each call, so a routine must replace its old content; appending
    // would fail the second comparison.
    c.Routine(0, true, t);
    EXPECT_EQ(t, U(c.First)) << c.Name;
    c.Routine(0, false, t);
    EXPECT_EQ(t, U(c.Second)) << c.Name;
    // Any direction but 0 exchanges the sides.
    for (const int dir : {1, 2, -1}) {
      // For PayRecCaption, direction 1 with true gives "Получатель", which direction 0 gives with
      // false.
      c.Routine(dir, true, t);
      EXPECT_EQ(t, U(c.Second)) << c.Name << " " << dir;
      c.Routine(dir, false, t);
      EXPECT_EQ(t, U(c.First)) << c.Name << " " << dir;
    }
  }
}

TEST(BilSides, WorkingYear) {
  ASSERT_TRUE(OpenSettingsStore());
  struct Case {
    const char* Section;  // nullptr: the default section
    int Year;  // -1: no key
    int DateYear;
    bool Refused;
  };
  // A year of 0 accepts dates just as a missing key does. Otherwise the years must be equal: 2015
  // refuses both 2014 and 2016.
  const Case cases[] = {{nullptr, -1, 2014, false}, {nullptr, 0, 2014, false}, {nullptr, 2015, 2014, true}, {nullptr, 2015, 2015, false},
                        {nullptr, 2015, 2016, true}, {"FormVelIni", 0, 2011, false}, {"FormVelIni", 2012, 2011, true},
                        {"FormVelIni", 2012, 2012, false}};
  for (const Case& c : cases) {
    SetCurrentYearSection(c.Section ? QString::fromLatin1(c.Section) : QStringLiteral("FormYearIni"));
    const QString section = CurrentYearSection();
    // Clears what an earlier case or run stored; without this the -1 case, which writes nothing,
    // could read an old year.
    SettingsStore()->EraseSection(section);
    if (c.Year >= 0) SettingsStore()->WriteInteger(section, QStringLiteral("CurrYear"), c.Year);
    amb::test::ScriptedPrompter prompter;
    // Queued before the check runs, and only where a message is expected.
    if (c.Refused) prompter.Answer(IDOK);
    EXPECT_EQ(DateOutsideCurrentYear(TDateTime::EncodeDate(c.DateYear, 12, 31)), c.Refused) << c.Year << " " << c.DateYear;
    EXPECT_EQ(prompter.Texts(), c.Refused ? QStringList{U("Дата не соответствует текущему году.")} : QStringList{}) << c.Year;
  }
  // The last cases leave FormVelIni selected, so the default is put back. The erasing needs the
  // store, so it precedes FreeSettingsStore.
  SetCurrentYearSection(QStringLiteral("FormYearIni"));
  SettingsStore()->EraseSection(QStringLiteral("FormYearIni"));
  SettingsStore()->EraseSection(QStringLiteral("FormVelIni"));
  FreeSettingsStore();
}

}  // namespace
