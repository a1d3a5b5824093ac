#pragma once

class TFormDataSet;

// A document list that is no chooser and needs no refresh command: its actions as they stand
// without "select" and "refresh".
void DropChooseAndRefresh(TFormDataSet& List);
