#pragma once
#include "AmbDateTime.h"
#include "ComponentUtils.h"
#include "FieldControls.h"

#include <QtCore/QString>
#include <functional>

class QFocusEvent;
class QWidget;
class TAmbEditCustom;

// Checks of the text of an input control. A check that fails tells the user in the control's
// own words (the message, a line break and the caption of the control's label), brings the
// control's page to the front, focuses it and answers false; it never raises. Numbers and dates
// are read in the suite's own format ("1 234,5678", "31.12.24"), never the user's locale.
//
// IsControlAccessible and ShowAndFocusControl come with FieldControls.h, and the visibility and
// enabled state of controls, menu items and toolbar items with ComponentUtils.h: the window layer
// uses them itself.

// A date edit as the date checks see it: the date edits implement it.
class IDateEditValue {
public:
  virtual ~IDateEditValue() = default;
  // The date shown; 0 for none.
  virtual TDateTime GetDate() const = 0;
};

// The select-edit reference lookups of the programs that carry them: asked to check their own
// text when a window checks its reference lookups before the general pass over its controls.
class IRefLookEdit {
public:
  virtual ~IRefLookEdit() = default;
  virtual bool ValidateLook() = 0;
};

// Msg, then CR LF and the label's text when Control is a field editor whose label has one.
QString FormatControlMessage(const QString& Msg, const QWidget* Control);
void ShowControlMessage(const QString& Msg, const QWidget* Control);

// S trimmed; Error holds the reason of a false answer.
bool CheckStringValue(QString& S, QString& Error, bool Required, int MaxLen);
// A code: as CheckStringValue, then right-trimmed and measured; with AllowStar a '*' may stand
// only at the end (a lone "*" included), without it nowhere.
bool CheckShifrValue(QString& S, QString& Error, bool AllowStar, int MaxLen, bool Required);

// The control's text checked and written back trimmed; an inaccessible control passes with S
// unchanged.
bool ValidateEditString(QString& S, QWidget* Control, bool Required, int MaxLen);
bool ValidateEditShifr(QString& S, QWidget* Control, bool AllowStar, int MaxLen, bool Required);
// The number rounded to Decimals places; the control shows it in that form.
bool ValidateEditFloatDec(double& Value, QWidget* Control, int Decimals, bool Required);
bool ValidateEditFloat(double& Value, QWidget* Control, bool Required);
// A check box gives 1 or 0; otherwise the text without blanks and thousands separators.
bool ValidateEditInteger(int& Value, QWidget* Control, bool Required);
// A date edit gives its date; otherwise the text read as dd.mm.yy (an empty text, or one of
// blanks, zeros and separators only, is 0). On failure Value keeps what it held.
bool ValidateEditDate(TDateTime& Value, QWidget* Control, bool Required);

// True when the edit cannot take the focus, shows a date or is not required.
bool CheckDateRequired(TAmbEditCustom* DateEdit);
// Both dates given where required and the first not later than the second.
bool CheckDateRange(TAmbEditCustom* EdBeg, TAmbEditCustom* EdEnd);

// Maximum text length of an edit (every field editor), a memo or a combo box; 0: no limit.
void SetControlMaxLength(QWidget* Control, int Len);
// The text of a field memo (its lines joined by blanks when it removes line breaks), any other
// memo (lines right-trimmed, empty ones left out, joined by blanks), an edit, a combo box or a
// label; the empty text for anything else.
QString GetControlText(const QWidget* Control);
// A check box is checked for any integer other than 0 (a text that is none counts as 0); a
// drop-down list selects the first item equal to Value ignoring case; edits, memos, editable
// combo boxes and labels take the text.
void SetControlText(QWidget* Control, const QString& Value);

// The accessible reference lookups among Container's children (searched through every nested
// container) check themselves; the first refusal ends the search.
bool ValidateRefLookEdits(QWidget* Container);

QString ReverseText(const QString& Text);

inline bool IsComponentVisible(const QObject* Component) { return GetComponentVisible(Component); }
inline bool IsComponentEnabled(const QObject* Component) { return GetComponentEnabled(Component); }
inline int GetMenuItemCount(const QObject* Component) { return GetComponentItemCount(Component); }
inline QObject* GetMenuItem(const QObject* Component, int Index) { return GetComponentItem(Component, Index); }

// ---- Bringing a control back after a failed check ----

// ShowAndFocusControl for a control whose check failed, errors ignored. While it runs the
// controls that lose or take the focus neither check nor reload their text, so the user finds
// the control as it was left.
void FocusControlBack(QWidget* Control);
// True while a failed check brings its control back or an exit check runs.
bool InFocusBack();

// The exit check of a control that takes the focus back when its check fails. Runs Check when
// Control lost the focus to another control of the program while it can take the focus; a
// false answer brings it back. One exit check at a time: the focus moves that a check makes
// (its message, the focus taken back) run no other control's check. An error raised by Check
// passes on. Answers false when the control holds the focus again (its exit did not happen).
bool RunExitCheck(QWidget* Control, const QFocusEvent* Event, const std::function<bool()>& Check);
// Whether a mandatory control left Empty says so now: once, whether at the save check or on
// leaving it; leaving it again after that lets the clerk go on typing elsewhere, and the next
// save check says it again. A filled control is told afresh when it is emptied.
bool TellMandatoryEmpty(QWidget* Control, bool Empty);

// The control can take the focus: shown and enabled along its parents.
bool CanFocusControl(const QWidget* Control);
