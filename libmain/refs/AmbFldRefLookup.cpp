/*
 * Turns what the user types, a shifr or a name, into the key of one row of a bound reference and
 * writes that key to the record. SetRef decides the key column, the search mode and the layout;
 * typed text then comes in through IsValid and the selection window through ButtonClick, and both
 * hand the key to SetKeyValue. The reference's own record is shared state: a search leaves its row
 * there and UpdateDisplay reads the name from it, so the search has to come before the display.
 * When a second field holds the reference number, RecordChanged binds the reference first and
 * loads the key afterwards.
 */
#include "AmbFldRefLookup.h"

#include "AmbContainers.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "FldRec.h"
#include "GridOptions.h"
#include "RecSource.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>

TAmbFldRefLookupCustom::TAmbFldRefLookupCustom(QWidget* Parent) : TAmbFldSqlLookupCustom(Parent) {
  // Field 0 of the link is the key, field 1 the number of a variable reference (FieldNameRef).
  FieldLink()->SetFieldCount(2);
  AutoShow = true;
  SetFiltered(true);
  TextToField = false;
  // The user types codes and names, not the key: the key field's size and kind do not apply.
  NeedUpdateFormat = false;
  // The button opens the reference's selection window in ButtonClick instead of the list.
  DropDownOnButton = false;
  SetButtonImage(33);
  // A name longer than the edit is read from its start while the clerk is elsewhere; a set text
  // would otherwise leave the view at its end.
  connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int Now) {
    // Setting the position to 0 raises this signal again; the test for a non-zero position ends
    // that second round.
    if (Now != 0 && !hasFocus()) setCursorPosition(0);
  });
}

QString TAmbFldRefLookupCustom::FieldNameRef() const { return FieldLink()->GetFieldName(1); }
void TAmbFldRefLookupCustom::SetFieldNameRef(const QString& Name) { FieldLink()->SetFieldName(1, Name); }
TFldRec* TAmbFldRefLookupCustom::GetFldRecRef() const { return FieldLink()->GetField(1); }

void TAmbFldRefLookupCustom::SetSysNo(int Value) {
  if (Value == FSysNo) return;
  FSysNo = Value;
  SetRef(Value == 0 || Value == 4 ? nullptr : FindRefByNumber(Value));
  // SetRef stores 0 when it gets no reference. Writing the number again keeps SysNo() at, say, 4,
  // and lets the next SetSysNo(4) return at once instead of binding anew.
  FSysNo = Value;
}

void TAmbFldRefLookupCustom::SetByShifr(bool Value) {
  if (Value == FByShifr) return;
  SetSearchMode(Value);
}

// Without a reference just the mode and the button image change; SetRef calls this again once
// there is one, because the column names come from the reference.
void TAmbFldRefLookupCustom::SetSearchMode(bool Shifr) {
  FByShifr = Shifr;
  if (!GlyphSetByUser) SetButtonImage(Shifr ? 34 : 33);
  if (!FRef) return;
  const QString name = FRef->FieldName(RefRoleName);
  if (Shifr) {
    const QString shifr = FRef->FieldName(RefRoleShifr);
    EditFieldName = shifr;
    QStringList parts{shifr};
    const TFldRec* flg = FRef->FieldByRole(RefRoleFlgGrp);
    if (flg && flg->DataType() == ftString) parts << FRef->FieldName(RefRoleFlgGrp);
    parts << name;
    // Roles without a column give empty names, which would leave gaps in the list: columns S, F
    // and N become "S;F;N", and without a name column "S;F".
    parts.removeAll(QString());
    DropDownFieldNames = parts.join(QLatin1Char(';'));
  } else {
    EditFieldName = name;
    DropDownFieldNames = name;
  }
}

// Rebinds the edit to another reference, or to none. FRef changes before SetSearchMode and the key
// column are worked out, since both read it.
void TAmbFldRefLookupCustom::SetRef(TCustomRef* Ref) {
  if (Ref == FRef) return;
  const bool switching = FRef != nullptr;
  FRef = Ref;
  FSysNo = Ref ? Ref->GetNumber() : 0;
  if (Ref) {
    SetLookupDatabaseName(Ref->GetDatabaseName());
    DropDownOnKey = true;
    SetSearchMode(Ref->LookupModeFromRef ? Ref->LookupByShifr() : FByShifr);
    if (QWidget* display = DisplayControl()) {
      // The right edge of the display stays where it is and the space is divided anew. With the
      // edit at x 10, EditWidth 100, LabelGap 5 and a display ending at pixel 314, the display
      // gets x 115 and width 200; a reference that shows no name hides it and widens the edit to
      // 305.
      const int right = display->geometry().right();
      // The narrow width is remembered before the edit is first widened, so a later reference with
      // names can bring it back.
      if (EditWidth <= 0) EditWidth = width();
      if (Ref->LookupShowsName()) {
        display->setGeometry(x() + EditWidth + LabelGap, y(), right + 1 - (x() + EditWidth + LabelGap), height());
        display->show();
        resize(EditWidth, height());
      } else {
        display->hide();
        resize(right + 1 - x(), height());
      }
    }
    const QString code = Ref->FieldName(RefRoleCode);
    // A reference without a code column is keyed by its shifr; KeyIsCode tells the two cases apart
    // by comparing this name with the code column.
    DropDownKeyName = code.isEmpty() ? Ref->FieldName(RefRoleShifr) : code;
    // The SQL is rebuilt from FRef when the query opens, so the query is closed here to make the
    // next drop-down read the new reference.
    OwnQuery()->Close();
    SetEventer(Ref->CreateFieldEventer(this));
    if (FKeyValue.IsEmptyOrNull() && Ref->Record() && Ref->Record()->FindField(DropDownKeyName))
      FKeyValue = Ref->GetEmptyValue(code.isEmpty() ? RefRoleShifr : RefRoleCode);
  } else {
    SetEventer(nullptr);
  }
  // Switching a variable reference empties the key of the previous one. The first reference
  // a window binds finds the key its record holds: that key stays.
  if (TFldRec* field = GetFldRec()) {
    // Outside RecordChanged a first binding loads the key and a switch empties it. Inside
    // RecordChanged the same row loses its key, while a new row is left alone here because
    // RecordChanged loads it right afterwards.
    if (!FKeepKey && (switching || FFollowingNumber))
      field->SetEmpty();
    else if (!FFollowingNumber)
      LoadFromField();
  }
}

void TAmbFldRefLookupCustom::BindSysNoField() {
  // A null or empty number unbinds the reference; without a number field the reference set by hand
  // stays.
  if (const TFldRec* field = GetFldRecRef()) SetSysNo(field->Value().IsEmptyOrNull() ? 0 : field->Value().ToInt());
}

// Tells a changed reference number in the same row from a move to another row by comparing the
// field's key with the one loaded last. Key 17 before and after means the same row, so a new
// number empties it; 17 followed by 20 counts as a new row, whose key is kept.
void TAmbFldRefLookupCustom::RecordChanged(QObject* Sender) {
  const TFldRec* key = GetFldRec();
  const Variant keyNow = key ? key->Value() : Variant::Null();
  const bool sameRow = FHaveLoaded && keyNow.VarType() == FLoadedKey.VarType() && keyNow == FLoadedKey;
  const bool keep = FKeepKey;
  FKeepKey = !sameRow;
  FFollowingNumber = true;
  try {
    BindSysNoField();
  } catch (...) {
    // The flags steer SetRef, so they must not stay set when the binding throws: a later SetRef
    // would then treat the key as if a record were still changing.
    FKeepKey = keep;
    FFollowingNumber = false;
    throw;
  }
  FKeepKey = keep;
  FFollowingNumber = false;
  TAmbFldSqlLookupCustom::RecordChanged(Sender);
  // Read again after the base has run, because SetRef may have emptied the field in between; the
  // key from the start would make the next comparison wrong.
  key = GetFldRec();
  FLoadedKey = key ? key->Value() : Variant::Null();
  FHaveLoaded = key != nullptr;
}

bool TAmbFldRefLookupCustom::ChecksRequired() {
  // The key may stay empty while the user is choosing the reference.
  return !(RefControl && window()->focusWidget() == RefControl);
}

bool TAmbFldRefLookupCustom::CodeUsable() const { return !FRef || !FRef->FieldName(RefRoleCode).isEmpty(); }
bool TAmbFldRefLookupCustom::ShifrUsable() const { return !FRef || FRef->HasShifrField(); }

// The typed text fills the shifr or the name by the mode, and the current key adds what it knows.
// In name mode with "Iv" typed and code key 17 the result is code 17, no shifr, name "Iv"; with
// shifr key "A1" it is shifr "A1" and name "Iv". In shifr mode a shifr key is not copied, as it
// would overwrite the typed text.
void TAmbFldRefLookupCustom::PrepareSearch(Variant& Code, QString& ShifrText, QString& NameText) const {
  Code = FRef ? FRef->GetEmptyCode() : (KeyIsCode() ? Variant(0) : Variant(QString()));
  ShifrText = FByShifr ? text() : QString();
  NameText = FByShifr ? QString() : text();
  if (VarIsEmptyOrZero(FKeyValue)) return;
  if (KeyIsCode()) {
    if (CodeUsable()) Code = FKeyValue;
  } else if (!FByShifr && ShifrUsable()) {
    ShifrText = FKeyValue.ToString();
  }
}

bool TAmbFldRefLookupCustom::KeyIsCode() const {
  if (!FRef) return KeyIsCodeDefault;
  // Two empty names also compare equal, so a true result does not promise a code column; callers
  // ask CodeUsable or check the column as well.
  return DropDownKeyName.compare(FRef->FieldName(RefRoleCode), Qt::CaseInsensitive) == 0;
}

void TAmbFldRefLookupCustom::SetDisplayFieldName(const QString& Name) {
  const bool changed = Name.compare(FDisplayFieldName, Qt::CaseInsensitive) != 0;
  FDisplayFieldName = Name;
  if (changed) UpdateDisplayControl();
}

// Needs a bound reference. In name mode, with alias r, prefix "r.", table T, code column id, name
// column nm and no group column, the lines are "SELECT r.id,r.nm nm", "FROM T r", an empty join,
// the WHERE line, two empty lines and "ORDER BY nm".
QStringList TAmbFldRefLookupCustom::BuildLookupSql() {
  const QString a = FRef->GetAliasPrefix();
  const QString alias = FRef->Alias();
  const QString c = FRef->FieldName(RefRoleCode);
  const QString s = FRef->FieldName(RefRoleShifr);
  const QString n = FRef->FieldName(RefRoleName);
  const TFldRec* flgField = FRef->FieldByRole(RefRoleFlgGrp);
  const QString f = flgField && flgField->DataType() == ftString ? FRef->FieldName(RefRoleFlgGrp) : QString();
  auto* eventer = qobject_cast<TAmbFldRefEventer*>(Eventer());
  const QStringList parts{"SELECT", "JOIN", "FROM", "WHERE", "GROUP", "HAVING", "ORDER"};
  const QStringList keywords{"SELECT ", "", "FROM ", "WHERE ", "GROUP BY ", "HAVING ", "ORDER BY "};
  QStringList clauses(7);
  clauses[0] = a + (c.isEmpty() ? s : c);
  // Without a code column the shifr is already selected as the key, so it is not added twice.
  if (FByShifr && !c.isEmpty() && !s.isEmpty()) clauses[0] += QLatin1Char(',') + FRef->QualifyField(alias, s);
  if (!f.isEmpty()) clauses[0] += QLatin1Char(',') + FRef->QualifyField(alias, f) + QLatin1Char(' ') + f;
  if (!n.isEmpty()) clauses[0] += QLatin1Char(',') + FRef->QualifyField(alias, n) + QLatin1Char(' ') + n;
  clauses[2] = FRef->GetTableName() + QLatin1Char(' ') + alias;
  QString column;
  if (!FByShifr)
    column = FRef->QualifyField(alias, n);
  else if (FRef->NumericShifr)
    column = QStringLiteral("CAST(") + FRef->QualifyField(alias, s) + QStringLiteral(" AS TEXT)");
  else
    column = FRef->QualifyField(alias, s);
  QString where = SqlLookupFilterCond(column, FilterText(), FilterType);
  QString search;
  FRef->GetSearchCondition(FByShifr, QString(), search, false, true);
  AppendAndCond(where, search);
  QString external = GetExternalWhere();
  if (eventer && eventer->AskLookupWhere) {
    QString more;
    eventer->GetLookupWhere(more);
    AppendAndCond(external, more);
  }
  AppendAndCond(where, external);
  clauses[3] = where;
  clauses[6] = FByShifr ? a + s : n;
  for (int i = 0; i < 7; ++i) {
    // The clauses are passed without their keyword, empty ones too, so a handler can fill them.
    // JOIN has no keyword of its own: its text must bring the whole "LEFT JOIN ...". OnSql runs
    // second and sees what the eventer made of the clause.
    if (eventer && eventer->AskSqlClause) eventer->AdjustSqlClause(parts[i], clauses[i]);
    if (OnSql) OnSql(this, parts[i], clauses[i]);
  }
  // Joins follow the FROM clause they extend.
  QStringList lines;
  for (int i : {0, 2, 1, 3, 4, 5, 6}) lines << (clauses[i].isEmpty() ? QString() : keywords[i] + clauses[i]);
  return lines;
}

void TAmbFldRefLookupCustom::DoBeforeOpenDataSet() {
  // The base works on the finished SQL, so the text is assigned before the call. Without a
  // reference the query keeps the SQL it has.
  if (FRef) OwnQuery()->SQL().Assign(BuildLookupSql());
  TAmbFldSqlLookupCustom::DoBeforeOpenDataSet();
}

void TAmbFldRefLookupCustom::DropDown() {
  if (FRef) {
    TActionSet rights;
    FRef->GetRights(rights);
    // Action 4 is the one GetRights withholds at access level 0. The exception leaves before the
    // base opens the list.
    if (!rights.test(4)) throw EAmbError(QStringLiteral("Нет прав на просмотр"));
  }
  TAmbFldSqlLookupCustom::DropDown();
}

bool TAmbFldRefLookupCustom::LookupOnEnter() {
  const bool result = TAmbFldSqlLookupCustom::LookupOnEnter();
  // A text for which the list has no rows is not accepted on Enter alone; it takes the same path
  // as leaving the edit, with its question and selection window.
  if (result && GlbControlRecNotFound && !text().isEmpty() && RowCount() == 0) return IsValid();
  return result;
}

// Without a reference there is nothing to check and the caller's values stand. With RefUseWhere
// the external condition is lent to the reference for this one call: "a=1" and external "b=2" give
// "a=1 AND b=2".
bool TAmbFldRefLookupCustom::RunLookup(bool Select, Variant& Code, QString& ShifrText, QString& NameText) {
  if (!FRef) return true;
  const QString saved = FRef->Where;
  const QString current = RefUseWhere ? FRef->GetWhere() : saved;
  const QString external = GetExternalWhere();
  struct TRestore {
    TCustomRef* Ref;
    QString Where;
    // Done in a destructor so that Where is also put back when LookupText throws.
    ~TRestore() { Ref->Where = Where; }
  } restore{FRef, RefUseWhere ? current : saved};
  if (RefUseWhere && !external.isEmpty())
    FRef->Where = current.isEmpty() ? external : current + QStringLiteral(" AND ") + external;
  return FRef->LookupText(!FByShifr, Required, false, Select, Code, ShifrText, NameText);
}

// FExiting tells IsValid that the check comes from leaving the edit. The earlier value returns
// even if IsValid has cleared the flag or the base throws.
void TAmbFldRefLookupCustom::focusOutEvent(QFocusEvent* Event) {
  const bool exiting = FExiting;
  FExiting = true;
  struct TReset {
    bool& Flag;
    bool Saved;
    ~TReset() { Flag = Saved; }
  } reset{FExiting, exiting};
  TAmbFldSqlLookupCustom::focusOutEvent(Event);
}

// Accepts unchanged text at once, then asks OnRefChkRecords, then searches the reference, and at
// last opens the list or the selection window. False means that no row was settled and nothing was
// posted.
bool TAmbFldRefLookupCustom::IsValid() {
  // Leaving the edit (not the window's own check) tells OnBeforeExit first.
  if (FExiting) {
    // Cleared before the handler runs, so a check started from within it does not call
    // OnBeforeExit a second time.
    FExiting = false;
    if (OnBeforeExit) OnBeforeExit(this);
  }
  if (ChecksRequired()) CheckRequired();
  if (TabMode ? text() == CommittedText() : text().compare(CommittedText(), Qt::CaseInsensitive) == 0) return true;
  // Blank text in an optional field means no row: the key is cleared without any search.
  if (!Required && text().trimmed().isEmpty()) {
    ClearKey();
    return PostToField();
  }
  Variant code;
  QString shifrText, nameText;
  PrepareSearch(code, shifrText, nameText);
  bool accept = false, result = false;
  // A handler that sets accept has decided: its result, code and texts are used as they are and
  // the search below is skipped. Otherwise its result is overwritten.
  if (OnRefChkRecords)
    OnRefChkRecords(this, accept, result, code, shifrText, nameText, !FByShifr, false, Required, false);
  if (!accept) {
    bool found = false;
    int count = 0;
    if (FRef) {
      const QString typed = text();
      // The row of the current key is tried first. If it still bears the typed text, it wins over
      // other rows of the same name, which a search by text would count as several hits.
      if (!RefKeyIsEmpty(code) && FRef->ReadByCode(code))
        found = FRef->GetFieldValue(FByShifr ? RefRoleShifr : RefRoleName).ToString().compare(typed, Qt::CaseInsensitive) == 0;
      if (!found) {
        if (FByShifr && !shifrText.isEmpty())
          count = FRef->FindByText(shifrText, false);
        else if (!FByShifr && !nameText.isEmpty())
          count = FRef->FindByTextOrdered(nameText, false);
        // Exactly one hit settles the row; none or several leave the choice to the user.
        found = count == 1;
      }
    }
    if (found) {
      try {
        code = FRef->GetFieldValue(RefRoleCode);
        shifrText = FRef->GetFieldValue(RefRoleShifr).ToString();
        // The row's own name shows rather than the part of it that was typed.
        nameText = FRef->GetFieldValue(RefRoleName).ToString();
      } catch (const EAmbError&) {
      }
      result = true;
    } else if (DownInsteadRef) {
      DropDown();
      return false;
    } else {
      // The selection shows the reason along with the question; three hits give "Подходящих
      // записей найдено 3 ! Открыть справочник?".
      if (GlbControlRecNotFound && FRef)
        FRef->PendingQuestion =
            (count == 0 ? QStringLiteral("Запись не найдена!")
                        : QStringLiteral("Подходящих записей найдено ") + QString::number(count) + QStringLiteral(" !")) +
            QStringLiteral(" Открыть справочник?");
      struct TTakeBack {
        TCustomRef* Ref;
        ~TTakeBack() {
          // A question left behind would turn up in a later lookup that has nothing to do with
          // this text.
          if (Ref) Ref->PendingQuestion.clear();
        }
      } takeBack{FRef};
      result = RunLookup(false, code, shifrText, nameText);
    }
  }
  if (!result) return false;
  // The text goes in before the key: SetKeyValue returns early for an unchanged key with a text
  // present, and would then leave the half-typed text standing.
  setText(FByShifr ? shifrText : nameText);
  if (KeyIsCode()) {
    if (CodeUsable()) SetKeyValue(code);
  } else if (ShifrUsable()) {
    SetKeyValue(Variant(shifrText));
  }
  return PostToField();
}

void TAmbFldRefLookupCustom::ButtonClick(QObject* Sender) {
  TAmbFldSqlLookupCustom::ButtonClick(Sender);
  if (OnBeforeButtonClick) OnBeforeButtonClick(this);
  // With DropDownOnButton the list is the answer to the button, so no selection window follows.
  if (DropDownOnButton) return;
  Variant code;
  QString shifrText, nameText;
  PrepareSearch(code, shifrText, nameText);
  if (!RunLookup(true, code, shifrText, nameText)) return;
  setText(FByShifr ? shifrText : nameText);
  const bool autoShow = AutoShow;
  // The selection has already delivered the text; with AutoShow on, SetKeyValue would search the
  // row again and replace it. The flag returns at the end of the method, so OnAfterButtonClick
  // still runs with it off.
  AutoShow = false;
  struct TRestore {
    bool& Flag;
    bool Saved;
    ~TRestore() { Flag = Saved; }
  } restore{AutoShow, autoShow};
  SetKeyValue(KeyIsCode() && CodeUsable() ? code : Variant(shifrText));
  PostToField();
  if (OnAfterButtonClick) OnAfterButtonClick(this);
}

bool TAmbFldRefLookupCustom::FindRowByKey(const Variant& Key) {
  // The record is emptied first, so that after a failed search no values of the previous row
  // remain to be shown. The method needs a bound reference.
  if (FRef->Record()) FRef->Record()->ClearValues();
  if (VarIsEmptyOrZero(Key) || DropDownKeyName.isEmpty()) return true;
  if (KeyIsCode()) return !FRef->FieldName(RefRoleCode).isEmpty() && FRef->ReadByCode(Key);
  const QString keyText = Key.ToString();
  if (FByShifr) {
    if (FRef->FindByShifr(FRef->HasShifrField() ? keyText : text(), false)) return true;
    // The text still shows the key that is not (or no longer) in the reference.
    if (TFldRec* shifr = FRef->FieldByRole(RefRoleShifr)) shifr->SetAsString(keyText);
    return false;
  }
  // A name that fits several rows does not identify one and counts as not found.
  return FRef->FindByTextOrdered(FRef->FieldName(RefRoleName).isEmpty() ? text() : keyText, false) == 1;
}

void TAmbFldRefLookupCustom::SetKeyValue(const Variant& Key) {
  // The same key is skipped only while a text shows; with an empty edit the row is read again to
  // fill it.
  if (SameKey(Key, FKeyValue) && !text().isEmpty()) return;
  TAmbFldSqlLookupCustom::SetKeyValue(Key);
  if (VarIsEmptyOrZero(Key)) {
    if (FRef && FRef->Record()) FRef->Record()->ClearValues();
    UpdateDisplayControl();
    SetCommittedText(text());
    return;
  }
  if (AutoShow && FRef) {
    if (FindRowByKey(Key))
      setText(FRef->GetFieldValue(FByShifr ? RefRoleShifr : RefRoleName).ToString());
    else if (!KeyIsCode())
      setText(Key.ToString());
  }
  UpdateDisplayControl();
  // IsValid compares against the committed text, so a text set from the key does not count as the
  // user's change.
  SetCommittedText(text());
}

void TAmbFldRefLookupCustom::UpdateDisplay() {
  QString shown;
  if (FRef && !VarIsEmptyOrZero(FKeyValue)) {
    // GetFieldValue takes a role or, for names that are not fixed roles, a column of the record,
    // so a column name can stand here too.
    const QString column = FDisplayFieldName.isEmpty() ? RefRoleName : FDisplayFieldName;
    shown = FRef->GetFieldValue(column).ToString();
  }
  SetDisplayText(shown);
}

// ---- TAmbFldRefLookup ----

namespace {

// The layout, at any depth below Top, that holds Widget; null when it is placed by hand.
QLayout* LayoutHolding(QLayout* Top, QWidget* Widget) {
  // The recursion relies on this test: an item that holds a widget or a space has no layout and
  // passes null.
  if (!Top) return nullptr;
  if (Top->indexOf(Widget) >= 0) return Top;
  for (int i = 0; i < Top->count(); ++i)
    if (QLayout* found = LayoutHolding(Top->itemAt(i)->layout(), Widget)) return found;
  return nullptr;
}

// An edit laid out by a layout gets its name beside it in the same layout: placed by hand from
// the edit's geometry before the layout ran, the name would stand nowhere to be seen.
bool PlaceBesideInLayout(QWidget* Edit, QWidget* Label, int Width, int Gap) {
  QLayout* layout = Edit->parentWidget() ? LayoutHolding(Edit->parentWidget()->layout(), Edit) : nullptr;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(Edit), &row, &column, &rows, &columns);
    // The name goes into the cell after the edit's span: an edit in column 1 spanning 2 takes its
    // name in column 3. If that cell is taken, the caller places the label by geometry.
    if (grid->itemAtPosition(row, column + columns)) return false;
    Edit->setFixedWidth(Width);
    grid->addWidget(Label, row, column + columns);
    return true;
  }
  if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
    Edit->setFixedWidth(Width);
    // The gap becomes an item of its own right after the edit, so the label goes in two places
    // further; its stretch of 1 lets it take the free width.
    box->insertSpacing(box->indexOf(Edit) + 1, Gap);
    box->insertWidget(box->indexOf(Edit) + 2, Label, 1);
    return true;
  }
  return false;
}

}  // namespace

TAmbLabel* TAmbFldRefLookup::CreateDisplayLabel(int Width, bool Lowered, int Gap) {
  if (Ref() && !Ref()->LookupShowsName()) return nullptr;
  auto* label = new TAmbLabel(parentWidget());
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (Lowered) label->SetBevelInner(bvLowered);
  if (!PlaceBesideInLayout(this, label, Width, Gap)) {
    // Edit and label share the edit's former width: left 10, width 300, Width 100 and Gap 5 give a
    // label from 115 with width 195. The geometry must be read before the resize below.
    const QRect e = geometry();
    label->setGeometry(e.left() + Width + Gap, e.top(), e.right() + 1 - (e.left() + Width + Gap), e.height());
  }
  label->show();
  SetDisplayControl(label);
  resize(Width, height());
  // SetRef uses both values to lay the pair out again when the reference changes.
  EditWidth = Width;
  LabelGap = Gap;
  return label;
}

void TAmbFldRefLookup::SetupForRef(TCustomRef* Ref, int Width, QWidget* LabelCtl, bool Lowered, int Gap) {
  if (Ref) {
    SetDisplayFieldName(Ref->FieldName(RefRoleName));
    // The mode is set before SetRef, which uses it when the reference does not prescribe one. The
    // label comes last because CreateDisplayLabel asks the bound reference whether it shows names.
    SetByShifr(Ref->HasShifrField());
    AutoShow = true;
    SetRef(Ref);
  }
  if (!DisplayControl()) CreateDisplayLabel(Width, Lowered, Gap);
  if (LabelCtl) SetLabelControl(LabelCtl);
}

void TAmbFldRefLookup::focusOutEvent(QFocusEvent* Event) {
  // The list closes without a choice first, then OnKillFocus runs, and the exit check of the base
  // class comes last.
  if (ListOpen()) CloseUp(false);
  if (OnKillFocus) OnKillFocus(this);
  TAmbFldRefLookupCustom::focusOutEvent(Event);
}

TAmbFldRefLookup* NewFldRefLookup(QWidget* Parent, const QString& Name, const QString& Field, int Width, int NameWidth) {
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(Name);
  e->SetFieldName(Field);
  e->setFixedWidth(Width);
  auto* label = new TAmbLabel(Parent);
  label->setObjectName(Name + QStringLiteral("Name"));
  label->SetBevelInner(bvLowered);
  label->setMinimumWidth(NameWidth);
  e->SetDisplayControl(label);
  return e;
}
