#include "InputValidation.h"

#include "AmbEditCustom.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "DisplayFormats.h"
#include "FldComboBox.h"
#include "FldMemoEdit.h"
#include "Prompter.h"
#include "StrUtils.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtCore/QRegularExpression>
#include <algorithm>

namespace {

int GFocusBack = 0;
bool GExitCheck = false;

// Lines right-trimmed, empty ones left out, joined by single blanks.
QString JoinMemoLines(const QString& Text) {
  QStringList parts;
  for (const QString& line : Text.split(QLatin1Char('\n'))) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) <= QLatin1Char(' ')) --end;
    if (end > 0) parts << line.left(end);
  }
  return parts.join(QLatin1Char(' '));
}

QString TrimRight(const QString& S) {
  qsizetype end = S.size();
  while (end > 0 && S.at(end - 1) <= QLatin1Char(' ')) --end;
  return S.left(end);
}

QAbstractButton* CheckBoxOf(QWidget* Control) {
  auto* button = qobject_cast<QAbstractButton*>(Control);
  return button && button->isCheckable() ? button : nullptr;
}

// A check failed: its message, and the control brought back when the user can reach it.
bool Fail(const QString& Msg, QWidget* Control, bool OnlyAccessible) {
  ShowControlMessage(Msg, Control);
  if (!OnlyAccessible || IsControlAccessible(Control)) FocusControlBack(Control);
  return false;
}

// Blank, or nothing but blanks, zeros and date separators: an empty (masked) date.
bool IsEmptyDateText(const QString& Text) {
  const QChar sep = FormatSettings().DateSeparator;
  return std::all_of(Text.begin(), Text.end(),
                     [sep](QChar c) { return c <= QLatin1Char(' ') || c == QLatin1Char('0') || c == sep; });
}

TDateTime DateOf(TAmbEditCustom* Edit) {
  const auto* date = dynamic_cast<const IDateEditValue*>(Edit);
  return date ? date->GetDate() : TDateTime();
}

// The layout under Root that holds Item directly.
QLayout* LayoutHolding(QLayout* Root, const QWidget* Item) {
  if (!Root) return nullptr;
  if (Root->indexOf(const_cast<QWidget*>(Item)) >= 0) return Root;
  for (int i = 0; i < Root->count(); ++i)
    if (QLayout* found = LayoutHolding(Root->itemAt(i)->layout(), Item)) return found;
  return nullptr;
}

QLabel* LabelAt(QLayoutItem* Item) { return Item ? qobject_cast<QLabel*>(Item->widget()) : nullptr; }

// The caption a layout puts beside (or above) Item: a form row's label, the grid cell on its
// left, or the label just before it in a box.
QLabel* LayoutLabelOf(const QWidget* Item) {
  const QWidget* parent = Item->parentWidget();
  QLayout* layout = parent ? LayoutHolding(parent->layout(), Item) : nullptr;
  if (!layout) return nullptr;
  if (auto* form = qobject_cast<QFormLayout*>(layout))
    return qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(Item)));
  const int index = layout->indexOf(const_cast<QWidget*>(Item));
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    for (int c = column - 1; c >= 0; --c) {
      QLayoutItem* left = grid->itemAtPosition(row, c);
      if (!left || left->isEmpty()) continue;
      return LabelAt(left);
    }
    return nullptr;
  }
  return index > 0 ? LabelAt(layout->itemAt(index - 1)) : nullptr;
}

// The label that names an editor: the one it was given, a label whose buddy it is, or the one
// its layout sets beside it (also beside the row widget that wraps a look-up and its button).
const QWidget* ControlLabel(const QWidget* Control) {
  if (const auto* edit = qobject_cast<const TAmbEditCustom*>(Control); edit && edit->LabelControl())
    return edit->LabelControl();
  const QWidget* window = Control->window();
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (label->buddy() == Control) return label;
  const QWidget* item = Control;
  for (int level = 0; level < 2 && item && item != window; ++level, item = item->parentWidget())
    if (const QLabel* label = LayoutLabelOf(item)) return label;
  return nullptr;
}

}  // namespace

QString FormatControlMessage(const QString& Msg, const QWidget* Control) {
  const QWidget* label = Control ? ControlLabel(Control) : nullptr;
  QString caption = GetControlText(label);
  if (qobject_cast<const QLabel*>(label))  // a mnemonic marks a letter, it is not part of the name
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return caption.isEmpty() ? Msg : Msg + QStringLiteral("\r\n") + caption;
}

void ShowControlMessage(const QString& Msg, const QWidget* Control) { ShowMessage(FormatControlMessage(Msg, Control)); }

bool CheckStringValue(QString& S, QString& Error, bool Required, int MaxLen) {
  S = amb::TrimBlanks(S);
  if (!S.isEmpty() && MaxLen > 0 && S.size() > MaxLen) {
    Error = QStringLiteral("Длина строки больше ") + QString::number(MaxLen);
    return false;
  }
  if (S.isEmpty() && Required) {
    Error = QStringLiteral("Обязательный ввод!");
    return false;
  }
  return true;
}

bool CheckShifrValue(QString& S, QString& Error, bool AllowStar, int MaxLen, bool Required) {
  if (!CheckStringValue(S, Error, Required, 0)) return false;
  S = TrimRight(S);
  if (!S.isEmpty() && MaxLen > 0 && S.size() > MaxLen) {
    Error = QStringLiteral("Длина строки больше ") + QString::number(MaxLen);
    return false;
  }
  const qsizetype star = S.indexOf(QLatin1Char('*'));
  if (star < 0) return true;
  if (!AllowStar) {
    Error = QStringLiteral("Недопустимая звездочка");
    return false;
  }
  if (star == S.size() - 1) return true;
  Error = star == 0 ? QStringLiteral("Недопустимая звездочка в начале строки")
                    : QStringLiteral("Недопустимая звездочка в середине строки");
  return false;
}

bool ValidateEditString(QString& S, QWidget* Control, bool Required, int MaxLen) {
  if (!IsControlAccessible(Control)) return true;
  S = GetControlText(Control);
  QString error;
  const bool ok = CheckStringValue(S, error, Required, MaxLen);
  SetControlText(Control, S);
  return ok || Fail(error, Control, false);
}

bool ValidateEditShifr(QString& S, QWidget* Control, bool AllowStar, int MaxLen, bool Required) {
  if (!IsControlAccessible(Control)) return true;
  S = GetControlText(Control);
  QString error;
  const bool ok = CheckShifrValue(S, error, AllowStar, MaxLen, Required);
  SetControlText(Control, S);
  return ok || Fail(error, Control, false);
}

bool ValidateEditFloatDec(double& Value, QWidget* Control, int Decimals, bool Required) {
  double v = 0;
  try {
    v = StrToFloatLoose(GetControlText(Control));
  } catch (const EAmbError&) {
    return Fail(QStringLiteral("Недопустимое значение!"), Control, true);
  }
  const QString shown =
      FormatFloat(Decimals > 0 ? QStringLiteral("0.") + QString(Decimals, QLatin1Char('#')) : QStringLiteral("0"), v);
  Value = StrToFloatSep(shown, QChar());
  SetControlText(Control, shown);
  if (Required && Value == 0) return Fail(QStringLiteral("Обязательное значение"), Control, true);
  return true;
}

bool ValidateEditFloat(double& Value, QWidget* Control, bool Required) {
  return ValidateEditFloatDec(Value, Control, 3, Required);
}

bool ValidateEditInteger(int& Value, QWidget* Control, bool Required) {
  if (QAbstractButton* box = CheckBoxOf(Control)) {
    Value = box->isChecked() ? 1 : 0;
    return true;
  }
  const auto cleaned = [Control] {
    QString s = GetControlText(Control);
    s.remove(QLatin1Char(' '));
    s.remove(FormatSettings().ThousandSeparator);
    s.remove(QChar(0xA0));
    return s;
  };
  QString s = cleaned();
  if (const QString t = amb::TrimBlanks(s); t != s) {
    SetControlText(Control, t);
    s = cleaned();
  }
  if (s.isEmpty()) {
    Value = 0;
  } else {
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok) return Fail(QStringLiteral("Недопустимое значение!"), Control, true);
    Value = v;
  }
  if (Required && Value == 0) return Fail(QStringLiteral("Обязательное значение"), Control, true);
  return true;
}

bool ValidateEditDate(TDateTime& Value, QWidget* Control, bool Required) {
  if (const auto* date = dynamic_cast<const IDateEditValue*>(Control)) {
    Value = date->GetDate();
    return true;
  }
  const QString text = GetControlText(Control);
  if (IsEmptyDateText(text)) {
    Value = TDateTime();
    if (Required) return Fail(QStringLiteral("Обязательное значение"), Control, true);
    return true;
  }
  const TDateTime d = StrToDateDmy(amb::TrimBlanks(text));
  if (d.IsZero()) return Fail(QStringLiteral("Неправильная дата!"), Control, true);
  Value = d;
  return true;
}

bool CheckDateRequired(TAmbEditCustom* DateEdit) {
  if (!DateEdit || !CanFocusControl(DateEdit) || !DateOf(DateEdit).IsZero() || !DateEdit->Required) return true;
  return Fail(QStringLiteral("Обязательная дата!"), DateEdit, false);
}

bool CheckDateRange(TAmbEditCustom* EdBeg, TAmbEditCustom* EdEnd) {
  if (!EdBeg || !CanFocusControl(EdBeg)) return true;
  if (!CheckDateRequired(EdBeg) || !CheckDateRequired(EdEnd)) return false;
  const TDateTime begin = DateOf(EdBeg);
  const TDateTime end = EdEnd ? DateOf(EdEnd) : TDateTime();
  if (begin.IsZero() || begin <= end) return true;
  // The order of two dates: naming the first one's label ("с") would say nothing more.
  ShowMessage(QStringLiteral("Начальная дата больше конечной!"));
  FocusControlBack(EdBeg);
  return false;
}

void SetControlMaxLength(QWidget* Control, int Len) {
  if (auto* edit = dynamic_cast<TAmbEditCustom*>(Control)) {
    edit->SetControlMaxLength(Len);
  } else if (auto* line = qobject_cast<QLineEdit*>(Control)) {
    line->setMaxLength(Len > 0 ? Len : 32767);
  } else if (auto* memo = dynamic_cast<TFldMemoEdit*>(Control)) {
    memo->SetMaxLength(Len);
  } else if (auto* fldCombo = dynamic_cast<TFldComboBox*>(Control)) {
    fldCombo->SetMaxLength(Len);
  } else if (auto* combo = qobject_cast<QComboBox*>(Control); combo && combo->lineEdit()) {
    combo->lineEdit()->setMaxLength(Len > 0 ? Len : 32767);
  }
}

QString GetControlText(const QWidget* Control) {
  if (!Control) return {};
  if (const auto* memo = dynamic_cast<const TFldMemoEdit*>(Control))
    return memo->RemoveHard ? JoinMemoLines(memo->toPlainText()) : memo->toPlainText();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(Control)) return JoinMemoLines(plain->toPlainText());
  if (const auto* rich = qobject_cast<const QTextEdit*>(Control)) return JoinMemoLines(rich->toPlainText());
  if (const auto* edit = dynamic_cast<const TAmbEditCustom*>(Control)) return edit->ControlText();
  if (const auto* line = qobject_cast<const QLineEdit*>(Control)) return line->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(Control)) return combo->currentText();
  if (const auto* label = qobject_cast<const QLabel*>(Control)) return label->text();
  return {};
}

void SetControlText(QWidget* Control, const QString& Value) {
  if (!Control) return;
  if (QAbstractButton* box = CheckBoxOf(Control)) {
    bool ok = false;
    const int v = Value.trimmed().toInt(&ok);
    const bool checked = ok && v != 0;
    if (box->isChecked() != checked) box->setChecked(checked);
  } else if (auto* edit = dynamic_cast<TAmbEditCustom*>(Control)) {
    edit->SetControlText(Value);
  } else if (auto* line = qobject_cast<QLineEdit*>(Control)) {
    line->setText(Value);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(Control)) {
    plain->setPlainText(Value);
  } else if (auto* rich = qobject_cast<QTextEdit*>(Control)) {
    rich->setPlainText(Value);
  } else if (auto* combo = qobject_cast<QComboBox*>(Control)) {
    if (combo->isEditable()) {
      combo->setEditText(Value);
    } else {
      for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(Value, Qt::CaseInsensitive) == 0) {
          combo->setCurrentIndex(i);
          break;
        }
      }
    }
  } else if (auto* label = qobject_cast<QLabel*>(Control)) {
    label->setText(Value);
  }
}

bool ValidateRefLookEdits(QWidget* Container) {
  if (!Container) return true;
  for (QWidget* child : Container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (auto* look = dynamic_cast<IRefLookEdit*>(child)) {
      if (IsControlAccessible(child) && !look->ValidateLook()) return false;
    } else if (!ValidateRefLookEdits(child)) {
      return false;
    }
  }
  return true;
}

QString ReverseText(const QString& Text) {
  QString r = Text;
  std::reverse(r.begin(), r.end());
  return r;
}

// ---- bringing a control back ----

void FocusControlBack(QWidget* Control) {
  ++GFocusBack;
  try {
    ShowAndFocusControl(Control);
  } catch (const std::exception&) {
    // The message has been shown; failing to focus changes nothing for the user.
  }
  --GFocusBack;
}

bool InFocusBack() { return GFocusBack > 0 || GExitCheck; }

bool CanFocusControl(const QWidget* Control) {
  return Control && Control->isVisible() && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus;
}

bool TellMandatoryEmpty(QWidget* Control, bool Empty) {
  static const char* const kTold = "ambMandatoryTold";
  if (!Control) return Empty;
  if (!Empty) {
    Control->setProperty(kTold, false);
    return false;
  }
  if (GExitCheck && Control->property(kTold).toBool()) return false;
  Control->setProperty(kTold, true);
  return true;
}

bool RunExitCheck(QWidget* Control, const QFocusEvent* Event, const std::function<bool()>& Check) {
  if (InFocusBack()) return true;
  const Qt::FocusReason reason = Event->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return true;
  const QWidget* now = QApplication::focusWidget();
  if (!now || now == Control || !CanFocusControl(Control)) return true;
  {
    struct TScope {
      TScope() { GExitCheck = true; }
      ~TScope() { GExitCheck = false; }
    } scope;
    if (!Check()) FocusControlBack(Control);
  }
  return !Control->hasFocus();
}
