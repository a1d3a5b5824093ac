#pragma once
#include "AmbControlEventer.h"
#include "FieldControls.h"
#include "FldControl.h"
#include "WindowActions.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <memory>

class TAmbSpeedButton;
class TFieldRecLink;
class TFldRec;
class TFldsRec;
class TRecSource;
class TTableRec;

enum TAmbButtonEditStyle { AmbBESNone, AmbBESCustom };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// Before and after a field-bound control writes its field: the record the control's link
// resolves, the bound field (or none) and the name the control asks for.
using TUpdateEvent = std::function<void(QObject* Sender, TFldsRec* Rec, TFldRec* Field, const QString& FieldName)>;

// The platform's edit mask ("!99/99/0000;1;_": mask, whether the literals are saved, the blank
// character) as a Qt input mask. SaveLiterals receives the second part (true when missing).
QString EditMaskToQt(const QString& EditMask, bool* SaveLiterals = nullptr);

// With the workstation option GlbControlEnterAsTab on, a press and release of Tab goes to the
// focused control (after the current event), so the focus moves on as Tab moves it.
void PressTabIfEnterAsTab();

// The base of every text editor bound to one field of a record. It keeps the text as last
// loaded or written (the committed text) to tell whether the user changed anything, and loads,
// checks and writes in a fixed order: bound → LoadFromField; Enter → ValidateText → PostToField;
// leaving or the window's check → IsValid → PostToField → OnBeforeUpdateRecord, PostText
// (CheckNumber, the field reads the text) and the update hooks, exactly once per successful
// post. A bound edit is unbound when its record or source goes away; an unbound edit works as
// a plain edit whose posts succeed without touching anything.
//
// The editors raise their own input errors (RaiseInputError: the message, a line break and the
// label's caption, the control brought back to the user); the field's reading shows its messages
// itself and makes the post answer false.
class TAmbEditCustom : public QLineEdit, public TFldControl, public IFldEditControl {
  Q_OBJECT
public:
  explicit TAmbEditCustom(QWidget* Parent = nullptr);
  ~TAmbEditCustom() override;

  // ---- binding ----
  // The name lives in the link: setting it re-resolves the field, which reloads the text.
  QString FieldName() const;
  void SetFieldName(const QString& Name);
  TRecSource* DataSource() const;
  void SetDataSource(TRecSource* Source);
  TFieldRecLink* FieldLink() const { return FFieldLink.get(); }
  // The bound field (index 0 of the link) or null; the record the link resolves or null.
  TFldRec* GetFldRec() const;
  TTableRec* GetTableRec() const;
  // Binds the link to Rec, only while it has no source.
  virtual void SetRecord(TTableRec* Rec);
  void SetRecord(TFldsRec* Rec) override;

  // ---- options ----
  bool Required = false;
  // Every load takes the maximum length and the numeric flag from the field.
  bool NeedUpdateFormat = true;
  // A post writes the text into the field; lookups that keep a key switch it off.
  bool TextToField = true;
  // Numeric input: only characters that keep the text a number, the number check on posting.
  bool IsNumeric = false;
  // Multi-line intent: the arrows move the caret and Enter posts only with Ctrl. The edit itself
  // holds one line.
  bool WordWrap = false;
  bool WantReturns = true;
  bool AutoSelect = true;
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);
  // The platform's mask form; see EditMaskToQt.
  QString EditMask() const { return FEditMask; }
  void SetEditMask(const QString& Mask);
  Qt::Alignment Alignment() const { return alignment(); }
  void SetAlignment(Qt::Alignment Value) { setAlignment(Value | Qt::AlignVCenter); }
  QColor DisabledTextColor() const { return FDisabledTextColor; }
  void SetDisabledTextColor(const QColor& Color);
  QColor DisabledColor() const { return FDisabledColor; }
  void SetDisabledColor(const QColor& Color);

  // ---- events ----
  TUpdateEvent OnUpdateRecord;
  TUpdateEvent OnBeforeUpdateRecord;
  TNotifyEvent OnDisplayValue;
  TNotifyEvent OnUpdateDisplayControl;
  TNotifyEvent OnButtonClick;

  // ---- the button at the right edge ----
  TAmbButtonEditStyle ButtonEditStyle() const { return FButtonEditStyle; }
  void SetButtonEditStyle(TAmbButtonEditStyle Style);
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Width);
  QString ButtonHint() const { return FButtonHint; }
  void SetButtonHint(const QString& Hint);
  TAmbSpeedButton* Button() const { return FButton; }
  QIcon ButtonGlyph() const;
  void SetButtonGlyph(const QIcon& Glyph);
  // Picture ImageCode of the shared picture module.
  void SetButtonImage(int ImageCode);

  // ---- committed text, label and display ----
  QString CommittedText() const { return FCommittedText; }
  bool HoldsUnposted() const override { return !isReadOnly() && text() != FCommittedText; }
  // Shows Text and records it, as the edit then holds it, as committed.
  void SetCommittedText(const QString& Text);
  QWidget* LabelControl() const { return FLabelControl; }
  void SetLabelControl(QWidget* Label) { FLabelControl = Label; }
  QWidget* DisplayControl() const { return FDisplayControl; }
  void SetDisplayControl(QWidget* Control);
  QString GetDisplayText() const { return FDisplayText; }
  // Also written into the display control.
  void SetDisplayText(const QString& Text);
  // The eventer's display step when it asks for it, else UpdateDisplay; then
  // OnUpdateDisplayControl.
  void UpdateDisplayControl();

  TAmbFldEditEventer* Eventer() const { return FEventer; }

  // ---- steps ----
  // ShowValue, then the edit's text committed.
  void ShowFieldValue();
  // OnBeforeUpdateRecord, PostText; the text is committed when it succeeds.
  bool PostToField() override;
  // The eventer's UpdateRecord when it asks for it, then OnUpdateRecord.
  void DoUpdateRecord();
  void DoDisplayValue();
  // Brings the edit to the user when it lacks the focus, then raises Message in the edit's own
  // words; an empty Message aborts silently.
  [[noreturn]] void RaiseInputError(const QString& Message);
  // The text a number check reads: trimmed, without blanks, thousands separators and the
  // currency string; "" reads "0" and "-" reads "-0".
  QString NormalizedNumberText(const QString& Text) const;
  // The text equals what the mask shows for an empty text.
  bool IsMaskEmpty() const;
  // Shown, or on a page of a page control that is merely not in front: the mandatory and number
  // checks apply.
  bool IsShowingForCheck() const;

  // ---- overridable steps, in the order descendants meet them ----
  virtual void UpdateButton();
  virtual void PlaceButton();
  virtual void UpdateButtonHint();
  virtual void RepaintButton();
  virtual void ButtonClick(QObject* Sender);
  // The button an arrow key presses, or null.
  virtual TAmbSpeedButton* GetAccelButton(int Key, Qt::KeyboardModifiers Shift);
  virtual void RecordChanged(QObject* Sender);
  virtual bool CanInsertChar(QChar Key);
  virtual bool ValidateText();
  virtual bool ChecksRequired() { return true; }
  virtual void LoadFromField();
  virtual void ApplyFieldSize();
  virtual void ApplyFieldKind();
  // The button's picture was replaced through SetButtonGlyph.
  virtual void ButtonGlyphChanged(QObject* Sender) { (void)Sender; }
  // True when the key pressed a button (the key is then used up).
  virtual bool HandleAccelKey(int Key, Qt::KeyboardModifiers Shift);
  virtual void EnterEdit();
  virtual bool PostText();
  virtual void ShowValue();
  virtual void UpdateDisplay() {}
  // Refuses any object that is not a TAmbFldEditEventer ("Недопустимый класс " + its class); an
  // eventer this edit owns is freed when replaced.
  virtual void SetEventer(QObject* Eventer);
  virtual void CheckNumber();
  virtual void CheckRequired();
  bool IsValid() override;

  // ---- the control as the record's fields see it ----
  TControlKind ControlKind() const override { return ckEdit; }
  QString ControlText() const override;
  void SetControlText(const QString& Value) override;
  int ControlMaxLength() const override;
  void SetControlMaxLength(int Length) override;
  bool IsUpperCaseEdit() const override { return FCharCase == ecUpperCase; }
  bool IsControlAccessible() const override;
  void SetDateValue(TDateTime Value) override;
  bool ValidateEditText(QString& Text, bool Required, int MaxLength) override;
  bool ValidateEditCode(QString& Text, bool Required, int MaxLength) override;
  bool ValidateEditInteger(int& Value, bool Required) override;
  bool ValidateEditFloatDec(double& Value, int Decimals, bool Required) override;
  bool ValidateEditDate(TDateTime& Value, bool Required) override;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;

  // A new button, placed on the edit, clicking into ButtonClick.
  TAmbSpeedButton* CreateButton();
  TAmbSpeedButton* FButton = nullptr;

private:
  void LayoutButton();
  void ApplyDisabledPalette();
  void ApplyCharCase();
  bool HandleClipboardKey(QKeyEvent* Event);
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  std::unique_ptr<TFieldRecLink> FFieldLink;
  TEditCharCase FCharCase = ecNormal;
  QString FEditMask;
  bool FSaveLiterals = true;
  QColor FDisabledTextColor;
  QColor FDisabledColor;
  TAmbButtonEditStyle FButtonEditStyle = AmbBESNone;
  int FButtonWidth;
  QString FButtonHint;
  QIcon FButtonGlyph;
  QString FCommittedText;
  QPointer<QWidget> FLabelControl;
  QPointer<QWidget> FDisplayControl;
  QString FDisplayText;
  QPointer<TAmbFldEditEventer> FEventer;
  bool FSizing = false;
};
