#pragma once
#include "AmbControlEventer.h"
#include "DataSetUtils.h"
#include "RecSource.h"
#include "RefClass.h"
#include "TableRec.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDBFlt;
class TFltBits;
class TFltField;
class TFltSelect;

inline constexpr int kBudgetRef = 31;
inline constexpr int kCbcRef = 38;
inline constexpr int kCbc17Ref = 45;
inline constexpr int kCbc20Ref = 46;

// Budget lookups: typed text matches from the start, the row shown at once, the label "Бюджет".
class TAmbFldBudEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

// A code's lookup (a CBC, a COSGU): keyed, edited and stored by the code text, showing the name,
// its list shown as the clerk types.
void SetupCodeTextLookup(QObject* Control);

// CBC lookups: keyed, edited and stored by the code text, showing the name.
class TAmbFldCBCEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

class TBudgetRec : public TTableRec {};
class TCBCRec : public TTableRec {};

// Reference 31, "Бюджеты".
class TBudgetRef : public TRefClass {
public:
  TBudgetRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override { return new TAmbFldBudEventer(Owner); }
  // The budget table has the closing date column.
  bool HasDateClose() const;
};

// Reference 38, "Коды бюджетной классификации".
class TCBCRef : public TRefClass {
public:
  TCBCRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override { return new TAmbFldCBCEventer(Owner); }
};

// Reference 45: the codes of 20 characters.
class TCbc17Ref : public TCBCRef {
public:
  TCbc17Ref(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString GetBaseWhere() const override;
};

// Reference 46: the codes of 23 characters.
class TCbc20Ref : public TCBCRef {
public:
  TCbc20Ref(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString GetBaseWhere() const override;
};

TBudgetRef* BudgetRef();
TCBCRef* CbcRef();
TCBCRef* Cbc17Ref();
TCBCRef* Cbc20Ref();

// The current budget: the record the main window's chooser edits, and its data source.
class TBudRecSource : public TRecSource {};
TTableRec* BudgetChoiceRecord();
TBudRecSource* BudgetChoiceSource();
int CurrentBudCode();
void SetCurrentBudCode(int Code);
QString CurrentBudShifr();
QString CurrentBudName();

// Sources of finance: codes 1..3, kept as a code or as a mask of bits 1, 2, 4.
QString SrcFinName(int Code);
// The list's column of the data set, when it has one, shows the source's name for its code.
void ShowSrcFinNames(TDataSet* DataSet);
void FillSrcFinList(QStringList& List);
int SrcFinBit(int Code);
QList<int> SrcFinBitsToSet(int Mask);
QString SrcFinSetCondition(const QList<int>& Codes, const QString& FieldName);

// The text of an integer SrcFin field of a data set.
class TSrcFinGetText : public TFieldGetText {
public:
  void GetText(TField& Sender, QString& Text, bool DisplayText) override;
};

TFltSelect* AddBudgetFilter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName);
TFltSelect* AddCbcFilter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Title,
                         const QString& Key);
TFltSelect* AddCbc17Filter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Title,
                           const QString& Key);
TFltSelect* AddCbc20Filter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Title,
                           const QString& Key);
TFltBits* AddSrcFinFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName);
TFltBits* AddSrcFinMaskFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName);

// Forgets the process-wide references and the current budget (tests).
void ResetBudgetState();
