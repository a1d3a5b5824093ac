#pragma once
#include "EditForm.h"

#include <QtCore/QStringList>

class QLabel;
class QMenu;
class TAmbEditCustom;

// The one-line string input dialog: a prompt, an edit (with a list of choices when asked),
// OK and Cancel. The kind of request (the edit windows' mode numbers: 1 add, 2 change,
// 3 delete, 4 view, 6 print, 8 copy) names the OK button and decides whether the text may be
// edited. F2 or Enter confirms, F10 or Esc cancels.
class TFormString : public TEditForm {
  Q_OBJECT
public:
  explicit TFormString(QWidget* Parent = nullptr);

  // True when confirmed; Value then holds the text as typed. Form, when given, is used as it
  // is and left to the caller; otherwise a window is made for the call.
  static bool InputString(const QString& Caption, const QString& Prompt, int Action, bool Required, QString& Value,
                          TFormString* Form = nullptr);
  // The same on a new window, the edit with a drop-down list of Choices.
  static bool InputStringFromList(const QString& Caption, const QString& Prompt, int Action, bool Required,
                                  const QStringList* Choices, QString& Value);

  void SetActionKind(int Kind);
  void SetPrompt(const QString& Text);
  void SetValue(const QString& Text);
  // Null empties the list.
  void SetChoices(const QStringList* List);
  const QStringList& Choices() const { return FChoices; }

  int ActionKind = 0;
  QString Value;
  bool Required = false;

  QLabel* LValue;
  TAmbEditCustom* EValue;

  void BtnOkClick();
  // Opens the list of choices under the edit (the edit's button does it).
  void DropDownChoices();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void FormResize();

private:
  // Enter and F2 confirm, Esc and F10 cancel; true when the key was used.
  bool HandleKey(QKeyEvent* Event);

  QStringList FChoices;
  QMenu* FChoiceMenu = nullptr;
};

// The list windows' one-line input ("Макс.количество символов в колонке") is this dialog.
void InstallInputQueryHook();
