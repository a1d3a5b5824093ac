#pragma once

class TAgrHRec;

// Copies the contract OldAgrKey, whose header Header holds, into a new preliminary contract: its
// trusted persons, privileges and parameters, and every object not terminated with the guard-kind
// lines, terms, properties and whole-object technical links of the contract's current step, all
// as pending edits. Header then holds the new contract; its key is returned. Everything is written
// in one transaction: on a failure (shown) nothing is, Header is as it was and the answer is -1.
int CopyAgreement(int OldAgrKey, TAgrHRec* Header);

// Removes a copy the clerk cancelled before saving it: the contract AgrKey with everything that
// hangs on it, in one transaction.
void RemoveAgreementCopy(int AgrKey);
