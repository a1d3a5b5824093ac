#pragma once
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TAmbImageList;
class TCustomFltGrid;
class TDBFlt;
class TFltField;
class TFltInplace;

// How the value cell of a row is edited: typed, typed with a button that opens the field's own
// picker, chosen from a list, or ticked.
enum TFltEditStyle { fesSimple = 0, fesButton = 1, fesList = 2, fesCheck = 3 };

// One row of the filter grid: a field, or one sub-value of it.
class TFltGridRow {
public:
  TFltGridRow(TCustomFltGrid* Grid, int Level, int OwnPos, int ParentPos, int ValueIndex, TFltField* Field);
  virtual ~TFltGridRow() = default;
  TFltGridRow(const TFltGridRow&) = delete;
  TFltGridRow& operator=(const TFltGridRow&) = delete;

  TCustomFltGrid* Grid;
  TFltField* Field;
  int ValueIndex;
  int ParentPos;
  int OwnPos;
  int Level;
  int DropDownRows = 8;

  virtual int GetEditStyle() const;
  virtual TAmbImageList* GetButtonImages() const;
  virtual int GetButtonImageIndex() const;
  virtual bool ButtonAtRight() const { return GetEditStyle() != fesCheck; }
  // Draws the button face in the right strip of Rect (styles 1 and 2) and narrows Rect by it.
  virtual void DrawButtonStrip(QPainter& Painter, QRect& Rect, bool Pressed) const;
  virtual void SetupInplace(TFltInplace* Editor) const;
  virtual void DrawButton(TFltInplace* Editor, QPainter& Painter) const;
  virtual void DrawValue(QPainter& Painter, QRect Rect) const;
  // The tick of a check-box row, and what a click on it does.
  virtual bool IsChecked() const { return false; }
  virtual void Toggle() {}

  QString ValueText() const;
  QString ValueTitle() const;
  bool IsExpandable() const;
  bool IsUsrReadOnly() const;
  // The row is edited by ticking (style 3).
  bool IsCheckRow() const { return GetEditStyle() == fesCheck; }

protected:
  // The picture code of the row's button.
  virtual int ButtonCode() const { return 32; }
  void DrawCheckSquare(QPainter& Painter, const QRect& Rect) const;
};

// Boolean rows: ticked instead of chosen when the option says so.
class TFltRowBoolean : public TFltGridRow {
public:
  using TFltGridRow::TFltGridRow;
  int GetEditStyle() const override;
  bool IsChecked() const override;
  void Toggle() override;
};

// "Value set" rows behave as boolean rows.
class TFltRowExist : public TFltRowBoolean {
public:
  using TFltRowBoolean::TFltRowBoolean;
  bool IsChecked() const override;
};

// Reference rows: the button tells whether the reference is searched by name or by code.
class TFltRowSelect : public TFltGridRow {
public:
  using TFltGridRow::TFltGridRow;

protected:
  int ButtonCode() const override;
};

// Rows of a code set: every item below the field is ticked.
class TFltRowBits : public TFltGridRow {
public:
  using TFltGridRow::TFltGridRow;
  int GetEditStyle() const override;
  bool IsChecked() const override;
  void Toggle() override;
};

// Date rows pick their value from the calendar.
class TFltRowCustomDate : public TFltGridRow {
public:
  using TFltGridRow::TFltGridRow;

protected:
  int ButtonCode() const override { return 35; }
};

// The rows of one grid in build order; which of them are shown follows the fields' expansion
// and visibility.
class TFltGridRows {
public:
  explicit TFltGridRows(TCustomFltGrid* Grid) : FGrid(Grid) {}
  ~TFltGridRows();
  TFltGridRows(const TFltGridRows&) = delete;
  TFltGridRows& operator=(const TFltGridRows&) = delete;

  void Clear();
  void Build(const std::vector<TFltField*>& Fields);
  int Count() const { return int(FRows.size()); }
  TFltGridRow* Row(int Pos) const { return FRows.at(size_t(Pos)).get(); }
  bool IsShown(int Pos) const;
  // Shown rows; grid row N (1-based) is shown row N - 1.
  int ShownCount() const { return int(FShown.size()); }
  TFltGridRow* ShownRow(int Index) const;
  int ShownIndexOf(const TFltGridRow* Row) const;
  // By grid row (1-based); only expandable rows expand.
  bool IsExpanded(int Position) const;
  void SetExpanded(int Position, bool Value);
  void Recount();

private:
  void AddField(TFltField* Field, int Level, int ParentPos);
  bool AncestorsOpen(const TFltField* Field) const;
  TCustomFltGrid* FGrid;
  std::vector<std::unique_ptr<TFltGridRow>> FRows;
  std::vector<int> FShown;
};

// The drop-down list of a list-style value cell.
class TFltPopupListbox : public QListWidget {
  Q_OBJECT
public:
  explicit TFltPopupListbox(TFltInplace* Editor);
  QString SearchText;
  qint64 LastKeyTime = 0;
  // The incremental search with one more typed character (restarting after 2000 ms).
  void SearchKey(QChar Key, qint64 Now);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  TFltInplace* FEditor;
};

// The value editor over the current row's value cell.
class TFltInplace : public QLineEdit {
  Q_OBJECT
public:
  explicit TFltInplace(TCustomFltGrid* Grid);

  TCustomFltGrid* Grid() const { return FGrid; }
  int EditStyle() const { return FEditStyle; }
  void SetEditStyle(int Style);
  // The strip of the button (styles 1 and 2, at the right) or of the check box (style 3, at the
  // left); empty for style 0.
  QRect ButtonRect() const;
  bool Pressed() const { return FPressed; }
  bool MouseInButton() const { return FMouseInButton; }
  TFltPopupListbox* PickList();
  bool ListVisible() const { return FListVisible; }
  // Opens the list (style 2) below the editor, or above it at the bottom of the screen.
  void DropDown();
  // Closes the list; Accept writes the selected line into the field.
  void CloseUp(bool Accept);
  void ListHidden() { FListVisible = false; }
  // The button of style 1: the field opens its own picker.
  void ButtonAction();
  // Pastes the clipboard with its lines joined by the field's separator.
  void PasteJoined();
  // The text without the blanks of an input mask that nothing was typed into.
  QString EditText() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  TCustomFltGrid* FGrid;
  int FEditStyle = fesSimple;
  bool FPressed = false;
  bool FMouseInButton = false;
  bool FListVisible = false;
  TFltPopupListbox* FPickList = nullptr;
};

// The editing surface of a filter: an on/off box, the title and the value of every field and
// sub-value; every change goes straight into the field.
class TCustomFltGrid : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TCustomFltGrid(QWidget* Parent = nullptr);
  ~TCustomFltGrid() override;

  TDBFlt* Filter() const;
  void SetFilter(TDBFlt* Filter);
  bool UserStyle() const { return FUserStyle; }
  void SetUserStyle(bool Value);
  const QStringList& EditFields() const { return FEditFields; }
  void SetEditFields(const QStringList& Lines);
  QString ColFieldCaption = QStringLiteral("Поле");
  QString ColValueCaption = QStringLiteral("Значение");
  bool ShowIndicator() const { return FShowIndicator; }
  void SetShowIndicator(bool Value);
  std::function<void(QObject* Sender, int X, int Y)> OnClueClick;
  // Run by the row dialog after it hid or showed fields.
  std::function<void()> OnUsrVisibleChange;

  void Rebuild();
  TFltGridRow* GetCurrentRow() const;
  // Writes the typed text into the field; false when the field corrected it (the editor then
  // holds the focus and the field's own text).
  bool CommitEdit();
  // The last commit was corrected by the field and nothing was typed since.
  bool EditRefused() const { return FEditRefused; }
  void ClearEditRefused() { FEditRefused = false; }
  bool CanHideField() const;
  void ShowAllFields();
  // The hint of the field under the mouse (at a viewport point); empty unless the filter asks.
  QString GetHintText() const;
  QString GetHintText(const QPoint& At) const;
  void BeginUpdate();
  void EndUpdate();
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  TFltGridRows* Rows() const { return FRows.get(); }
  TFltInplace* InplaceEditor() const { return FEditor; }
  // Grid rows: 0 the titles, 1 .. RowCount() - 1 data rows (at least one).
  int RowCount() const;
  int Row() const { return FRow; }
  // Moves the current row (committing the edit first).
  void SetRow(int Row);
  int TopRow() const { return FTopRow; }
  int VisibleDataRows() const;
  int RowHeight() const { return FRowHeight; }
  int ColWidth(int Col) const;
  // In viewport coordinates; grid rows above the top row are outside.
  QRect CellRect(int Col, int Row) const;
  // Column and grid row at a viewport point; -1 outside.
  void MouseToCell(const QPoint& At, int& Col, int& Row) const;
  int ButtonStripWidth() const { return FStripWidth; }
  int PictureWidth() const { return FPictureWidth; }
  QRect ExpanderRect(int Row) const;
  QRect ClueRect(int Row) const;
  // Reloads the editor's text from the current row.
  void ReloadEditText();
  void ToggleExpanded(int Row);
  // Ticks or unticks a check-box row (nothing for rows of read-only fields).
  void ToggleRow(TFltGridRow* Row);
  // The grid's keys; true when the key was used. The editor passes its keys here first.
  bool HandleKey(QKeyEvent* Event);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

private:
  friend class TFltGridRows;
  friend class TFltInplace;
  void FieldChanged(QObject* Sender);
  void FilterChanged(QObject* Sender);
  void DetachFilter();
  void UpdateMetrics();
  void UpdateScrollBar();
  void PlaceEditor();
  void MakeRowVisible();
  void PaintRow(QPainter& Painter, int Row);
  void RepaintRow(int Row);
  void DoClueClick(const QPoint& At);
  std::vector<TFltField*> TakeFields() const;

  QPointer<TDBFlt> FFilter;
  std::unique_ptr<TFltGridRows> FRows;
  TFltInplace* FEditor = nullptr;
  QStringList FEditFields;
  std::unique_ptr<class TAmbFontLink> FFontLink;
  bool FUserStyle = false;
  bool FShowIndicator = true;
  bool FModified = false;
  bool FEditRefused = false;
  bool FRebuilding = false;
  int FUpdateCount = 0;
  int FRow = 1;
  int FTopRow = 1;
  int FPrevRow = 0;  // the row that was current before the last move
  int FRowHeight = 18;
  int FStripWidth = 16;
  int FPictureWidth = 12;
  bool FApplyingFont = false;
};

class TFltGrid : public TCustomFltGrid {
  Q_OBJECT
public:
  explicit TFltGrid(QWidget* Parent = nullptr) : TCustomFltGrid(Parent) {}
};

// A field's edit mask ("99/99/9999;1; ": 9 an optional digit, 0 a required one, / and : the
// date and time separators) as a Qt input mask; empty for none.
QString FltEditMaskToInputMask(const QString& EditMask);
