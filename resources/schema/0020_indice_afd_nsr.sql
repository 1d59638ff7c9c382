-- The duplicate check of the AFD import looks a clock's NSR up once per record: a plain index
-- (old databases may hold the same NSR twice for a clock). It serves every lookup by clock as
-- well, so the index on the clock alone goes: inside an import's transaction the statistics
-- are stale and the planner took that one and filtered every punch of the clock per record.
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_codrep_nsr ON repafdregistro3 (codrep, nsr);
DROP INDEX IF EXISTS idx_repafdregistro3_codrep;
-- Punches stored without employee, looked up by every import of their clock and by every save
-- of an employee's register to be linked: few, and found without reading the clock's others.
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_sem_funcionario ON repafdregistro3 (codrep, pis)
    WHERE codrepfuncionario IS NULL;
