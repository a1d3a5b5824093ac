#include "GridPrintParms.h"
#include "AmbSqlIniFile.h"
#include "PreviewForm.h"

namespace {

const QString DefaultSection = QStringLiteral("prngridDefault");

std::unique_ptr<TGridPrintParms>& DefaultsHolder() {
  static std::unique_ptr<TGridPrintParms> defaults;
  return defaults;
}
bool DefaultsCreating = false;
bool DefaultsLoaded = false;

// The settings store, opened on demand; null when it cannot be.
TAmbSqlIniFile* Store() {
  if (!SettingsStore())
    OpenSettingsStore();
  return SettingsStore();
}

// The settings store keeps one line per value: the title's line breaks are written as "\r" and
// "\n", a backslash doubled.
QString EscapeLines(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  for (const QChar c : Text) {
    if (c == QLatin1Char('\\'))
      out += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\r'))
      out += QStringLiteral("\\r");
    else if (c == QLatin1Char('\n'))
      out += QStringLiteral("\\n");
    else
      out += c;
  }
  return out;
}

QString UnescapeLines(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text.at(i);
    if (c != QLatin1Char('\\') || i + 1 == Text.size()) {
      out += c;
      continue;
    }
    const QChar next = Text.at(++i);
    if (next == QLatin1Char('r'))
      out += QLatin1Char('\r');
    else if (next == QLatin1Char('n'))
      out += QLatin1Char('\n');
    else if (next == QLatin1Char('\\'))
      out += next;
    else {
      out += c;
      out += next;
    }
  }
  return out;
}

}  // namespace

// ---- TGridPrintParms ----

TGridPrintParms::TGridPrintParms(QObject* Owner) : TCustomGridPrintParms(Owner) {
  if (DefaultsCreating)
    return;
  if (TGridPrintParms* defaults = DefaultGridPrintParms())
    Assign(*defaults);
}

void TGridPrintParms::SetDetailAutoHeight(bool Value) {
  FDetailAutoHeight = Value;
  HeaderAutoHeight = Value;
}

void TGridPrintParms::Assign(const TGridPrintParms& Source) {
  if (&Source == this)
    return;
  CutColumn = Source.CutColumn;
  Pagination.Assign(Source.Pagination);
  SetDetailAutoHeight(Source.DetailAutoHeight());
  ByPageWidth = Source.ByPageWidth;
  Orientation = Source.Orientation;
  LMargin = Source.LMargin;
  TMargin = Source.TMargin;
  RMargin = Source.RMargin;
  BMargin = Source.BMargin;
  IsShowPreview = Source.IsShowPreview;
  IsLargeCaption = Source.IsLargeCaption;
  DirectToPrinter = Source.DirectToPrinter;
  CurrentDate = Source.CurrentDate;
  DrawingType = Source.DrawingType;
  CaptionBMargin = Source.CaptionBMargin;
  BetweenLine = Source.BetweenLine;
  PaperSize = Source.PaperSize;
  PrinterName = Source.PrinterName;
  HeaderAutoHeight = Source.HeaderAutoHeight;
  Title = Source.Title;
  Totals = Source.Totals;
  RepeatFirstColumn = Source.RepeatFirstColumn;
  PrintFilter = Source.PrintFilter;
}

void TGridPrintParms::SetFactoryDefaults() {
  CutColumn = false;
  Pagination.Enabled = false;
  Pagination.Position = 1;
  Pagination.Alignment = 1;
  SetDetailAutoHeight(false);
  ByPageWidth = false;
  Orientation = 0;
  LMargin = TMargin = RMargin = BMargin = 1000;
  IsShowPreview = true;
  IsLargeCaption = false;
  DirectToPrinter = false;
  CurrentDate = {false, 0, 2, QStringLiteral("Отпечатано")};
  DrawingType = 3;
  CaptionBMargin = 200;
  BetweenLine = 0;
  PaperSize = -1;
  PrinterName.clear();
  Title.clear();
  Totals = {false, QStringLiteral("Итого:"), QStringLiteral("#,##0.00")};
  RepeatFirstColumn = false;
  PrintFilter = false;
}

bool TGridPrintParms::SectionExists(const QString& Section) {
  TAmbSqlIniFile* store = Store();
  return store && store->SectionExists(Section);
}

void TGridPrintParms::Load(const QString& S) {
  (void)PrinterUnavailable();
  TAmbSqlIniFile* f = Store();
  if (!f)
    return;
  CutColumn = f->ReadBool(S, QStringLiteral("CutColumn"), false);
  Pagination.Enabled = f->ReadBool(S, QStringLiteral("Pagination.Enabled"), false);
  Pagination.Position = quint8(f->ReadInteger(S, QStringLiteral("Pagination.Position"), 1));
  Pagination.Alignment = quint8(f->ReadInteger(S, QStringLiteral("Pagination.Alignment"), 1));
  SetDetailAutoHeight(f->ReadBool(S, QStringLiteral("DetailAutoHeight"), false));
  ByPageWidth = f->ReadBool(S, QStringLiteral("ByPageWidth"), false);
  const QString orientation = f->ReadString(S, QStringLiteral("Orientation"), QStringLiteral("Portrait"));
  if (orientation.compare(QLatin1String("Portrait"), Qt::CaseInsensitive) == 0)
    Orientation = 0;
  else if (orientation.compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0)
    Orientation = 1;
  else
    Orientation = PreviewPrinter()->GetOrientation() == QPageLayout::Portrait ? 0 : 1;
  LMargin = f->ReadInteger(S, QStringLiteral("LMargin"), 1000);
  TMargin = f->ReadInteger(S, QStringLiteral("TMargin"), 1000);
  RMargin = f->ReadInteger(S, QStringLiteral("RMargin"), 1000);
  BMargin = f->ReadInteger(S, QStringLiteral("BMargin"), 1000);
  IsShowPreview = f->ReadBool(S, QStringLiteral("IsShowPreview"), true);
  IsLargeCaption = f->ReadBool(S, QStringLiteral("IsLargeCaption"), false);
  DirectToPrinter = false;
  CurrentDate.Enabled = f->ReadBool(S, QStringLiteral("Date.Enabled"), false);
  CurrentDate.Position = quint8(f->ReadInteger(S, QStringLiteral("Date.Position"), 0));
  CurrentDate.Alignment = quint8(f->ReadInteger(S, QStringLiteral("Date.Alignment"), 2));
  CurrentDate.Text = f->ReadString(S, QStringLiteral("Date.Text"), QStringLiteral("Отпечатано"));
  DrawingType = quint8(f->ReadInteger(S, QStringLiteral("DrawingType"), 3));
  CaptionBMargin = f->ReadInteger(S, QStringLiteral("CaptionBMargin"), 200);
  BetweenLine = f->ReadInteger(S, QStringLiteral("BetweenLine"), 0);
  PaperSize = f->ReadInteger(S, QStringLiteral("PaperSize"), -1);
  PrinterName = f->ReadString(S, QStringLiteral("PrinterName"), QString());
  Title = UnescapeLines(f->ReadString(S, QStringLiteral("Caption"), QString()));
  Totals.Enabled = f->ReadBool(S, QStringLiteral("Totals.Enabled"), false);
  Totals.Text = f->ReadString(S, QStringLiteral("Totals.Text"), QStringLiteral("Итого:"));
  Totals.Format = f->ReadString(S, QStringLiteral("Totals.Format"), QStringLiteral("#,##0.00"));
  RepeatFirstColumn = f->ReadBool(S, QStringLiteral("RepeatFirstColumn"), false);
  PrintFilter = f->ReadBool(S, QStringLiteral("PrintSqlCaption"), false);
}

void TGridPrintParms::Save(const QString& S) {
  (void)PrinterUnavailable();
  TAmbSqlIniFile* f = Store();
  if (!f)
    return;
  f->WriteBoolUnlessDefault(S, QStringLiteral("CutColumn"), CutColumn, false);
  f->WriteBoolUnlessDefault(S, QStringLiteral("Pagination.Enabled"), Pagination.Enabled, false);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("Pagination.Position"), Pagination.Position, 1);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("Pagination.Alignment"), Pagination.Alignment, 1);
  f->WriteBoolUnlessDefault(S, QStringLiteral("DetailAutoHeight"), DetailAutoHeight(), false);
  f->WriteBoolUnlessDefault(S, QStringLiteral("ByPageWidth"), ByPageWidth, false);
  f->WriteStringUnlessDefault(S, QStringLiteral("Orientation"),
                              Orientation == 1 ? QStringLiteral("Landscape") : QStringLiteral("Portrait"),
                              QStringLiteral("Portrait"));
  f->WriteIntegerUnlessDefault(S, QStringLiteral("LMargin"), LMargin, 1000);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("TMargin"), TMargin, 1000);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("RMargin"), RMargin, 1000);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("BMargin"), BMargin, 1000);
  f->WriteBoolUnlessDefault(S, QStringLiteral("IsShowPreview"), IsShowPreview, true);
  f->WriteBoolUnlessDefault(S, QStringLiteral("IsLargeCaption"), IsLargeCaption, false);
  f->WriteBoolUnlessDefault(S, QStringLiteral("Date.Enabled"), CurrentDate.Enabled, false);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("Date.Position"), CurrentDate.Position, 0);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("Date.Alignment"), CurrentDate.Alignment, 2);
  f->WriteStringUnlessDefault(S, QStringLiteral("Date.Text"), CurrentDate.Text, QStringLiteral("Отпечатано"));
  f->WriteIntegerUnlessDefault(S, QStringLiteral("DrawingType"), DrawingType, 3);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("CaptionBMargin"), CaptionBMargin, 200);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("BetweenLine"), BetweenLine, 0);
  f->WriteIntegerUnlessDefault(S, QStringLiteral("PaperSize"), PaperSize, -1);
  f->WriteStringUnlessDefault(S, QStringLiteral("PrinterName"), PrinterName, QString());
  f->WriteStringUnlessDefault(S, QStringLiteral("Caption"), EscapeLines(Title), QString());
  f->WriteBoolUnlessDefault(S, QStringLiteral("Totals.Enabled"), Totals.Enabled, false);
  f->WriteStringUnlessDefault(S, QStringLiteral("Totals.Text"), Totals.Text, QStringLiteral("Итого:"));
  f->WriteStringUnlessDefault(S, QStringLiteral("Totals.Format"), Totals.Format, QStringLiteral("#,##0.00"));
  f->WriteBoolUnlessDefault(S, QStringLiteral("RepeatFirstColumn"), RepeatFirstColumn, false);
  f->WriteBoolUnlessDefault(S, QStringLiteral("PrintSqlCaption"), PrintFilter, false);
}

void TGridPrintParms::ResetToDefaults() {
  if (TGridPrintParms* defaults = DefaultGridPrintParms())
    Assign(*defaults);
}

TGridPrintParms* DefaultGridPrintParms() {
  if (!DefaultsHolder() || !DefaultsLoaded)
    LoadDefaultGridPrintParms();
  return DefaultsHolder().get();
}

bool LoadDefaultGridPrintParms() {
  std::unique_ptr<TGridPrintParms>& defaults = DefaultsHolder();
  if (!defaults) {
    DefaultsCreating = true;
    defaults.reset(new TGridPrintParms);
    DefaultsCreating = false;
    // Without a settings store the program still prints with sensible values.
    defaults->SetFactoryDefaults();
  }
  DefaultsLoaded = true;
  (void)PrinterUnavailable();
  TAmbSqlIniFile* f = Store();
  if (!f)
    return false;
  defaults->Load(DefaultSection);
  if (PrnReportTemplates)
    PrnReportTemplatesDir = f->ReadString(DefaultSection, QStringLiteral("PrnDirTmp"), QStringLiteral("Reports"));
  return true;
}

void SaveDefaultGridPrintParms() {
  (void)PrinterUnavailable();
  TGridPrintParms* defaults = DefaultGridPrintParms();
  defaults->Save(DefaultSection);
  if (PrnReportTemplates)
    if (TAmbSqlIniFile* f = Store())
      f->WriteStringUnlessDefault(DefaultSection, QStringLiteral("PrnDirTmp"), PrnReportTemplatesDir, QStringLiteral("Reports"));
}
