/*
 * Binds a line edit to a record's field, with an input mask, number and mandatory checks, an
 * optional button and a separate display of explanatory text. A change in the linked record comes
 * in through RecordChanged and LoadFromField; typed text goes back through IsValid or ValidateText
 * to PostToField when the focus leaves or Enter is pressed. FCommittedText holds the text last
 * loaded or posted, and a difference from it is what makes the edit count as changed. An attached
 * eventer can filter keys, replace the display refresh and follow posts. Failed checks throw after
 * the focus is brought back.
 */
#include "AmbEditCustom.h"

#include "AmbControlEventer.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "AmbSpeedButton.h"
#include "AmbUtils.h"
#include "DMBmp.h"
#include "DisplayFormats.h"
#include "InputValidation.h"
#include "RecSource.h"
#include "SessionSettings.h"
#include "StrUtils.h"
#include "TableRec.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace {

// Characters with a meaning of their own in a Qt input mask.
bool IsQtMaskSpecial(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb<>!{}[]\\;").contains(c); }
// The subset that takes a typed character; the other special characters are switches or syntax.
bool IsQtMaskInput(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb").contains(c); }

QString QtMaskLiteral(QChar c) { return IsQtMaskSpecial(c) ? QStringLiteral("\\") + c : QString(c); }

// A zero as a number field shows it: "0", or money's "0,00".
bool ShowsZero(const QString& Text) {
  // Empty text is not a zero, since at least one 0 is needed. "0,05" and "-0" are refused at the
  // first other character.
  bool digit = false, separator = false;
  for (const QChar c : Text) {
    if (c == QLatin1Char('0')) {
      digit = true;
    } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && digit && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  return digit;
}

// The parts of a platform mask, split at the separators that are not escaped.
QStringList SplitEditMask(const QString& Mask) {
  QStringList parts;
  QString part;
  for (qsizetype i = 0; i < Mask.size(); ++i) {
    const QChar c = Mask.at(i);
    if (c == QLatin1Char('\\') && i + 1 < Mask.size()) {
      // The backslash stays in the part, because EditMaskToQt needs it to tell a literal from a
      // mask code.
      part += c;
      part += Mask.at(++i);
    } else if (c == QLatin1Char(';')) {
      parts << part;
      part.clear();
    } else {
      part += c;
    }
  }
  parts << part;
  // Separators beyond the last two belong to the mask itself.
  while (parts.size() > 3) {
    // The options are the last two parts: "a;b;0;_" first gives four parts and ends as "a;b", "0"
    // and "_".
    parts[0] += QLatin1Char(';') + parts.at(1);
    parts.removeAt(1);
  }
  return parts;
}

// The text of a masked edit without the mask's literal characters and blanks.
QString StripMaskLiterals(const QString& Display, const QString& QtMask) {
  // Finds the semicolon that ends the Qt mask proper; an escaped one is a literal and is stepped
  // over.
  const qsizetype sep = [&] {
    for (qsizetype i = 0; i < QtMask.size(); ++i) {
      if (QtMask.at(i) == QLatin1Char('\\'))
        ++i;
      else if (QtMask.at(i) == QLatin1Char(';'))
        return i;
    }
    return QtMask.size();
  }();
  const QChar blank = sep + 1 < QtMask.size() ? QtMask.at(sep + 1) : QLatin1Char(' ');
  QString result;
  int pos = 0;
  // Walks the mask and the shown text in step. Case switches take up no position, literals take
  // one and are dropped: mask "99.99;_" with "12.3_" shown gives "123".
  for (qsizetype i = 0; i < sep; ++i) {
    const QChar c = QtMask.at(i);
    if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
    } else if (IsQtMaskInput(c) && pos < Display.size() && Display.at(pos) != blank) {
      result += Display.at(pos);
    }
    ++pos;
  }
  return result;
}

QString ApplyCase(const QString& Text, TEditCharCase Case) {
  switch (Case) {
    case ecUpperCase: return Text.toUpper();
    case ecLowerCase: return Text.toLower();
    default: return Text;
  }
}

}  // namespace

// Translates a mask of up to three parts, the mask itself, the literals flag and the blank
// character, to Qt's form. With a point as date separator, "00/00;0;_" becomes "99.99;_" and
// SaveLiterals turns false.
QString EditMaskToQt(const QString& EditMask, bool* SaveLiterals) {
  if (SaveLiterals) *SaveLiterals = true;
  if (EditMask.isEmpty()) return {};
  const QStringList parts = SplitEditMask(EditMask);
  // Only "0" in the second part drops the literals; a missing part or another text keeps them.
  if (SaveLiterals && parts.size() > 1) *SaveLiterals = parts.at(1).trimmed() != QLatin1String("0");
  const QChar blank = parts.size() > 2 && !parts.at(2).isEmpty() ? parts.at(2).at(0) : QLatin1Char('_');
  const QString& mask = parts.at(0);
  QString out;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask.at(i);
    const QChar next = i + 1 < mask.size() ? mask.at(i + 1) : QChar();
    // A backslash at the very end has nothing to escape and falls through to the default case,
    // where it becomes a literal itself.
    if (c == QLatin1Char('\\') && !next.isNull()) {
      out += QtMaskLiteral(next);
      ++i;
      continue;
    }
    // The pair ends case conversion, which Qt writes as "!". It must be tested before the switch,
    // which would take the two signs one by one.
    if (c == QLatin1Char('<') && next == QLatin1Char('>')) {
      out += QLatin1Char('!');
      ++i;
      continue;
    }
    switch (c.unicode()) {
      case '>': out += QLatin1Char('>'); break;
      case '<': out += QLatin1Char('<'); break;
      case '!': break;  // leading blanks for optional characters: Qt has no such switch
      case 'L': out += QLatin1Char('A'); break;
      case 'l': out += QLatin1Char('a'); break;
      case 'A': out += QLatin1Char('N'); break;
      case 'a': out += QLatin1Char('n'); break;
      case 'C': out += QLatin1Char('X'); break;
      case 'c': out += QLatin1Char('x'); break;
      // The two digit codes swap: Qt's 9 demands a digit, and its 0 allows a blank.
      case '0': out += QLatin1Char('9'); break;
      case '9': out += QLatin1Char('0'); break;
      case '#': out += QLatin1Char('#'); break;
      case '/': out += QtMaskLiteral(FormatSettings().DateSeparator); break;
      case '_': out += QLatin1Char(' '); break;
      default: out += QtMaskLiteral(c); break;
    }
  }
  // The blank is appended even when it is the default, since Qt would otherwise show spaces.
  return out + QLatin1Char(';') + blank;
}

void PressTabIfEnterAsTab() {
  if (!GlbControlEnterAsTab) return;
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return;
  // Posted rather than sent, so the Tab acts only after the current key event has been handled.
  // The event queue takes ownership of both events.
  QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
  QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
}

// ---- TAmbEditCustom ----

TAmbEditCustom::TAmbEditCustom(QWidget* Parent) : QLineEdit(Parent), FFieldLink(std::make_unique<TFieldRecLink>()) {
  FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  FDisabledTextColor = QColor(Qt::black);
  FDisabledColor = palette().color(QPalette::Active, QPalette::Button);
  ApplyDisabledPalette();
  FFieldLink->OnDataChange = [this](TFieldsRecLink*) { RecordChanged(nullptr); };
  // Qt emits textEdited for the user's edits but not for setText, so the conversion does not
  // trigger itself.
  connect(this, &QLineEdit::textEdited, this, &TAmbEditCustom::ApplyCharCase);
}

TAmbEditCustom::~TAmbEditCustom() {
  // The link leaves its source while it dies: nothing may reach this half-destroyed edit.
  FFieldLink->OnDataChange = nullptr;
  // Reset by hand, while the members the link's callback would use still exist.
  FFieldLink.reset();
}

// ---- binding ----

QString TAmbEditCustom::FieldName() const { return FFieldLink->GetFieldName(0); }
void TAmbEditCustom::SetFieldName(const QString& Name) { FFieldLink->SetFieldName(0, Name); }
TRecSource* TAmbEditCustom::DataSource() const { return FFieldLink->Source(); }
void TAmbEditCustom::SetDataSource(TRecSource* Source) { FFieldLink->SetSource(Source); }
TFldRec* TAmbEditCustom::GetFldRec() const { return FFieldLink->GetField(0); }
TTableRec* TAmbEditCustom::GetTableRec() const { return FFieldLink->GetTableRec(); }

void TAmbEditCustom::SetRecord(TTableRec* Rec) {
  // A data source takes precedence: while one is set, a record given directly is ignored.
  if (!FFieldLink->Source()) FFieldLink->SetTableRec(Rec);
}

// The cast also selects the other overload. A record that is not a table record arrives there as
// null.
void TAmbEditCustom::SetRecord(TFldsRec* Rec) { SetRecord(dynamic_cast<TTableRec*>(Rec)); }

void TAmbEditCustom::RecordChanged(QObject* Sender) {
  (void)Sender;
  LoadFromField();
}

// ---- options ----

void TAmbEditCustom::SetCharCase(TEditCharCase Value) {
  FCharCase = Value;
  ApplyCharCase();
}

void TAmbEditCustom::ApplyCharCase() {
  const QString converted = ApplyCase(text(), FCharCase);
  // Stops before setText when nothing changes, since setText would drop the undo history and the
  // selection.
  if (converted == text()) return;
  const int pos = cursorPosition();
  setText(converted);
  // setText leaves the cursor at the end; without this, typing in the middle would jump there.
  setCursorPosition(pos);
}

void TAmbEditCustom::SetEditMask(const QString& Mask) {
  FEditMask = Mask;
  // An empty mask gives an empty Qt mask, which removes masking, and sets FSaveLiterals back to
  // true.
  setInputMask(EditMaskToQt(Mask, &FSaveLiterals));
}

void TAmbEditCustom::SetDisabledTextColor(const QColor& Color) {
  FDisabledTextColor = Color;
  ApplyDisabledPalette();
}

void TAmbEditCustom::SetDisabledColor(const QColor& Color) {
  FDisabledColor = Color;
  ApplyDisabledPalette();
}

void TAmbEditCustom::ApplyDisabledPalette() {
  QPalette p = palette();
  // Only the disabled group is changed, so the enabled edit keeps its normal colours.
  p.setColor(QPalette::Disabled, QPalette::Text, FDisabledTextColor);
  p.setColor(QPalette::Disabled, QPalette::Base, FDisabledColor);
  setPalette(p);
}

// ---- the button ----

void TAmbEditCustom::SetButtonEditStyle(TAmbButtonEditStyle Style) {
  FButtonEditStyle = Style;
  UpdateButton();
  LayoutButton();
}

void TAmbEditCustom::SetButtonWidth(int Width) {
  FButtonWidth = Width;
  LayoutButton();
}

void TAmbEditCustom::SetButtonHint(const QString& Hint) {
  FButtonHint = Hint;
  LayoutButton();
}

QIcon TAmbEditCustom::ButtonGlyph() const { return FButton ? FButton->icon() : QIcon(); }

void TAmbEditCustom::SetButtonGlyph(const QIcon& Glyph) {
  // Kept even without a button, so that CreateButton can give it to one made later.
  FButtonGlyph = Glyph;
  if (FButton) FButton->setIcon(Glyph);
  ButtonGlyphChanged(FButton);
}

void TAmbEditCustom::SetButtonImage(int ImageCode) {
  // Unlike the glyph, the image code is not remembered: the button has to exist before this call.
  if (!FButton) return;
  FButton->SetImages(DMBmp->GetImageList(ImageCode));
  FButton->SetImageIndex(DMBmp->GetImageIndex(ImageCode));
}

TAmbSpeedButton* TAmbEditCustom::CreateButton() {
  auto* button = new TAmbSpeedButton(this);
  // Stays hidden until UpdateButton shows it; LayoutButton reserves no room for a hidden button.
  button->hide();
  if (!FButtonGlyph.isNull()) button->setIcon(FButtonGlyph);
  button->OnClick = [this](TAmbSpeedButton* Sender) { ButtonClick(Sender); };
  return button;
}

void TAmbEditCustom::UpdateButton() {
  if (FButtonEditStyle == AmbBESCustom) {
    if (!FButton) FButton = CreateButton();
    FButton->show();
  } else {
    // Any other style has no button at all. The pointer must be cleared, as the other methods test
    // it.
    delete FButton;
    FButton = nullptr;
  }
}

void TAmbEditCustom::PlaceButton() {
  if (!FButton) return;
  const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
  // Inside the frame at the right edge: width 200, frame 2 and button width 17 put it at x 181,
  // and a height of 21 leaves it 17 high.
  FButton->setGeometry(width() - frame - FButtonWidth, frame, FButtonWidth, height() - 2 * frame);
}

void TAmbEditCustom::UpdateButtonHint() {
  if (FButton) FButton->setToolTip(FButtonHint);
}

void TAmbEditCustom::RepaintButton() {
  if (FButton && !FButton->isHidden()) FButton->update();
}

void TAmbEditCustom::LayoutButton() {
  // A nested call, such as from a resize caused by the layout, returns at once instead of looping.
  if (FSizing) return;
  FSizing = true;
  PlaceButton();
  // The text stops short of the button.
  const bool shown = FButton && !FButton->isHidden();
  // Two more pixels keep the text off the button; without a shown button the margin goes back to
  // 0.
  setTextMargins(0, 0, shown ? FButtonWidth + 2 : 0, 0);
  UpdateButtonHint();
  FSizing = false;
}

void TAmbEditCustom::ButtonClick(QObject* Sender) {
  // Taking the focus first lets the control being left run its exit check. If the focus does not
  // arrive here, the click is dropped.
  if (CanFocusControl(this) && !hasFocus()) {
    setFocus(Qt::OtherFocusReason);
    if (!hasFocus()) return;
  }
  if (OnButtonClick) OnButtonClick(Sender);
}

TAmbSpeedButton* TAmbEditCustom::GetAccelButton(int Key, Qt::KeyboardModifiers Shift) {
  (void)Key;
  (void)Shift;
  return FButton;
}

bool TAmbEditCustom::HandleAccelKey(int Key, Qt::KeyboardModifiers Shift) {
  if (Key != Qt::Key_Up && Key != Qt::Key_Down) return false;
  // With Shift held the arrows are left to the line edit.
  if (Shift & Qt::ShiftModifier) return false;
  // In a wrapping edit the bare arrows move the caret.
  if (WordWrap && Shift == Qt::NoModifier) return false;
  TAmbSpeedButton* button = GetAccelButton(Key, Shift);
  // Without a button the key is not consumed and goes on through keyPressEvent.
  if (!button) return false;
  button->click();
  return true;
}

// ---- committed text, display ----

void TAmbEditCustom::SetCommittedText(const QString& Text) {
  // Skipping equal text keeps the cursor and the selection where they are.
  if (FCommittedText == Text && text() == Text) return;
  setText(Text);
  // Read back rather than copied, because the mask or the length limit may alter what was set;
  // comparing with the raw text would then report a change nobody made.
  FCommittedText = text();
}

void TAmbEditCustom::SetDisplayControl(QWidget* Control) {
  FDisplayControl = Control;
  UpdateDisplayControl();
}

void TAmbEditCustom::SetDisplayText(const QString& Text) {
  // Kept even when no display control is attached.
  FDisplayText = Text;
  if (FDisplayControl) ::SetControlText(FDisplayControl, Text);
}

void TAmbEditCustom::UpdateDisplayControl() {
  // The eventer replaces the edit's own refresh, while OnUpdateDisplayControl runs after either.
  if (FEventer && FEventer->AskUpdateDisplay)
    FEventer->UpdateDisplay();
  else
    UpdateDisplay();
  if (OnUpdateDisplayControl) OnUpdateDisplayControl(this);
}

void TAmbEditCustom::SetEventer(QObject* Eventer) {
  if (Eventer == FEventer.data() && Eventer) return;
  auto* eventer = qobject_cast<TAmbFldEditEventer*>(Eventer);
  // Refused before the old eventer is touched, so a wrong class leaves the present one working.
  if (Eventer && !eventer)
    throw EAmbError(QStringLiteral("Недопустимый класс ") + QString::fromLatin1(Eventer->metaObject()->className()));
  TAmbFldEditEventer* old = FEventer;
  FEventer = nullptr;
  // Only an eventer parented to this edit is deleted; one owned elsewhere is merely let go.
  if (old && old->parent() == this) delete old;
  if (!eventer) return;
  // Told its control before it is stored: if it refuses this edit by throwing, the edit is left
  // without an eventer.
  eventer->SetControl(this);
  FEventer = eventer;
}

// ---- loading ----

void TAmbEditCustom::LoadFromField() {
  if (!GetFldRec()) {
    setText(QString());
    return;
  }
  if (NeedUpdateFormat) {
    // The length limit and the numeric flag are set first, so that they already hold when the
    // value is shown.
    ApplyFieldSize();
    ApplyFieldKind();
  }
  ShowFieldValue();
}

void TAmbEditCustom::ApplyFieldSize() {
  // Fields of another kind leave the limit as it is.
  if (const auto* field = dynamic_cast<const TFldString*>(GetFldRec())) SetControlMaxLength(field->Size());
}

void TAmbEditCustom::ApplyFieldKind() {
  const TFldRec* field = GetFldRec();
  // Only switches the flag on; for other kinds the present setting stays.
  if (dynamic_cast<const TFldInteger*>(field) || dynamic_cast<const TFldFloat*>(field)) IsNumeric = true;
}

void TAmbEditCustom::ShowValue() {
  if (const TFldRec* field = GetFldRec()) field->WriteToControl(this);
}

void TAmbEditCustom::ShowFieldValue() {
  ShowValue();
  // The text is already in place, so this only moves the committed text along: showing a value is
  // no change.
  SetCommittedText(text());
}

// The emptied text becomes the committed one too, so entering a zero field and leaving it
// untouched is not taken for a change.
void TAmbEditCustom::EnterEdit() {
  // A zero shows empty while it is edited.
  if (dynamic_cast<const TFldNumeric*>(GetFldRec()) && ShowsZero(text()))
    SetCommittedText(QString());
  else
    ShowFieldValue();
}

// ---- checking and posting ----

QString TAmbEditCustom::NormalizedNumberText(const QString& Text) const {
  const TFormatSettings& fs = FormatSettings();
  QString s = amb::TrimBlanks(Text);
  // When both separators are the same character, removing it would lose the decimals. The currency
  // string below is guarded likewise.
  if (fs.ThousandSeparator != fs.DecimalSeparator) s.remove(fs.ThousandSeparator);
  // The suite groups thousands with a non-breaking space; a user types an ordinary one.
  s.remove(QLatin1Char(' '));
  if (fs.CurrencyString != QString(fs.DecimalSeparator)) s.remove(fs.CurrencyString);
  // Empty text and a lone minus are completed to a number, so that clearing the field or beginning
  // a negative number is not refused.
  if (s.isEmpty()) return QStringLiteral("0");
  if (s == QLatin1String("-")) return QStringLiteral("-0");
  return s;
}

bool TAmbEditCustom::CanInsertChar(QChar Key) {
  QString t = text();
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  // Tries the key on a copy, as it would replace the selection or go in at the cursor. With "12"
  // and the cursor between the digits, a minus is judged as "1-2".
  t.replace(start, selectedText().size(), Key);
  return IsNumericStr(NormalizedNumberText(t));
}

bool TAmbEditCustom::IsMaskEmpty() const {
  // The literals of a mask are part of text(), so an untouched mask "99.99" reads "." and not
  // empty. A fresh edit with the same mask shows what empty looks like here.
  QLineEdit probe;
  probe.setInputMask(inputMask());
  return text() == probe.text();
}

bool TAmbEditCustom::IsShowingForCheck() const {
  // A page that is merely not in front still belongs to the window being checked.
  return isVisible() || ::IsControlAccessible(this);
}

void TAmbEditCustom::CheckNumber() {
  if (IsNumeric && IsShowingForCheck() && !IsNumericStr(NormalizedNumberText(text())))
    RaiseInputError(QStringLiteral("Неправильно введено число!"));
}

void TAmbEditCustom::CheckRequired() {
  if (!Required || !IsShowingForCheck()) return;
  const bool empty = inputMask().isEmpty() ? amb::TrimBlanks(text()).isEmpty() : IsMaskEmpty();
  // TellMandatoryEmpty is called for filled edits too, and its result decides whether to throw.
  if (TellMandatoryEmpty(this, empty)) RaiseInputError(QStringLiteral("Обязательный ввод!"));
}

void TAmbEditCustom::RaiseInputError(const QString& Message) {
  // The focus returns before the throw, so the user is already in the edit when the error is
  // reported. This method does not return.
  if (!hasFocus()) FocusControlBack(this);
  if (Message.isEmpty()) throw EAbort();
  throw EAmbError(FormatControlMessage(Message, this));
}

bool TAmbEditCustom::ValidateText() { return PostToField(); }

bool TAmbEditCustom::PostToField() {
  if (OnBeforeUpdateRecord) OnBeforeUpdateRecord(this, GetTableRec(), GetFldRec(), FieldName());
  const bool result = PostText();
  // Moves on only after success, so a refused text still differs and is posted again at the next
  // check.
  if (result) FCommittedText = text();
  return result;
}

bool TAmbEditCustom::PostText() {
  // Throws on a bad number, before the field or a hook sees the text.
  CheckNumber();
  // Required counts as off for this step when the edit skips the mandatory check.
  struct TRequiredScope {
    // The destructor restores the flag on each way out, including a throw from the field or a
    // hook.
    bool& Flag;
    bool Saved;
    ~TRequiredScope() { Flag = Saved; }
  } scope{Required, Required};
  if (!ChecksRequired()) Required = false;
  // Only a change posts: the update hooks recompute and write what hangs on the value, and an
  // edit left as it was must not mark its record changed.
  TFldRec* field = TextToField ? GetFldRec() : nullptr;
  if (!field) {
    // Without a field to compare, the committed text tells whether the user changed anything.
    if (text() != FCommittedText) DoUpdateRecord();
    return true;
  }
  const QString before = field->GetAsString();
  const bool result = field->ReadFromControl(this, Required);
  // Compares the field's value and not the text, so another spelling of the same value does not
  // run the hooks.
  if (result && field->GetAsString() != before) DoUpdateRecord();
  return result;
}

void TAmbEditCustom::DoUpdateRecord() {
  if (FEventer && FEventer->AskUpdateRecord) FEventer->UpdateRecord(this, GetTableRec(), GetFldRec(), FieldName());
  if (OnUpdateRecord) OnUpdateRecord(this, GetTableRec(), GetFldRec(), FieldName());
}

void TAmbEditCustom::DoDisplayValue() {
  if (OnDisplayValue) OnDisplayValue(this);
}

bool TAmbEditCustom::IsValid() {
  if (ChecksRequired()) CheckRequired();
  // A change is posted, and that decides the result. Unchanged text passes without a post, except
  // when it is empty in a required edit: that one is posted so that the field can judge it again.
  if (text() != FCommittedText) return PostToField();
  if (!text().isEmpty() || !Required) return true;
  return PostToField();
}

// ---- the control as the fields see it ----

QString TAmbEditCustom::ControlText() const {
  // Needs displayText, where each mask position is present; text() leaves the blanks out, and the
  // positions would no longer match the mask.
  if (!FSaveLiterals && !inputMask().isEmpty()) return StripMaskLiterals(displayText(), inputMask());
  return text();
}

// Converted here because setText does not emit textEdited, which drives the conversion of typed
// text.
void TAmbEditCustom::SetControlText(const QString& Value) { setText(ApplyCase(Value, FCharCase)); }

// 32767 is the limit of an unrestricted QLineEdit and is reported as 0, meaning none.
// SetControlMaxLength maps 0 and below back to it.
int TAmbEditCustom::ControlMaxLength() const { return maxLength() >= 32767 ? 0 : maxLength(); }

void TAmbEditCustom::SetControlMaxLength(int Length) { setMaxLength(Length > 0 ? Length : 32767); }

bool TAmbEditCustom::IsControlAccessible() const { return ::IsControlAccessible(this); }

void TAmbEditCustom::SetDateValue(TDateTime Value) {
  // A zero date is shown as empty text.
  setText(Value.IsZero() ? QString() : FormatDateTime(QStringLiteral("dd.mm.yyyy"), Value));
}

bool TAmbEditCustom::ValidateEditText(QString& Text, bool IsRequired, int MaxLength) {
  // An inaccessible edit passes without a check and its value stays untouched. The leading colons
  // matter: they name the global functions, which the members hide. The methods below follow the
  // same rule.
  return !IsControlAccessible() || ::ValidateEditString(Text, this, IsRequired, MaxLength);
}

bool TAmbEditCustom::ValidateEditCode(QString& Text, bool IsRequired, int MaxLength) {
  return !IsControlAccessible() || ::ValidateEditShifr(Text, this, false, MaxLength, IsRequired);
}

bool TAmbEditCustom::ValidateEditInteger(int& Value, bool IsRequired) {
  return !IsControlAccessible() || ::ValidateEditInteger(Value, this, IsRequired);
}

bool TAmbEditCustom::ValidateEditFloatDec(double& Value, int Decimals, bool IsRequired) {
  return !IsControlAccessible() || ::ValidateEditFloatDec(Value, this, Decimals, IsRequired);
}

bool TAmbEditCustom::ValidateEditDate(TDateTime& Value, bool IsRequired) {
  return !IsControlAccessible() || ::ValidateEditDate(Value, this, IsRequired);
}

// ---- events ----

void TAmbEditCustom::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  // Without the keypad flag, Enter and the arrows of the keypad match the same tests as the main
  // keys.
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  if (HandleAccelKey(key, mods)) {
    Event->accept();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Taken here, so the window's default button does not see it either.
    Event->accept();
    if (mods == Qt::ControlModifier || (mods == Qt::NoModifier && !WordWrap)) {
      // Tab follows only after a successful check; on a failure the focus stays here.
      if (ValidateText()) PressTabIfEnterAsTab();
    }
    return;
  }
  if (HandleClipboardKey(Event)) return;
  const QString typed = Event->text();
  // Keys without text, such as Home, skip the character filters and go straight to the line edit.
  if (typed.size() == 1) {
    QChar ch = typed.at(0);
    if (FEventer && FEventer->AskKeyPress) FEventer->KeyPress(ch);
    // Either sign types the decimal separator in use, whichever the keyboard or keypad offers.
    if (IsNumeric && (ch == QLatin1Char(',') || ch == QLatin1Char('.'))) ch = FormatSettings().DecimalSeparator;
    // Codes below 32, Backspace among them, are not inserted and must get past the number test.
    if (IsNumeric && ch.unicode() >= 32 && !CanInsertChar(ch)) {
      QApplication::beep();
      ch = QChar();
    }
    if (ch == QLatin1Char('\n')) ch = QChar();
    if (ch.isNull()) {
      Event->accept();
      return;
    }
    if (FCharCase != ecNormal) ch = ApplyCase(QString(ch), FCharCase).at(0);
    if (ch != typed.at(0)) {
      // The replaced character travels in a new event, as the old one still carries the typed
      // text. Its accepted state is copied back for the caller.
      QKeyEvent changed(Event->type(), Qt::Key_unknown, Event->modifiers(), QString(ch), Event->isAutoRepeat(),
                        ushort(Event->count()));
      QLineEdit::keyPressEvent(&changed);
      Event->setAccepted(changed.isAccepted());
      return;
    }
  }
  QLineEdit::keyPressEvent(Event);
}

bool TAmbEditCustom::HandleClipboardKey(QKeyEvent* Event) {
  if (Event->matches(QKeySequence::Copy)) {
    CopyToClipboard();
  } else if (Event->matches(QKeySequence::Cut)) {
    CutToClipboard();
  } else if (Event->matches(QKeySequence::Paste)) {
    // Handled here so that line breaks are removed before the text goes in.
    PasteFromClipboard();
  } else {
    return false;
  }
  Event->accept();
  return true;
}

void TAmbEditCustom::CopyToClipboard() {
  if (echoMode() != QLineEdit::Normal) return;
  // Without a selection the whole text is copied; cutting, in contrast, requires one.
  QGuiApplication::clipboard()->setText(hasSelectedText() ? selectedText() : text());
}

void TAmbEditCustom::CutToClipboard() {
  if (echoMode() != QLineEdit::Normal || isReadOnly() || !hasSelectedText()) return;
  QGuiApplication::clipboard()->setText(selectedText());
  del();
}

void TAmbEditCustom::PasteFromClipboard() {
  if (!(WordWrap && WantReturns)) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString clip = clipboard->text();
    if (clip.contains(QLatin1Char('\n')) || clip.contains(QLatin1Char('\r'))) {
      QString joined = clip;
      // Lines are joined with nothing between them: "12", a line break and "34" paste as "1234".
      // The clipboard itself is rewritten, because paste() reads from it.
      joined.remove(QLatin1Char('\r'));
      joined.remove(QLatin1Char('\n'));
      clipboard->setText(joined);
    }
  }
  paste();
  ApplyCharCase();
}

// Accepting the event without the base call keeps Qt's standard edit menu from opening.
void TAmbEditCustom::contextMenuEvent(QContextMenuEvent* Event) { Event->accept(); }

void TAmbEditCustom::focusInEvent(QFocusEvent* Event) {
  // Coming back to the window, or brought back after a failed check, the text stays as it was.
  const Qt::FocusReason reason = Event->reason();
  if (!InFocusBack() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EnterEdit();
  QLineEdit::focusInEvent(Event);
  // Selecting comes after EnterEdit, whose setText would clear the selection. With the left button
  // down it is skipped, so a click can place the cursor.
  if (AutoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) selectAll();
  // A zero is typed over, however many decimals it shows.
  if (ShowsZero(text())) selectAll();
}

void TAmbEditCustom::focusOutEvent(QFocusEvent* Event) {
  // When the check fails, the line edit's own focus-out handling is skipped.
  if (!RunExitCheck(this, Event, [this] { return IsValid(); })) return;
  QLineEdit::focusOutEvent(Event);
}

void TAmbEditCustom::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  // The button is placed by hand from the edit's width and height, so it must follow each resize.
  LayoutButton();
}
