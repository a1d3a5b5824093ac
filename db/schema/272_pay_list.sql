-- The payment list shows and filters the packet a payment came in.
ALTER TABLE pay ADD COLUMN IF NOT EXISTS Packet VARCHAR(10) NULL;
