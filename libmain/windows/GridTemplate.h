#pragma once
#include "IAmbDBGrid.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

// Column lists: one column per line, "Title;[Prefix.]FieldName;Width[;Index][;v(V)][;TextColor][;FonColor]".
inline constexpr const char* ColumnLineFormat = "Title;[Prefix.]FieldName;Width[;Index][;v(V)][;TextColor][;FonColor]";

// Reads one column line. Width is the written number times CharWidth; Index is -1 when the
// line gives none. A malformed line raises EAmbError naming the line; a colour that is neither
// a name nor a number raises EConvertError.
void ParseColumnLine(const QString& Line, int CharWidth, QString& Title, QString& FieldName, int& Width, int& Index,
                     bool& Visible, TColor& TextColor, TColor& FonColor);

// The first column on the field (ignoring case); null when none.
TGridColumnItem* FindColumnByFieldName(IAmbDBGrid* Grid, const QString& FieldName);
// The caption of the column showing the data set's field number FieldIndex, else the field's
// display label.
void GetFieldCaption(IAmbDBGrid* Grid, int FieldIndex, QString& Caption);
bool IsFieldColumnVisible(IAmbDBGrid* Grid, int FieldIndex);
TAlignment GetFieldAlignment(IAmbDBGrid* Grid, int FieldIndex);
int CountVisibleColumns(IAmbDBGrid* Grid);
// Visible columns from the section's first column index to its column index inclusive.
int CountVisibleSectionColumns(IAmbDBGrid* Grid, TGridHeaderSection* Section);
// The view's columns become one per visible field of its open data set; none when closed.
void FillViewColumnsFromFields(IAmbDBGrid* View);

// One column of a template: what the column list gave, and what a hidden column keeps for the
// next save.
class TColTemplate {
public:
  QString Title;
  QString FieldName;
  int Width = 0;  // pixels
  int Index = -1;
  bool Visible = true;
  TColor TextColor = clWindowText;
  TColor FonColor = clWindow;
};

// The column template of a list window: turns a column list into grid columns and keeps the
// user's layout (order, widths, hidden columns, colours) in the per-user settings file.
class TGridTemplate : public QObject {
  Q_OBJECT
public:
  explicit TGridTemplate(QObject* Owner = nullptr);
  ~TGridTemplate() override;

  QObject* Grid() const { return FGrid; }
  // Raises "(TGridTemplate) not Component is IAmbDBGrid" for a component without the grid
  // interface; a new grid gets the template at once.
  void SetGrid(QObject* Value);
  IAmbDBGrid* GridIntf() const { return FGrid ? FIntf : nullptr; }

  const QStringList& DefFields() const { return FDefFields; }
  // Equal lines do nothing; the new lines are checked first: a malformed one leaves the
  // columns as they were, empties the template and raises.
  void SetDefFields(const QStringList& Lines);
  // No lines: an empty template and no columns.
  void ClearDefFields();
  void SetDefFieldsFrom(const QStringList* Lines);

  bool AutoWidth() const { return FAutoWidth; }
  // Switching it on fits the columns at once.
  void SetAutoWidth(bool Value);
  int MaxWidth = 30;  // characters
  int Version = 0;
  bool UsrColumns = false;

  int Count() const { return int(FItems.size()); }
  TColTemplate* Items(int Index) const { return FItems[size_t(Index)].get(); }
  TColTemplate* FindColTemplate(const QString& FieldName) const;
  // The set-up page rebuilds the entries from its rows.
  void ClearEntries() { FItems.clear(); }
  TColTemplate* AddEntry(const TColTemplate& Entry);
  void SortEntries();

  // The width of "Woqi" in the grid's font divided by 4; 10 without a grid.
  int CharWidth() const;
  // A negative width counts as its absolute value; 0 becomes 10 characters.
  void ApplyColumnWidth(int ColumnIndex, int Width);
  // The grid's columns become the template's entries (all visible with ForceVisible).
  void ApplyTemplate(bool ForceVisible);
  // "ClassNameWithoutT of the grid's owner_grid name[_sub-type]".
  QString LayoutSection(const QString& SubTypeName) const;
  void SaveLayout(const QString& SubTypeName = QString());
  void LoadLayout(const QString& SubTypeName = QString());
  // Hides a column (never the only one), remembering its width for the next save.
  void HideColumn(int ColumnIndex);
  void ShowAllColumns();
  // Each column as wide as its caption and the texts of a sample of the rows read so far,
  // at most MaxWidth characters.
  void AutoFitColumns();
  // Rows AutoFitColumns looks at, at most.
  static constexpr int AutoFitSampleRows = 500;

private:
  void BuildFrom(const QStringList& Lines, bool Apply);
  QPointer<QObject> FGrid;
  IAmbDBGrid* FIntf = nullptr;
  QStringList FDefFields;
  bool FAutoWidth = false;
  std::vector<std::unique_ptr<TColTemplate>> FItems;
};
