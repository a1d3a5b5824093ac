// The ready-made filter fields over the entries.
#include "DBFlt.h"
#include "EntryPagesFixture.h"
#include "FltNumeric.h"
#include "PrvFilters.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableIds.h"

using entrytest::U;

namespace {

// Checks the ready-made filter fields by the SQL they build and by their titles, keys and
// switches. Each test adds fields to its own TDBFlt, sets values as a user would and reads the
// condition back; the account filter and the author list are also tried on rows that Admin
// inserts. The author list depends on a second field, the date filter linked to it, and on the
// current chart.
class PrvFiltersTest : public entrytest::EntryPagesTest {};

TEST_F(PrvFiltersTest, UserFieldIsLockedOnTheLoginWithoutTheRight) {
  for (bool others : {false, true}) {
    // The right is set before the field is made, and a new TDBFlt is used on each pass, so the
    // field starts from the right under test.
    EnsureBuhRights().OtherUsers = others;
    TDBFlt flt;
    TFltPrvShuser* f = AddPrvUserFilter(&flt, QStringLiteral("Shuser"));
    EXPECT_EQ(f->Title, U("Пользователь"));
    EXPECT_EQ(f->objectName(), QStringLiteral("FltPrvShuser"));
    EXPECT_EQ(f->Value, CurrentLoginName());
    EXPECT_EQ(f->GetIsOn(), !others) << others;
    EXPECT_EQ(f->UsrReadOnly, !others) << others;
    if (!others) {
      // Both sides are in upper case, so the login matches whatever case the entry was stored in.
      EXPECT_TRUE(f->GetSql().contains(QStringLiteral("(UPPER(Shuser)=") + SqlStrLiteral(CurrentLoginName().toUpper()) + QLatin1Char(')')))
          << f->GetSql().toStdString();
    }
  }
  // Drops the rights object changed above, so the changed right does not reach later tests.
  FreeBuhRights();
}

TEST_F(PrvFiltersTest, SourceFieldComparesTheLowerCaseIds) {
  TDBFlt flt;
  TFltPrvTableId* f = AddPrvTableIdFilter(&flt, QStringLiteral("Table_Id"));
  // Finds an item's code by its caption, since its place depends on the registry; -1 means no such
  // caption.
  auto codeOf = [&](const QString& Caption) {
    for (int i = 0; i < f->GetItemCount(); ++i)
      if (f->GetItemTitle(i) == Caption) return f->GetItem(i).Code;
    return -1;
  };
  const int none = codeOf(U("Без документа"));
  ASSERT_GE(none, 0);
  f->SetItemChecked(none, true);
  EXPECT_EQ(f->BuildSql(), QStringLiteral("Table_Id=''"));
  ASSERT_GE(Section->TableIdCount(), 2);
  // Takes the first registered source other than the one for no document. The number serves both
  // as item code and as index into Section->TableIds.
  const int other = none == 0 ? 1 : 0;
  f->SetItemChecked(other, true);
  const QString id = Section->TableIds(other)->TableId.toLower();
  // One checked item gave an equality, two give an IN list. Either order is accepted, since only
  // the lower-case ids matter.
  const QString sql = f->BuildSql();
  EXPECT_TRUE(sql == QStringLiteral("Table_Id IN ('','") + id + QStringLiteral("')") ||
              sql == QStringLiteral("Table_Id IN ('") + id + QStringLiteral("','')"))
      << sql.toStdString();
  f->SetItemChecked(none, false);
  f->SetItemChecked(other, false);
  // With nothing checked the condition is empty, so the field does not restrict the entries at
  // all.
  EXPECT_EQ(f->BuildSql(), QString());
}

TEST_F(PrvFiltersTest, FixedTitlesKeysAndOptions) {
  TDBFlt flt;
  struct TCase {
    TFltField* Field;
    const char* Title;
    const char* Key;
  };
  // The order matters: the casts below take the number filter at index 3 and the account filter at
  // index 6.
  const TCase cases[] = {
      {AddPrvDateRegFilter(&flt, QStringLiteral("DateReg")), "Дата регистрации", "FltPrvDateReg"},
      {AddPrvDateDocFilter(&flt, QStringLiteral("DateDoc")), "Дата документа", "FltPrvDateDoc"},
      {AddPrvSumFilter(&flt, QStringLiteral("SumPrv")), "Сумма проводки", "FltPrvSum"},
      {AddPrvNumDocFilter(&flt, QStringLiteral("NumDoc")), "Номер документа", "FltPrvNumDoc"},
      {AddPrvCommFilter(&flt, QStringLiteral("Comm")), "Содержание операции", "FltPrvComm"},
      {AddPrvZhoFilter(&flt, QStringLiteral("ZhoCode")), "№ Ж/О", "FltPrvZho"},
      {AddAccountFilter(&flt, nullptr, -1, QStringLiteral("FltDeb"), U("Дебет"), QString(), QStringLiteral("Deb"), false), "Дебет", "FltDeb"},
      {AddCosguFilter(&flt, nullptr, QStringLiteral("FltCosgu"), QStringLiteral("DebCOSGU")), "КОСГУ", "FltCosgu"},
  };
  for (const TCase& c : cases) {
    EXPECT_TRUE(c.Field->Title.startsWith(U(c.Title))) << c.Key;
    EXPECT_EQ(c.Field->objectName(), QLatin1String(c.Key));
    EXPECT_FALSE(c.Field->GetIsOn()) << c.Key;
  }
  // Also proves that each helper adds exactly one field.
  EXPECT_EQ(flt.GetFieldCount(), int(std::size(cases)));
  // A typed pattern is a pattern; the number matches from its start.
  auto* num = static_cast<TFltString*>(cases[3].Field);
  // The star becomes % and the underscore stays a wildcard for one character, so "a_7*" gives
  // 'A_7%', which matches "AB7-1" but not "XAB7".
  num->Value = QStringLiteral("a_7*");
  EXPECT_TRUE(num->BuildSql().contains(QStringLiteral("UPPER(NumDoc) LIKE 'A_7%' ESCAPE '\\'"))) << num->BuildSql().toStdString();
  // An account typed with a star takes its sub-accounts.
  auto* acc = static_cast<TFltAccSelect*>(cases[6].Field);
  QChar comma(QLatin1Char(','));
  // The key is passed by reference, so the field can turn a typed comma into the dot that
  // separates the parts of an account.
  acc->KeyPress(comma);
  EXPECT_EQ(comma, QLatin1Char('.'));
  acc->SetValueWithText(acc->EmptyCode(), acc->MakeDisplayText(QStringLiteral("101*"), QString()));
  // 1011 begins with the same digits but is no sub-account of 101, so a plain prefix match would
  // wrongly take it.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Deb) VALUES ('P1','101'), ('P1','101.1'), ('P1','1011'), ('P1','201')"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Deb, ' ' ORDER BY Deb) FROM BUHPROV WHERE ") + acc->BuildSql()),
            QStringLiteral("101 101.1"));
  // Without account groups the group field is not made.
  EXPECT_EQ(AddAccGrpFilterEx(&flt, nullptr, -1, QStringLiteral("FltGrp"), U("Группа"), QString(), QStringLiteral("Grp"), false), nullptr);
}

// The authors offered for January are those who wrote entries of the current chart in January.
TEST_F(PrvFiltersTest, UserChoiceListFollowsTheDatesAndTheChart) {
  // The two rows of ivanov lie on the first and last day of the range and must give one name.
  // petrov wrote a day after it, and sidorov only in chart P2.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Shuser, DateReg) VALUES"
                             " ('P1','ivanov','%1'), ('P1','ivanov','%2'), ('P1','abramov','%3'), ('P1','petrov','%4'), ('P2','sidorov','%2')")
                  .arg(Iso(1, 1), Iso(1, 31), Iso(1, 15), Iso(2, 1)));
  TDBFlt flt;
  TFltDate* date = AddPrvDateRegFilter(&flt, QStringLiteral("DateReg"));
  date->SetMinValue(D(1, 1).Value());
  date->SetMaxValue(D(1, 31).Value());
  date->SetIsOn(true);
  TFltPrvShuser* user = AddPrvUserFilter(&flt, QStringLiteral("Shuser"));
  user->DateFilter = date;
  // Called directly in place of opening the list; the names are gathered again on each call.
  user->DoBeforeDropDown();
  EXPECT_EQ(user->ChoiceList, (QStringList{QStringLiteral("abramov"), QStringLiteral("ivanov")}));
  // The dates stay set but no longer count, so petrov joins the list, while sidorov stays out
  // because of the chart.
  date->SetIsOn(false);
  user->DoBeforeDropDown();
  EXPECT_EQ(user->ChoiceList, (QStringList{QStringLiteral("abramov"), QStringLiteral("ivanov"), QStringLiteral("petrov")}));
}

}  // namespace
