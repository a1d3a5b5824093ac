/*
 * Prints a bill for payment by filling the title row and detail lines of the inherited form.
 * PrintBfpBill passes a form factory and the bill key to the "Schet" configuration; BeforePrint
 * then writes one MTitle row and after it the MDetail rows, both selected by DocKey. Names and
 * requisites of the parties come from correspondent queries, with names stored on the bill as a
 * fallback for two of them. The contract columns and their join depend on one shared test and have
 * to be used together.
 */
#include "PBfpSchetForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BfpRecords.h"
#include "BfpSection.h"
#include "BillPrint.h"
#include "CustomArm.h"
#include "DataSetUtils.h"
#include "FormCnt.h"
#include "MTable.h"
#include "PrSchetForm.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"

namespace {

// Closes first because the same query object is reused with new text. The statement may be given
// in fragments, and an empty fragment is harmless between complete ones.
void Open(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  Q->SQL().Assign(Lines);
  Q->Open();
}

// The section answers when there is a virtual arm and a section; if either is absent, the bill
// record is searched for the field instead.
bool BfpHasSprCnt() {
  if (CurrentVirtualArm())
    if (TBfpSection* s = BfpSection()) return s->HasSprCnt();
  TBfpBillRec rec(CurrentDatabaseName());
  return rec.FindField(QStringLiteral("SprCnt")) != nullptr;
}

// A missing field and a NULL one both give 0, so callers cannot tell them from a stored 0.
int IntOf(TDataSet* D, const char* Field) {
  TField* f = D->FindField(QString::fromLatin1(Field));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The correspondent's requisites into the fields of one side (Suffix "Rec" or "Pay").
void CopySide(TAmbQuery* Q, TDataSet* Title, int Spr, int Code, const QString& Suffix) {
  OpenCorrespondentQuery(Q, Spr, Code);
  // The two arrays are paired by index and must stay equal in length, since the loop is bounded by
  // the first alone. With Suffix "Rec", "MFO" is copied to "MfoRec".
  static const char* const from[] = {"Name", "Address", "Phone", "Inn", "Account", "City", "Okonh",
                                     "OKPO", "OKATO", "Oktmo", "MFO", "NameBank", "KaBank"};
  static const char* const to[] = {"Name", "Address", "Phone", "Inn", "Account", "City", "Okonh",
                                   "Okpo", "Okato", "Oktmo", "Mfo", "NameBank", "Kabank"};
  QStringList src, dst;
  for (size_t i = 0; i < std::size(from); ++i) {
    src << QString::fromLatin1(from[i]);
    dst << QString::fromLatin1(to[i]) + Suffix;
  }
  CopyFieldValues(Q, Title, src, dst, true);
  Q->Close();
}

// An inactive query, a missing field, NULL and blanks all give an empty string, which FillTitle
// takes as the signal to use the bill's own name.
QString CorName(TAmbQuery* Q, int Spr, int Code) {
  OpenCorrespondentQuery(Q, Spr, Code);
  TField* f = Q->Active() ? Q->FindField(QStringLiteral("Name")) : nullptr;
  const QString name = f && !f->IsNull() ? f->AsString().trimmed() : QString();
  Q->Close();
  return name;
}

}  // namespace

// The text ends with a comma so that it can stand inside a select list, and an empty result leaves
// that list valid.
QString GetBfpContractColumns() {
  return BfpHasSprCnt() ? QStringLiteral("Cnt.RegNum NumDem,Cnt.RegDate DateDem,") : QString();
}

// The outer join keeps a bill that has no contract, or one of another kind; its contract number
// and date are then NULL.
QString GetBfpContractJoin() {
  return BfpHasSprCnt() ? QStringLiteral("LEFT OUTER JOIN SmCnt Cnt ON Doc.SprCnt=") + QString::number(kSmContractKind) +
                              QStringLiteral(" AND Cnt.CntKey=Doc.CodeCnt")
                        : QString();
}

TPBfpSchetForm::TPBfpSchetForm() = default;
TPBfpSchetForm::~TPBfpSchetForm() = default;

// The row is appended before FillTitle because that writes into the current row. On an exception
// the row is still posted, the error goes on to the caller and the detail is not filled.
void TPBfpSchetForm::BeforePrint() {
  TPSchetForm::BeforePrint();
  MTitle->DeleteAllRecords();
  MTitle->Append();
  // The title row is posted whatever the queries do.
  try {
    FillTitle();
  } catch (...) {
    MTitle->Post();
    throw;
  }
  MTitle->Post();
  FillDetail();
}

void TPBfpSchetForm::FillTitle() {
  TAmbQuery* q = TitleQR.get();
  TDataSet* t = MTitle.get();
  const QString key = SqlIntLiteral(DocKey);
  Open(q, {QStringLiteral("SELECT"), QStringLiteral("Doc.keybill,"), QStringLiteral("Doc.codetype,"),
           QStringLiteral("Doc.numreg,Doc.datereg,"), QStringLiteral("Doc.codesrc,Doc.coderec,Doc.codedst,Doc.codepay,"),
           QStringLiteral("Doc.sprpay,Doc.sprrec,Doc.sprsrc,Doc.sprdst,"), QStringLiteral("Doc.NameDst,Doc.namepay,"),
           QStringLiteral("Doc.comm,"), GetBfpContractColumns(), QStringLiteral("Doc.sumpay,Doc.sumall"),
           QStringLiteral(",Doc.BClasCode"), QStringLiteral("FROM bfpbill Doc"), GetBfpContractJoin(),
           QStringLiteral("WHERE Doc.KeyBill=") + key});
  CopyFieldValues(q, t, {QStringLiteral("numreg"), QStringLiteral("DateReg"), QStringLiteral("Comm"), QStringLiteral("NumDem"),
                         QStringLiteral("DateDem"), QStringLiteral("sumall"), QStringLiteral("BClasCode")},
                  {QStringLiteral("NumDoc"), QStringLiteral("DateDoc"), QStringLiteral("Comm"), QStringLiteral("NumDem"),
                   QStringLiteral("DateDem"), QStringLiteral("SumAll"), QStringLiteral("BClasCode")},
                  true);
  // Without a bill row there are no codes to look up, so the parties and signatories are skipped.
  if (q->IsEmpty()) return;
  // Codes and fallback names are taken into locals while the query is open, as they are needed
  // after it closes.
  const int sprRec = IntOf(q, "sprrec"), codeRec = IntOf(q, "coderec"), sprPay = IntOf(q, "sprpay"),
            codePay = IntOf(q, "codepay"), sprSrc = IntOf(q, "sprsrc"), codeSrc = IntOf(q, "codesrc"),
            sprDst = IntOf(q, "sprdst"), codeDst = IntOf(q, "codedst");
  const QString billDst = q->FieldByName(QStringLiteral("NameDst"))->AsString().trimmed();
  const QString billPay = q->FieldByName(QStringLiteral("namepay"))->AsString().trimmed();
  q->Close();

  // One query serves all four lookups in turn; each helper closes it when done.
  TAmbQuery cor;
  cor.SetDatabaseName(CurrentDatabaseName());
  CopySide(&cor, t, sprRec, codeRec, QStringLiteral("Rec"));
  t->FieldByName(QStringLiteral("NameSrc"))->SetAsString(CorName(&cor, sprSrc, codeSrc));
  const QString dst = CorName(&cor, sprDst, codeDst);
  t->FieldByName(QStringLiteral("NameDst"))->SetAsString(dst.isEmpty() ? billDst : dst);
  if (TCustomArm* arm = CurrentArm()) {
    t->FieldByName(QStringLiteral("Boss"))->SetAsString(arm->HeadName);
    t->FieldByName(QStringLiteral("GlBuh"))->SetAsString(arm->ChiefAccName);
  }
  CopySide(&cor, t, sprPay, codePay, QStringLiteral("Pay"));
  // Has to follow the "Pay" copy, which may have filled NamePay; the name stored on the bill
  // replaces only a blank one.
  if (t->FieldByName(QStringLiteral("NamePay"))->AsString().trimmed().isEmpty())
    t->FieldByName(QStringLiteral("NamePay"))->SetAsString(billPay);
}

// One union supplies all lines, with n giving the rank inside a block: 0 block, 1 material, 2 fee,
// 3 tax. A block with two materials and one tax gives n = 0, 1, 1, 3 before the next block starts.
// The branches match by column position, so a new column must be added to all four; the casts on
// NULL in the first branch fix the column types. A block's quantity is the sum over its materials
// rounded to 3 places, or NULL when it has none.
void TPBfpSchetForm::FillDetail() {
  TAmbQuery* q = DetailQR.get();
  TMTable* d = MDetail.get();
  d->DeleteAllRecords();
  const QString key = SqlIntLiteral(DocKey);
  // Block by block: the block row, then its materials, fees and taxes, each by code aligned right.
  Open(q, {QStringLiteral("SELECT * FROM ("),
           QStringLiteral("SELECT 0 n, Blc.keyblc tkeyblc, NULL::varchar shifr, Typ.Name::varchar name, NULL::varchar edizm,"),
           QStringLiteral(" (SELECT ROUND(SUM(Lsn.Cnt),3) FROM bfplsn Lsn WHERE Lsn.KeyBlc=Blc.KeyBlc)::numeric Cnt,"
                          " NULL::numeric cost, Blc.SumBase sumall, NULL::varchar operation"),
           QStringLiteral(" FROM bfpblock Blc LEFT OUTER JOIN Reference Typ ON Blc.CodeType=Typ.Code WHERE Blc.KeyBill=") + key,
           QStringLiteral("UNION ALL SELECT 1, Lsn.keyblc, nom.shifr, nom.name, UnitSymbol(EI.StdName, EI.Shifr), Lsn.Cnt, Lsn.cost, Lsn.sumall, NULL"
                          " FROM bfplsn Lsn LEFT OUTER JOIN nomenclature nom ON nom.KeyNom=Lsn.CodeNom"
                          " LEFT OUTER JOIN Reference EI ON EI.Code=Lsn.EdIzm WHERE Lsn.KeyBill=") + key,
           QStringLiteral("UNION ALL SELECT 2, Lsf.keyblc, Fee.shifr, Fee.name, NULL, Lsf.argument, NULL, Lsf.sumall,"
                          " Lsf.operation FROM bfplsf Lsf LEFT OUTER JOIN Fee Fee ON Fee.keyfee=Lsf.codefee"
                          " WHERE Lsf.KeyBill=") + key,
           QStringLiteral("UNION ALL SELECT 3, Lst.keyblc, Tax.shifr, Tax.name, NULL, Lst.argument, NULL, Lst.sumall,"
                          " Lst.operation FROM bfplst Lst LEFT OUTER JOIN Tax Tax ON Tax.keytax=Lst.codetax"
                          " WHERE Lst.KeyBill=") + key,
           QStringLiteral(") s ORDER BY tkeyblc, n, ") + SqlRightAlignExpr(QStringLiteral("s.shifr"), 10)});
  // Source and target names pair by index. For fees and taxes Cnt carries the argument, to be read
  // together with Operation; tkeyblc serves only the sort and is not copied.
  const QStringList fields{QStringLiteral("n"),     QStringLiteral("shifr"),  QStringLiteral("name"),
                           QStringLiteral("edizm"), QStringLiteral("Cnt"),    QStringLiteral("cost"),
                           QStringLiteral("sumall"), QStringLiteral("operation")};
  const QStringList targets{QStringLiteral("N"),     QStringLiteral("Shifr"), QStringLiteral("Name"),
                            QStringLiteral("EdIzm"), QStringLiteral("Cnt"),   QStringLiteral("Cost"),
                            QStringLiteral("SumAll"), QStringLiteral("Operation")};
  for (q->First(); !q->Eof(); q->Next()) {
    d->Append();
    CopyFieldValues(q, d, fields, targets, true);
    d->Post();
  }
  q->Close();
  // Appending leaves the cursor on the last line, so it is moved back to the first.
  d->First();
}

void PrintBfpBill(int BfpKey) {
  SchetConfig();
  TRepCfg* cfg = RepCfgList().CfgByName(QStringLiteral("Schet"));
  // The PrnDefaultShowPreview hook decides when it is set; otherwise the preview printer's current
  // mode applies.
  const bool preview = PrnDefaultShowPreview ? PrnDefaultShowPreview() : PreviewPrinter()->PreviewMode;
  cfg->PrintReport([] { return std::make_unique<TPBfpSchetForm>(); }, BfpKey, preview, true);
}

// This configuration creates the base TPSchetForm, so the filling done by TPBfpSchetForm does not
// take part in it.
void RegisterSchetBySchetCfg() {
  RegisterRepCfg(QStringLiteral("SchetBySchet"),
                 {.Caption = QStringLiteral("Счет"), .FormClass = [] { return std::make_unique<TPSchetForm>(); }});
}

namespace {
// The constant exists for its initializer, which registers the configuration during static
// initialization.
const bool kRegistered = [] {
  RegisterSchetBySchetCfg();
  return true;
}();
}  // namespace
