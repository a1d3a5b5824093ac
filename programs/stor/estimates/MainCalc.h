#pragma once
#include "DataCollection.h"
#include "SmParser.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class TSmCalculator;

// A collection of one document's rows, loaded by SetHdrCode.
class TSmMainCollection : public TDataCollection {
public:
  using TDataCollection::TDataCollection;
  int HdrCode = 0;
  void SetHdrCode(int Key);
};

struct TSmNomItem : TDataItem {
  int IssNum = 0, sPart = 0, NomCode = 0;
  double AllSum = 0;
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

struct TSmWrkItem : TDataItem {
  int IssNum = 0, bNum = 0, sPart = 0;
  QString pNum;
  int WrkCode = 0;
  std::array<double, 4> Sums{};  // AllSum, ZpSum, MSum, MZpSum
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

struct TSmIssItem : TDataItem {
  int IssNum = 0;
  std::array<double, 4> Sums{};
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

class TSmNomList : public TSmMainCollection {
public:
  TSmNomList();
  void PrepareQuery() override;
  const TSmNomItem& Item(int I) const { return *static_cast<const TSmNomItem*>(Items(I)); }
};

class TSmWrkList : public TSmMainCollection {
public:
  TSmWrkList();
  void PrepareQuery() override;
  const TSmWrkItem& Item(int I) const { return *static_cast<const TSmWrkItem*>(Items(I)); }
};

class TSmIssList : public TSmMainCollection {
public:
  TSmIssList();
  void PrepareQuery() override;
  TSmIssItem& Item(int I) const { return *static_cast<TSmIssItem*>(Items(I)); }
};

// One calculated value in memory.
struct TZdnItem {
  int LstKey = 0, MainCode = 0, Prz = 0, IssNum = 0, bNum = 0, Calced = 0, MainSpr = 0;
  std::array<double, 5> Sums{};  // BaseSum, AllSum, ZpSum, MSum, MZpSum
  QChar Operation;
  double Argument = 0;
  QString InSmeta, Body;
};

class TZdMemTab {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TZdnItem& Items(int I) const { return *FItems.at(static_cast<size_t>(I)); }
  TZdnItem& Add() { return *FItems.emplace_back(std::make_unique<TZdnItem>()); }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TZdnItem>> FItems;
};

// The task of a calculation: the current document and line, the task query and the lines.
struct TZdnTable {
  int ObjIndex = -1;
  int LineIndex = -1;
  TAmbQuery Query;
  TZdMemTab Lines;
  TSmCalculator* Calculator = nullptr;
};

// Calculates one estimate, act or typical estimate: each calculated value in order by its
// built-in rule or its formula, then the values, the section totals, the document total and
// its contract's total written in one transaction.
class TSmCalculator : public TParseData {
public:
  TSmCalculator();
  ~TSmCalculator() override;

  // The document HdrKey of contract CntKey (0 for none); the number of documents calculated.
  // A database error is raised and leaves every stored sum as it was.
  int Calculate(int HdrKey, int CntKey);
  // The message list of the calculation; nullptr removes it.
  void SetMessages(QStringList* Lines);

  // Optional display controls, not owned.
  QLabel* StageLabel = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* StatusPanel = nullptr;

  void BindFunctions() override;
  void RefreshData() override;

  // The steps of Calculate, each for the current document.
  void LoadTask();
  void TakeDocument(int HdrKey);
  void EvaluateLines();
  // The result statements of the current document.
  QStringList ResultSql() const;
  void WriteResults();
  void CloseTask();

  TSmParser& Parser() { return FParser; }
  TZdnTable& Task() { return FTask; }

  // The sums of the current document (col 1 AllSum .. 4 MZpSum; section, book 0 and an empty
  // price-list text mean any).
  double W(int Col, int S, int B, const QString& P) const;
  double M(int S) const;
  double E(int Col, int S) const;
  double T(int Col, int S) const;
  double K(int Kind, int Col, int S, int B, const std::vector<qint64>* Codes) const;
  double P(int Kind, int S, const std::vector<qint64>& Bits, const std::vector<qint64>& Codes) const;

private:
  void Evaluate(TZdnItem& L);
  int EarlierCount() const;
  void Stage(const QString& Text, int Percent);

  TSmParser FParser;
  std::vector<int> FObjects;
  int FCntKey = 0;
  TZdnTable FTask;
  TSmWrkList FWrk;
  TSmNomList FNom;
  TSmIssList FIss;
  int FCount = 0;
  bool FSingle = true;
};

// "/" by 0 gives 0 here, as the calculation has always done.
double CalcOperation(QChar Op, double Arg, double Base);
