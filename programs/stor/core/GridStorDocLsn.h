#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtCore/QPointer>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class TAmbFldRefLookup;
class TFldEdit;
class TStorDocRec;
class TStorDocType;

// The lines of one stock document, the page "Номенклатура" of its window. Columns and query
// follow the document type; add, change, view and delete open the line window.
class TGridStorDocLsn : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorDocLsn(QWidget* Parent = nullptr);
  ~TGridStorDocLsn() override;

  void SetDocType(TStorDocType* Type);
  TStorDocType* DocType() const;
  // The owning document window (its header check and save); its record is the master.
  QPointer<TChildFormAvto> DocWindow;
  std::function<void()> OnAfterLinesReopen;

  QLabel* EShowCount = nullptr;
  QMenu* nUtil = nullptr;
  QAction* nChgSel = nullptr;
  // A line from a fixed-asset card: a receipt only.
  QAction* BtnFromMF = nullptr;
  // "Осн.ср-во": one fixed asset per side for every line.
  QAction* BtnAllPrizn = nullptr;
  // Lines from chosen cards of the source card file.
  QAction* BtnReval = nullptr;
  QAction* BtnMove = nullptr;
  QAction* BtnToMF = nullptr;
  QAction* BtnAddMarked = nullptr;
  // "Доб.по СФ": the lines of an invoice no document has yet.
  QAction* BtnAddBill = nullptr;
  // "С актов": lines from the materials of acts of work done.
  QAction* BtnSmLsn = nullptr;
  // "Разница цен": the template of the entries of the price difference.
  QAction* BtnPrvDiff = nullptr;
  // The revaluation coefficient of the run.
  static double& RevalCoef();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void TakeMasterKey(TFldsRec* Row) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void UpdateCommands() override;
  void DoAfterReopen() override;

  void nChgSelClick();
  // The header stored and the add allowed, the window of lines from asset cards opens on a new
  // line of quantity 1; the list follows the lines it inserted.
  void BtnFromMFClick();
  void BtnAllPriznClick();
  // The header stored, the cards chosen (the revaluation asking its coefficient first), one
  // line per card.
  void CardLinesClick(int Kind);
  void BtnAddBillClick();
  void BtnSmLsnClick();
  // The lines' output minus input sums shown with the document's template; OK stores the
  // chosen template with the header.
  void BtnPrvDiffClick();

private:
  // The marked cards of the source card file the clerk confirms (the current one when none is
  // marked), narrowed to the document's person, warehouse and budget; empty when cancelled.
  std::vector<int> ChooseSourceCards(int Kind);
  TStorDocRec* Doc() const;
  int TypeInt(const char* Name) const;
  TStorDocType* FType = nullptr;
};

// Every line of document KeyDoc gets the fixed asset Src on its source side and Dst on its
// destination side (0: none), the old ones gone, all in one transaction; false with "Ош.при
// изменении осн.средства" shown when it failed (then nothing changed).
bool SetAssetOfAllLines(int KeyDoc, TDateTime DateReg, int NumReg, int Src, int Dst);

// The commands that make a line per chosen card of the source card file.
enum class TCardLines { Revalue, Transfer, ToAssets, FromMarked };

// One line per card of Cards (in that order) for document Doc of Type: the card's item, unit,
// quantity, price, sum, account, CBC, centre and inventory number; a revaluation multiplies
// the output price and sum by Coef, the transfer to fixed assets cuts the price to whole
// roubles and stops at a card whose quantity is no whole number. All lines in one transaction:
// a card that cannot be read ("Невозможно прочитать карточку") or a line that cannot be added
// ("Невозможно добавить запись") leaves none, the message shown. The new lines' keys.
std::vector<int> AddLinesFromCards(const TStorDocType& Type, const TFldsRec& Doc, TCardLines Kind, const std::vector<int>& Cards,
                                   double Coef = 1.0);

// The lines of invoice KeyBill (its items' nomenclature, unit, quantity, price and sum) added
// to document Doc and the invoice linked to it, in one transaction under a lock of the
// document's row; a document that has an invoice already is refused with "Уже есть
// присоедененные счета-фактуры.", and any failure leaves no line and no link (the message
// shown). The new lines' keys.
std::vector<int> AddLinesFromBill(const TStorDocType& Type, const TFldsRec& Doc, int KeyBill);

struct TActMaterialRow;

// The confirmed rows of the write-off from acts as lines of document Doc, each linked to its act
// line ('smlsn', the act's units written off); a card-based type skips rows without a card.
// Lines and links in one transaction: a failure leaves neither (the message shown). The new
// lines' keys.
std::vector<int> AddLinesFromActs(const TStorDocType& Type, const TFldsRec& Doc, const std::vector<TActMaterialRow>& Rows);

// "Изменение номенклатуры": the accounts, template or code to set in the marked lines; edits its
// record in memory only.
class TFormLsnChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormLsnChg(QWidget* Parent = nullptr);
  ~TFormLsnChg() override;

  QWidget* PMain;
  QCheckBox* LAccSrc;
  QCheckBox* LAccDst;
  QCheckBox* LOper;
  QCheckBox* LCbc;
  TAmbFldRefLookup* EAccSrc;
  TAmbFldRefLookup* EAccDst;
  TAmbFldRefLookup* EOper;
  TFldEdit* ECbc;

  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void GetModeName(QString& Text) override { Text.clear(); }
};
