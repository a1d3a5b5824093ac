-- The settlement centre's account and its demo statement lines belong to the city budget: a
-- line without a budget cannot be posted from its entries page.
UPDATE BANKACC SET BudCode = 1 WHERE Id = 4700 AND BudCode IS NULL;
UPDATE BANKDORDER SET BudCode = 1 WHERE code BETWEEN 4701 AND 4704 AND BudCode IS NULL;
