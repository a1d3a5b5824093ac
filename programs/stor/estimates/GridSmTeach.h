#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

class TFldEdit;

// "Список обучающихся": the people a contract trains, with their certificate numbers.
class TGridSmTeach : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmTeach(QWidget* Parent = nullptr);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
};

// The next certificate number of the contract of Rec: the number of its most recently added
// trainee plus one, 1 for the first.
void SetNextCertificateNumber(TTableRec& Rec);

// "Обучающийся": one trainee.
class TFormSmTeach : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSmTeach(QWidget* Parent = nullptr);

  TFldEdit* eFIOName;
  TFldEdit* eName;
  TFldEdit* ePost;
  TFldEdit* ERegNum;

  void ERegNumButtonClick();
};
