/*
 * Proposes how the remainder of a bank statement line is to be assigned to a branch. A branch code
 * read from the purpose of payment goes into the query as the line's region, with 0 for none. The
 * query then looks for agreements with the payer's INN and account, compares sums and regions, and
 * reduces the outcome to one result code, for which a note can be fetched. Nothing here runs the
 * query; the caller gets its text as a list of lines.
 */
#include "AutoPay.h"

#include <QtCore/QStringList>

// Zero has to stay outside these ranges, because the parser and the query both use it for "no
// branch".
bool IsClrBranchCode(int Code) { return (Code >= 1 && Code <= 11) || Code == 20 || (Code >= 100 && Code <= 123); }

// Markers are tried in list order, not by their place in the text, and only the first one found is
// followed. "ЦОУ № 105, дог. 7" gives 105: the digits start after "№" and end at the comma. "ЦОУ
// 12" gives 0, as 12 is no branch code.
int ParseCouCode(const QString& Text) {
  const QString text = Text.toLower();
  // Payers type the marker with Latin o and y or a zero as often as in Cyrillic.
  static const QStringList markers = {QString::fromUtf8("цоу"), QString::fromUtf8("цoy"), QString::fromUtf8("цоy"),
                                      QString::fromUtf8("цoу"), QString::fromUtf8("ц0у"), QString::fromUtf8("ц0y")};
  QString candidate;
  bool found = false;
  for (const QString& m : markers) {
    const int at = int(text.indexOf(m));
    if (at >= 0) {
      candidate = text.mid(at + 3);
      found = true;
      break;
    }
  }
  if (!found) {
    for (const QString& m : {QString::fromUtf8("филиал"), QString::fromUtf8("филиaл")}) {
      const int at = int(text.indexOf(m));
      if (at >= 0) {
        // The marker has six letters and the seventh position skips the character after it, be it
        // a space or a case ending: "филиал №20" leaves "№20".
        candidate = text.mid(at + 7);
        found = true;
        break;
      }
    }
  }
  if (!found) return 0;
  candidate = candidate.trimmed();
  int i = 0;
  while (i < candidate.size() && !candidate.at(i).isDigit()) ++i;
  int code = 0;
  // Nine digits make at most 999999999, which fits an int; a tenth could overflow it.
  int digits = 0;
  for (; i < candidate.size() && candidate.at(i) >= QLatin1Char('0') && candidate.at(i) <= QLatin1Char('9') && digits < 9; ++i, ++digits)
    code = code * 10 + (candidate.at(i).unicode() - '0');
  return IsClrBranchCode(code) ? code : 0;
}

QString AutoPayResName(int Res) {
  // Results -1 and 6 of the query have no case of their own and get the default note.
  switch (Res) {
    case 0: return QString::fromUtf8("Найдено подразделение");
    case 1: return QString::fromUtf8("Найден перечень");
    case 2: return QString::fromUtf8("В найденном перечне(ях) не совпадает сумма");
    case 4: return QString::fromUtf8("В найденных(ом) перечне не совпадает сумма и район");
    case 5: return QString::fromUtf8("Найдено перечней более одного");
    default: return QString::fromUtf8("Совпадений не найдено");
  }
}

QStringList AutoPayProposalSql(const QList<int>& Codes, const QList<int>& Regions, bool ClrOnly) {
  QStringList values;
  for (int i = 0; i < Codes.size(); ++i)
    values << QStringLiteral("(%1,%2)").arg(Codes.at(i)).arg(i < Regions.size() ? Regions.at(i) : 0);
  // VALUES needs at least one row; a NULL code joins no statement line, so an empty Codes gives a
  // valid query without rows.
  if (values.isEmpty()) values << QStringLiteral("(NULL::int,0)");
  // The lines as a literal list too, so the server reaches them by key rather than by a scan.
  QStringList keys;
  for (int c : Codes) keys << QString::number(c);
  const QString byKey = keys.isEmpty() ? QString() : QStringLiteral(" AND d.code IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
  // A line of 1000 with 400 in undeleted payments has SumDoc 600. Without a region, a single
  // agreement with a history row of 600 gives Res 1; otherwise its latest row gives 2. A given
  // region starts from 0 and becomes 4 when the agreement's region differs. Several agreements in
  // several regions give 5 when no region is given. Codes 0, 1, 2 and 4 propose the whole 600 and
  // leave SumOst 0. ClrOnly empties h, so no agreement is found.
  return {
      QStringLiteral("WITH b AS (SELECT d.code AS Code, v.Region, CASE WHEN d.IsDeb=1 THEN COALESCE(d.SumDeb,0) ELSE COALESCE(d.SumCre,0) END AS SumBnk,"),
      QStringLiteral("  CASE WHEN d.IsDeb=1 THEN COALESCE(d.SumDeb,0) ELSE COALESCE(d.SumCre,0) END"),
      QStringLiteral("   - COALESCE((SELECT SUM(c.SumAll) FROM ClrPay c WHERE c.BnkCode=d.code AND COALESCE(c.Del,0)=0),0) AS SumDoc,"),
      QStringLiteral("  COALESCE(d.C_INN,'') AS INN, COALESCE(d.C_Account,'') AS Account, d.C_NAME AS Name, d.NumDoc, d.DateReg"),
      QStringLiteral(" FROM (VALUES ") + values.join(QLatin1Char(',')) + QStringLiteral(") v(Code, Region) JOIN BANKDORDER d ON d.code=v.Code") + byKey + QStringLiteral("),"),
      QStringLiteral("h AS (SELECT b.Code, g.AgrCode, g.RegionCode, g.HstCode, g.SqnLstSum, g.SgnDate, g.Name FROM b"),
      QStringLiteral("  JOIN ClrAgrHst g ON COALESCE(g.INN,'')=b.INN AND COALESCE(g.Account,'')=b.Account WHERE ") +
          (ClrOnly ? QStringLiteral("false") : QStringLiteral("true")) + QStringLiteral("),"),
      QStringLiteral("c AS (SELECT Code, count(DISTINCT AgrCode) AS AgrCnt, count(DISTINCT RegionCode) AS AgrRegCnt,"),
      QStringLiteral("  CASE WHEN count(DISTINCT AgrCode)=1 THEN min(AgrCode) WHEN count(DISTINCT RegionCode)=1 THEN max(AgrCode) END AS AgrCode"),
      QStringLiteral("  FROM h GROUP BY Code),"),
      // A history row of the single agreement whose list sum is the remainder.
      QStringLiteral("s AS (SELECT DISTINCT ON (h.Code) h.* FROM h JOIN c ON c.Code=h.Code AND c.AgrCnt=1 AND c.AgrCode=h.AgrCode"),
      QStringLiteral("  JOIN b ON b.Code=h.Code WHERE h.SqnLstSum=b.SumDoc ORDER BY h.Code, h.HstCode DESC),"),
      // The agreement's latest history row: latest signing date, then the highest history code.
      QStringLiteral("l AS (SELECT DISTINCT ON (h.Code) h.* FROM h JOIN c ON c.Code=h.Code AND c.AgrCode=h.AgrCode AND (c.AgrCnt=1 OR c.AgrRegCnt=1)"),
      QStringLiteral("  ORDER BY h.Code, h.SgnDate DESC NULLS LAST, h.HstCode DESC),"),
      QStringLiteral("r AS (SELECT b.*, c.AgrCnt, c.AgrRegCnt, c.AgrCode,"),
      QStringLiteral("  CASE WHEN b.Region<>0 THEN 0 WHEN s.Code IS NOT NULL THEN 1 ELSE -1 END AS Res0, s.Code AS SCode, l.Code AS LCode,"),
      QStringLiteral("  s.HstCode AS SHst, s.RegionCode AS SReg, s.SqnLstSum AS SSum, s.Name AS SName,"),
      QStringLiteral("  l.HstCode AS LHst, l.RegionCode AS LReg, l.SqnLstSum AS LSum, l.Name AS LName"),
      QStringLiteral("  FROM b LEFT JOIN c ON c.Code=b.Code LEFT JOIN s ON s.Code=b.Code LEFT JOIN l ON l.Code=b.Code),"),
      QStringLiteral("p AS (SELECT r.*, (r.Res0<=0 AND r.LCode IS NOT NULL) AS UseL FROM r),"),
      QStringLiteral("q AS (SELECT p.*, CASE WHEN UseL THEN LHst ELSE SHst END AS HstCode, CASE WHEN UseL THEN LReg ELSE SReg END AS AgrReg,"),
      QStringLiteral("  CASE WHEN UseL THEN LSum ELSE SSum END AS AgrSum, CASE WHEN UseL THEN LName ELSE SName END AS AgrName,"),
      QStringLiteral("  CASE WHEN UseL AND Res0=-1 THEN 2 ELSE Res0 END AS Res1 FROM p),"),
      QStringLiteral("f AS (SELECT q.*, CASE WHEN COALESCE(AgrReg,0)<>0 AND Region<>0 AND AgrReg<>Region THEN 4"),
      QStringLiteral("  WHEN Res1=-1 AND AgrCnt>1 AND AgrRegCnt>1 THEN 5 WHEN Res1=-1 AND AgrCnt IS NOT NULL AND AgrCnt=0 THEN 6"),
      QStringLiteral("  WHEN Res1=-1 AND AgrCnt IS NULL AND ") + (ClrOnly ? QStringLiteral("false") : QStringLiteral("true")) +
          QStringLiteral(" THEN 6 ELSE Res1 END AS Res FROM q)"),
      QStringLiteral("SELECT Code, Region, SumBnk, SumDoc, CASE WHEN Res IN (0,1,2,4) THEN 0 ELSE SumDoc END AS SumOst, INN, Account, Name, NumDoc, DateReg,"),
      QStringLiteral("  AgrCnt, AgrRegCnt, AgrCode, HstCode, AgrReg, AgrName, AgrSum, Res,"),
      QStringLiteral("  CASE WHEN Res IN (0,1,2,4) THEN CASE WHEN Region<>0 THEN Region ELSE AgrReg END END AS ResRegion,"),
      QStringLiteral("  CASE WHEN Res IN (0,1,2,4) THEN SumDoc ELSE 0 END AS ResSum"),
      QStringLiteral("FROM f ORDER BY Code")};
}
