#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QLabel;
class TDataSet;
class TFldEdit;
class TFldMemoEdit;

// "Документ проводки": the read-only view of the document behind an entry.
class TFormPrvDoc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPrvDoc(QWidget* Parent = nullptr);
  ~TFormPrvDoc() override;

  QWidget* PMain;
  QLabel* LNumDoc;
  TFldEdit* ENumDoc;
  QLabel* LDateDoc;
  TFldEdit* EDateDoc;
  QLabel* LSumDoc;
  TFldEdit* ESumDoc;
  TFldMemoEdit* EComm;
  QLabel* LId;

  // Shows the row of Doc (a document query) under Caption; only its columns show.
  void Setup(const QString& Caption, TDataSet& Doc);

private:
  TTableRec FRec;
};
