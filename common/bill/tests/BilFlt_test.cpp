// The bill and payment filter fields: what each builder makes, the rows their conditions keep on
// a bill fixture, the correspondent SQL, and saved configurations of the side groups.
#include "AmbDatabase.h"
#include "AmbMultiSelect.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "QueryInGrid.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DateUtils.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridTools.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "RefClass.h"
#include "RefRegList.h"
#include "TestDatabase.h"
#include "Workplace.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

// Checks filter fields at two levels: the condition text a field writes, and the rows a real
// PostgreSQL database returns for it. A test builds fields inside a local TDBFlt, sets values as a
// user would, and compares GetSql or GetSqlWhere with the expected text or hands it to Keys, which
// runs it over the bill table. SetUp opens a plain administrative connection next to the
// application's current database, and tests that depend on known bills call Sides first, because
// table contents outlive a single test. The window test goes through the application's own
// connection instead.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Captions and fixture names here are Cyrillic, so they must be decoded as UTF-8; fromLatin1 is
// used in this file where the text is plain ASCII.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Individuals over Flat, for a program that carries no class of its own for reference 2.
class TFlatStandIn : public TRefClass {
public:
  using TRefClass::TRefClass;
  // The record is keyed by keycnt, not by the visible number, and the caller owns it.
  std::unique_ptr<TTableRec> CreateRecord() override {
    return CreateTableRec(GetDatabaseName(), QStringLiteral("Flat"), QStringLiteral("keycnt"), QString());
  }
  // In the fixture the one Flat row has key 1 but numcnt '7'. The two differ, so a condition
  // written from the shown number instead of the key would not match CodePay or CodeRec.
  void DefineFields() override {
    MapField(RefRoleShifr, QStringLiteral("numcnt"));
    MapField(RefRoleName, QStringLiteral("FIO"));
  }
  void AfterCreate() override { SelectionTableSupport = true; }
};

// The rows a selection window hands back.
void Choose(TFltField* Field, int Code) {
  // The cast is unchecked: the caller must pass a field that really is a TFltSelect.
  auto* f = static_cast<TFltSelect*>(Field);
  f->SetValue(Variant(Code));
  // A field without a selection table is finished after SetValue; one that has a table in use must
  // also take its selection back from it.
  if (f->MultiTableInUse()) f->TakeSelectionFromTable(f->MultiTable());
}

// GoogleTest makes a new object of this class for each test, so connections and workplace are
// opened and closed around each one, while rows in the database stay until something truncates
// them.
class BilFltTest : public ::testing::Test {
protected:
  // Reference 2 has to be registered before a filter offers individuals. TearDown does not undo
  // the registration, and the check runs again before each test.
  void SetUp() override {
    const TRefRegItem* flat = RefRegList().FindByNumber(2);
    if (!flat || !flat->RefClass)
      RegisterRefClass<TFlatStandIn>(2, QStringLiteral("Flat"), U("Физические лица"));
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The current database is opened before the workplace is created, and TearDown releases them
    // in the reverse order.
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  // The workplace goes first, while the database it was created over still exists. Admin is not
  // touched here and closes with the test object.
  void TearDown() override {
    Arm.reset();
    FreeCurrentDatabase();
  }
  // Keys of the fixture's bills that Where keeps, in key order.
  QString Keys(const QString& From, const QString& Where) {
    // string_agg over no rows gives NULL, which coalesce turns into an empty string, so a test can
    // expect "" for "nothing kept". An empty Where drops the WHERE clause and returns all keys.
    // The ordering inside the aggregate makes the text comparable.
    return Admin->Scalar(QStringLiteral("SELECT coalesce(string_agg(keybill::text, ',' ORDER BY keybill), '') FROM ") +
                         From + (Where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where));
  }
  // Five bills that cover the cases the conditions must tell apart. Bills 1 and 4 have direction
  // 0, 2 and 5 direction 1, 3 has NULL. Payers are legal entities in 1 and 5, an individual in 2,
  // and typed by hand in 3 (reference NULL) and 4 (reference 0). Firm is reference 1 and Flat
  // reference 2.
  void Sides() {
    // CASCADE lets Flat be emptied although other tables may refer to it, and empties those tables
    // too. Key 1 exists in both Firm and Flat, so a code without its reference number does not
    // identify a side.
    Admin->Exec(U("TRUNCATE Firm; TRUNCATE Flat CASCADE; TRUNCATE bill;"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES"
                  " (1, 'R', 'ООО Ромашка', 0, '\\', ' '), (2, 'V', 'АО Василёк', 0, '\\', ' ');"
                  "INSERT INTO Flat (keycnt, numcnt, FIO, del, path, flggrp) VALUES (1, '7', 'Петров П.П.', 0, '\\', ' ');"
                  "INSERT INTO bill (keybill, FlgDir, SprPay, CodePay, SprRec, CodeRec, CorPayName, CorPayAdr) VALUES"
                  " (1, 0, 1, 1, 1, 2, NULL, NULL),"
                  " (2, 1, 2, 1, 1, 1, NULL, NULL),"
                  " (3, NULL, NULL, NULL, 1, 2, 'ООО Луч', 'ул. Ленина, 5'),"
                  " (4, 0, 0, 0, 1, 2, 'ИП Сидоров', 'пр. Мира, 1'),"
                  " (5, 1, 1, 2, 2, 1, NULL, NULL)"));
  }
  // A connection of its own, apart from the application's: it sees what the application has
  // committed.
  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Not owned through this pointer; FreeCurrentDatabase releases it in TearDown.
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};

// What every builder makes, and the condition it writes once given a value.
TEST_F(BilFltTest, EveryBuilder) {
  // The individual cases below pick row 1 of Flat, so that row has to exist.
  Sides();
  // One row per builder. The properties are compared on the field as made, then Set runs, then the
  // condition is compared.
  struct Row {
    const char* Name;
    std::function<TFltField*(TDBFlt*)> Make;
    const char* Class;
    const char* Key;
    const char* Title;
    const char* Column;
    // Expected GetIsOn, UsrEdit, CanInvert and GetZoomed, read before Set, since giving a value
    // can switch the field on.
    bool On, Edit, Invert, Zoomed;
    std::function<void(TFltField*)> Set;  // null: the field as made
    // Null skips the comparison of the text. The payment direction has a text without a Set
    // because its builder leaves it switched on with value 0, hence (Pay.FlgDir=0).
    const char* Sql;
  };
  // Setting the text is enough here: the check further down expects the field to be on without a
  // SetIsOn call. The lambda keeps just the pointer, which is fine for string literals.
  const auto str = [](const char* Text) {
    return [Text](TFltField* F) { F->SetValueText(0, QString::fromUtf8(Text)); };
  };
  // Unlike the text fields, the numeric ones are switched on explicitly after the value is set.
  const auto number = [](double V) {
    return [V](TFltField* F) {
      static_cast<TFltNumeric*>(F)->SetValue(V);
      F->SetIsOn(true);
    };
  };
  // Legal entities or individuals: the reference of the list, then a row of it.
  const auto individual = [](TFltField* F) {
    // The reference has to be chosen before the row: key 1 means one side in Firm and another in
    // Flat. The second choice is individuals, so the condition becomes SprRec=2 together with
    // CodeRec=1.
    F->SetValueText(0, F->ChoiceList.at(1));
    Choose(F, 1);
  };
  // Switched on with no row chosen, the field narrows by the reference alone: the payer case gives
  // (COALESCE(Bil.SprPay,0)=1), with no test of CodePay.
  const auto anyLegalEntity = [](TFltField* F) { F->SetIsOn(true); };
  const QString corName = CorNameSql(QStringLiteral("Bil.FlgDir"));
  // The expected texts fix several rules. Text is matched in upper case anywhere in the column, so
  // "ромаш" becomes '%РОМАШ%', and a quote is doubled, so "o'k" becomes '%O''K%'. In the bit
  // fields SetValueOn(2) stands for code 1, while SetValueOn(1) stands for code 0 and also takes
  // NULL through COALESCE.
  const Row rows[] = {
      {"bill direction", [](TDBFlt* f) { return AddBilDirFilter(f, nullptr, QStringLiteral("Bil.FlgDir")); },
       "TFltSelectValue", "FltBilFlgDir", "Направление", "Bil.FlgDir", false, true, false, false, str("Входящие"),
       "(Bil.FlgDir=1)"},
      {"payment direction", [](TDBFlt* f) { return AddPayDirFilter(f, nullptr, QStringLiteral("Pay.FlgDir")); },
       "TFltSelectValue", "FltPayFlgDir", "Направление", "Pay.FlgDir", true, false, false, false, nullptr, "(Pay.FlgDir=0)"},
      {"bill direction bits", [](TDBFlt* f) { return AddBilDirBitsFilter(f, nullptr, QStringLiteral("Bil.FlgDir")); },
       "TFltBits", "FltBilFlgDir", "Направление", "Bil.FlgDir", false, true, false, false,
       [](TFltField* F) { F->SetValueOn(2, true); }, "(Bil.FlgDir=1)"},
      {"payment direction bits", [](TDBFlt* f) { return AddPayDirBitsFilter(f, nullptr, QStringLiteral("Pay.FlgDir")); },
       "TFltBits", "FltPayFlgDir", "Направление", "Pay.FlgDir", false, true, false, false,
       [](TFltField* F) { F->SetValueOn(1, true); }, "(COALESCE(Pay.FlgDir,0)=0)"},
      {"correspondent name", [](TDBFlt* f) { return AddBilCorNameFilter(f, QStringLiteral("Bil.FlgDir")); }, "TFltString",
       "FltBilCorName", "Корреспондент", "CASE Bil.FlgDir WHEN 0 THEN CorPay.Name ELSE CorRec.Name END", false, true, true,
       false, str("ромаш"),
       "((((UPPER(CASE Bil.FlgDir WHEN 0 THEN CorPay.Name ELSE CorRec.Name END) LIKE '%РОМАШ%' ESCAPE '\\'))))"},
      {"payment correspondent name", [](TDBFlt* f) { return AddPayCorNameFilter(f, QStringLiteral("Pay.FlgDir")); },
       "TFltString", "FltPayCorName", "Корреспондент", "CASE Pay.FlgDir WHEN 0 THEN CorPay.Name ELSE CorRec.Name END",
       false, true, true, false, nullptr, nullptr},
      {"registration date", [](TDBFlt* f) { return AddBilDateRegFilter(f, QStringLiteral("Bil.DateReg")); }, "TFltDate",
       "FltDateReg", "Дата регистрации", "Bil.DateReg", true, true, true, true,
       [](TFltField* F) {
         auto* d = static_cast<TFltDate*>(F);
         d->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
         // The upper bound is the last day wanted, and the condition runs to the day after: 31
         // March becomes <'04/01/2024', which keeps bills registered at any time on the 31st.
         d->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
       },
       "(Bil.DateReg>='03/01/2024' AND Bil.DateReg<'04/01/2024')"},
      {"month", [](TDBFlt* f) { return AddMonthFilter(f, QStringLiteral("Bil.PMonth")); }, "TFltIntSimple", "FltMonth",
       "Месяц", "Bil.PMonth", false, true, true, false, number(3), "(Bil.PMonth=3)"},
      {"year", [](TDBFlt* f) { return AddYearFilter(f, QStringLiteral("Bil.PYear")); }, "TFltIntSimple", "FltYear", "Год",
       "Bil.PYear", false, true, true, false, number(2024), "(Bil.PYear=2024)"},
      {"bill kind", [](TDBFlt* f) { return AddBilCodeTypeFilter(f, nullptr, QStringLiteral("Bil.CodeType")); }, "TFltSelect",
       "FltBilCodeType", "Тип...", "Bil.CodeType", false, true, true, false, nullptr, nullptr},
      {"payment kind", [](TDBFlt* f) { return AddPayCodeTypeFilter(f, nullptr, QStringLiteral("Pay.CodeType")); },
       "TFltSelect", "FltPayCodeType", "Тип...", "Pay.CodeType", false, true, true, false, nullptr, nullptr},
      {"bill places", [](TDBFlt* f) { return AddBilPlaceFilter(f, nullptr, QStringLiteral("Bil.Place")); }, "TFltWrpPlace",
       "FltBilPlace", "Рабочие места...", "Bil.Place", false, true, true, false, nullptr, nullptr},
      {"payment places", [](TDBFlt* f) { return AddPayPlaceFilter(f, nullptr, QStringLiteral("Pay.Place")); },
       "TFltWrpPlace", "FltPayPlace", "Рабочие места...", "Pay.Place", false, true, true, false, nullptr, nullptr},
      {"payer", [](TDBFlt* f) { return AddBilPayerFilter(f, QStringLiteral("Bil.")); }, "TFltSelect", "FltCodePay",
       "Плательщик...", "Bil.CodePay", false, true, true, true, anyLegalEntity, "(COALESCE(Bil.SprPay,0)=1)"},
      {"recipient", [](TDBFlt* f) { return AddBilRecipientFilter(f, QStringLiteral("Bil.")); }, "TFltSelect", "FltCodeRec",
       "Получатель...", "Bil.CodeRec", false, true, true, true, individual, "(COALESCE(Bil.SprRec,0)=2) AND Bil.CodeRec=1"},
      {"consignee", [](TDBFlt* f) { return AddBilConsigneeFilter(f, QStringLiteral("Bil.")); }, "TFltSelect", "FltCodeDst",
       "Грузополучатель...", "Bil.CodeDst", false, true, true, true, nullptr, nullptr},
      {"shipper", [](TDBFlt* f) { return AddBilShipperFilter(f, QString()); }, "TFltSelect", "FltCodeSrc",
       "Грузоотправитель...", "CodeSrc", false, true, true, true, individual, "(COALESCE(SprSrc,0)=2) AND CodeSrc=1"},
      {"through whom", [](TDBFlt* f) { return AddBilEmpFilter(f, QStringLiteral("Bil.EmpCode")); }, "TFltSelect",
       "FltEmpCode", "Через кого", "Bil.EmpCode", false, true, true, false, nullptr, nullptr},
      {"payer group", [](TDBFlt* f) { return AddBilPayerGroupFilter(f, QStringLiteral("Bil.")); }, "TFltLook", "PayGrp",
       "Плательщик", "", false, true, true, true,
       [](TFltField* F) { F->GetChild(1)->SetValueText(0, U("луч")); }, "((((((UPPER(Bil.CorPayName) LIKE '%ЛУЧ%' ESCAPE '\\'))))))"},
      {"consignee group", [](TDBFlt* f) { return AddBilConsigneeGroupFilter(f, QStringLiteral("Bil.")); }, "TFltLook",
       "DstGrp", "Грузополучатель", "", false, true, true, true,
       [](TFltField* F) { F->GetChild(2)->SetValueText(0, U("мира")); }, "((((((UPPER(Bil.CorCrgAdr) LIKE '%МИРА%' ESCAPE '\\'))))))"},
      {"registration number", [](TDBFlt* f) { return AddBilNumRegFilter(f, QStringLiteral("Bil.NumReg")); }, "TFltString",
       "FltNumReg", "Регистрационный №", "Bil.NumReg", false, true, true, false, str("15"),
       "((((UPPER(Bil.NumReg) LIKE '%15%' ESCAPE '\\'))))"},
      {"shipping order", [](TDBFlt* f) { return AddBilNumRecFilter(f, QStringLiteral("Bil.NumRec")); }, "TFltString",
       "FltNumRec", "Приказ на отгрузку", "Bil.NumRec", false, true, true, false, nullptr, nullptr},
      {"payment document number", [](TDBFlt* f) { return AddPayNumRecFilter(f, QStringLiteral("Pay.NumRec")); },
       "TFltString", "FltPayNumRec", "№ документа", "Pay.NumRec", false, true, true, false, nullptr, nullptr},
      {"bill number", [](TDBFlt* f) { return AddBilNumTrbFilter(f, QStringLiteral("Bil.NumTrb")); }, "TFltString",
       "FltNumTrb", "№ счета", "Bil.NumTrb", false, true, true, false, nullptr, nullptr},
      {"contract number", [](TDBFlt* f) { return AddBilNumDemFilter(f, QStringLiteral("Bil.NumDem")); }, "TFltString",
       "FltNumDem", "№ договора", "Bil.NumDem", false, true, true, false, nullptr, nullptr},
      {"comment", [](TDBFlt* f) { return AddBilCommFilter(f, QStringLiteral("Bil.Comm")); }, "TFltString", "FltComm",
       "Комментарий", "Bil.Comm", false, true, true, false, str("o'k"), "((((UPPER(Bil.Comm) LIKE '%O''K%' ESCAPE '\\'))))"},
      {"payment document date", [](TDBFlt* f) { return AddBilPltDateFilter(f, QStringLiteral("Bil.PltDate"), false); },
       "TFltDate", "FltBilPltDate", "Дата пл.-расч.док-та", "Bil.PltDate", false, false, true, false, nullptr, nullptr},
      {"payment document date, editable",
       [](TDBFlt* f) { return AddBilPltDateFilter(f, QStringLiteral("Bil.PltDate"), true); }, "TFltDate", "FltBilPltDate",
       "Дата пл.-расч.док-та", "Bil.PltDate", false, true, true, false, nullptr, nullptr},
      {"payment document number", [](TDBFlt* f) { return AddBilPltNumFilter(f, QStringLiteral("Bil.PltNum"), false); },
       "TFltString", "FltPltNum", "№ пл.-расч.док-та", "Bil.PltNum", false, false, true, false, nullptr, nullptr},
      {"payment document number, editable",
       [](TDBFlt* f) { return AddBilPltNumFilter(f, QStringLiteral("Bil.PltNum"), true); }, "TFltString", "FltPltNum",
       "№ пл.-расч.док-та", "Bil.PltNum", false, true, true, false, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    // Names the builder in failure messages; without it a failed check in this loop would not show
    // which row it belongs to.
    SCOPED_TRACE(r.Name);
    TDBFlt flt;
    AddBilNumRegFilter(&flt, QStringLiteral("Bil.NumReg"));  // a field before: the new one goes to the end
    TFltField* f = r.Make(&flt);
    // A null result ends the whole test, not just this row, because the lines below dereference
    // the pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(flt.GetFieldCount(), 2);
    EXPECT_EQ(flt.GetField(1), f);
    // Compares the exact class name; a cast would also accept a derived class.
    EXPECT_STREQ(f->metaObject()->className(), r.Class);
    EXPECT_EQ(f->objectName(), U(r.Key));
    EXPECT_EQ(f->Title, U(r.Title));
    // The two side groups have no column of their own, so an empty text is expected for them.
    EXPECT_EQ(f->GetQualifiedColumn(), U(r.Column));
    EXPECT_EQ(f->GetIsOn(), r.On);
    EXPECT_EQ(f->UsrEdit, r.Edit);
    EXPECT_EQ(f->CanInvert, r.Invert);
    EXPECT_EQ(f->GetZoomed(), r.Zoomed);
    if (r.Set) r.Set(f);
    if (r.Sql) {
      EXPECT_TRUE(f->GetIsOn());
      EXPECT_EQ(f->GetSql(), U(r.Sql));
    }
    // A field that is off writes nothing, so the query is tried just for fields that start on or
    // were given a value. The NumReg field added first stays off and adds nothing to the clause.
    if (r.On || r.Set) {
      ASSERT_FALSE(flt.GetSqlWhere().isEmpty());
      // Whatever the field writes, the fixture's query takes it.
      const QString where = flt.GetSqlWhere();
      // Decides which table the condition runs on. "CorPay." also contains "Pay.", so a column
      // that mentions the joined payer is excluded; otherwise the bill correspondent name would be
      // tried against the pay table. Groups and unprefixed columns fall to bill.
      const bool pay = f->GetQualifiedColumn().contains(QStringLiteral("Pay."), Qt::CaseSensitive) &&
                       !f->GetQualifiedColumn().contains(QStringLiteral("CorPay."));
      // The joins supply the aliases CorPay and CorRec that the correspondent name reads. As outer
      // joins they drop no rows for the other fields.
      const QString from = pay ? QStringLiteral("pay Pay ") + CorPayRecJoinsSql(QStringLiteral("Pay."))
                               : QStringLiteral("bill Bil ") + CorPayRecJoinsSql(QStringLiteral("Bil."));
      // The count itself is ignored; what matters is that the server accepts the syntax, the
      // columns and the types.
      EXPECT_NO_THROW(Admin->Scalar(QStringLiteral("SELECT count(*) FROM ") + from + QStringLiteral(" WHERE ") + where))
          << where.toStdString();
    }
  }
}

// Bills read 0 as outgoing, payments as incoming: each list offers its own first and writes the
// code behind the caption.
TEST_F(BilFltTest, DirectionCaptionsAndCodes) {
  // The bit kinds have no Caption, so for them the test stops after the choice list. Their entries
  // carry "caption;code", while the plain selects list captions alone.
  struct Row {
    const char* Name;
    std::function<TFltField*(TDBFlt*)> Make;
    QStringList Choices;
    const char* Caption;  // chosen by the user
    const char* Sql;
  } rows[] = {
      {"bill", [](TDBFlt* f) { return AddBilDirFilter(f, nullptr, QStringLiteral("D")); },
       {U("Исходящие"), U("Входящие")}, "Входящие", "(D=1)"},
      {"payment", [](TDBFlt* f) { return AddPayDirFilter(f, nullptr, QStringLiteral("D")); },
       {U("Входящие"), U("Исходящие")}, "Входящие", "(D=0)"},
      {"bill bits", [](TDBFlt* f) { return AddBilDirBitsFilter(f, nullptr, QStringLiteral("D")); },
       {U("Исходящие;0"), U("Входящие;1")}, nullptr, nullptr},
      {"payment bits", [](TDBFlt* f) { return AddPayDirBitsFilter(f, nullptr, QStringLiteral("D")); },
       {U("Входящие;0"), U("Исходящие;1")}, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TDBFlt flt;
    TFltField* f = r.Make(&flt);
    // Order is part of the check: in the select lists the position of a caption is its code, so
    // swapping two entries would reverse the meaning of the filter.
    EXPECT_EQ(f->ChoiceList, r.Choices);
    if (!r.Caption) continue;
    EXPECT_EQ(f->GetValueText(0), r.Choices.first());  // value 0 from creation
    // The same caption gives opposite codes: "Входящие" writes D=1 for bills, where it stands
    // second, and D=0 for payments, where it stands first.
    f->SetValueText(0, U(r.Caption));
    EXPECT_TRUE(f->GetIsOn());
    EXPECT_EQ(f->GetSql(), QString::fromLatin1(r.Sql));
  }
}

// The registration date arrives on, over the current month, until someone moves its bounds.
TEST_F(BilFltTest, RegistrationDateOpensOnTheCurrentMonth) {
  TDBFlt flt;
  // The group is created first because the date field is handed its parent when it is built.
  TFltField* group = CreateFltField(QStringLiteral("TFltLook"), &flt, nullptr, QString(), QString(), U("Фильтр на СФ"),
                                    QStringLiteral("FltBil"), 0);
  TFltDate* d = AddBilDateRegFilter(&flt, QStringLiteral("Bil.DateReg"), group);
  EXPECT_EQ(group->GetChildCount(), 1);
  // The field must hang under the group and not at the top level of the filter.
  EXPECT_EQ(d->ParentField(), group);
  EXPECT_TRUE(d->MinOn());
  EXPECT_TRUE(d->MaxOn());
  EXPECT_EQ(d->MinValue(), FirstDayOfMonth(TDateTime::Today()).Value());
  // The stored bound is the last day of the month itself; the shift to the following day happens
  // when the condition is written.
  EXPECT_EQ(d->MaxValue(), LastDayOfMonth(TDateTime::Today()).Value());
  // A child that is on reaches the clause of the whole filter through its group, with no call on
  // the group itself.
  EXPECT_FALSE(flt.GetSqlWhere().isEmpty());
}

// "Неоплаченные": a kopeck left to pay and nothing stornoed.
TEST_F(BilFltTest, UnpaidSwitch) {
  // The remainder must reach 0.009: bill 1 leaves 0.01 and passes, bill 3 leaves 0.005 and does
  // not. The stornoed sum must stay under 0.01 in absolute value, which drops bills 4 and 5 and
  // keeps bill 7. NULL counts as 0, so bill 6 leaves 100 and is kept, while bill 8 leaves 0 and is
  // dropped.
  Admin->Exec(QStringLiteral("TRUNCATE bill; INSERT INTO bill (keybill, SumPrc, SumPay, SumStr) VALUES"
                             " (1, 100.00, 99.99, 0),"    // a kopeck left: unpaid
                             " (2, 100.00, 100.00, 0),"   // paid
                             " (3, 100.00, 99.995, 0),"   // half a kopeck left: paid
                             " (4, 100.00, 50, 0.01),"    // a stornoed kopeck
                             " (5, 100.00, 50, -0.01),"   // stornoed the other way
                             " (6, 100.00, NULL, NULL),"  // nothing paid, nothing stornoed
                             " (7, 100.00, 50, 0.005),"   // less than a kopeck stornoed
                             " (8, NULL, NULL, NULL)"));
  // The condition is tried with a table alias and with bare column names, as both forms must work
  // in a query.
  struct Row {
    const char* Prefix;
    const char* From;
  } rows[] = {{"Bil", "bill Bil"}, {"", "bill"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.From);
    TDBFlt flt;
    AddBilNumRegFilter(&flt, QStringLiteral("NumReg"));
    // Position 1000 lies past the end of the list; the field then lands right after the one
    // already there, at index 1.
    TFltField* f = CreateFltField(QStringLiteral("TFltBilFullPay"), &flt, nullptr, QString(), QString::fromLatin1(r.Prefix),
                                  U("Неоплаченные"), QStringLiteral("FltBilFullPay"), 1000);
    // The field is created by class name, so this confirms that the name led to the intended
    // class.
    ASSERT_NE(qobject_cast<TFltBilFullPay*>(f), nullptr);
    EXPECT_EQ(flt.GetField(1), f);
    EXPECT_EQ(f->Title, U("Неоплаченные"));
    // The value is "Да" from the start although the field is off, so switching it on is enough to
    // narrow the list.
    EXPECT_EQ(f->GetValueText(0), U("Да"));
    EXPECT_FALSE(f->CanInvert);
    EXPECT_FALSE(f->GetIsOn());
    f->SetIsOn(true);
    // The prefix is given to the field without its dot, and the field adds it: "Bil" gives
    // Bil.SumPrc, an empty prefix gives SumPrc.
    const QString p = QString::fromLatin1(r.Prefix).isEmpty() ? QString() : QString::fromLatin1(r.Prefix) + QLatin1Char('.');
    EXPECT_EQ(f->GetSql(), QStringLiteral("COALESCE(%1SumPrc,0)-COALESCE(%1SumPay,0)>=0.009 AND "
                                          "ABS(COALESCE(%1SumStr,0))<0.01")
                               .arg(p));
    EXPECT_EQ(Keys(QString::fromLatin1(r.From), flt.GetSqlWhere()), QStringLiteral("1,6,7"));
    // "Нет" only switches the narrowing off.
    f->SetValueText(0, U("Нет"));
    // On with "Нет" is a state of its own: the field counts as on yet writes no condition, so the
    // clause is empty and Keys returns all eight bills.
    EXPECT_TRUE(f->GetIsOn());
    EXPECT_EQ(f->GetSql(), QString());
    EXPECT_EQ(flt.GetSqlWhere(), QString());
    EXPECT_EQ(Keys(QString::fromLatin1(r.From), flt.GetSqlWhere()), QStringLiteral("1,2,3,4,5,6,7,8"));
  }
  // A kind the filter form offers.
  const TFltRegItem* kind = FltRegList().Find(QStringLiteral("TFltBilFullPay"));
  // The class must be found in the registry by name; the check guards the dereference on the next
  // line.
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->Title, U("Неоплаченные"));
}

// The payer group finds a side by its reference row, by the typed name and by the typed address;
// "Прочие" keeps the sides typed by hand (reference number NULL or 0).
TEST_F(BilFltTest, PayerGroupOverTheFixture) {
  Sides();

  // Keys lists the bills the group should keep out of the five made by Sides.
  struct Row {
    const char* Name;
    std::function<void(TFltLook*)> Set;
    const char* Keys;
  } rows[] = {
      {"an individual by its row",
       [](TFltLook* g) {
         auto* s = static_cast<TFltSelect*>(g->GetChild(0));
         // Reference first, then the row, so that key 1 is looked for among individuals; bill 2
         // alone has that payer.
         s->SetValueText(0, s->ChoiceList.at(1));
         Choose(s, 1);
       },
       "2"},
      {"legal entities, any row",
       [](TFltLook* g) { g->GetChild(0)->SetIsOn(true); }, "1,5"},
      {"others",
       [](TFltLook* g) {
         // Choosing the reference and switching the field on are separate steps here. Bills 3 and
         // 4 remain, one with a NULL reference number and one with 0.
         g->GetChild(0)->SetValueText(0, U("Прочие"));
         g->GetChild(0)->SetIsOn(true);
       },
       "3,4"},
      {"typed name", [](TFltLook* g) { g->GetChild(1)->SetValueText(0, U("луч")); }, "3"},
      {"typed address", [](TFltLook* g) { g->GetChild(2)->SetValueText(0, U("мира")); }, "4"},
      {"name and address together",
       [](TFltLook* g) {
         // The children are joined by AND. "ип" fits the payer of bill 4 and "ленина" the address
         // of bill 3, so no bill has both; an OR would have kept 3 and 4.
         g->GetChild(1)->SetValueText(0, U("ип"));
         g->GetChild(2)->SetValueText(0, U("ленина"));
       },
       ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TDBFlt flt;
    TFltLook* g = AddBilPayerGroupFilter(&flt, QStringLiteral("Bil."));
    // The cases reach children 1 and 2 by index, so a wrong count ends the test before they run.
    ASSERT_EQ(g->GetChildCount(), 3);
    r.Set(g);
    EXPECT_EQ(Keys(QStringLiteral("bill Bil"), flt.GetSqlWhere()), QString::fromLatin1(r.Keys)) << flt.GetSqlWhere().toStdString();
  }
  // The children as made.
  TDBFlt flt;
  // The consignee group repeats the payer's layout over other columns. Its reference columns end
  // in Dst (SprDst, CodeDst), but the typed ones carry Crg (CorCrgName, CorCrgAdr).
  TFltLook* g = AddBilConsigneeGroupFilter(&flt, QStringLiteral("Src."));
  EXPECT_TRUE(g->Visible);
  struct Child {
    const char* Key;
    const char* Title;
    const char* Column;
    bool Zoomed;
  } children[] = {{"FltCodeDst", "Из справочника...", "Src.CodeDst", true},
                  {"FltCorCrgName", "Наименование", "Src.CorCrgName", false},
                  {"FltCorCrgAdr", "Адрес", "Src.CorCrgAdr", false}};
  // The positions are fixed: the reference choice first, then the name, then the address. Code
  // that picks children by index relies on this order.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(children[i].Key);
    TFltField* c = g->GetChild(i);
    EXPECT_EQ(c->objectName(), QString::fromLatin1(children[i].Key));
    EXPECT_EQ(c->Title, U(children[i].Title));
    EXPECT_EQ(c->GetQualifiedColumn(), QString::fromLatin1(children[i].Column));
    EXPECT_EQ(c->GetZoomed(), children[i].Zoomed);
    EXPECT_FALSE(c->GetIsOn());
  }
  auto* code = static_cast<TFltSelect*>(g->GetChild(0));
  // Three references plus "Прочие", which closes the list. The plain choice built below has no
  // such entry and offers three.
  EXPECT_EQ(code->ChoiceList.size(), 4);
  EXPECT_EQ(code->ChoiceList.last(), U("Прочие"));
  // Reference 1, legal entities, is selected from creation, which is why switching the field on is
  // enough to ask for them.
  EXPECT_EQ(code->SprNum(), 1);
  EXPECT_TRUE(code->MultiSelected());
  EXPECT_EQ(code->FldSprNum, QStringLiteral("Src.SprDst"));

  // The plain correspondent choice at a place the caller names, one row only.
  TFltSelect* cor = AddCorRefSelect(&flt, nullptr, 0, QStringLiteral("FltCor"), U("Корреспондент"),
                                    QStringLiteral("Pay.SprRec"), QStringLiteral("Pay.CodeRec"), false);
  // Position 0 puts the field in front of the group that was added before it.
  EXPECT_EQ(flt.GetField(0), cor);
  EXPECT_FALSE(cor->MultiSelected());
  EXPECT_EQ(cor->Title, U("Корреспондент"));
  EXPECT_EQ(cor->ChoiceList.size(), 3);
  EXPECT_EQ(cor->SprNum(), 1);
  // The reference number and the code are passed as two full column names, so this builder adds no
  // prefix.
  EXPECT_EQ(cor->FldSprNum, QStringLiteral("Pay.SprRec"));
  EXPECT_EQ(cor->GetQualifiedColumn(), QStringLiteral("Pay.CodeRec"));
}

// The counterparty's name through the two reference joins; the correspondent-name field over it.
TEST_F(BilFltTest, CorrespondentNames) {
  Sides();
  // Both name expressions are evaluated side by side for each bill. coalesce is needed because
  // joining a NULL with || gives NULL, and string_agg would then leave the bill out. Bill 4 shows
  // '-' in both columns: its direction points to the payer, whose reference 0/0 joins nothing.
  const QString names = Admin->Scalar(
      QStringLiteral("SELECT string_agg(keybill || ':' || coalesce(%1, '-') || '/' || coalesce(%2, '-'), ' ' ORDER BY keybill)"
                     " FROM bill Bil ")
          .arg(CorNameSql(QStringLiteral("Bil.FlgDir")), BilCorNameSql(QStringLiteral("Bil.FlgDir"))) +
      CorPayRecJoinsSql(QStringLiteral("Bil.")));
  // Directions 0 and 1 agree; NULL (bill 3) gives the recipient in one and the payer in the other.
  EXPECT_EQ(names, U("1:ООО Ромашка/ООО Ромашка 2:ООО Ромашка/ООО Ромашка 3:АО Василёк/- 4:-/- 5:Петров П.П./Петров П.П."));

  // Bare columns with an empty prefix.
  EXPECT_EQ(CorPayRecJoinsSql(QString()),
            QStringLiteral("LEFT OUTER JOIN AllRef CorPay ON CorPay.CodeSpr=sprpay AND CorPay.Code=codepay\r\n"
                           "LEFT OUTER JOIN AllRef CorRec ON CorRec.CodeSpr=sprrec AND CorRec.Code=coderec"));
  // With bare names the query still resolves, and the answers equal the first column of the
  // aliased query above.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(coalesce(%1, '-'), ',' ORDER BY keybill) FROM bill ")
                              .arg(CorNameSql(QStringLiteral("FlgDir"))) +
                          CorPayRecJoinsSql(QString())),
            U("ООО Ромашка,ООО Ромашка,АО Василёк,-,Петров П.П."));

  EXPECT_EQ(BilDirTextSql(QStringLiteral("Bil.FlgDir")), U("CASE Bil.FlgDir WHEN 1 THEN 'Вход' ELSE 'Исх.' END"));
  EXPECT_EQ(PayDirTextSql(QStringLiteral("Pay.FlgDir")), U("CASE Pay.FlgDir WHEN 0 THEN 'Вход' ELSE 'Исх.' END"));
  // Both texts are applied to the same column to show that they mirror each other: code 0 gives
  // "Исх." and "Вход", code 1 the reverse. NULL matches no WHEN, so bill 3 falls to ELSE in both
  // and reads "Исх.Исх.".
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(%1 || %2, ',' ORDER BY keybill) FROM bill Bil")
                              .arg(BilDirTextSql(QStringLiteral("Bil.FlgDir")), PayDirTextSql(QStringLiteral("Bil.FlgDir")))),
            U("Исх.Вход,ВходИсх.,Исх.Исх.,Исх.Вход,ВходИсх."));

  TDBFlt flt;
  // Bill 1 matches through its payer and bill 2 through its recipient, so the search follows the
  // direction of the bill.
  AddBilCorNameFilter(&flt, QStringLiteral("Bil.FlgDir"))->SetValueText(0, U("ромаш"));
  // The condition names CorPay and CorRec, so the query must include the joins.
  EXPECT_EQ(Keys(QStringLiteral("bill Bil ") + CorPayRecJoinsSql(QStringLiteral("Bil.")), flt.GetSqlWhere()),
            QStringLiteral("1,2"));
}

// A saved configuration keeps each child of the payer group under its own key.
TEST_F(BilFltTest, SavedPayerGroupReloads) {
  Sides();
  TDBFlt saved;
  TFltLook* g = AddBilPayerGroupFilter(&saved, QStringLiteral("Bil."));
  // The three children get different values, so a value restored into the wrong child would show.
  g->GetChild(0)->SetValueText(0, U("Прочие"));
  g->GetChild(0)->SetIsOn(true);
  g->GetChild(1)->SetValueText(0, U("сидор"));
  g->GetChild(2)->SetValueText(0, U("мира"));
  QStringList lines;
  ASSERT_TRUE(saved.SaveFieldStates(&lines));
  // A saved line starts with the key of the child and a dot. The key holds no table prefix, which
  // lets a filter built over another alias read it.
  for (const char* key : {"FltCodePay.", "FltCorPayName.", "FltCorPayAdr."}) {
    bool found = false;
    for (const QString& l : lines) found = found || l.startsWith(QString::fromLatin1(key));
    EXPECT_TRUE(found) << key;
  }

  // Another prefix, the same keys.
  TDBFlt loaded;
  // An extra field in front shifts the group to another position, so the states have to be matched
  // by key and not by order.
  AddBilDirFilter(&loaded, nullptr, QStringLiteral("Src.FlgDir"));
  TFltLook* h = AddBilPayerGroupFilter(&loaded, QStringLiteral("Src."));
  QStringList errors, partial;
  ASSERT_TRUE(loaded.RestoreFieldStates(&lines, &errors, QString(), &partial));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(h->GetChild(0)->GetValueText(0), U("Прочие"));
  EXPECT_TRUE(h->GetChild(0)->GetIsOn());
  EXPECT_EQ(h->GetChild(1)->GetValueText(0), U("сидор"));
  EXPECT_EQ(h->GetChild(2)->GetValueText(0), U("мира"));
  // "Прочие" keeps bills 3 and 4, and the name and address both point to bill 4.
  EXPECT_EQ(Keys(QStringLiteral("bill Bil"), saved.GetSqlWhere()), QStringLiteral("4"));
  // The two clauses should differ in the alias alone; the direction field is off and adds nothing.
  QString where = loaded.GetSqlWhere();
  where.replace(QStringLiteral("Src."), QStringLiteral("Bil."));
  EXPECT_EQ(where, saved.GetSqlWhere());
}

// A prepared query in a plain list window: the caption, no record actions, closed by the user.
TEST_F(BilFltTest, QueryInGridWindow) {
  Sides();
  TAmbQuery query;
  // The query has to run on the application's connection, the one this test opened as current.
  query.SetDatabaseName(Db->DatabaseName);
  query.SQL().SetText(QStringLiteral("SELECT keybill AS \"Ключ\", CorPayName AS \"Плательщик\" FROM bill ORDER BY keybill"));
  query.Open();
  QString caption;
  // Starting from -1, a value no real count can have, makes the checks below fail if the callback
  // never runs.
  int rows = -1;
  int actions = -1;
  // The callback is installed before the window is opened, because ShowQueryInGrid returns after
  // the window has been closed.
  amb::test::onModal([&](QWidget* Window) {
    auto* grid = qobject_cast<TGridTools*>(Window);
    ASSERT_NE(grid, nullptr);
    caption = grid->windowTitle();
    rows = grid->GetRecordCount();
    actions = int(grid->Actions.count());
    amb::test::grabPng(grid, amb::test::screensFolder() + QStringLiteral("/query-in-grid-window.png"));
    // Closing the window from inside the callback is what lets ShowQueryInGrid return to the test.
    grid->close();
  });
  ShowQueryInGrid(&query, U("Проводки"));
  EXPECT_EQ(caption, U("Проводки"));
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(actions, 0);
  // The query belongs to the caller: closing the window must leave it open.
  EXPECT_TRUE(query.Active());
}

}  // namespace
