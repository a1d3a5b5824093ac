#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"
#include "TableRec.h"

#include <QtCore/QList>
#include <functional>

class IAmbDBGrid;
class QPainter;
class TAmbDBGrid;

// "Добавить кредит": the statement lists' second add action.
inline constexpr int actAddCre = 100;

// The documents of one statement day (the page "Выписки" of the day window), read through the
// per-opening tmp_BankLst: debit and credit documents by hand, documents for marked payment
// orders, and the settlement-centre flag of marked documents.
class TGridDBank : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDBank(QWidget* Parent = nullptr);

  QAction* btnAddCre;
  QMenu* nUtils;
  QAction* nAddDebSel;
  QAction* nAddCreSel;
  QAction* nCLR = nullptr;

  // The orders marked in the payment-orders list run as a selector (keys in mark order, each
  // with its FlgErr); empty when nothing was chosen. Tests replace it.
  std::function<QList<int>()> ChooseOrders;
  // The dialog "Добавление выписок по выделенным" on the template record; true on OK.
  std::function<bool(TTableRec& Template)> EditTemplate;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void Reopen() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetRights(const TActionSet& Set) override;
  void SetActions(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  bool ExecuteAction(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterOpen() override;

  void nAddDebSelClick(bool Debit);
  void nCLRClick();
  // The keys of the marked rows in mark order; the current row's when none is marked.
  QList<int> MarkedOrCurrentKeys();
  int MasterCode();

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  bool FillTable();
  int FDirection = 1;
};

// "Добавление выписок по выделенным": the entry, template and payment kind shared by every
// document made for marked orders.
class TFormAddBankSel : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAddBankSel(QWidget* Parent = nullptr);
  ~TFormAddBankSel() override;

  QWidget* PMain;
  TAmbFldRefLookup* ECodeType;
  TFldEdit* EDeb;
  TFldEdit* EDebCBC;
  TFldEdit* EDebCOSGU;
  TFldEdit* ECre;
  TFldEdit* ECreCBC;
  TFldEdit* ECreCOSGU;
  QLabel* EAllDeb;
  QLabel* EAllCre;
  TFldEdit* eComm;
  QWidget* PZho;
  TAmbFldRefLookup* EZho;
  TAmbFldRefLookup* EMainOper;

  void SetRecord(TFldsRec* Rec) override;
  bool ValidateRecord() override;
  void GetCaptionText(QString& Text) override;
  // A changed account: the content proposal, the side's default КОСГУ, the labels.
  void AccountChanged(bool Debit);
  void RefreshLabels();

private:
  QString FProposed;
};

// The template record of the run: every field of an entry plus HboCode and CodeType.
void DeclareBankSelTemplate(TTableRec& Rec);
// The refusal of the dialog's account checks for one side, empty when it passes; Field names
// the field at fault.
QString CheckBankSelSide(const TFldsRec& Rec, bool Debit, QString& Field);

// The centre column reads as text: left-aligned.
void LeftAlignRegCode(IAmbDBGrid* Grid);
