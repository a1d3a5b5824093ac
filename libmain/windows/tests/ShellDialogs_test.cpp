// The small dialogs of the shell: the check list over a query, list dumps, the legend and the
// about box.
#include "AboutBox.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "FormLegend.h"
#include "GridToolsTestSupport.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SelLstForm.h"
#include "TestDatabase.h"
#include "TextCodec.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using gridtools::TSettingsFiles;

namespace {

// The first name is the key column, whose values make up the selection string; the second is the
// column shown in the list. So a selection reads 3,9 while the items read Три and Девять.
const TLstTempl kTemplate{QStringLiteral("Code"), QStringLiteral("Name")};

// Three SQL lines: source, condition and order, of which only the direction varies. The rows come
// from a VALUES list, so the tests need a connection but no table. The condition drops 12, so
// every list has two rows: Три, Девять with ASC, the reverse with DESC.
QStringList Query(const char* Order) {
  return {QStringLiteral("SELECT Code, Name FROM (VALUES (3, 'Три'), (9, 'Девять'), (12, 'Двенадцать')) AS v(Code, Name)"),
          QStringLiteral("WHERE Code IN (3, 9)"), QStringLiteral("ORDER BY Code ") + QLatin1String(Order)};
}

// The query behind the check list runs on the current database, so it is opened before each test
// and freed after it. The prompter hooks go in at the same point, before a form can show a
// message.
class ShellDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  // Being a member, it is built before SetUp and outlives TearDown. HideSwitchIsRemembered reads
  // the stored switch back through its User part.
  TSettingsFiles Settings;
};

// Column 0 carries both the tick and the name, so the result is names in display order, not keys.
QStringList Checked(QTreeWidget* View) {
  QStringList out;
  for (int i = 0; i < View->topLevelItemCount(); ++i)
    if (View->topLevelItem(i)->checkState(0) == Qt::Checked) out << View->topLevelItem(i)->text(0);
  return out;
}

}  // namespace

// Keys 5, 3 and 9 over rows 3 and 9: both rows come ticked; confirmed unchanged, the selection
// holds the rows' keys (5 is dropped), ascending unless the caller keeps the list order.
TEST_F(ShellDialogsTest, SelectionKeepsTheKeysOfTickedRows) {
  struct Row {
    const char* Case;
    const char* Order;
    bool Sort;
    const char* Result;
  };
  // DESC lists 9 before 3. With Sort the result is put in ascending order, 3,9; without it the
  // keys follow the list, 9,3. In the last row both orders agree.
  const Row rows[] = {{"sorted", "DESC", true, "3,9"}, {"list order", "DESC", false, "9,3"}, {"ascending", "ASC", true, "3,9"}};
  // Lives outside the loop so that one picture is enough; after a failed grab it stays false and
  // the next row tries again.
  bool grabbed = false;
  for (const Row& row : rows) {
    // Goes in as the keys to tick and comes back as the keys of the ticked rows, so each row needs
    // a fresh copy.
    QString selected = QStringLiteral("5,3,9");
    QStringList checkedByOnCheck;
    // Registered before SelectListFromSqlEx, because that call shows the dialog and waits for it.
    // The click on BtnOk at the end of the handler confirms the form and lets the call return.
    amb::test::onModal([&](QWidget* window) {
      auto* form = qobject_cast<TSelLstForm*>(window);
      ASSERT_TRUE(form) << row.Case;
      EXPECT_EQ(form->LView->topLevelItemCount(), 2) << row.Case;
      EXPECT_EQ(Checked(form->LView).size(), 2) << row.Case;
      EXPECT_TRUE(form->nFind->isEnabled());
      EXPECT_TRUE(form->nUtil->isEnabled());
      EXPECT_EQ(form->BtnOk->text(), QStringLiteral("Выбрать"));
      if (!grabbed) grabbed = amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/selection-list.png"));
      form->BtnOk->click();
    });
    // Gets the query standing on a row, so the name can be read from its field. Key 5 has no row
    // and gives no call: two names are expected, not three.
    const auto onCheck = [&](TAmbQuery& Q) { checkedByOnCheck << Q.FieldByName(QStringLiteral("Name"))->AsString(); };
    EXPECT_TRUE(SelectListFromSqlEx(true, kTemplate, selected, row.Sort, onCheck, Query(row.Order),
                                    QStringLiteral("Коды")))
        << row.Case;
    EXPECT_EQ(selected, QString::fromLatin1(row.Result)) << row.Case;
    EXPECT_EQ(checkedByOnCheck.size(), 2) << row.Case;
  }
}

// Hiding the unticked with nothing ticked lists nothing and counts the rows; unticking and
// ticking all, finding, and the dump with marks.
TEST_F(ShellDialogsTest, HideFindAndDump) {
  amb::test::ScriptedPrompter prompter;
  TSelLstForm form;
  form.SetSubType(QStringLiteral("Коды"));
  form.Template = kTemplate;
  form.setWindowTitle(QStringLiteral("Коды"));
  form.Query->SQL().Assign(Query("ASC"));
  // Set after SetSubType, which loads the switch stored for the sub-type and would replace a value
  // given earlier. It has to be in place before SetSelected too, as the list is examined right
  // after that call.
  form.HideUnchecked = true;
  form.SetSelected(QStringLiteral("x,1"));  // malformed: nothing selected
  EXPECT_EQ(form.LView->topLevelItemCount(), 0);
  EXPECT_FALSE(form.lWarn->isHidden());
  EXPECT_EQ(form.lWarn->text(), QStringLiteral("Внимание! Скрыто позиций: 2"));
  // The click flips the switch, here from true to false, and fills the list again, so both rows
  // appear and the warning goes.
  form.nHideClick();
  EXPECT_FALSE(form.HideUnchecked);
  ASSERT_EQ(form.LView->topLevelItemCount(), 2);
  EXPECT_TRUE(form.lWarn->isHidden());
  form.nSetClick();
  EXPECT_EQ(Checked(form.LView).size(), 2);
  // "Печать выделенного фрагмента" is offered while an item is ticked.
  const auto printSelectedOffered = [&form] {
    // The item is read while the menu is up. QMenu::popup returns at once, unlike exec, so the
    // test can look at the state and close the menu itself.
    form.nAVKPrint->popup(QPoint());
    const bool enabled = form.nPrintSelected->isEnabled();
    form.nAVKPrint->close();
    return enabled;
  };
  EXPECT_TRUE(printSelectedOffered());
  form.nResetClick();
  EXPECT_TRUE(Checked(form.LView).isEmpty());
  EXPECT_FALSE(printSelectedOffered());
  // With ASC item 1 is Девять. The tick is set on the item directly, so the print item has to
  // follow the view and not only the two menu clicks. The dumps below rely on this tick.
  form.LView->topLevelItem(1)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(printSelectedOffered());

  form.FindText = QStringLiteral("дев");
  // True starts a new search, false goes on from the current item. The search ignores case, so дев
  // finds Девять; that is the last row, so going on finds nothing and shows the message.
  EXPECT_TRUE(form.FindItem(true));
  EXPECT_EQ(form.LView->currentItem()->text(0), QStringLiteral("Девять"));
  // The reply is queued before the search that will ask for it.
  prompter.Answer(IDOK);
  EXPECT_FALSE(form.FindItem(false));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Искомая строка 'дев' не найдена")});

  // The dump is title, blank line, heading, blank line, then a line per item. The mark takes seven
  // characters: Выбран and a space in the heading, да padded on both sides for a ticked row, seven
  // spaces for an unticked one.
  const QStringList lines = ListViewTextLines(form.LView, true, QStringLiteral("Коды"));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("      Коды"), QString(), QStringLiteral("Выбран Название"), QString(),
                                QStringLiteral("       Три"), QStringLiteral("  да   Девять")}));
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("codes.txt"));
  // Stands in for the file dialog and answers with a path in the temporary directory.
  ChooseListTextFile = [&](QWidget*) { return name; };
  SaveListViewToText(form.LView, true, QStringLiteral("Коды"));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file is Windows-1251 text with CRLF line ends. Indexes 2 and 5 are the heading and the
  // ticked row, as in the list above; value() gives an empty string when a line is absent, so a
  // short file fails the comparison and does not stop the run.
  const QStringList written = TTextCodec::Win1251().Decode(file.readAll()).split(QStringLiteral("\r\n"));
  EXPECT_EQ(written.value(2), QStringLiteral("Выбран Название"));
  EXPECT_EQ(written.value(5), QStringLiteral("  да   Девять"));
  // An empty title still takes its line, so the heading stays at index 2; without marks it starts
  // with the name column.
  EXPECT_EQ(ListViewTextLines(form.LView, false, QString()).value(2), QStringLiteral("Название"));
  // The hook is global and holds a reference to the local name, so it must be cleared before the
  // test returns.
  ChooseListTextFile = nullptr;
}

// The hide switch is kept per sub-type, and only while it is on.
TEST_F(ShellDialogsTest, HideSwitchIsRemembered) {
  {
    TSelLstForm form;
    form.SetSubType(QStringLiteral("A"));
    EXPECT_FALSE(form.HideUnchecked);
    // The block ends the form's life before the settings are read, so the switch has been written
    // by then.
    form.HideUnchecked = true;
  }
  // The section name ends in the sub-type, which is what keeps the switches of different lists
  // apart.
  EXPECT_TRUE(Settings.User->ReadBool(QStringLiteral("SelLstForm_A"), QStringLiteral("Hide"), false));
  TSelLstForm form;
  form.SetSubType(QStringLiteral("A"));
  EXPECT_TRUE(form.HideUnchecked);
  EXPECT_TRUE(form.nHide->isChecked());
  form.HideUnchecked = false;
}

// The legend stops at the first entry without text; a line break makes a label taller.
TEST(ShellDialogs, LegendShowsTheEntriesUpToTheFirstEmptyOne) {
  struct Row {
    const char* Case;
    QList<TLegendRecord> Entries;
    int Labels;
  };
  // In the first row the middle entry has no text, so the third is not reached although it has
  // one: one label, not two.
  const Row rows[] = {
      {"second empty", {{QStringLiteral("Оплачено"), fsBold, Qt::yellow, Qt::black}, {}, {QStringLiteral("Не видно"), 0, {}, {}}}, 1},
      {"two lines", {{QStringLiteral("Новый\nдокумент"), 0, Qt::green, {}}, {QStringLiteral("Удалён"), fsItalic, {}, Qt::red}}, 2},
      {"none", {}, 0},
  };
  for (const Row& row : rows) {
    TFormLegend form;
    form.SetEntries(row.Entries);
    ASSERT_EQ(form.Labels().size(), row.Labels) << row.Case;
    if (row.Labels > 0) {
      EXPECT_EQ(form.Labels().first()->geometry().top(), 4) << row.Case;
      // QRect::bottom() is the last row inside the rectangle, hence the 1; the 12 is the margin
      // below. A last label at top 4 with height 20 would have bottom() 23 and give a panel of 36.
      EXPECT_EQ(form.Panel1->height(), form.Labels().last()->geometry().bottom() + 1 + 12) << row.Case;
    }
    if (row.Labels == 2) {
      EXPECT_EQ(form.Labels().first()->height(), 46) << row.Case;
    }
    if (row.Labels == 1) {
      EXPECT_TRUE(form.Labels().first()->font().bold()) << row.Case;
    }
    // Holds for the empty legend as well: the form is 28 higher than its panel whether or not
    // there are labels.
    EXPECT_EQ(form.height(), form.Panel1->height() + 28) << row.Case;
  }
}

// The memory figures come from the system's own table; the box names the system, not Windows.
TEST(ShellDialogs, AboutBoxMemory) {
  struct Row {
    const char* Text;
    bool Ok;
    qint64 Total;
    int Load;
  };
  // The load is the share of the total that is not available: (16000000 - 4000000) / 16000000 is
  // 75 percent. MemFree plays no part; counting it would give over 99. Without MemTotal the parse
  // fails.
  const Row rows[] = {
      {"MemTotal:       16000000 kB\nMemFree:  1000 kB\nMemAvailable:    4000000 kB\n", true, 16000000, 75},
      {"MemTotal: 1000 kB\nMemAvailable: 1000 kB\n", true, 1000, 0},
      {"MemFree: 10 kB\n", false, 0, 0},
  };
  for (const Row& row : rows) {
    qint64 total = 0;
    int load = 0;
    EXPECT_EQ(ParseMemInfo(QByteArray(row.Text), total, load), row.Ok) << row.Text;
    // The figures are compared only after a successful parse, so the zeros of the last row are
    // placeholders.
    if (row.Ok) {
      EXPECT_EQ(total, row.Total) << row.Text;
      EXPECT_EQ(load, row.Load) << row.Text;
    }
  }
  // A global that the box turns into its mail link, so it is set before the box is made and
  // cleared at the end.
  AboutSupportMail = QStringLiteral("support@example.org");
  TAboutBox box;
  box.show();
  QApplication::processEvents();
  EXPECT_EQ(box.lMem->text(), QStringLiteral("Физическая память, доступная системе:"));
  // The real figures depend on the machine, so only the units are checked.
  EXPECT_TRUE(box.lPhysMem->text().endsWith(QStringLiteral(" KB")));
  EXPECT_TRUE(box.lUsePerc->text().endsWith(QLatin1Char('%')));
  EXPECT_TRUE(box.lMail->text().contains(QStringLiteral("mailto:support@example.org?Subject=АРМ '")));
  amb::test::grabPng(&box, amb::test::screensFolder() + QStringLiteral("/about-box.png"));
  AboutSupportMail.clear();
}

// A workstation registered in the settings table shows its registration in the about box.
TEST_F(ShellDialogsTest, AboutBoxShowsTheWorkstationsRegistration) {
  QTemporaryDir dir;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  // Configuration files are looked up under this directory by convention, so it is redirected
  // before the settings store is opened and put back once the store is freed.
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  SetSettingsFileBaseName(QStringLiteral("paydoc"));
  ASSERT_TRUE(OpenSettingsStore());
  {
    // The store is open but not yet attached to a database, so there is no registration to show.
    TAboutBox box;
    box.show();
    QApplication::processEvents();
    EXPECT_TRUE(box.LId->isHidden());
  }
  // The store needs the database name before Attach, which connects it to the settings table
  // there. A new box is then made, as the first was built without a registration.
  SettingsStore()->SetDatabaseName(CurrentDatabaseName());
  SettingsStore()->Attach();
  ASSERT_TRUE(SettingsStore()->IsAttached());
  {
    TAboutBox box;
    box.show();
    QApplication::processEvents();
    EXPECT_FALSE(box.LId->isHidden());
    EXPECT_TRUE(box.LId->text().startsWith(QStringLiteral("Id: "))) << box.LId->text().toStdString();
    // The prefix with its space is four characters, so a longer text means that an id follows it.
    EXPECT_GT(box.LId->text().size(), 4);
  }
  // The store goes first, while the file name and directory it was opened with are still in force.
  FreeSettingsStore();
  SetSettingsFileBaseName(QString());
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A long program name is broken after the last break character that fits, else one character
// short of the width.
TEST(ShellDialogs, AboutBoxBreaksALongName) {
  // In a fixed-width font ten Ж are as wide as any ten letters, so the expected breaks can be
  // counted in characters.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(14);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ"));  // ten characters
  struct Row {
    const char* Name;
    QStringList Lines;
  };
  // Платежные документы breaks at the space, which is dropped. Склад-2/учёт has two break
  // characters within ten; the later one, the slash, wins and stays on the first line. The last
  // name has none, so nine of its thirteen letters come first and four follow.
  const Row rows[] = {
      {"Касса", {QStringLiteral("Касса")}},
      {"Платежные документы", {QStringLiteral("Платежные"), QStringLiteral("документы")}},
      {"Склад-2/учёт", {QStringLiteral("Склад-2/"), QStringLiteral("учёт")}},
      {"АБВГДЕЖЗИКЛМН", {QStringLiteral("АБВГДЕЖЗИ"), QStringLiteral("КЛМН")}},
  };
  for (const Row& row : rows) EXPECT_EQ(BreakNameLines(QString::fromUtf8(row.Name), metrics, width), row.Lines) << row.Name;
}

// "Поиск ..." takes the text and the options of the find dialog; "Повтор" goes on below.
TEST_F(ShellDialogsTest, FindDialogOptions) {
  struct Row {
    const char* Case;
    const char* Text;
    bool MatchCase, WholeWord;
    const char* Found;  // null: the not-found message
  };
  // ТРИ differs from Три only in case, so it fails once case counts. Дев is only the start of
  // Девять and fails as a whole word, while вят is found inside it.
  const Row rows[] = {
      {"any case", "ТРИ", false, false, "Три"},
      {"match case", "ТРИ", true, false, nullptr},
      {"whole word", "Дев", false, true, nullptr},
      {"part of a word", "вят", false, false, "Девять"},
  };
  for (const Row& row : rows) {
    amb::test::ScriptedPrompter prompter;
    // A reply is queued only where the message is expected.
    if (!row.Found) prompter.Answer(IDOK);
    TSelLstForm form;
    form.Template = kTemplate;
    form.Query->SQL().Assign(Query("ASC"));
    form.SetSelected(QString());
    const auto saved = TSelLstForm::AskFindText;
    // Replaces the find dialog and returns true as if it had been confirmed. It is static and
    // refers to the loop's row, so the saved one is put back right after the trigger.
    TSelLstForm::AskFindText = [&](QWidget*, QString& Text, bool& MatchCase, bool& WholeWord) {
      Text = QString::fromUtf8(row.Text);
      MatchCase = row.MatchCase;
      WholeWord = row.WholeWord;
      return true;
    };
    form.nFindOne->trigger();
    TSelLstForm::AskFindText = saved;
    if (row.Found) {
      ASSERT_TRUE(form.LView->currentItem()) << row.Case;
      EXPECT_EQ(form.LView->currentItem()->text(0), QString::fromUtf8(row.Found)) << row.Case;
    } else {
      EXPECT_EQ(prompter.Texts().size(), 1) << row.Case;
    }
  }
}

// A view prints as a grid of its columns: every item, or the ticked ones only (and then only
// when one is ticked).
TEST(ShellDialogs, ListViewPrintsAsAGrid) {
  QTreeWidget view;
  view.setHeaderLabels({QStringLiteral("Название"), QStringLiteral("Код")});
  for (const auto& [name, code, ticked] : {std::tuple{"Три", "3", true}, std::tuple{"Девять", "9", false}}) {
    auto* it = new QTreeWidgetItem(&view, {QString::fromUtf8(name), QString::fromUtf8(code)});
    it->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
  }
  struct Printed {
    QString Title;
    QStringList Labels;
    QStringList Rows;
  };
  QList<Printed> printed;
  const auto saved = GridWindowHooks::PrintGrid;
  // Takes the place of printing. Title, labels and rows are copied out while the call runs, so
  // nothing here depends on how long the window or its data set lives.
  GridWindowHooks::PrintGrid = [&](TGridCustomDataSet* Window, const TGridPrintRequest& Request) {
    Printed p{Request.Title, {}, {}};
    TDataSet* ds = Window->DataSource->DataSet();
    // Fields are named by column position, f0 and f1, and the heading goes into the display label,
    // so a heading need not be a valid field name.
    for (int i = 0; i < ds->FieldCount(); ++i) p.Labels << ds->Fields(i)->FieldName() + QLatin1Char('=') + ds->Fields(i)->DisplayLabel();
    for (ds->First(); !ds->Eof(); ds->Next()) p.Rows << ds->Fields(0)->AsString() + QLatin1Char('|') + ds->Fields(1)->AsString();
    printed << p;
  };
  PrintAllListItems(&view, QStringLiteral("Коды"), nullptr);
  PrintCheckedListItems(&view, QStringLiteral("Выбранные"), nullptr);
  // Takes away the only tick, so the next call must print nothing: three calls, two entries.
  view.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  PrintCheckedListItems(&view, QStringLiteral("Ничего"), nullptr);
  GridWindowHooks::PrintGrid = saved;
  ASSERT_EQ(printed.size(), 2);
  EXPECT_EQ(printed[0].Title, QStringLiteral("Коды"));
  EXPECT_EQ(printed[0].Labels, (QStringList{QStringLiteral("f0=Название"), QStringLiteral("f1=Код")}));
  EXPECT_EQ(printed[0].Rows, (QStringList{QStringLiteral("Три|3"), QStringLiteral("Девять|9")}));
  EXPECT_EQ(printed[1].Title, QStringLiteral("Выбранные"));
  EXPECT_EQ(printed[1].Rows, QStringList{QStringLiteral("Три|3")});
}
