-- The CBC each opening balance row had before the first replacement of its code, and the code
-- last written; shared by every user. One row per balance row, so that two windows opened at
-- once take the snapshot only once.
CREATE TABLE IF NOT EXISTS TempCbcCng (
  Id_Ost INTEGER     NOT NULL,
  Path   VARCHAR(30) COLLATE "C" NULL,
  Cbc    VARCHAR(25) NULL,
  NewCbc VARCHAR(25) NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS tempcbccng_id_ost ON TempCbcCng (Id_Ost);
