/*
 * Collects the numbers of registry entries that have a class and passes the main form those for
 * which it finds no menu item yet.
 */
#include "RefMenu.h"
#include "CustomMainForm.h"
#include "RefRegList.h"

QList<int> RegisteredRefNumbers() {
  QList<int> numbers;
  TRefRegList& reg = RefRegList();
  for (int i = 0; i < reg.Count(); ++i) {
    const TRefRegItem& item = reg.GetItem(i);
    if (item.RefClass) numbers << item.Number;
  }
  return numbers;
}

void AddReferencesMenu(TCustomMainForm* Form) {
  if (!Form) return;
  QList<int> numbers;
  for (const int number : RegisteredRefNumbers())
    if (!Form->FindRefMenuItem(number)) numbers << number;
  Form->AddReferenceItems(Form->NMFRef, numbers);
}
