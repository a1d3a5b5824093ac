#pragma once
#include "EditForm.h"

class QColorDialog;
class QScrollArea;
class QToolButton;
class TCustomGridStyle;
class TGridStyleFrame;

// "Выделение": one frame per state of a grid style; OK stores the frames into the style,
// "По умолчанию" stores the defaults at once.
class TDistTypeCfgForm : public TEditForm {
  Q_OBJECT
public:
  explicit TDistTypeCfgForm(QWidget* Parent = nullptr);

  QScrollArea* ScrollBox;
  QColorDialog* ColorDialog;
  QToolButton* SpeedButton1;
  TCustomGridStyle* Style = nullptr;

  void Fill(TCustomGridStyle* AStyle);
  // The frames into the style, the style saved, the custom colours written back.
  void Apply();
  void SpeedButton1Click();
  TGridStyleFrame* Frame(int Index) const;
  int FrameCount() const { return int(FFrames.size()); }

private:
  QString CustomColorsSection() const;
  QList<TGridStyleFrame*> FFrames;
};

// Shows the dialog for Style; true when it was closed with OK (the hook of the style's Edit).
bool EditGridStyle(TCustomGridStyle* Style);
