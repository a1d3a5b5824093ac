/*
 * Exercises the record model: a TFldsRec holds typed fields made by AddRecField, and each field
 * turns its value into SQL literals, display text, settings-file text and control text. The tests
 * go from single fields to whole lists: creation by type code, lookup by name, conversions, change
 * tracking, copying and comparing, then storing in an ini file and exchanging with edit controls.
 * Messages are caught through a global hook, and FakeFldControl takes the place of the widgets.
 */
#include "AmbHooks.h"
#include "AmbIniFile.h"
#include "FakeFldControl.h"
#include "DataSet.h"
#include "FldRec.h"
#include "DisplayFormats.h"
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Lets a failed check print a QString as readable text. It has to stand outside the unnamed
// namespace, because the test library finds it by the namespace of its argument, which for QString
// is the global one.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Captures what the record model shows as messages.
struct MessageCatcher {
  // The hook is global and holds a pointer to this object, so it must be cleared before the object
  // goes. One catcher at a time: the end of an inner one would also silence the outer one.
  MessageCatcher() {
    AmbHooks::ShowMessage = [this](const QString& m) { Messages << m; };
  }
  ~MessageCatcher() { AmbHooks::ShowMessage = nullptr; }
  QStringList Messages;
};

// The code asked for and the type made can differ: ftAutoInc becomes ftInteger, ftBCD becomes
// ftFloat, and ftFmtMemo and ftTypedBinary become ftBlob. A new number, text, flag or memo starts
// as a value, while dates, binary kinds and GUIDs start as null. ftLargeint has no class of its
// own and gets the base TFldRec.
TEST(FldRec, KindsMadeForTypeCodes) {
  struct Row {
    TFieldType Code;
    const char* Kind;
    TFieldType Made;
    bool Null;  // empty value is null
  };
  const Row rows[] = {
      {ftString, "TFldString", ftString, false},     {ftFixedChar, "TFldString", ftString, false},
      {ftWideString, "TFldString", ftString, false}, {ftSmallint, "TFldInteger", ftSmallint, false},
      {ftInteger, "TFldInteger", ftInteger, false},  {ftWord, "TFldInteger", ftWord, false},
      {ftAutoInc, "TFldInteger", ftInteger, false},  {ftBoolean, "TFldBoolean", ftBoolean, false},
      {ftFloat, "TFldFloat", ftFloat, false},        {ftBCD, "TFldFloat", ftFloat, false},
      {ftCurrency, "TFldCurrency", ftCurrency, false}, {ftDate, "TFldDateTime", ftDate, true},
      {ftTime, "TFldDateTime", ftTime, true},        {ftDateTime, "TFldDateTime", ftDateTime, true},
      {ftBytes, "TFldBytesField", ftBytes, true},    {ftVarBytes, "TFldVarBytesField", ftVarBytes, true},
      {ftBlob, "TFldBlob", ftBlob, true},            {ftFmtMemo, "TFldBlob", ftBlob, true},
      {ftTypedBinary, "TFldBlob", ftBlob, true},     {ftMemo, "TFldMemo", ftMemo, false},
      {ftGraphic, "TFldGraphic", ftGraphic, true},   {ftGuid, "TFldGUID", ftGuid, true},
      {ftLargeint, "TFldRec", ftLargeint, false},
  };
  for (const Row& r : rows) {
    TFldsRec rec;
    TFldRec* f = AddRecField(&rec, r.Code, QStringLiteral("F"));
    const std::string name = std::to_string(int(r.Code));
    EXPECT_STREQ(f->ClassName(), r.Kind) << name;
    EXPECT_EQ(f->DataType(), r.Made) << name;
    EXPECT_EQ(f->IsNull(), r.Null) << name;
    // Blob fields and the kinds derived from them start out marked as not written; other kinds do
    // not.
    EXPECT_EQ(f->NotWritten(), dynamic_cast<TFldBlob*>(f) != nullptr) << name;
    EXPECT_EQ(rec.FieldCount(), 1);
  }
  // A blob kind takes only blob codes.
  TFldsRec rec;
  auto* blob = static_cast<TFldBlob*>(AddRecField(&rec, ftBlob, QStringLiteral("B")));
  // A code outside the blob family is ignored without an error, and the old type stays.
  blob->SetDataType(ftInteger);
  EXPECT_EQ(blob->DataType(), ftBlob);
  blob->SetDataType(ftOraClob);
  EXPECT_EQ(blob->DataType(), ftOraClob);
  auto* memo = static_cast<TFldMemo*>(AddRecField(&rec, ftMemo, QStringLiteral("M")));
  memo->SetPacked(true);
  // A memo stays unpacked even when packing is asked for.
  EXPECT_FALSE(memo->Packed());
}

// Two names that differ only by case may stand in one list, and the lookup then gives the first.
// Ignoring case covers Cyrillic too. FindField answers a missing name with nullptr, FieldByName
// with an exception.
TEST(FldRec, FindFieldIgnoresCaseAndFieldByNameNamesTheTable) {
  TFldsRec rec;
  rec.SetRecName(QStringLiteral("Bill"));
  TFldRec* first = AddRecField(&rec, ftString, QStringLiteral("Name"));
  AddRecField(&rec, ftInteger, QStringLiteral("NAME"));
  AddRecField(&rec, ftString, U("Сумма"));
  EXPECT_EQ(rec.FindField(QStringLiteral("NAME")), first);
  EXPECT_EQ(rec.FindField(QStringLiteral("name")), first);
  EXPECT_EQ(rec.FindField(U("СУММА")), rec.GetField(2));
  EXPECT_EQ(rec.FindField(QStringLiteral("Other")), nullptr);
  try {
    rec.FieldByName(QStringLiteral("Other"));
    ADD_FAILURE();
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Нет поля \"Other\" в таблице \"Bill\"!"));
  }
  // A field leaves its list when destroyed.
  delete rec.GetField(1);
  EXPECT_EQ(rec.FieldCount(), 2);
}

// A value has several texts: SqlLiteral for the server, GetAsString for the user, with Russian
// words and a decimal comma, and GetAsText for storage, with 1 for a true flag and a decimal
// point.
TEST(FldRec, LiteralsAndTexts) {
  MessageCatcher catcher;
  TFldsRec rec;
  auto* i = AddRecField(&rec, ftInteger, QStringLiteral("I"));
  auto* s = AddRecField(&rec, ftString, QStringLiteral("S"));
  auto* g = AddRecField(&rec, ftGuid, QStringLiteral("G"));
  auto* b = AddRecField(&rec, ftBoolean, QStringLiteral("B"));
  auto* c = static_cast<TFldCurrency*>(AddRecField(&rec, ftCurrency, QStringLiteral("C")));
  auto* f = static_cast<TFldFloat*>(AddRecField(&rec, ftFloat, QStringLiteral("F")));
  auto* d = AddRecField(&rec, ftDateTime, QStringLiteral("D"));
  auto* v = AddRecField(&rec, ftVarBytes, QStringLiteral("V"));

  // An empty text sets an integer to 0, not to null; Clear makes it null. Both read back as "0",
  // so only IsNull and the literal tell them apart.
  i->SetAsString(QString());
  EXPECT_FALSE(i->IsNull());
  EXPECT_EQ(i->SqlLiteral(), QStringLiteral("0"));
  i->Clear();
  EXPECT_EQ(i->SqlLiteral(), QStringLiteral("NULL"));
  EXPECT_EQ(i->GetAsString(), QStringLiteral("0"));
  EXPECT_THROW(i->SetAsString(QStringLiteral("12x")), EConvertError);
  // A text that cannot be converted leaves the field as it was, here null from the Clear above.
  EXPECT_TRUE(i->IsNull());

  EXPECT_EQ(g->SqlLiteral(), QStringLiteral("NULL"));
  // A GUID treats an empty text as null, whereas a string field keeps it as an empty value and
  // writes two quotes.
  g->SetAsString(QString());
  EXPECT_EQ(g->SqlLiteral(), QStringLiteral("NULL"));
  s->SetAsString(QString());
  EXPECT_EQ(s->SqlLiteral(), QStringLiteral("''"));
  s->SetAsString(QStringLiteral("O'Brien"));
  EXPECT_EQ(s->SqlLiteral(), QStringLiteral("'O''Brien'"));

  // A flag read as true is written 1, never -1.
  b->SetValue(Variant(true));
  EXPECT_EQ(b->SqlLiteral(), QStringLiteral("1"));
  EXPECT_EQ(b->GetAsString(), U("Да"));
  // The integer reading of true is -1, although its literal and its text are 1.
  EXPECT_EQ(b->GetAsInteger(), -1);
  EXPECT_EQ(b->GetAsText(), QStringLiteral("1"));
  b->SetAsInteger(0);
  EXPECT_EQ(b->SqlLiteral(), QStringLiteral("0"));
  EXPECT_EQ(b->GetAsString(), U("Нет"));
  // A number other than 1 is taken as true as well, and is not kept: 7 comes out as 1.
  b->SetAsText(QStringLiteral("7"));
  EXPECT_EQ(b->SqlLiteral(), QStringLiteral("1"));

  // Money is held to four places and rounded to the field's Decimals when written: 12.34567 is
  // kept as 12.3457 and goes out as 12.35.
  c->SetAsFloat(12.34567);
  EXPECT_EQ(c->GetAsCurrency(), Currency::Parse(QStringLiteral("12.3457")));
  EXPECT_EQ(c->SqlLiteral(), QStringLiteral("12.35"));
  EXPECT_EQ(c->GetAsText(), QStringLiteral("12.35"));
  // A double is turned into Currency on the way in. The half rounds away from zero, so -0.005 is
  // written as -0.01.
  c->SetValue(Variant(-0.005));
  EXPECT_EQ(c->Value().VarType(), varCurrency);
  EXPECT_EQ(c->SqlLiteral(), QStringLiteral("-0.01"));
  c->SetAsString(QStringLiteral("1234,5"));
  EXPECT_EQ(c->GetAsString(), QStringLiteral("1234,5"));
  // An edit shows money as the lists do; a price kept to four places shows them only when set.
  EXPECT_EQ(FormatCurr(c->GetDisplayFormat(), Currency::Parse(QStringLiteral("2500.5"))), QString::fromUtf8("2\u00A0500,50"));
  // Four decimals allow more places but do not pad to them: 25 shows as 25,00 and 2.555 as 2,555.
  c->SetDecimals(4);
  EXPECT_EQ(FormatCurr(c->GetDisplayFormat(), Currency::Parse(QStringLiteral("25"))), QStringLiteral("25,00"));
  EXPECT_EQ(FormatCurr(c->GetDisplayFormat(), Currency::Parse(QStringLiteral("2.555"))), QStringLiteral("2,555"));
  c->SetDecimals(2);

  // A float starts with three decimals, so two thirds is written 0.667.
  f->SetAsFloat(2.0 / 3.0);
  EXPECT_EQ(f->SqlLiteral(), QStringLiteral("0.667"));
  EXPECT_EQ(f->GetDisplayFormat(), QStringLiteral("0.###"));
  // A negative count is raised to 0, and the same value is then written as 1.
  f->SetDecimals(-2);
  EXPECT_EQ(f->Decimals(), 0);
  EXPECT_EQ(f->SqlLiteral(), QStringLiteral("1"));
  f->SetAsText(QStringLiteral("1.25"));
  // Decimals limits what is written, not what is held: with 0 decimals set, 1.25 is still kept in
  // full.
  EXPECT_DOUBLE_EQ(f->GetAsFloat(), 1.25);

  EXPECT_EQ(d->SqlLiteral(), QStringLiteral("NULL"));
  d->SetAsString(QStringLiteral("05.03.2024"));
  // The user's text puts the day first, the literal the month first: 5 March is '03/05/2024'.
  EXPECT_EQ(d->SqlLiteral(), QStringLiteral("'03/05/2024'"));
  EXPECT_EQ(d->GetAsString(), QStringLiteral("05.03.2024"));
  EXPECT_EQ(d->GetAsText(), QStringLiteral("05.03.2024"));
  EXPECT_THROW(d->SetAsString(QStringLiteral("31.02.2024")), EConvertError);

  v->SetValue(Variant(QByteArray("\x01\xff", 2)));
  EXPECT_EQ(v->SqlLiteral(), QStringLiteral("'\\x01FF'::bytea"));
  // An empty byte array is a value, not null, so it gives an empty bytea literal.
  v->SetValue(Variant(QByteArray()));
  EXPECT_EQ(v->SqlLiteral(), QStringLiteral("'\\x'::bytea"));

  // A kind without a literal shows the message and gives nothing.
  TFldRec other(&rec, ftADT);
  // This field is declared after its list, so it is destroyed first, while the list still exists.
  other.SetFieldName(QStringLiteral("X"));
  other.SetAsInteger(1);
  EXPECT_EQ(other.SqlLiteral(), QString());
  // Exactly one message in the whole test, so none of the conversions above showed any.
  ASSERT_EQ(catcher.Messages.size(), 1);
  EXPECT_EQ(catcher.Messages[0], U("Недопустимый тип=26 Name=X"));
}

TEST(FldRec, ChangesAndNulls) {
  TFldsRec rec;
  auto* f = AddRecField(&rec, ftFloat, QStringLiteral("F"));
  int changes = 0;
  f->OnChange = [&changes](TFldRec*) { ++changes; };
  // Clears the mark so that the one seen below must come from SetValue.
  rec.SetModified(false);
  f->SetValue(Variant(1.0));
  EXPECT_TRUE(rec.Modified());
  f->SetValue(Variant(1.0));
  // Setting an equal value raises no event; the count stays at 1 after two calls.
  EXPECT_EQ(changes, 1);
  f->SetValue(Variant(1));  // another variant type counts as a change
  EXPECT_EQ(changes, 2);
  f->Clear();
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(f->IsNull());

  auto* d = AddRecField(&rec, ftDateTime, QStringLiteral("D"));
  ASSERT_TRUE(d->IsNull());
  // A zero date does not make a null date field a value; a real date does.
  d->SetAsDateTime(TDateTime());
  EXPECT_TRUE(d->IsNull());
  d->SetAsDateTime(TDateTime::EncodeDate(2024, 1, 31));
  EXPECT_FALSE(d->IsNull());

  auto* s = static_cast<TFldString*>(AddRecField(&rec, ftString, QStringLiteral("S")));
  // A text longer than Size is cut without an error: ten characters become six.
  s->SetSize(6);
  s->SetAsString(QStringLiteral("0123456789"));
  EXPECT_EQ(s->GetAsString(), QStringLiteral("012345"));

  // Calculated fields do not mark the list, and their hook runs when an outer update ends.
  struct CalcRec : TFldsRec {
    int Calls = 0;
    // The hook in which a list computes its calculated fields; here it counts its runs.
    void GetRecord() override { ++Calls; }
  } calc;
  auto* base = AddRecField(&calc, ftInteger, QStringLiteral("A"));
  auto* total = AddRecField(&calc, ftInteger, QStringLiteral("T"));
  total->SetCalculated(true);
  EXPECT_TRUE(calc.HasCalculated());
  calc.SetModified(false);
  total->SetAsInteger(5);
  EXPECT_FALSE(calc.Modified());
  // The two changes fall inside one update, so the hook runs once, at EndUpdate. The 0 checked
  // before that also shows that setting the calculated field earlier did not run it.
  calc.BeginUpdate();
  base->SetAsInteger(1);
  base->SetAsInteger(2);
  EXPECT_EQ(calc.Calls, 0);
  calc.EndUpdate();
  EXPECT_EQ(calc.Calls, 1);
  total->SetCalculated(false);
  // The answer follows the fields' current flags and drops back when the last calculated field
  // loses its flag.
  EXPECT_FALSE(calc.HasCalculated());
}

TEST(FldRec, CopiesAndComparisons) {
  TFldsRec a;
  a.SetRecName(QStringLiteral("T"));
  AddRecField(&a, ftInteger, QStringLiteral("Id"))->SetAsInteger(7);
  auto* name = static_cast<TFldString*>(AddRecField(&a, ftString, QStringLiteral("Name")));
  name->SetSize(20);
  name->SetAsString(QStringLiteral("abc"));
  AddRecField(&a, ftDateTime, QStringLiteral("D"));
  // Marked so that the copy below can be seen to carry the flag as well as the value and size.
  a.GetField(0)->SetNotWritten(true);

  // The copy owns fields of its own: changing Name in b leaves a at "abc", which the comparisons
  // below rely on.
  TFldsRec b(a);
  EXPECT_EQ(b.RecName(), QStringLiteral("T"));
  ASSERT_EQ(b.FieldCount(), 3);
  EXPECT_EQ(b.GetField(0)->GetAsInteger(), 7);
  EXPECT_TRUE(b.GetField(0)->NotWritten());
  EXPECT_EQ(static_cast<TFldString*>(b.GetField(1))->Size(), 20);
  EXPECT_TRUE(b.GetField(2)->IsNull());
  EXPECT_EQ(CompareRecords(a, b, QString(), false), 0);

  // The result is negative because "abc" sorts before "abd".
  b.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("abd"));
  EXPECT_EQ(CompareRecords(a, b, QString(), false), -1);
  // With false the listed fields are left out of the comparison; with true they are the ones
  // compared. A blank list counts as no list, so the last call compares all fields and finds the
  // difference in Name.
  EXPECT_EQ(CompareRecords(a, b, QStringLiteral("Name"), false), 0);
  EXPECT_EQ(CompareRecords(a, b, QStringLiteral("Id"), true), 0);
  EXPECT_EQ(CompareRecords(a, b, QStringLiteral(" "), true), -1);

  TFldsRec c;
  AddRecField(&c, ftString, QStringLiteral("NAME"));
  // Fields are paired by name without regard to case, so "Name" fills NAME; a listed name found in
  // neither record is skipped without an error.
  AssignFieldList(c, a, QStringLiteral("Name,Missing"), QString(), QString());
  EXPECT_EQ(c.GetField(0)->GetAsString(), QStringLiteral("abc"));
  c.AssignFields(b);
  EXPECT_EQ(c.GetField(0)->GetAsString(), QStringLiteral("abd"));
  EXPECT_EQ(c.GetField(0)->FieldName(), QStringLiteral("Name"));  // Assign copies the name

  std::vector<TFldRec*> list;
  FieldsByNames(a, list, QStringLiteral("Name,Id"));
  // The result follows the order of the names asked for, not the order of the fields.
  EXPECT_EQ(list, (std::vector<TFldRec*>{a.GetField(1), a.GetField(0)}));
  EXPECT_THROW(FieldsByNames(a, list, QStringLiteral("Id, Name")), EAmbError);  // tokens are not trimmed

  Variant v;
  // Unlike FieldsByNames, this trims each name and answers an unknown one with Null in its place,
  // so positions in the array keep matching the list: three names give items 0 to 2.
  GetFieldValues(a, QStringLiteral("Id; Name ;Nope"), QStringLiteral(";"), v);
  ASSERT_TRUE(v.IsArray());
  EXPECT_EQ(v.ArrayHighBound(), 2);
  EXPECT_EQ(v.ArrayItem(0).ToInt(), 7);
  EXPECT_EQ(v.ArrayItem(1).ToString(), QStringLiteral("abc"));
  EXPECT_TRUE(v.ArrayItem(2).IsNull());
  GetFieldValues(a, QStringLiteral("A,B"), QStringLiteral(","), v);
  EXPECT_TRUE(v.ArrayItem(1).IsNull());
  // Array items go to the names by position. A single Null in place of the array makes all the
  // listed fields null.
  SetFieldValues(a, QStringLiteral("Id,Name"), QStringLiteral(","), Variant::Array({Variant(9), Variant("x")}));
  EXPECT_EQ(a.GetField(0)->GetAsInteger(), 9);
  EXPECT_EQ(a.GetField(1)->GetAsString(), QStringLiteral("x"));
  SetFieldValues(a, QStringLiteral("Id,Name"), QStringLiteral(","), Variant::Null());
  EXPECT_TRUE(a.GetField(0)->IsNull() && a.GetField(1)->IsNull());
  // An empty list of names gives a plain Null, not an empty array.
  GetFieldValues(a, QString(), QStringLiteral(","), v);
  EXPECT_TRUE(v.IsNull());

  // Data-set fields made for record fields.
  TDataSet ds;
  // The field is null by now, but its name, type and size are what the new data-set field takes
  // over.
  TField* made = name->CreateField(ds);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->DataType(), ftString);
  EXPECT_EQ(made->Size(), 20);
  EXPECT_EQ(made->FieldName(), QStringLiteral("Name"));
  EXPECT_EQ(a.GetField(0)->CreateField(ds)->DataType(), ftInteger);
  EXPECT_EQ(a.GetField(2)->CreateField(ds)->DataType(), ftDateTime);
  // A currency field makes no data-set field and adds none, hence the count of 3 below.
  EXPECT_EQ(AddRecField(&a, ftCurrency, QStringLiteral("C"))->CreateField(ds), nullptr);
  EXPECT_EQ(ds.FieldCount(), 3);
}

TEST(FldRec, SettingsFile) {
  // Declared before the ini object, so the directory is removed after that object is gone.
  QTemporaryDir dir;
  TAmbIniFile ini(dir.filePath(QStringLiteral("t.ini")));
  TFldsRec rec;
  auto* i = AddRecField(&rec, ftInteger, QStringLiteral("Count"));
  auto* b = AddRecField(&rec, ftBoolean, QStringLiteral("Flag"));
  auto* s = AddRecField(&rec, ftString, QStringLiteral("Name"));
  auto* f = AddRecField(&rec, ftFloat, QStringLiteral("Rate"));
  auto* c = AddRecField(&rec, ftCurrency, QStringLiteral("Sum"));
  auto* d = AddRecField(&rec, ftDateTime, QStringLiteral("Day"));
  const QString sec = QStringLiteral("S");

  // Missing keys give the defaults; a date has no default text and reports false.
  i->SetAsInteger(5);
  b->SetAsBoolean(true);
  s->SetAsString(QStringLiteral("x"));
  f->SetAsFloat(1.5);
  c->SetAsFloat(2.5);
  d->SetAsDateTime(TDateTime::EncodeDate(2020, 2, 29));
  // The fields were given other values first, so the zeros and empty text below must come from the
  // load. The date is left as it was.
  EXPECT_FALSE(rec.LoadFromIni(ini, sec));
  EXPECT_EQ(i->GetAsInteger(), 0);
  EXPECT_FALSE(b->GetAsBoolean());
  EXPECT_EQ(s->GetAsString(), QString());
  EXPECT_EQ(f->GetAsFloat(), 0.0);
  EXPECT_EQ(c->GetAsFloat(), 0.0);
  EXPECT_EQ(d->GetAsDateTime(), TDateTime::EncodeDate(2020, 2, 29));

  i->SetAsInteger(42);
  b->SetAsBoolean(true);
  s->SetAsString(U("Имя"));
  f->SetAsFloat(-1.125);
  // Saved with all four places that money holds, 1234.5679, not with the two places of the SQL
  // literal.
  c->SetAsFloat(1234.56789);
  rec.SaveToIni(ini, sec);
  EXPECT_EQ(ini.ReadString(sec, QStringLiteral("Count"), {}), QStringLiteral("42"));
  EXPECT_EQ(ini.ReadString(sec, QStringLiteral("Flag"), {}), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(sec, QStringLiteral("Rate"), {}), QStringLiteral("-1.125"));
  EXPECT_EQ(ini.ReadString(sec, QStringLiteral("Sum"), {}), QStringLiteral("1234.5679"));
  // The date still has the value set before the failed load, which left it alone.
  EXPECT_EQ(ini.ReadString(sec, QStringLiteral("Day"), {}), QStringLiteral("29.02.2020"));

  TFldsRec back(rec);
  // Emptied after copying, so that equal records prove the values came from the file.
  back.ClearValues();
  EXPECT_TRUE(back.LoadFromIni(ini, sec));
  EXPECT_EQ(CompareRecords(rec, back, QString(), false), 0);

  // Values equal to the defaults remove their keys.
  i->SetAsInteger(0);
  s->SetAsString(QString());
  b->SetAsBoolean(false);
  rec.SaveToIni(ini, sec);
  // The keys exist from the earlier save, so their absence shows that they were removed, not
  // merely never written.
  EXPECT_FALSE(ini.ValueExists(sec, QStringLiteral("Count")));
  EXPECT_FALSE(ini.ValueExists(sec, QStringLiteral("Name")));
  EXPECT_FALSE(ini.ValueExists(sec, QStringLiteral("Flag")));

  // A bad stored text fails and keeps the value; the other fields still load.
  ini.WriteString(sec, QStringLiteral("Rate"), QStringLiteral("1,5"));
  ini.WriteString(sec, QStringLiteral("Count"), QStringLiteral("17"));
  f->SetAsFloat(3);
  // Stored numbers use a decimal point whatever the display uses, so "1,5" is refused and Rate
  // keeps 3. The date key is still there, so the false comes from Rate.
  EXPECT_FALSE(rec.LoadFromIni(ini, sec));
  EXPECT_EQ(f->GetAsFloat(), 3.0);
  EXPECT_EQ(i->GetAsInteger(), 17);
}

// WriteToControl shows a field's value; ReadFromControl runs the control's checks, takes over an
// accepted value and returns false on a refusal. Its second argument makes the entry required.
TEST(FldRec, Controls) {
  TFldsRec rec;
  auto* s = static_cast<TFldString*>(AddRecField(&rec, ftString, QStringLiteral("Code")));
  s->SetSize(5);
  auto* n = AddRecField(&rec, ftInteger, QStringLiteral("N"));
  auto* c = AddRecField(&rec, ftCurrency, QStringLiteral("Sum"));
  auto* d = AddRecField(&rec, ftDateTime, QStringLiteral("Day"));

  FakeFldControl edit;
  s->SetAsString(QStringLiteral("ab"));
  s->WriteToControl(&edit);
  EXPECT_EQ(edit.Text, QStringLiteral("ab"));
  // Writing a string field also passes its Size on as the control's length limit.
  EXPECT_EQ(edit.MaxLength, 5);
  edit.Text = QStringLiteral("  xyz  ");
  EXPECT_TRUE(s->ReadFromControl(&edit, true));
  EXPECT_EQ(s->GetAsString(), QStringLiteral("xyz"));
  edit.Text = QStringLiteral("   ");
  EXPECT_FALSE(s->ReadFromControl(&edit, true));
  EXPECT_EQ(edit.Messages.last(), U("Обязательный ввод!"));
  // A refused entry leaves the field at its last accepted value.
  EXPECT_EQ(s->GetAsString(), QStringLiteral("xyz"));
  edit.Text = QStringLiteral("abcdef");
  EXPECT_FALSE(s->ReadFromControl(&edit, false));
  EXPECT_EQ(edit.Messages.last(), U("Длина строки больше 5"));
  // An edit set to upper case is checked as a code, which forbids the asterisk. "A*" is within the
  // five characters, so the length check does not hide that one.
  edit.UpperCase = true;
  edit.Text = QStringLiteral("A*");
  EXPECT_FALSE(s->ReadFromControl(&edit, false));
  EXPECT_EQ(edit.Messages.last(), U("Недопустимая звездочка"));
  // An inaccessible text control is accepted as it is.
  edit.Accessible = false;
  edit.Text = QStringLiteral("zzzzzzzz");
  EXPECT_TRUE(s->ReadFromControl(&edit, true));
  // The fake reports success without handing over a text, so the field must keep its own value and
  // not take the eight characters.
  EXPECT_EQ(s->GetAsString(), QStringLiteral("xyz"));

  FakeFldControl num;
  num.Text = QStringLiteral("1 234");
  EXPECT_TRUE(n->ReadFromControl(&num, true));
  EXPECT_EQ(n->GetAsInteger(), 1234);
  // After an accepted read the control shows the value in the field's own form, here without the
  // grouping blank.
  EXPECT_EQ(num.Text, QStringLiteral("1234"));
  num.Text = QStringLiteral("x");
  EXPECT_FALSE(n->ReadFromControl(&num, false));

  FakeFldControl money;
  money.Text = QStringLiteral("10,456");
  EXPECT_TRUE(c->ReadFromControl(&money, false));
  // The field passes its two decimals to the check, so 10,456 is rounded before it is stored, and
  // the control then shows the rounded amount.
  EXPECT_EQ(c->GetAsCurrency(), Currency::Parse(QStringLiteral("10.46")));
  EXPECT_EQ(money.Text, QStringLiteral("10,46"));
  money.Text = QStringLiteral("12500,5");
  EXPECT_TRUE(c->ReadFromControl(&money, false));
  EXPECT_EQ(money.Text, QStringLiteral("12\u00a0500,50")) << "money as the lists show it";
  EXPECT_EQ(c->GetAsCurrency(), Currency::Parse(QStringLiteral("12500.50")));

  // The control kind decides where the date is read: a date edit gives its Date member, and Text
  // stays unused.
  FakeFldControl dateEdit(TFldControl::ckDateEdit);
  dateEdit.Date = TDateTime::EncodeDate(2024, 12, 31);
  EXPECT_TRUE(d->ReadFromControl(&dateEdit, true));
  EXPECT_EQ(d->GetAsDateTime(), TDateTime::EncodeDate(2024, 12, 31));
  // One plain edit and one control of another kind; both receive the date as text.
  FakeFldControl plain, label(TFldControl::ckOther);
  d->WriteToControl(&plain);
  d->WriteToControl(&label);
  EXPECT_EQ(plain.Text, QStringLiteral("31.12.2024"));
  EXPECT_EQ(label.Text, QStringLiteral("31.12.2024"));
  d->Clear();
  d->WriteToControl(&plain);
  // A null date clears the text, so the earlier date does not stay on show.
  EXPECT_EQ(plain.Text, QString());
  n->WriteToControl(nullptr);  // no control, nothing
}

}  // namespace
