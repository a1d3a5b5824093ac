#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtCore/QMap>

class QLabel;
class TAmbFldRefLookup;
class TFldEdit;

// "Допустимые проводки": the allowed debit/credit pairs of the current chart, a reference list
// that no check reads.
class TGridPrvRule : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPrvRule(QWidget* Parent = nullptr);
  void FormCreate();
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;

protected:
  virtual QString SelectList() const;
};

// "Недопустимые проводки": the pairs the entry window refuses, with who changed each and when.
class TGridPrvInvalid : public TGridPrvRule {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPrvInvalid(QWidget* Parent = nullptr);
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;

protected:
  QString SelectList() const override;
};

// The edit window of an allowed pair.
class TFormPrvRule : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPrvRule(QWidget* Parent = nullptr);
  TAmbFldRefLookup* EDeb;
  TAmbFldRefLookup* ECre;
  TFldEdit* eComm;
  void FormCreate();
};

// The edit window of an invalid pair: who changed it last; the stamp moves only when the pair
// or its description changed.
class TFormPrvInvalid : public TFormPrvRule {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPrvInvalid(QWidget* Parent = nullptr);
  QLabel* LbUserName;
  QLabel* lUserName;
  void SetRecord(TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  QMap<QString, QString> FKept;
};
