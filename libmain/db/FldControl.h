#pragma once
#include "AmbDateTime.h"
#include <QtCore/QString>

// What the record model needs of an edit control. The field editors of the widget layer
// implement it; the record layer itself links no widgets.
//
// The Validate* checks show their own message, bring the control into view and focus it when
// they fail; an inaccessible control is left unchanged and answers true.
class TFldControl {
public:
  enum TControlKind {
    ckOther,          // labels, combo boxes, check boxes, anything without an edit text
    ckEdit,           // a plain text edit (memo included)
    ckDateEdit,       // takes a date
    ckDateTimeEdit,   // takes a date and time
    ckMonthYearEdit,  // takes a month and year as a date
  };

  virtual ~TFldControl() = default;

  virtual TControlKind ControlKind() const = 0;
  // The text as SetControlText reads it: a check box is checked when the text read as an
  // integer is non-zero, a drop-down list selects the item equal to it ignoring case.
  virtual QString ControlText() const = 0;
  virtual void SetControlText(const QString& Value) = 0;
  // 0: no limit. Controls without a length ignore it.
  virtual int ControlMaxLength() const = 0;
  virtual void SetControlMaxLength(int Length) = 0;
  // An edit that upper-cases what is typed into it (a code edit).
  virtual bool IsUpperCaseEdit() const = 0;
  // On a form and every parent up to the form visible and enabled.
  virtual bool IsControlAccessible() const = 0;
  // Date, date-time and month-year edits.
  virtual void SetDateValue(TDateTime Value) = 0;

  // Text trimmed; Required refuses an empty text, MaxLength > 0 a longer one.
  virtual bool ValidateEditText(QString& Text, bool Required, int MaxLength) = 0;
  // As ValidateEditText, trailing blanks cut and "*" refused.
  virtual bool ValidateEditCode(QString& Text, bool Required, int MaxLength) = 0;
  virtual bool ValidateEditInteger(int& Value, bool Required) = 0;
  // The number rounded to Decimals and written back in the "0.##" form.
  virtual bool ValidateEditFloatDec(double& Value, int Decimals, bool Required) = 0;
  // An empty text gives 0.
  virtual bool ValidateEditDate(TDateTime& Value, bool Required) = 0;
};
