/*
 * Builds a modal window of coloured labels from a list of legend records. ShowLegend creates the
 * form for one call, SetEntries makes the labels, and PlaceLabels stacks them and fits the window
 * height. InstallLegendHook lets the list windows reach it through ListWindowHooks.
 */
#include "FormLegend.h"

#include <QtWidgets/QLabel>

TFormLegend::TFormLegend(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormLegend"));
  setWindowTitle(QStringLiteral("Легенда"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  resize(300, 100);
}

void TFormLegend::SetEntries(const QList<TLegendRecord>& Entries) {
  // A second call replaces the labels of the first instead of adding to them.
  qDeleteAll(FLabels);
  FLabels.clear();
  for (const TLegendRecord& r : Entries) {
    if (r.Text.isEmpty()) break;
    auto* label = new QLabel(r.Text, Panel1);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    if (r.Color.isValid()) pal.setColor(QPalette::Window, r.Color);
    if (r.FontColor.isValid()) pal.setColor(QPalette::WindowText, r.FontColor);
    label->setPalette(pal);
    QFont font = label->font();
    font.setBold(font.bold() || (r.Style & fsBold));
    font.setItalic(font.italic() || (r.Style & fsItalic));
    font.setUnderline(font.underline() || (r.Style & fsUnderline));
    font.setStrikeOut(font.strikeOut() || (r.Style & fsStrikeOut));
    label->setFont(font);
    FLabels << label;
  }
  PlaceLabels();
}

// Each label 4 pixels under the one before, 20 high (46 with a line break), across the panel.
void TFormLegend::PlaceLabels() {
  Panel1->setGeometry(0, 0, width(), Panel1->height());
  int top = 4;
  for (QLabel* label : FLabels) {
    const int height = label->text().contains(QLatin1Char('\n')) ? 46 : 20;
    label->setGeometry(8, top, Panel1->width() - 12, height);
    top += height + 4;
  }
  // Two one-line labels cover 4 to 24 and 28 to 48, so the panel is 60 high and the window 88.
  const int panelHeight = FLabels.isEmpty() ? 12 : FLabels.last()->geometry().bottom() + 1 + 12;
  Panel1->setFixedHeight(panelHeight);
  // The resize calls PlaceLabels again through resizeEvent. That second pass finds the height
  // already right, which ends the recursion.
  if (height() != panelHeight + 28) resize(width(), panelHeight + 28);
}

void TFormLegend::resizeEvent(QResizeEvent* Event) {
  TAmbForm::resizeEvent(Event);
  PlaceLabels();
}

void ShowLegend(QWidget* Owner, const QList<TLegendRecord>& Entries) {
  TFormLegend form(Owner);
  form.SetEntries(Entries);
  form.ShowModal();
}

void InstallLegendHook() { ListWindowHooks::ShowLegend = ShowLegend; }
