/*
 * Turns chosen payment orders into one treasury text file and marks them as sent. CheckPlpExport
 * has to be called first, because ExportPlpOrders itself repeats only the unsent test. From there
 * ReadOrders loads the orders with their parties and basis rows, Build passes them to TBuilder in
 * turn, and the command's group decides between the PP lines of Order and the ZR lines of Request.
 * TBuilder keeps the owning order's key for each line, so a failed conversion to bytes can name
 * the document. PlpExportLines takes the same path but stops at the lines and stamps nothing.
 */
#include "PlpExport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "ExportFiles.h"
#include "ExportLocks.h"
#include "SqlUtils.h"
#include "TxFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

using G = TExpGroup;

bool IsRequest(G g) { return g != G::Order; }
// The short forms carry the payer's INN and KPP, which the full ones leave empty, and have no
// officials' posts, purpose or comment.
bool IsShort(G g) { return g == G::S || g == G::S12 || g == G::S14; }

// Joins the keys for an IN list: 5, 8 and 13 give 5,8,13. An empty list gives an empty string,
// which leaves IN () and no valid SQL, so the queries below need at least one key.
QString KeyList(const QList<int>& Keys) {
  QStringList s;
  for (int k : Keys) s << SqlIntLiteral(k);
  return s.join(QLatin1Char(','));
}

struct TOsnov {
  QString VidDoc, NumDoc, Predmet;
  TDateTime DateDoc;
  int OsnPlat = 0;
};

// A basis row with nothing in it is not written.
bool Blank(const TOsnov& b) {
  // OsnPlat is not looked at, so a row with only that number set still counts as blank.
  return b.VidDoc.trimmed().isEmpty() && b.NumDoc.trimmed().isEmpty() && b.Predmet.trimmed().isEmpty() &&
         b.DateDoc.IsZero();
}

// One order as the export reads it: its own columns, its parties as the legal entity reference
// holds them now, and its basis rows.
struct TOrder {
  int Key = 0;
  // Keyed by lower-case column name, as T looks it up, so upper or lower case in a name does not
  // matter. A name absent from kTextColumns gives an empty string without any error, so a new text
  // field has to be added there and to the SELECT in ReadOrders.
  QHash<QString, QString> Text;
  TDateTime DateReg, DateLastExec;
  Currency SumDoc, SummaNDS;
  int PrAvans = 0, PrTaxPay = 0, FlgBudType = 0;
  QVector<TOsnov> Osnov;
  QString T(const char* Name) const { return Text.value(QString::fromLatin1(Name).toLower()); }
};

// Each name must be a column or alias of the first SELECT in ReadOrders. The order of this list
// has no effect on the file; Order and Request set the field order themselves.
const char* const kTextColumns[] = {
    "NumDoc", "Fix", "Post", "DatePay", "TurnPay", "SenderStatus", "BClasCode", "MOBCode", "PayOsn", "TaxPeriod",
    "TrbNum", "TrbDate", "PayType", "BCCFix", "GRBS", "PriorExec", "FinOrgan", "OkpoFo", "CodeMoney", "GlavBK",
    "NumObyaz", "BossDol", "GlBuhDol", "BossFIO", "GlBuhFIO", "OKATO", "DemComment", "NaznPlp", "VidSrShifr",
    "PayINN", "PayKPP", "PayName", "PayAccount", "PaySubAccount", "PayNameBank", "PayMFO", "PayKaBank",
    "PayBranchBank", "RecINN", "RecKPP", "RecName", "RecAccount", "RecSubAccount", "RecNameBank", "RecMFO",
    "RecKaBank", "RecBranchBank", "BPShifr", "BPName", "OFKShifr", "OFKName", "OFKINN"};

// Orders come back sorted by date, number and key rather than in the order of Keys, and that is
// their order in the file. A key with no row in plp is left out without a message.
QVector<TOrder> ReadOrders(const QList<int>& Keys) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(QStringList{
      QStringLiteral("SELECT plp.KeyPlp, plp.DateReg, plp.NumDoc, plp.SumDoc, plp.Fix, plp.Post, plp.DatePay,"),
      QStringLiteral("plp.TurnPay, plp.SenderStatus, plp.BClasCode, plp.MOBCode, plp.PayOsn, plp.TaxPeriod,"),
      QStringLiteral("plp.TrbNum, plp.TrbDate, plp.PayType, plp.BCCFix, plp.GRBS, plp.PriorExec, plp.FinOrgan,"),
      QStringLiteral("plp.OkpoFo, plp.CodeMoney, plp.PrAvans, plp.SummaNDS, plp.GlavBK, plp.DateLastExec,"),
      QStringLiteral("plp.NumObyaz, plp.PrTaxPay, plp.BossDol, plp.GlBuhDol, plp.BossFIO, plp.GlBuhFIO, plp.OKATO,"),
      QStringLiteral("plp.FlgBudType, plp.DemComment, COALESCE(plp.NaznPlp,'') NaznPlp, VidSr.Shifr VidSrShifr,"),
      QStringLiteral("Pay.INN PayINN, Pay.KPP PayKPP, Pay.Name PayName, Pay.Account PayAccount,"),
      QStringLiteral("Pay.SubAccount PaySubAccount, Pay.NameBank PayNameBank, Pay.MFO PayMFO,"),
      QStringLiteral("Pay.KaBank PayKaBank, Pay.BranchBank PayBranchBank,"),
      QStringLiteral("Rec.INN RecINN, Rec.KPP RecKPP, Rec.Name RecName, Rec.Account RecAccount,"),
      QStringLiteral("Rec.SubAccount RecSubAccount, Rec.NameBank RecNameBank, Rec.MFO RecMFO,"),
      QStringLiteral("Rec.KaBank RecKaBank, Rec.BranchBank RecBranchBank,"),
      QStringLiteral("BP.Shifr BPShifr, BP.Name BPName, OFK.Shifr OFKShifr, OFK.Name OFKName, OFK.Path OFKINN"),
      QStringLiteral("FROM plp"),
      QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=plp.CodePay"),
      QStringLiteral("LEFT OUTER JOIN Firm Rec ON Rec.Code=plp.CodeRec"),
      QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Pay.BPCode"),
      QStringLiteral("LEFT OUTER JOIN Reference OFK ON OFK.Code=Pay.OFKCode"),
      QStringLiteral("LEFT OUTER JOIN Reference VidSr ON VidSr.Code=plp.VidSrCode"),
      QStringLiteral("WHERE plp.KeyPlp IN (") + KeyList(Keys) + QLatin1Char(')'),
      QStringLiteral("ORDER BY plp.DateReg NULLS FIRST, plp.NumDoc NULLS FIRST, plp.KeyPlp")});
  RunQuery(&q, true);
  QVector<TOrder> orders;
  QHash<int, int> byKey;
  for (q.First(); !q.Eof(); q.Next()) {
    TOrder o;
    o.Key = q.FieldByName(QStringLiteral("KeyPlp"))->AsInteger();
    for (const char* c : kTextColumns) {
      TField* f = q.FieldByName(QString::fromLatin1(c));
      o.Text.insert(QString::fromLatin1(c).toLower(), f->IsNull() ? QString() : f->AsString());
    }
    o.DateReg = q.FieldByName(QStringLiteral("DateReg"))->AsDateTime();
    o.DateLastExec = q.FieldByName(QStringLiteral("DateLastExec"))->AsDateTime();
    o.SumDoc = q.FieldByName(QStringLiteral("SumDoc"))->AsCurrency();
    o.SummaNDS = q.FieldByName(QStringLiteral("SummaNDS"))->AsCurrency();
    o.PrAvans = q.FieldByName(QStringLiteral("PrAvans"))->AsInteger();
    o.PrTaxPay = q.FieldByName(QStringLiteral("PrTaxPay"))->AsInteger();
    o.FlgBudType = q.FieldByName(QStringLiteral("FlgBudType"))->AsInteger();
    byKey.insert(o.Key, orders.size());
    orders.append(o);
  }
  q.Close();
  // Basis rows in a fixed order, so the first one (slots 32-35) is the same in every run.
  q.SQL().Assign(QStringList{
      QStringLiteral("SELECT KeyPlp, VidDoc, NumDoc, DateDoc, Predmet, OSN_PLAT FROM PlpOsnovanie"),
      QStringLiteral("WHERE KeyPlp IN (") + KeyList(Keys) + QLatin1Char(')'),
      QStringLiteral("ORDER BY KeyPlp, DateDoc NULLS FIRST, ID")});
  RunQuery(&q, true);
  for (q.First(); !q.Eof(); q.Next()) {
    const int i = byKey.value(q.FieldByName(QStringLiteral("KeyPlp"))->AsInteger(), -1);
    // A basis row whose order was not read above has nowhere to go and is dropped.
    if (i < 0) continue;
    TOsnov b;
    b.VidDoc = q.FieldByName(QStringLiteral("VidDoc"))->AsString();
    b.NumDoc = q.FieldByName(QStringLiteral("NumDoc"))->AsString();
    b.Predmet = q.FieldByName(QStringLiteral("Predmet"))->AsString();
    b.DateDoc = q.FieldByName(QStringLiteral("DateDoc"))->AsDateTime();
    b.OsnPlat = q.FieldByName(QStringLiteral("OSN_PLAT"))->AsInteger();
    orders[i].Osnov.append(b);
  }
  q.Close();
  return orders;
}

// Builds the lines of one export.
class TBuilder {
public:
  // Keeps references to In and its command, so both have to outlive the builder and Command must
  // not be null.
  TBuilder(const TPlpExportInput& In) : FIn(In), FCmd(*In.Command) {
    FClean.NomerToResh = In.NomerToResh;
  }

  QString C(const QString& v) const { return TxClean(v, FClean); }
  QString Ck(const QString& v) const {
    TTxCleanOptions keep = FClean;
    keep.KeepUnderscore = true;
    return TxClean(v, keep);
  }

  // Writes a PP line, a PPST line with the split BCCFix and the sum again, and an empty line.
  // Fields are told apart by position, so an empty one is still written; dropping one would shift
  // those after it.
  void Order(const TOrder& o) {
    const bool v0707 = qstrcmp(FCmd.Tag, "2007.07") == 0;
    const bool v0508 = qstrcmp(FCmd.Tag, "2005.08") == 0;
    const bool v0703 = qstrcmp(FCmd.Tag, "2007.03") == 0;
    const QString kop = TxKopecks(o.SumDoc);
    QStringList pp{QStringLiteral("PP"), C(o.T("NumDoc")), TxDate(o.DateReg), QString::number(TxPostCode(o.T("Post"))),
                   kop};
    for (const char* c : {"PayINN", "PayKPP", "BPShifr", "BPName", "PayName", "PaySubAccount", "OFKShifr", "OFKINN",
                          "OFKName", "PayAccount", "PayMFO", "PayNameBank", "PayBranchBank", "PayKaBank", "RecINN",
                          "RecKPP", "RecName"})
      pp << C(o.T(c));
    pp << QString() << QString();
    for (const char* c : {"RecAccount", "RecSubAccount", "RecMFO", "RecNameBank", "RecBranchBank", "RecKaBank",
                          "DatePay", "TurnPay", "Fix"})
      pp << C(o.T(c));
    pp << QStringLiteral("1");
    for (const char* c : {"SenderStatus", "BClasCode", "MOBCode", "PayOsn", "TaxPeriod", "TrbNum", "TrbDate", "PayType"})
      pp << C(o.T(c));
    if (v0707) pp << C(FIn.BudgetName);
    Add(o, pp);
    const QString bcc = o.T("BCCFix");
    // BCCFix is cut into 3, 4, 10 and 3 characters, then up to 3 more from position 20:
    // 12345678901234567890 gives 123, 4567, 8901234567, 890 and an empty last part, since mid past
    // the end returns nothing.
    QStringList st{QStringLiteral("PPST"), C(bcc.mid(0, 3)), C(bcc.mid(3, 4)), C(bcc.mid(7, 10)), C(bcc.mid(17, 3))};
    if (v0508 || v0703) st << QString();
    st << C(bcc.mid(20, 3));
    // 2005.08 and 2007.03 have one empty field before the last part of the code and five after it,
    // 2007.07 has none and seven, so their PPST lines come to 14 and 15 fields.
    for (int i = 0; i < (v0707 ? 7 : 5); ++i) st << QString();
    st << kop << QString();
    Add(o, st);
    FW.AddEmptyLine();
    // The empty line needs an owner too, or the later entries of FOwner would no longer match
    // their lines.
    FOwner.append(o.Key);
  }

  // Writes one request: FROM and TO where due, the ZR line, ZROSN lines for the basis rows outside
  // group 09, and the ZRST line. The argument first matters to the Sufd commands alone, which
  // write FROM and TO once per file; the others repeat them for each order and end it with an
  // empty line.
  void Request(const TOrder& o, bool first) {
    const G g = FCmd.Group;
    const bool shortForm = IsShort(g);
    if (!FCmd.Sufd || first) {
      Add(o, {QStringLiteral("FROM"), QStringLiteral("1"), C(FSender), C(o.T("BPName"))});
      Add(o, {QStringLiteral("TO"), C(o.T("OFKShifr")), C(o.T("OFKName"))});
    }
    // Slot masks by group (09, F, S, F12, S12, F14, S14): V the value, E an empty field,
    // - no field, S the short forms' fixed value.
    QStringList zr;
    // Position in the mask, which rests on the order of TExpGroup from G09 on: G09 is 0, S12 is 4,
    // S14 is 6. A group inserted or moved there needs the masks changed with it.
    const int gi = int(g) - int(G::G09);
    // With S12 the mask VVEVE-- is read at position 4, an E, and gives an empty field; with F14 it
    // is read at 5, a dash, and the line gets one field fewer. The calls below are in field order,
    // so moving one moves its column.
    const auto slot = [&](const char* mask, const QString& value, const QString& shortValue = QString()) {
      switch (mask[gi]) {
        case 'V': zr << value; break;
        case 'E': zr << QString(); break;
        case 'S': zr << shortValue; break;
        default: break;
      }
    };
    const char* A = "VVVVVVV";
    const char* full = "VVEVEVE";
    const bool tax = o.PrTaxPay != 0;
    // Only the 09 layout puts a basis row into ZR itself, the first that is not blank; with none
    // it stays at the empty defaults.
    TOsnov firstOsnov;
    for (const TOsnov& b : o.Osnov)
      if (!Blank(b)) {
        firstOsnov = b;
        break;
      }
    const auto zeroWhenBlank = [&](const QString& v) {
      return g != G::G09 && v.trimmed().isEmpty() ? QStringLiteral("0") : v;
    };
    slot(A, QStringLiteral("ZR"));
    slot("EEEEEEE", QString());
    slot("-VVVVVV", shortForm ? QStringLiteral("2") : QStringLiteral("1"));
    slot(A, C(o.T("NumDoc")));
    slot(A, TxDate(o.DateReg));
    slot(A, C(o.T("BPShifr")));
    slot(A, C(o.T("BPName")));
    slot(A, C(o.T("PaySubAccount")));
    slot("-EVEVEV", C(o.T("PayINN")));
    slot("-EVEVEV", C(o.T("PayKPP")));
    slot(A, C(o.T("GlavBK")));
    slot(full, C(o.T("GRBS")));
    slot(A, C(FIn.BudgetName));
    slot(full, C(o.T("FinOrgan")));
    slot("-----VE", C(o.T("OkpoFo")));
    slot(A, C(o.T("OFKShifr")));
    slot(A, C(o.T("OFKName")));
    slot(A, TxDate(o.DateLastExec));
    slot("---EEEE", QString());
    slot(A, C(o.T("NumObyaz")));
    slot("EEEEEEE", QString());
    slot(full, C(o.T("PriorExec")));
    slot("-----EE", QString());
    slot(A, TxMoney(o.SumDoc));
    slot("VVSVSVS", C(o.T("CodeMoney")), QStringLiteral("643"));
    slot("EEEEEEE", QString());
    slot(A, o.PrAvans ? QStringLiteral("1") : QStringLiteral("0"));
    slot("VVEVE--", TxMoney(o.SummaNDS));
    slot(A, C(o.T("TurnPay")));
    slot(A, QString::number(TxPostCode(o.T("Post"))));
    slot(A, C(o.T("Fix")));
    slot("V------", C(firstOsnov.VidDoc));
    slot("V------", Ck(firstOsnov.NumDoc));
    slot("V------", TxDate(firstOsnov.DateDoc));
    slot("V------", C(firstOsnov.Predmet));
    slot(A, C(o.T("RecName")));
    slot(A, zeroWhenBlank(C(o.T("RecINN"))));
    slot(A, zeroWhenBlank(C(o.T("RecKPP"))));
    slot(full, C(o.T("RecSubAccount")));
    for (const char* c : {"RecAccount", "RecNameBank", "RecMFO", "RecKaBank"}) slot(A, C(o.T(c)));
    // Without PrTaxPay the eight tax fields are written empty but keep their places.
    for (const char* c : {"SenderStatus", "BClasCode", "OKATO", "PayOsn", "TaxPeriod", "TrbNum", "TrbDate", "PayType"})
      slot(A, tax ? C(o.T(c)) : QString());
    slot(full, C(o.T("BossDol")));
    slot(A, C(o.T("BossFIO")));
    slot(full, C(o.T("GlBuhDol")));
    slot(A, C(o.T("GlBuhFIO")));
    slot(A, TxDate(o.DateReg));
    for (int i = 0; i < 5; ++i) slot("EEEEEEE", QString());
    Add(o, zr);

    if (g != G::G09) {
      for (const TOsnov& b : o.Osnov) {
        if (Blank(b)) continue;
        QStringList osn{QStringLiteral("ZROSN")};
        // F12 and F14 have an empty field where S12 and S14 write OsnPlat, with 2 for an unset
        // one; F and S have no such field.
        if (g == G::F12 || g == G::F14) osn << QString();
        if (g == G::S12 || g == G::S14) osn << QString::number(b.OsnPlat ? b.OsnPlat : 2);
        osn << C(b.VidDoc) << Ck(b.NumDoc) << TxDate(b.DateDoc) << C(b.Predmet);
        Add(o, osn);
      }
    }

    const QString bcc = o.T("BCCFix"), cbc = o.T("BClasCode");
    // When set, fields five and six of ZRST are empty; otherwise they hold the marker for
    // BClasCode and the code itself.
    const bool noSecond = shortForm || FIn.CBCEmpty;
    // Fix stands in when NaznPlp is empty. The purpose stays empty for the short forms, for
    // EmptyZrstPurpose commands and with SpaceNazn.
    QString purpose;
    if (!shortForm && !FCmd.EmptyZrstPurpose && !FIn.SpaceNazn)
      purpose = o.T("NaznPlp").isEmpty() ? o.T("Fix") : o.T("NaznPlp");
    // The comment is kept as stored, only what would break the line is taken out of it.
    TTxCleanOptions comment;
    // Fresh options are used rather than Ck, which would bring NomerToResh in.
    comment.KeepUnderscore = true;
    QStringList st{QStringLiteral("ZRST"),
                   C(o.T("VidSrShifr")),
                   o.FlgBudType ? QStringLiteral("20") : (bcc.trimmed().isEmpty() ? QString() : QStringLiteral("10")),
                   C(bcc),
                   noSecond ? QString()
                            : ((o.FlgBudType || !cbc.trimmed().isEmpty()) ? QStringLiteral("20") : QString()),
                   noSecond ? QString() : C(cbc),
                   QString(),
                   QString(),
                   TxMoney(o.SumDoc),
                   QString(),
                   C(purpose),
                   shortForm ? QString() : TxClean(o.T("DemComment"), comment)};
    Add(o, st);
    if (!FCmd.Sufd) FW.AddEmptyLine(), FOwner.append(o.Key);
  }

  void Add(const TOrder& o, const QStringList& fields) {
    FW.AddRecord(fields);
    FOwner.append(o.Key);
  }

  const TPlpExportInput& FIn;
  const TExpCommand& FCmd;
  TTxCleanOptions FClean;
  TTxWriter FW;
  QString FSender;
  QList<int> FOwner;  // the order of each line, 0 for the envelope
};

// FSender is set before the first order because Request puts it into FROM. The envelope gets owner
// 0, so the owner list starts in step with the lines.
bool Build(const TPlpExportInput& In, const QVector<TOrder>& Orders, const QString& Sender, TBuilder& B) {
  B.FSender = Sender;
  B.FW.AddEnvelopeFk(QString::fromLatin1(In.Command->Tag), In.Product, In.Version);
  B.FOwner.append(0);
  bool first = true;
  for (const TOrder& o : Orders) {
    if (IsRequest(In.Command->Group))
      B.Request(o, first);
    else
      B.Order(o);
    first = false;
  }
  return true;
}

// Takes the payer's code from the last key. The result goes into the file name and the FROM line;
// no key, or no row, gives an empty string.
QString SenderOf(const QList<int>& Keys) {
  if (Keys.isEmpty()) return {};
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(QStringList{QStringLiteral("SELECT BP.Shifr FROM plp"),
                             QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=plp.CodePay"),
                             QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Pay.BPCode"),
                             QStringLiteral("WHERE plp.KeyPlp = ") + SqlIntLiteral(Keys.last())});
  RunQuery(&q, true);
  return q.Eof() ? QString() : q.Fields(0)->AsString();
}

}  // namespace

const QVector<TExpCommand>& ExpCommands() {
  // The tag alone does not name a layout: TXZR110101 serves both F and S, and TXZR120701 is used
  // with and without Sufd. TBuilder::Order branches on the tags of its three commands, so a new
  // Order entry needs its tag considered there and in CheckPlpExport.
  static const QVector<TExpCommand> list{
      {"nExpSel", "Экспорт документов (для казначейства вер.2005.08)", "2005.08", G::Order, false, false},
      {"NExpSel_2007_03", "Экспорт документов (для казначейства вер.2007.03)", "2007.03", G::Order, false, false},
      {"NExpSel_2007_07", "Экспорт документов (для казначейства вер.2007.07)", "2007.07", G::Order, false, false},
      {"NExpSel_Demand", "Экспорт заявок на кассовый расход", "TXZR090101", G::G09, false, false},
      {"NExpSel_Demand_New", "Экспорт заявок на кассовый расход (01.07.2010)", "TXZR100701", G::F, false, false},
      {"nExpSel_Demand_11", "Экспорт заявок на кассовый расход (01.01.2011)", "TXZR110101", G::F, false, false},
      {"NExpSel_Demand_Short", "Экспорт заявок на кассовый расход (сокращенный)", "TXZR110101", G::S, false, false},
      {"nExpSel_Demand_12", "Экспорт заявок на кассовый расход (01.07.2012)", "TXZR120701", G::F12, false, false},
      {"NExpSel_Demand_Short12", "Экспорт заявок на кассовый расход (01.07.2012 сокращенный)", "TXZR120701", G::S12,
       false, false},
      {"nExpSel_Sufd", "Экспорт заявок на кассовый расход (01.07.2012) для СУФД", "TXZR120701", G::F12, true, false},
      {"nExpSel_SufdShort", "Экспорт заявок на кассовый расход (01.07.2012) для СУФД(сокращенная)", "TXZR120701",
       G::S12, true, false},
      {"nExp14", "Экспорт заявок на кассовый расход (01.01.2014) для СУФД", "TXZR140101", G::F14, true, false},
      {"nexp14Short", "Экспорт заявок на кассовый расход (01.01.2014) для СУФД(сокращенная)", "TXZR140101", G::S14,
       true, false},
      {"nExp15", "Экспорт заявок на кассовый расход (01.01.2015) для СУФД", "TXZR150101", G::F14, true, false},
      {"nExp15Short", "Экспорт заявок на кассовый расход (01.01.2015) для СУФД(сокращенная)", "TXZR150101", G::S14,
       true, false},
      {"NExp16", "Экспорт заявок на кассовый расход (01.01.2016) для СУФД", "TXZR160328", G::F14, true, true},
      {"nexp16Short", "Экспорт заявок на кассовый расход (01.01.2016) для СУФД(сокращенная)", "TXZR160328", G::S14,
       true, false},
  };
  return list;
}

// The comparison is case-sensitive, and the names mix nExp, NExp and nexp. The pointer goes into
// the static list, so it stays good for the whole run; an unknown name gives null, which must not
// reach TPlpExportInput::Command when exporting.
const TExpCommand* FindExpCommand(const QString& Item) {
  for (const TExpCommand& c : ExpCommands())
    if (Item == QLatin1String(c.Item)) return &c;
  return nullptr;
}

// Returns the first obstacle found, with orders examined in the order of Keys. The checks that
// need no query come first, and the locks are asked about only when each order has passed. An
// empty selection returns before any SQL is built.
QString CheckPlpExport(const TPlpExportInput& In) {
  const TExpCommand& cmd = *In.Command;
  if ((IsRequest(cmd.Group) || qstrcmp(cmd.Tag, "2007.07") == 0) && In.BudgetName.isEmpty())
    return QStringLiteral("Не определен бюджет!");
  if (In.Keys.size() > 32) return QStringLiteral("Не больше 32 документов одновременно!");
  if (In.Keys.isEmpty()) return QString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(QStringList{
      QStringLiteral("SELECT plp.KeyPlp, BP.Shifr BPShifr, plp.BCCFix, COALESCE(plp.CurStat,0) CurStat,"),
      QStringLiteral("COALESCE(plp.FlgErr,0) FlgErr, COALESCE(plp.FlgRemoved,0) FlgRemoved, plp.DateSend"),
      QStringLiteral("FROM plp"), QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=plp.CodePay"),
      QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Pay.BPCode"),
      QStringLiteral("WHERE plp.KeyPlp IN (") + KeyList(In.Keys) + QLatin1Char(')')});
  RunQuery(&q, true);
  struct TRow {
    QString BPShifr, BCCFix;
    int CurStat = 0, FlgErr = 0, FlgRemoved = 0;
    bool Sent = false;
  };
  QHash<int, TRow> rows;
  for (q.First(); !q.Eof(); q.Next()) {
    TRow r;
    r.BPShifr = q.FieldByName(QStringLiteral("BPShifr"))->AsString();
    r.BCCFix = q.FieldByName(QStringLiteral("BCCFix"))->AsString();
    r.CurStat = q.FieldByName(QStringLiteral("CurStat"))->AsInteger();
    r.FlgErr = q.FieldByName(QStringLiteral("FlgErr"))->AsInteger();
    r.FlgRemoved = q.FieldByName(QStringLiteral("FlgRemoved"))->AsInteger();
    r.Sent = !q.FieldByName(QStringLiteral("DateSend"))->IsNull();
    rows.insert(q.FieldByName(QStringLiteral("KeyPlp"))->AsInteger(), r);
  }
  q.Close();
  QString firstShifr;
  bool first = true;
  for (int key : In.Keys) {
    // A key with no row gets a default TRow, whose empty BPShifr leads to the refusal on the next
    // line.
    const TRow r = rows.value(key);
    if (r.BPShifr.isEmpty()) return QStringLiteral("Не определен код бюджетополучателя!");
    if (first) firstShifr = r.BPShifr;
    first = false;
    // Without Sufd the whole file has one recipient, that of the first key; Sufd commands may mix
    // them.
    if (!cmd.Sufd && r.BPShifr != firstShifr) return QStringLiteral("Различные коды бюджетополучателей!");
    if (qstrcmp(cmd.Tag, "2007.07") == 0 && r.BCCFix.isEmpty()) return QStringLiteral("Не определен КБК назначения!");
    // State 0 is the draft of CurStatName, and the query reads NULL as 0 too.
    if (r.CurStat == 0) return QStringLiteral("Экспортировать можно только оформленные записи");
    if (r.FlgErr != 0) return QStringLiteral("Невозможно экспортировать записи \"для удаления\"");
    if (r.FlgRemoved != 0) return QStringLiteral("Невозможно экспортировать \"снятые\" записи");
    if (r.Sent) return QStringLiteral("Операция невозможна с уже экспортироваными записями");
  }
  // Locks whose holder's session still lives; a dead holder's lock is no obstacle.
  QString cous;
  if (!CheckExportLocks(QStringLiteral("plp"), QStringLiteral("KeyPlp"), In.Keys, cous))
    return ExportLockedMessage(cous);
  return QString();
}

QStringList PlpExportLines(const TPlpExportInput& In, QString* Error) {
  (void)Error;
  TBuilder b(In);
  Build(In, ReadOrders(In.Keys), SenderOf(In.Keys), b);
  return b.FW.Lines();
}

TPlpExportResult ExportPlpOrders(const TPlpExportInput& In, int& Counter) {
  TPlpExportResult res;
  const QVector<TOrder> orders = ReadOrders(In.Keys);
  const QString sender = SenderOf(In.Keys);
  TBuilder b(In);
  Build(In, orders, sender, b);
  QByteArray bytes;
  int bad = 0;
  if (!b.FW.ToBytes(bytes, &bad)) {
    QString num;
    for (const TOrder& o : orders)
      if (o.Key == b.FOwner.value(bad - 1)) num = o.T("NumDoc");
    res.Message = QStringLiteral("Документ № ") + num +
                  QStringLiteral(" содержит символы, которых нет в кодировке windows-1251. Экспорт невозможен.");
    return res;
  }

  const QString folder = QDir::cleanPath(In.Folder.trimmed());
  const QString ext = IsRequest(In.Command->Group) ? QStringLiteral("ZR") : QStringLiteral("PP");
  const TStampedExport file = WriteStampedExport(
      folder, QStringLiteral(".plpexport-XXXXXX"), bytes, nullptr,
      [&] {
        // Stamped only when every order is still unsent, in the transaction that also names the file.
        TAmbQuery q;
        q.SetDatabaseName(CurrentDatabaseName());
        q.SQL().Assign(QStringList{QStringLiteral("UPDATE plp SET DateSend = LOCALTIMESTAMP(0)"),
                                   QStringLiteral("WHERE KeyPlp IN (") + KeyList(In.Keys) + QStringLiteral(") AND DateSend IS NULL")});
        q.ExecSQL();
        // With three keys of which one was sent meanwhile, only two rows match, and the refusal
        // text is returned. A key listed twice would be refused too, as its row is counted once.
        return q.RowsAffected() != In.Keys.size() ? QStringLiteral("Операция невозможна с уже экспортироваными записями") : QString();
      },
      32, [&](int) {
        // Runs from 1 to 32 and round again: 0 gives 1, 31 gives 32, 32 gives 1. Each call moves
        // the caller's counter on, so a further call proposes the next number.
        Counter = (Counter < 1 || Counter >= 32) ? 1 : Counter + 1;
        return TxFileName(folder, sender, In.Today, Counter, ext);
      });
  res.Ok = file.Ok;
  res.FileName = file.FileName;
  res.Message = file.Ok ? QStringLiteral("Произведен экспорт в файл ") + file.FileName : file.Message;
  return res;
}
