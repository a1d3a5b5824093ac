#pragma once
#include "AmbForm.h"

#include <QtCore/QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TAmbFormIni;
class TCustomFltGrid;
class TFltGridRow;
class TGridFltRef_;

// Everything about the filter grid's current row that the grid has no room for: on,
// inverted, expanded and the options of its kind. Each change goes into the field at once;
// "Скрыть" and "Показать все" close the dialog with OK so that the caller opens it again on
// the row that became current.
class TFormFltRow : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormFltRow(QWidget* Parent = nullptr);
  ~TFormFltRow() override;

  TCustomFltGrid* Grid() const { return FGrid; }
  void SetGrid(TCustomFltGrid* Grid);
  TFltGridRow* Row() const;

  void UpdateControls();
  void ControlChanged(QObject* Sender);

  // Opens the dialog on the grid's current row, again and again while it closes with OK.
  static void Run(TCustomFltGrid* Grid, QWidget* Parent);
  // Made for every opening: tests answer it here (null when nobody listens).
  static inline std::function<void(TFormFltRow*)> OnCreated;

  QWidget* PIsOn;
  QCheckBox* EIsOn;
  QWidget* PInvert;
  QCheckBox* EInvert;
  QWidget* PExpanded;
  QCheckBox* EExpanded;
  QWidget* PIncBounds;
  QCheckBox* EIncBounds;
  QWidget* PStr;
  QCheckBox* ECaseSenstive;
  QComboBox* ELike;
  QCheckBox* EAsterisk;
  QCheckBox* EWithSeparator;
  QLineEdit* ESeparator;
  QPlainTextEdit* EMemo;
  QWidget* PAsterisk;
  QCheckBox* ELeftAsteriskAdd;
  QLineEdit* ELeftAsterisk;
  QCheckBox* ERightAsteriskAdd;
  QLineEdit* ERightAsterisk;
  QWidget* PByPath;
  QCheckBox* EByPath;
  QWidget* PGridRef;
  QWidget* PFltLook;
  QLabel* LWithOR;
  QComboBox* EWithOR;
  QWidget* PanelBtn;
  QPushButton* BtnUsrVisible;
  QPushButton* BtnShowAll;
  QPushButton* BtnCancel;
  TAmbFormIni* AmbFormIni1;
  TGridFltRef_* GridRef = nullptr;

protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void FitHeight();
  void UpdateGridRef();
  void ConnectChange(QObject* Control);
  QPointer<TCustomFltGrid> FGrid;
  QVBoxLayout* FLayout;
  bool FUpdating = false;
  bool FShown = false;
  bool FFitting = false;
};
