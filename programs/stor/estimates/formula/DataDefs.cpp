/*
 * Builds the language's function table and its name index, and turns calculation parameter records
 * into names that formulas can use. The table and the index are made on first use and do not
 * change afterwards; FindSysFunc gives a table position, which leads to the entry and to the
 * handler bound at the same position. Parameter records are filled from data fields by position,
 * and TNuParamList pairs their formula names with value indexes. One such list, held by
 * TSmSysData, serves the whole program.
 */
#include "DataDefs.h"

#include "DataSet.h"

#include <QtCore/QHash>

namespace {

// Joined into ParKinds, where the length is the number of parameters and the order is that of the
// arguments: kI + kI + kN means two integers, then a number.
const QString kI = QString(QChar(pkInteger));
const QString kS = QString(QChar(pkString));
const QString kL = QString(QChar(pkList));
const QString kN = QString(QChar(pkNumber));

// The strings come in pairs: a Hint in plain words, with brackets around list parameters, and the
// matching ParNames with one word for each parameter. Both must follow the count and order of the
// ParKinds they are used with.
const QString kRazd = QStringLiteral("(Номер раздела)");
const QString kRazdP = QStringLiteral("(НомерРаздела)");
const QString kSb = QStringLiteral("(Номер раздела, Номер сборника)");
// The C of "НомерCборника" is the Latin letter, as the names are stored.
const QString kSbP = QStringLiteral("(НомерРаздела, НомерCборника)");
const QString kRabR = QStringLiteral("(Номер раздела, Номер сборника, \"Ценник\")");
const QString kRabRP = QStringLiteral("(НомерРаздела, НомерCборника, Ценник)");
const QString kNachR = QStringLiteral("(Номер раздела, Номер сборника, [Коды вычисляемых значений])");
const QString kNachRP = QStringLiteral("(НомерРаздела, НомерCборника, Коды)");
const QString kPrz = QStringLiteral("(Номер раздела, [Биты признаков])");
const QString kPrzP = QStringLiteral("(НомерРаздела, Биты)");

// An entry's position ties it to its handler, as TParseData keeps a vector parallel to this table.
// Except for none, the lambdas fix ParKinds, Hint and ParNames for a family of functions, so an
// entry gives just its two names.
std::vector<TSysFuncDef> MakeTable() {
  const QString ii = kI + kI, iis = kI + kI + kS, iil = kI + kI + kL;
  auto razd = [&](const char* n, const char* l) { return TSysFuncDef{QString::fromUtf8(n), kI, QString::fromUtf8(l), kRazd, kRazdP}; };
  auto sb = [&](const char* n, const char* l) { return TSysFuncDef{QString::fromUtf8(n), ii, QString::fromUtf8(l), kSb, kSbP}; };
  auto rabr = [&](const char* n, const char* l) { return TSysFuncDef{QString::fromUtf8(n), iis, QString::fromUtf8(l), kRabR, kRabRP}; };
  auto nachr = [&](const char* n, const char* l) { return TSysFuncDef{QString::fromUtf8(n), iil, QString::fromUtf8(l), kNachR, kNachRP}; };
  auto prz = [&](const char* n, const char* l) { return TSysFuncDef{QString::fromUtf8(n), kI + kL, QString::fromUtf8(l), kPrz, kPrzP}; };
  // The second argument is the Hint here, not the long name as in the other lambdas. With ParKinds
  // empty, the parser reads no parentheses after the name.
  auto none = [&](const char* n, const char* h) { return TSysFuncDef{QString::fromUtf8(n), QString(), QString(), QString::fromUtf8(h), QString()}; };
  auto sect = [&](const char* n, const char* l) {
    return TSysFuncDef{QString::fromUtf8(n), kI, QString::fromUtf8(l), QStringLiteral("(Раздел)"), QStringLiteral("(Раздел)")};
  };
  return {
      razd("СумРазд", "СуммаРаздела"),
      razd("СумРабРазд", "СуммаРаботРаздела"),
      sb("СумРабСб", "СуммаРаботПоСборнику"),
      rabr("СумРабРасш", "СуммаРаботРасширенная"),
      razd("СумРабЗПРазд", "СуммаЗарплатыПоРаботамРаздела"),
      sb("СумРабЗПСб", "СуммаЗарплатыПоРаботамПоСборнику"),
      rabr("СумРабЗПРасш", "СуммаЗарплатыПоРаботамРасширенная"),
      razd("СумРабМашРазд", "СуммаМашинПоРаботамРаздела"),
      sb("СумРабМашСб", "СуммаМашинПоРаботамПоСборнику"),
      rabr("СумРабМашРасш", "СуммаМашинПоРаботамРасширенная"),
      razd("СумРабЗПМашРазд", "СуммаЗарплатыНаМашиныПоРаботамРаздела"),
      sb("СумРабЗПМашСб", "СуммаЗарплатыНаМашиныПоРаботамПоСборнику"),
      rabr("СумРабЗПМашРасш", "СуммаЗарплатыНаМашиныПоРаботамРасширенная"),
      razd("СумМатРазд", "СуммаМатериаловРаздела"),
      razd("СумНачРазд", "СуммаНачисленийРаздела"),
      sb("СумНачСб", "СуммаНачисленийПоСборнику"),
      nachr("СумНачРасш", "СуммаНачисленийРасширенная"),
      razd("СумНачЗПРазд", "СуммаНачисленийНаЗарплатуРаздела"),
      sb("СумНачЗПСб", "СуммаНачисленийНаЗарплатуПоСборнику"),
      nachr("СумНачЗПРасш", "СуммаНачисленийНаЗарплатуРасширенная"),
      prz("СумНачПрз", "СуммаНачисленийПоПризнакам"),
      razd("СумНачМашРазд", "СуммаНачисленийНаМашиныРаздела"),
      sb("СумНачМашСб", "СуммаНачисленийНаМашиныПоСборнику"),
      nachr("СумНачМашРасш", "СуммаНачисленийНаМашиныРасширенная"),
      razd("СумНачЗПМашРазд", "СуммаНачисленийНаЗарплатуНаМашиныРаздела"),
      sb("СумНачЗПМашСб", "СуммаНачисленийНаЗарплатуНаМашиныПоСборнику"),
      nachr("СумНачЗПМашРасш", "СуммаНачисленийНаЗарплатуНаМашиныРасширенная"),
      razd("СумНалРазд", "СуммаНалоговРаздела"),
      sb("СумНалСб", "СуммаНалоговПоСборнику"),
      nachr("СумНалРасш", "СуммаНалоговРасширенная"),
      prz("СумНалПрз", "СуммаНалоговПоПризнакам"),
      razd("СумНалЗПРазд", "СуммаНалоговНаЗарплатуРаздела"),
      sb("СумНалЗПСб", "СуммаНалоговНаЗарплатуПоСборнику"),
      nachr("СумНалЗПРасш", "СуммаНалоговНаЗарплатуРасширенная"),
      razd("СумНалМашРазд", "СуммаНалоговНаМашиныРаздела"),
      sb("СумНалМашСб", "СуммаНалоговНаМашиныПоСборнику"),
      nachr("СумНалМашРасш", "СуммаНалоговНаМашиныРасширенная"),
      razd("СумНалЗПМашРазд", "СуммаНалоговНаЗарплатуНаМашиныРаздела"),
      sb("СумНалЗПМашСб", "СуммаНалоговНаЗарплатуНаМашиныПоСборнику"),
      nachr("СумНалЗПМашРасш", "СуммаНалоговНаЗарплатуНаМашиныРасширенная"),
      TSysFuncDef{QStringLiteral("СумКодовПрз"), kI + kL + kL, QStringLiteral("СуммаКодовПоПризнакам"),
                  QStringLiteral("(Номер раздела, [Биты признаков], [Коды вычисляемых значений])"), QStringLiteral("(НомерРаздела, Биты, Коды)")},
      none("Операция", "Операция текущего вычисляемого значения"),
      none("Аргумент", "Аргумент текущего вычисляемого значения"),
      none("Сборник", "Сборник текущего вычисляемого значения"),
      none("Раздел", "Раздел текущего вычисляемого значения"),
      sect("СумЗПРазд", "СуммаЗПРаздела"),
      sect("СумМашРазд", "СуммаМашРаздела"),
      sect("СумЗПМашРазд", "СуммаЗПМашРаздела"),
      TSysFuncDef{QStringLiteral("Рассч"), kI + kN + kN, QStringLiteral("Рассчитать"), QStringLiteral("(Код операции, Аргумент,Сумма)"),
                  QStringLiteral("(КодОперации, Аргумент, Сумма)")},
      TSysFuncDef{QStringLiteral("Окр"), kI + kI + kN, QStringLiteral("Округлить"),
                  QStringLiteral("(Количество знаков после запятой, 1/0-отбрасывать/округлять, Число)"),
                  QStringLiteral("(КоличествоЗнаков, ОтбрасыватьОкруглять, Число)")},
  };
}

}  // namespace

// Built once, on the first call, and constant from then on, so pointers to its entries may be kept
// while the program runs.
const std::vector<TSysFuncDef>& SysFuncTable() {
  static const std::vector<TSysFuncDef> table = MakeTable();
  return table;
}

// Short and long names share one hash with upper-case keys: "окр" and "Округлить" both give 49,
// the last of the fifty positions.
int FindSysFunc(const QString& Name) {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    const auto& t = SysFuncTable();
    for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i) {
      h.insert(t[static_cast<size_t>(i)].Name.toUpper(), i);
      // An empty long name is left out; otherwise an empty Name would find a function that has
      // none.
      if (!t[static_cast<size_t>(i)].LongName.isEmpty()) h.insert(t[static_cast<size_t>(i)].LongName.toUpper(), i);
    }
    // The first entry in table order wins: later inserts came from earlier entries.
    return h;
  }();
  return index.value(Name.toUpper(), -1);
}

// Fields are matched by position, so the order here must be that of FieldNames in the TNuParamList
// constructor. A null field or one past the end leaves its member as it was.
void TNuFmtRec::LoadFromFields(const std::vector<TField*>& Fields) {
  auto at = [&](size_t i) -> TField* { return i < Fields.size() ? Fields[i] : nullptr; };
  if (TField* f = at(0)) ParNum = f->AsInteger();
  if (TField* f = at(1)) ParIndex = f->AsInteger();
  if (TField* f = at(2)) Title = f->AsString();
  if (TField* f = at(3)) Suff = f->AsString();
  if (TField* f = at(4)) Comm = f->AsString();
  if (TField* f = at(5)) NameInFrml = f->AsString();
  Name = NameInFrml;
}

TNuParamList::TNuParamList() : TDataCollection([] { return std::make_unique<TNuFmtRec>(); }) {
  Sorted = false;
  FieldNames = QStringLiteral("ParNum;ParIndex;Title;Suff;Comm;NameInFrml");
}

// The index is ParNum - 1, so ParNum 3 refers to value 2. The range is not checked here; the
// parser's ParamValue gives 0 for an index outside 0 to 4.
void TNuParamList::GetParamNames(std::vector<TSysParamName>& List) const {
  List.clear();
  List.push_back({QStringLiteral("Аргумент"), 0});
  for (int i = 0; i < Count(); ++i) {
    const auto* p = static_cast<const TNuFmtRec*>(Items(i));
    if (p->ParIndex != 0 && !p->NameInFrml.isEmpty()) List.push_back({p->NameInFrml, p->ParNum - 1});
  }
}

// The names are collected again on each call, so changed records are seen. The first match wins,
// which keeps Аргумент at index 0 even if a record uses that name. Index is unchanged when the
// result is false.
bool TNuParamList::FindParam(const QString& Name, int& Index) const {
  std::vector<TSysParamName> names;
  GetParamNames(names);
  for (const TSysParamName& n : names)
    if (n.Name.compare(Name, Qt::CaseInsensitive) == 0) {
      Index = n.Index;
      return true;
    }
  return false;
}

TSmSysData& TSmSysData::Instance() {
  static TSmSysData data;
  return data;
}
