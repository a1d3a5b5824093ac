#pragma once

class TAgrObjRec;
class TObjSchRec;

// Writes a contract object and its history row of one step together, by Mode (1 insert, 2
// update, 3 delete): a new object gives the history row its key. Both rows or neither: a failed
// write rolls the other back and answers false (the database error has been told).
bool WriteObjectWithHistory(int Mode, TAgrObjRec& Obj, TObjSchRec& Sch);

// Adds the property to the object unless it already has it; the new row's own key (taken from
// the insert itself, never the table's highest), or 0 when nothing was added.
int AddObjectProperty(int AgrCode, int ObjCode, int PrpCode);
