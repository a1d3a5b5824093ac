// Saved filter configurations: the ".flt" file as a user's saves, renames and deletions leave
// it, read back into fresh filters.
#include "FltConfig.h"

#include "AmbEditCustom.h"
#include "AmbSqlIniFile.h"
#include "CustomDBFlt.h"
#include "DBFlt.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormString.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "ScriptedPrompter.h"

#include <QtCore/QFile>
#include <QtCore/QStringDecoder>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The list window the filters belong to: its class names their section.
class TGridPlp : public QWidget {
  Q_OBJECT
};

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
TDateTime Dmy(int d, int m, int y) { return TDateTime::EncodeDate(y, m, d); }

// A filter of the list window TGridPlp with a date range and a place.
struct TPlpFilter {
  TPlpFilter() {
    Flt = new TDBFlt(&Window);
    Flt->SetIdent(QStringLiteral("Plp"));
    Date = dynamic_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), Flt, nullptr, QStringLiteral("d"),
                                                  QStringLiteral("t"), U("Дата"), QStringLiteral("FltDateReg"), 0));
    Place = dynamic_cast<TFltString*>(CreateFltField(QStringLiteral("TFltString"), Flt, nullptr,
                                                     QStringLiteral("place"), QStringLiteral("t"), U("Склад"),
                                                     QStringLiteral("FltPlace"), 1));
  }
  void January() {
    Date->SetMinValue(Dmy(1, 1, 2005).Value());
    Date->SetMaxValue(Dmy(31, 1, 2005).Value());
    Date->SetMinOn(true);
    Date->SetMaxOn(true);
    Place->SetIsOn(false);
  }
  void Store(const QString& Value) {
    Date->SetMinOn(false);
    Date->SetMaxOn(false);
    Place->Value = Value;
    Place->SetIsOn(true);
  }
  TGridPlp Window;
  TDBFlt* Flt;
  TFltDate* Date;
  TFltString* Place;
};

class FltConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Temp.isValid());
    FileName = Temp.path() + QStringLiteral("/prog.flt");
  }
  std::unique_ptr<TIniFltList> NewList() { return std::make_unique<TIniFltList>(FileName); }

  // The lines of the file from [Section] to the next section.
  QStringList SectionText(const QString& Section) const {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringDecoder decode("windows-1251");
    const QString text = decode(f.readAll());
    QStringList out;
    bool inside = false;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
      if (line.startsWith(QLatin1Char('['))) inside = line == QLatin1Char('[') + Section + QLatin1Char(']');
      else if (inside && !line.isEmpty()) out << line;
    }
    return out;
  }

  // Saves the filter's state under Name through the dialog, as typed by the user.
  static bool SaveAs(TDBFlt* Flt, TIniFltList* List, const QString& Name) {
    amb::test::onModal([Name](QWidget* w) {
      auto* e = w->findChild<TAmbEditCustom*>(QStringLiteral("EValue"));
      e->setFocus();
      amb::test::typeText(e, Name);
      QTest::keyClick(e, Qt::Key_F2);
    });
    return SaveConfigAs(Flt, List);
  }

  QTemporaryDir Temp;
  QString FileName;
};

const char* const kJanuaryLines[] = {
    "Январь.FltDateReg.TFltDate.Inverted=0",     "Январь.FltDateReg.TFltDate.Zoomed=0",
    "Январь.FltDateReg.TFltDate.UsrVisible=1",   "Январь.FltDateReg.TFltDate.LeftBound=1",
    "Январь.FltDateReg.TFltDate.RightBound=1",   "Январь.FltDateReg.TFltDate.IncludeBound=1",
    "Январь.FltDateReg.TFltDate.LeftValue=01.01.2005", "Январь.FltDateReg.TFltDate.RightValue=31.01.2005",
    "Январь.FltPlace.TFltString.Inverted=0",     "Январь.FltPlace.TFltString.Zoomed=0",
    "Январь.FltPlace.TFltString.UsrVisible=1",   "Январь.FltPlace.TFltString.IsOn=0",
    "Январь.FltPlace.TFltString.Value=",         "Январь.FltPlace.TFltString.Options=UpperCase,LeftSubstring",
};
const char* const kStoreLines[] = {
    "Склад.FltDateReg.TFltDate.Inverted=0",     "Склад.FltDateReg.TFltDate.Zoomed=0",
    "Склад.FltDateReg.TFltDate.UsrVisible=1",   "Склад.FltDateReg.TFltDate.LeftBound=0",
    "Склад.FltDateReg.TFltDate.RightBound=0",   "Склад.FltDateReg.TFltDate.IncludeBound=1",
    "Склад.FltDateReg.TFltDate.LeftValue=01.01.2005", "Склад.FltDateReg.TFltDate.RightValue=31.01.2005",
    "Склад.FltPlace.TFltString.Inverted=0",     "Склад.FltPlace.TFltString.Zoomed=0",
    "Склад.FltPlace.TFltString.UsrVisible=1",   "Склад.FltPlace.TFltString.IsOn=1",
    "Склад.FltPlace.TFltString.Value=3",        "Склад.FltPlace.TFltString.Options=UpperCase,LeftSubstring",
};

QStringList Lines(const char* const* Begin, const char* const* End) {
  QStringList out;
  for (auto p = Begin; p != End; ++p) out << U(*p);
  return out;
}

}  // namespace

// Two configurations saved by name, the second made the default; a fresh filter gets the
// default at its start and the other on request; rewriting the section turns the blocks round.
TEST_F(FltConfigTest, SavedConfigurationsComeBackInAFreshFilter) {
  {
    auto list = NewList();
    TPlpFilter f;
    EXPECT_EQ(FilterKey(f.Flt), QStringLiteral("Plp_GridPlp"));
    EXPECT_TRUE(RestoreFilterConfig(f.Flt, list.get()));  // nothing saved yet
    f.January();
    ASSERT_TRUE(SaveAs(f.Flt, list.get(), U("Январь")));
    EXPECT_EQ(f.Flt->ConfigIndex, 0);
    f.Store(QStringLiteral("3"));
    ASSERT_TRUE(SaveAs(f.Flt, list.get(), U("Склад")));
    EXPECT_EQ(f.Flt->ConfigIndex, 1);
    ASSERT_TRUE(ToggleDefaultConfig(f.Flt, 1, list.get()));

    QStringList expected{QStringLiteral("Filter version=14.02.2002"), QStringLiteral("Default Configuration=1"),
                         U("Configurations List=Январь;Склад")};
    expected << Lines(std::begin(kJanuaryLines), std::end(kJanuaryLines))
             << Lines(std::begin(kStoreLines), std::end(kStoreLines));
    EXPECT_EQ(SectionText(QStringLiteral("Plp_GridPlp")), expected);
  }
  auto list = NewList();
  TPlpFilter f;
  ASSERT_TRUE(RestoreFilterConfig(f.Flt, list.get()));
  // The default is applied while the filter's own index stays "none".
  EXPECT_EQ(f.Flt->ConfigIndex, -1);
  EXPECT_TRUE(f.Flt->ConfigApplied);
  EXPECT_TRUE(f.Place->GetIsOn());
  EXPECT_EQ(f.Place->Value, QStringLiteral("3"));
  EXPECT_FALSE(f.Date->MinOn());

  ASSERT_TRUE(ApplyConfigAt(f.Flt, 0, list.get()));
  EXPECT_EQ(f.Flt->ConfigIndex, 0);
  EXPECT_FALSE(f.Place->GetIsOn());
  EXPECT_TRUE(f.Date->MinOn() && f.Date->MaxOn());
  EXPECT_EQ(f.Date->MinValue(), Dmy(1, 1, 2005).Value());
  EXPECT_EQ(f.Date->MaxValue(), Dmy(31, 1, 2005).Value());
  EXPECT_FALSE(ApplyConfigAt(f.Flt, 5, list.get()));
  EXPECT_EQ(f.Flt->ConfigIndex, 0);

  // Read back and written again: the blocks stand the other way round.
  ASSERT_TRUE(SaveConfigAt(f.Flt, 0, list.get()));
  const QStringList text = SectionText(QStringLiteral("Plp_GridPlp"));
  ASSERT_EQ(text.size(), 3 + 28);
  EXPECT_EQ(text.mid(3, 14), Lines(std::begin(kStoreLines), std::end(kStoreLines)));
  EXPECT_EQ(text.mid(17), Lines(std::begin(kJanuaryLines), std::end(kJanuaryLines)));
  EXPECT_EQ(text.at(1), QStringLiteral("Default Configuration=1"));
}

// The configuration used last wins over the default at the next start.
TEST_F(FltConfigTest, CurrentConfigurationIsAppliedNextTime) {
  auto list = NewList();
  {
    TPlpFilter f;
    RestoreFilterConfig(f.Flt, list.get());
    f.January();
    SaveAs(f.Flt, list.get(), U("Январь"));
    f.Store(QStringLiteral("5"));
    SaveAs(f.Flt, list.get(), U("Склад"));
    ToggleDefaultConfig(f.Flt, 1, list.get());
    ASSERT_TRUE(ApplyConfigAt(f.Flt, 0, list.get()));
    EXPECT_TRUE(StoreCurrentConfigIndex(f.Flt, list.get()));
  }
  TPlpFilter f;
  ASSERT_TRUE(RestoreFilterConfig(f.Flt, list.get()));
  EXPECT_EQ(f.Flt->ConfigIndex, 0);
  EXPECT_FALSE(f.Place->GetIsOn());

  // Without AutoRead the item is made but nothing is applied.
  TPlpFilter g;
  g.Flt->SetAutoRead(false);
  g.Place->Value = QStringLiteral("x");
  EXPECT_TRUE(RestoreFilterConfig(g.Flt, list.get()));
  EXPECT_EQ(g.Flt->ConfigIndex, -1);
  EXPECT_EQ(g.Place->Value, QStringLiteral("x"));
  // Without CanSave nothing at all.
  TPlpFilter h;
  h.Flt->SetCanSave(false);
  EXPECT_FALSE(RestoreFilterConfig(h.Flt, list.get()));
  EXPECT_FALSE(SaveConfigAt(h.Flt, 0, list.get()));
}

TEST_F(FltConfigTest, RenameAndDelete) {
  amb::test::ScriptedPrompter prompter;
  auto list = NewList();
  TPlpFilter f;
  RestoreFilterConfig(f.Flt, list.get());
  for (const char* name : {"Январь", "Склад", "Третья"}) {
    f.Store(QString::fromUtf8(name));
    ASSERT_TRUE(SaveAs(f.Flt, list.get(), U(name)));
  }
  TIniFltItem* item = list->FindItem(QStringLiteral("plp_gridplp"));
  ASSERT_NE(item, nullptr);
  ToggleDefaultConfig(f.Flt, 2, list.get());

  // Renaming keeps the values under the new name.
  ASSERT_TRUE(RenameConfigAt(f.Flt, 0, U(" Февраль "), list.get()));
  EXPECT_EQ(item->GetConfigName(0), U("Февраль"));
  EXPECT_TRUE(SectionText(QStringLiteral("Plp_GridPlp")).contains(U("Февраль.FltPlace.TFltString.Value=Январь")));
  EXPECT_FALSE(SectionText(QStringLiteral("Plp_GridPlp")).join('\n').contains(U("Январь.")));
  // Another configuration's name (case ignored, as the file compares keys) is refused.
  prompter.Answer(IDOK);
  EXPECT_FALSE(RenameConfigAt(f.Flt, 0, U("склад"), list.get()));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Конфигурация \"склад\" уже существует.")});

  // Deleting the current configuration moves to the one before; a default after the deleted
  // one loses its mark.
  f.Flt->ConfigIndex = 1;
  ASSERT_TRUE(DeleteConfigAt(f.Flt, 1, list.get()));
  EXPECT_EQ(f.Flt->ConfigIndex, 0);
  EXPECT_EQ(item->ConfigCount(), 2);
  EXPECT_EQ(item->GetConfigName(1), U("Третья"));
  EXPECT_EQ(item->DefaultIndex(), -1);
  EXPECT_FALSE(SectionText(QStringLiteral("Plp_GridPlp")).join('\n').contains(U("Склад.")));
  // The first one: the index stays on a configuration while some remain.
  ASSERT_TRUE(DeleteConfigAt(f.Flt, 0, list.get()));
  EXPECT_EQ(f.Flt->ConfigIndex, 0);
  EXPECT_EQ(item->GetConfigName(0), U("Третья"));
  EXPECT_FALSE(DeleteConfigAt(f.Flt, 3, list.get()));
  // The last one leaves no section, and a file without sections goes with the store.
  ASSERT_TRUE(DeleteConfigAt(f.Flt, 0, list.get()));
  EXPECT_EQ(f.Flt->ConfigIndex, -1);
  EXPECT_TRUE(SectionText(QStringLiteral("Plp_GridPlp")).isEmpty());
  list.reset();
  EXPECT_FALSE(QFile::exists(FileName));
}

// Names the file could not keep are refused with a message and the name is asked again; an
// existing name asks whether to replace it.
TEST_F(FltConfigTest, NamesAreCheckedBeforeSaving) {
  const char* const bad[] = {"Итоги.2005", "А;Б", "a=b", "[x", "y]"};
  for (const char* name : bad) EXPECT_FALSE(IsValidConfigName(U(name))) << name;
  EXPECT_FALSE(IsValidConfigName(QStringLiteral(" ")));
  EXPECT_TRUE(IsValidConfigName(U("Склад №3 (ёлки)")));

  auto list = NewList();
  TPlpFilter f;
  RestoreFilterConfig(f.Flt, list.get());
  f.Store(QStringLiteral("1"));
  ASSERT_TRUE(SaveAs(f.Flt, list.get(), U("Склад")));
  for (const char* name : bad) {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    QString shownAgain;
    amb::test::onModal([&](QWidget* w) {
      auto* e = w->findChild<TAmbEditCustom*>(QStringLiteral("EValue"));
      amb::test::typeText(e, U(name));
      QTest::keyClick(e, Qt::Key_F2);
      // Asked again with the name typed last; cancelled.
      amb::test::onModal([&](QWidget* again) {
        shownAgain = again->findChild<TAmbEditCustom*>(QStringLiteral("EValue"))->text();
        QTest::keyClick(again, Qt::Key_F10);
      });
    });
    EXPECT_FALSE(SaveConfigAs(f.Flt, list.get())) << name;
    EXPECT_EQ(prompter.Texts(), QStringList{U("Название конфигурации не может содержать символы . ; = [ ]")}) << name;
    EXPECT_EQ(shownAgain, U(name)) << name;
  }
  EXPECT_EQ(list->FindItem(QStringLiteral("Plp_GridPlp"))->ConfigCount(), 1);

  // An existing name: No asks again, Yes replaces it.
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo().AnswerYes();
  f.Store(QStringLiteral("2"));
  amb::test::onModal([&](QWidget* w) {
    auto* e = w->findChild<TAmbEditCustom*>(QStringLiteral("EValue"));
    amb::test::typeText(e, U("СКЛАД"));
    QTest::keyClick(e, Qt::Key_F2);
    amb::test::onModal([&](QWidget* again) { QTest::keyClick(again, Qt::Key_F2); });
  });
  ASSERT_TRUE(SaveConfigAs(f.Flt, list.get()));
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Конфигурация \"Склад\" уже существует. Заменить?"),
                                           U("Конфигурация \"Склад\" уже существует. Заменить?")}));
  EXPECT_EQ(list->FindItem(QStringLiteral("Plp_GridPlp"))->ConfigCount(), 1);
  EXPECT_TRUE(SectionText(QStringLiteral("Plp_GridPlp")).contains(U("Склад.FltPlace.TFltString.Value=2")));
}

// The last state kept by itself in "Empty_" and the per-user switch that brings it back.
TEST_F(FltConfigTest, AutoSavedStateAndItsSwitch) {
  ASSERT_TRUE(OpenSettingsStore(Temp.path()));
  OpenUserSettingsFile();
  ASSERT_NE(UserSettingsFile(), nullptr);
  auto list = NewList();
  {
    TPlpFilter f;
    RestoreFilterConfig(f.Flt, list.get());
    f.Store(QStringLiteral("7"));
    ASSERT_TRUE(SaveEmptyConfig(f.Flt, list.get()));
    const QStringList text = SectionText(QStringLiteral("Empty_Plp_GridPlp"));
    ASSERT_EQ(text.size(), 14);
    EXPECT_EQ(text.first(), QStringLiteral("FltDateReg.TFltDate.Inverted=0"));
    EXPECT_EQ(text.at(12), QStringLiteral("FltPlace.TFltString.Value=7"));

    EXPECT_FALSE(ReadAutoSaveConfig(f.Flt, list.get()));
    WriteAutoSaveConfig(f.Flt, true, list.get());
    EXPECT_TRUE(UserSettingsFile()->ValueExists(QStringLiteral("Plp_GridPlp"), QStringLiteral("AutoSaveConfig")));
    EXPECT_TRUE(ReadAutoSaveConfig(f.Flt, list.get()));
  }
  TPlpFilter on;
  EXPECT_TRUE(RestoreFilterConfig(on.Flt, list.get()));
  EXPECT_EQ(on.Place->Value, QStringLiteral("7"));
  EXPECT_TRUE(on.Place->GetIsOn());
  // Without CanSave the state still comes back, but no configuration is read.
  TPlpFilter noSave;
  noSave.Flt->SetCanSave(false);
  EXPECT_FALSE(RestoreFilterConfig(noSave.Flt, list.get()));
  EXPECT_EQ(noSave.Place->Value, QStringLiteral("7"));

  // The switch equal to its default leaves no key.
  WriteAutoSaveConfig(on.Flt, false, list.get());
  EXPECT_FALSE(UserSettingsFile()->ValueExists(QStringLiteral("Plp_GridPlp"), QStringLiteral("AutoSaveConfig")));
  TPlpFilter off;
  RestoreFilterConfig(off.Flt, list.get());
  EXPECT_TRUE(off.Place->Value.isEmpty());
  FreeSettingsStore();
}

// A section as the file may hold it: a configuration without lines and one whose name has a
// dot are dropped, and a default that named one of them is no default.
TEST_F(FltConfigTest, LoadingDropsConfigurationsWithoutLines) {
  {
    TAmbIniFile ini(FileName);
    const QString s = QStringLiteral("Plp_GridPlp");
    ini.WriteString(s, QStringLiteral("Filter version"), QStringLiteral("01.01.2001"));
    ini.WriteString(s, QStringLiteral("Default Configuration"), QStringLiteral("1"));
    ini.WriteString(s, QStringLiteral("Configurations List"), U("Один;Пустая;Два.Три;Четыре"));
    ini.WriteString(s, U("Один.FltPlace.TFltString.Value"), QStringLiteral("1"));
    ini.WriteString(s, U("Два.Три.FltPlace.TFltString.Value"), QStringLiteral("23"));
    ini.WriteString(s, U("четыре.FltPlace.TFltString.Value"), QStringLiteral("4"));
  }
  auto list = NewList();
  TIniFltItem* item = list->FindOrAddItem(QStringLiteral("Plp_GridPlp"));
  item->LoadSection();
  EXPECT_TRUE(item->Loaded);
  EXPECT_EQ(item->Version, QStringLiteral("01.01.2001"));
  ASSERT_EQ(item->ConfigCount(), 2);
  EXPECT_EQ(item->GetConfigName(0), U("Один"));
  EXPECT_EQ(item->GetConfigName(1), U("Четыре"));
  EXPECT_EQ(item->DefaultIndex(), -1);
  EXPECT_EQ(item->ConfigLines(1), QStringList{QStringLiteral("FltPlace.TFltString.Value=4")});
  // A configuration that lacks some of a field's lines restores what it has and says so.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TPlpFilter f;
  list->FindOrAddItem(QStringLiteral("Plp_GridPlp"))->Loaded = true;
  ASSERT_TRUE(ApplyConfigAt(f.Flt, 1, list.get()));
  EXPECT_EQ(f.Place->Value, QStringLiteral("4"));
  EXPECT_FALSE(item->IsBroken(1));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Конфигурационный файл: ") + FileName +
                                          U("\r\nСекция: Plp_GridPlp\r\nПоля восстановленные частично: \r\n"
                                            "Склад\r\nЖелательно перезаписать данную конфигурацию")});
  EXPECT_EQ(list->FindItem(QString()), nullptr);
  EXPECT_EQ(list->FindItem(QStringLiteral("_")), nullptr);
}

// A file that cannot be written is said once and never written.
TEST_F(FltConfigTest, UnwritableFileIsReportedOnce) {
  QFile blocker(Temp.path() + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  FileName = blocker.fileName() + QStringLiteral("/prog.flt");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  auto list = NewList();
  TPlpFilter f;
  EXPECT_TRUE(RestoreFilterConfig(f.Flt, list.get()));
  EXPECT_FALSE(list->Writable());
  EXPECT_FALSE(SaveEmptyConfig(f.Flt, list.get()));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Запись конфигурации фильтров невозможна.\r\nВыберите другой носитель")});
}

// What the file keeps comes back whole in the next session: a name and a value in quotes, a
// selection of 300 codes (longer than the old 2047-character read) and a bound above 2^31; the
// restored filter keeps the same rows on the cluster.
TEST_F(FltConfigTest, QuotesLongValuesAndBigBoundsSurviveANewSession) {
  amb::pg::PgConnection db(amb::test::TestDatabase::Instance().ConnInfo());
  db.Exec(U("DROP TABLE IF EXISTS cfg_t; CREATE TABLE cfg_t (id INT, place VARCHAR(40), code VARCHAR(10), k BIGINT);"
            "INSERT INTO cfg_t VALUES (1, '\"Ромашка\"', '1000150', 3000000000), (2, 'Ромашка', '1000150', 3000000000),"
            " (3, '\"Ромашка\"', '999', 3000000000), (4, '\"Ромашка\"', '1000299', 2999999999),"
            " (5, '\"Ромашка\"', '1000299', 3000000001);"));
  auto ids = [&](const QString& Where) {
    return db.Scalar(QStringLiteral("SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '') FROM cfg_t t WHERE ") +
                     Where);
  };
  struct TCfgFilter : TPlpFilter {
    TCfgFilter() {
      Codes = dynamic_cast<TFltString*>(CreateFltField(QStringLiteral("TFltString"), Flt, nullptr,
                                                       QStringLiteral("code"), QStringLiteral("t"), U("Коды"),
                                                       QStringLiteral("FltCodes"), 2));
      Key = dynamic_cast<TFltInteger*>(CreateFltField(QStringLiteral("TFltInteger"), Flt, nullptr, QStringLiteral("k"),
                                                      QStringLiteral("t"), U("Ключ"), QStringLiteral("FltKey"), 3));
    }
    TFltString* Codes;
    TFltInteger* Key;
  };
  QStringList codes;
  for (int i = 0; i < 300; ++i) codes << QString::number(1000000 + i);
  const QString name = U("\"Склад\"");
  QString where;
  {
    auto list = NewList();
    TCfgFilter f;
    RestoreFilterConfig(f.Flt, list.get());
    f.Store(U("\"Ромашка\""));
    f.Codes->SetValueText(0, codes.join(QLatin1Char(',')));
    f.Key->SetValueText(0, U("от 3000000000"));
    where = f.Flt->GetSqlWhere();
    EXPECT_EQ(ids(where), QStringLiteral("1,5"));
    ASSERT_TRUE(SaveAs(f.Flt, list.get(), name));
    ASSERT_TRUE(ToggleDefaultConfig(f.Flt, 0, list.get()));
  }
  amb::test::ScriptedPrompter prompter;  // no message may come
  auto list = NewList();
  TCfgFilter f;
  ASSERT_TRUE(RestoreFilterConfig(f.Flt, list.get()));
  TIniFltItem* item = list->FindItem(QStringLiteral("Plp_GridPlp"));
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->ConfigCount(), 1);
  EXPECT_EQ(item->GetConfigName(0), name);
  EXPECT_FALSE(item->IsBroken(0));
  EXPECT_EQ(f.Place->Value, U("\"Ромашка\""));
  EXPECT_EQ(f.Codes->Value.size(), codes.join(QLatin1Char(',')).size());
  EXPECT_EQ(f.Key->MinValue(), 3000000000.0);
  EXPECT_EQ(f.Flt->GetSqlWhere(), where);
  EXPECT_EQ(ids(f.Flt->GetSqlWhere()), QStringLiteral("1,5"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST(FltConfigHooks, ListWindowsRestoreThroughTheHook) {
  InstallFltConfigHooks();
  ASSERT_TRUE(bool(ListFilterHooks::RestoreFilterConfig));
  TCustomDBFlt plain;
  EXPECT_FALSE(ListFilterHooks::RestoreFilterConfig(&plain));
  TDBFlt flt;
  flt.SetCanSave(false);
  EXPECT_FALSE(ListFilterHooks::RestoreFilterConfig(&flt));
  ListFilterHooks::RestoreFilterConfig = nullptr;
}

#include "FltConfig_test.moc"
