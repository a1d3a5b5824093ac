/*
 * Runs a reference's selection and edit windows through function hooks, so that no window class is
 * named here. SelectInWindow packs its arguments into a request, passes it to RunSelectWindow and
 * turns the single value that comes back into key, text and name by reading the chosen row. The
 * free functions after it check their own hook in the same way, and the caller's values change
 * only when the window reports OK, except for a record passed in to be edited directly.
 */
#include "RefClass.h"
#include "AmbApplication.h"
#include "FldRec.h"
#include "SqlUtils.h"

const QMetaObject* TRefClass::DefaultGridClass = nullptr;
const QMetaObject* TRefClass::DefaultEditFormClass = nullptr;
std::function<Variant(TRefClass&, const TRefSelectRequest&)> TRefClass::RunSelectWindow;

const QMetaObject* TRefClass::GetGridClass() const { return GridClass ? GridClass : DefaultGridClass; }

const QMetaObject* TRefClass::GetEditFormClass() const { return EditFormClass ? EditFormClass : DefaultEditFormClass; }

Variant TRefClass::SelectWindowPosition(const QString& WindowKeyField, const Variant& Key, const QString& Text) const {
  if (!HasShifrField()) return Key;
  const QString shifr = FieldName(RefRoleShifr);
  // Where both roles share one column the key already is the code, so Text is not consulted.
  if (shifr.compare(FieldName(RefRoleCode), Qt::CaseInsensitive) == 0) return Key;
  // For the text "101, 102" the window is positioned on "101".
  if (WindowKeyField.compare(shifr, Qt::CaseInsensitive) == 0) return Text.section(QLatin1Char(','), 0, 0).trimmed();
  return Key;
}

bool TRefClass::SelectInWindow(Variant& Key, QString& Text, TMTable* SelectionTable, bool AppendSelection, bool Full,
                               bool Modal, QString& Name) {
  if (!RunSelectWindow) return false;
  if (SelectionTable) PrepareSelectionTable(SelectionTable);
  TRefSelectRequest request;
  request.Key = Key;
  request.Text = Text;
  request.Name = Name;
  request.SelectionTable = SelectionTable;
  request.AppendSelection = AppendSelection;
  request.Full = Full;
  request.Modal = Modal;
  request.AsChild = !Modal && OpenForm && OpenForm == TAmbApplication::MainForm() && OpenMode == 1;
  const Variant answer = RunSelectWindow(*this, request);
  // Key, Text and Name are still untouched here, so closing the window without a choice keeps the
  // caller's values.
  if (RefKeyIsEmpty(answer)) return false;
  Text.clear();
  Name.clear();
  Key = GetEmptyCode();
  // A window keyed on the shifr column (a chart keyed on the account number) answers a text
  // where the code column is a number: it names the row by its shifr, not by its code.
  const TFldRec* codeField = FieldByRole(RefRoleCode);
  // With a numeric code column, an answer "62.1" is searched by shifr: if found, Key becomes that
  // row's number; if not, Key stays empty, Text holds "62.1" and the result is still true.
  const bool answersShifr = answer.IsStringType() && HasShifrField() && codeField && !IsStringFieldType(codeField->DataType());
  if (answersShifr) {
    if (FindByShifr(answer.ToString(), true)) {
      Key = GetFieldValue(RefRoleCode);
      Text = CodeText();
      Name = GetNameText();
    } else {
      Text = answer.ToString();
    }
  } else if (!FieldName(RefRoleCode).isEmpty()) {
    Key = answer;
    if (ReadByCode(Key)) {
      Text = CodeText();
      Name = GetNameText();
    }
  } else if (HasShifrField()) {
    // Without a code column Key stays empty and the text alone names the row.
    Text = answer.ToString();
    if (FindByShifr(Text, true)) Name = GetNameText();
  }
  return true;
}

// ---- dialogs ----

namespace RefDialogHooks {
std::function<bool(TCustomRef&, int, TTableRec&)> RunEditWindow;
std::function<bool(TCustomRef&, const QString&, const QString&, bool, Variant&)> RunSelectValue;
std::function<bool(const QString&, const QString&, const QStringList&, bool, int&)> RunSelectIndex;
}  // namespace RefDialogHooks

bool EditRefRecord(TCustomRef* Ref, int Mode, TTableRec* Rec) {
  if (!Ref || !Ref->CheckAccess(Mode)) return false;
  if (!RefDialogHooks::RunEditWindow) return false;
  try {
    // The window works on a copy of the current record, saved field values included, so closing it
    // without OK leaves the reference's record as it was. A Rec passed in is edited in place and
    // needs no copying back.
    std::unique_ptr<TTableRec> copy;
    TTableRec* rec = Rec;
    if (!rec) {
      if (!Ref->Record()) return false;
      copy = Ref->CreateRecord();
      if (!copy) return false;
      copy->AssignValues(*Ref->Record());
      copy->FldsSav()->AssignFields(*Ref->Record()->FldsSav());
      rec = copy.get();
    }
    const bool ok = RefDialogHooks::RunEditWindow(*Ref, Mode, *rec);
    if (ok && copy) {
      Ref->Record()->AssignValues(*copy);
      Ref->Record()->FldsSav()->AssignFields(*copy->FldsSav());
    }
    return ok;
  } catch (...) {
    // The window has shown its own messages.
    return false;
  }
}

bool SelectRefValue(int Number, const QString& Caption, const QString& LabelText, bool Required, Variant& Key) {
  // Comes before the hook test, so an unknown number raises even when no window is installed.
  TCustomRef* ref = CurrentRefList().RefByNumber(Number);
  if (!RefDialogHooks::RunSelectValue) return false;
  // The hook writes into a local key, which reaches the caller only after OK.
  Variant key = Key;
  if (!RefDialogHooks::RunSelectValue(*ref, Caption.isEmpty() ? QStringLiteral(" ") : Caption, LabelText, Required, key))
    return false;
  Key = key;
  return true;
}

bool SelectIndex(const QString& Caption, const QString& LabelText, const QStringList& Items, bool Modified, int& Index) {
  if (!RefDialogHooks::RunSelectIndex) return false;
  int index = Index;
  if (!RefDialogHooks::RunSelectIndex(Caption.isEmpty() ? QStringLiteral(" ") : Caption, LabelText, Items, Modified, index))
    return false;
  Index = index;
  return true;
}
