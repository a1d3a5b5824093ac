#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class TAmbQuery;
class TBilRec;
class TDateEdit;
class TFldEdit;
class QPlainTextEdit;
class TFltDate;

// The roles of an invoice in a correction.
enum TBillFixRole { bfrSource, bfrStorno, bfrDest };

// Why the correction Id (0 for none) may not link its invoices, as far as the other corrections
// tell: the roles used elsewhere ("\"Источник\", \"Сторно\" уже задействован(ы) в других
// документах") or the same three invoices registered already ("Для данных документов уже есть
// запись"). Empty when they may. Runs on Query's connection.
QString BillFixRegisterConflict(TAmbQuery* Query, int Id, int Src, int Str, int Dst);
// Takes the register's lock for the caller's transaction: checks and writes of corrections on
// other connections wait for its end.
void LockBillFixRegister(TAmbQuery* Query);
// Deletes correction Id with its storno and destination invoices (their entries and allocations
// going with them) in one transaction; the source stays. Failures raise after the rollback.
void DeleteBillFix(TAmbQuery* Query, int Id);

// "Корректировки с/ф": the register of corrections of outgoing invoices.
class TGridBillFix : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBillFix(QWidget* Parent = nullptr);
  ~TGridBillFix() override;

  TFltDate* FltFixDateReg = nullptr;
  // "Дополнительный лист книги продаж" and "Корректирующая счет-фактура"; null without the
  // Excel report tables.
  QAction* nDopList = nullptr;
  QAction* nDopMenu = nullptr;

  TAmbForm* CreateEditForm(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// "Корректировка с/ф": one correction with its source, storno and destination invoices.
class TFormBillFix : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBillFix(QWidget* Parent = nullptr);
  ~TFormBillFix() override;

  // Chooses an invoice for Role from the invoice list; false when cancelled. Tests replace it.
  static std::function<bool(TFormBillFix* Form, TBillFixRole Role, int Current, int& Key)> ChooseBill;

  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  QLabel* lUserName;
  QGroupBox* PSrc;
  QGroupBox* PStr;
  QGroupBox* PDst;
  TFldEdit* ESrcBill;
  TFldEdit* eStrBill;
  TFldEdit* eDstBill;
  QPushButton* BtnStorno;

  // The invoice shown in a role's panel (empty when none is set).
  TBilRec* Bill(TBillFixRole Role) const;
  int RoleKey(TBillFixRole Role) const;
  // A panel's value texts by their names ("Сумма", "Остаток", the side captions ...).
  QString PanelText(TBillFixRole Role, const QString& Caption) const;
  QString PanelCaption(TBillFixRole Role, int Row) const;

  bool ValidateRecord() override;
  void ApplyModeToControls() override;
  void BindControls() override;
  void SetChecking(bool Active) override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  // The write under the register's lock, refused when another correction holds the invoices.
  bool WriteChecked(TFldsRec* Rec, bool Insert);
  bool DeleteRecord(TFldsRec* Rec) override;

  // ---- handlers ----
  void ChooseClick(TBillFixRole Role);
  void ClearRole(TBillFixRole Role);
  void eSrcBillUpdateRecord();
  void eStrBillUpdateRecord();
  void eDstBillUpdateRecord();
  void BtnStornoClick();
  void ENumRegButtonClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  struct TPanel;
  void SetRoleKey(TBillFixRole Role, int Key);
  void ShowPanel(TBillFixRole Role);
  void UpdateStorno();
  bool Fail(QWidget* Focus, const QString& Text);
  std::unique_ptr<TPanel> FPanels[3];
  std::unique_ptr<TAmbQuery> FQuery;
};

// "Комментарий": one text to edit, the window as high as the text needs.
class TFormComm : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormComm(QWidget* Parent = nullptr);
  QPlainTextEdit* EComm;
  QString Text() const;
  void SetText(const QString& Text);
};

// "Содержание": the comment window for the contents of a corrective invoice.
class TFormNameEd : public TFormComm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNameEd(QWidget* Parent = nullptr);
};
