#pragma once
#include "AmbContainers.h"
#include "PrintPanel.h"
#include "VirtualPrinter.h"

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class IAmbDBGrid;
class TAmbQuery;
class TPrForm;
class TPrTitleForm;

using TPrFormClass = std::function<std::unique_ptr<TPrForm>()>;
using TPrTitleFormClass = std::function<std::unique_ptr<TPrTitleForm>()>;

// The last print position of any band form, screen pixels.
extern int PrnLastY;
// The preview mode of the program's default grid print parameters; the grid printing fills it.
// Unset, the printer's current mode stands.
extern std::function<bool()> PrnDefaultShowPreview;

// A document laid out from band panels: title, page header, one detail band per row of a query,
// page footer and footer, with page breaks, running totals, page numbers and copies. The form is
// never shown; its bands are designed in screen pixels.
class TPrForm : public QWidget {
public:
  // Tag: the top margin in layout units.
  explicit TPrForm(QWidget* Parent = nullptr, int Tag = 0);
  ~TPrForm() override;

  int PrintParam = 0;
  int PageNumberBase = 0;
  int CurrentCopy = 0;
  int RowCount = 0;
  IAmbDBGrid* Selection = nullptr;
  TNumericItems Totals;
  bool UseClientHeight = false;
  TPaginationOptions Pagination;
  TPrintPanel* TitlePanel = nullptr;
  TPrintPanel* FooterPanel = nullptr;
  int Y = 0;
  bool KeepQueriesOpen = false;
  quint8 Orientation = 0;
  QString Title;
  int LMargin = 0;
  int TMargin = 0;
  int BMargin = 1000;
  int CopyCount = 0;
  int CurrentRow = 0;
  int RowsOnPage = 0;
  bool PageFooterAtEnd = false;
  bool KeepLastRowWithFooter = false;
  // In a batch, the form follows the previous one on its page when it fits in what is left.
  bool FollowInBatch = false;
  bool PageFooterClosesDocument = false;
  // Of the report configuration that prints the form: the copies were reset for this print,
  // and the configuration's name (forms look their configuration up by it).
  bool ResetCount = false;
  QString RepCfgName;

  virtual void SetPrintParam(int Value) { PrintParam = Value; }
  virtual void BeforePrint() {}
  virtual void AfterPrint() {}
  // Starts the page of the next copy.
  virtual void NewCopyPage(int TopY);
  virtual bool PrintDocument();

  static bool RunPrint(const TPrFormClass& FormClass, bool UseGridPreview, TPrForm* Form = nullptr);
  static bool RunPrintMode(const TPrFormClass& FormClass, bool PreviewMode, TPrForm* Form = nullptr);

  double GetSum(const QString& FieldName) const;
  void SetSumFields(const QStringList& FieldNames);
  void SetPagination(const TPaginationOptions* Options);
  TPrintPanel* PartPanel(TReportPart Part) const;
  int BandHeight(const QWidget* Control) const;
  void SetPrintY(int Value);
  bool HasSelection() const;

  // Measures of the print under way, screen pixels.
  int TopY() const { return FTopY; }
  int LeftX() const { return FLeftX; }
  int BodyBottom() const { return FBodyBottom; }

protected:
  void PrintPart(TReportPart Part);
  void PageBreak();
  void StartNewPage();
  void PrintPageNumber(int AtY);
  void PrintBottomPageNumber();
  // Opens a band's data set through the query runner; true when it is open then.
  static bool OpenBandQuery(TDataSet* Query);
  void ApplyOrientation();
  // True when the form, from its title to its footer, fits below Y on the page.
  bool FitsBelow(int AtY, TPrintPanel* Detail, TPrintPanel* Footer);

private:
  int FTopY = 0;
  int FLeftX = 0;
  int FBodyBottom = 0;
  int FPageFooterHeight = 0;
  QList<TDataSet*> FOpenedQueries;
};

// A document with a title band over its own query and a document key.
class TPrTitleForm : public TPrForm {
public:
  explicit TPrTitleForm(QWidget* Parent = nullptr, int Tag = 0);
  ~TPrTitleForm() override;

  TPrintPanel* TitlePP;
  std::unique_ptr<TAmbQuery> TitleQR;
  std::unique_ptr<TDataSource> TitleDS;
  int DocKey = 0;
  QString KeyFieldName;

  // The title band's font.
  QFont TitleFont() const { return TitlePP->font(); }
  void SetTitleFont(const QFont& Value) { TitlePP->setFont(Value); }
  // The font of the last label whose Tag is above 0 (the data labels); the form's font when
  // there is none. Setting it gives every such label the font.
  QFont LabelFont() const;
  void SetLabelFont(const QFont& Value);

  virtual void SetDocKey(int Key) { DocKey = Key; }
  // Called before a title without data is printed.
  virtual void PrepareTitle() {}

  // Two copies of the title band on one sheet with a tear-off line between them.
  void PrintTwoCopies();
  static void PrintByKey(const TPrTitleFormClass& FormClass, int Key);
  static void PrintByKeyEx(const TPrTitleFormClass& FormClass, int Key, TPrTitleForm* Form = nullptr);
};

// A document with page header, detail rows, page footer and footer.
class TPrDetailForm : public TPrTitleForm {
public:
  explicit TPrDetailForm(QWidget* Parent = nullptr, int Tag = 0);
  ~TPrDetailForm() override;

  TPrintPanel* PageHeaderPP;
  TPrintPanel* DetailPP;
  TPrintPanel* PageFooterPP;
  TPrintPanel* FooterPP;
  std::unique_ptr<TAmbQuery> DetailQR;
  std::unique_ptr<TDataSource> DetailDS;
};
