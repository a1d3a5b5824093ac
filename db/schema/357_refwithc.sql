-- References whose rows carry a number the users assign themselves (ranks 257, services 255,
-- employee categories 212), told apart by the reference number in Type. The number is unique
-- within its reference whoever saves it: the edit window's check alone reads before the save.

CREATE TABLE IF NOT EXISTS RefWithC (
  Code    INTEGER      NOT NULL PRIMARY KEY,
  Shifr   VARCHAR(10)  NULL,
  Name    VARCHAR(100) NULL,
  Del     SMALLINT     NULL DEFAULT 0,
  Type    INTEGER      NOT NULL,
  UsrCode INTEGER      NULL,
  FlgGrp  CHAR(1)      NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS refwithc_usrcode ON RefWithC (Type, UsrCode);

GRANT SELECT, INSERT, UPDATE, DELETE ON RefWithC TO amb_user;
