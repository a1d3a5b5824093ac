/*
 * Keeps descriptions of standard filter fields and turns them into live fields on a filter. A
 * description is found by group and key, its virtual CreateField builds the field and adds
 * settings for its kind, then DoCreated runs the optional hook. The result travels through the
 * list's last-created pointer rather than a return value, so the pointer must be read before the
 * next field is made from the same list.
 */
#include "FltDef.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "FltNumeric.h"
#include "FltSelect.h"

// ---- TFltDefItem ----

TFltDefItem::TFltDefItem(TFltDefList* List) : FList(List), FGroup(List ? List->CurrentGroup : QString()) {}

// A change of letter case alone is ignored. On a new item with key "K", the name "N" leaves the
// key and fills the empty title with "N"; with no key set, both become "N". An empty Value clears
// only the name.
void TFltDefItem::SetName(const QString& Value) {
  if (Value.compare(FName, Qt::CaseInsensitive) == 0) return;
  if (!Value.isEmpty()) {
    if (FKey.isEmpty() || FKey == FName) FKey = Value;
    if (FTitle.isEmpty() || FTitle == FKey) FTitle = Value;
  }
  FName = Value;
}

// The registry is keyed by class name, not by item, so a factory given here applies to every
// description of that class.
void TFltDefItem::SetFieldClass(const QString& ClassName, TFltFieldFactory Factory) {
  FFieldClass = ClassName;
  if (Factory) FltClassRegistry()[ClassName] = std::move(Factory);
}

void TFltDefItem::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                              const QString& Title, const QString& Name, int Index) {
  // Cleared first, so a description without a field class yields null and not the field made
  // before it.
  FList->FLast = nullptr;
  if (FFieldClass.isEmpty()) return;
  FList->FLast = CreateFltField(FFieldClass, Filter, Parent, FieldName, Prefix, Title, Name, Index);
}

// The hook's answer goes only to the direct caller. The creation routines below ignore it and read
// LastCreatedField, so a hook that substitutes another field must also call SetLastCreatedField.
TFltField* TFltDefItem::DoCreated() {
  TFltField* f = FList->FLast;
  if (f && OnCreated) return OnCreated(f);
  return f;
}

// ---- Kinds of description ----

TFltDefDate::TFltDefDate(TFltDefList* List) : TFltDefItem(List) { SetFieldClass(QStringLiteral("TFltDate")); }

void TFltDefDate::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                              const QString& Title, const QString& Name, int Index) {
  TFltDefItem::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  // The cast gives null both when no field was made and when SetFieldClass chose another kind; the
  // bounds are then left alone.
  if (auto* f = qobject_cast<TFltNumeric*>(List()->LastCreatedField())) {
    f->SetValueOn(1, true);
    f->SetValueOn(2, true);
  }
}

TFltDefSelect::TFltDefSelect(TFltDefList* List) : TFltDefItem(List) { SetFieldClass(QStringLiteral("TFltSelect")); }

void TFltDefSelect::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                                const QString& Title, const QString& Name, int Index) {
  TFltDefItem::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  auto* f = qobject_cast<TFltSelect*>(List()->LastCreatedField());
  if (!f) return;
  // The common reference (0) and the plain table reference (4) are never looked up.
  const TCustomRef* ref = Number == 0 || Number == 4 ? nullptr : FindRefByNumber(Number);
  f->SetSprNum(Number);
  // Multiple selection stays off for 0, for 4 and for a number with no reference found.
  f->SetMultiSelected(ref && ref->SelectionTableSupport);
}

TFltDefString::TFltDefString(TFltDefList* List) : TFltDefItem(List) { SetFieldClass(QStringLiteral("TFltString")); }

void TFltDefString::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                                const QString& Title, const QString& Name, int Index) {
  TFltDefItem::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  if (auto* f = qobject_cast<TFltString*>(List()->LastCreatedField())) {
    f->SetOptions(Options);
    f->SetIsOn(false);
  }
}

TFltDefSprSelect::TFltDefSprSelect(TFltDefList* List) : TFltDefItem(List) {
  SetFieldClass(QStringLiteral("TFltSelect"));
}

void TFltDefSprSelect::CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName,
                                   const QString& Prefix, const QString& Title, const QString& Name, int Index) {
  TFltDefItem::CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  auto* f = qobject_cast<TFltSelect*>(List()->LastCreatedField());
  if (!f) return;
  f->FldSprNum = FldSprNum;
  // With Numbers {3, 5} the field may choose between both and starts on 3; an empty list leaves
  // the field's own references untouched.
  if (!Numbers.empty()) {
    f->SetRefNumbers(Numbers);
    f->ChangeSprNum(Numbers.front());
  }
}

// ---- The list and its routines ----

TFltDefList& FltDefList() {
  static TFltDefList list;
  return list;
}

// Duplicates are not refused on adding; the earliest registered one wins.
TFltDefItem* FindFltDef(const TFltDefList& List, const QString& Group, const QString& Key) {
  for (int i = 0; i < List.Count(); ++i) {
    TFltDefItem* item = List.Item(i);
    if (item->Group().compare(Group, Qt::CaseInsensitive) == 0 && item->Key().compare(Key, Qt::CaseInsensitive) == 0)
      return item;
  }
  return nullptr;
}

// An index out of range, negative included, throws std::out_of_range from the vector's at().
TFltDefItem* GetFltDef(const TFltDefList& List, int Index) { return List.Item(Index); }

TFltDefItem* RequireFltDef(const TFltDefList& List, const QString& Group, const QString& Key) {
  if (TFltDefItem* item = FindFltDef(List, Group, Key)) return item;
  throw EFltError(QStringLiteral("Описание поля фильтра \"") + Key + QStringLiteral("\" не найдено!"));
}

// Empty arguments fall back to the description, crosswise: for key "DT" and name "D_DOC", Name
// becomes "DT" and FieldName "D_DOC". An unknown key throws EFltError; null means that no field
// was made.
TFltField* CreateFltFromDef(TFltDefList& List, TDBFlt* Filter, int Index, TFltField* Parent, QString FieldName,
                            QString Name, QString Title, const QString& Prefix, const QString& Key,
                            const QString& Group) {
  TFltDefItem* item = RequireFltDef(List, Group, Key);
  if (Name.isEmpty()) Name = item->Key();
  if (Title.isEmpty()) Title = item->GetTitle();
  if (FieldName.isEmpty()) FieldName = item->Name();
  item->CreateField(Filter, Parent, FieldName, Prefix, Title, Name, Index);
  item->DoCreated();
  return List.LastCreatedField();
}

TFltDate* CreateFltDateFromDef(TFltDefList& List, TDBFlt* Filter, int Index, TFltField* Parent,
                               const QString& FieldName, const QString& Name, const QString& Title,
                               const QString& Prefix, const QString& Key, const QString& Group, bool WithTime,
                               bool Zoomed) {
  auto* f = qobject_cast<TFltDate*>(CreateFltFromDef(List, Filter, Index, Parent, FieldName, Name, Title, Prefix, Key, Group));
  if (f) {
    // Set after the OnCreated hook has run, so these arguments override what it chose.
    f->WithTime = WithTime;
    f->Zoomed = Zoomed;
  }
  return f;
}

void CreateFltsFromDefs(TFltDefList& List, TDBFlt* Filter, TFltField* Parent, const QStringList& Keys,
                        const QString& Prefix, const QString& Group, int Index) {
  for (const QString& key : Keys) {
    TFltDefItem* item = FindFltDef(List, Group, key);
    // Unlike CreateFltFromDef, an unknown key is skipped without an error.
    if (!item) continue;
    item->CreateField(Filter, Parent, item->Name(), Prefix, item->GetTitle(), item->Key(), Index);
    item->DoCreated();
    // Only a field that was made takes a position, so indexes stay without gaps: from 5, with the
    // second of three keys unknown, the fields get 5 and 6.
    if (List.LastCreatedField()) ++Index;
  }
}
