#pragma once
#include <QtWidgets/QToolButton>
#include <functional>

class TAmbImageList;

// The button of the field editors: a flat tool button showing a picture of an image list, the
// scroll-bar width wide. With AutoRepeat it clicks again after 400 ms and then every 100 ms
// while it stays pressed; a click that fails stops the repeating and the error passes on.
class TAmbSpeedButton : public QToolButton {
  Q_OBJECT
public:
  explicit TAmbSpeedButton(QWidget* Parent = nullptr);

  TAmbImageList* Images() const { return FImages; }
  void SetImages(TAmbImageList* Images);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Index);
  bool AutoRepeat() const { return autoRepeat(); }
  void SetAutoRepeat(bool On);

  // Called for every click, the repeated ones included.
  std::function<void(TAmbSpeedButton* Sender)> OnClick;

private:
  void Clicked();
  void UpdateIcon();
  TAmbImageList* FImages = nullptr;
  int FImageIndex = -1;
};
