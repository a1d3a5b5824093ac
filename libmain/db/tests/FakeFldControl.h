/*
 * Lets a test play the user of an edit control: it sets Text, Date or Accessible, hands the object
 * to the code under test, then reads back the text, the count in Shown and the refusals in
 * Messages. Each Validate method returns true when the input is accepted or the control is
 * inaccessible; otherwise it adds one message and returns false.
 */
#pragma once
#include "FldControl.h"
#include <QtCore/QStringList>
#include <functional>

// An edit control without widgets: its text, length and state are plain members, and its
// checks follow the widget layer's rules closely enough for the record model's tests.
class FakeFldControl : public TFldControl {
public:
  explicit FakeFldControl(TControlKind kind = ckEdit) : Kind(kind) {}

  TControlKind ControlKind() const override { return Kind; }
  QString ControlText() const override { return Text; }
  void SetControlText(const QString& value) override {
    Text = value;
    ++Shown;
  }
  int ControlMaxLength() const override { return MaxLength; }
  void SetControlMaxLength(int length) override { MaxLength = length; }
  bool IsUpperCaseEdit() const override { return UpperCase; }
  bool IsControlAccessible() const override { return Accessible; }
  void SetDateValue(TDateTime value) override {
    Date = value;
    ++Shown;
  }

  // The trimmed text is stored back even when a check then fails. An inaccessible control leaves
  // the caller's text untouched. A maxLength of 0 or less means no limit, and a text of exactly
  // maxLength passes.
  bool ValidateEditText(QString& text, bool required, int maxLength) override {
    if (!Accessible) return true;
    text = Text.trimmed();
    Text = text;
    if (required && text.isEmpty()) return Fail(QStringLiteral("Обязательный ввод!"));
    if (maxLength > 0 && text.size() > maxLength) return Fail(QStringLiteral("Длина строки больше %1").arg(maxLength));
    return true;
  }
  bool ValidateEditCode(QString& text, bool required, int maxLength) override {
    if (!ValidateEditText(text, required, maxLength)) return false;
    if (text.contains(QLatin1Char('*'))) return Fail(QStringLiteral("Недопустимая звездочка"));
    return true;
  }
  bool ValidateEditInteger(int& value, bool required) override {
    if (!Accessible) return true;
    bool ok = false;
    // Blanks may group digits, so "1 234" reads as 1234. An empty text counts as 0, which a
    // required field refuses.
    const QString t = QString(Text).remove(QLatin1Char(' '));
    const int v = t.isEmpty() ? 0 : t.toInt(&ok);
    if (!t.isEmpty() && !ok) return Fail(QStringLiteral("Недопустимое значение!"));
    if (required && v == 0) return Fail(QStringLiteral("Обязательное значение"));
    value = v;
    return true;
  }
  bool ValidateEditFloatDec(double& value, int decimals, bool required) override {
    Q_UNUSED(required);
    if (!Accessible) return true;
    bool ok = false;
    const double v = QString(Text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) return Fail(QStringLiteral("Недопустимое значение!"));
    // Rounded by way of text: "10,456" with two decimals becomes 10.46.
    value = QString::number(v, 'f', decimals).toDouble();
    return true;
  }
  bool ValidateEditDate(TDateTime& value, bool required) override {
    if (!Accessible) return true;
    // The date is read from Date, not from Text.
    value = Date;
    if (required && value.IsZero()) return Fail(QStringLiteral("Обязательное значение"));
    return true;
  }

  TControlKind Kind;
  QString Text;
  int MaxLength = 0;
  bool UpperCase = false;
  bool Accessible = true;
  TDateTime Date;
  int Shown = 0;  // how often a value was written into the control
  QStringList Messages;

private:
  bool Fail(const QString& message) {
    Messages << message;
    return false;
  }
};
