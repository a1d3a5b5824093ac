#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtCore/QList>
#include <memory>

class QCheckBox;
class TAccGetText;
class TAmbFldRefLookup;
class TFldEdit;

// The temporary table of the templates whose lines TGridDbo lists.
inline const QString kBuhDOperTable = QStringLiteral("tmp_BuhDOper");
// Creates it on the accounting section's connection holding Keys.
void FillBuhDOperTable(const QList<int>& Keys);
void DropBuhDOperTable();

// "Проводки шаблонов операций": the lines of the marked templates with their headers; the
// toolbar item "Изменение" changes chosen fields of the marked lines.
class TGridDbo : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDbo(QWidget* Parent = nullptr);
  ~TGridDbo() override;

  QAction* BtnChg;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;

  // Opens TFormDboChg on the current line and writes its ticked fields to the marked lines.
  void ChangeMarkedLines();

private:
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// "Изменение отмеченных": journal, accounts, CBC and COSGU of both sides, each with its box.
class TFormDboChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDboChg(QWidget* Parent = nullptr);

  QCheckBox* CZho;
  TAmbFldRefLookup* EZho;
  QCheckBox* CDeb;
  TAmbFldRefLookup* EDeb;
  QCheckBox* CDebCBC;
  TFldEdit* EDebCBC;
  QCheckBox* CDebCOSGU;
  TAmbFldRefLookup* EDebCOSGU;
  QCheckBox* CCre;
  TAmbFldRefLookup* ECre;
  QCheckBox* CCreCBC;
  TFldEdit* ECreCBC;
  QCheckBox* CCreCOSGU;
  TAmbFldRefLookup* ECreCOSGU;

  void BindControls() override;
  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void EDebUpdateRecord(QObject* Sender);
  // "Field=literal" of the ticked fields in the order ZhoCode, Deb, DebCBC, DebCOSGU, Cre,
  // CreCBC, CreCOSGU.
  QStringList SetList() const;

private:
  bool CheckAccount(QCheckBox* Box, TAmbFldRefLookup* Edit);
  TFldsRec* FRec = nullptr;
  QString FLastDeb, FLastCre;
};
