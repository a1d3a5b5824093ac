#pragma once
#include "ChildFormAvto.h"

class QComboBox;
class TFldComboBox;
class TFldEdit;

// "Раздел": one section of a header. A number must be above 0 and free within the header, also
// when a stored section is renumbered: its lines move with it, and two sections must never
// become one.
class TFormIssHdr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormIssHdr(QWidget* Parent = nullptr);

  TFldEdit* IssNum;
  QComboBox* eName;
  TFldComboBox* CbWrkType;
  TFldEdit* eCft;
  int HdrCode = 0;

  static constexpr int kMaxNames = 64;

  // No section of the header bears Number (a failed query counts as taken).
  bool IsSectionNumberFree(int Number);
  void BindControls() override;
  bool CheckBeforeSave() override;
  void GetCaptionText(QString& Text) override { Text = QStringLiteral("Раздел"); }
  void FormShow() override;
  // Leaving the number in add mode: coefficient and kind of works for the new number.
  void IssNumExit();

protected:
  void FormClose(TCloseAction& Action) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
