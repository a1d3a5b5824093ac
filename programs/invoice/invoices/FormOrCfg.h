#pragma once
#include <QtWidgets/QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;

// "Настройка на проводки": whether invoice postings are generated (by block type or by the
// invoice's type) and whether payment postings are; saved at once under "Buh".
class TFormOrCfg : public QDialog {
  Q_OBJECT
public:
  explicit TFormOrCfg(QWidget* Parent = nullptr);

  QGroupBox* EAutoProvBill;
  QCheckBox* eAutoProvPay;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // 0 "Нет", 1 "По типу блока", 2 "По типу документа".
  int ItemIndex() const;
  void SetItemIndex(int Index);

private:
  void okClick();
  QButtonGroup* FItems;
};

// Shows the settings window modally; true when it was saved.
bool ShowAutoPostingSettings(QWidget* Parent = nullptr);
