/*
 * Turns the lines of a treasury file into documents whose values are keyed by column name. Each
 * reader first checks the envelope and raises if it fails, then passes the non-blank lines through
 * Walk to a lambda that picks them by tag and copies fields by fixed position. Lines with other
 * tags are skipped. A bad date is not raised to the caller but returned in the result beside the
 * documents already taken. The appendix, queries and notices build a document from several lines,
 * keeping the open one between calls, so the order of lines matters.
 */
#include "TxRecords.h"

#include "AmbError.h"

namespace {

// The getters of TTxDoc look columns up in upper case, so a mixed-case name such as "ImpCode"
// stored without this would not be found.
QString Key(const char* column) { return QString::fromLatin1(column).toUpper(); }

// Writes fields of one line into one document. The method chosen fixes the type held in the
// variant, and the matching getter of TTxDoc is the only one that will give the value back. A
// column written twice keeps the later value.
struct TDocBuilder {
  const TTxLine& L;
  TTxDoc& D;
  void Text(const char* col, int f) { D.Values[Key(col)] = L.Field(f); }
  void Guid(const char* col, int f) { D.Values[Key(col)] = L.Guid(f); }
  void Money(const char* col, int f) { D.Values[Key(col)] = L.Money(f); }
  void Date(const char* col, int f) { D.Values[Key(col)] = L.Date(f); }
  void Int(const char* col, int f) { D.Values[Key(col)] = L.Int(f); }
};

bool IsBlank(const TTxLine& l) { return l.Text().trimmed().isEmpty(); }

// Walks the record lines from index First on; a bad date ends the walk with the error noted.
template <class F>
void Walk(const TTxFile& file, int first, TTxReadResult& r, F&& each) {
  // The index is 0-based while LineNo is 1-based: first = 4 starts at the fifth line of the file.
  for (int i = first; i < file.LineCount(); ++i) {
    const TTxLine& l = file.Line(i);
    if (IsBlank(l)) continue;
    try {
      each(l);
    } catch (const EConvertError& e) {
      // The lambdas append a document only after its last conversion, so the failing line leaves
      // no half-filled one in Docs.
      r.Error = e.Message();
      r.ErrorLine = l.LineNo();
      return;
    }
  }
}

// The first seven fields of a payment order, alike in the appendix and in the query lines.
void ReadOrderHead(TDocBuilder& b) {
  b.Text("NUM_PP", 1);
  b.Date("DATE_PP", 2);
  b.Money("SUM_PP", 3);
  b.Int("VID_PL", 4);
  b.Date("DATE_PP_IN", 5);
  b.Date("DATE_PP_SPS", 6);
  b.Text("VID_OPER", 7);
}

// The full details of a document, shared by the appendix lines.
void ReadBdpd(const TTxLine& l, TTxDoc& d, bool ofVp) {
  TDocBuilder b{l, d};
  ReadOrderHead(b);
  static const char* const side[] = {"INN", "KPP", "CNAME", "BS", "BIC", "NAME_BIC", "BS_KS"};
  for (int k = 0; k < 7; ++k) {
    // The payer's seven details are fields 8 to 14 and the recipient's 15 to 21 in the same order:
    // for k = 1, KPP_PAY is field 9 and KPP_RCP field 16.
    d.Values[Key(side[k]) + QStringLiteral("_PAY")] = l.Field(8 + k);
    d.Values[Key(side[k]) + QStringLiteral("_RCP")] = l.Field(15 + k);
  }
  b.Date("DATE_PAY", 22);
  b.Int("ORDER_PAY", 23);
  b.Text("PURPOSE", 25);
  b.Text("PAYSTATUS", 26);
  b.Text("KBK", 27);
  b.Text("OKATO", 28);
  b.Text("OSNPLAT", 29);
  b.Text("NAL_PER", 30);
  b.Text("NUM_DOK", 31);
  b.Text("DATE_DOK", 32);
  b.Text("TYPE_PL", 33);
  b.Text("NOM_PL_PO", 34);
  b.Text("SHIFR_RD_PO", 35);
  b.Text("NOM_RD_PO", 36);
  b.Date("DATE_RD_PO", 37);
  // Otherwise the column is left out altogether: Has gives false, while Money still gives 0.
  if (ofVp) b.Money("SUM_OST_PO", 38);
  b.Text("OPER_PO", 39);
  b.Guid("ImpCode", 41);
}

}  // namespace

QString TTxDoc::Text(const QString& column) const {
  const auto it = Values.find(column.toUpper());
  if (it == Values.end()) return {};
  // A value of another type counts as missing: Text("SUM_PP") is empty even when the sum is there.
  // The other getters follow the same rule, so only Has tells an absent column from an empty or
  // zero one.
  if (const auto* s = std::get_if<QString>(&*it)) return *s;
  return {};
}

Currency TTxDoc::Money(const QString& column) const {
  const auto it = Values.find(column.toUpper());
  if (it == Values.end()) return {};
  if (const auto* c = std::get_if<Currency>(&*it)) return *c;
  return {};
}

TDateTime TTxDoc::Date(const QString& column) const {
  const auto it = Values.find(column.toUpper());
  if (it == Values.end()) return {};
  if (const auto* d = std::get_if<TDateTime>(&*it)) return *d;
  return {};
}

int TTxDoc::Int(const QString& column) const {
  const auto it = Values.find(column.toUpper());
  if (it == Values.end()) return 0;
  if (const auto* i = std::get_if<int>(&*it)) return *i;
  return 0;
}

TTxReadResult ReadTxStatement(const TTxFile& file) {
  const bool vp = file.EnvelopeOk(QStringLiteral("VP|"));
  if (!vp && !file.EnvelopeOk(QStringLiteral("VT|")))
    throw EAmbError(QStringLiteral("Неверный формат файла выписок"));
  TTxReadResult r;
  const TTxLine& h = file.Line(3);
  try {
    r.Header.ImpCode = h.Guid(1);
    r.Header.Account = h.Field(2);
    r.Header.DateReg = h.Date(3);
    // A VT file has its sums in the VTSUM record instead, read during the walk below.
    if (vp) {
      r.Header.KrSum = h.Money(61);
      r.Header.BegSum = h.Money(66);
      r.Header.EndSum = h.Money(67);
      r.Header.DbSum = h.Money(86);
    }
  } catch (const EConvertError& e) {
    r.Error = e.Message();
    r.ErrorLine = h.LineNo();
    // With a bad header date no documents are read, but the ImpCode and Account set before it stay
    // in the result.
    return r;
  }
  Walk(file, 4, r, [&](const TTxLine& l) {
    if (vp) {
      const bool smop = l.TagIs(QStringLiteral("VPSMOP"));
      if (!smop && !l.TagIs(QStringLiteral("VPPP"))) return;
      // Only the orders of the day itself (field 7 reads as 0) are taken from VPSMOP.
      if (smop && !l.Money(7).IsZero()) return;
      TTxDoc d;
      d.LineNo = l.LineNo();
      TDocBuilder b{l, d};
      // VPSMOP orders get 1 and VPPP ones 2; the VTOPER documents below get 1.
      d.Values[Key("IsDeb")] = smop ? 1 : 2;
      b.Text("NUM_SED", 1);
      b.Date("DATE_PP", 2);
      b.Guid("ImpCode", 3);
      b.Text("NUM_PP", 4);
      b.Money("SUM_PP", 6);
      r.Docs.append(d);
    } else if (l.TagIs(QStringLiteral("VTSUM"))) {
      r.Header.BegSum = l.Money(1);
      r.Header.EndSum = l.Money(6);
      // VT turnover is derived from the balances: 100 at the start and 250 at the end give 150.
      // Both balances must be set before this line. If VTSUM repeats, the last one counts.
      r.Header.DbSum = r.Header.EndSum - r.Header.BegSum;
      r.Header.KrSum = Currency();
    } else if (l.TagIs(QStringLiteral("VTOPER"))) {
      TTxDoc d;
      d.LineNo = l.LineNo();
      TDocBuilder b{l, d};
      d.Values[Key("IsDeb")] = 1;
      b.Guid("ImpCode", 1);
      b.Text("NUM_SED", 3);
      b.Text("NUM_PP", 3);
      b.Date("DATE_PP", 4);
      b.Money("SUM_PP", 8);
      r.Docs.append(d);
    }
  });
  return r;
}

TTxReadResult ReadTxAppendix(const TTxFile& file, bool ofVp) {
  if (!file.EnvelopeOk(QStringLiteral("BD|")))
    throw EAmbError(QStringLiteral("Неверный формат файла приложения к выписке"));
  TTxReadResult r;
  // The envelope check promises only two fields here; with no field 3 the identifier stays empty.
  r.StatementId = file.Line(3).Guid(3);
  int open = -1;  // the document of the nearest BDPD line above
  Walk(file, 4, r, [&](const TTxLine& l) {
    if (l.TagIs(QStringLiteral("BDPD"))) {
      TTxDoc d;
      d.LineNo = l.LineNo();
      ReadBdpd(l, d, ofVp);
      r.Docs.append(d);
      // An index is kept rather than a reference because a later append may move the documents in
      // memory.
      open = r.Docs.size() - 1;
    } else if (l.TagIs(QStringLiteral("BDPDST"))) {
      // A BDPDST before the first BDPD has no document to go to and is ignored.
      if (open >= 0) r.Docs[open].Values[Key("KBKDST")] = l.Field(1);
    }
  });
  return r;
}

TTxReadResult ReadTxQueries(const TTxFile& file) {
  if (!file.EnvelopeOk()) throw EAmbError(QStringLiteral("Неверный формат файла запросов"));
  TTxReadResult r;
  bool open = false;
  TTxDoc d;
  // The envelope is checked without a header prefix, so the fourth line is already a record and
  // the walk starts at index 3, not 4.
  Walk(file, 3, r, [&](const TTxLine& l) {
    if (l.TagIs(QStringLiteral("ZF"))) {
      // The first head wins: ZF a, ZF b, ZF_PP gives one document with the head of a. A head with
      // no ZF_PP after it yields no document.
      if (open) return;
      d = TTxDoc();
      TDocBuilder b{l, d};
      b.Guid("ImpCode", 1);
      b.Text("NUM_SED", 2);
      b.Date("DateReg", 3);
      b.Text("CNAME_PAY", 13);
      b.Text("INN_PAY", 14);
      b.Text("KPP_PAY", 15);
      b.Text("KBKDST", 26);
      b.Money("SUM_PP", 30);
      b.Text("PURPOSE", 31);
      open = true;
    } else if (l.TagIs(QStringLiteral("ZF_PP"))) {
      if (!open) return;
      TDocBuilder b{l, d};
      // Writes into the document begun by ZF, so SUM_PP here and PURPOSE below replace the head's
      // values even when empty. The payer's name, INN and KPP stay those of the head.
      ReadOrderHead(b);
      static const char* const cols[] = {
          "BS_PAY",   "BIC_PAY",   "NAME_BIC_PAY", "BS_KS_PAY", "INN_RCP",     "KPP_RCP",
          "CNAME_RCP", "BS_RCP",   "BIC_RCP",      "NAME_BIC_RCP", "BS_KS_RCP"};
      for (int k = 0; k < 11; ++k) b.Text(cols[k], 11 + k);
      b.Date("DATE_PAY", 22);
      b.Int("ORDER_PAY", 23);
      // From here on each position is one lower than in the BDPD line, where field 24 is passed
      // over.
      b.Text("PURPOSE", 24);
      static const char* const tail[] = {"PAYSTATUS", "KBK",       "OKATO",       "OSNPLAT",
                                         "NAL_PER",   "NUM_DOK",   "DATE_DOK",    "TYPE_PL",
                                         "NOM_PL_PO", "SHIFR_RD_PO", "NOM_RD_PO"};
      for (int k = 0; k < 11; ++k) b.Text(tail[k], 25 + k);
      b.Date("DATE_RD_PO", 36);
      b.Money("SUM_OST_PO", 37);
      b.Text("OPER_PO", 38);
      d.LineNo = l.LineNo();
      r.Docs.append(d);
      // Further ZF_PP lines are skipped until the next ZF opens a new document.
      open = false;
    }
  });
  return r;
}

TTxReadResult ReadTxNotices(const TTxFile& file) {
  if (!file.EnvelopeOk()) throw EAmbError(QStringLiteral("Неверный формат файла уведомлений"));
  TTxReadResult r;
  bool open = false;
  TTxDoc d;
  Walk(file, 3, r, [&](const TTxLine& l) {
    if (l.TagIs(QStringLiteral("UF"))) {
      if (!open) {
        // Starting afresh keeps columns of the previous notice from leaking into this one. It
        // happens only when nothing is open, so a repeated head leaves the OPEN_ values alone: UF
        // a, UF b, UFPP_N gives them from a and the columns below from b.
        d = TTxDoc();
        d.Values[Key(TxOpenDateReg)] = l.Date(3);
        d.Values[Key(TxOpenAccount)] = l.Field(6);
        d.Values[Key(TxOpenNumSed)] = l.Field(15);
        open = true;
      }
      // The latest head gives what the completion takes from a head.
      TDocBuilder b{l, d};
      b.Guid("ImpCode", 1);
      b.Text("NUM_PP", 2);
      b.Date("DATE_PP", 3);
      b.Text("NUM_SED", 15);
      b.Text("CNAME_PAY", 17);
      b.Text("INN_PAY", 18);
      b.Text("KPP_PAY", 19);
    } else if (l.TagIs(QStringLiteral("UFPP_N"))) {
      if (!open) return;
      TDocBuilder b{l, d};
      b.Text("CNAME_RCP", 2);
      b.Text("INN_RCP", 3);
      b.Text("KPP_RCP", 4);
      b.Text("OKATO", 5);
      b.Text("BS_RCP", 7);
      b.Text("KBK", 7);
      b.Money("SUM_PP", 10);
      // Overall the document is numbered by its UFPP_N line, not by its head.
      d.LineNo = l.LineNo();
      r.Docs.append(d);
      open = false;
    }
  });
  return r;
}
