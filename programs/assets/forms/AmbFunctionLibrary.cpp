/*
 * Makes three text functions available to report formulas: a month name in the genitive, a date in
 * words and an amount in words. The first library object registers them, with callbacks that lead
 * into CallFunction by index, and removes them when destroyed. Further objects only hold the list
 * of names and can still be called directly.
 */
#include "AmbFunctionLibrary.h"

#include "DateTexts.h"
#include "MoneyWords.h"
#include "XLReport.h"


namespace {
bool& Installed() {
  static bool on = false;
  return on;
}

// The position is the function number: names, descriptions and the cases of CallFunction must keep
// the same order.
const char* const kNames[] = {"MR1", "DatePropWord", "SumProp"};
const char* const kDescriptions[] = {"MR1(<Номер месяца>)/Возвращает месяц в родительном падеже по номеру.",
                                     "DatePropWord(<Дата>)/Дата в формате Word.", "SumProp(<Сумма>)/Возвращает сумму прописью."};

// A text argument is read as the number or date it spells.
Currency ToMoney(const Variant& V) {
  // An empty value counts as zero.
  if (V.IsEmptyOrNull()) return Currency();
  // A decimal comma becomes a point before parsing: " 12,50" is read as 12.50.
  if (V.VarType() == varString || V.VarType() == varOleStr) return Currency::Parse(V.ToString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
  return V.ToCurrency();
}
}  // namespace

TAmbFunctionLibrary::TAmbFunctionLibrary() {
  for (const char* n : kNames) FList << QLatin1String(n);
  // A later object leaves FRegistered alone, so its destructor does not remove the first one's
  // functions.
  if (Installed()) return;
  Installed() = true;
  FRegistered = true;
  for (int i = 0; i < FList.size(); ++i) {
    // The callback captures this, so the object must live as long as the registration; the
    // destructor ends both together.
    RegisterXLFunction(FList[i], QStringLiteral("Ambrel"), QString::fromUtf8(kDescriptions[i]), [this, i](const Variant& A) {
      Variant r;
      CallFunction(i, A, Variant(), Variant(), r);
      return r;
    });
  }
}

TAmbFunctionLibrary::~TAmbFunctionLibrary() {
  if (!FRegistered) return;
  for (const QString& n : FList) UnregisterXLFunction(n);
  Installed() = false;
}

void TAmbFunctionLibrary::CallFunction(int FunctionNumber, const Variant& Param1, const Variant&, const Variant&, Variant& Result) const {
  // Stays 0 for an unknown function number.
  Result = Variant(0);
  switch (FunctionNumber) {
    case 0:
      Result = Variant(MonthNameGenitive(Param1.IsEmptyOrNull() ? 0 : Param1.ToInt()));
      break;
    case 1:
      Result = Variant(DateTextGuillemets(Param1.IsEmptyOrNull() ? TDateTime() : Param1.ToDateTime()));
      break;
    case 2:
      Result = Variant(MoneyInWords(ToMoney(Param1)));
      break;
    default:
      break;
  }
}

// Repeated calls do nothing more, as the static pointer is initialized once.
void InstallAmbFunctionLibrary() {
  // Lives to the end of the run: freed among the statics it could outlive the filler's list.
  static TAmbFunctionLibrary* library = new TAmbFunctionLibrary();
  (void)library;
}
