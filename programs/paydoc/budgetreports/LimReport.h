#pragma once
#include "AmbDateTime.h"
#include "GridPrint.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;
class TGridProvDblClick;
class THeaderSection;
class THeaderSections;
class TprLabel;

// The period and switches of one kind of limit report, kept for the whole program run.
struct TLimReportState {
  TDateTime DateBeg;
  TDateTime DateEnd;
  bool IsKazn = true;
  int CouClosedMode = 0;  // 0 not closed, 1 closed, 2 all
};
TLimReportState& LimExecState();
TLimReportState& LimWaitState();
TLimReportState& LimBOState();
TLimReportState& LimLSState();
TLimReportState& LimAccState();

// The account of planning year N (2 the first, 3 the second) of a current-year account whose
// second segment begins with 1: 501.15 gives 501.25 and 501.35; any other account is empty.
QString PlanYearAccount(const QString& Account, int N);

// The later of the first day of DateEnd's month and DateBeg (0 dates count as unset).
TDateTime MonthStart(TDateTime DateBeg, TDateTime DateEnd);

enum class TEntrySide { Debit, Credit };

// One entries step: the sum of the entries between the accounts (an empty account sets no
// condition; an unset setting, "Пустой", makes the step add nothing), classified by the codes of Side.
struct TEntryStep {
  int NN = 1;
  TEntrySide Side = TEntrySide::Debit;
  QString Column;
  QString Deb;
  QString Cre;
  QString ExclCre;
  TDateTime From;
  TDateTime To;
};

// What an entries step needs of its window.
struct TLimStepContext {
  QString Table;           // the working table
  int CouNo = 0;           // the window's centre, 0 all
  bool ClosedJoin = false; // the reports with the closed-centre choice
  int CouClosedMode = 0;
};

// The account or any of its sub-accounts.
QString LimAccountCond(const QString& Field, const QString& Account);
// The INSERT … SELECT of one entries step; empty for a step with neither account.
QString EntrySumsSql(const TEntryStep& Step, const TLimStepContext& Context);
// The closed test of a centre alias ("Reg.IsClose"), empty for the choice "all".
QString CouClosedCond(int Mode, const QString& Field);
// The closed test as a sub-query on the centre of Keys ("Reg.Id=Plp.RegCode"), for the lists.
QString CouClosedExists(int Mode, const QString& KeyCond);

// One list of a drill-down: neither account given means an empty list. OrAcc is a second account
// the list's own side may hold.
struct TDrillList {
  TEntrySide Side = TEntrySide::Debit;
  QString Deb;
  QString Cre;
  QString ExclCre;
  QString Suffix;
  QString OrAcc;
};
// The captions of a drill-down list's entries: ": Дебет Deb Кредит Cre", and ": Дебет Deb кроме
// Кредит Cre" for the entries that leave that credit out.
QString DrillDebCre(const QString& Deb, const QString& Cre);
QString DrillDebExclCre(const QString& Deb, const QString& Cre);
struct TDrillColumn {
  QString Label;
  TDrillList Upper;
  TDrillList Lower;
  bool Month = false;
};

// The entries viewer of a drill-down; tests replace it.
extern std::function<void(TGridProvDblClick* Top, TGridProvDblClick* Bottom, const QString& TopTitle,
                          const QString& BottomTitle)>
    LimShowEntriesHook;

// The base of the limit reports: the working table with its detail rows and the "Итого" and
// "Всего" rows, the code columns, the header groups, the legend and the drill-down into the
// entries. Each report gives its figures, steps, formulas and tables.
class TGridLimReport : public TGridPrint {
  Q_OBJECT
public:
  explicit TGridLimReport(QWidget* Parent = nullptr);
  ~TGridLimReport() override;

  // The window's centre (0 all), the workstation's own on creation.
  int CouNo = 0;
  // The legend lines of the last FillLegend.
  QStringList LegendLines() const;

  virtual TLimReportState& State() const = 0;
  // The working table's figure columns, in order.
  virtual QStringList Figures() const = 0;
  // The raw step rows.
  virtual void RunSteps(TAmbQuery& Query) = 0;
  // The grouping expression of each figure over the raw rows.
  virtual QString GroupingExpr(const QString& Figure) const = 0;
  // The figures of the grid's query, in its order.
  virtual QString SelectList() const = 0;
  virtual QStringList FigureColumnLines() const = 0;
  // The caption of the group a column opens, "-" for a column standing alone, empty to join.
  virtual QString HeaderGroupOf(const QString& Field) const = 0;
  virtual QStringList LegendTexts() = 0;
  // False for a column without entries behind it.
  virtual bool DrillColumn(const QString& Field, TDrillColumn& Column) = 0;
  // A column backed by documents: true when it was handled.
  virtual bool DrillDocuments(const QString& Field) { (void)Field; return false; }
  // The extra condition every entries list starts with.
  virtual QString DrillExtraHead() const { return {}; }
  virtual bool UsesClosedChoice() const { return false; }
  virtual bool UsesTreasurySwitch() const { return true; }
  // The copy of the total row shown as "Всего".
  virtual bool HasSecondTotal() const { return true; }

  QString WorkTable() const;
  TLimStepContext StepContext() const;
  void AddEntrySums(TAmbQuery& Query, const TEntryStep& Step);
  // Builds the working table on the window's connection (the grid's query is not touched).
  void BuildTable();
  void DropTable();

  // Fills a drill-down list for the row's codes; true when it has accounts.
  bool SetupEntriesDrill(TGridProvDblClick* Drill, const TDrillList& List, const QString& Extra, TDateTime From, TDateTime To,
                         const QString& Cbc, const QString& Cosgu);

  void PrepareQuery() override;
  void BuildQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void SetupFields(TDataSet* DataSet) override;
  int FillLegend() override;
  void GridDblClick() override;
  bool EditFilter() override;
  void AfterReopen() override;

protected:
  void Caption();
  // Where a column's title stands in a header of two or three lines: under Group and, when
  // given, under Middle below it.
  struct THeaderPlace {
    QString Group;
    QString Middle;
  };
  // The header by the columns' fields (lower case): each group and middle made once, wherever
  // its columns stand; a column without a place stands under the group of the column before it.
  void BuildPlacedHeader(const QHash<QString, THeaderPlace>& Places);
  // A header section under Owner with Caption, centred and wrapped.
  static THeaderSection* AddHeaderSection(THeaderSections& Owner, const QString& Caption);
};

// "Исполнение лимитов бюджетных обязательств получателем средств бюджета".
class TGridLimExec : public TGridLimReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLimExec(QWidget* Parent = nullptr);
  TLimReportState& State() const override { return LimExecState(); }
  QStringList Figures() const override;
  void RunSteps(TAmbQuery& Query) override;
  QString GroupingExpr(const QString& Figure) const override;
  QString SelectList() const override;
  QStringList FigureColumnLines() const override;
  QString HeaderGroupOf(const QString& Field) const override;
  QStringList LegendTexts() override;
  bool DrillColumn(const QString& Field, TDrillColumn& Column) override;
  bool DrillDocuments(const QString& Field) override;
  // The fixed condition of the procurement register behind a cell.
  QString ZakupCondition(const QString& Cbc, const QString& Cosgu) const;

protected:
  // The column of the restorations of limits.
  virtual QString VosstanovColumn() const { return QStringLiteral("VosstanovLbo"); }
  void RunEntrySteps(TAmbQuery& Query, const std::function<void()>& AfterFirstTwo);
  void AddZakupSums(TAmbQuery& Query);

private:
  // Names the settings the steps needed and found unset, once while they stay the same.
  void TellMissingAccounts(const QStringList& Settings);
  QString FMissingTold;
};

// "… с ожидаемыми выплатами": the execution report reduced by the payment orders and checks on
// their way, with the closed-centre choice.
class TGridLimWait : public TGridLimExec {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLimWait(QWidget* Parent = nullptr);
  TLimReportState& State() const override { return LimWaitState(); }
  QStringList Figures() const override;
  void RunSteps(TAmbQuery& Query) override;
  QString GroupingExpr(const QString& Figure) const override;
  QString SelectList() const override;
  QStringList FigureColumnLines() const override;
  QString HeaderGroupOf(const QString& Field) const override;
  QStringList LegendTexts() override;
  bool DrillDocuments(const QString& Field) override;
  QString DrillExtraHead() const override;
  bool UsesClosedChoice() const override { return true; }

  void AddWaitPayments(TAmbQuery& Query);
  void AddCheckSums(TAmbQuery& Query);
  // The selection of the payment order list and of the checks list behind a cell.
  QString WaitOrdersCondition(const QString& Cbc, const QString& Cosgu) const;
  QStringList ChecksSql(const QString& Cbc, const QString& Cosgu) const;

  // How one statement reads the codes of an order (alias Plp) or a check line (alias Lst).
  struct TDocCodes {
    QString Cbc;
    QString Cosgu;
    QString Where;  // led by " AND ", or empty
    QString GroupBy;
  };
  virtual QList<TDocCodes> OrderCodes() const;
  virtual QList<TDocCodes> CheckCodes() const;
  // The lines of a list's selection that pick the row's codes.
  virtual QStringList OrderCodeLines(const QString& Cbc, const QString& Cosgu) const;
  virtual QStringList CheckCodeLines(const QString& Cbc, const QString& Cosgu) const;

protected:
  QString VosstanovColumn() const override { return QStringLiteral("Vosstanov"); }
  // The opener of the kept payment order list of this report.
  virtual const std::function<void(QWidget*, const QString&)>& OrdersHook() const;
};

// "Отчет о состоянии лицевого счета получателя бюджетных средств (2016)": allocations, limits,
// financing, cash payments and obligations in fifteen numbered columns, with the expected
// payments and checks of orders and check lines that carry their own COSGU or hold it in the CBC.
class TGridLimAcc : public TGridLimWait {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLimAcc(QWidget* Parent = nullptr);
  TLimReportState& State() const override { return LimAccState(); }
  QStringList Figures() const override;
  void RunSteps(TAmbQuery& Query) override;
  QString GroupingExpr(const QString& Figure) const override;
  QString SelectList() const override;
  QStringList FigureColumnLines() const override;
  QString HeaderGroupOf(const QString& Field) const override;
  void RebuildColumns() override;
  QStringList LegendTexts() override;
  bool DrillColumn(const QString& Field, TDrillColumn& Column) override;
  bool UsesTreasurySwitch() const override { return false; }
  void AfterReopen() override;

  QList<TDocCodes> OrderCodes() const override;
  QList<TDocCodes> CheckCodes() const override;
  QStringList OrderCodeLines(const QString& Cbc, const QString& Cosgu) const override;
  QStringList CheckCodeLines(const QString& Cbc, const QString& Cosgu) const override;

  // The label of legend line 3 that marks the institution's own limits account.
  static QString OwnKindLabel();

protected:
  const std::function<void(QWidget*, const QString&)>& OrdersHook() const override;
};

// "Исполнение бюджетных обязательств", form 0531707: the limits and the obligations accepted for
// the year and the two planning years, those executed and not, the free remainders, and at the
// head centre the obligations expected from the plan-schedule.
class TGridLimBO : public TGridLimReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLimBO(QWidget* Parent = nullptr);
  TLimReportState& State() const override { return LimBOState(); }
  QStringList Figures() const override;
  void RunSteps(TAmbQuery& Query) override;
  QString GroupingExpr(const QString& Figure) const override;
  QString SelectList() const override;
  QStringList FigureColumnLines() const override;
  QString HeaderGroupOf(const QString& Field) const override;
  QStringList LegendTexts() override;
  bool DrillColumn(const QString& Field, TDrillColumn& Column) override;
  bool DrillDocuments(const QString& Field) override;
  bool HasSecondTotal() const override { return false; }
  void RebuildColumns() override;
  void AfterReopen() override;
  // The heading of the form: the period and the own centre's treasury body and recipient.
  void BeforePrintGrid() override;
  TCustomGridPrintParms* CreatePrintParms() override;

  TprLabel* LDateProp = nullptr;
  TprLabel* LDate = nullptr;
  TprLabel* LOfkName = nullptr;
  TprLabel* LOfk = nullptr;
  TprLabel* LBPName = nullptr;
  TprLabel* LBP = nullptr;
  TprLabel* LOrderName = nullptr;
  TprLabel* LOrderShifr = nullptr;

  // The plan-schedule positions behind a cell of PlanBO, on alias Hdr.
  QString PlanCondition(const QString& Cbc, const QString& Cosgu) const;
  // The plan step: expected obligations by code.
  QString PlanStepSql() const;
};

// "Лицевой счет главного распорядителя бюджетных средств": what a chief manager received and
// distributed further, allocations, limits of the year and the planning years, financing limits,
// with what remains to distribute.
class TGridLimLS : public TGridLimReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLimLS(QWidget* Parent = nullptr);
  TLimReportState& State() const override { return LimLSState(); }
  QStringList Figures() const override;
  void RunSteps(TAmbQuery& Query) override;
  QString GroupingExpr(const QString& Figure) const override;
  QString SelectList() const override;
  QStringList FigureColumnLines() const override;
  QString HeaderGroupOf(const QString& Field) const override;
  QStringList LegendTexts() override;
  bool DrillColumn(const QString& Field, TDrillColumn& Column) override;
  bool UsesTreasurySwitch() const override { return true; }
  void RebuildColumns() override;
  void AfterReopen() override;

  // The debit and credit accounts of a received or distributed column; false for any other.
  bool ColumnAccounts(const QString& Field, QString& Deb, QString& Cre) const;
};

// Opens the plan-schedule with a fixed selection, modally; tests replace it.
extern std::function<void(QWidget* Owner, const QString& FixedCondition)> ShowPlanPositionsHook;

// Opens the payment order list kept for the expected payments with its whole selection; filled by
// the program that has the list.
extern std::function<void(QWidget* Owner, const QString& FixedCondition)> ShowWaitOrdersHook;
// The same for the recipient's personal account, a list of its own.
extern std::function<void(QWidget* Owner, const QString& FixedCondition)> ShowAccOrdersHook;
