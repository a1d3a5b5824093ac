#pragma once
#include "AmbDateTime.h"
#include "GridList.h"

#include <QtCore/QString>
#include <QtGui/QAction>
#include <functional>
#include <vector>

class QMenu;
class TAmbImageList;
class TFldComboBox;
class TSelectPanel;

// A billing place: one line of business whose bills setl keeps apart (guarding of objects, of
// flats, penalties, damages, the user's own). Its Id is wrkplace.Place; a stand-alone object may
// also hold a comma list of codes there, as payment windows use it.
class TBilPlace : public TGridItem {
public:
  // Appended to List (none: a free-standing parameter holder its creator frees).
  TBilPlace(TGridList* List, const QString& Id);

  bool Visible() const { return Active; }
  void SetVisible(bool Value) { Active = Value; }

  int Order = 0;
  int DocType() const { return FDocType; }
  int BlcType() const { return FBlcType; }
  int LsnType() const { return FLsnType; }
  int LstType() const { return FLstType; }
  int TaxPayType() const { return FTaxPayType; }
  double TaxPayRate() const { return FTaxPayRate; }
  const QString& ServiceCaption() const { return FServiceCaption; }
  // 1 legal entities, 2 individuals; 0 when the place has no "ByFlat" setting.
  int PayerRef() const { return FPayerRef; }

  // Each setter marks Modified only when the value changes.
  void SetDocType(int Value);
  void SetBlcType(int Value);
  void SetLsnType(int Value);
  void SetLstType(int Value);
  void SetTaxPayType(int Value);
  void SetTaxPayRate(double Value);
  void SetServiceCaption(const QString& Value);
  void SetPayerRef(int Value);

  bool Modified = false;
  // Used where a place object holds the parameters of a payment window.
  int Direction = 0;
  QString PayerRefList;
  int PayType = 0;

  // " ='a'" for one code of the Id's comma list, " IN ('a','b')" for several, empty for none.
  QString GetPlaceCondition() const;
  // The select panels offer the place's payer references: PayerRefList (with "0," in front
  // unless AsIs), or "0," and PayerRef when the list is empty (PayerRef alone when AsIs).
  void ApplyPayerKinds(const std::vector<TSelectPanel*>& Panels, bool AsIs) const;

private:
  int FDocType = 0;
  int FBlcType = 0;
  int FLsnType = 0;
  int FLstType = 0;
  int FTaxPayType = 0;
  double FTaxPayRate = 0;
  QString FServiceCaption;
  int FPayerRef = 0;
};

// The place items of a window menu and of a toolbar submenu; a rebuild removes exactly these.
class TMenuBilItem : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
  QString PlaceId;
};

class TTBBilItem : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
  QString PlaceId;
};

enum class TPlaceMenuKind { WindowMenu, Toolbar };

// The billing places of group "СЧЕТА", in the order of their settings.
class TPlaceList : public TGridList {
  Q_OBJECT
public:
  explicit TPlaceList(QObject* Owner = nullptr);

  TBilPlace* Places(int Index) const { return static_cast<TBilPlace*>(Items(Index)); }
  // Ignoring case; none when absent.
  TBilPlace* FindPlace(const QString& Id) const { return static_cast<TBilPlace*>(FindById(Id)); }

  // Rereads every place, making the standard places and their settings first where missing.
  void Load();

  // One item per visible place (of payer reference PayerRef, 0 for all) in Target: at its end for
  // a negative Index, else from Index on; items of an earlier build of the same kind go first.
  // Toolbar items show picture ImageIndex of Images when both are given.
  void BuildPlaceMenu(QMenu* Target, int Index, int ImageIndex, TAmbImageList* Images,
                      const std::function<void(QAction* Item)>& OnClick, int PayerRef = 0,
                      TPlaceMenuKind Kind = TPlaceMenuKind::WindowMenu) const;
  // "caption;Id" per visible place of payer reference PayerRef (every visible place for 0).
  void FillPlaceChoice(TFldComboBox* Combo, int PayerRef) const;
};

// The program's place list.
TPlaceList& PlaceList();

// 1..5 for the standard places guard, errguard, fine, flat, errflat (any case), 0 for others.
int PlaceKindOrder(const QString& Id);
// The place's payer reference; 1 for an Id the list lacks.
int PayerRefOfPlace(const QString& Id);
// Text + " (" + caption + ")"; the caption alone for an empty Text; Text for an unknown Id.
QString PlaceCaption(const QString& Text, const QString& Id);
// Ids of the visible places in list order, comma-separated.
QString VisiblePlaceIds();
// Quoted Ids of every place but "fine", visible or not, comma-separated.
QString NonFinePlaceIds();
// FieldName + " " + Condition; empty for an empty condition.
QString PlaceFieldCondition(const QString& Condition, const QString& FieldName);

// Dates of the last new bill, the defaults of the next one: today when the program starts.
extern TDateTime LastBillDateReg;
extern TDateTime LastBillDateTrb;
