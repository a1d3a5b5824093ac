/*
 * Checks three layers that build on each other: colour texts, the column line format, and the
 * template that turns such lines into grid columns and keeps the user's layout. The template tests
 * each build a fixture joining a form's grid, a five-row table and a template, feed it lines, and
 * compare what the grid interface, and at times the widget itself, then reports. Layouts travel
 * through the shell's user settings file, so those tests create the temporary file before any
 * layout is saved or loaded. Lines go in before a layout is loaded, because loading rearranges
 * columns that are already there.
 */
#include "ColorText.h"
#include "GridTemplate.h"
#include "GridTestUtil.h"

#include <QtGui/QFontMetrics>
#include <gtest/gtest.h>

using gridtest::TTable;
using gridtest::TUserFile;

namespace {

// Starts with a dot because the error message appends it straight after the offending line.
const QString kFormatTail =
    QStringLiteral(".Должно быть \"Title;[Prefix.]FieldName;Width[;Index][;v(V)][;TextColor][;FonColor]\"");

// The column line format, from the lines the suite's windows write.
TEST(ColumnLine, ParsesTheSuitesLines) {
  // Expected result for one line. Index is -1 where the line gives no place, and the colours are
  // clWindowText and clWindow where it names none.
  struct Row {
    const char* Line;
    const char* Title;
    const char* Field;
    int Width;  // characters
    int Index;
    bool Visible;
    TColor Text;
    TColor Back;
  };
  // The index may be skipped outright, as in "12;v;clblue", or left empty, as in "12;;clRed"; both
  // give -1. The case of the letter v decides visibility, while colour names match in any case. In
  // a Latin name only the first prefix is cut, so "a.b.c" becomes "b.c".
  const Row rows[] = {
      {"Наименование;Name;30", "Наименование", "Name", 30, -1, true, clWindowText, clWindow},
      {"Баз.счет;Hdr.BaseAcc;10", "Баз.счет", "BaseAcc", 10, -1, true, clWindowText, clWindow},
      {"Код;Prv.KeyProv;10;v", "Код", "KeyProv", 10, -1, false, clWindowText, clWindow},
      {"Код;KeyProv;10;V", "Код", "KeyProv", 10, -1, true, clWindowText, clWindow},
      {"Сумма;Sum;12;3;v", "Сумма", "Sum", 12, 3, false, clWindowText, clWindow},
      {"Сумма;Sum;12;3;V", "Сумма", "Sum", 12, 3, true, clWindowText, clWindow},
      {"Сумма;Sum;12;3;V;clRed;clYellow", "Сумма", "Sum", 12, 3, true, clRed, clYellow},
      {"Сумма;Sum;12;3;v;clRed;clYellow", "Сумма", "Sum", 12, 3, false, clRed, clYellow},
      {"Сумма;Sum;12;v;clblue", "Сумма", "Sum", 12, -1, false, clBlue, clWindow},
      {"Сумма;Sum;12;;clRed", "Сумма", "Sum", 12, -1, true, clRed, clWindow},
      // A number that names no colour of the set gives the default.
      {"Сумма;Sum;12;3;V;$00123456;255", "Сумма", "Sum", 12, 3, true, clWindowText, clRed},
      // A Cyrillic name keeps its dot; blanks around the name go.
      {"Счёт;  Счет.Код ;5", "Счёт", "Счет.Код", 5, -1, true, clWindowText, clWindow},
      {" Заголовок ; a.b.c ;1", " Заголовок ", "b.c", 1, -1, true, clWindowText, clWindow},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Line);
    QString title, field;
    // The index and visibility start at values other than their defaults, -1 and true, so a parser
    // that left them unwritten would be noticed.
    int width = 0, index = 0;
    bool visible = false;
    TColor text = 0, back = 0;
    // The 7 is the width of one character in pixels: a line asking for 30 must come back as 210.
    ParseColumnLine(QString::fromUtf8(r.Line), 7, title, field, width, index, visible, text, back);
    EXPECT_EQ(title, QString::fromUtf8(r.Title));
    EXPECT_EQ(field, QString::fromUtf8(r.Field));
    EXPECT_EQ(width, r.Width * 7);
    EXPECT_EQ(index, r.Index);
    EXPECT_EQ(visible, r.Visible);
    EXPECT_EQ(text, r.Text);
    EXPECT_EQ(back, r.Back);
  }
}

TEST(ColumnLine, FormatErrorsNameTheWholeLine) {
  // In turn: a width that is not a number, a fourth part that is no index although a v follows it,
  // and a line with no width at all.
  for (const char* line : {"Имя;Name;широко", "Имя;Name;10;x;v", "Имя;Name"}) {
    SCOPED_TRACE(line);
    QString title, field;
    int width, index;
    bool visible;
    TColor text, back;
    // The exception is caught by hand because its whole text is compared, not just its type.
    try {
      ParseColumnLine(QString::fromUtf8(line), 7, title, field, width, index, visible, text, back);
      ADD_FAILURE() << "no error";
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Неверный формат в строке ") + QString::fromUtf8(line) + kFormatTail);
    }
  }
  QString title, field;
  int width, index;
  bool visible;
  TColor text, back;
  // A well-formed line with an unknown colour name raises EConvertError. Loading a layout is more
  // lenient and falls back to the default colour.
  EXPECT_THROW(ParseColumnLine(QStringLiteral("A;F;1;v;clNoSuchColor"), 7, title, field, width, index, visible, text, back),
               EConvertError);
}

TEST(ColorText, NamesAndNumbers) {
  // Written is what ColorToString makes of the parsed value, not an echo of Text. "$ff" is 0xFF,
  // which has a name and comes back as clRed; 1193046 is 0x123456, which has none and comes back
  // as hex.
  struct Row {
    const char* Text;
    TColor Color;
    const char* Written;
  };
  const Row rows[] = {
      {"clRed", clRed, "clRed"},
      {"CLWINDOWTEXT", clWindowText, "clWindowText"},
      {"clMoneyGreen", 0xC0DCC0, "clMoneyGreen"},
      {"$00123456", 0x123456, "$00123456"},
      {"$ff", 0xFF, "clRed"},
      {"1193046", 0x123456, "$00123456"},
      {"-2147483643", clWindow, "clWindow"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Text);
    EXPECT_EQ(StringToColor(QString::fromLatin1(r.Text)), r.Color);
    EXPECT_EQ(ColorToString(r.Color), QString::fromLatin1(r.Written));
  }
  EXPECT_THROW(StringToColor(QStringLiteral("красный")), EConvertError);
  EXPECT_THROW(StringToColor(QString()), EConvertError);
  // A TColor keeps blue in the high byte and red in the low one, so $00FF8000 is red 0, green
  // 0x80, blue 0xFF.
  EXPECT_EQ(ColorToQColor(StringToColor(QStringLiteral("$00FF8000"))), QColor(0, 0x80, 0xFF));
}

// A window with a grid over a table and a template on it.
struct TFixture {
  // The order matters: members are destroyed in reverse, so the template goes before the form it
  // was given, and the grid on that form before the data source it reads.
  TTable Table{TTable::Rows(5)};
  TTestListForm Form;
  TGridTemplate Template{&Form};
  TFixture() {
    Form.Grid->SetDataSource(&Table.S);
    Template.setObjectName(QStringLiteral("GridTemplate"));
    Template.SetGrid(Form.Grid);
  }
  IAmbDBGrid* G() { return Template.GridIntf(); }
  // Field names in the grid's current column order, hidden columns included.
  QStringList Order() {
    QStringList out;
    for (int i = 0; i < G()->GetColumnCount(); ++i) {
      QString n;
      G()->GetColumnFieldName(i, n);
      out << n;
    }
    return out;
  }
};

// The indices 1 and 0 swap the first two columns, Sum and Id give none, and Id starts hidden. The
// tests below rely on these places and widths.
const QStringList kLines = {QStringLiteral("Код;Code;6;1"), QStringLiteral("Наименование;Hdr.Name;30;0"),
                            QStringLiteral("Сумма;Sum;12"), QStringLiteral("Номер;Id;5;v")};

TEST(GridTemplate, BuildsColumnsFromLinesInIndexOrder) {
  TFixture f;
  // Wide enough for a digit and the cell margins: "01.06.2024" fits a column of 10.
  const QFontMetrics fm(f.Form.Grid->font());
  const int cw = f.Template.CharWidth();
  EXPECT_GT(cw, fm.horizontalAdvance(QLatin1Char('0')));
  EXPECT_GE(10 * cw, fm.horizontalAdvance(QStringLiteral("01.06.2024")) + 6);
  EXPECT_TRUE(f.G()->IsDefaultColumns());
  f.Template.SetDefFields(kLines);
  EXPECT_FALSE(f.G()->IsDefaultColumns());
  // "Наименование" asked for place 0, "Код" for 1; the others keep their line positions.
  EXPECT_EQ(f.Order(), (QStringList{QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Sum"), QStringLiteral("Id")}));
  QString caption;
  f.G()->GetColumnCaption(0, caption);
  EXPECT_EQ(caption, QStringLiteral("Наименование"));
  EXPECT_EQ(f.G()->GetColumnWidth(0), 30 * cw);
  EXPECT_EQ(f.Form.Grid->horizontalHeader()->sectionSize(0), 30 * cw);
  EXPECT_FALSE(f.G()->GetColumnVisible(3));
  EXPECT_TRUE(f.Form.Grid->isColumnHidden(3));
  EXPECT_EQ(f.G()->GetColumnAlignment(2), taRightJustify);
  // Rows count from 0, so row 1 is the second record; column 0 is Name only because the lines were
  // reordered.
  EXPECT_EQ(f.Form.Grid->GridModel()->CellText(1, 0), QStringLiteral("Строка 2"));
  // A designed width narrower than its caption widens to the caption's longest word.
  f.Template.SetDefFields({QStringLiteral("Шифр;Code;2"), QStringLiteral("Наименование;Hdr.Name;30")});
  const QFontMetrics title(f.G()->GetTitleFont());
  EXPECT_GT(f.G()->GetColumnWidth(0), title.horizontalAdvance(QStringLiteral("Шифр")));
  EXPECT_EQ(f.G()->GetColumnWidth(1), 30 * cw);
  f.Template.SetDefFields(kLines);

  // A malformed list leaves the columns, empties the template and raises.
  EXPECT_THROW(f.Template.SetDefFields({QStringLiteral("Код;Code;6"), QStringLiteral("Плохо;Name;xx")}), EAmbError);
  // The first of the two lines was well formed, yet nothing of it is kept: the template is empty
  // while the grid still has the four columns of kLines.
  EXPECT_EQ(f.Template.Count(), 0);
  EXPECT_EQ(f.G()->GetColumnCount(), 4);
  // No lines: no columns of its own.
  f.Template.SetDefFields(kLines);
  f.Template.ClearDefFields();
  EXPECT_EQ(f.Template.Count(), 0);
  EXPECT_TRUE(f.G()->IsDefaultColumns());
}

TEST(GridTemplate, LayoutRoundTripKeepsOrderWidthsHiddenColumnsAndColours) {
  // Lives outside the inner block so that the second fixture reads what the first one saved.
  TUserFile user;
  QStringList savedOrder;
  {
    TFixture f;
    f.Template.SetDefFields(kLines);
    // Name, Code, Sum, Id becomes Sum, Name, Code, Id, so below 0 is Sum, 1 is Name and 2 is Code.
    f.G()->GetColumn(2)->SetIndex(0);  // Sum first
    f.G()->SetColumnWidth(1, 123);
    f.Template.HideColumn(2);           // Code, remembering its width
    f.G()->SetColumnFontColor(0, clRed);
    f.G()->SetColumnColor(0, 0x123456);
    savedOrder = f.Order();
    f.Template.SaveLayout();
    EXPECT_EQ(f.Template.LayoutSection(QString()), QStringLiteral("TestListForm_Grid"));
  }
  // ClassNameWithoutT drops the leading T of the window's class.
  const QString section = QStringLiteral("TestListForm_Grid");
  // A value holds the width in pixels, then the text and background colours. The first fixture is
  // gone by now, so a temporary one supplies the character width.
  EXPECT_EQ(user.File->ReadString(section, QStringLiteral("Sum"), QString()), QStringLiteral("%1;clRed;$00123456").arg(12 * TFixture().Template.CharWidth()));
  EXPECT_TRUE(user.File->ReadString(section, QStringLiteral("Code"), QString()).endsWith(QLatin1String(";v")));
  EXPECT_FALSE(user.File->ValueExists(section, QStringLiteral("__Version")));

  TFixture g;
  g.Template.SetDefFields(kLines);
  g.Template.LoadLayout();
  EXPECT_EQ(g.Order(), savedOrder);
  EXPECT_EQ(g.G()->GetColumnWidth(1), 123);
  EXPECT_FALSE(g.G()->GetColumnVisible(2));
  EXPECT_FALSE(g.G()->GetColumnVisible(3));
  EXPECT_EQ(g.G()->GetColumnFontColor(0), clRed);
  EXPECT_EQ(g.G()->GetColumnColor(0), 0x123456);
  // Code is hidden, so its width is looked up in the template's entry: 6 characters, as its line
  // asked.
  EXPECT_EQ(g.Template.FindColTemplate(QStringLiteral("Code"))->Width, 6 * g.Template.CharWidth());
  g.Template.ShowAllColumns();
  // All four are visible, even Id, which its own line had hidden.
  EXPECT_EQ(CountVisibleColumns(g.G()), 4);
}

TEST(GridTemplate, OlderVersionIsIgnoredAndUnknownKeysKeepTheirPlaces) {
  TUserFile user;
  // The name passed to LoadLayout is appended to the usual section name after an underscore.
  const QString section = QStringLiteral("TestListForm_Grid_Sub");
  user.File->WriteString(section, QStringLiteral("__Version"), QStringLiteral("1"));
  user.File->WriteString(section, QStringLiteral("Sum"), QStringLiteral("77"));
  user.File->WriteString(section, QStringLiteral("Gone"), QStringLiteral("50"));
  user.File->WriteString(section, QStringLiteral("Id"), QStringLiteral("40"));
  TFixture f;
  f.Template.SetDefFields(kLines);
  const QStringList original = f.Order();
  f.Template.Version = 2;
  f.Template.LoadLayout(QStringLiteral("Sub"));
  EXPECT_EQ(f.Order(), original);
  EXPECT_FALSE(f.G()->GetColumnVisible(3));

  // Once the versions match, the same section is applied. Moving Sum to 1 pushes Code to 2, and Id
  // already stands at 3.
  f.Template.Version = 1;
  f.Template.LoadLayout(QStringLiteral("Sub"));
  // Keys count from "__Version": Sum goes to 1, "Gone" keeps place 2 empty, Id goes to 3;
  // columns without a key are hidden.
  EXPECT_EQ(f.Order(), (QStringList{QStringLiteral("Name"), QStringLiteral("Sum"), QStringLiteral("Code"), QStringLiteral("Id")}));
  // Saved widths are pixels and are used as they stand, unlike the character counts in column
  // lines.
  EXPECT_EQ(f.G()->GetColumnWidth(1), 77);
  EXPECT_TRUE(f.G()->GetColumnVisible(3));
  EXPECT_FALSE(f.G()->GetColumnVisible(0));
  EXPECT_FALSE(f.G()->GetColumnVisible(2));
}

// A damaged colour in the user's file must not keep the window from opening.
TEST(GridTemplate, DamagedColoursFallBackToTheDefaults) {
  TUserFile user;
  const QString section = QStringLiteral("TestListForm_Grid");
  // With no version key, places count from the first column key: Code 0, Name 1, Sum 2.
  user.File->WriteString(section, QStringLiteral("Code"), QStringLiteral("80;v;clRed"));
  user.File->WriteString(section, QStringLiteral("Name"), QStringLiteral("90;clNoSuch;clBlue"));
  user.File->WriteString(section, QStringLiteral("Sum"), QStringLiteral("широко;clGreen;clAqua"));
  TFixture f;
  f.Template.SetDefFields(kLines);
  // Taken before loading, because an unreadable width must leave the column as wide as it was,
  // while the background after it still applies.
  const int sumWidth = f.G()->GetColumnWidth(2);
  ASSERT_NO_THROW(f.Template.LoadLayout());
  EXPECT_EQ(f.Order(), (QStringList{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Sum"), QStringLiteral("Id")}));
  EXPECT_FALSE(f.G()->GetColumnVisible(0));
  EXPECT_EQ(f.G()->GetColumnFontColor(0), clRed);
  EXPECT_EQ(f.G()->GetColumnColor(0), clWindow);
  EXPECT_EQ(f.Template.FindColTemplate(QStringLiteral("Code"))->Width, 80);
  EXPECT_EQ(f.G()->GetColumnWidth(1), 90);
  EXPECT_EQ(f.G()->GetColumnFontColor(1), clWindowText);
  EXPECT_EQ(f.G()->GetColumnColor(1), clBlue);
  EXPECT_EQ(f.G()->GetColumnWidth(2), sumWidth);
  EXPECT_EQ(f.G()->GetColumnColor(2), clAqua);
}

TEST(GridTemplate, HideColumnKeepsOneAndAutoFitMeasuresCaptionsAndTexts) {
  TFixture f;
  f.Template.SetDefFields({QStringLiteral("Код;Code;6")});
  // The only visible column refuses to be hidden.
  f.Template.HideColumn(0);
  EXPECT_TRUE(f.G()->GetColumnVisible(0));
  f.Template.SetDefFields(kLines);
  // A limit in characters. Name's caption and texts are longer, so it stops at 5 characters plus
  // the 6 pixel margin, while the short Code column gets its measured width.
  f.Template.MaxWidth = 5;
  f.Template.SetAutoWidth(true);
  const QFontMetrics fm(f.Form.Grid->font());
  EXPECT_EQ(f.G()->GetColumnWidth(1), std::max(fm.horizontalAdvance(QStringLiteral("K05")), fm.horizontalAdvance(QStringLiteral("Код"))) + 6);
  EXPECT_EQ(f.G()->GetColumnWidth(0), 5 * f.Template.CharWidth() + 6);
  // The form is a widget but not a grid, so it is refused.
  EXPECT_THROW(f.Template.SetGrid(&f.Form), EAmbError);
}

TEST(GridTemplate, FillViewColumnsFromFieldsFollowsTheOpenDataSet) {
  TFixture f;
  f.Table.T.FieldByName(QStringLiteral("Code"))->SetVisible(false);
  FillViewColumnsFromFields(f.G());
  EXPECT_EQ(f.Order(), (QStringList{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Sum")}));
  QString caption;
  // These helpers take a field's index, not a column's: field 2 is Name, though column 2 is now
  // Sum because Code was left out.
  GetFieldCaption(f.G(), 2, caption);
  EXPECT_EQ(caption, QStringLiteral("Name"));
  EXPECT_FALSE(IsFieldColumnVisible(f.G(), 1));
  EXPECT_EQ(GetFieldAlignment(f.G(), 3), taRightJustify);
  f.Table.T.Close();
  // Closing alone is not what is tested here; the columns are refilled, and a closed data set
  // yields none.
  FillViewColumnsFromFields(f.G());
  EXPECT_EQ(f.G()->GetColumnCount(), 0);
}

}  // namespace
