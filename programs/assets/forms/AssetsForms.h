#pragma once

class TGridCards;
class TGridMoveDoc;

// What assets' main installs for its printed forms: the report functions, the templates
// folder of the grid prints, and the Excel forms in every movement-document list's print menu.
void InstallAssetsForms();
// The Excel forms' items of one list (the hook of the list's print menu).
void AddMoveDocFormItems(TGridMoveDoc* List);
// The card file's prints: the list of inventory cards and the inventory card 0504031.
void AddCardFilePrintItems(TGridCards* Cards);
