// The registry of filter kinds and the class names the form reader may create.
#include "FltField.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltSelect.h"
#include "FltNumeric.h"
#include "FltString.h"

namespace {

// Makes a maker function for T that captures nothing and passes Owner to the constructor. T must
// be concrete and constructible from a single QObject pointer, otherwise the registration does not
// compile.
template <class T>
TFltFieldFactory Factory() {
  return [](QObject* Owner) -> TFltField* { return new T(Owner); };
}

// Holds both registries and fills them in its constructor. Kinds keeps a name, a title and a
// factory in registration order, while Classes finds a factory by class name. Each name that goes
// through reg lands in both.
struct TKindTables {
  TFltRegList Kinds;
  std::map<QString, TFltFieldFactory> Classes;
  TKindTables() {
    auto reg = [&](const char* Name, const QString& Title, TFltFieldFactory F) {
      // The factory is copied into the map before it is moved into Kinds. In the opposite order
      // the map could receive an emptied function.
      Classes[QString::fromLatin1(Name)] = F;
      Kinds.Add(QString::fromLatin1(Name), Title, std::move(F));
    };
    reg("TFltDate", QStringLiteral("Дата (диапазон)"), Factory<TFltDate>());
    reg("TFltDateSimple", QStringLiteral("Дата (простая)"), Factory<TFltDateSimple>());
    reg("TFltBits", QStringLiteral("Набор"), Factory<TFltBits>());
    reg("TFltReal", QStringLiteral("Вещественное (диапазон)"), Factory<TFltReal>());
    reg("TFltRealSimple", QStringLiteral("Вещественное (простое)"), Factory<TFltRealSimple>());
    reg("TFltInteger", QStringLiteral("Целое (диапазон)"), Factory<TFltInteger>());
    reg("TFltIntSimple", QStringLiteral("Целое (простое)"), Factory<TFltIntSimple>());
    reg("TFltString", QStringLiteral("Строка"), Factory<TFltString>());
    reg("TFltBoolean", QStringLiteral("Логическое"), Factory<TFltBoolean>());
    reg("TFltSelect", QStringLiteral("Ссылка"), Factory<TFltSelect>());
    reg("TFltLook", QStringLiteral("Составное"), Factory<TFltLook>());
    // An empty title still makes an entry in Kinds, so code that walks the list has to expect
    // kinds without a title.
    reg("TFltSelectValue", QString(), Factory<TFltSelectValue>());
    reg("TFltTime", QStringLiteral("Время (диапазон)"), Factory<TFltTime>());
    reg("TFltTimeSimple", QStringLiteral("Время (простое)"), Factory<TFltTimeSimple>());
    reg("TFltPeriod", QStringLiteral("Период (диапазон)"), Factory<TFltPeriod>());
    reg("TFltPeriodSimple", QStringLiteral("Период (простой)"), Factory<TFltPeriodSimple>());
    reg("TFltExist", QStringLiteral("Проставленное значение"), Factory<TFltExist>());
    reg("TFltSpr", QStringLiteral("Справочник и наименование"), Factory<TFltSpr>());
    reg("TFltLast", QString(), Factory<TFltLast>());
    reg("TFltDateList", QString(), Factory<TFltDateList>());
    reg("TFltDateListSimple", QString(), Factory<TFltDateListSimple>());
    // Bases the form reader may also name; not offered as kinds.
    Classes[QStringLiteral("TFltField")] = Factory<TFltField>();
    // Written straight into the map, bypassing reg, so that the name can be created but gets no
    // entry in Kinds.
    Classes[QStringLiteral("TFltNumeric")] = Factory<TFltNumeric>();
    Classes[QStringLiteral("TCustomFltInteger")] = Factory<TCustomFltInteger>();
    Classes[QStringLiteral("TCustomFltReal")] = Factory<TCustomFltReal>();
    Classes[QStringLiteral("TCustomFltDate")] = Factory<TCustomFltDate>();
    Classes[QStringLiteral("TCustomFltTime")] = Factory<TCustomFltTime>();
    Classes[QStringLiteral("TCustomFltPeriod")] = Factory<TCustomFltPeriod>();
    Classes[QStringLiteral("TFltCustomDateList")] = Factory<TFltCustomDateList>();
    // Created in code only.
    Classes[QStringLiteral("TFltDateBounds")] = Factory<TFltDateBounds>();
  }
};

// The tables are built on the first call, so static initialisers elsewhere can use them whatever
// the order of initialisation.
TKindTables& Tables() {
  static TKindTables t;
  return t;
}

}  // namespace

// Both accessors hand out the live table. An entry added through one of them does not appear in
// the other.
TFltRegList& FltRegList() { return Tables().Kinds; }
std::map<QString, TFltFieldFactory>& FltClassRegistry() { return Tables().Classes; }
