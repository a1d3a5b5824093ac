#pragma once
#include "AmbForm.h"

class QFrame;
class QPushButton;
class TAmbFormIni;

// The small dialog base: a bottom panel with "Сохранить" (OK) and "Отказ" (cancel), the common
// window font, scaled to the screen font when loaded, size and position kept once shown.
// The raised panel with an OK and a cancel button on the right that the suite's dialogs carry
// ("PanelBtn", "BtnOk", "BtnCancel").
QFrame* MakeButtonPanel(QWidget* Parent, const QString& OkText, const QString& CancelText, QPushButton*& Ok,
                        QPushButton*& Cancel);

class TEditForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TEditForm(QWidget* Parent = nullptr);

  // Where descendants put their controls (above the button panel).
  QWidget* ClientArea() const { return FClient; }

  QFrame* PanelBtn;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
  TAmbFormIni* AmbFormIni1;

protected:
  void Loaded() override;
  void showEvent(QShowEvent* Event) override;

private:
  QWidget* FClient;
};
