#pragma once
#include "AmbForm.h"
#include "CustomDBFlt.h"
#include "GridCustomDataSet.h"
#include "GridToolBarStyle.h"
#include "SetOrder.h"

#include <QtCore/QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TGridColsSet;
class TGridOrderBy;

// The table settings of a list window when the program offers no common style window: the
// toolbar's look, the columns, the sort order and the "call the filter first" switch, one page
// each. "Применить" writes the toolbar page into the style and applies the sort order.
class TGridSettingsForm : public TAmbForm, public IGridSettingsForm {
  Q_OBJECT
public:
  explicit TGridSettingsForm(QWidget* Parent = nullptr);
  ~TGridSettingsForm() override;

  QTabWidget* PageControl;
  QWidget* PgGrid;
  QWidget* PgCols;
  QWidget* PgSort;
  QWidget* PgFlt;
  QComboBox* EVisible;
  QComboBox* EBarAlign;
  QComboBox* EBarDisplayMode;
  QCheckBox* cbFlat;
  QCheckBox* EFltCall;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  TGridColsSet* ColsSet() const { return FColsSet; }
  TGridOrderBy* OrderBy() const { return FOrderBy; }

  void SetToolBarStyle(TGridToolBarStyle* Style) override;
  void SetListWindow(TGridCustomDataSet* Window) override;
  void SetSortOrder(TSetOrder* Order) override;
  void SetFilter(TCustomDBFlt* Filter) override;
  IFilterPage* FilterPage() const { return FFilterPage.get(); }
  void SetPageVisible(int Page, bool Visible) override;
  bool GetPageVisible(int Page) override;
  void SetActivePage(int Page) override;
  void SetToolbarPageCaption(const QString& Caption) override;
  bool GetCallFilter() override;
  void SetCallFilter(bool Value) override;
  void SetKeepAskFilter(bool Value) override { FKeepAskFilter = Value; }

protected:
  void CloseQuery(bool& CanClose) override;

private:
  QWidget* Page(int Index) const;
  void Save();
  QPointer<TGridToolBarStyle> FStyle;
  QPointer<TSetOrder> FOrder;
  QPointer<TCustomDBFlt> FFilter;
  std::unique_ptr<IFilterPage> FFilterPage;
  TGridColsSet* FColsSet = nullptr;
  TGridOrderBy* FOrderBy = nullptr;
  bool FPageVisible[4] = {true, true, true, true};
  bool FKeepAskFilter = true;
};
