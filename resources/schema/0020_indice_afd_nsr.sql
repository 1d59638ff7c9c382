-- The duplicate check of the AFD import looks a clock's NSR up once per record: a plain index
-- (old databases may hold the same NSR twice for a clock).
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_codrep_nsr ON repafdregistro3 (codrep, nsr);
