/*
 * Builds the payment notice for the movement documents picked in a list. RunPayInform drives it:
 * it collects the documents into the list's own notice state, asks for prefix, date, number and
 * copies, stores the answers, then copies the state into a TRepPayInform and executes it. The
 * report's Prepare sets the header parameters and opens the detail query that feeds the template
 * range "QDet". Collecting must succeed first, because the header shows one month, recipient and
 * budget for all documents together.
 */
#include "PayInform.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "FormPayInform.h"
#include "GridMoveDoc.h"
#include "MfSection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "ReportKind.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "XLObject.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

namespace {

const QString kSection = QStringLiteral("PayInform");

QString Signer(const QString& Name) { return QStringLiteral("/ ") + ShortenPersonName(Name.trimmed()) + QStringLiteral(" /"); }

// The day number as the settings keep it: digits with "." before a fraction.
QString DayNumberText(TDateTime Date) { return QString::number(Date.Value(), 'g', 15); }

// Text that is not a number, including an empty setting, gives a zero date, which RunPayInform
// takes as "nothing stored" and replaces with today.
TDateTime DayNumberOf(const QString& Text) {
  bool ok = false;
  const double v = Text.trimmed().toDouble(&ok);
  return ok ? TDateTime(v) : TDateTime();
}

}  // namespace

// ==== TRepPayInform ====

TRepPayInform::TRepPayInform(QObject* Owner) : TXLObjectSimple(Owner), FDet(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("Invoice");
  Comm = QStringLiteral("Извещение");
  SetReportName(QStringLiteral("PayInform"));
}

// Defined here because the header only forward-declares TAmbQuery, and the unique_ptr needs the
// complete type to delete it.
TRepPayInform::~TRepPayInform() = default;

void TRepPayInform::Prepare() {
  TXLReport* r = Report();
  // Parameters and sources from an earlier Prepare are dropped first, so the report can be
  // prepared again without adding "QDet" twice.
  r->ClearParams();
  r->DataSources.clear();
  // The configuration may be absent; the two signature lines are then built from an empty name.
  TMfRepCfg* cfg = MfRepCfg();
  r->SetParam(QStringLiteral("RegDateStr"), Variant(DateTextGuillemets(RegDate)));
  r->SetParam(QStringLiteral("RegDate"), Variant(RegDate.IsZero() ? QString() : RegDate.ToDate().toString(QStringLiteral("dd.MM.yyyy"))));
  r->SetParam(QStringLiteral("BudName"), Variant(BudName));
  r->SetParam(QStringLiteral("PayName"), Variant(FirmNameOf(CurrentFirmCode())));
  r->SetParam(QStringLiteral("RecName"), Variant(RecName));
  r->SetParam(QStringLiteral("MY"), Variant(QStringLiteral("за ") + MonthYearText(Month) + QStringLiteral(" г.")));
  r->SetParam(QStringLiteral("Boss"), Variant(Signer(cfg ? cfg->MainFIO() : QString())));
  r->SetParam(QStringLiteral("GlBuh"), Variant(Signer(cfg ? cfg->BuhFIO() : QString())));
  r->SetParam(QStringLiteral("Num"), Variant(Num));

  QStringList keys;
  for (int k : Docs) keys << SqlIntLiteral(k);
  // With no documents the list would be empty and "IN ()" is not valid SQL; the 0 keeps the
  // statement well formed.
  if (keys.isEmpty()) keys << QStringLiteral("0");
  const QString prefix = Templ.trimmed();
  // One row per entry of every line; the line's first entry row carries the asset's text.
  FDet->Close();
  FDet->SetDatabaseName(CurrentDatabaseName());
  // The inner query numbers the entries of each line by KeyProv, and the outer one builds the text
  // only for number 1. With prefix "Акт", number 15, date 02.02.2026 and asset "Стол" it reads
  // "Акт 15 от 02.02.2026 Стол"; a blank number or missing date drops out without turning the
  // whole text NULL. The final sort uses the same KeyProv order, so the text stands on the top row
  // of its group. The inner join leaves out lines that have no entries.
  FDet->SQL().Assign(
      {QStringLiteral("SELECT Tmp.NumRec,Tmp.DateRec,Tmp.Deb,Tmp.DebCBC,Tmp.DebCOSGU,Tmp.Cre,Tmp.CreCBC,Tmp.CreCOSGU,"),
       QStringLiteral("CASE WHEN Tmp.RowNo=1 AND COALESCE(btrim(Tmp.Name),'')<>'' THEN btrim(") + SqlStrLiteral(prefix) +
           QStringLiteral("||COALESCE(' '||NULLIF(btrim(Tmp.NumRec),''),'')"
                          "||CASE WHEN Tmp.DateRec IS NULL THEN '' ELSE ' от '||to_char(Tmp.DateRec,'DD.MM.YYYY') END"
                          "||' '||COALESCE(Tmp.Name,'')) ELSE '' END AS Name,"),
       QStringLiteral("Tmp.SumPrv FROM ("),
       QStringLiteral("SELECT Doc.i_key,Doc.Name,Doc.DocNum NumRec,Doc.DocDate DateRec,Prv.Deb,Prv.DebCBC,Prv.DebCOSGU,Prv.Cre,Prv.CreCBC,"
                      "Prv.CreCOSGU,Prv.SumPrv,Prv.KeyProv,"),
       QStringLiteral("ROW_NUMBER() OVER (PARTITION BY Doc.i_key ORDER BY Prv.KeyProv) RowNo"),
       QStringLiteral("FROM MFMove Doc JOIN BUHPROV Prv ON Prv.HDoc_Id=Doc.i_key AND lower(Prv.HTable_Id)='mfmove'"),
       QStringLiteral("WHERE Doc.DocCode IN (") + keys.join(QLatin1Char(',')) + QStringLiteral(")) Tmp"),
       QStringLiteral("ORDER BY Tmp.i_key,Tmp.KeyProv")});
  RunQuery(FDet.get(), true);
  // Makes a display handler that joins the account with its CBC and COSGU from the same row. It
  // runs after this method has returned, so Side is captured as a pointer and must be a string
  // literal. The query has to keep the columns named Side plus "CBC" and Side plus "COSGU".
  const auto account = [](const char* Side) {
    return [Side](TField& F, QString& Text, bool) {
      TDataSet* d = F.DataSet();
      Text = FullAccountText(d->FieldByName(QLatin1String(Side) + QStringLiteral("CBC"))->AsString(), F.AsString(),
                             d->FieldByName(QLatin1String(Side) + QStringLiteral("COSGU"))->AsString());
    };
  };
  if (TField* f = FDet->FindField(QStringLiteral("Deb"))) f->OnGetText = account("Deb");
  if (TField* f = FDet->FindField(QStringLiteral("Cre"))) f->OnGetText = account("Cre");
  // The name must match the {QDet.…} cells and the defined range "QDet" in the template.
  r->AddSource(FDet.get(), QStringLiteral("QDet"), QStringLiteral("QDet"));
}

void TRepPayInform::Execute(bool Print, bool Dialog) {
  // The base class works with the parameters and sources that Prepare sets, so this has to come
  // first.
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// ==== collecting and running ====

bool CollectPayInformDocs(TGridMoveDoc* List, TMoveDocNoticeState& State) {
  // Emptied before any early return, so a refused run cannot leave the documents of an earlier one
  // behind.
  State.Docs.clear();
  TDataSet* ds = List ? List->GetDataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  // Locate below moves the list's current row, so the key is remembered now and restored after the
  // loop, also when the loop breaks off.
  const Variant current = List->CurrentKey();
  QList<int> keys = MarkedRowKeys(List->DataGrid(), ds, QStringLiteral("i_key"));
  if (keys.isEmpty() && !current.IsNull()) keys << current.ToInt();
  bool first = true;
  bool ok = true;
  for (int key : keys) {
    if (!ds->Locate(QStringLiteral("i_key"), Variant(key), 0)) continue;
    const TField* date = ds->FieldByName(QStringLiteral("DocDate"));
    const TDateTime d = date->IsNull() ? TDateTime() : date->AsDateTime();
    // Dates are reduced to the first of their month for comparison: 05.03.2026 and 28.03.2026 both
    // become 01.03.2026 and pass. A document without a date has a zero month and agrees only with
    // other undated ones.
    const TDateTime month = d.IsZero() ? TDateTime() : TDateTime::EncodeDate(d.Year(), d.ToDate().month(), 1);
    const QString corr = ds->FieldByName(QStringLiteral("Corr"))->AsString().trimmed();
    const TField* bud = ds->FieldByName(QStringLiteral("BudCode"));
    const int budget = bud->IsNull() ? 0 : bud->AsInteger();
    // The first document found sets the month, recipient, number and budget; later ones are only
    // compared with it. The first mismatch shows one message and ends the loop. A missing budget
    // counts as 0, so it matches other documents without a budget.
    if (first) {
      State.Month = month;
      State.Corr = corr;
      State.Num = ds->FieldByName(QStringLiteral("DocNum"))->AsString().trimmed();
      State.BudCode = budget;
      State.BudName = budget == 0 ? QString() : ds->FieldByName(QStringLiteral("BudName"))->AsString().trimmed();
      first = false;
    } else if (month != State.Month) {
      ShowMessage(QStringLiteral("Даты документов попадают в разные периоды"));
      ok = false;
      break;
    } else if (corr != State.Corr) {
      ShowMessage(QStringLiteral("Разные финансовые получатели"));
      ok = false;
      break;
    } else if (budget != State.BudCode) {
      ShowMessage(QStringLiteral("Разные бюджеты"));
      ok = false;
      break;
    }
    State.Docs << key;
  }
  if (!current.IsNull()) List->LocateKey(current);
  // It is all or nothing: one mismatch discards the documents already accepted.
  if (!ok) State.Docs.clear();
  return ok && !State.Docs.isEmpty();
}

void RunPayInform(TGridMoveDoc* List, int Kind) {
  TRepPayInform rep;
  // A false result ends the run before the list is looked at or anything is collected.
  if (!ReportKindGoesOn(rep, Kind, {1, 2})) return;
  if (!List) return;
  // A reference, not a copy: what is written here stays with the list for its next notice.
  TMoveDocNoticeState& state = List->NoticeState;
  if (!CollectPayInformDocs(List, state)) return;
  TAmbIniFile* ini = ShellSettingsStore();
  // The stored date and prefix are read once per list; later notices start from the values held in
  // the state. The flag is set before the dialog opens, so cancelling does not cause the settings
  // to be read again.
  if (!state.Asked) {
    const TDateTime stored = ini ? DayNumberOf(ini->ReadString(kSection, QStringLiteral("Date"), QString())) : TDateTime();
    state.Date = stored.IsZero() ? TDateTime::Today() : stored;
    state.Templ = ini ? ini->ReadString(kSection, QStringLiteral("Templ"), QString()) : QString();
    state.Asked = true;
  }
  // The dialog edits copies. On cancel the date, prefix and number in the state stay as they were,
  // and nothing is written to the settings.
  QString templ = state.Templ;
  TDateTime date = state.Date;
  QString num = state.Num;
  int copies = rep.Copies;
  if (!TFormPayInform::Execute(templ, date, num, copies)) return;
  state.Templ = templ.trimmed();
  state.Date = date;
  state.Num = num;
  rep.Copies = copies;
  if (ini) {
    // A cleared date is not written, so the previously stored one remains for the next list.
    if (!date.IsZero()) ini->WriteString(kSection, QStringLiteral("Date"), DayNumberText(date));
    ini->WriteString(kSection, QStringLiteral("Templ"), state.Templ);
  }
  rep.RegDate = state.Date;
  rep.Month = state.Month;
  rep.Templ = state.Templ;
  rep.RecName = state.Corr;
  rep.BudName = state.BudName;
  rep.Num = state.Num;
  rep.Docs = state.Docs;
  rep.Execute(Kind == 1, rep.DialogPrint);
}

QByteArray PayInformDemoTemplate() {
  // The directory and the file in it are deleted when this object goes out of scope, so the bytes
  // must be read before the function returns.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("payinform.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  const auto put = [ws](int Row, int Col, const char* Text, lxw_format* F = nullptr) { worksheet_write_string(ws, Row, Col, Text, F); };
  put(0, 0, "ИЗВЕЩЕНИЕ № {@Num} от {@RegDateStr}", bold);
  put(1, 0, "{@MY}");
  put(2, 0, "Отправитель: {@PayName}");
  put(3, 0, "Получатель: {@RecName}");
  put(4, 0, "Бюджет: {@BudName}");
  const char* heads[] = {"Основание", "Дебет", "Кредит", "Сумма"};
  for (int c = 0; c < 4; ++c) put(6, c, heads[c], bold);
  const char* cells[] = {"{QDet.Name}", "{QDet.Deb}", "{QDet.Cre}", "{QDet.SumPrv}"};
  for (int c = 0; c < 4; ++c) put(7, c, cells[c]);
  put(9, 0, "Руководитель {@Boss}");
  put(10, 0, "Главный бухгалтер {@GlBuh}");
  worksheet_set_column(ws, 0, 0, 50, nullptr);
  worksheet_set_column(ws, 1, 3, 24, nullptr);
  // libxlsxwriter counts rows from 0 while the formula counts from 1: the cells put in row 7 above
  // are row 8 here. Moving the detail row means changing both.
  workbook_define_name(wb, "QDet", "=Sheet1!$A$8:$D$8");
  // Closing writes the file and frees the workbook with its sheet and formats; none of those
  // pointers may be used after this.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  // An empty array tells the caller that the file could not be opened.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
