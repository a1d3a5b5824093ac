-- tender: the distribution of the received limits over OKPD codes, and the pairs of budget
-- classification code and COSGU that are not procurements. Codes keep the width of the entries
-- they come from, so that a code is never cut on its way between the tables.

CREATE TABLE IF NOT EXISTS ZakLimDistr (
  Id      INTEGER       NOT NULL PRIMARY KEY,
  Plan_Id VARCHAR(8)    NULL,
  BudCode INTEGER       NULL,
  Reg     SMALLINT      NULL,
  y       INTEGER       NULL,
  CBC     VARCHAR(25)   COLLATE "C" NULL,
  COSGU   VARCHAR(3)    NULL,
  OKPD    VARCHAR(12)   NULL,
  SumAll  NUMERIC(19,4) NULL,
  UserID  INTEGER       NULL,
  ChgDate TIMESTAMP(0)  NULL
);
CREATE INDEX IF NOT EXISTS zaklimdistr_year ON ZakLimDistr (Plan_Id, y);

CREATE TABLE IF NOT EXISTS ZakCbcNoZak (
  Id      INTEGER      NOT NULL PRIMARY KEY,
  COSGU   VARCHAR(3)   NULL,
  Cbc     VARCHAR(25)  COLLATE "C" NULL,
  UserID  INTEGER      NULL,
  ChgDate TIMESTAMP(0) NULL
);
CREATE INDEX IF NOT EXISTS zakcbcnozak_pair ON ZakCbcNoZak (Cbc, COSGU);
