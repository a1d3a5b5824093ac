#pragma once
#include "ChildFormAvto.h"
#include "GridParProv.h"
#include "GridTools.h"

#include <QtCore/QMap>

class QLabel;
class TAmbFldRefLookup;
class TAmbPageControl;
class TDateEdit;
class TFltDate;
class TFltPrvShuser;
class TFldEdit;

// The table id of the documents made in these windows.
inline QString BuhOperDocTableId() { return QStringLiteral("buhoperdoc"); }

// "Документы типовых операций": the documents of typical operations of the current chart (and
// of the current budget when one is chosen). A document another workstation wrote for its own
// document opens for viewing only.
class TGridBuhDoc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBuhDoc(QWidget* Parent = nullptr);

  QAction* NBud = nullptr;
  TFltDate* FltDateReg = nullptr;
  TFltPrvShuser* FltPlace = nullptr;
  TFltPrvShuser* FltShuser = nullptr;

  void FormCreate();
  void NBudClick();
  QString ListCaption() const;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void AfterReopen() override;
};

// The entries of a document of a typical operation: found by the document's code, only viewed.
class TGridBuhDocProv : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBuhDocProv(QWidget* Parent = nullptr);
  void GetWhere(QString& Text) override;
};

// "Документ по типовой операции": its number, dates, sum, default accounts and template. Each
// change that alters its entries saves the document at once, and the page shows the entries
// that saving made.
class TFormBuhDoc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBuhDoc(QWidget* Parent = nullptr);

  TFldEdit* ENumDoc = nullptr;
  TDateEdit* EDateDoc = nullptr;
  TFldEdit* ESumDoc = nullptr;
  TDateEdit* EDateReg = nullptr;
  TAmbFldRefLookup* EDeb = nullptr;
  TAmbFldRefLookup* ECre = nullptr;
  TFldEdit* EComm = nullptr;
  TAmbFldRefLookup* EMainOper = nullptr;
  TAmbFldRefLookup* EBudCode = nullptr;
  TAmbPageControl* PageControl1 = nullptr;

  void FormCreate();
  // The number, the document date or the sum was left changed.
  void ENumDocExit();
  void EDateRegExit();
  void EDebUpdateRecord();
  void EMainOperUpdateRecord();
  TGridBuhDocProv* EntriesPage();

  void SetRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  bool DoOnBeforePageChange(QObject* Form) override;
  bool ValidateRecord() override;

private:
  // Saves the document and shows its new entries; NeedsTemplate: only once a template is chosen.
  void SaveAndReopen(bool NeedsTemplate);
  bool EntryDateOpen(bool Show);
  QString Kept(const char* Field) const;
  void Keep();
  QMap<QString, QString> FKept;
  bool FSaving = false;
};
