#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "GridInhList.h"

#include <QtCore/QList>
#include <QtCore/QPair>

class QPushButton;
class TAmbFldRefLookup;
class TFldComboBox;
class TFldEdit;

// A material line's sum: price times quantity to the kopeck, halves away from zero.
Currency SmLsnSum(Currency Cost, Quantity Cnt);

// The card files the estimates may take materials from (name, key), read once per run and
// only while the estimates work with stock cards; empty otherwise, which hides every way in.
const QList<QPair<QString, int>>& CardFileList();
// Forgets the list (tests, a new login).
void ResetCardFileList();

// "Список материалов": a header's material lines inside a contents window, or the lines of
// every estimate and act alone.
class TGridSmLsn : public TGridInhList {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmLsn(QWidget* Parent = nullptr);

  QAction* BtnAddCard;

  void GetLineTable(QString& Name) override;
  void AddSelectClause(QStringList& Lines) override;
  void AddJoinClause(QStringList& Lines) override;
  int GetDefaultSection() override;
  void GetColumns(QStringList& List) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetActions(const TActionSet& Set) override;
  int Execute() override;
  void TemplBtnClick() override;
  void UpdateCardButton();
  bool IsTemplate() const;
  // "С картотеки": lines of the chosen section from picked stock cards.
  void BtnAddCardClick();
  // The picking window before it runs (tests answer it).
  std::function<void(class TGridStorEdit*)> OnPicking;
};

// "Материалы": one material line.
class TFormSmLsn : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSmLsn(QWidget* Parent = nullptr);

  TAmbFldRefLookup* ENomCode;
  TFldEdit* eCnt;
  TFldEdit* eCost;
  TFldEdit* AllSum;
  TFldComboBox* eIssNum;
  TFldEdit* Spart;
  QWidget* pComm;
  TFldEdit* EComm;
  QPushButton* BtnCard;

  void BindControls() override;
  void ApplyModeToControls() override;
  // Leaving quantity or price: the sum again.
  void eCntExit();
  // "С картотеки": material and price from one stock card; the quantity stays.
  void BtnCardClick();
  // The card selector's answer, replaced by tests.
  std::function<bool(class TGridStor* Selector)> RunSelector;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
