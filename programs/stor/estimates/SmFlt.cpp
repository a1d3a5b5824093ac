#include "SmFlt.h"

#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "StrUtils.h"

namespace {

QString PrefixDot(const TFltField* Field) {
  const QString p = Field->GetPrefix();
  return p.isEmpty() ? QString() : p + QLatin1Char('.');
}

bool YesOf(const TFltField* Field) {
  const auto* b = qobject_cast<const TFltBoolean*>(Field);
  return b && b->Value;
}

}  // namespace

void TFltOffDate::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                              const QString& Name, int Index) {
  TFltDefDate::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  if (auto* f = qobject_cast<TFltNumeric*>(List()->LastCreatedField())) {
    f->SetValueOn(1, false);
    f->SetValueOn(2, false);
  }
}

void TFltCntSelect::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                                const QString& Name, int Index) {
  TFltDefSelect::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  if (auto* f = qobject_cast<TFltSelect*>(List()->LastCreatedField())) {
    f->CanRestored = false;
    f->OnSelect = ChooseContractForFilter;
  }
}

TFltWithout::TFltWithout(TFltDefList* List) : TFltDefItem(List) { SetFieldClass(QStringLiteral("TFltBoolean")); }

void TFltWithout::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                              const QString& Name, int Index) {
  TFltDefItem::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  if (TFltField* f = List()->LastCreatedField()) f->OnSqlValue = WithoutActsSql;
}

TFltNotWri::TFltNotWri(TFltDefList* List) : TFltDefItem(List) { SetFieldClass(QStringLiteral("TFltBoolean")); }

void TFltNotWri::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                             const QString& Name, int Index) {
  TFltDefItem::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  if (TFltField* f = List()->LastCreatedField()) f->OnSqlValue = NotWrittenOffSql;
}

TFltAddress::TFltAddress(TFltDefList* List) : TFltDefItem(List) {
  SetFieldClass(QStringLiteral("TFltField"));
  AddFltDefSelect(*List, QStringLiteral("Город"), QStringLiteral("TwnCode"), QStringLiteral("TwnCode"), 108);
  AddFltDefSelect(*List, QStringLiteral("Район"), QStringLiteral("RgnCode"), QStringLiteral("RgnCode"), 109);
  AddFltDefSelect(*List, QStringLiteral("Улица"), QStringLiteral("StrCode"), QStringLiteral("StrCode"), 103);
  AddFltDef<TFltDefString>(*List, QStringLiteral("Дом"), QStringLiteral("BldNum"), QStringLiteral("BldNum"));
  AddFltDef<TFltDefString>(*List, QStringLiteral("Этаж"), QStringLiteral("FlrNum"), QStringLiteral("FlrNum"));
  AddFltDef<TFltDefString>(*List, QStringLiteral("Квартира"), QStringLiteral("AprNum"), QStringLiteral("AprNum"));
}

void TFltAddress::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                              const QString& Name, int Index) {
  TFltDefItem::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  TFltField* group = List()->LastCreatedField();
  if (!group) return;
  group->Visible = true;
  CreateFltsFromDefs(*List(), Filter, group,
                     {QStringLiteral("TwnCode"), QStringLiteral("RgnCode"), QStringLiteral("StrCode"), QStringLiteral("BldNum"),
                      QStringLiteral("FlrNum"), QStringLiteral("AprNum")},
                     QStringLiteral("Hdr"), kSmFltGroup, 0);
  List()->SetLastCreatedField(group);
}

void WithoutActsSql(TFltField* Field, const QString& FldName, QString& Value, TReplaceSql& Replace) {
  (void)FldName;
  Replace = rsReplace;
  Value.clear();
  if (!Field || !Field->GetIsOn()) return;
  const QString c = QStringLiteral("COALESCE(") + PrefixDot(Field) + Field->FieldName + QStringLiteral(",0)");
  Value = QLatin1Char('(') + c + (YesOf(Field) ? QStringLiteral("=0)") : QStringLiteral("<>0)"));
}

void NotWrittenOffSql(TFltField* Field, const QString& FldName, QString& Value, TReplaceSql& Replace) {
  (void)FldName;
  Replace = rsReplace;
  Value.clear();
  if (!Field || !Field->GetIsOn()) return;
  const QString p = PrefixDot(Field);
  Value = QStringLiteral("( COALESCE(") + p + QStringLiteral("NomSum,0)") + (YesOf(Field) ? QStringLiteral(">") : QStringLiteral("<=")) +
          QStringLiteral("COALESCE(") + p + QStringLiteral("WriSum,0) )");
}

bool ChooseContractForFilter(TFltSelect* Sender, bool ASelect, Variant& Code, QString& Name) {
  (void)Sender, (void)ASelect;
  if (!SmFltHooks::ChooseContract) return false;
  try {
    Variant key;
    QString regNum;
    if (!SmFltHooks::ChooseContract(key, regNum) || key.IsNull() || key.ToInt() == 0) return false;
    Code = key;
    Name = regNum;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegisterEstimateFilterDefs() {
  TFltDefList& defs = FltDefList();
  // The registration date of every list (the default group), unless a layer below made it.
  if (!FindFltDef(defs, QString(), QStringLiteral("DateReg"))) {
    const QString saved = defs.CurrentGroup;
    defs.CurrentGroup.clear();
    AddFltDef<TFltDefDate>(defs, QStringLiteral("Дата регистрации"), QStringLiteral("RegDate"), QStringLiteral("DateReg"));
    defs.CurrentGroup = saved;
  }
  if (FindFltDef(defs, kSmFltGroup, QStringLiteral("RegNum"))) return;
  const QString saved = defs.CurrentGroup;
  defs.CurrentGroup = kSmFltGroup;
  auto str = [&](const char* Title, const char* Name, const char* Key) {
    AddFltDef<TFltDefString>(defs, QString::fromUtf8(Title), QString::fromUtf8(Name), QString::fromUtf8(Key));
  };
  auto real = [&](const char* Title, const char* Name) {
    AddFltDef(defs, QString::fromUtf8(Title), QString::fromUtf8(Name), QString::fromUtf8(Name))->SetFieldClass(QStringLiteral("TFltReal"));
  };
  auto corr = [&](const char* Title, const char* Key) {
    auto* d = AddFltDef<TFltDefSprSelect>(defs, QString::fromUtf8(Title), QStringLiteral("CorCode"), QString::fromUtf8(Key));
    d->FldSprNum = QStringLiteral("CorSpr");
    d->Numbers = {1, 2, 205, 206};
  };
  str("Регистрационный №", "RegNum", "RegNum");
  str("Регистрационный №", "RegNum", "CntRegNum");
  AddFltDef<TFltOffDate>(defs, QStringLiteral("Дата закрытия"), QStringLiteral("CloseDate"), QStringLiteral("CloseDate"));
  AddFltDefSelect(defs, QStringLiteral("Тип"), QStringLiteral("TypeCode"), QStringLiteral("CntType"), 116);
  AddFltDefSelect(defs, QStringLiteral("Тип"), QStringLiteral("TypeCode"), QStringLiteral("SmType"), 700);
  AddFltDef(defs, QStringLiteral("Договор"), QStringLiteral("Cnt"), QStringLiteral("Cnt"))->SetFieldClass(QStringLiteral("TFltField"));
  AddFltDefSelect<TFltCntSelect>(defs, QStringLiteral("Договор..."), QStringLiteral("CntCode"), QStringLiteral("CntCode"), 0);
  AddFltDef<TFltAddress>(defs, QStringLiteral("Адрес"), QStringLiteral("Adr"), QStringLiteral("Adr"));
  real("Общая сумма", "AllSum");
  real("Актов на сумму", "ActSum");
  AddFltDef<TFltWithout>(defs, QStringLiteral("Без актов"), QStringLiteral("ActCount"), QStringLiteral("ActCount"));
  AddFltDef<TFltNotWri>(defs, QStringLiteral("Не списанные"), QStringLiteral("NWri"), QStringLiteral("NWri"));
  real("в т.ч. на зарплату", "ZpSum");
  real("в т.ч. на машины", "MSum");
  real("в т.ч. на зарплату на машины", "ZpMSum");
  str("Наименование объекта", "ObjName", "ObjName");
  str("Комментарий", "Comm", "Comm");
  AddFltDefSelect(defs, QStringLiteral("Номенклатура"), QStringLiteral("NomCode"), QStringLiteral("Nom"), 5);
  AddFltDefSelect(defs, QStringLiteral("Номенклатура"), QStringLiteral("WrkCode"), QStringLiteral("Wrk"), 5);
  str("Наименование номенклатуры", "Name", "NomName");
  str("Шифр номенклатуры", "Shifr", "NomShifr");
  corr("Корреспондент", "CorCode");
  corr("Собственник", "OwnCode");
  str("Наименование корреспондента", "CorName", "CorName");
  str("Наименование собственника", "OwnName", "OwnName");
  defs.CurrentGroup = saved;
}

TFltDate* AddRegDateFilter(TDBFlt* Flt, int Index, const QString& Prefix) {
  return CreateFltDateFromDef(FltDefList(), Flt, Index, nullptr, QStringLiteral("RegDate"), QString(), QStringLiteral("Дата регистрации"),
                              Prefix, QStringLiteral("DateReg"), QString(), true, true);
}

TFltString* AddCommentFilter(TDBFlt* Flt, int Index, const QString& Prefix, const QString& Title, const QString& FieldName) {
  auto* f = qobject_cast<TFltString*>(
      CreateFltFromDef(FltDefList(), Flt, Index, nullptr, FieldName, QString(), Title, Prefix, QStringLiteral("Comm"), kSmFltGroup));
  if (f) {
    f->SetOptions(FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
    f->SetIsOn(false);
  }
  return f;
}
