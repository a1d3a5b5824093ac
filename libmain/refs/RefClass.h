#pragma once
#include "CustomRef.h"
#include <QtCore/QStringList>
#include <functional>

// What the list window's layer gets to run a reference's selection window.
struct TRefSelectRequest {
  Variant Key;
  QString Text;
  QString Name;
  TMTable* SelectionTable = nullptr;
  bool AppendSelection = false;
  bool Full = false;   // all rows, deleted ones included
  bool Modal = true;   // a selector that returns the chosen key
  // Not modal and opened from the main window in mode 1: a child window of the main window,
  // found again by the reference's number; otherwise a window of its own for this call.
  bool AsChild = false;
};

// The usual reference base: its list window is its selection window.
class TRefClass : public TCustomRef {
public:
  TRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
      : TCustomRef(List, TableName, Caption) {}

  // The list and edit window classes a reference has when it sets none; their layers set them.
  static const QMetaObject* DefaultGridClass;
  static const QMetaObject* DefaultEditFormClass;
  // Runs the list window as the selection window and answers the chosen row's key (for
  // windows with variant keys their stored key); 0 or empty when nothing was chosen. Filled
  // by the reference grid's layer; calls PrepareSelectWindow on the window before it runs.
  static std::function<Variant(TRefClass& Ref, const TRefSelectRequest& Request)> RunSelectWindow;

  const QMetaObject* GetGridClass() const override;
  const QMetaObject* GetEditFormClass() const override;
  bool SelectInWindow(Variant& Key, QString& Text, TMTable* SelectionTable, bool AppendSelection, bool Full, bool Modal,
                      QString& Name) override;
  // Called on the made list window just before it runs.
  virtual void PrepareSelectWindow(QWidget* Window) { (void)Window; }

  // The value a selection window positions on: Key, or the first code of Text when the
  // window keys on the shifr column and that is not the code column.
  Variant SelectWindowPosition(const QString& WindowKeyField, const Variant& Key, const QString& Text) const;
};

// Windows of the small reference dialogs; filled by the edit window's layer. Without them the
// dialogs answer false.
namespace RefDialogHooks {
// Runs the reference's edit window modally on Rec in Mode; true on OK, false for a class that
// is no reference edit window.
extern std::function<bool(TCustomRef& Ref, int Mode, TTableRec& Rec)> RunEditWindow;
// The value-selection window (caption, label, required); true on OK with Key set.
extern std::function<bool(TCustomRef& Ref, const QString& Caption, const QString& LabelText, bool Required, Variant& Key)>
    RunSelectValue;
// The index selection dialog; true on OK with Index set.
extern std::function<bool(const QString& Caption, const QString& LabelText, const QStringList& Items, bool Modified,
                          int& Index)>
    RunSelectIndex;
}  // namespace RefDialogHooks

// Edits Rec, or a copy of the reference's current record (taken back on OK), in the
// reference's edit window after the access check; any failure answers false.
bool EditRefRecord(TCustomRef* Ref, int Mode, TTableRec* Rec);
// The value-selection window for reference Number of the current list (an unknown number
// raises); OK copies the chosen key into Key.
bool SelectRefValue(int Number, const QString& Caption, const QString& LabelText, bool Required, Variant& Key);
// Chooses one of Items; OK gives true and the chosen Index, any other close leaves it.
bool SelectIndex(const QString& Caption, const QString& LabelText, const QStringList& Items, bool Modified, int& Index);
