#pragma once
#include "InputValidation.h"
#include "SelectEdit.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>

// Turns the text of a reference lookup edit into a key and a display text. Select is true when
// the user pressed the button (a choice from the reference), false when the typed text is checked.
// True accepts Text and Key as they come back.
using TRefLookEvent = std::function<bool(QObject* Sender, bool Select, QString& Text, int& Key)>;

// An edit with a button that holds a text and the key of a reference row. The typed text is
// looked up when the edit is left or the button pressed; the last accepted text is kept, so that
// leaving the edit unchanged costs no lookup.
class TCustomRefLook : public TCustomSelEdit, public IRefLookEdit {
  Q_OBJECT
public:
  explicit TCustomRefLook(QWidget* Parent = nullptr);

  // Validate when the edit is left.
  bool CheckOnExit = true;
  // Leaving the edit for this control (the window's Cancel button, say) skips the lookup.
  QWidget* CancelControl() const { return FCancelControl; }
  void SetCancelControl(QWidget* Control) { FCancelControl = Control; }
  TRefLookEvent OnLookup;

  QString GetLookupText() const { return text(); }
  int GetKeyValue() const { return FKey; }
  QString LastText() const { return FLastText; }
  // The text was edited since it was last accepted.
  bool Changed() const { return FChanged; }

  // Shows Text and takes it with Key as accepted; not counted as an edit.
  void SetTextSilently(const QString& Text, int Key);
  void Clear();

  // The lookup event with the current text and key; an accepted answer is taken silently.
  // True without an event.
  bool DoLookup(bool Select);
  // Select: the button's choice. Otherwise the typed text is checked: an emptied edit that is not
  // required clears the key; an unchanged text passes; a lookup that finds another text or key
  // brings the edit back to the user and answers false once, so that the value found is seen.
  bool Validate(bool Select);

  bool ValidateLook() override { return Validate(false); }
  bool IsValid() override { return Validate(false); }
  void ButtonClick(QObject* Sender) override;

protected:
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  bool FocusGoesToCancel() const;

  QPointer<QWidget> FCancelControl;
  QString FLastText;
  int FKey = 0;
  bool FChanged = false;
  bool FSettingText = false;
};

// Every accessible reference lookup edit inside Container, searched through nested containers in
// child order, validates its typed text; the first refusal stops the search and answers false.
bool CheckRefLooks(QWidget* Container);
