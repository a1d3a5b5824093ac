#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TAmbQuery;
class TDBFlt;
class TDateEdit;
class TFltBoolean;
class TFltField;
class TFltForm;
class TGridStorCard;
class TShowQueryForm;
class TStorCardDefRec;
class TpInvExc;

// The statement's lines at Date into "#Inven" from the balances of the cards the filter selects:
// cards of one account, inventory number, item, unit and price (to 2 decimals) make one line,
// numbered in statement order; a card counts when its quantity or its sum is positive. With Clear,
// a repeated account, code and name are blanked as the printed list shows them once. Query is
// left open on the result rows; the caller drops "#Inven" when done. On a failure both tables are
// dropped and the error passes on.
void BuildInvenStatement(TAmbQuery* Query, TDateTime Date, TDBFlt* Filter, bool Clear);
// The result window's caption for the statement's number (may be empty) and date.
QString InvenStatementCaption(const QString& Number, TDateTime Date);

// What the printed forms of the statement read from the last "Составить".
struct TInvenPrintValues {
  QString Number;
  TDateTime Date;
  QString Warehouse;
  QString Person;
  QString Account;
};
const TInvenPrintValues& InvenPrintValues();

// "Инвентаризационная ведомость": the date, the number and the card filter of the inventory
// statement; "Составить" shows the statement in a result window.
class TFFltInvenForm : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFFltInvenForm(QWidget* Parent = nullptr);
  ~TFFltInvenForm() override;

  // Presets the card file field to one card file and locks it (the card file window's command),
  // with that window's accounting-centre field.
  void SetCardFile(int DefCode, TFltField* Cou);

  TDateEdit* eDate;
  QLineEdit* eNum;
  QPushButton* ButOk;
  QPushButton* ButCancel;
  QWidget* pFlt;
  TDBFlt* flt;
  TFltField* FltDefCode = nullptr;
  TFltField* FltRspCode = nullptr;
  TFltField* FltSklCode = nullptr;
  TFltField* FltAccount = nullptr;
  TFltField* FltCou = nullptr;
  TFltBoolean* FltClear = nullptr;

  void ButOkClick();
  // Made by "Составить" before the result window is shown modally: tests look at it here.
  static inline std::function<void(TShowQueryForm*)> OnResult;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  std::unique_ptr<TStorCardDefRec> FDefRec;
  TFltForm* FFltForm = nullptr;
  TpInvExc* FInvExc = nullptr;
};

// The band statement from the result window's print menu: Kind 1 prints, 2 previews, 6 sets up
// "InvenVed"; the print asks for the commission first and, WithTitle, begins with the title page.
void PrintInvenStatement(int Kind, bool WithTitle);

// Opens the window modally, from the main menu.
void OpenInvenStatement();
// The card file window's "Инвентаризационная" and "Наличие материалов" (the windows on that card
// file only) and "Сверка по
// датам карточек" (its cards with suspicious dates, the window re-read after a reset).
void AddInvenCardItem(TGridStorCard* Window);
