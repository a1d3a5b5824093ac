-- How the calculation codes of an estimate become the blocks and lines of a bill for payment or
-- an invoice. Maintained outside the suite; the generators only read it. BlcCode 0: the code is
-- not billed. MainSpr: 5 nomenclature, 115 works list, 7 fee, 6 tax.
CREATE TABLE IF NOT EXISTS SmBillSet (
  NuCode    INTEGER  NOT NULL,
  BlcCode   INTEGER  NOT NULL DEFAULT 0,
  MainSpr   INTEGER  NOT NULL,
  MainCode  INTEGER  NOT NULL,
  PRIMARY KEY (NuCode, BlcCode, MainSpr, MainCode)
);
