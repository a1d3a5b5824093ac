#pragma once
// The data set every benchmark runs on: a year of a regional centre of twelve districts, written
// through the suite's own schema by set-based statements whose values follow from the row number
// and a seed alone, so two runs give the same rows. It fills one template database on the
// benchmark cluster; each benchmark clones it.
#include <QtCore/QString>
#include <functional>

namespace amb::pg {
class PgConnection;
}

namespace amb::bench {

// The sizes of the full office; a scale divides the counts of rows, never the year's shape
// (districts, days, accounts).
struct TOfficeSizes {
  int Districts = 12;
  int Firms = 2000;
  int Accounts = 300;
  int Cbcs = 2000;
  int Entries = 1000000;
  int PayOrders = 200000;  // each with its bank statement line
  int StatementDays = 365;
  int ReceivedDays = 365;  // treasury days, documents spread over them
  int CashOrders = 250000;
  int Invoices = 8000;
  int InvoiceLines = 40000;
  int Payments = 150000;
  int Contracts = 40000;
  int Objects = 50000;
  int ObjectStates = 500000;
  int GuardBills = 480000;  // a contract's monthly bill, twelve a contract at most
  int StockDocs = 100000;
  int StockLines = 400000;
  int StockCards = 20000;
  int AssetCards = 5000;  // each with a year of monthly depreciation snapshots
  int Procurements = 5000;
  int AdvanceDocs = 10000;
  int AdvanceReports = 2000;  // the documents spread over them
};

enum class TOfficeScale { Full = 1, Tenth = 10, Smallest = 1000 };

// The sizes at Scale: every count divided by it, at least one.
TOfficeSizes OfficeSizes(TOfficeScale Scale);

// The scale a benchmark run asks for: AMB_BENCH_SCALE=tenth (or smallest), else full.
TOfficeScale OfficeScaleFromEnvironment();

// A count of the full office at Scale: divided by it, at least one.
int ScaledCount(int Full, TOfficeScale Scale = OfficeScaleFromEnvironment());

// The name of the template database at Scale: each scale has its own.
QString OfficeTemplateName(TOfficeScale Scale);

// Fills an empty database with the schema applied, then vacuums and analyses it.
void GenerateOffice(amb::pg::PgConnection& Db, TOfficeScale Scale, int Seed = 76);

// Makes the template of Scale on the cluster of the superuser connection Admin unless it is
// there; DbConnInfo turns a database name into a conninfo of the same cluster. Answers the
// template's name. A template is marked as one only once it is complete, so a run broken off
// midway is made again.
QString EnsureOfficeTemplate(amb::pg::PgConnection& Admin, const std::function<QString(const QString&)>& DbConnInfo,
                             TOfficeScale Scale);

}  // namespace amb::bench
