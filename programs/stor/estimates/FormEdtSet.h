#pragma once
#include "AmbForm.h"
#include "SynZrpl.h"

class QCheckBox;
class QColorDialog;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Настройка редактора": the colours, styles and font of the formula editors, tried on a
// sample before they go to the per-user settings and back to the editor.
class TSetEditForm : public TAmbForm {
  Q_OBJECT
public:
  TSetEditForm(const QString& Section, QWidget* Parent = nullptr);

  QListWidget* eParams;
  QLabel* ForeSwatch;
  QLabel* BackSwatch;
  QPushButton* BtnFore;
  QPushButton* BtnBack;
  QCheckBox* cbBold;
  QCheckBox* cbItalic;
  QCheckBox* cbUnderline;
  QCheckBox* cbStrikeOut;
  QPushButton* BtnFont;
  QCheckBox* cbHint;
  QPlainTextEdit* Sample;
  TSynZrplSyn* SampleHL;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
  QStringList CustomColors;  // the colour dialog's sixteen, as stored

  QString Section;
  int FontCharSet = 204;

  // The attribute chosen in the list, shown in the controls.
  void ShowAttribute();
  // The controls' colours and styles into the chosen attribute and the sample.
  void TakeAttribute();
  // "Применить": the section written anew, only what differs from the defaults.
  void WriteSettings();

private:
  void ChooseColor(bool Foreground);
  void PaintSwatches();
  bool FShowing = false;
};

// The settings window of Memo's formula colouring; nothing for another highlighter.
void EditHighlighterSettings(QPlainTextEdit* Memo, const QString& Section);
