// The contract filter fields judged by the contracts their conditions keep on the test cluster.
#include "AgrFilters.h"
#include "AgrRef.h"
#include "BillKinds.h"
#include "ContractsFixture.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltString.h"
#include "FormDataSet.h"
#include "GuiTest.h"

namespace {

// Test failures print std::string as readable text, which is why comparisons go through it.
std::string S(const QString& s) { return s.toStdString(); }

// Judges a filter by the contracts its SQL keeps, not by the SQL text, so the wording of a
// condition may change as long as the same keys come back. Each test fills AgrHdr, builds fields
// in a TDBFlt and passes the resulting condition to Keys.
class AgrFiltersTest : public ContractsDbTest {
protected:
  // Keys of the contracts a condition keeps, in order.
  std::string Keys(const QString& Where) {
    // The conditions name their columns through the alias ah, so it has to stay. An empty
    // condition drops the WHERE and keeps every contract. string_agg over no rows gives NULL,
    // which coalesce turns into '' to compare with an empty expected list.
    return S(Admin->Scalar(QStringLiteral("SELECT coalesce(string_agg(AgrKey::text, ',' ORDER BY AgrKey), '') "
                                          "FROM AgrHdr ah") +
                           (Where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where)));
  }
};

// Contracts ending around today: 1 ended 5 days ago, 2 in 10 days, 3 in 30, 4 in 31, 5 in 100,
// 6 without an end, 7 today; 4 suspended with a guarded object, 5 terminated.
const char* const kEnds =
    "INSERT INTO AgrHdr (Kind, AgrNum, CurStat, EndDate) VALUES"
    " (1, '1', 16, CURRENT_DATE - 5), (1, '2', 16, CURRENT_DATE + 10), (1, '3', 0, CURRENT_DATE + 30),"
    " (1, '4', 36, CURRENT_DATE + 31), (1, '5', 48, CURRENT_DATE + 100), (1, '6', 16, NULL),"
    " (1, '7', 16, CURRENT_DATE)";

TEST_F(AgrFiltersTest, DaysLeftToTheEndOfContracts) {
  // No keys are given in the insert, so the expected lists count on AgrKey running from 1 in the
  // order of the rows.
  Admin->Exec(QString::fromLatin1(kEnds));
  TDBFlt flt;
  // The factory makes the field from its class name, and the cast is needed to reach the three
  // child fields. Their object names are built from the name passed here, FltAgrsEndd, plus a
  // suffix.
  auto* end = static_cast<TFltDateEnd*>(CreateFltField(QStringLiteral("TFltDateEnd"), &flt, nullptr,
                                                       QStringLiteral("enddate"), QStringLiteral("ah"),
                                                       U("Окончание договора"), QStringLiteral("FltAgrsEndd"), 0));
  EXPECT_EQ(end->DateField()->objectName(), QStringLiteral("FltAgrsEndd_SendDate"));
  EXPECT_EQ(end->OffsetField()->objectName(), QStringLiteral("FltAgrsEndd_OffSet"));
  EXPECT_EQ(end->OffsetDateField()->objectName(), QStringLiteral("FltAgrsEndd_OffSetDate"));
  end->SetIsOn(true);

  const TDateTime today = TDateTime::Today();
  // The sign of Days picks the side. 30 keeps ends after today up to day 30 inclusive, so contract
  // 3 is in, while 7, ending today, is out. -30 keeps ends later than day 30, so 4 on day 31 is
  // in. A base 20 days ahead moves the limit to day 50: 3 and 4 lie within it and 5, on day 100,
  // beyond. Contract 6 has no end date and matches none of the cases.
  struct Case {
    const char* Name;
    int Days;
    int BaseShift;  // -1: "от даты" off
    const char* Keys;
  } cases[] = {
      {"within 30 days, not those ended nor ending today", 30, -1, "2,3"},
      {"more than 30 days left", -30, -1, "4,5"},
      {"zero keeps nothing", 0, -1, ""},
      {"within 30 days from a base date 20 days ahead", 30, 20, "3,4"},
      {"more than 30 days left from that base date", -30, 20, "5"},
  };
  for (const Case& c : cases) {
    end->OffsetField()->SetValueOn(0, true);
    end->OffsetField()->SetValue(c.Days);
    // Switched for each case, since the field is shared by the whole loop and a base date set
    // earlier would otherwise still count.
    end->OffsetDateField()->SetValueOn(0, c.BaseShift >= 0);
    if (c.BaseShift >= 0) end->OffsetDateField()->SetValue(today.Value() + c.BaseShift);
    EXPECT_EQ(Keys(flt.GetSqlWhere()), c.Keys) << c.Name << ": " << S(flt.GetSqlWhere());
  }

  // The date itself compares the group's own column.
  end->OffsetField()->SetValueOn(0, false);
  end->OffsetDateField()->SetValueOn(0, false);
  end->DateField()->SetMinOn(true);
  end->DateField()->SetMaxOn(true);
  // Both bounds are inclusive: contract 2 ends on day 10 and contract 4 on day 31, and both are
  // kept.
  end->DateField()->SetMinValue(today.Value() + 10);
  end->DateField()->SetMaxValue(today.Value() + 31);
  EXPECT_EQ(Keys(flt.GetSqlWhere()), "2,3,4") << S(flt.GetSqlWhere());
}

TEST_F(AgrFiltersTest, NewStateFiltersHideTerminated) {
  Admin->Exec(QString::fromLatin1(kEnds));
  TDBFlt flt;
  // The field works as soon as it is built, with 48 unchecked, so contract 5 is missing from the
  // first list although nothing was switched on here.
  TFltBits* agr = AddAgrStateFilter(&flt, nullptr, 0, QStringLiteral("ah.CurStat"));
  EXPECT_EQ(agr->objectName(), QStringLiteral("FltAghState"));
  QStringList items;
  // The codes are multiples of 16, which leaves the lower bits of CurStat to the object. Contract
  // 4 has 36, that is 32 + 4: it counts as 32 here and as 4 in the object filter further down.
  for (int i = 0; i < agr->GetItemCount(); ++i) items << agr->GetItemTitle(i) + QLatin1Char(';') + QString::number(agr->GetItem(i).Code);
  EXPECT_EQ(items.join(QLatin1Char(',')), U("Предварит.;0,На охране;16,Приостан.;32,Снят.;48"));
  // Contract 4 is suspended whatever its object's bits say.
  EXPECT_EQ(Keys(flt.GetSqlWhere()), "1,2,3,4,6,7");
  agr->SetItemChecked(48, true);
  EXPECT_EQ(Keys(flt.GetSqlWhere()), "1,2,3,4,5,6,7");
  // Off, so that the lists below depend on the object filter alone.
  agr->SetIsOn(false);

  TFltBits* obj = AddAgoStateFilter(&flt, nullptr, 5, QStringLiteral("ah.CurStat"));
  EXPECT_EQ(obj->GetItemTitle(3), U("Снят."));
  EXPECT_EQ(obj->GetItem(1).Code, 4);
  EXPECT_EQ(Keys(flt.GetSqlWhere()), "1,2,3,4,5,6,7");  // every object bit is 0 or 4
  // Without item 0 the contracts with 0, 16 and 48 drop out, as their object bits are 0; 36 leaves
  // 4 and stays.
  obj->SetItemChecked(0, false);
  EXPECT_EQ(Keys(flt.GetSqlWhere()), "4");
}

TEST_F(AgrFiltersTest, TypeChoiceOfAKindOffersThatKindOnly) {
  // Types get the keys 1 to 4 in this order, and the contracts refer to them by TypeCode. ПР1 has
  // kind 2 like the flat types but Agr_id 3, which is what keeps it out of the choice.
  Admin->Exec(U("INSERT INTO AgrType (Shifr, Name, Kind, Agr_id) VALUES"
                " ('ЮЛ1', 'Охрана объектов', 1, 0), ('ФЛ1', 'Охрана квартир', 2, 0),"
                " ('ФЛ2', 'Квартиры с сигнализацией', 2, 0), ('ПР1', 'Претензия', 2, 3);"
                "INSERT INTO AgrHdr (Kind, TypeCode, AgrNum) VALUES (1, 1, '1'), (2, 2, '2'), (2, 3, '3')"));
  TDBFlt flt;
  TFltAghTypeCode* type = AddAghTypeFilter(&flt, nullptr, 0, QStringLiteral("ah.typecode"));
  ASSERT_NE(type->Ref(), nullptr);
  EXPECT_EQ(type->objectName(), QStringLiteral("FltAghTypeCode"));
  EXPECT_EQ(type->Title, U("Тип договора"));

  // Typed codes of another kind or family are not found: the selection window opens on the
  // types the field offers, and is closed.
  struct Case {
    int Kind;
    const char* Shifr;
    bool Found;
    const char* Offered;  // the shifrs the window lists when the code is not found
  } cases[] = {
      {2, "ФЛ1", true, ""},           {2, "ЮЛ1", false, "ФЛ1,ФЛ2"}, {2, "ПР1", false, "ФЛ1,ФЛ2"},
      {1, "ЮЛ1", true, ""},           {1, "ФЛ2", false, "ЮЛ1"},     {0, "ФЛ2", true, ""},
  };
  for (const Case& c : cases) {
    type->SetKind(c.Kind);
    // Clears the previous case's choice, so that a found code is due to this case.
    type->ClearValue();
    QString offered;
    // Set up just for codes expected to be missing; a found code opens no window that could use
    // the handler.
    if (!c.Found)
      amb::test::onModal([&](QWidget* Window) {
        // The data set form may be the modal window itself or lie inside it, so both are tried.
        TFormDataSet* form = qobject_cast<TFormDataSet*>(Window);
        if (!form) form = Window->findChild<TFormDataSet*>();
        if (form) {
          QStringList shifrs;
          TDataSet* ds = form->GetDataSet();
          for (ds->First(); !ds->Eof(); ds->Next()) shifrs << ds->FindField(QStringLiteral("shifr"))->AsString();
          offered = shifrs.join(QLatin1Char(','));
        }
        // Closed in either case, as SelectValue waits for the window; closing it without a choice
        // makes it return false.
        Window->close();
      });
    EXPECT_EQ(type->SelectValue(false, U(c.Shifr), true), c.Found) << c.Kind << " " << c.Shifr;
    EXPECT_EQ(offered, U(c.Offered)) << c.Kind << " " << c.Shifr;
  }
  // A kind-2 choice keeps the contracts of that type.
  type->SetKind(2);
  // ФЛ2 is the third type inserted, so its key 3 matches the one contract with TypeCode 3.
  ASSERT_TRUE(type->SelectValue(false, U("ФЛ2"), false));
  type->SetIsOn(true);
  EXPECT_EQ(Keys(flt.GetSqlWhere()), "3") << S(flt.GetSqlWhere());
}

TEST_F(AgrFiltersTest, BuildersNameTheirFields) {
  TDBFlt flt;
  // Comes switched on with the objects chosen, so a list using it starts out limited to them.
  TFltSelectValue* kind = AddAgrKindFilter(&flt, nullptr, 0, QStringLiteral("ah.Kind"));
  EXPECT_TRUE(kind->GetIsOn());
  EXPECT_EQ(kind->GetValueText(0), U("Объекты"));
  EXPECT_EQ(kind->objectName(), QStringLiteral("FltKind"));

  // An owner's key has a meaning only within its directory, so the filter takes two columns:
  // CorCode for the key and CorSpr for the directory it belongs to.
  TFltSelect* owner = AddAgrOwnerFilter(&flt, nullptr, 0, QStringLiteral("ah.CorCode"), QStringLiteral("ah.CorSpr"));
  EXPECT_EQ(owner->Title, U("Собственник..."));
  EXPECT_EQ(owner->ChoiceList.join(QLatin1Char(',')), U("Объекты,Квартиры"));
  EXPECT_EQ(owner->SprNum(), 1);
  EXPECT_EQ(owner->FldSprNum, QStringLiteral("ah.CorSpr"));

  // The alias is put before the column of each child, so one builder serves any query that has
  // these address columns under some alias.
  TFltLook* address = AddTcoAddressFilter(&flt, 100, QStringLiteral("o"));
  QStringList children;
  for (int i = 0; i < address->GetChildCount(); ++i)
    children << address->GetChild(i)->objectName() + QLatin1Char('=') + address->GetChild(i)->GetQualifiedColumn();
  EXPECT_EQ(children.join(QLatin1Char(',')),
            QStringLiteral("FltStrCode=o.StrCode,FltBldNum=o.BldNum,FltFlrNum=o.FlrNum,FltAprNum=o.AprNum,"
                           "FltEntNum=o.EntNum,FltRgnCode=o.RgnCode,FltTwnCode=o.TwnCode"));
  EXPECT_EQ(flt.GetField(flt.GetFieldCount() - 1), address);  // a position past the end is the last

  // Position 0 puts the field in front and moves the earlier ones back.
  TFltSelect* pcn = AddPcnFilter(&flt, 0, QStringLiteral("Eng"), QStringLiteral("PcnCode"));
  EXPECT_EQ(pcn->GetQualifiedColumn(), QStringLiteral("Eng.PcnCode"));
  EXPECT_EQ(pcn->SprNum(), kPcnRef);
  EXPECT_EQ(flt.GetField(0), pcn);

  // The two builders return the same kind of text field but with different match options, so they
  // cannot stand in for one another.
  TFltString* num = AddAgrNumFilter(&flt, nullptr, 1, QStringLiteral("ah.AgrNum"));
  EXPECT_TRUE(num->HasOption(fsoSubLStr));
  EXPECT_TRUE(AddTcoNameFilter(&flt, nullptr, 1, QStringLiteral("o.Name"))->HasOption(fsoSubMStr));
}

}  // namespace

namespace {

// The guard-kind choice as the contract list applies it: over the current signed list of lines.
TEST_F(AgrFiltersTest, InvertedGuardKindsListContractsNeverSigned) {
  // Contract 1 has kind 9907 in its signed step 5. Contract 2 has 9908 in its signed step 6 and
  // 9907 in the pending step 0. Contract 3 was never signed and has 9907 in step 0 alone.
  Admin->Exec(QStringLiteral(
      "INSERT INTO AgrHdr (Kind, AgrNum, HstCode, CurStat) VALUES (1, '1', 5, 16), (1, '2', 6, 16), (1, '3', 0, 0);"
      "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, MnsCode) VALUES"
      " (1, 1, 5, 9907), (2, 2, 6, 9908), (2, 2, 0, 9907), (3, 3, 0, 9907);"
      "DELETE FROM reference WHERE code IN (9907, 9908);"
      "INSERT INTO reference (code, type, shifr, name, del) VALUES"
      " (9907, 'mnsref', '1', 'Kind 1', 0), (9908, 'mnsref', '2', 'Kind 2', 0)"));
  TDBFlt flt;
  // The column is given with the alias Mns, which has to match the alias in the subquery below.
  TFltSelect* mns = AddMnsFilter(&flt, nullptr, 0, QStringLiteral("Mns.mnscode"));
  EXPECT_EQ(mns->objectName(), QStringLiteral("FltMnsCode"));
  EXPECT_EQ(mns->SprNum(), kGuardKindRef);
  mns->SetValue(Variant(9907));
  mns->SetIsOn(true);
  // Inversion goes around the whole subquery and not into the line condition. Negated inside, it
  // would look for signed lines of another kind and lose contract 3, which has none. The test
  // hstcode<>0 is needed because contract 3 has step 0 in its header too: without it the pending
  // line would match and the plain choice would give 1,3. Reads the inverted flag at each call, so
  // the same lambda serves both checks.
  auto listCond = [&] {
    const QString c = QStringLiteral("ah.agrkey IN (SELECT DISTINCT Mns.agrcode FROM AgrObjLst Mns WHERE ") +
                      mns->BuildSql() + QStringLiteral(" AND Mns.hstcode=ah.hstcode AND Mns.hstcode<>0)");
    return mns->GetInverted() ? QStringLiteral("NOT (") + c + QLatin1Char(')') : c;
  };
  EXPECT_EQ(Keys(listCond()), "1") << S(listCond());
  mns->SetInverted(true);
  EXPECT_EQ(Keys(listCond()), "2,3") << S(listCond());
}

}  // namespace
