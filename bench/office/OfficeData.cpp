/*
 * Builds the office data set: a PostgreSQL database of generated rows, kept as a template that
 * other databases can be copied from. EnsureOfficeTemplate takes an advisory lock, looks for a
 * finished template of the asked scale and otherwise creates the database, applies the schema and
 * has GenerateOffice fill it. GenerateOffice turns the scale into row counts and hands them to one
 * builder per area; a builder only returns SQL texts, which Run executes in list order. Values
 * come from fixed lists and arithmetic on row numbers and Seed, never from a random source.
 * Builders agree on key ranges by repeating the same formulas, and some read tables that earlier
 * ones filled, so formulas and order must change together.
 */
#include "OfficeData.h"
#include "AmbSchema.h"
#include "PgConnection.h"
#include "SqlUtils.h"

#include <QtCore/QStringList>
#include <algorithm>

namespace amb::bench {
namespace {

// The first key of the guard bills less one.
constexpr int kGuardBillBase = 2000000;

// Statement text with its %1… numbers written by the literal writer.
QString Sql(QString Text, std::initializer_list<int> Numbers) {
  // QString::arg replaces every occurrence of the lowest-numbered placeholder still in the text,
  // so the numbers go in by position: the first for %1, the next for %2. For the same reason the
  // SQL modulo sign needs a blank after it: with 12 as the third number, "i % %3 + 1" becomes "i %
  // 12 + 1", while a modulo written as "i %3" would be taken for a placeholder.
  for (int n : Numbers) Text = Text.arg(SqlIntLiteral(n));
  return Text;
}

// A day of the year 2025 for row expression E (concatenated: E holds placeholders of its own).
QString Day(const QString& E) {
  // The remainder keeps any non-negative E inside the year. Callers mostly pass "i * 365 / N", an
  // integer division that spreads N rows evenly: of 1000 rows, row 500 gives 182, which is 2 July,
  // and row 1000 gives 365, which wraps round to 1 January. Callers that pass "(i - 1) * 365 / N"
  // stay at 364 or below, so their last rows do not wrap. With four-byte row numbers the product i
  // * 365 limits N to about 5.8 million before PostgreSQL reports an integer out of range.
  return QStringLiteral("(timestamp '2025-01-01' + ((") + E + QStringLiteral(") % 365) * interval '1 day')");
}

// The other builders never look these rows up; they compute the keys, so the ranges here are a
// contract. Firms are 1 to Firms, employees 1 to 200, streets 90001 to 90300, sources of finance 1
// to 3, and flats 1 to Contracts / 5 with a minimum of one. Guard repeats the flat formula and the
// street range, and narrowing a range here would leave documents pointing at rows that do not
// exist.
QStringList References(const TOfficeSizes& s) {
  // Rows inserted with explicit keys do not move the table's sequence, so setval brings it up to
  // the largest key; without it the next row that takes its key from the sequence would collide
  // with a generated one. GREATEST skips NULL in PostgreSQL, so an empty table gives 1 and not a
  // NULL argument. The same statement closes the filling of many tables in the other builders.
  return {
      Sql(QStringLiteral("INSERT INTO Firm (code, shifr, name, del, Inn, KPP, Account)"
                         " SELECT i, 'F' || i, 'Организация ' || i, 0, (7300000000 + i)::text, '730001001', '40702810' || lpad(i::text, 12, '0')"
                         " FROM generate_series(1, %1) i"),
          {s.Firms}),
      Sql(QStringLiteral("INSERT INTO Flat (keycnt, numcnt, FIO, del) SELECT i, 'P' || i, 'Жилец ' || i, 0 FROM generate_series(1, %1) i"),
          {std::max(1, s.Contracts / 5)}),
      QStringLiteral("INSERT INTO Employee (keyemp, family, Name, del, flggrp) SELECT i, 'Сотрудник', i::text, 0, 0 FROM generate_series(1, 200) i"),
      QStringLiteral("INSERT INTO reference (code, type, shifr, name, del) SELECT 90000 + i, 'улицы', 'S' || i, 'улица ' || i, 0"
                     " FROM generate_series(1, 300) i"),
      QStringLiteral("INSERT INTO BuhSrcFin (Id, shifr, name) VALUES (1,'1','Бюджет 1'), (2,'2','Бюджет 2'), (3,'3','Бюджет 3')"),
      QStringLiteral("INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (1,'P1','1','Касса')"),
      // Codes of the twelve districts' budgets: '0750102' district, purpose, '244'.
      Sql(QStringLiteral("INSERT INTO CBCRef (Id, Shifr, Name, Del)"
                         " SELECT i, '07501' || lpad((i % %2)::text, 2, '0') || lpad(i::text, 10, '0') || '244', 'Код ' || i, 0"
                         " FROM generate_series(1, %1) i"),
          {s.Cbcs, s.Districts}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('cbcref', 'id'), GREATEST(max(Id), 1)) FROM CBCRef"),
  };
}

// The accounts the documents post to, with their parents, then numbered accounts of ten
// sub-accounts each up to the chart's size.
QStringList Chart(const TOfficeSizes& s) {
  // The number of accounts spelled out in the first statement: 7 parents and 18 sub-accounts.
  // Adding an account to either array means changing this number and the 25 in Entries, which
  // works out the same parent count.
  const int named = 25;
  // A numbered parent brings ten sub-accounts, hence eleven rows: 1125 accounts give (1125 - 25) /
  // 11 = 100 parents. The division rounds down, so the chart may fall up to ten rows short of the
  // asked size, and a small size still gets one parent. Numbered paths start at 100, so up to 101
  // parents stay below the named account '201'.
  const int parents = std::max(1, (s.Accounts - named) / 11);
  // In the numbered sub-accounts g / 10 is the parent and g % 10 the digit after the dot, so g =
  // 37 gives '103.7' with the same TypeBalance as its parent '103'. The opening balances are
  // selected from buhplan, so they must come after both inserts; TypeSub = 0 leaves the parents
  // out, and each remaining account gets three rows, one for each BudCode.
  return {
      QStringLiteral(
          "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin)"
          " SELECT 'P1', p, p, 'Счет ' || p, 1, 0, 0, 1 FROM unnest(ARRAY['201','205','302','304','401','501','503']) p"
          " UNION ALL SELECT 'P1', a, split_part(a, '.', 2), 'Субсчет ' || a, 0, 0, 0, CASE WHEN a = '201.24' THEN 2 ELSE 1 END"
          " FROM unnest(ARRAY['201.01','201.04','201.24','205.31','302.11','304.04','304.05','304.14','304.51','304.52',"
          "  '401.10','401.20','501.12','501.13','501.15','503.12','503.13','503.15']) a"),
      Sql(QStringLiteral("INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin)"
                         " SELECT 'P1', (100 + g)::text, (100 + g)::text, 'Счет', 1, g % 3, 0, 1 FROM generate_series(0, %1 - 1) g"
                         " UNION ALL SELECT 'P1', (100 + g / 10)::text || '.' || (g % 10), (g % 10)::text, 'Субсчет', 0, (g / 10) % 3, 0, 1"
                         " FROM generate_series(0, %1 * 10 - 1) g"),
          {parents}),
      QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg)"
                     " SELECT 'P1', Path, '2025-01-01', b, 1, '', '', 1000 + Code, 0 FROM buhplan, generate_series(1, 3) b WHERE TypeSub = 0"),
      QStringLiteral("INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1, 'P1', 'Проводки документа')"),
      QStringLiteral("INSERT INTO buhdoper (hcode, Deb, Cre, Sign, Value, Comm) VALUES (1, 'ДБ', 'КР', '', 0, 'a'),"
                     " (1, '101.1', '102.2', '%', 18, 'b'), (1, '103.3', 'КР', '/', 4, 'c')"),
  };
}

// Cash orders, bank statements with their payment orders, payments and invoices; each
// document's entries are written with the year's entries below.
QStringList Documents(const TOfficeSizes& s, int Seed) {
  // The payment orders that Procurement writes. Its obligations have i % 5 corrections, two on
  // average, so an obligation with its corrections makes three contracts of four orders each,
  // twelve in all. The figure is exact when Procurements is a multiple of five and close to it
  // otherwise.
  const int procOrders = 12 * s.Procurements;
  // Plain orders take the keys 1 to plainOrders, and Procurement starts its own right after them
  // by repeating this formula in its base. If the two expressions drift apart, the key ranges
  // overlap or leave a gap.
  const int plainOrders = std::max(1, s.PayOrders - procOrders);
  // Statements follow the flow of the data: an order must exist before its statement line, a
  // statement line before the received line made from it, and invoice lines and allocations before
  // the UPDATEs that add them up into the bill. Every third payment has SumPay 0 and so gets no
  // row in listpay. Advance documents are dealt to reports in unbroken runs by (i - 1) * reports /
  // documents + 1: with 12000 documents and 3000 reports, documents 1 to 4 belong to report 1 and
  // document 5 to report 2.
  return {
      Sql(QStringLiteral("INSERT INTO KASSORDER (Code, FlgDir, Stat, NumDoc, DateDoc, DateReg, SumDoc, SprKor, CodeKor, KorrName, KorrRep, Osnov,"
                         " Comm, BudCode, SrcFin, RegCode, Place, Shuser, FlgAcc, FondStat)"
                         " SELECT i, i % 2, 0, i, ") + Day(QStringLiteral("i * 365 / %1")) + QStringLiteral(", ") + Day(QStringLiteral("i * 365 / %1")) +
              QStringLiteral(", 1000 + (i * %2) % 977, 1, i % %3 + 1, 'Корреспондент ' || (i % %3), '', 'Основание', '', 1, 1, i % %4 + 1, 'P1', 'kassa', 0, 0"
                             " FROM generate_series(1, %1) i"),
          {s.CashOrders, Seed, s.Firms, s.Districts}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('kassorder', 'code'), GREATEST(max(Code), 1)) FROM KASSORDER"),
      // Payment orders not bound to a procurement, then the bank statement: a day each, one
      // statement line for every order.
      Sql(QStringLiteral("INSERT INTO plp (keyplp, NumDoc, DateReg, RegCode, place, SumDoc, CodePay, CodeRec, CurStat, FlgExec, KBKPay, ImpCode)"
                         " SELECT i, i, ") + Day(QStringLiteral("i * 365 / %1")) +
              QStringLiteral(", i % %3 + 1, 'P1', (i * %2) % 20000 + 0.5, 1, 2 + i % (%4 - 1), 1, 1,"
                             " '07501' || lpad((i % %3)::text, 2, '0') || lpad((i % %5 + 1)::text, 10, '0') || '244', md5('plp' || %2 || '.' || i)::uuid"
                             " FROM generate_series(1, %1) i"),
          {plainOrders, Seed, s.Districts, s.Firms, s.Cbcs}),
      Sql(QStringLiteral("INSERT INTO BANKHORDER (Code, DateReg, SumBeg, SumDeb, SumCre, SumEnd, AccCode)"
                         " SELECT i, timestamp '2025-01-01' + (i - 1) * interval '1 day', 0, 0, 0, 0, 3 FROM generate_series(1, %1) i"),
          {s.StatementDays}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('bankhorder', 'code'), GREATEST(max(Code), 1)) FROM BANKHORDER"),
      Sql(QStringLiteral("INSERT INTO BANKDORDER (code, hcode, DateReg, NumDoc, IsDeb, SumDeb, SumCre, KorrType, KorrCode, Comm, KeyPay, PlpCode, ImpCode)"
                         " SELECT p.keyplp, (p.DateReg::date - DATE '2025-01-01') %% %1 + 1, p.DateReg, (p.NumDoc %% 10000)::text, 1 + p.keyplp %% 2,"
                         "  CASE WHEN p.keyplp %% 2 = 0 THEN p.SumDoc ELSE 0 END, CASE WHEN p.keyplp %% 2 = 1 THEN p.SumDoc ELSE 0 END,"
                         "  1, p.CodeRec, 'Документ ' || p.keyplp, p.keyplp, p.keyplp, p.ImpCode FROM plp p")
              .replace(QStringLiteral("%%"), QStringLiteral("%")),
          {s.StatementDays}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('bankdorder', 'code'), GREATEST(max(code), 1)) FROM BANKDORDER"),
      // The treasury's received days: one a day, the statement lines of the day described.
      Sql(QStringLiteral("INSERT INTO AmbSedHdr (ID, Kind, ImpCode, DateReg, Account, Cnt)"
                         " SELECT i, 0, md5('sed' || i)::uuid, timestamp '2025-01-01' + (i - 1) * interval '1 day', '40101', 0 FROM generate_series(1, %1) i"),
          {s.ReceivedDays}),
      Sql(QStringLiteral("INSERT INTO AmbSedLst (HdrCode, ImpCode, IsDeb, PayCode, RecCode, NUM_PP, DATE_PP, SUM_PP, CNAME_PAY, BS_PAY, BS_RCP, PURPOSE)"
                         " SELECT (d.DateReg::date - DATE '2025-01-01') % %1 + 1, d.ImpCode, 1, 1, d.KorrCode, d.NumDoc, d.DateReg, d.SumDeb + d.SumCre,"
                         "  'Организация', '40702', '40101', 'Оплата ' || d.code FROM BANKDORDER d"),
          {s.ReceivedDays}),
      QStringLiteral("UPDATE AmbSedHdr h SET Cnt = c.n FROM (SELECT HdrCode, count(*) n FROM AmbSedLst GROUP BY HdrCode) c WHERE c.HdrCode = h.ID"),
      // Payments: two allocations in three, to the invoices below.
      Sql(QStringLiteral("INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec,"
                         " SumPrc, SumPay, SumStr, TaxPayRate, TaxPaySum, Place, Reg, CodeType, Comm)"
                         " SELECT i, i, i % 2, 0, i::text, ") + Day(QStringLiteral("i * 365 / %1")) +
              QStringLiteral(", 1, i % %2 + 1, 1, 1, 700, CASE WHEN i % 3 = 0 THEN 0 ELSE 700 END, 0, 0, 0, 'P1', i % %3 + 1, 1, 'Платеж'"
                             " FROM generate_series(1, %1) i"),
          {s.Payments, s.Firms, s.Districts}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('pay', 'keypay'), GREATEST(max(keypay), 1)) FROM pay"),
      Sql(QStringLiteral("INSERT INTO bill (keybill, keygroup, FlgDir, Place, CodeType, NumReg, DateReg, NumTrb, DateTrb, SprPay, CodePay, SprRec, CodeRec,"
                         " SumPrc, SumPay, SumStr, PMonth, PYear, Reg, Comm)"
                         " SELECT i, i, i % 4 / 3, 'P1', 0, i::text, ") + Day(QStringLiteral("(i - 1) * 365 / %1")) + QStringLiteral(", i::text, ") +
              Day(QStringLiteral("(i - 1) * 365 / %1")) +
              QStringLiteral(", 1, i % %2 + 1, 1, (i * 7) % %2 + 1, 0, 0, 0, ((i - 1) * 12 / %1) + 1, 2025, i % %3 + 1, 'Счет ' || i"
                             " FROM generate_series(1, %1) i"),
          {s.Invoices, s.Firms, s.Districts}),
      Sql(QStringLiteral("INSERT INTO listblc (keyBlc, KeyBill, SumAll) SELECT i, (i - 1) % %2 + 1, 200 + (i * %3) % 977 FROM generate_series(1, %1) i"),
          {s.InvoiceLines, s.Invoices, Seed}),
      QStringLiteral("INSERT INTO listtax (keylst, keybill, keyblc, sumall) SELECT keyBlc, KeyBill, keyBlc, SumAll / 6 FROM listblc"),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), GREATEST(max(keylst), 1)) FROM listtax"),
      QStringLiteral("UPDATE bill b SET SumPrc = s.p FROM (SELECT KeyBill, SUM(SumAll) p FROM listblc GROUP BY KeyBill) s WHERE s.KeyBill = b.keybill"),
      Sql(QStringLiteral("INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay)"
                         " SELECT p.keypay, (p.keypay - 1) % %1 + 1, p.keypay, p.DateReg, p.SumPay FROM pay p WHERE p.SumPay <> 0"),
          {s.Invoices}),
      QStringLiteral("UPDATE bill b SET SumPay = s.p FROM (SELECT KeyBill, SUM(SumPay) p FROM listpay GROUP BY KeyBill) s WHERE s.KeyBill = b.keybill"),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('bill', 'keybill'), GREATEST(max(keybill), 1)) FROM bill"),
      // Advance reports of the accountable persons, each holding the documents of its days.
      Sql(QStringLiteral("INSERT INTO RspMission (Id, DateReg, DateRep, CodeEmp, BudCode, SrcFin, Reg, NumReg, CodeType, Comm, Closed)"
                         " SELECT i, ") + Day(QStringLiteral("(i - 1) * 365 / %1")) + QStringLiteral(", ") + Day(QStringLiteral("(i - 1) * 365 / %1 + 5")) +
              QStringLiteral(", i % 200 + 1, i % 3 + 1, 1, i % %2 + 1, i::text, 1, 'Командировка ' || i, CASE WHEN i % 4 = 0 THEN 1 ELSE 0 END"
                             " FROM generate_series(1, %1) i"),
          {s.AdvanceReports, s.Districts}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('rspmission', 'id'), GREATEST(max(Id), 1)) FROM RspMission"),
      Sql(QStringLiteral("INSERT INTO RSPDOC (Code, NumDoc, DateReg, SumDoc, FlgDir, CodeType, CodeEmp, Comm, BudCode, SrcFin, Reg, Place, Shuser, Table_Id, CodeDoc, Acc,"
                         " RspMis) SELECT i, i, ") + Day(QStringLiteral("i * 365 / %1")) +
              QStringLiteral(", 100 + (i * %2) % 5000, i % 2, 1, i % 200 + 1, 'Авансовый отчет ' || i, i % 3 + 1, 1, i % %3 + 1, 'P1', 'rsp', 'rspdoc', i, '208.11',"
                             " (i - 1) * %4 / %1 + 1 FROM generate_series(1, %1) i"),
          {s.AdvanceDocs, Seed, s.Districts, s.AdvanceReports}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('rspdoc', 'code'), GREATEST(max(Code), 1)) FROM RSPDOC"),
  };
}

// The year's entries, day by day: two per cash order (every tenth on the account of another
// source of finance), one per statement line, one per allocated payment and per invoice, and
// the budget's own entries over the codes (the limit pairs) and the numbered accounts.
QStringList Entries(const TOfficeSizes& s, int Seed) {
  // Debit accounts of the budget entries, read together with pairsCre at the same index i % 12 +
  // 1. PostgreSQL arrays count from 1, so entry 16 takes element 5, debit 304.05 against credit
  // 304.04, and entry 18 takes element 7, the same two accounts the other way round. Both arrays
  // must keep twelve elements, since an index past the end yields NULL, and every account in them
  // is among the named ones in Chart.
  const QString pairsDeb = QStringLiteral("(ARRAY['501.15','501.12','503.15','503.12','304.05','304.05','304.04','304.14','401.20','401.20','304.51','304.52'])");
  const QString pairsCre = QStringLiteral("(ARRAY['501.13','501.13','503.13','503.13','304.04','304.14','304.05','304.05','304.51','304.52','401.20','401.20'])");
  // An estimate of the entries that come from documents: two for a cash order, one for a payment
  // order, one for an allocated payment and one for an invoice. Payments - Payments / 3 counts the
  // row numbers not divisible by three, so 10 payments give 7 entries. The payment order part is
  // approximate, because the corrections in Procurement do not always come out at twelve orders.
  // It only steers the split below; the last staging statement counts the real rows.
  const int documents = 2 * s.CashOrders + s.PayOrders + (s.Payments - s.Payments / 3) + s.Invoices;
  // When the documents alone reach or pass the asked number of entries, nothing is left to share
  // out. The budget statement then still writes one row because of its minimum of 1, and the
  // numbered accounts' series ends below its start and writes none, so the total may exceed
  // s.Entries.
  const int rest = std::max(0, s.Entries - documents);
  // Six tenths go to the budget entries and the remainder to the numbered accounts; taking the
  // ledger by subtraction keeps the rounding from losing a row, so 1001 splits into 600 and 401.
  // The ledger figure only spreads the dates of its statement, as the length of that series is
  // computed on the server.
  const int budget = rest * 6 / 10, ledger = rest - budget;
  // Must equal the parent count in Chart, because the ledger entries compute account paths from
  // it. With 100 parents, entry 1234 debits (1234 % 1000) / 10 = 23, that is '123.4', and credits
  // (8638 % 1000) / 10 = 63 with the digit 3702 % 10 = 2, that is '163.2'. A larger value here
  // would post to accounts the chart does not hold.
  const int parents = std::max(1, (s.Accounts - 25) / 11);
  // Its two placeholders are filled here, before the text is joined into the budget statement.
  // There %1 is the number of budget entries and %2 the seed, so placeholders left open would take
  // those numbers in place of the districts and codes. The doubled percent signs are turned into
  // single ones first, and the blank after each keeps it a modulo.
  const QString cbc = QStringLiteral("'07501' || lpad((i %% %1)::text, 2, '0') || lpad((i %% %2 + 1)::text, 10, '0') || '244'")
                          .replace(QStringLiteral("%%"), QStringLiteral("%"))
                          .arg(s.Districts)
                          .arg(s.Cbcs);
  // One list serves twice: with its parentheses as the column list of the inserts, and with the
  // first and last characters cut off as the select list of the final copy. It must therefore
  // begin and end with exactly one parenthesis, and every staging SELECT must give its 21 values
  // in this order.
  const QString cols = QStringLiteral("(Plan_Id, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, Comm, ZhoCode,"
                                      " BudCode, Reg, DebReg, CreReg, Table_Id, Doc_Id, HTable_Id, HDoc_Id)");
  // The entries are gathered in a temporary table and then copied to BUHPROV sorted by date, so
  // the stored rows lie day by day and not source by source. CREATE TABLE AS takes over column
  // names and types but no defaults; the final copy names only the columns in cols, so whatever
  // BUHPROV fills in by itself is given during that copy, after the sort. A temporary table
  // belongs to its session, so all these statements need the same connection.
  const QString staged = QStringLiteral("tmp_office_entries");
  // The numbered accounts' statement has to be the last one that fills the staging table: its
  // series runs to s.Entries less the rows already staged, which evens out the estimates above. A
  // cash order is split into two entries of half its sum, and for every tenth order the first half
  // goes to '201.24', which Chart gives another SrcFin. Invoice entries take only bills with Place
  // 'P1', which leaves out those Procurement has written as 'ZAK'.
  return {
      QStringLiteral("CREATE TEMP TABLE ") + staged + QStringLiteral(" AS SELECT * FROM BUHPROV LIMIT 0"),
      QStringLiteral("INSERT INTO ") + staged + cols +
          QStringLiteral(" SELECT 'P1', k.DateReg, k.DateDoc, k.NumDoc::text, CASE WHEN k.Code % 10 = 0 AND j = 1 THEN '201.24' ELSE '201.04' END,"
                         "  '401.10', '', '', '', '', k.SumDoc / 2, 'Кассовый ордер ' || k.Code, 1, k.BudCode, k.RegCode, k.RegCode, k.RegCode,"
                         "  'korder', k.Code, 'korder', k.Code FROM KASSORDER k, generate_series(1, 2) j"),
      QStringLiteral("INSERT INTO ") + staged + cols +
          QStringLiteral(" SELECT 'P1', d.DateReg, d.DateReg, d.NumDoc, (ARRAY['201.01','401.10','302.11'])[d.code % 3 + 1],"
                         "  (ARRAY['401.10','201.01','201.01'])[d.code % 3 + 1], p.KBKPay, '226', p.KBKPay, '226', d.SumDeb + d.SumCre,"
                         "  'Выписка ' || d.code, 1, d.code % 3 + 1, p.RegCode, p.RegCode, p.RegCode, 'border', d.code, 'border', d.code"
                         " FROM BANKDORDER d JOIN plp p ON p.keyplp = d.PlpCode"),
      QStringLiteral("INSERT INTO ") + staged + cols +
          QStringLiteral(" SELECT 'P1', p.DateReg, p.DateReg, p.NumReg, '201.01', '205.31', '', '', '', '', p.SumPay, 'Платеж ' || p.keypay, 1,"
                         "  p.keypay % 3 + 1, p.Reg, p.Reg, p.Reg, 'pay', p.keypay, 'pay', p.keypay FROM pay p WHERE p.SumPay <> 0"),
      QStringLiteral("INSERT INTO ") + staged + cols +
          QStringLiteral(" SELECT 'P1', b.DateReg, b.DateReg, b.NumReg, '205.31', '401.10', '', '', '', '', b.SumPrc, 'Счет ' || b.keybill, 1,"
                         "  b.keybill % 3 + 1, b.Reg, b.Reg, b.Reg, CASE WHEN b.keybill % 3 = 0 THEN 'listblc' ELSE 'bill' END, b.keybill, 'bill', b.keybill"
                         " FROM bill b WHERE b.Place = 'P1'"),
      Sql(QStringLiteral("INSERT INTO ") + staged + cols + QStringLiteral(" SELECT 'P1', ") + Day(QStringLiteral("i * 365 / %1")) + QStringLiteral(", ") +
              Day(QStringLiteral("i * 365 / %1")) + QStringLiteral(", (i % 5000)::text, ") + pairsDeb + QStringLiteral("[i % 12 + 1], ") + pairsCre +
              QStringLiteral("[i % 12 + 1], ") + cbc + QStringLiteral(", (ARRAY['211','226','310'])[i % 3 + 1], ") + cbc +
              QStringLiteral(", (ARRAY['211','226','310'])[i % 3 + 1], (i * %2) % 1000 + 1, 'Бюджет ' || i, 1, i % 3 + 1, i % %3 + 1, i % %3 + 1, i % %3 + 1,"
                             " 'budget', i, 'budget', i FROM generate_series(1, %1) i"),
          {std::max(1, budget), Seed, s.Districts}),
      // The numbered accounts' entries make up the year's count.
      Sql(QStringLiteral("INSERT INTO ") + staged + cols + QStringLiteral(" SELECT 'P1', ") + Day(QStringLiteral("i * 365 / %1")) + QStringLiteral(", ") +
              Day(QStringLiteral("i * 365 / %1")) +
              QStringLiteral(", (i % 5000)::text, (100 + (i % (%4 * 10)) / 10)::text || '.' || (i % 10), (100 + ((i * 7) % (%4 * 10)) / 10)::text || '.' || ((i * 3) % 10),"
                             " '', '', '', '', (i * %2) % 9973 + 0.0125, 'Проводка ' || i, 1, i % 3 + 1, i % %3 + 1, i % %3 + 1, i % %3 + 1,"
                             " 'buhoper', i / 3, 'buhoper', i / 3 FROM generate_series(1, %5 - (SELECT count(*) FROM ") + staged + QStringLiteral(")) i"),
          {std::max(1, ledger), Seed, s.Districts, parents, s.Entries}),
      QStringLiteral("INSERT INTO BUHPROV ") + cols + QStringLiteral(" SELECT ") + QString(cols).remove(0, 1).chopped(1) + QStringLiteral(" FROM ") + staged +
          QStringLiteral(" ORDER BY DateReg, Table_Id, Doc_Id, Deb"),
      QStringLiteral("DROP TABLE ") + staged,
  };
}

// Guard contracts of legal entities and of flats (every fifth), their state history and lines;
// the guarded objects as a tree of three levels with ten state rows each.
QStringList Guard(const TOfficeSizes& s) {
  // A top-level object brings five rows: itself, three children and one grandchild. With top =
  // 100, object 7 has the children 119, 120 and 121 and the grandchild 407, so the keys fill 1 to
  // 5 * top without gaps. Path holds the ancestors' keys, each padded to eight characters, which
  // makes 16 characters for a grandchild; the children's keys are recomputed in that statement and
  // must follow the same formula.
  const int top = std::max(1, s.Objects / 5);
  // The same expression as the number of flats in References. Contracts with a number divisible by
  // five belong to flats and choose one by i % flats + 1, so a larger value here would point past
  // the last flat.
  const int flats = std::max(1, s.Contracts / 5);
  // State rows for each object, rounded down but at least one. The division relies on OfficeSizes
  // keeping Objects at five or more. With ten states the Oper values run 0, 2, 1, 2, 1 and so on,
  // and for objects divisible by seven the last one is 3; with a single state the first CASE
  // branch wins and gives 0 even for those.
  const int states = std::max(1, s.ObjectStates / s.Objects);
  return {
      QStringLiteral("INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES (1, 'ЮЛ', 'Объекты', 1, 0), (2, 'ФЛ', 'Квартиры', 2, 0)"),
      Sql(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, BegDate, InspectCode, CorSpr, CorCode, CurStat, HstCode, LstSum, TaxSum, TaxRate)"
                         " SELECT i, CASE WHEN i % 5 = 0 THEN 2 ELSE 1 END, CASE WHEN i % 5 = 0 THEN 2 ELSE 1 END, i::text, DATE '2024-01-01' + i % 700,"
                         "  i % 20 + 1, CASE WHEN i % 5 = 0 THEN 2 ELSE 1 END, CASE WHEN i % 5 = 0 THEN i % %3 + 1 ELSE i % %2 + 1 END,"
                         "  CASE WHEN i % 3 = 0 THEN 0 WHEN i % 17 = 0 THEN 48 ELSE 16 END, CASE WHEN i % 3 = 0 THEN 0 ELSE i END, 4000, 800, 20"
                         " FROM generate_series(1, %1) i"),
          {s.Contracts, s.Firms, flats}),
      QStringLiteral("INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, SqnLstSum, oper, TaxSum, TaxRate)"
                     " SELECT AgrKey, AgrKey, BegDate, CurStat, LstSum, CASE WHEN CurStat = 48 THEN 3 ELSE 0 END, 800, 20 FROM AgrHdr WHERE HstCode <> 0"),
      QStringLiteral("INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, ObjName, CurStat) SELECT AgrKey, AgrKey, Kind, 'Объект ' || AgrKey, 'Объект ' || AgrKey, CurStat FROM AgrHdr"),
      QStringLiteral("INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat, LstSum, Phone)"
                     " SELECT AgrKey, AgrKey, 0, CurStat, LstSum, '2' || AgrKey FROM AgrHdr"
                     " UNION ALL SELECT AgrKey, AgrKey, HstCode, CurStat, LstSum, '2' || AgrKey FROM AgrHdr WHERE HstCode <> 0"),
      QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum)"
                     " SELECT h.AgrKey * 4 + n, 0, h.AgrKey, h.AgrKey, n, h.CurStat, 1000 FROM AgrHdr h, generate_series(0, 3) n WHERE h.HstCode = 0"
                     " UNION ALL SELECT h.AgrKey * 4 + n, CASE WHEN n < 2 THEN 0 ELSE h.HstCode END, h.AgrKey, h.AgrKey, n, h.CurStat, 1000"
                     " FROM AgrHdr h, generate_series(0, 3) n WHERE h.HstCode <> 0"),
      // Top-level object t: a flat every fifth; children top+3t-2..top+3t; the first child's own
      // child 4top+t.
      Sql(QStringLiteral("INSERT INTO EngObj (ObjKey, Kind, Path, Name, OwnCode, StrCode, BldNum, AprNum, BegDate, FlgRoom)"
                         " SELECT t, CASE WHEN t % 5 = 0 THEN 2 ELSE 1 END, '', 'Объект ' || t, t % %2 + 1, 90001 + t % 300, (t % 90)::text,"
                         "  '', DATE '2020-01-01' + t % 1500, 1 FROM generate_series(1, %1) t"),
          {top, s.Firms}),
      Sql(QStringLiteral("INSERT INTO EngObj (ObjKey, Kind, Path, Name, OwnCode, StrCode, BldNum, BegDate, FlgRoom)"
                         " SELECT %1 + 3 * t - 2 + n, CASE WHEN t % 5 = 0 THEN 2 ELSE 1 END, lpad(t::text, 8), 'Помещение ' || t || '.' || n,"
                         "  t % %2 + 1, 90001 + t % 300, (t % 90)::text, DATE '2020-01-01' + t % 1500, 2"
                         " FROM generate_series(1, %1) t, generate_series(0, 2) n"),
          {top, s.Firms}),
      Sql(QStringLiteral("INSERT INTO EngObj (ObjKey, Kind, Path, Name, OwnCode, StrCode, BegDate, FlgRoom)"
                         " SELECT 4 * %1 + t, CASE WHEN t % 5 = 0 THEN 2 ELSE 1 END, lpad(t::text, 8) || lpad((%1 + 3 * t - 2)::text, 8),"
                         "  'Комната ' || t, t % %2 + 1, 90001 + t % 300, DATE '2020-01-01' + t % 1500, 2 FROM generate_series(1, %1) t"),
          {top, s.Firms}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('engobj','objkey'), GREATEST(max(ObjKey), 1)) FROM EngObj"),
      // State rows of an object: taken, then suspended and resumed in turn; every seventh removed last.
      Sql(QStringLiteral("INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper)"
                         " SELECT o.ObjKey, 0, DATE '2020-01-01' + n * 60, CASE WHEN n = 0 THEN 0 WHEN n = %1 - 1 AND o.ObjKey % 7 = 0 THEN 3"
                         "  WHEN n % 2 = 1 THEN 2 ELSE 1 END FROM EngObj o, generate_series(0, %1 - 1) n"),
          {states}),
      QStringLiteral("INSERT INTO EngObjHst (HstKey, GrpCode, AgrCode, ObjCode, HstDate, Wgh) SELECT ObjKey, ObjKey, 0, ObjKey, DATE '2021-01-01', 1.5 FROM EngObj"),
      QStringLiteral("INSERT INTO EngObjApr (ObjCode, HstCode, GrpCode, FlgGrp, NomCode, Qnt, Wgh)"
                     " SELECT ObjKey, CASE WHEN ObjKey % 3 = 0 THEN 0 ELSE ObjKey END, 0, 1, 1, 1, 1.5 FROM EngObj"),
      Sql(QStringLiteral("INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) SELECT AgrKey, 0, AgrKey FROM AgrHdr WHERE AgrKey <= %1"), {top}),
      // The monthly bills of the year: bill i is month (i - 1) / contracts + 1 of contract
      // (i - 1) % contracts + 1, billed to its legal entity ("guard") or flat ("flat"); two in three
      // paid. Their keys stand above every benchmark's own bills.
      Sql(QStringLiteral("INSERT INTO bill (keybill, keygroup, FlgDir, Place, CodeType, NumReg, DateReg, NumTrb, DateTrb, NumDem, DateDem, KeyCnt, SprPay,"
                         " CodePay, SumPrc, SumPay, SumStr, PMonth, PYear, Reg, Comm)"
                         " SELECT %3 + i, %3 + i, 0, CASE WHEN h.Kind = 2 THEN 'flat' ELSE 'guard' END, 0, i::text, b.d, i::text, b.d, h.AgrNum, b.d, h.AgrKey,"
                         "  h.CorSpr, h.CorCode, h.LstSum, CASE WHEN i % 3 = 0 THEN 0 ELSE h.LstSum END, 0, b.m, 2025, h.AgrKey % %4 + 1, 'Счет за охрану'"
                         " FROM (SELECT i, (i - 1) / %2 + 1 m, (i - 1) % %2 + 1 agr, timestamp '2025-01-01' + ((i - 1) / %2) * interval '1 month' d"
                         "  FROM generate_series(1, %1) i) b JOIN AgrHdr h ON h.AgrKey = b.agr"),
          {std::min(s.GuardBills, 12 * s.Contracts), s.Contracts, kGuardBillBase, s.Districts}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('bill', 'keybill'), GREATEST(max(keybill), 1)) FROM bill"),
  };
}

// Fixed-asset cards of the districts, each with a year of monthly depreciation snapshots at its
// own norm, the card carrying the year's sum.
QStringList Assets(const TOfficeSizes& s, int Seed) {
  // Cost * norm / 1200 is a month's share of a yearly percentage: a cost of 12000 at norm 10 gives
  // 100 a month. The monthly sum is rounded before it is multiplied by the month number, so the
  // running Loss is always a whole multiple of LastSum, here 1200 in December. Cards start with
  // Loss 0, and the UPDATE copies the December snapshot back, so it has to follow the snapshots.
  return {
      Sql(QStringLiteral("INSERT INTO MFCard (OfcKey, OfcNum, InvNum, Name, BegDate, AmrMY, LastMY, ActMY, Oftype, Account, AccLoss, AmrNormCur, Cost, Loss,"
                         " LastMon, LastSum, LastNorm, FlgRace, FlgNoCalc, FlgExit, SbdCode, EmpCode, Place, Plan_Id, Reg, BudCode)"
                         " SELECT i, i, 'И' || i, 'Основное средство ' || i, timestamp '2024-12-10', timestamp '2025-01-01', timestamp '2025-12-01',"
                         "  timestamp '2024-12-01', 1, '101.' || (i % 10), '104.' || (i % 10), 5 + i % 20, 12000 + (i * %2) % 977 * 120, 0, 1, 0, 5 + i % 20,"
                         "  0, 0, 0, 1 + i % 50, 1 + i % 200, '04', 'P1', i % %3 + 1, i % 3 + 1 FROM generate_series(1, %1) i"),
          {s.AssetCards, Seed, s.Districts}),
      QStringLiteral("INSERT INTO MFLoss (OfcCode, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AmrNormCur, Cost, Loss, FlgNoCalc,"
                     " LastMY, LastMon, LastSum, FlgRace, FlgExit, LastNorm, Place, CalcMY)"
                     " SELECT c.OfcKey, c.OfcNum, c.Name, c.Oftype, c.InvNum, c.SbdCode, c.EmpCode, c.Account, c.AccLoss, c.AmrNormCur, c.Cost,"
                     "  ROUND(c.Cost * c.AmrNormCur::numeric / 1200, 2) * m, 0, timestamp '2025-01-01' + (m - 1) * interval '1 month', 1,"
                     "  ROUND(c.Cost * c.AmrNormCur::numeric / 1200, 2), 0, 0, c.AmrNormCur, c.Place, timestamp '2025-01-01' + (m - 1) * interval '1 month'"
                     " FROM MFCard c, generate_series(1, 12) m"),
      QStringLiteral("UPDATE MFCard c SET Loss = l.Loss, LastSum = l.LastSum FROM MFLoss l WHERE l.OfcCode = c.OfcKey AND l.CalcMY = '2025-12-01'"),
  };
}

// Procurements: obligation i with (i % 5) corrections, each correcting the previous one; four
// payment orders an obligation (two paid under the code, one with another COSGU, one not
// executed); three lines, one agreement and one bill each.
QStringList Procurement(const TOfficeSizes& s) {
  // Doubled, n is also the key step between corrections: correction k of obligation i has the key
  // 2n * k + i. With n = 100, obligation 7 has two corrections, 207 pointing back to 7 and 407
  // pointing back to 207. As i never exceeds n, the remainder by 2n gives i back for every
  // contract, and the payment orders use that to find the same final digit of the code as ZakHdr
  // has.
  const int n = s.Procurements;
  // The first free key after the plain payment orders; the expression inside has to stay equal to
  // plainOrders in Documents. The orders are then numbered without gaps from here by row_number,
  // in contract order.
  const int base = std::max(1, s.PayOrders - 12 * n) + 1;  // keys after the plain payment orders
  // The plp statement reads AmbContract, so it must follow both contract inserts; otherwise the
  // obligations or their corrections would get no orders. The four orders of a contract differ on
  // purpose: the first keeps '221' in Cosgu, the second has it at the end of BCCFix with Cosgu
  // NULL, the third has '226', and the fourth has FlgExec 0. Bills are numbered from Invoices + 1,
  // above the invoices that Documents adds later, and TblToTbl repeats that formula for its links.
  return {
      Sql(QStringLiteral("INSERT INTO ZakHdr (Id, NumReg, DateReg, Cbc, COSGU, Cost, Reg)"
                         " SELECT i, i, timestamp '2025-01-01' + (i % 365) * interval '1 day', '0750702000000000' || (i % 10), '221', 1000 + i, i % %2 + 1"
                         " FROM generate_series(1, %1) i"),
          {n, s.Districts}),
      Sql(QStringLiteral("INSERT INTO AmbContract (KeyCnt, NumCnt, IsBO, IsLong, BOCode) SELECT i, 'C' || i, 1, 0, 0 FROM generate_series(1, %1) i"), {n}),
      Sql(QStringLiteral("INSERT INTO AmbContract (KeyCnt, NumCnt, IsBO, IsLong, BOCode)"
                         " SELECT %2 * k + i, 'C' || i || '/' || k, 1, 1, CASE WHEN k = 1 THEN i ELSE %2 * (k - 1) + i END"
                         " FROM generate_series(1, %1) i, generate_series(1, 4) k WHERE k <= i % 5"),
          {n, 2 * n}),
      Sql(QStringLiteral("INSERT INTO ZakByCont (ZakCode, CntCode) SELECT i, i FROM generate_series(1, %1) i"), {n}),
      Sql(QStringLiteral("INSERT INTO plp (keyplp, NumDoc, CntCode, FlgExec, BCCFix, Cosgu, SumDoc, DateReg, CurStat, place)"
                         " SELECT %1 + row_number() OVER (ORDER BY a.KeyCnt, n) - 1, a.KeyCnt, a.KeyCnt, CASE WHEN n = 4 THEN 0 ELSE 1 END,"
                         "  '0750702000000000' || (a.KeyCnt % %2 % 10) || CASE WHEN n = 2 THEN '221' ELSE '' END,"
                         "  CASE n WHEN 1 THEN '221' WHEN 3 THEN '226' WHEN 4 THEN '221' ELSE NULL END, 10 * n, timestamp '2025-02-01', 1, 'P1'"
                         " FROM AmbContract a, generate_series(1, 4) n"),
          {base, 2 * n}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('plp', 'keyplp'), GREATEST(max(keyplp), 1)) FROM plp"),
      Sql(QStringLiteral("INSERT INTO ZakLst (Id, HdrCode, HdrKind, SumAll) SELECT 3 * i + n, i, 1, 100 FROM generate_series(1, %1) i, generate_series(0, 2) n"), {n}),
      Sql(QStringLiteral("INSERT INTO ZakDopHdr (Id, ZakCode, SumAll) SELECT i, i, 50 FROM generate_series(1, %1) i"), {n}),
      Sql(QStringLiteral("INSERT INTO bill (keybill, FlgDir, SumPay, Place) SELECT %2 + i, 1, 70, 'ZAK' FROM generate_series(1, %1) i"), {n, s.Invoices}),
      Sql(QStringLiteral("INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId) SELECT 'zakhdr', i, 'bill', %2 + i FROM generate_series(1, %1) i"), {n, s.Invoices}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('bill', 'keybill'), GREATEST(max(keybill), 1)) FROM bill"),
  };
}

// Stock: cards of nomenclature items on the numbered accounts, documents over the year, four
// lines a document, each receiving onto a card.
QStringList Stock(const TOfficeSizes& s, int Seed) {
  // Lines copy item, account and price from the card they join, and the two UPDATEs then add the
  // lines up into documents and cards, so these totals agree with the lines by construction and
  // must stay last. Cards are chosen by (i * 7) % cards + 1; a card count divisible by seven would
  // bring receipts to only one card in seven, the others keeping zero. Card accounts run from
  // '100.0' to '109.9', which needs at least ten numbered parents in Chart.
  return {
      // One card file and one receipt type of the workplace, sent by a legal entity.
      QStringLiteral("INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'Материалы', 1)"),
      QStringLiteral("INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst, costsrc, costdst, acclstsrc, acclstdst,"
                     " defaccs, defaccd, DefOper, sprsrc, rspsrc, sklsrc) VALUES (1, 'Приходная накладная', 0, 1, 1, 1, 0, 1, 0, 1, '302.34', '105.36', 1, 1, 0, 0)"),
      QStringLiteral("INSERT INTO storplace (Place, Type, CodeDef) VALUES ('P1', 1, 1), ('P1', 2, 1)"),
      Sql(QStringLiteral("INSERT INTO storcard (KeyCard, DefCode, Place, Account, NomCode, EdPac, Cost, CntPac, Cnt, CurSum, BudCode, Plan_Id, Reg, InvNum)"
                         " SELECT i, 1, 'P1', (100 + i % 10)::text || '.' || (i % 10), i, 1, 10 + (i * %2) % 990, 0, 0, 0, i % 3 + 1, 'P1', i % %3 + 1, 'И' || i"
                         " FROM generate_series(1, %1) i"),
          {s.StockCards, Seed, s.Districts}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('storcard', 'keycard'), GREATEST(max(KeyCard), 1)) FROM storcard"),
      Sql(QStringLiteral("INSERT INTO stordoc (KeyDoc, DefCode, Place, Shuser, Reg, Plan_Id, NumReg, DateReg, CodeSrc, SprSrc, BudCode, Comm)"
                         " SELECT i, 1, 'P1', 'stor', i % %2 + 1, 'P1', i::text, ") + Day(QStringLiteral("i * 365 / %1")) +
              QStringLiteral(", i % %3 + 1, 1, i % 3 + 1, 'Приход ' || i FROM generate_series(1, %1) i"),
          {s.StockDocs, s.Districts, s.Firms}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('stordoc', 'keydoc'), GREATEST(max(KeyDoc), 1)) FROM stordoc"),
      Sql(QStringLiteral("INSERT INTO storlsn (KeyLsn, DocCode, DefCode, BudCode, Reg, NomDst, CardDst, AccDst, EdpDst, CntPac, Cnt, CostDst, SumDst)"
                         " SELECT i, (i - 1) % %2 + 1, 1, i % 3 + 1, i % %4 + 1, c.NomCode, c.KeyCard, c.Account, 1, 1 + i % 9, 1 + i % 9, c.Cost, c.Cost * (1 + i % 9)"
                         " FROM generate_series(1, %1) i JOIN storcard c ON c.KeyCard = (i * 7) % %3 + 1"),
          {s.StockLines, s.StockDocs, s.StockCards, s.Districts}),
      QStringLiteral("SELECT setval(pg_get_serial_sequence('storlsn', 'keylsn'), GREATEST(max(KeyLsn), 1)) FROM storlsn"),
      QStringLiteral("UPDATE stordoc d SET SumDst = l.s, SumAll = l.s FROM (SELECT DocCode, SUM(SumDst) s FROM storlsn GROUP BY DocCode) l WHERE l.DocCode = d.KeyDoc"),
      QStringLiteral("UPDATE storcard c SET Cnt = l.n, CntPac = l.n, CurSum = l.s FROM (SELECT CardDst, SUM(Cnt) n, SUM(SumDst) s FROM storlsn GROUP BY CardDst) l"
                     " WHERE l.CardDst = c.KeyCard"),
  };
}

// Executes the texts one by one on a single connection, so a statement sees the rows of those
// before it and the temporary table of Entries stays within reach. No transaction is opened here:
// when a statement throws, the rest are skipped and nothing here takes back the work already done.
void Run(amb::pg::PgConnection& Db, const QStringList& Statements) {
  for (const QString& s : Statements) Db.Exec(s);
}

}  // namespace

// The numeric value of the scale is the divisor, so the enumerators must never be zero. The
// division rounds down with a floor of one: by a divisor of 10, 25 becomes 2 and 7 becomes 1. The
// floor matters because the generated SQL divides by many of these counts.
int ScaledCount(int Full, TOfficeScale Scale) { return std::max(1, Full / int(Scale)); }

// Starts from the full sizes that TOfficeSizes holds by default and shrinks them. The lower limits
// are applied after the scaling, or the scaling would undo them. The one for Firms also protects a
// division: payment orders choose their recipient by i % (Firms - 1), which would fail on the
// server with a single firm.
TOfficeSizes OfficeSizes(TOfficeScale Scale) {
  TOfficeSizes s;
  // The loop overwrites the listed fields through their addresses. Accounts, Districts,
  // StatementDays and ReceivedDays are not listed, so they keep their full value at every scale. A
  // size added to the structure is scaled only once it is added here as well.
  for (int* n : {&s.Firms, &s.Cbcs, &s.Entries, &s.PayOrders, &s.CashOrders, &s.Invoices, &s.InvoiceLines, &s.Payments, &s.Contracts,
                 &s.Objects, &s.ObjectStates, &s.GuardBills, &s.AssetCards, &s.StockDocs, &s.StockLines, &s.StockCards, &s.Procurements,
                 &s.AdvanceDocs, &s.AdvanceReports})
    *n = ScaledCount(*n, Scale);
  // The smallest scale keeps a few of each so that every list has rows.
  s.Firms = std::max(s.Firms, 20);
  // Five objects are one complete tree in Guard: a top-level object, its three children and one
  // grandchild. ObjectStates is not raised along with it, so at a small scale an object may be
  // left with a single state row.
  s.Objects = std::max(s.Objects, 5);
  return s;
}

// The comparison is exact and case-sensitive. An unset variable reads as an empty value and, like
// any unknown word such as "Tenth", selects the full size.
TOfficeScale OfficeScaleFromEnvironment() {
  const QByteArray v = qgetenv("AMB_BENCH_SCALE");
  if (v == "tenth") return TOfficeScale::Tenth;
  if (v == "smallest") return TOfficeScale::Smallest;
  return TOfficeScale::Full;
}

// Each scale has a database name of its own, so templates of different scales can exist side by
// side on one server. The name does not carry the seed, so a template made with another seed would
// be taken for the same one.
QString OfficeTemplateName(TOfficeScale Scale) {
  switch (Scale) {
    case TOfficeScale::Tenth: return QStringLiteral("amb_office_tenth");
    case TOfficeScale::Smallest: return QStringLiteral("amb_office_smallest");
    case TOfficeScale::Full: break;
  }
  return QStringLiteral("amb_office");
}

// Expects a database with the schema applied and these tables empty, because most rows are
// inserted with fixed keys and a second run would repeat them. It must not be called inside an
// open transaction, since VACUUM refuses to run in one.
void GenerateOffice(amb::pg::PgConnection& Db, TOfficeScale Scale, int Seed) {
  const TOfficeSizes s = OfficeSizes(Scale);
  // Committed at once, so that the VACUUM below may mark the pages all-visible, as in a
  // database whose rows are older than its last vacuum.
  Db.Exec(QStringLiteral("SET synchronous_commit = on"));
  Run(Db, References(s));
  Run(Db, Chart(s));
  // Has to come before Documents, although its keys lie above the ones used there. The bank
  // statement lines are made from the whole plp table, so the procurement orders get a line, and
  // later an entry, only if they are already present.
  Run(Db, Procurement(s));
  Run(Db, Documents(s, Seed));
  // Reads the cash orders, bank lines, payment orders, payments and bills, so it follows
  // Documents. Earlier it would find no documents and would fill the asked number with entries of
  // the numbered accounts.
  Run(Db, Entries(s, Seed));
  Run(Db, Guard(s));
  // Stock and Assets read back only tables they fill themselves, so no generated row of the
  // earlier builders feeds into them.
  Run(Db, Stock(s, Seed));
  Run(Db, Assets(s, Seed));
  // Also gathers the planner's statistics. A database created from the template is a copy of its
  // stored data, so it starts with these statistics and the all-visible marks and needs no vacuum
  // of its own.
  Db.Exec(QStringLiteral("VACUUM ANALYZE"));
}

// Returns the name of a template that is ready to be copied, making it first if needed. Admin must
// be connected to some other database, as PostgreSQL cannot drop the one a session is using.
// Advisory locks are local to a database, so programs keep out of each other's way only when their
// Admin connections are to the same one.
QString EnsureOfficeTemplate(amb::pg::PgConnection& Admin, const std::function<QString(const QString&)>& DbConnInfo, TOfficeScale Scale) {
  const QString name = OfficeTemplateName(Scale);
  // One maker at a time across the benchmark programs of a run.
  Admin.Exec(QStringLiteral("SELECT pg_advisory_lock(7601)"));
  try {
    // The template mark doubles as the sign of a finished build. No row means the database does
    // not exist, "false" means a build stopped before its end, and "true" means it can be used as
    // it is. Only the mark is looked at, so after a change of schema, sizes or statements an
    // existing template is still reused until it is removed.
    const QString done = Admin.Scalar(QStringLiteral("SELECT datistemplate::text FROM pg_database WHERE datname = $1"), {name});
    if (done != QLatin1String("true")) {
      // Clears away an unfinished build. FORCE ends sessions still connected to it, which would
      // otherwise make the drop fail. Database names cannot be passed as parameters in such
      // commands, hence the quoted identifier.
      if (!done.isNull()) Admin.Exec(QStringLiteral("DROP DATABASE ") + Admin.QuoteIdent(name) + QStringLiteral(" WITH (FORCE)"));
      // PostgreSQL lets a new database differ in encoding and locale from its source only when
      // that source is template0, so the template has to be named explicitly here.
      Admin.Exec(QStringLiteral("CREATE DATABASE ") + Admin.QuoteIdent(name) +
                 QStringLiteral(" ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU' LOCALE 'C.UTF-8' TEMPLATE template0"));
      {
        // The connection lives only inside this block, so it is gone before the database is
        // marked. CREATE DATABASE refuses to copy a source that another session is connected to.
        amb::pg::PgConnection db(DbConnInfo(name));
        AmbSchema::Apply(db);
        GenerateOffice(db, Scale);
      }
      // Must remain the last step, since the mark tells later runs that all rows are in place; a
      // failure before it leaves "false" and the next call builds anew. Refusing connections keeps
      // stray sessions from blocking the copying. To remove the template by hand, its mark must
      // first be taken off, because PostgreSQL does not drop a marked database.
      Admin.Exec(QStringLiteral("ALTER DATABASE ") + Admin.QuoteIdent(name) + QStringLiteral(" WITH IS_TEMPLATE true ALLOW_CONNECTIONS false"));
    }
  } catch (...) {
    // A session-level advisory lock outlives a failed statement and is held until it is released
    // or the session ends. Without this line other programs would wait for as long as Admin stays
    // connected.
    Admin.Exec(QStringLiteral("SELECT pg_advisory_unlock(7601)"));
    throw;
  }
  // Released only after the mark is set, so a program that waited for the lock then reads "true"
  // and skips the build.
  Admin.Exec(QStringLiteral("SELECT pg_advisory_unlock(7601)"));
  return name;
}

}  // namespace amb::bench
