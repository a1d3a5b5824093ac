/*
 * Fills a Word template with the values of an agreement and puts the result into the text window.
 * GenerateIntoForm first collects "[Name]=value" lines, then loads the template and passes the
 * lines to GenerateInWindow, which opens the document for GenerateInDocument. There plain
 * parameters are replaced first, then sections, tables and areas are filled from their own
 * queries, and last come the markers that inserted values brought in. The steps share the open
 * document through FDoc, the collected values through ParamValues and the cancel state through the
 * global GaugeCancelled.
 */
#include "AgrTextGeneration.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomAgrTypeRC.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "DocxTemplate.h"
#include "GaugeMessageForm.h"
#include "MSBlob.h"
#include "MessageForm.h"
#include "MoneyWords.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WParList.h"
#include "WordObject.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <cstring>

namespace {

const QString SectionEnd = QStringLiteral("[Конец параметра]");

// Lets the progress window be cancelled between steps; true once it was.
bool Cancelled() {
  // The pending events must run here, or a click on the progress window's cancel button would not
  // be handled while the generation loops.
  QCoreApplication::processEvents();
  return GaugeCancelled;
}

void WordError(const QString& Message) {
  AppMessageBox(QStringLiteral("Ошибка при работе с Microsoft Word\r\n") + Message, QGuiApplication::applicationDisplayName(),
                MB_OK | MB_ICONERROR);
}

QString Quoted(const QString& Name) { return QLatin1Char('"') + Name + QStringLiteral("\"."); }

// Each further search is given the last marker instead of starting from the top of the story.
// Returns the number of replacements made.
int ReplaceTextAll(TDocxTemplate& Doc, int Story, const QString& Find, const QString& Value) {
  int n = 0;
  TDocxMarker m = Doc.FindText(Story, Find);
  while (m.Found()) {
    Doc.Replace(m, Value);
    ++n;
    m = Doc.FindText(Story, Find, &m);
  }
  return n;
}

bool StoriesHold(TDocxTemplate& Doc, TDocxStoryKind Kind, const QString& Text) {
  for (int s : Doc.Stories(Kind))
    if (Doc.FindText(s, Text).Found()) return true;
  return false;
}

// Two markers that were not found are not the same spot, so a failed search cannot match another
// failed one.
bool SameSpot(const TDocxMarker& A, const TDocxMarker& B) {
  return A.Found() && B.Found() && A.Paragraph == B.Paragraph && A.Text == B.Text && A.Offset == B.Offset;
}

bool IsElement(pugi::xml_node N, const char* Name) { return N && std::strcmp(N.name(), Name) == 0; }

// The section numbers of "{1,3-5}"; empty (every number) for a short list or after the message
// of a bad one.
QList<int> SectionNumbersOf(const QString& List) {
  QList<int> numbers;
  if (List.size() <= 2) return numbers;
  for (const QString& raw : List.mid(1, List.size() - 2).split(QLatin1Char(','))) {
    const QString token = raw.trimmed();
    bool ok = false;
    // The search for the dash starts at the second character, so a leading minus belongs to the
    // number: "-2" is one number, "3-5" gives 3, 4 and 5.
    const qsizetype dash = token.indexOf(QLatin1Char('-'), 1);
    if (dash > 0) {
      bool ok2 = false;
      const int a = token.left(dash).trimmed().toInt(&ok), b = token.mid(dash + 1).trimmed().toInt(&ok2);
      ok = ok && ok2;
      if (ok)
        for (int n = a; n <= b; ++n) numbers << n;
    } else {
      const int n = token.toInt(&ok);
      if (ok) numbers << n;
    }
    // One bad item drops the whole list, the numbers already read included.
    if (!ok) {
      ShowMessage(QStringLiteral("Неверно задан список номеров разделов"));
      return {};
    }
  }
  return numbers;
}

// The first line that starts with the marker and "=" wins, whatever its letter case. An unknown
// marker gives an empty string, the same as a parameter with an empty value.
QString ValueOfMarker(const QStringList& Values, const QString& Marker) {
  const QString key = Marker + QLatin1Char('=');
  for (const QString& line : Values)
    if (line.startsWith(key, Qt::CaseInsensitive)) return line.mid(key.size());
  return QString();
}

}  // namespace

// ---- free routines ----

void RublesKopecksText(const QString& ZeroText, QString& Text, Currency Value) {
  // The sign is dropped and the rounding comes before the zero test, so 0.004 gives ZeroText. For
  // -12.345 the rounded value is 12.35, Raw() is 123500, and the text is "12 руб. 35 коп.".
  const Currency v = Value.Abs().Round(2, TRoundMode::HalfAway);
  if (v.IsZero()) {
    Text = ZeroText;
    return;
  }
  const std::int64_t kopecks = v.Raw() / 100;
  Text = QStringLiteral("%1 руб. %2 коп.").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

// A line is split at its first "=", so a value may hold further ones; a line without a name before
// "=" is skipped. A cancel leaves the lines handled so far replaced.
void ReplacePairs(TDocxTemplate& Doc, const std::vector<int>& Stories, const QStringList& Lines) {
  for (const QString& line : Lines) {
    if (Cancelled()) return;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) continue;
    for (int s : Stories) ReplaceTextAll(Doc, s, line.left(eq), line.mid(eq + 1));
  }
}

void ReplaceSimpleParams(TCustomAgrTypeRC* TypeRef, const QStringList& Main, const QStringList& Header,
                         const QStringList& Footer) {
  // The flag is cleared only on entry. A cancel during the replacement therefore stays set, and
  // the filling steps that follow see it.
  GaugeCancelled = false;
  TDocxTemplate* doc = TypeRef ? TypeRef->Document() : nullptr;
  if (!doc) return;
  try {
    if (!Header.isEmpty()) ReplacePairs(*doc, doc->Stories(dsHeader), Header);
    if (!Footer.isEmpty()) ReplacePairs(*doc, doc->Stories(dsFooter), Footer);
    // Story 0 is the main text, which takes its lines even when the header and footer have none.
    ReplacePairs(*doc, {0}, Main);
  } catch (const EAmbError& e) {
    WordError(e.Message());
  }
}

void GenerateIntoForm(TCustomAgrTypeRC* TypeRef, int MktCode, QWidget* Form) {
  if (MktCode == 0) {
    ShowMessage(QStringLiteral("Отсутствует шаблон для генерации текста."));
    return;
  }
  QStringList main, header, footer;
  TypeRef->ReloadParams();
  // The values are collected before the window is touched: if that fails, the text already shown
  // stays as it was.
  if (!TypeRef->CollectParameters(main, header, footer, MktCode)) return;
  TWordObject* word = WordObject();
  // The template is read through the blob object, which must go on writing to the text's row.
  TMSBlob* blob = word->Blob;
  // LoadFromDatabase is called with the template's table and key, so the blob's own address is
  // kept here and put back afterwards. Without this a later save would aim at the template's row
  // in AgrMaket.
  const QString table = blob->TableName, field = blob->FieldName, keyField = blob->KeyField;
  const Variant key = blob->KeyValue;
  word->LoadFromDatabase(MktCode, QStringLiteral("AgrMaket"), QStringLiteral("KeyMkt"), QStringLiteral("Maket"));
  blob->TableName = table;
  blob->FieldName = field;
  blob->KeyField = keyField;
  blob->KeyValue = key;
  word->NewDocument = false;
  word->AttachToForm(Form, word->Caption);
  TypeRef->GenerateInWindow(main, header, footer);
}

// ---- the steps of the type reference ----

bool TCustomAgrTypeRC::OpenParamQuery(TAmbQuery& Query, const QString& Sql) {
  // Closing first lets a caller pass a query that is already open. False means that the parameters
  // could not be applied or the query did not run, and callers then give up their step.
  Query.Close();
  Query.SetDatabaseName(GetDatabaseName());
  QString text = Sql;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  Query.SQL().Assign(text.split(QLatin1Char('\n')));
  if (!ApplyQueryParams(&Query)) return false;
  return TryRunQuery(&Query, true, true);
}

// A missing field gives an empty text in every format, but a null value depends on FFlg: 0, 1, 4
// and 5 leave the text empty, while 3, 6 and 7 still format a blank date or a zero sum. With FFlg
// 6 a null becomes "0 руб. 00 коп.". Other flags give an empty text.
void TCustomAgrTypeRC::FormatParamValue(const QString& Name, const TField* Field, int FFlg, QString& Text) {
  (void)Name;
  Text.clear();
  if (!Field) return;
  const bool null = Field->IsNull();
  switch (FFlg) {
    case 0:
      if (!null) Text = Field->AsString().replace(QLatin1String("\r\n"), QLatin1String("\r"));
      break;
    case 1:
      if (!null) Text = MoneyInWords(Field->AsCurrency());
      break;
    case 3:
      Text = DateTextQuotedOrBlank(QStringLiteral("20     "), null ? TDateTime() : Field->AsDateTime());
      break;
    case 4:
      if (!null) Text = FormatCurr(MoneyDisplayFormat(), Field->AsCurrency());
      break;
    case 5:
      if (!null) Text = NumberInWords(GenderMasculine, QStringLiteral("Ноль"), Field->AsCurrency());
      break;
    case 6:
      RublesKopecksText(QStringLiteral("0 руб. 00 коп."), Text, null ? Currency() : Field->AsCurrency());
      break;
    case 7:
      Text = FormatCurr(QStringLiteral("#,##0.00;;"), null ? Currency() : Field->AsCurrency());
      break;
    default:
      break;
  }
}

// Fills TemplateParams with the names the template uses, without repeats, and sorts out those of
// the header and footer. The place is coded in the last character of the stored name: code 1 is
// the header, code 2 the footer, and neither is part of the name.
bool TCustomAgrTypeRC::ReadTemplateParamNames(int MktCode, QStringList& HeaderNames, QStringList& FooterNames) {
  TemplateParams.clear();
  bool versioned = false;
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT ParName"), QStringLiteral("FROM ParRefs"), QStringLiteral("WHERE MktCode=") + SqlIntLiteral(MktCode),
                  QStringLiteral("ORDER BY ParName")});
  if (!TryRunQuery(&q, true)) return false;
  for (q.First(); !q.Eof(); q.Next()) {
    QString name = q.Fields(0)->AsString();
    // This row only marks that the template's names carry place codes; it is not a parameter.
    if (name.contains(QStringLiteral("AmbrelWordLib Version"))) {
      versioned = true;
      continue;
    }
    if (name.endsWith(QChar(1))) {
      name.chop(1);
      HeaderNames << name;
    } else if (name.endsWith(QChar(2))) {
      name.chop(1);
      FooterNames << name;
    }
    if (!name.isEmpty() && !TemplateParams.contains(name, Qt::CaseInsensitive)) TemplateParams << name;
  }
  // Without the version row the place of a name is unknown, so every name is tried in the header
  // and footer too.
  if (!versioned) {
    if (HeaderNames.isEmpty()) HeaderNames = TemplateParams;
    if (FooterNames.isEmpty()) FooterNames = TemplateParams;
  }
  // A template with no recorded names turns the filter off: CollectParameters then takes every
  // parameter instead of none.
  AllParamsUsed = TemplateParams.isEmpty();
  return true;
}

bool TCustomAgrTypeRC::ReadParValues(const std::function<void(const QString& Name, const QString& Line)>& Take) {
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  AddParValueQuery(&q);
  if (!TryRunQuery(&q, true)) return false;
  for (q.First(); !q.Eof(); q.Next()) {
    const TField* name = q.FindField(QStringLiteral("ParName"));
    const TField* value = q.FindField(QStringLiteral("ParValue"));
    // A row without a name could not form a marker and is skipped; a result without a ParValue
    // column gives empty values.
    if (!name || name->IsNull() || name->AsString().isEmpty()) continue;
    Take(name->AsString(), QLatin1Char('[') + name->AsString() + QStringLiteral("]=") + (value ? value->AsString() : QString()));
  }
  return true;
}

// Agreement values are taken before the main query's parameters. As ReplacePairs works through the
// lines in order, a name present in both is filled with the agreement's value, and the later line
// finds no marker left.
bool TCustomAgrTypeRC::CollectParameters(QStringList& Main, QStringList& Header, QStringList& Footer, int MktCode) {
  TWParList* list = ParamList();
  list->DeleteKind(-1);
  list->Classify();

  QStringList headerNames, footerNames;
  if (!ReadTemplateParamNames(MktCode, headerNames, footerNames)) return false;
  // Sorts one line into the lists. Main takes each line that passes the filter; the header and
  // footer take it only if the name was listed for them.
  auto take = [&](const QString& Name, const QString& Line) {
    if (!AllParamsUsed && !TakeTemplateParam(Name)) return;
    Main << Line;
    if (headerNames.contains(Name, Qt::CaseInsensitive)) Header << Line;
    if (footerNames.contains(Name, Qt::CaseInsensitive)) Footer << Line;
  };

  if (!ReadParValues(take)) return false;

  QString sql;
  LoadDocQueryText(sql);
  TAmbQuery q;
  // An area without a main query still has its agreement values; its plain parameters stay empty.
  const bool hasRow = !sql.trimmed().isEmpty();
  if (hasRow && !OpenParamQuery(q, sql)) return false;
  ParamValues.clear();
  const int kind = GetCorrespondentKind();
  for (int i = 0; i < list->Count(); ++i) {
    const TWPar* p = list->GetItem(i);
    // Only plain parameters (pType 0) belong here. Kind 0 fits every correspondent, any other kind
    // must equal the current one.
    if (p->pType != 0 || (p->Kind != 0 && p->Kind != kind)) continue;
    QString text;
    // Only the row the query opens on is read. With no row or no such field the text is empty, but
    // the line is still made, so that the marker disappears from the document.
    FormatParamValue(p->Name, hasRow && !q.IsEmpty() ? q.FindField(p->FieldName) : nullptr, p->FFlg, text);
    const QString line = p->GetMarker() + QLatin1Char('=') + text;
    // Kept even when the template does not name the parameter: an inserted value may bring its
    // marker in, and ResolveNestedParams looks the value up here.
    ParamValues << line;
    take(p->Name, line);
  }
  q.Close();
  return true;
}

TWordGauge::TWordGauge() : FOn(!WordHideInfoWindow) {
  if (FOn) StartGauge(1);
}

// Relies on the setting as it was at construction, so a started gauge is stopped even if
// WordHideInfoWindow has changed meanwhile.
TWordGauge::~TWordGauge() {
  if (FOn) StopGauge();
}

void TCustomAgrTypeRC::GenerateInWindow(QStringList& Main, QStringList& Header, QStringList& Footer) {
  TWordObject* word = WordObject();
  if (!word->LoadDocument()) return;
  const TWordGauge gauge;
  TDocxTemplate doc;
  try {
    doc.Open(word->CurrentDocument());
  } catch (const EAmbError& e) {
    WordError(e.Message());
    return;
  }
  // The result is not tested: after a reported error or a cancel the document goes back to the
  // window with whatever was filled by then.
  GenerateInDocument(doc, Main, Header, Footer);
  word->SetDocument(doc.Save());
}

bool TCustomAgrTypeRC::GenerateInDocument(TDocxTemplate& Doc, QStringList& Main, QStringList& Header, QStringList& Footer) {
  struct TReset {
    TDocxTemplate*& D;
    // FDoc points to the caller's document and must not outlive this call; the destructor clears
    // it on every way out, exceptions included.
    ~TReset() { D = nullptr; }
  } reset{FDoc};
  FDoc = &Doc;
  ReplaceSimpleParams(this, Main, Header, Footer);
  try {
    // Sections go before tables because copying a section multiplies the tables in it.
    // FillSections fills those itself, and FillTables takes only tables that belong to no section.
    FillSections();
    FillTables();
    FillAreas();
    InsertTables(Doc);
  } catch (const EAmbError& e) {
    WordError(e.Message());
    return false;
  }
  ResolveNestedParams(Main, Header, Footer);
  return true;
}

// Each occurrence of a section is a run of neighbouring blocks, copied once per section number
// from its query and then removed. The blocks between the marker and the end mark serve as the
// pattern.
void TCustomAgrTypeRC::FillSections() {
  TWParList* list = ParamList();
  TDocxTemplate& doc = *FDoc;
  for (int k = 0; k < list->Compounds.Count(); ++k) {
    if (Cancelled()) return;
    const TWPar sec = *list->GetItem(list->Compounds.GetItem(k));
    // A section the template does not use needs no query.
    if (!doc.FindMarker(0, sec.Name).Found()) continue;
    if (sec.Sql.trimmed().isEmpty()) {
      ShowMessage(QStringLiteral("Отсутствует текст запроса для раздела ") + Quoted(sec.Name));
      continue;
    }
    for (;;) {
      // Filled copies hold no marker of their section: each search starts from the top.
      const TDocxMarker braced = doc.FindText(0, sec.GetMarker() + QLatin1Char('{'));
      TDocxMarker m = doc.FindMarker(0, sec.Name);
      if (!m.Found()) break;
      TDocxMarker end = doc.FindText(0, SectionEnd, &m);
      // Both ends must lie under one parent, such as the body or the same table cell, because the
      // copying walks from sibling to sibling.
      if (!end.Found() || TDocxTemplate::BlockOf(end.Paragraph).parent() != TDocxTemplate::BlockOf(m.Paragraph).parent()) {
        ShowMessage(sec.Name + QStringLiteral(": отсутствует конец параметра."));
        break;
      }
      const pugi::xml_node endPara = end.Paragraph;
      // The end mark is removed first: it stands behind the section's marker, so the marker's
      // offset remains right.
      doc.Replace(end, QString());
      // The number list stands right after the marker, within its paragraph.
      QList<int> numbers;
      TDocxMarker close;
      if (SameSpot(braced, m)) close = doc.FindText(0, QStringLiteral("}"), &m);
      if (close.Found() && close.Paragraph == m.Paragraph) {
        const QString text = TDocxTemplate::BlockText(m.Paragraph);
        // Points at the opening brace, and the piece cut out keeps both braces. In "[Sec]{1,3}"
        // open is 5 and shut is 9, which gives "{1,3}".
        const qsizetype open = text.indexOf(sec.GetMarker() + QLatin1Char('{'), 0, Qt::CaseInsensitive) + sec.GetMarker().size();
        const qsizetype shut = text.indexOf(QLatin1Char('}'), open);
        numbers = SectionNumbersOf(text.mid(open, shut - open + 1));
        doc.DeleteRange(m, close);
      } else {
        doc.Replace(m, QString());
      }

      pugi::xml_node first = TDocxTemplate::BlockOf(m.Paragraph), last = TDocxTemplate::BlockOf(endPara);
      // Markers standing alone leave no empty paragraphs in the copies.
      if (first != last && IsElement(first, "w:p") && TDocxTemplate::BlockText(first).trimmed().isEmpty()) {
        pugi::xml_node next = first.next_sibling();
        first.parent().remove_child(first);
        first = next;
      }
      if (first != last && IsElement(last, "w:p") && TDocxTemplate::BlockText(last).trimmed().isEmpty()) {
        pugi::xml_node prev = last.previous_sibling();
        last.parent().remove_child(last);
        last = prev;
      }
      // The number of blocks in the pattern; the end of each copy is found by counting the same
      // number of siblings.
      int size = 1;
      for (pugi::xml_node n = first; n && n != last; n = n.next_sibling()) ++size;

      TAmbQuery q;
      if (!OpenParamQuery(q, sec.Sql)) return;
      const TField* numberField = q.FindField(sec.FieldName);
      if (!numberField) {
        ShowMessage(sec.Name + QStringLiteral(": отсутствует поле номера раздела."));
        break;
      }
      // The tables of the section are noted while the pattern still exists, and filled only after
      // the copies stand in the text.
      QList<int> tables;
      QString bodyText;
      for (pugi::xml_node n = first;; n = n.next_sibling()) {
        bodyText += TDocxTemplate::BlockText(n) + QLatin1Char('\n');
        if (n == last) break;
      }
      for (int t = 0; t < list->Tables.Count(); ++t)
        if (bodyText.contains(list->GetMarker(list->Tables.GetItem(t)), Qt::CaseInsensitive)) tables << list->Tables.GetItem(t);

      // Numbers in the order their copies are made. The first row of a number supplies its fields
      // and later rows of it are skipped: for the list {1,3} and rows 1, 1, 2, 3 this ends as 1,
      // 3.
      QList<int> made;
      pugi::xml_node after = last;
      for (q.First(); !q.Eof(); q.Next()) {
        if (Cancelled()) break;
        const int n = numberField->IsNull() ? 0 : numberField->AsInteger();
        if ((!numbers.isEmpty() && !numbers.contains(n)) || made.contains(n)) continue;
        const pugi::xml_node copy = doc.CopyParagraphsAfter(first, last, after);
        pugi::xml_node copyLast = copy;
        for (int i = 1; i < size; ++i) copyLast = copyLast.next_sibling();
        for (int f = 0; f < list->Fields.Count(); ++f) {
          const TWPar* field = list->GetItem(list->Fields.GetItem(f));
          if (field->MainName != sec.Name) continue;
          QString text;
          FormatParamValue(field->Name, q.FindField(field->FieldName), field->FFlg, text);
          doc.ReplaceTextIn(copy, copyLast, field->GetMarker(), text);
        }
        // The next copy goes behind this one, which keeps the copies in the query's order.
        after = copyLast;
        made << n;
      }
      q.Close();
      // The pattern goes away even if no copy was made, so a section without rows leaves nothing.
      // The next sibling is read before the removal, since a removed node has none.
      pugi::xml_node parent = first.parent();
      for (pugi::xml_node n = first; n;) {
        pugi::xml_node next = n.next_sibling();
        const bool stop = n == last;
        parent.remove_child(n);
        if (stop) break;
        n = next;
      }
      // Word requires at least one paragraph in a table cell, so an emptied cell gets a new one.
      if (IsElement(parent, "w:tc") && !parent.child("w:p")) parent.append_child("w:p");
      // Must follow the removal of the pattern: FillTable matches the first table marker it finds
      // with the first number in made, and the pattern's own marker would shift that count.
      for (int t : tables) FillTable(*list->GetItem(t), sec.FieldName, made);
    }
  }
}

void TCustomAgrTypeRC::FillTables() {
  TWParList* list = ParamList();
  for (int k = 0; k < list->Tables.Count(); ++k) {
    const TWPar table = *list->GetItem(list->Tables.GetItem(k));
    if (table.MainName.isEmpty() && TakeTemplateParam(table.Name)) FillTable(table, QString(), {});
  }
}

// Fills one cell for the query's current row. A value may itself bring in a marker, so the
// replacement is repeated, and ten passes at most stop values that name each other. Markers of
// pType 4 are just removed.
QString TCustomAgrTypeRC::FillCellText(const TWPar& Table, const TAmbQuery& Query, const QString& Cell, int& RowNumber) {
  TWParList* list = ParamList();
  static const QString number = QStringLiteral("[№]");
  QString text = Cell;
  for (int pass = 0; pass < 10; ++pass) {
    bool any = false;
    for (int i = 0; i < list->Count(); ++i) {
      const TWPar* p = list->GetItem(i);
      const QString marker = p->GetMarker();
      if (!text.contains(marker)) continue;
      if (p->pType == 2 && p->MainName.compare(Table.Name, Qt::CaseInsensitive) == 0) {
        QString value;
        FormatParamValue(p->Name, Query.FindField(p->FieldName), p->FFlg, value);
        text.replace(marker, value);
        any = true;
      } else if (p->pType == 4) {
        text.remove(marker);
        any = true;
      }
    }
    // RowNumber belongs to the caller and grows with each "[№]", not with each row. From 3, a cell
    // with two of them gets 3 and 4, and the next cell goes on from 5.
    for (qsizetype at = text.indexOf(number); at >= 0; at = text.indexOf(number, at)) {
      const QString n = QString::number(RowNumber++);
      text.replace(at, number.size(), n);
      at += n.size();
      any = true;
    }
    if (!any) break;
  }
  return text;
}

void TCustomAgrTypeRC::FillTable(const TWPar& Table, const QString& SectionField, const QList<int>& SectionNumbers) {
  const bool inSection = !SectionField.isEmpty();
  // No section numbers means that no copy was made, so there is no table to fill.
  if ((inSection && SectionNumbers.isEmpty()) || GaugeCancelled) return;
  if (Table.Sql.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Отсутствует текст запроса для таблицы ") + Quoted(Table.Name));
    return;
  }
  TAmbQuery q;
  if (!OpenParamQuery(q, Table.Sql)) return;
  TWParList* list = ParamList();
  TDocxTemplate& doc = *FDoc;
  const TField* sectionField = inSection ? q.FindField(SectionField) : nullptr;
  // Every search starts from the top, so it counts on the previous table no longer holding its
  // marker.
  for (int occurrence = 0;; ++occurrence) {
    if (Cancelled()) break;
    TDocxMarker m = doc.FindMarker(0, Table.Name);
    if (!m.Found()) break;
    TDocxTable table;
    if (!list->ScanTable(doc, m, Table.Name, table)) break;
    // Tables match section numbers by position: if the copies were made for 1 and 3, the second
    // table found takes the rows of section 3.
    const int section = inSection ? SectionNumbers.value(occurrence) : 0;
    int rowNumber = 1;
    bool noRows = true;
    if (table.Valid() && list->RowTemplates.Count() > 0) {
      // New rows are added behind the last row of the table, so the indexes of the template rows
      // above stay right during the whole query.
      int lastRow = table.RowCount() - 1;
      for (q.First(); !q.Eof(); q.Next()) {
        if (inSection && (!sectionField || sectionField->IsNull() || sectionField->AsInteger() != section)) continue;
        // The record decides which template row it is shown with; a record that fits none is left
        // out and does not count as a row.
        const TWTblRow* tpl = list->FindRowTemplate(q, Table);
        if (!tpl) continue;
        noRows = false;
        lastRow = table.CloneRowAfter(tpl->Start, lastRow);
        const int cells = std::min(static_cast<int>(tpl->Texts.size()), table.CellCount(lastRow));
        for (int c = 0; c < cells; ++c) {
          const QString text = FillCellText(Table, q, tpl->Texts[c], rowNumber);
          if (text.compare(tpl->Texts[c], Qt::CaseInsensitive) != 0) table.SetCellText(lastRow, c, text);
        }
      }
    }
    // A table that got no rows is deleted whole, headings included. Otherwise only the template
    // rows go, from the last to the first, so that a deletion does not shift those still waiting.
    if (table.Valid()) {
      if (noRows)
        table.Delete();
      else
        for (int i = list->RowTemplates.Count() - 1; i >= 0; --i) table.DeleteRow(list->RowTemplates.GetItem(i)->Start);
    }
    list->RowTemplates.Clear();
    // Stops once each copy has had its table. Markers further down may belong to a later
    // occurrence of the section, which is filled with its own numbers.
    if (inSection && occurrence + 1 >= SectionNumbers.size()) break;
  }
  q.Close();
}

void TCustomAgrTypeRC::FillAreas() {
  TWParList* list = ParamList();
  for (int k = 0; k < list->Areas.Count(); ++k) {
    const TWPar area = *list->GetItem(list->Areas.GetItem(k));
    if (TakeTemplateParam(area.Name)) FillArea(area);
  }
}

// Fills a block between an area's marker and its end marker in place, without copying anything.
// The template itself sets how many records fit: each one uses up the next marker of every field.
void TCustomAgrTypeRC::FillArea(const TWPar& Area) {
  if (GaugeCancelled) return;
  if (Area.Sql.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Отсутствует текст запроса для параметра ") + Quoted(Area.Name));
    return;
  }
  TAmbQuery q;
  if (!OpenParamQuery(q, Area.Sql)) return;
  TWParList* list = ParamList();
  TDocxTemplate& doc = *FDoc;
  QList<const TWPar*> fields;
  for (int k = 0; k < list->AreaFields.Count(); ++k)
    if (const TWPar* f = list->GetItem(list->AreaFields.GetItem(k)); f->MainName.compare(Area.Name, Qt::CaseInsensitive) == 0) fields << f;
  // The end marker is the area's name with an underscore in front: the block of "Goods" ends at
  // "_Goods".
  const QString endName = QLatin1Char('_') + Area.Name;

  TDocxMarker from;
  for (;;) {
    if (Cancelled()) break;
    TDocxMarker start = doc.FindMarker(0, Area.Name, from.Found() ? &from : nullptr);
    if (!start.Found()) break;
    const TDocxMarker end = doc.FindMarker(0, endName, &start);
    if (!end.Found() || TDocxTemplate::BlockOf(end.Paragraph).parent() != TDocxTemplate::BlockOf(start.Paragraph).parent()) {
      // A block left open is no block: the marker stays and the search goes on past it.
      ShowMessage(Area.Name + QStringLiteral(": отсутствует конец параметра."));
      from = start;
      continue;
    }
    // The first marker of a field inside the block, or none.
    auto inBlock = [&](const TWPar* F) {
      TDocxMarker m = doc.FindMarker(0, F->Name, &start);
      // A marker lies inside the block if the next end marker after it is also the next one after
      // the start. A field found only in a second block meets that block's end first and is
      // refused.
      if (!m.Found() || !SameSpot(doc.FindMarker(0, endName, &m), doc.FindMarker(0, endName, &start))) return TDocxMarker();
      return m;
    };
    // Replaced markers are gone, so each record fills the first one left. With three markers of a
    // field and two records, the third stays over and is blanked by the loop below; records beyond
    // the markers show nothing.
    for (q.First(); !q.Eof(); q.Next())
      for (const TWPar* f : fields) {
        TDocxMarker m = inBlock(f);
        if (!m.Found()) continue;
        QString text;
        FormatParamValue(f->Name, q.FindField(f->FieldName), f->FFlg, text);
        doc.Replace(m, text);
      }
    for (const TWPar* f : fields)
      for (TDocxMarker m = inBlock(f); m.Found(); m = inBlock(f)) doc.Replace(m, QString());
    TDocxMarker e = doc.FindMarker(0, endName, &start);
    // The end marker is replaced before the start because it stands behind it, and the start's
    // position is still needed to go on from.
    doc.Replace(e, QString());
    doc.Replace(start, QString());
    from = start;
  }
  q.Close();
}

// Replaces markers that came in with inserted values. If the value of A was "see [B]", the first
// pass finds "[B]", looks it up in ParamValues and replaces it. Ten passes at most end values that
// refer to each other in a circle.
void TCustomAgrTypeRC::ResolveNestedParams(QStringList& Main, QStringList& Header, QStringList& Footer) {
  if (!WordHideInfoWindow && GaugeMessageForm) GaugeMessageForm->Gauge->setValue(GaugeMessageForm->Gauge->minimum());
  TWParList* list = ParamList();
  TDocxTemplate& doc = *FDoc;
  const QString open = QStringLiteral("[");
  for (int pass = 0; pass < 10; ++pass) {
    // Tested before ReplaceSimpleParams can clear the flag again, so a cancel during one pass
    // prevents the next.
    if (GaugeCancelled) return;
    const bool inMain = doc.FindText(0, open).Found();
    // The header is searched only while its list has lines. As the lists are rebuilt in each pass,
    // a header without known markers in one pass is not looked at in the next; the same holds for
    // the footer.
    const bool inHeader = !Header.isEmpty() && !GaugeCancelled && StoriesHold(doc, dsHeader, open);
    const bool inFooter = !Footer.isEmpty() && !GaugeCancelled && StoriesHold(doc, dsFooter, open);
    if (!(inMain || inHeader || inFooter)) return;
    Main.clear();
    Header.clear();
    Footer.clear();
    for (int i = 0; i < list->Count(); ++i) {
      if (Cancelled()) return;
      // Only plain parameters have values: a section, table or area left unfilled keeps its
      // markers, so the clerk sees what was not filled instead of a template half cut away.
      if (list->GetItem(i)->GetPType() != 0) continue;
      const QString marker = list->GetMarker(i);
      if (inMain && doc.FindText(0, marker).Found()) Main << marker;
      if (inHeader && StoriesHold(doc, dsHeader, marker)) Header << marker;
      if (inFooter && StoriesHold(doc, dsFooter, marker)) Footer << marker;
    }
    // Brackets may be ordinary text: if none of them is a plain parameter's marker, there is
    // nothing left to resolve.
    if (Main.isEmpty() && Header.isEmpty() && Footer.isEmpty()) return;
    // The lists hold bare markers up to here and become "marker=value" lines. A marker without a
    // collected value gets an empty one and so vanishes from the text.
    for (QStringList* l : {&Main, &Header, &Footer})
      for (QString& line : *l) line += QLatin1Char('=') + ValueOfMarker(ParamValues, line);
    ReplaceSimpleParams(this, Main, Header, Footer);
  }
}
