#pragma once
#include "GridTools.h"

#include <memory>

class TMTable;

// A numbered list of text lines to choose from: NN (the line's number from 1, the key) and Alias
// (the line).
class TgridStrings : public TGridTools {
  Q_OBJECT
public:
  explicit TgridStrings(QWidget* Parent = nullptr);
  ~TgridStrings() override;

  TMTable* MTable;
  // The lines; the row of Index (0-based, -1 none) becomes current.
  void SetLines(const QStringList& Lines, int Index);

private:
  std::unique_ptr<TMTable> FTable;
};

// The window over Lines, captioned Caption; it offers only selection when Select (none
// otherwise); the row of Index (-1: the first) is current.
TgridStrings* CreateStringListWindow(const QString& Caption, const QStringList& Lines, bool Select, int Index);
// Runs that window: true with Index set to the chosen line (0-based); false leaves Index alone.
bool SelectFromStringList(const QString& Caption, const QStringList& Lines, bool Select, int& Index);
// The work groups of the workstation settings: their chooser, the workstation's label and the
// start's resolution of the work group.
void InstallWorkGroupHooks();
