#pragma once
#include "AmbEditCustom.h"

// A number edit with two stacked buttons that step it by Increment, kept within MinValue ..
// MaxValue unless the two are equal; Up and Down press them. The time and year edits build on it.
class TAmbFldUpDown : public TAmbEditCustom {
  Q_OBJECT
public:
  explicit TAmbFldUpDown(QWidget* Parent = nullptr);

  // The upper button; the inherited button is the lower one.
  TAmbSpeedButton* UpButton() const { return FUpButton; }
  int MinValue = 0;
  int MaxValue = 0;
  int Increment = 1;

  // The text as an integer, 0 when it is none.
  int GetNumber() const;

  void UpdateButton() override;
  void PlaceButton() override;
  void UpdateButtonHint() override;
  void RepaintButton() override;
  TAmbSpeedButton* GetAccelButton(int Key, Qt::KeyboardModifiers Shift) override;
  void ButtonClick(QObject* Sender) override;

  virtual void SetNumber(int N);
  // The number stepped down or up and posted; a failing step changes nothing and says nothing.
  virtual void Step(bool Down);

private:
  TAmbSpeedButton* FUpButton = nullptr;
};
