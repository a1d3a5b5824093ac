/*
 * Lets the user pick a row of one of several references and keeps the choice in step with a
 * record. The link holds the current kind, code, shifr and name; its setters pass changes on to
 * the bound fields, and changes of those fields come back through FieldChanged to RecordChanged,
 * which redraws the panel. User input takes the other way: the edit calls Lookup and the type box
 * calls TypeChosen, and both store their result through the same setters. ResolveRef turns the
 * kind into a reference object and has to run after a change of kind, before rows are searched.
 */
#include "SelectPanel.h"

#include "CustomArm.h"
#include "CustomRef.h"
#include "RefRegList.h"
#include "TableRec.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace {

const char* const kFormatError = "Неверный формат строки. Должно быть:\"название;шифр;код\"";

}  // namespace

// ---- TSelectType ----

TSelectType::TSelectType(QWidget* Parent) : QComboBox(Parent) {
  setObjectName(QStringLiteral("SelectType"));
  setFixedWidth(121);
}

void TSelectType::SetSprDefs(const QStringList& Lines, int DefaultSprNum, const QString& DefaultSprName) {
  // Built aside so that an exception leaves both the stored lines and the shown entries untouched.
  // "Товары;Goods;12" gives caption "Товары", short name "Goods" and number 12; a further
  // semicolon would land in the number and be refused.
  std::vector<TEntry> entries;
  for (const QString& line : Lines) {
    const int first = line.indexOf(QLatin1Char(';'));
    if (first < 0) throw ESelectTypeException(QString::fromUtf8(kFormatError));
    const QString rest = line.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char(';'));
    if (second < 0) throw ESelectTypeException(QString::fromUtf8(kFormatError));
    bool ok = false;
    const int number = rest.mid(second + 1).trimmed().toInt(&ok);
    if (!ok) throw ESelectTypeException(QStringLiteral("Неверно задан код справочника"));
    entries.push_back({line.left(first), rest.left(second), number});
  }
  FSprDefs = Lines;
  FEntries = std::move(entries);
  // Filling an empty combo box makes its first item current by itself. The signals stay blocked
  // until the intended index is set at the end.
  const QSignalBlocker block(this);
  clear();
  // There is no break in the loop, so the last matching entry wins. Without a match the index
  // stays -1 and the box shows no choice. A default number of 0 selects an entry numbered 0 if
  // there is one.
  int selected = -1;
  for (size_t i = 0; i < FEntries.size(); ++i) {
    addItem(FEntries[i].Caption);
    if (FEntries[i].Number == DefaultSprNum ||
        (!DefaultSprName.isEmpty() && (FEntries[i].Caption.compare(DefaultSprName, Qt::CaseInsensitive) == 0 ||
                                       FEntries[i].ShortName.compare(DefaultSprName, Qt::CaseInsensitive) == 0)))
      selected = int(i);
  }
  setMaxVisibleItems(qMax(1, int(FEntries.size())));
  setCurrentIndex(selected);
}

const TSelectType::TEntry* TSelectType::Current() const {
  const int i = currentIndex();
  return i >= 0 && i < int(FEntries.size()) ? &FEntries[size_t(i)] : nullptr;
}

// An empty name finds nothing, although entries such as "Все;;-1" do have an empty short name;
// those can be found by number only.
int TSelectType::IndexOfShortName(const QString& Name) const {
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (!Name.isEmpty() && FEntries[i].ShortName.compare(Name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int TSelectType::IndexOfNumber(int Number) const {
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].Number == Number) return int(i);
  return -1;
}

TSelLabel::TSelLabel(QWidget* Parent) : QLabel(Parent) { setObjectName(QStringLiteral("SelLabel")); }

// ---- TSelLookEdit ----

TSelLookEdit::TSelLookEdit(TSelectPanel* Panel, QWidget* Parent) : QLineEdit(Parent), FPanel(Panel) {
  setObjectName(QStringLiteral("LookEdit"));
  setFixedWidth(90);
}

// F3 and Alt+Down ask for the selection window and are swallowed. Enter looks the typed text up
// and then still goes to QLineEdit; the modified flag is cleared first, so the editingFinished it
// causes does not start a second look-up.
void TSelLookEdit::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_F3 || (Event->key() == Qt::Key_Down && (Event->modifiers() & Qt::AltModifier))) {
    FPanel->Lookup(true, text());
    return;
  }
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && isModified()) {
    FPanel->Lookup(false, text());
    setModified(false);
  }
  QLineEdit::keyPressEvent(Event);
}

// ---- TSelectPanelLink ----

TSelectPanelLink::TSelectPanelLink(TSelectPanel* Panel) : FPanel(Panel) { SetFieldCount(5); }

namespace {

// A value of the link's own: taken, and true, when it is new.
template <class T>
bool TakeNew(T& Member, const T& Value) {
  // An unchanged value is not written again. The member is set before the field, so a notification
  // coming back from the field finds equal values and the circle of setter, field and
  // RecordChanged comes to rest.
  if (Value == Member) return false;
  Member = Value;
  return true;
}

}  // namespace

// A slot without a bound field keeps its value in the link alone, so the panel also works without
// a record. While the fields are being read nothing is written back.
void TSelectPanelLink::Write(int Slot, const Variant& Value) {
  if (FReading) return;
  if (TFldRec* f = GetField(Slot)) f->SetValue(Value);
}

void TSelectPanelLink::SetSprShf(const QString& V) {
  if (TakeNew(SprShf, V)) Write(0, Variant(V));
}
void TSelectPanelLink::SetSprNum(int V) {
  if (TakeNew(SprNum, V)) Write(1, Variant(V));
}
void TSelectPanelLink::SetShifr(const QString& V) {
  if (TakeNew(Shifr, V)) Write(2, Variant(V));
}
void TSelectPanelLink::SetName(const QString& V) {
  if (TakeNew(Name, V)) Write(3, Variant(V));
}
void TSelectPanelLink::SetCode(int V) {
  if (TakeNew(Code, V)) Write(4, Variant(V));
}

void TSelectPanelLink::ReadFields(TFldRec* Field) {
  FReading = true;
  // With a field named, just the slots bound to it are refreshed; with null, each bound slot is.
  // Unbound slots keep what they had.
  const auto take = [Field, this](int Slot) { return GetField(Slot) && (!Field || GetField(Slot) == Field); };
  if (take(0)) SprShf = GetField(0)->GetAsString().trimmed();
  if (take(1)) SprNum = GetField(1)->GetAsInteger();
  if (take(2)) Shifr = GetField(2)->GetAsString().trimmed();
  if (take(3)) Name = GetField(3)->GetAsString().trimmed();
  if (take(4)) Code = GetField(4)->GetAsInteger();
  FReading = false;
}

// A null Field means that the whole record may have changed. A field that is bound to none of the
// slots is ignored, which saves a redraw for each edit elsewhere in the record.
void TSelectPanelLink::FieldChanged(TFldRec* Field) {
  TFieldsRecLink::FieldChanged(Field);
  if (FReading) return;
  if (Field) {
    bool mine = false;
    for (int i = 0; i < FieldCount(); ++i) mine = mine || GetField(i) == Field;
    if (!mine) return;
  }
  ReadFields(Field);
  FPanel->RecordChanged();
}

// ---- TSelectPanel ----

TSelectPanel::TSelectPanel(QWidget* Parent) : QFrame(Parent), FLink(this) {
  setObjectName(QStringLiteral("SelectPanel"));
  resize(300, 27);
  setMinimumHeight(27);
  FLook = new TSelLookEdit(this, this);
  // The flag is cleared before the look-up, because a window opened by it takes the focus and
  // makes the edit signal editingFinished again.
  connect(FLook, &QLineEdit::editingFinished, this, [this] {
    if (FLook->isModified()) {
      FLook->setModified(false);
      Lookup(false, FLook->text());
    }
  });
  // Must come after the edit is created: switching the label on calls Layout, which uses FLook.
  SetWithLabel(true);
  connect(qApp, &QApplication::focusChanged, this, &TSelectPanel::FocusChanged);
}

// The child widgets are deleted later, by the QWidget base. A focus change at that moment must not
// reach a panel whose own members are already gone.
TSelectPanel::~TSelectPanel() { disconnect(qApp, nullptr, this, nullptr); }

void TSelectPanel::SetWithType(bool V) {
  if (V == WithType()) return;
  if (V) {
    FType = new TSelectType(this);
    FType->setObjectName(objectName() + QStringLiteral("_SelectType"));
    // activated comes from the user's choice alone; setting the index from code does not run
    // TypeChosen.
    connect(FType, &QComboBox::activated, this, [this](int Index) { TypeChosen(Index); });
  } else {
    delete FType;
    FType = nullptr;
  }
  Layout();
}

void TSelectPanel::SetWithLabel(bool V) {
  if (V == WithLabel()) return;
  if (V) {
    FLabel = new TSelLabel(this);
    FLabel->setObjectName(objectName() + QStringLiteral("_SelLabel"));
  } else {
    delete FLabel;
    FLabel = nullptr;
  }
  Layout();
}

// With a type box the edit stands at 5+121+10=136 and the label at 136+90+5=231, which leaves it
// 67 of a panel 300 wide. Without the box they stand at 5 and 100. The show calls are needed
// because a child created after its parent is visible starts hidden.
void TSelectPanel::Layout() {
  int x = 5;
  if (FType) {
    FType->move(x, 3);
    FType->show();
    x += FType->width() + 10;
  }
  FLook->move(x, 3);
  x += FLook->width() + 5;
  if (FLabel) {
    FLabel->setGeometry(x, 3, qMax(20, width() - x - 2), FLook->sizeHint().height());
    FLabel->show();
  }
}

void TSelectPanel::SetFieldNames(const QString& SprShf, const QString& SprNum, const QString& Shifr,
                                 const QString& Name, const QString& Code) {
  const QString names[] = {SprShf, SprNum, Shifr, Name, Code};
  for (int i = 0; i < 5; ++i) FLink.SetFieldName(i, names[i]);
}

// The fields are read before the redraw, since RecordChanged works from the link's values and not
// from the record.
void TSelectPanel::SetDataSource(TRecSource* Source) {
  FLink.SetSource(Source);
  FLink.ReadFields(nullptr);
  RecordChanged();
}

void TSelectPanel::SetSprDefs(const QStringList& Lines) {
  if (!FType) SetWithType(true);
  FType->SetSprDefs(Lines, DefaultSprNum, DefaultSprName);
}

// Settles number, short name and reference object against each other. A nonzero number, the link's
// or else the default, has the last word: a short name that leads to another number is replaced.
// Only when both numbers are 0 does the short name choose the reference and supply the number.
// Negative numbers, such as -1 for all references, have no object, so FRef is null.
void TSelectPanel::ResolveRef() {
  int n = FLink.SprNum != 0 ? FLink.SprNum : DefaultSprNum;
  FRef = nullptr;
  if (n != 0) {
    if (!FLink.SprShf.isEmpty()) {
      int found = 0;
      if (FType) {
        const int i = FType->IndexOfShortName(FLink.SprShf);
        if (i >= 0) found = FType->Entries()[size_t(i)].Number;
      } else if (TCustomRef* r = FindRefByShortName(FLink.SprShf)) {
        found = r->GetNumber();
      }
      if (found == n) {
        FRef = n > 0 ? FindRefByNumber(n) : nullptr;
        return;
      }
    }
    // The type list's short name is preferred; the reference's own name serves when the list has
    // none for this number.
    QString shortName;
    if (FType) {
      const int i = FType->IndexOfNumber(n);
      if (i >= 0) shortName = FType->Entries()[size_t(i)].ShortName;
    }
    FRef = n > 0 ? FindRefByNumber(n) : nullptr;
    if (shortName.isEmpty() && FRef) shortName = FRef->GetName();
    FLink.SetSprShf(shortName);
  } else {
    if (FLink.SprShf.isEmpty()) FLink.SetSprShf(DefaultSprName);
    if (!FLink.SprShf.isEmpty()) {
      FRef = FindRefByShortName(FLink.SprShf);
      if (FRef) FLink.SetSprNum(FRef->GetNumber());
    }
  }
}

namespace {

// The type box shows entry Index without signalling; the link takes that entry's reference.
void ShowTypeEntry(TSelectType* Type, TSelectPanelLink& Link, int Index) {
  // With Index -1 the box shows nothing and the link keeps its number and short name.
  const QSignalBlocker block(Type);
  Type->setCurrentIndex(Index);
  if (const TSelectType::TEntry* e = Type->Current()) {
    Link.SetSprNum(e->Number);
    Link.SetSprShf(e->ShortName);
  }
}

}  // namespace

// The kind is set and resolved first, then the row's values. Here the short name is tried before
// the number, the reverse of RecordChanged. The edit shows the shifr, else a nonzero code, else
// nothing: an empty shifr with code 15 shows "15".
void TSelectPanel::SetValues(int ASprNum, const QString& ASprShf, const QString& AName, const QString& AShifr,
                             int ACode) {
  if (FType) {
    int i = ASprShf.isEmpty() ? -1 : FType->IndexOfShortName(ASprShf);
    if (i < 0) i = FType->IndexOfNumber(ASprNum);
    ShowTypeEntry(FType, FLink, i);
  } else {
    FLink.SetSprNum(ASprNum);
    FLink.SetSprShf(ASprShf);
  }
  ResolveRef();
  FLink.SetCode(ACode);
  FLink.SetName(AName);
  if (FLabel) FLabel->setText(AName);
  FLink.SetShifr(AShifr);
  FLook->setText(!AShifr.isEmpty() ? AShifr : (ACode != 0 ? QString::number(ACode) : QString()));
  FLook->setModified(false);
}

// With a type box the numbers become its entries, and those not registered are dropped. Without
// one the panel serves a single reference: the loop stops at -1 or at the first registered number
// and only sets the defaults. So {0, 5} gives two entries with a box, but just the default for 5
// without it.
void TSelectPanel::SetSprNums(const std::vector<int>& Values) {
  QStringList defs;
  for (int v : Values) {
    if (v == -1) {
      defs << QStringLiteral("Все;;-1");
      if (!FType) {
        DefaultSprNum = -1;
        break;
      }
      continue;
    }
    if (v == 0) {
      defs << QStringLiteral("Не выбран;;0");
      continue;
    }
    const TRefRegItem* item = RefRegList().FindByNumber(v);
    if (!item) continue;
    if (!FType) {
      if (!item->TableName.isEmpty()) DefaultSprName = item->TableName;
      else DefaultSprNum = v;
      break;
    }
    defs << item->Caption + QLatin1Char(';') + item->TableName + QLatin1Char(';') + QString::number(v);
  }
  if (!FType) return;
  if (!defs.isEmpty()) {
    // The first entry becomes the default, by its short name if it has one. "Не выбран;;0" has
    // none, so its number 0 is taken.
    const QStringList first = defs.first().split(QLatin1Char(';'));
    DefaultSprName = first.value(1);
    if (DefaultSprName.isEmpty()) DefaultSprNum = first.value(2).toInt();
  }
  FType->SetSprDefs(defs, DefaultSprNum, DefaultSprName);
}

// Parts that are not numbers are skipped silently: "0, 5,x" gives 0 and 5.
void TSelectPanel::SetSprNumsText(const QString& Text) {
  std::vector<int> values;
  for (const QString& part : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (ok) values.push_back(v);
  }
  SetSprNums(values);
}

// Without a record the panel falls back to its defaults with an empty row. Otherwise the kind is
// settled first, by number and then by short name, and the row is shown after that.
void TSelectPanel::RecordChanged() {
  if (!FLink.GetTableRec()) {
    FRef = nullptr;
    SetValues(DefaultSprNum, DefaultSprName, QString(), QString(), 0);
    return;
  }
  if (FType && !FType->Entries().empty()) {
    int i = FLink.SprNum != 0 ? FType->IndexOfNumber(FLink.SprNum) : -1;
    if (i < 0 && !FLink.SprShf.isEmpty()) i = FType->IndexOfShortName(FLink.SprShf);
    ShowTypeEntry(FType, FLink, i);
  } else {
    if (FLink.SprNum == 0) FLink.SetSprNum(DefaultSprNum);
    if (FLink.SprShf.isEmpty()) FLink.SetSprShf(DefaultSprName);
  }
  ResolveRef();
  // AutoShow reads the row again, so the name and shifr come from the reference and go back into
  // the record through SetValues. Otherwise the record's stored values are shown as they are.
  if (AutoShow && FRef) ShowRefValue(FRef, FLink.SprNum, FLink.Code, this, FLink.Shifr);
  else {
    if (FLabel) FLabel->setText(FLink.Name);
    FLook->setText(!FLink.Shifr.isEmpty() ? FLink.Shifr : (FLink.Code ? QString::number(FLink.Code) : QString()));
  }
}

void TSelectPanel::TypeChosen(int Index) {
  if (!FType || Index < 0 || Index >= int(FType->Entries().size())) return;
  const TSelectType::TEntry& e = FType->Entries()[size_t(Index)];
  // Choosing the current kind again must not wipe the chosen row.
  if (e.Number == FLink.SprNum) {
    FLook->setFocus();
    return;
  }
  TCustomRef* old = FRef;
  FLink.SetSprNum(e.Number);
  FLink.SetSprShf(e.ShortName);
  ResolveRef();
  // A code and shifr belong to the reference they were picked from, so they are cleared when the
  // kind changes.
  FLink.SetCode(0);
  FLink.SetShifr(QString());
  FLink.SetName(QString());
  FLook->clear();
  if (FLabel) FLabel->clear();
  FLook->setFocus();
  // Compares objects, not numbers: going from "Все" to "Не выбран" leaves FRef null both times and
  // raises no event.
  if (FRef != old && OnChangeRef) OnChangeRef(this, FRef);
}

bool TSelectPanel::Lookup(bool ASelect, const QString& Text) {
  // A selection is refused while the kind list stands on "all references".
  if (ASelect && FType && FType->Current() && FType->Current()->Number == -1) return false;
  // Kept for the comparison at the end, because the setters overwrite the link. The handlers work
  // on local copies, so a refused look-up changes nothing in the link.
  const int oldNum = FLink.SprNum, oldCode = FLink.Code;
  const QString oldShf = FLink.SprShf, oldShifr = FLink.Shifr, oldName = FLink.Name;
  int code = FLink.Code;
  QString shifr = Text, name = FLink.Name;
  bool accepted = false;
  if (OnSelect) {
    accepted = OnSelect(this, ASelect, FLink.SprNum, FLink.SprShf, code, shifr, name);
  } else {
    if (!FRef) ResolveRef();
    // SelectInPanel takes the name before the shifr, while OnSelect takes the shifr before the
    // name. Both are QString references, so the compiler does not notice a swap. With no reference
    // to search, the link stays as it was and the answer is true.
    if (FRef) accepted = SelectInPanel(this, ASelect, code, name, shifr);
    else return true;
  }
  if (!accepted) return false;
  FLink.SetCode(code);
  FLink.SetShifr(shifr);
  FLink.SetName(name);
  if (FLabel) FLabel->setText(name);
  FLook->setText(!shifr.isEmpty() ? shifr : (code ? QString::number(code) : QString()));
  FLook->setModified(false);
  // Letter case is ignored in the texts: going from "ab1" to "AB1" alone does not raise
  // OnSelectValues, although the new spelling is stored.
  const bool changed = oldNum != FLink.SprNum || oldCode != FLink.Code ||
                       oldShf.compare(FLink.SprShf, Qt::CaseInsensitive) != 0 ||
                       oldShifr.compare(FLink.Shifr, Qt::CaseInsensitive) != 0 ||
                       oldName.compare(FLink.Name, Qt::CaseInsensitive) != 0;
  if (changed && OnSelectValues) OnSelectValues(this);
  return true;
}

// Holds the user back only if a value is required and the type box stands on -1, where no row can
// be selected. It moves the focus back itself, so callers may ignore the result.
bool TSelectPanel::CanLeave() {
  if (FType && Required() && FType->Current() && FType->Current()->Number == -1) {
    QApplication::beep();
    FType->setFocus();
    return false;
  }
  return true;
}

void TSelectPanel::FocusChanged(QWidget* Old, QWidget* Now) {
  // Acts just when the focus goes from inside the panel to outside it. A null Now, as when the
  // application loses the focus, counts as outside. The flag stops the setFocus in CanLeave from
  // entering here again.
  if (FInFocusCheck || !Old || !isAncestorOf(Old) || (Now && (Now == this || isAncestorOf(Now)))) return;
  FInFocusCheck = true;
  CanLeave();
  FInFocusCheck = false;
}

// ---- free routines ----

TCustomRef* FindRefByShortName(const QString& Name) {
  if (Name.isEmpty()) return nullptr;
  if (TRefRegItem* item = RefRegList().FindByName(Name)) {
    if (TVirtualArm* arm = CurrentVirtualArm())
      if (TCustomRef* r = arm->RefByNumber(item->Number)) return r;
    if (TCustomRef* r = FindRefByNumber(item->Number)) return r;
  }
  return CurrentRefList().FindByName(Name);
}

// A reference with a code field is searched by code only, so code 0 finds nothing even when a
// shifr is given. The shifr search serves references without a code field.
void ShowRefValue(TCustomRef* Ref, int SprNum, int Code, TSelectPanel* Panel, const QString& Shifr) {
  if (!Ref || !Panel) return;
  Ref->Record()->ClearValues();
  bool found = false;
  if (!Ref->FieldName(RefRoleCode).isEmpty()) {
    if (Code != 0) found = Ref->ReadByCode(Variant(Code));
  } else if (Ref->HasShifrField() && !Shifr.isEmpty()) {
    found = Ref->FindByShifr(Shifr, true);
  }
  if (found) {
    const Variant code = Ref->GetFieldValue(RefRoleCode);
    const QString shifr = Ref->HasShifrField() ? Ref->GetFieldValue(RefRoleShifr).ToString().trimmed() : QString();
    Panel->SetValues(SprNum, Ref->GetName(), Ref->GetNameText().trimmed(), shifr, code.IsNull() ? 0 : code.ToInt());
    if (Panel->OnRefChkProc) Panel->OnRefChkProc(Ref->Record());
  } else {
    // The code and shifr stay when the row is not found, so the record's key is not lost; only the
    // name is emptied.
    Panel->SetValues(SprNum, Ref->GetName(), QString(), Shifr, Code);
  }
}

bool SelectInPanel(TSelectPanel* Panel, bool ASelect, int& Code, QString& Name, QString& Shifr) {
  TCustomRef* ref = Panel ? Panel->Ref() : nullptr;
  if (!ref) return false;
  Variant key(Code);
  // A selection starts without a text. Looking up an emptied edit passes the same flag as an
  // explicit selection.
  QString text = ASelect ? QString() : Shifr;
  QString name;
  const bool ok = ref->LookupText(false, Panel->Required(), Panel->Filtered(), ASelect || text.isEmpty(), key, text, name);
  if (!ok) return false;
  // The caller's variables are written only after success; a null key becomes code 0.
  Code = key.IsNull() ? 0 : key.ToInt();
  Shifr = text;
  Name = name;
  return true;
}

void SetSelectPanelsValues(const std::vector<TSelectPanel*>& Panels, const std::vector<int>& Values) {
  for (TSelectPanel* p : Panels)
    if (p) p->SetSprNums(Values);
}

void SetSelectPanelsText(const std::vector<TSelectPanel*>& Panels, const QString& Text) {
  for (TSelectPanel* p : Panels)
    if (p) p->SetSprNumsText(Text);
}
