#pragma once
#include "AmbFont.h"

#include <QtWidgets/QFrame>

class QBoxLayout;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TAmbIniFile;
class TCustomGridStyle;

// Edits one row state of a grid style: its kind, colour and font style; the caption shows
// the effect.
class TGridStyleFrame : public QFrame {
  Q_OBJECT
public:
  explicit TGridStyleFrame(QWidget* Parent = nullptr);

  QFrame* pMain;
  QLabel* lCaption;
  QGroupBox* GroupType;
  QComboBox* cbType;
  QGroupBox* GroupColor;
  QFrame* sColor;
  QPushButton* BtnColor;
  QGroupBox* GroupStyle;
  QCheckBox* cbBold;
  QCheckBox* cbItalic;
  QCheckBox* cbUnder;
  QCheckBox* cbStrike;

  TColor Color = clWindowText;
  TFontStyles FontStyle = 0;
  // The chosen kind: 0 none, 1 colour, 2 font, 3 both (whatever entries the list shows).
  int Mode = 0;
  // Shared, not owned.
  QColorDialog* ColorDialog = nullptr;

  void SetColor(TColor Value);
  void SetFontStyle(TFontStyles Bits);
  void SetMode(int Value);
  // The kinds the list offers, in list order.
  void SetModes(const QList<int>& Modes);
  void Refresh();
  void BtnColorClick();

private:
  QList<int> FModes{0, 1, 2, 3};
  bool FUpdating = false;
};

// A frame for each of the first Count items of Style, captioned with its name, named
// "GridStyleFrame1".., sharing Dialog, added to Layout.
void AddStyleFrames(QWidget* Parent, QBoxLayout* Layout, QColorDialog* Dialog, const TCustomGridStyle& Style,
                    TGridStyleFrame** Frames, int Count);
// Frames[i] shows item i of Style; TakeStyleFrames gives the items back what the frames show.
void ShowStyleFrames(const TCustomGridStyle& Style, TGridStyleFrame* const* Frames, int Count);
void TakeStyleFrames(TCustomGridStyle& Style, TGridStyleFrame* const* Frames, int Count);

// The colour dialog's custom colours, kept in Section of the user's settings (none: nothing).
void ReadCustomColors(TAmbIniFile* Ini, const QString& Section);
void WriteCustomColors(TAmbIniFile* Ini, const QString& Section);
