#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "GridInhList.h"

#include <memory>

class QComboBox;
class QLineEdit;
class TAmbFldRefLookup;
class TFldComboBox;
class TFldEdit;
class TMTable;

// The four sums of a work line: quantity times each price to the kopeck, then times the
// coefficient and rounded again unless it is 0 or 1.
struct TSmLswSums {
  Currency AllSum, ZpSum, MSum, MZpSum;
};
TSmLswSums SmLswSums(Quantity Cnt, Currency AllCost, Currency ZpCost, Currency MCost, Currency MZpCost, double Cft);
// Amount times a coefficient, to the kopeck, halves away from zero.
Currency SmTimesCft(Currency Amount, double Cft);

// One row of the works-by-collection window that has a quantity.
struct TLswGrpRow {
  int NomCode = 0;
  QString bNum, pNum;
  Quantity Cnt;
  Currency AllCost, ZpCost, AllSum, ZpSum;
};
// The rows as work lines of the section, in one transaction, every value a parameter; the
// date column stays NULL. False after a shown (or raised) failure: nothing was added.
bool InsertWorksByCollection(const QString& DatabaseName, int HdrKey, int IssNum, int Stage, double Cft,
                             const QList<TLswGrpRow>& Rows);

// "Список работ": a header's work lines, or those of every estimate and act.
class TGridSmLsw : public TGridInhList {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmLsw(QWidget* Parent = nullptr);

  QAction* BtnAddGrp;

  void GetLineTable(QString& Name) override;
  void AddSelectClause(QStringList& Lines) override;
  void AddJoinClause(QStringList& Lines) override;
  int GetDefaultSection() override;
  void GetColumns(QStringList& List) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void UpdateCommands() override;
  void TemplBtnClick() override;
  // "Доб.списком".
  void BtnAddGrpClick();
};

// "Работы": one work line.
class TFormSmLsw : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSmLsw(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EWrkCode;
  TFldEdit* Cnt;
  TFldComboBox* eIssNum;
  TFldEdit* AllSum;
  TFldEdit* ZpSum;
  TFldEdit* MSum;
  TFldEdit* MZpSum;
  TFldEdit* bNum;
  TFldEdit* pNum;
  TFldEdit* EAllCost;
  TFldEdit* EZpCost;
  TFldEdit* MCost;
  TFldEdit* MZpCost;
  TFldEdit* Spart;
  TFldEdit* ECft;
  QWidget* PMCost;
  QWidget* PMSum;

  void BindControls() override;
  // Leaving a quantity, price or the coefficient: the four sums again.
  void CntExit();
  // A work chosen: its whole and salary prices and both numbers; the machine prices stay.
  void EWrkCodeUpdateRecord();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// "Редактирование количества": the works of a kind with their prices; quantities typed here
// become work lines of one section.
class TGridLswGrp : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLswGrp(QWidget* Parent = nullptr);
  ~TGridLswGrp() override;

  QComboBox* cbWrkType;
  QComboBox* eIssNum;
  QLineEdit* eSpart;
  QLineEdit* eCft;
  QLineEdit* eSumAll;
  QLineEdit* eSumZp;
  std::unique_ptr<TMTable> Table;

  void SetWorkType(int WrkType);
  void LoadWorks();
  // The coefficient typed; empty or 0 counts as 1.
  double GetCoefficient() const;
  void RecalcRow();
  void RecalcTotals(bool Rows);
  // The rows with a quantity, in their order.
  QList<TLswGrpRow> ChosenRows();
  int SelectedSection() const;
  void SetSections(const QStringList& Choices, int Select);
  void SetQueryActive(bool Active) override;
  void GetColumns(QStringList& List) override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool FLoading = false;
};
