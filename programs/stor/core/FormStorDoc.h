#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"

#include <QtCore/QHash>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TDataSet;
class TCheckUniq;
class TDateEdit;
class TFldCheckBox;
class TAmbFldCorRef;
class TFldEdit;
class TFldsRec;
class TGridStorDocLsn;
class TStorDocRec;
class TStorDocType;

// The edit window of one stock document: its header as the document type lays it out, and its
// lines as the page "Номенклатура". Every list of stock documents opens a document through
// EditDocument.
class TFormStorDoc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorDoc(QWidget* Parent = nullptr);
  ~TFormStorDoc() override;

  // Modal on DocRec in Mode (add, change, delete, view, copy); true when closed with OK. A
  // record of an unknown type raises "Недопустимый тип документа" before any window is made.
  // Stored, when given, holds what was written for the document before the window opened (a
  // copy and its lines): the window takes it back when it is left unsaved.
  static bool EditDocument(int Mode, TStorDocRec* DocRec, QWidget* Owner = nullptr, TWriteJournal* Stored = nullptr);
  // The document of DataSet's current row (its "keydoc") read on DatabaseName, then
  // EditDocument; false without a row or when the document is not there.
  static bool EditRowDocument(int Mode, TDataSet* DataSet, const QString& DatabaseName, QWidget* Owner);

  QWidget* ButtonBar;
  QPushButton* BtnPrint;
  // What the print dispatcher fills for BtnPrint: its variant, or its menu of variants.
  QAction* PrintAction;
  QPushButton* BtnXLReport;
  QWidget* PDoc;
  TDateEdit* eDateReg;
  TFldEdit* eNumReg;
  TDateEdit* eDateDoc;
  TFldEdit* eNumDoc;
  TAmbFldRefLookup* ECodeSrc;
  TAmbFldCorRef* ESprSrc;
  TAmbFldRefLookup* ECodeDst;
  TAmbFldCorRef* ESprDst;
  TAmbFldRefLookup* ECodeRec;
  TAmbFldCorRef* ESprRec;
  TAmbFldRefLookup* ECodePay;
  TAmbFldCorRef* ESprPay;
  TAmbFldRefLookup* ESklSrc;
  TAmbFldRefLookup* ESklDst;
  TAmbFldRefLookup* ERspSrc;
  TAmbFldRefLookup* ERspDst;
  TAmbFldRefLookup* EAccSrc;
  TAmbFldRefLookup* EAccDst;
  TAmbFldRefLookup* EMainOper;
  TFldEdit* EPrvComm;
  TAmbFldRefLookup* EMedCode;
  TAmbFldCorRef* EMedSpr;
  TAmbFldLookup* ESrcReg;
  TAmbFldLookup* EDstReg;
  TFldCheckBox* ESrcToZab;
  TAmbFldRefLookup* EZabOper;
  QComboBox* CBNlgType;
  QCheckBox* CBRsp;
  TFldEdit* eComm;
  TFldEdit* Osn;
  TFldEdit* ESumSrc;
  TFldEdit* ESumDst;
  TAmbFldRefLookup* EBudCode;
  QWidget* PSums;

  TStorDocType* DocType() const;
  void SetDocType(TStorDocType* Type);
  bool IsHeaderChanged() const;
  TFldsRec* HeaderCopy() const { return FHeaderCopy.get(); }
  void RefreshHeaderCopy();
  void GetTaxBase(Currency (&Bases)[3], int& Count);
  void ReloadSums();
  void PrintClick(QAction* Item);
  // After a change of taxes or fees: extracted taxes change the lines, stored with the header.
  void RefreshAfterTaxes();
  bool DuplicateAccepted = false;
  TGridStorDocLsn* LinesPage();
  // The header editors that follow the lines: the source warehouse and person stay locked while
  // the document has lines taken from cards of theirs.
  void ApplyLinesRule();

  void SetRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void ApplyModeToControls() override;
  void BindControls() override;
  void AfterRecordShown() override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void AfterSaveClose(bool& CanClose) override;
  bool DoOnBeforePageChange(QObject* Form) override;

  void eDateRegExit();
  void eNumRegExit();
  void CBNlgTypeChange(int Index);
  void ECodeSrcUpdateRecord();
  void ECodeDstUpdateRecord();
  void ESrcToZabClick();

private:
  TStorDocRec* Doc() const;
  int TypeInt(const char* Name) const;
  void ShowCell(QWidget* Editor, bool Visible, bool Mandatory);
  void Layout();
  TStorDocType* FType = nullptr;
  std::unique_ptr<TFldsRec> FHeaderCopy;
  TCheckUniq* FCheckUniq = nullptr;
  QHash<QWidget*, QWidget*> FCells;
  QHash<QWidget*, QWidget*> FPartners;
  bool FInNlg = false;
  bool FPointBound = false;
};
