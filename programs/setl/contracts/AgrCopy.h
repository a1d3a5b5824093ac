#pragma once
#include <QtCore/QString>

class TAgrHRec;

// Makes Header, read for the contract to copy, the header of its copy, not stored yet: no key,
// begun today, no signing or change date, preliminary, no step, the next free number of its
// kind. Answers the copied contract's
// current step, whose objects, lines and terms the copy takes.
int PrepareAgreementCopy(TAgrHRec* Header);

// Stores Header, made by PrepareAgreementCopy from the contract OldAgrKey in its step OldHst,
// with its trusted persons, privileges and parameters, and every object not terminated with the
// guard-kind lines, terms, properties and whole-object technical links of that step, all as
// pending edits. The header is written with type -1 and only then given its type. One
// transaction, or the caller's when one is open: a failure raises, nothing is stored and
// Header's key is empty again.
void StoreAgreementCopy(int OldAgrKey, int OldHst, TAgrHRec* Header);

// Copies the contract OldAgrKey, whose header Header holds, into a new preliminary contract
// stored at once (PrepareAgreementCopy and StoreAgreementCopy). Header then holds the new
// contract; its key is returned. On a failure (shown) nothing is written, Header is as it was
// and the answer is -1.
int CopyAgreement(int OldAgrKey, TAgrHRec* Header);

// Removes a new contract its window left unsaved after a page had stored it: the contract AgrKey
// with everything that hangs on it, in one transaction. A contract signed meanwhile, or one with
// history, is kept whole.
void RemoveUnsavedAgreement(int AgrKey);

// Deletes the unsigned contract AgrKey with everything that hangs on it, in one transaction.
// Answers why nothing was removed (the contract was signed or has history, or claims, suits or
// inspection acts refer to it); empty when it is gone. A failure raises.
QString DeleteAgreement(int AgrKey);
