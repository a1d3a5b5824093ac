#include "RefRegList.h"
#include "AmbError.h"

void TRefRegList::Register(int number, const QString& tableName, const QString& caption) {
  if (number == 0 || FindByNumber(number))
    throw EAmbError(QStringLiteral("Ошибка регистрации описания справочника с номером: %1!").arg(number));
  FItems.push_back({number, tableName, caption, nullptr});
}

void TRefRegList::SetRefClass(std::function<std::shared_ptr<TCustomRef>()> refClass, int number) {
  for (TRefRegItem& item : FItems)
    if (item.Number == number) {
      item.RefClass = std::move(refClass);
      return;
    }
  throw EAmbError(QStringLiteral("Описание справочника с номером: %1\r\n не найдено!").arg(number));
}

const TRefRegItem* TRefRegList::FindByNumber(int number) const {
  for (const TRefRegItem& item : FItems)
    if (item.Number == number) return &item;
  return nullptr;
}

TRefRegList& RefRegList() {
  static TRefRegList list;
  return list;
}

TCustomRef* TRefListClass::FindRefByNumber(int number) {
  if (number == 0) return nullptr;
  for (const auto& [n, ref] : FItems)
    if (n == number) return ref.get();
  const TRefRegItem* item = RefRegList().FindByNumber(number);
  if (!item || !item->RefClass) return nullptr;
  std::shared_ptr<TCustomRef> ref = item->RefClass();
  if (!ref) return nullptr;
  FItems.emplace_back(number, ref);
  return ref.get();
}

void TRefListClass::Add(int number, std::shared_ptr<TCustomRef> ref) { FItems.emplace_back(number, std::move(ref)); }
