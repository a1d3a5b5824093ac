#include "AmbFldUpDown.h"

#include "AmbSpeedButton.h"
#include "InputValidation.h"
#include "StrUtils.h"

#include <QtWidgets/QStyle>
#include <algorithm>

TAmbFldUpDown::TAmbFldUpDown(QWidget* Parent) : TAmbEditCustom(Parent) { SetButtonEditStyle(AmbBESCustom); }

int TAmbFldUpDown::GetNumber() const {
  bool ok = false;
  const int n = amb::TrimBlanks(text()).toInt(&ok);
  return ok ? n : 0;
}

void TAmbFldUpDown::UpdateButton() {
  delete FUpButton;
  FUpButton = nullptr;
  TAmbEditCustom::UpdateButton();
  if (!FButton) return;
  FButton->setArrowType(Qt::DownArrow);
  FButton->SetAutoRepeat(true);
  FUpButton = CreateButton();
  FUpButton->setArrowType(Qt::UpArrow);
  FUpButton->SetAutoRepeat(true);
  FUpButton->show();
}

void TAmbFldUpDown::PlaceButton() {
  if (!FButton || !FUpButton) {
    TAmbEditCustom::PlaceButton();
    return;
  }
  const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
  const int inner = height() - 2 * frame;
  const int upper = (inner + 1) / 2;
  const int left = width() - frame - ButtonWidth();
  FUpButton->setGeometry(left, frame, ButtonWidth(), upper);
  FButton->setGeometry(left, frame + upper, ButtonWidth(), inner - upper);
}

void TAmbFldUpDown::UpdateButtonHint() {
  TAmbEditCustom::UpdateButtonHint();
  if (FUpButton) FUpButton->setToolTip(ButtonHint());
}

void TAmbFldUpDown::RepaintButton() {
  TAmbEditCustom::RepaintButton();
  if (FUpButton && !FUpButton->isHidden()) FUpButton->update();
}

TAmbSpeedButton* TAmbFldUpDown::GetAccelButton(int Key, Qt::KeyboardModifiers Shift) {
  (void)Shift;
  if (Key == Qt::Key_Down) return FButton;
  if (Key == Qt::Key_Up) return FUpButton;
  return nullptr;
}

void TAmbFldUpDown::ButtonClick(QObject* Sender) {
  if (CanFocusControl(this) && !hasFocus()) {
    setFocus(Qt::OtherFocusReason);
    if (!hasFocus()) return;
  }
  Step(Sender == FButton);
}

void TAmbFldUpDown::SetNumber(int N) { setText(QString::number(N)); }

void TAmbFldUpDown::Step(bool Down) {
  try {
    const QString t = amb::TrimBlanks(text());
    bool ok = true;
    long long n = t.isEmpty() ? 0 : t.toInt(&ok);
    if (!ok) n = MinValue;
    n += Down ? -Increment : Increment;
    if (MinValue != MaxValue) n = std::clamp<long long>(n, MinValue, MaxValue);
    SetNumber(int(n));
    PostToField();
  } catch (const std::exception&) {
    // A step is a convenience: what it cannot do it leaves undone.
  }
}
