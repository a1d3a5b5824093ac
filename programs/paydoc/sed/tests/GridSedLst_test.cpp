// The query documents' list driven as a user drives it: the bulk receiver, КБК and ОКАТО
// replacements skip documents already sent; a notice needs a budget; the requisites dialog
// starts the numbering anew for a new date.
#include "AmbDBGrid.h"
#include "GridSedLst.h"
#include "SedBooksFixture.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QSpinBox>

using sedtest::U;

namespace {

// Adds a second day, of Kind 1, to the base fixture's data and drives the list window over it.
// Callbacks set on the window take the place of its choosers, and the scripted prompter answers
// its questions. Results are read back through the fixture's own connection, so they show what
// reached the table and not what the grid displays.
class GridSedLstDb : public sedtest::SedBooksDb {
protected:
  // The base set-up has to run first: it creates Admin, and its TRUNCATE would wipe these rows.
  // Documents 20 and 22 are unsent, 21 has a DateSend, and 23 differs by IsDeb 2.
  void SetUp() override {
    SedBooksDb::SetUp();
    Admin->Exec(QStringLiteral("INSERT INTO AmbSedHdr (ID, Kind, DateReg) VALUES (2, 1, '2024-03-20');"
                               "INSERT INTO AmbSedLst (ID, HdrCode, ImpCode, IsDeb, RecCode, NUM_PP, KBK, OKATO, DateSend) VALUES"
                               " (20, 2, gen_random_uuid(), 1, 1, '1', 'k', 'o', NULL), (21, 2, gen_random_uuid(), 1, 1, '2', 'k', 'o', '2024-03-21'),"
                               " (22, 2, gen_random_uuid(), 1, 1, '3', 'k', 'o', NULL), (23, 2, gen_random_uuid(), 2, 1, '4', 'k', 'o', NULL)"));
  }
  // A NULL in any joined column makes that row's text NULL, and string_agg drops it, so the seed
  // fills all of them.
  QString Docs() { return One(QStringLiteral("SELECT string_agg(ID || ':' || RecCode || ':' || KBK || ':' || OKATO, ',' ORDER BY ID) FROM AmbSedLst WHERE HdrCode = 2")); }
};

TEST_F(GridSedLstDb, ReplacementsSkipSentDocuments) {
  TGridSedLst w;
  w.SetDay(2, 1);
  w.show();
  QApplication::processEvents();
  // Four documents are seeded; 23 stays out of the list.
  ASSERT_EQ(w.GetRecordCount(), 3);
  w.ChooseFirm = [](int& Code) {
    Code = 3;
    return true;
  };
  w.ChooseKbk = [](QString& Kbk) {
    Kbk = QStringLiteral("18210102010011000110");
    return true;
  };
  w.AskOkato = [](QString& Okato) {
    Okato = QStringLiteral("45300");
    return true;
  };
  // Nothing marked: nothing asked.
  w.ReplaceClick(0);
  EXPECT_TRUE(Script.Asked().isEmpty());
  w.DataGrid()->MarkAll();
  struct TCase {
    int Kind;
    const char* Question;
    const char* Done;
  };
  // The question counts the marked rows, so it says 3 although the sent 21 is then skipped.
  const TCase cases[] = {{0, "Выделено записей: 3 Заменить получателя?", "Получатели изменены"},
                         {1, "Выделено записей: 3 Заменить КБК?", "КБК изменены"},
                         {2, "Выделено записей: 3 Заменить ОКАТО?", "ОКАТО изменены"}};
  for (const TCase& c : cases) {
    Script.Clear();
    Script.AnswerYes().Answer(IDOK);
    w.DataGrid()->MarkAll();
    w.ReplaceClick(c.Kind);
    EXPECT_EQ(Script.Texts(), (QStringList{U(c.Question), U(c.Done)})) << c.Kind;
  }
  EXPECT_EQ(Docs(), QStringLiteral("20:3:18210102010011000110:45300,21:1:k:o,22:3:18210102010011000110:45300,23:1:k:o"));
  // Only the sent one marked.
  Script.Clear();
  Script.AnswerYes().Answer(IDOK);
  // Marks left by the loop would raise the count above 1. Locate comes before GetBookmark because
  // the bookmark is that of the current row.
  w.DataGrid()->SelectedRows().Clear();
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("ID"), Variant(21), TLocateOptions(0)));
  w.DataGrid()->SelectedRows().Insert(w.GetDataSet()->GetBookmark());
  w.ReplaceClick(2);
  EXPECT_EQ(Script.Texts(), (QStringList{U("Выделено записей: 1 Заменить ОКАТО?"), U("Нечего изменять")}));
  // Without a current budget no notice is made.
  Script.Clear();
  Script.Answer(IDOK);
  bool edited = false;
  // The flag staying false proves that the budget is checked before the requisites are asked for.
  w.EditNotice = [&edited](TNoticeSettings&) { return edited = true; };
  w.BtnUvedClick();
  EXPECT_EQ(Script.Texts(), QStringList{U("Не определен бюджет!")});
  EXPECT_FALSE(edited);
}

TEST_F(GridSedLstDb, RequisitesDialogResetsTheNumberForANewDate) {
  TFormFoUvedSed form;
  TNoticeSettings s;
  s.Num = 9;
  s.RegDate = TDateTime::EncodeDate(2024, 3, 1);
  form.SetSettings(s);
  // Loading settings sets a date too, yet must keep the 9; only the later change of date restarts
  // at 1.
  EXPECT_EQ(form.ENum->value(), 9);
  form.ERegDate->setDate(QDate(2024, 3, 2));
  EXPECT_EQ(form.ENum->value(), 1);
  EXPECT_EQ(form.Settings().RegDate.ToDate(), QDate(2024, 3, 2));
  EXPECT_GE(form.minimumHeight(), 376);
}

}  // namespace
