#pragma once
#include "Colors.h"

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QFont>

class QObject;
class QPaintDevice;
class QWidget;
class TDataSource;
class TField;

// Text alignment of columns and fields, numbered as the platform numbered it.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The field's alignment as a column shows it: numbers right, everything else left.
TAlignment FieldAlignment(const TField* Field);

// A column of either grid kind, as column templates and the set-up page see it.
class TGridColumnItem {
public:
  virtual ~TGridColumnItem() = default;
  // Position in the grid's column list; setting it moves the column.
  virtual int Index() const = 0;
  virtual void SetIndex(int Value) = 0;
  // The column's identity in its collection: it stays while columns move.
  virtual int ID() const = 0;
};

// A header section (a caption over one or more columns) of a grid with multi-level headers,
// and a list of such sections. The data grid has none.
class TGridHeaderSection {
public:
  virtual ~TGridHeaderSection() = default;
};
class TGridSectionList {
public:
  virtual ~TGridSectionList() = default;
};

// What list windows, column templates, printing and export use of a grid, whichever of the two
// grid kinds it is. Strings come back through out-parameters; column indexes count the grid's
// columns, hidden ones included.
class IAmbDBGrid {
public:
  virtual ~IAmbDBGrid() = default;

  virtual QWidget* GetGrid() = 0;
  virtual QObject* GetOwner() = 0;
  virtual void GetName(QString& Name) = 0;
  virtual QPaintDevice* GetCanvas() = 0;
  virtual QFont GetTitleFont() = 0;
  virtual QFont GetFont() = 0;
  virtual bool IsDefaultColumns() = 0;
  virtual TDataSource* GetDataSource() = 0;
  virtual void SetDataSource(TDataSource* Value) = 0;
  virtual bool GetAllowEdit() = 0;
  virtual void SetAllowEdit(bool Value) = 0;
  virtual bool GetRowSelect() = 0;
  virtual void SetRowSelect(bool Value) = 0;
  virtual void GetSubType(QString& Value) = 0;
  virtual void SetSubType(const QString& Value) = 0;
  virtual int GetSelectedIndex() = 0;
  virtual void SetSelectedIndex(int Value) = 0;
  virtual TField* GetSelectedField() = 0;
  virtual void SetSelectedField(TField* Value) = 0;
  virtual int GetFieldCount() = 0;
  virtual TField* GetField(int Index) = 0;
  virtual int GetColumnCount() = 0;
  virtual TGridColumnItem* GetColumn(int Index) = 0;
  virtual TField* GetColumnField(int Index) = 0;
  virtual void GetColumnFieldName(int Index, QString& Name) = 0;
  virtual void SetColumnFieldName(int Index, const QString& Name) = 0;
  virtual void GetColumnCaption(int Index, QString& Caption) = 0;
  virtual void SetColumnCaption(int Index, const QString& Caption) = 0;
  virtual bool GetColumnVisible(int Index) = 0;
  virtual void SetColumnVisible(int Index, bool Value) = 0;
  virtual TAlignment GetColumnAlignment(int Index) = 0;
  virtual void SetColumnAlignment(int Index, TAlignment Value) = 0;
  virtual bool GetColumnWordWrap(int Index) = 0;
  virtual int GetColumnWidth(int Index) = 0;  // pixels
  virtual void SetColumnWidth(int Index, int Value) = 0;
  virtual int GetColumnDefaultWidth(int Index) = 0;
  virtual void SetColumnFontColor(int Index, TColor Value) = 0;
  virtual TColor GetColumnFontColor(int Index) = 0;
  virtual void SetColumnColor(int Index, TColor Value) = 0;
  virtual TColor GetColumnColor(int Index) = 0;
  // Header sections: a grid without them keeps these answers (one caption line, no sections).
  virtual int GetHeaderSectionHeight() { return 0; }
  virtual int GetHeaderLineCount() { return 1; }
  virtual TGridSectionList* GetHeaderSections() { return nullptr; }
  virtual int GetSectionCount(TGridSectionList*) { return 0; }
  virtual TGridHeaderSection* GetSection(TGridSectionList*, int) { return nullptr; }
  virtual int GetSectionsMaxLevel() { return 0; }
  virtual TGridSectionList* GetSubSections(TGridHeaderSection*) { return nullptr; }
  virtual void GetSectionCaption(TGridHeaderSection*, QString& Caption) { Caption.clear(); }
  virtual bool GetSectionVisible(TGridHeaderSection*) { return false; }
  virtual TAlignment GetSectionAlignment(TGridHeaderSection*) { return taLeftJustify; }
  virtual int GetSectionWidth(TGridHeaderSection*) { return 0; }
  virtual bool GetSectionWordWrap(TGridHeaderSection*) { return false; }
  virtual int GetSectionColumnIndex(TGridHeaderSection*) { return 0; }
  virtual int GetSectionFirstColumnIndex(TGridHeaderSection*) { return 0; }
  virtual QRect GetSectionRect(TGridHeaderSection*) { return {}; }
  virtual int GetSectionLines(TGridHeaderSection*) { return 0; }
  virtual int GetRowHeight() = 0;
  virtual int GetSelectedCount() = 0;
  virtual QByteArray GetSelectedBookmark(int Index) = 0;
  virtual bool GetCurrentRowSelected() = 0;
  virtual void SetCurrentRowSelected(bool Value) = 0;
  virtual void BeginPaintLock() = 0;
  virtual void EndPaintLock() = 0;
  virtual void ClearSelection() = 0;
  virtual void DeleteSelectedRecords() = 0;
  virtual void BeginColumnsUpdate() = 0;
  virtual void EndColumnsUpdate() = 0;
  virtual void ClearColumns() = 0;
  // Appends a column; it is the last one afterwards.
  virtual TGridColumnItem* AddColumn() = 0;
};

// A component that answers for IAmbDBGrid (both grid widgets are).
class IAmbDBGridSupport {
public:
  virtual ~IAmbDBGridSupport() = default;
  virtual IAmbDBGrid* AmbDBGridInterface() = 0;
};

// The component answers for IAmbDBGrid: Intf is its interface.
bool SupportsAmbDBGrid(QObject* Component, IAmbDBGrid*& Intf);
