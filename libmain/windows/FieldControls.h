#pragma once
#include <functional>

class QWidget;
class TFldsRec;

// A field editor as list and edit windows see it. The editors implement it beside their widget
// class, so that windows can bind, check and post them without knowing their kinds.
class IFldEditControl {
public:
  virtual ~IFldEditControl() = default;
  // Binds the editor to Rec (null unbinds) and shows the field's value.
  virtual void SetRecord(TFldsRec* Rec) = 0;
  // The editor's own mandatory and text checks; a failure shows its message and focuses it.
  virtual bool IsValid() = 0;
  // Checks the text and writes it into the field; false refuses (message shown, editor focused).
  virtual bool PostToField() = 0;
  // A lookup edit that belongs to another control names it here; walks over that control pass
  // it by, since its owner looks after it.
  virtual QWidget* OwningControl() const { return nullptr; }
  // The clerk has typed into the editor what it has not yet written into its field.
  virtual bool HoldsUnposted() const { return false; }
};

// Filter of BindControlsToRecord: Accept starts true; false leaves the control unbound.
using TBindFilter = std::function<void(QWidget* Control, bool& Accept)>;

// Every field editor inside Container (depth-first, in child order) accepted by Filter is bound
// to Rec. Children are visited whether their parent was accepted or not, except those of a
// lookup edit owned by Container.
void BindControlsToRecord(QWidget* Container, TFldsRec* Rec, const TBindFilter& Filter = {});
// Posts every accessible field editor inside Container in child order; the first refusal stops
// the walk and answers false.
bool ValidateControlsInput(QWidget* Container);
// The mandatory-input check of every accessible field editor inside Container; the first failure
// stops and answers false.
bool CheckControlsRecursive(QWidget* Container);

// The control lies on a window of the suite and every parent up to it is shown and enabled; a
// page of a page control counts while its tab is visible or it is the current page.
bool IsControlAccessible(const QWidget* Control);
// Makes the page holding the control current and gives it the focus.
void ShowAndFocusControl(QWidget* Control);
