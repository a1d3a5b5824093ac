#pragma once
#include "AmbEditCustom.h"
#include "WidgetFldControl.h"

#include <QtCore/QStringList>
#include <QtWidgets/QComboBox>

enum TComboBoxStyle { csDropDown, csDropDownList };

// A field chosen from fixed lines "Text;Value": Text is listed, Value written to a text field;
// a numeric combo reads an integer code after the first ';' (after the second one when there
// are three parts). In the drop-down style the user may also type. It has no link: it shows its
// field when it is bound and writes it when it is left or checked.
class TFldComboBox : public QComboBox, public TWidgetFldControl, public IFldEditControl {
  Q_OBJECT
public:
  explicit TFldComboBox(QWidget* Parent = nullptr);

  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString& Name) { FFieldName = Name; }
  TFldRec* Field() const { return FField; }
  TFldsRec* Rec() const { return FRec; }
  bool Required = false;
  TUpdateEvent OnDisplayValue;
  TUpdateEvent OnUpdateRecord;
  // After the user chose or typed; without it a drop-down list posts at once.
  TNotifyEvent OnChange;

  const QStringList& ChoiceList() const { return FChoiceList; }
  // Rebuilds the items; a numeric line without an integer code is reported and refused.
  void SetChoiceList(const QStringList& Lines);
  bool IsNumeric() const { return FIsNumeric; }
  // Rebuilds the items; the old flag stays when a line has no integer code.
  void SetIsNumeric(bool Value);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Length);

  void SetRecord(TFldsRec* Rec) override;
  // Code -1 and the typed text in the drop-down style; -1 and empty without a selection; else the
  // line's code (-1 when not numeric) and value.
  void GetChoice(int& Code, QString& Value) const;
  // The first line with Code (numeric) or with Value ignoring case (drop-down list); in the
  // drop-down style the text becomes Value. No match leaves the selection.
  void SelectChoice(int Code, const QString& Value);
  // Raises the first failure of the mandatory and type checks.
  void Check();
  void Post();
  // Check and Post; a failure is shown and the combo brought to the user, false.
  bool ValidateAndPost();
  bool IsValid() override { return ValidateAndPost(); }
  bool PostToField() override { return ValidateAndPost(); }

  void SetControlMaxLength(int Length) override { SetMaxLength(Length); }
  int ControlMaxLength() const override { return FMaxLength; }

protected:
  void focusOutEvent(QFocusEvent* Event) override;

private:
  struct TChoice {
    QString Text;
    QString Value;
    int Code = -1;
  };
  std::vector<TChoice> Parse(const QStringList& Lines, bool Numeric) const;
  void Rebuild();
  void ShowField();
  void UserChanged();

  QString FFieldName;
  TFldRec* FField = nullptr;
  TFldsRec* FRec = nullptr;
  QStringList FChoiceList;
  std::vector<TChoice> FChoices;
  bool FIsNumeric = false;
  TComboBoxStyle FStyle = csDropDownList;
  int FMaxLength = 0;
  TRecGoneWatch FWatch;
};
