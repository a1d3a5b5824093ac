#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TSmHdrRec;

// The copies between typical estimates and documents. Each runs as one transaction: a failure
// leaves neither a header nor part of its lines behind.

// A section of a template that holds lines of a line table (0 for the values of the whole
// template, with an empty name).
struct TTemplSection {
  int IssNum = 0;
  QString Name;
};

// The sections of TemplateKey that hold lines of LineTable ("SmLsn", "SmLsw" or "SmLst"), by
// number.
QList<TTemplSection> TemplateSectionsOf(const QString& DatabaseName, int TemplateKey, const QString& LineTable);

// The lines of LineTable in the chosen sections of TemplateKey appended to the header DestKey;
// sections the header lacks are made with the template's names and totals (never a section 0).
// False after a shown (or, under RaiseRecordErrors, raised) failure: nothing was copied. Nothing
// happens for an empty choice.
bool CopyTemplateSections(const QString& DatabaseName, int DestKey, int TemplateKey, const QString& LineTable,
                          const QList<int>& Sections);

// The statements that copy every section and line of SourceKey into DestKey, the values'
// attributes only with KeepPrz.
QStringList ContentCopySql(int DestKey, int SourceKey, bool KeepPrz);

// The estimate window of a new estimate made from a template, stored already; true when it closed
// with OK. The estimate journal's unit fills it; unset, the new estimate is kept.
extern std::function<bool(TSmHdrRec& Estimate)> ShowNewEstimateWindow;

// A new estimate from the template: every header value of TemplateRec, kind 1, today's date and
// the template's key in MktCode, its sections and lines copied without the values' attributes,
// all in one transaction; then the estimate window. The new key, or 0 when nothing was kept (a
// cancelled window deletes the estimate with its contents).
int MakeEstimateFromTemplate(TSmHdrRec& TemplateRec);

// A new template from the stored estimate into NewRec: kind 3, MktCode -1, no name, the
// estimate's code, type, total and comment, its sections and lines with their attributes, in
// one transaction. False after a failure: then nothing was stored.
bool StoreTemplateFromEstimate(TSmHdrRec& NewRec, const TSmHdrRec& Estimate);
