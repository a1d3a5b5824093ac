-- The generated entries of a stock document, the link of bills to the documents that made them,
-- and the remainder check of an issue.

-- Bills made from (or linked to) source documents.
CREATE TABLE IF NOT EXISTS BillRefs (
  KeyBill  INTEGER      NOT NULL,
  Arm_Id   VARCHAR(20)  NULL,
  Tbl_Id   VARCHAR(30)  NOT NULL,
  Doc_Id   INTEGER      NOT NULL,
  Doc_Date TIMESTAMP(0) NULL,
  Doc_Num  VARCHAR(20)  NULL,
  Comm     VARCHAR(255) NULL
);
CREATE INDEX IF NOT EXISTS billrefs_doc ON BillRefs (Tbl_Id, Doc_Id);
CREATE INDEX IF NOT EXISTS billrefs_bill ON BillRefs (KeyBill);
