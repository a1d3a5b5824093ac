#pragma once

class TAgrObjRec;
class TObjSchRec;

// Writes a contract object and its history row of one step together, by Mode (1 insert, 2
// update, 3 delete): a new object gives the history row its key. Both rows or neither: a failed
// write rolls the other back and answers false (the database error has been told).
bool WriteObjectWithHistory(int Mode, TAgrObjRec& Obj, TObjSchRec& Sch);
