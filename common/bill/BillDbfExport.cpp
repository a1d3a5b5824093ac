/*
 * Writes chosen invoices to a dBase file, one record each. The text entry point parses the keys,
 * asks for a file name and remembers its folder, then hands over to WriteBillsDbf, which runs one
 * grouped query and copies its rows into a table held in memory. The names in BuildQuery,
 * DefineFields and FillRow form one contract: a column or field renamed in one of them must be
 * renamed in the others. The file is saved only after the last row has been read.
 */
#include "BillDbfExport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbLocalServer.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "Dbf.h"
#include "Employee.h"
#include "Firm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

// The number under which the reference list is asked for the Flat reference; the query joins Flat
// for the same payer kind, 2.
constexpr int kFlatRef = 2;
const QString kSection = QStringLiteral("BillExp");
const QString kDirKey = QStringLiteral("Dir");

// The database of the current arm goes first; the program's current one serves when there is no
// arm.
QString DatabaseName() {
  if (TVirtualArm* arm = CurrentVirtualArm()) return arm->GetDatabaseName();
  return CurrentDatabaseName();
}

// The select item and the grouped expression of a reference's name under Alias; Fallback
// (a column of the alias) where the program has no such reference.
void NameItems(TCustomRef* Ref, const QString& Alias, const QString& Fallback, QString& Select, QString& Group) {
  // Select and Group must hold the same expression, since the query groups by what it selects;
  // only Select carries the column alias. For alias Frm and fallback name they become "Frm.name
  // FrmName" and "Frm.name". FillRow reads the result as FrmName, FltName and EmpName.
  if (Ref) {
    Select = Ref->NameSelectItem(Alias);
    Group = Ref->QualifiedName(Alias);
  } else {
    Group = Alias + QLatin1Char('.') + Fallback;
    Select = Group + QLatin1Char(' ') + Alias + QStringLiteral("Name");
  }
}

// Tells whether the query may name Flt.account: naming a column the table lacks would make the
// whole statement fail, not just leave one field empty.
bool FlatHasAccount(const QString& Database) {
  if (!TableExists(QStringLiteral("Flat"), Database)) return false;
  std::unique_ptr<TTableRec> rec = CreateTableRec(Database, QStringLiteral("Flat"), QStringLiteral("keycnt"), QString());
  return rec->FindField(QStringLiteral("Account")) != nullptr;
}

// Empty parts are skipped, so "12, ,15" gives 12 and 15, while "12,x" raises and exports nothing.
// Turning the text into integers also keeps anything but numbers out of the SQL built from it.
QList<int> ParseKeys(const QString& Keys) {
  QList<int> list;
  for (const QString& part : Keys.split(QLatin1Char(','))) {
    const QString t = part.trimmed();
    if (t.isEmpty()) continue;
    bool ok = false;
    const int key = t.toInt(&ok);
    if (!ok) throw EAmbError(QStringLiteral("Неверный ключ счета: ") + t);
    list << key;
  }
  return list;
}

// Builds one statement for all the keys. Keys must not be empty, because "IN ()" is not valid SQL;
// WriteBillsDbf checks this first. A key listed twice still gives one record, and a key with no
// invoice gives none.
QStringList BuildQuery(const QList<int>& Keys, const QString& Database) {
  QString firmName, firmGroup, flatName, flatGroup, empName, empGroup;
  NameItems(FirmRef(), QStringLiteral("Frm"), QStringLiteral("name"), firmName, firmGroup);
  NameItems(CurrentRefList().FindOrCreate(kFlatRef), QStringLiteral("Flt"), QStringLiteral("FIO"), flatName, flatGroup);
  NameItems(EmployeeRef(), QStringLiteral("Emp"), QStringLiteral("family"), empName, empGroup);
  // The same piece of text goes into the select list and the grouping. Firm's account is selected
  // as FrmAccount, which leaves the plain name account to Flat alone.
  const QString account = FlatHasAccount(Database) ? QStringLiteral("Flt.account,") : QString();
  // The contract's date comes with the contract model; without its table the date stays empty.
  const bool contracts = TableExists(QStringLiteral("AgrHdr"), Database);
  QStringList keys;
  for (const int k : Keys) keys << SqlIntLiteral(k);

  // Each payer join also tests sprpay, so a code that exists in several references is looked up
  // only in the one the invoice names. Blocks come by an outer join: an invoice without blocks
  // keeps its record, with null sums. CurDate is selected even without contracts, as FillRow reads
  // it in either case.
  QStringList sql{QStringLiteral("SELECT"),
                  QStringLiteral("  Bil.KeyBill,Bil.numreg,Bil.datereg,Bil.codepay,Bil.sprpay,Bil.numdem,Bil.datedem,") +
                      (contracts ? QStringLiteral("Ah.CurDate CurDate,") : QStringLiteral("CAST(NULL AS TIMESTAMP) CurDate,")) +
                      QStringLiteral("Bil.pmonth,Bil.Place,"),
                  QStringLiteral("  ") + firmName + QLatin1Char(','),
                  QStringLiteral("  Frm.INN,Frm.KPP,Frm.Account FrmAccount,Frm.mfo,Frm.address,Frm.Phone,"),
                  QStringLiteral("  ") + flatName + QLatin1Char(','),
                  QStringLiteral("  Flt.Address FltAddress, Flt.Phone FltPhone, Flt.passport FltPassport, ") + account,
                  QStringLiteral("  ") + empName + QLatin1Char(','),
                  QStringLiteral("  Emp.Phone EmpPhone, Emp.passport EmpPassport,"),
                  QStringLiteral("  SUM(sumall) BlcSumall, SUM(sumbase) BlcSumbase, SUM(sumtax) BlcSumtax"),
                  QStringLiteral("FROM bill Bil"),
                  QStringLiteral("LEFT OUTER JOIN listblc Blc ON Blc.keybill=Bil.KeyBill"),
                  QStringLiteral("LEFT OUTER JOIN Firm Frm ON Frm.Code = Bil.codepay AND Bil.sprpay=1"),
                  QStringLiteral("LEFT OUTER JOIN Flat Flt ON Flt.KeyCnt = Bil.codepay AND Bil.sprpay=2"),
                  QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.KeyEmp = Bil.codepay AND Bil.sprpay=3")};
  // The contract join, the CurDate item and its place in the grouping depend on the same flag and
  // must change together. An invoice with a null SprCnt is treated as having 600, and a contract
  // counts only when both bits of 48 (16 and 32) are set.
  if (contracts)
    sql << QStringLiteral("LEFT OUTER JOIN AgrHdr AH ON ((COALESCE(Bil.SprCnt,600)=600) AND (Bil.KeyCnt=Ah.AgrKey) AND ((ah.CurStat & 48)=48))");
  // Each selected column that is not a sum has to appear here too, without its alias. The records
  // follow the registration date, undated invoices first and then by key, whatever order the keys
  // were given in.
  sql << QStringLiteral("WHERE Bil.KeyBill IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')') << QStringLiteral("GROUP BY")
      << QStringLiteral("  Bil.KeyBill,Bil.numreg,Bil.datereg,Bil.codepay,Bil.sprpay,Bil.numdem,Bil.datedem,") +
             (contracts ? QStringLiteral("Ah.CurDate,") : QString()) + QStringLiteral("Bil.pmonth,Bil.Place,")
      << QStringLiteral("  ") + firmGroup + QLatin1Char(',')
      << QStringLiteral("  Frm.INN,Frm.KPP,Frm.Account,Frm.mfo,Frm.address,Frm.Phone,")
      << QStringLiteral("  ") + flatGroup + QLatin1Char(',')
      << QStringLiteral("  Flt.Address, Flt.Phone, Flt.passport, ") + account
      << QStringLiteral("  ") + empGroup + QLatin1Char(',') << QStringLiteral("  Emp.Phone, Emp.passport")
      << QStringLiteral("ORDER BY Bil.DateReg NULLS FIRST, Bil.KeyBill");
  return sql;
}

// The layout of a record. A numeric length counts the sign, the point and the decimals: N 11 just
// holds -2147483648, and N 20 with 4 decimals leaves 15 places before the point. dBase III allows
// field names of at most ten characters.
void DefineFields(TDbf& Dbf) {
  struct TDef {
    const char* Name;
    char Type;
    int Length, Decimals;
  };
  // Integers as whole numbers, money with the four decimals it is kept with.
  const TDef defs[] = {{"ID", 'N', 11, 0},     {"NOMDOC", 'C', 20, 0},  {"DATADOC", 'D', 8, 0},  {"NOMSHF", 'C', 20, 0},
                       {"NAME", 'C', 100, 0},  {"VID", 'C', 2, 0},      {"KOD", 'N', 11, 0},     {"INN", 'C', 20, 0},
                       {"KPP", 'C', 9, 0},     {"RS", 'C', 20, 0},      {"LS", 'C', 11, 0},      {"BIK", 'C', 9, 0},
                       {"ADRES", 'C', 85, 0},  {"TEL", 'C', 50, 0},     {"DOCSER", 'C', 14, 0},  {"DOCNOM", 'C', 140, 0},
                       {"DOCORG", 'C', 60, 0}, {"DOCDAT", 'D', 8, 0},   {"DOG", 'C', 85, 0},     {"VIDDOG", 'C', 8, 0},
                       {"SDOG", 'D', 8, 0},    {"FDOG", 'D', 8, 0},     {"SUM", 'N', 20, 4},     {"NDS", 'N', 20, 4},
                       {"ITOG", 'N', 20, 4},   {"STNDS", 'N', 20, 4},   {"MES", 'N', 6, 0}};
  for (const TDef& d : defs) Dbf.AddField(QString::fromLatin1(d.Name), d.Type, d.Length, d.Decimals);
}

// The tax rate in whole percent, truncated; a value within 0.0001 below the next whole number
// counts as that number. Null without a base.
Variant TaxRate(const TField& Base, const TField& Tax) {
  if (Base.IsNull()) return Variant::Null();
  const Currency base = Base.AsCurrency();
  // A zero base would divide by zero below, so the rate stays empty as it does for a null base. A
  // null tax with a real base counts as 0 and gives rate 0.
  if (base.Raw() == 0) return Variant::Null();
  const Currency tax = Tax.IsNull() ? Currency() : Tax.AsCurrency();
  // The sign is taken apart and put back at the end, so truncation works on positive numbers. A
  // credit invoice with both sums negative gets a positive rate.
  const bool negative = (base.Raw() < 0) != (tax.Raw() < 0);
  // The tax is multiplied by 1000000 before the division, which would overflow 64 bits once its
  // raw value passed about 9.2 million million; hence 128 bits.
  const __int128 b = base.Raw() < 0 ? -static_cast<__int128>(base.Raw()) : base.Raw();
  const __int128 t = tax.Raw() < 0 ? -static_cast<__int128>(tax.Raw()) : tax.Raw();
  // The rate in ten-thousandths of a percent, then whole percent.
  const __int128 units = t * 100 * 10000 / b;
  // Base 100000 with tax 17999.9999 gives 179999 units; adding 1 makes 180000, so the rate is 18.
  // Base 100 with tax 17.99 gives 179900 units and the rate 17.
  const __int128 whole = (units + 1) / 10000;
  return Variant(Currency::FromInt(static_cast<std::int64_t>(negative ? -whole : whole)));
}

Variant Text(const TAmbQuery& Q, const char* Name) { return Variant(Q.FieldByName(QString::fromLatin1(Name))->AsString()); }

// Keeps the column's own type, so dates and numbers reach the file as such, and passes a null on
// as null. The column must be in the query, as the field is used without a check.
Variant Value(const TAmbQuery& Q, const char* Name) {
  const TField* f = Q.FieldByName(QString::fromLatin1(Name));
  return f->IsNull() ? Variant::Null() : f->Value();
}

void FillRow(TDbf& Dbf, const TAmbQuery& Q, bool FlatAccount) {
  const int row = Dbf.AppendRow();
  // Finds the field by name in the last appended row. Each name passed must be one that
  // DefineFields adds, because the index is used unchecked.
  auto set = [&](const char* Field, const Variant& V) { Dbf.Rows[size_t(row)][size_t(Dbf.FieldIndex(QString::fromLatin1(Field)))] = V; };
  set("ID", Value(Q, "KeyBill"));
  set("NOMDOC", Text(Q, "numreg"));
  set("DATADOC", Value(Q, "datereg"));
  set("NOMSHF", Text(Q, "numreg"));
  set("KOD", Value(Q, "codepay"));
  // The kinds match the sprpay tests in the query's joins: 1 Firm, 2 Flat, 3 Employee. Only the
  // matching alias can hold data, so each case reads its own columns.
  switch (Q.FieldByName(QStringLiteral("sprpay"))->AsInteger()) {
    case 1:
      set("NAME", Text(Q, "FrmName"));
      set("VID", Variant(QStringLiteral("ЮЛ")));
      set("INN", Text(Q, "INN"));
      set("KPP", Text(Q, "KPP"));
      set("RS", Text(Q, "FrmAccount"));
      set("BIK", Text(Q, "mfo"));
      set("ADRES", Text(Q, "address"));
      set("TEL", Text(Q, "Phone"));
      break;
    case 2:
      set("NAME", Text(Q, "FltName"));
      set("VID", Variant(QStringLiteral("ФЛ")));
      // The column is in the result only when Flat has it; reading it regardless would ask for a
      // field that is not there.
      if (FlatAccount) set("LS", Text(Q, "account"));
      set("ADRES", Text(Q, "FltAddress"));
      set("TEL", Text(Q, "FltPhone"));
      set("DOCNOM", Text(Q, "FltPassport"));
      break;
    case 3:
      set("NAME", Text(Q, "EmpName"));
      set("VID", Variant(QStringLiteral("СТ")));
      set("TEL", Text(Q, "EmpPhone"));
      set("DOCNOM", Text(Q, "EmpPassport"));
      break;
    // For another payer kind the record is still written, with its number, dates and sums but no
    // payer details.
    default: break;
  }
  set("DOG", Text(Q, "numdem"));
  set("VIDDOG", Text(Q, "Place"));
  set("SDOG", Value(Q, "datedem"));
  set("FDOG", Value(Q, "CurDate"));
  // The base and tax fields are kept because the rate is worked out from the same two sums. Null
  // sums stay null, which tells an invoice without blocks from one whose blocks add up to 0.
  const TField* base = Q.FieldByName(QStringLiteral("BlcSumbase"));
  const TField* tax = Q.FieldByName(QStringLiteral("BlcSumtax"));
  set("SUM", base->IsNull() ? Variant::Null() : Variant(base->AsCurrency()));
  set("NDS", tax->IsNull() ? Variant::Null() : Variant(tax->AsCurrency()));
  const TField* all = Q.FieldByName(QStringLiteral("BlcSumall"));
  set("ITOG", all->IsNull() ? Variant::Null() : Variant(all->AsCurrency()));
  set("STNDS", TaxRate(*base, *tax));
  set("MES", Value(Q, "pmonth"));
}

}  // namespace

void WriteBillsDbf(const QList<int>& Keys, const QString& FileName, const TTextCodec& CodePage, const QDate& HeaderDate) {
  const QString database = DatabaseName();
  TDbf dbf;
  // Compares the codec object itself, not its name: only the object returned by Win1251() selects
  // the Windows format.
  dbf.WinFormat = &CodePage == &TTextCodec::Win1251();
  dbf.HeaderDate = HeaderDate;
  DefineFields(dbf);
  // With no keys the query is skipped and the file is still written, with its fields and no
  // records.
  if (!Keys.isEmpty()) {
    TAmbQuery q;
    q.SetDatabaseName(database);
    q.SQL().Assign(BuildQuery(Keys, database));
    RunQuery(&q, true);
    // Asked once of the open result, not of the database again, so it agrees with the columns the
    // query really returned.
    const bool flatAccount = q.FindField(QStringLiteral("account")) != nullptr;
    for (q.First(); !q.Eof(); q.Next()) FillRow(dbf, q, flatAccount);
    q.Close();
  }
  dbf.SaveToFile(FileName);
}

bool ExportBillsToDbf(const QString& Keys, const TTextCodec& CodePage) {
  if (Keys.trimmed().isEmpty()) return false;
  const QList<int> keys = ParseKeys(Keys);
  // Text such as ", ," passes the first test but holds no key. Parsing comes before the dialog, so
  // a bad key raises before the user is asked for a file.
  if (keys.isEmpty()) return false;
  const QString defaultDir = TAmbLocalServer::UserDataFolder();
  TAmbIniFile* ini = SettingsStore();
  const QString dir = ini ? ini->ReadString(kSection, kDirKey, defaultDir) : defaultDir;
  QString fileName;
  if (!SelectFileName(fileName, QStringLiteral("Экспорт в DBF"), dir, QStringLiteral("*.dbf"), QStringLiteral("Файлы экспорта|*.dbf"), false))
    return false;
  const QString chosenDir = QDir::cleanPath(QFileInfo(fileName).absolutePath());
  // The folder is stored before the export starts, so it is remembered even if writing fails. Both
  // paths are cleaned so that different spellings of the default folder compare equal.
  if (ini) ini->WriteStringUnlessDefault(kSection, kDirKey, chosenDir, QDir::cleanPath(defaultDir));
  // The old file stays until the new one is whole.
  WriteBillsDbf(keys, fileName, CodePage);
  return true;
}

// The keys become text and are parsed again, so both ways in share one dialog and one export. A
// cancelled dialog shows no message.
void ExportBillsToDbfAndTell(const QList<int>& Keys, const TTextCodec& CodePage) {
  QStringList keys;
  for (const int k : Keys) keys << QString::number(k);
  if (ExportBillsToDbf(keys.join(QLatin1Char(',')), CodePage)) ShowMessage(QStringLiteral("Экспорт произведен"));
}
