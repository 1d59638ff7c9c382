-- The numbering a clock's last NSR counts in. A Portaria 671 Control iD clock may give its punches
-- two ways: its AFD, whose NSRs number every record it writes (time adjustments among them), and
-- its access logs, whose ids number their own rows; a collection from one number of the one read
-- from the other stores punches twice or skips them. 'AFD' or 'ACESSOS'; NULL when not known
-- (nothing collected yet, or last collected by a version that did not keep it). ultimonsr keeps
-- its meaning for every version: the last NSR stored, from which the next collection starts.
ALTER TABLE rep ADD COLUMN IF NOT EXISTS ultimonsr_origem varchar(10)
    CHECK (ultimonsr_origem IN ('AFD', 'ACESSOS'));
