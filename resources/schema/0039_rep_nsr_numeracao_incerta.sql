-- The records of a Portaria 671 clock stored before its numbering was kept, when the numbering
-- was then taken from a file that did not hold the record under the highest of them: that
-- highest NSR. Those records may count in the other numbering (the clock's access-log ids where
-- the file gave its AFD's NSRs), so every later file or collection of the clock is checked
-- against them as for a clock with no numbering kept, until one holds that record as stored.
-- NULL: none.
ALTER TABLE rep ADD COLUMN IF NOT EXISTS nsr_numeracao_incerta integer;
