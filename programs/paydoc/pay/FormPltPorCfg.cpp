/*
 * Carries the payment order's print settings between the configuration object and the window by
 * way of a working record. DeclareFields gives the record its columns, ReadFromCfg fills them from
 * the configuration, the editors work on them by field name, and WriteToCfg copies them back. The
 * columns must be declared before either copy, since both look fields up by name. The document
 * number format alone bypasses the record and lives in a plain line edit.
 */
#include "FormPltPorCfg.h"

#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "PltPorForm.h"
#include "TableRec.h"
#include "NewWidget.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Check boxes carry their own caption, so the form rows below add them without a label. Field must
// be one of the columns declared in DeclareFields.
TFldCheckBox* Check(QWidget* Parent, const char* Name, const char* Field, const char* Caption) {
  auto* c = new TFldCheckBox(Parent);
  c->setObjectName(QString::fromLatin1(Name));
  c->SetFieldName(QString::fromLatin1(Field));
  c->setText(QString::fromUtf8(Caption));
  return c;
}

}  // namespace

// Each group is added to the common settings window as a separate control. The field name given to
// an editor has to match DeclareFields and both copy methods, so a new setting means a change in
// all four places.
TFormPltPorCfg::TFormPltPorCfg(QWidget* Parent) : TFormRepCfg(Parent) {
  auto* nds = new QGroupBox(QStringLiteral(" Расшифровка НДС в платежном поручении "), this);
  auto* ndsLayout = new QFormLayout(nds);
  EPrcNDS = NewFieldEditor<TFldEdit>(nds, "EPrcNDS", "PrcNDS");
  ENDSString = NewFieldEditor<TFldEdit>(nds, "ENDSString", "NDSString");
  ENonNDSString = NewFieldEditor<TFldEdit>(nds, "ENonNDSString", "NonNDSString");
  // Not bound to any column: ReadFromCfg and WriteToCfg move its text themselves.
  ENumDocFormat = new QLineEdit(nds);
  ENumDocFormat->setObjectName(QStringLiteral("ENumDocFormat"));
  ndsLayout->addRow(QStringLiteral("% НДС по умолчанию "), EPrcNDS);
  ndsLayout->addRow(QStringLiteral("Строка, если НДС присутствует"), ENDSString);
  ndsLayout->addRow(QStringLiteral("Строка при отсутствии НДС"), ENonNDSString);
  ndsLayout->addRow(QStringLiteral("Формат номера (напр. 00#)"), ENumDocFormat);
  AddControl(nds);

  auto* bcc = new QGroupBox(QStringLiteral("Формат КБК в назначении"), this);
  auto* bccLayout = new QVBoxLayout(bcc);
  EBCCFix = NewFieldEditor<TFldEdit>(bcc, "EBCCFix", "BCCFix");
  bccLayout->addWidget(EBCCFix);
  AddControl(bcc);

  auto* demand = new QGroupBox(QStringLiteral("Заявка на кассовый расход"), this);
  auto* demandLayout = new QFormLayout(demand);
  EHaveRazdel = Check(demand, "EHaveRazdel", "HaveRazdel", "Печатать все разделы");
  EDelitel = NewFieldEditor<TFldEdit>(demand, "EDelitel", "Delitel");
  ESpaceNazn = Check(demand, "ESpaceNazn", "SpaceNazn", "Назначение платежа в расшифровке пустое");
  ECBCEmpty = Check(demand, "ECBCEmpty", "CBCEmpty", "КБК получателя пустой");
  demandLayout->addRow(EHaveRazdel);
  demandLayout->addRow(QStringLiteral("Разделитель к копейкам"), EDelitel);
  demandLayout->addRow(ESpaceNazn);
  demandLayout->addRow(ECBCEmpty);
  AddControl(demand);

  auto* kazna = new QGroupBox(QStringLiteral("Печатать казначейский номер"), this);
  auto* kaznaLayout = new QVBoxLayout(kazna);
  EKaznaNum = Check(kazna, "EKaznaNum", "KaznaNum", "Печатать казначейский номер");
  kaznaLayout->addWidget(EKaznaNum);
  AddControl(kazna);
}

// The common columns come first from the base class, then this window's own. Switches are kept as
// small integers, and the kopeck separator has room for a single character.
void TFormPltPorCfg::DeclareFields(TTableRec* Rec) {
  TFormRepCfg::DeclareFields(Rec);
  Rec->DeclareFields({"PrcNDS FLOAT", "NDSString VARCHAR(255)", "NonNDSString VARCHAR(255)", "KaznaNum TINYINT",
                      "BCCFix VARCHAR(255)", "HaveRazdel TINYINT", "Delitel VARCHAR(1)", "SpaceNazn TINYINT",
                      "CBCEmpty TINYINT"});
}

// The common settings are copied in any case; the rest only when the configuration is a payment
// order's, otherwise the extra columns and the number format stay as they are.
void TFormPltPorCfg::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfg::ReadFromCfg(Rec);
  auto* cfg = dynamic_cast<TPltPorRepCfg*>(Cfg());
  if (!cfg) return;
  Rec->FieldByName(QStringLiteral("PrcNDS"))->SetAsFloat(cfg->PrcNDS);
  Rec->FieldByName(QStringLiteral("NDSString"))->SetAsString(cfg->NDSString);
  Rec->FieldByName(QStringLiteral("NonNDSString"))->SetAsString(cfg->NonNDSString);
  // KaznaNum and CBCEmpty are written as exactly 0 or 1, whereas HaveRazdel and SpaceNazn are
  // passed on without that conversion.
  Rec->FieldByName(QStringLiteral("KaznaNum"))->SetAsInteger(cfg->KaznaNum ? 1 : 0);
  // The column and the configuration member have different names here, BCCFix and BCCFixFormat;
  // WriteToCfg pairs them the same way.
  Rec->FieldByName(QStringLiteral("BCCFix"))->SetAsString(cfg->BCCFixFormat);
  Rec->FieldByName(QStringLiteral("HaveRazdel"))->SetAsInteger(cfg->HaveRazdel);
  Rec->FieldByName(QStringLiteral("Delitel"))->SetAsString(cfg->Delitel);
  Rec->FieldByName(QStringLiteral("SpaceNazn"))->SetAsInteger(cfg->SpaceNazn);
  Rec->FieldByName(QStringLiteral("CBCEmpty"))->SetAsInteger(cfg->CBCEmpty ? 1 : 0);
  ENumDocFormat->setText(cfg->NumDocFormat);
}

// The mirror of ReadFromCfg with the same type check, so a setting added to one must be added to
// the other or it is lost on the way.
void TFormPltPorCfg::WriteToCfg(TTableRec* Rec) {
  TFormRepCfg::WriteToCfg(Rec);
  auto* cfg = dynamic_cast<TPltPorRepCfg*>(Cfg());
  if (!cfg) return;
  cfg->PrcNDS = Rec->FieldByName(QStringLiteral("PrcNDS"))->GetAsFloat();
  cfg->NDSString = Rec->FieldByName(QStringLiteral("NDSString"))->GetAsString();
  cfg->NonNDSString = Rec->FieldByName(QStringLiteral("NonNDSString"))->GetAsString();
  // Any non-zero number counts as set.
  cfg->KaznaNum = Rec->FieldByName(QStringLiteral("KaznaNum"))->GetAsInteger() != 0;
  cfg->BCCFixFormat = Rec->FieldByName(QStringLiteral("BCCFix"))->GetAsString();
  cfg->HaveRazdel = Rec->FieldByName(QStringLiteral("HaveRazdel"))->GetAsInteger();
  cfg->Delitel = Rec->FieldByName(QStringLiteral("Delitel"))->GetAsString();
  cfg->SpaceNazn = Rec->FieldByName(QStringLiteral("SpaceNazn"))->GetAsInteger();
  cfg->CBCEmpty = Rec->FieldByName(QStringLiteral("CBCEmpty"))->GetAsInteger() != 0;
  // Blanks around the format are dropped, so " 00# " is stored as "00#".
  cfg->NumDocFormat = ENumDocFormat->text().trimmed();
}
