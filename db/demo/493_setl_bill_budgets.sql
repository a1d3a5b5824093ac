-- setl's demo bills and payments belong to the city budget and the own accounting centre, as a
-- payment typed with budgets in use does: allocation offers only the bills of the payment's
-- budget and centre.
UPDATE bill SET BudCode = 1 WHERE (keybill BETWEEN 4501 AND 4507 OR keybill BETWEEN 48601 AND 48603) AND BudCode IS NULL;
UPDATE bill SET Reg = 20 WHERE (keybill BETWEEN 4501 AND 4507 OR keybill BETWEEN 48601 AND 48603) AND Reg IS NULL;
UPDATE pay SET BudCode = 1 WHERE (keypay BETWEEN 49001 AND 49005 OR keypay = 48601) AND BudCode IS NULL;
UPDATE pay SET Reg = 20 WHERE keypay = 48601 AND Reg IS NULL;
