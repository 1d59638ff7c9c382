-- Day records of the punch management, the reason of each correction and the days marked absent.
CREATE TABLE IF NOT EXISTS repgerenciamentodeponto (
    codrepgerenciamentodeponto serial PRIMARY KEY,
    datahorainsercao timestamp without time zone DEFAULT now(),
    data date,
    dia varchar(10),
    ponto1 varchar(5), ponto2 varchar(5), ponto3 varchar(5), ponto4 varchar(5), ponto5 varchar(5),
    ponto6 varchar(5), ponto7 varchar(5), ponto8 varchar(5), ponto9 varchar(5), ponto10 varchar(5),
    codponto1 integer, codponto2 integer, codponto3 integer, codponto4 integer, codponto5 integer,
    codponto6 integer, codponto7 integer, codponto8 integer, codponto9 integer, codponto10 integer,
    tipo1 char(1), tipo2 char(1), tipo3 char(1), tipo4 char(1), tipo5 char(1),
    tipo6 char(1), tipo7 char(1), tipo8 char(1), tipo9 char(1), tipo10 char(1),
    abonar boolean DEFAULT false,
    justificativaabono varchar(80),
    horasnoturnas varchar(5),
    horasnormais varchar(5),
    codrepfuncionario integer,
    ferias boolean DEFAULT false,
    faltas varchar(15),
    extras varchar(15),
    normal varchar(15),
    dsr varchar(15),
    trabalha boolean,
    trabalhada boolean,
    totalfalta varchar(15),
    totalextra varchar(15),
    total varchar(15),
    totalnormal varchar(15),
    totaldsr varchar(15),
    naoenviarfaltabancohoras boolean DEFAULT false
);
CREATE INDEX IF NOT EXISTS idx_repgerenciamentodeponto_func_data ON repgerenciamentodeponto (codrepfuncionario, data);
CREATE INDEX IF NOT EXISTS idx_repgerenciamentodeponto_data ON repgerenciamentodeponto (data);

-- codrepgerenciamentodeponto holds the punch key (repafdregistro3), despite its name.
CREATE TABLE IF NOT EXISTS repmotivoponto (
    codrepmotivoponto serial PRIMARY KEY,
    codrepmotivo integer,
    codrepgerenciamentodeponto integer,
    tipo char(1) DEFAULT 'I',
    enviado_nuvem_em timestamp,
    idajuste_nuvem_enviado integer,
    idajuste_nuvem integer
);
CREATE INDEX IF NOT EXISTS idx_repmotivoponto_idajuste_nuvem ON repmotivoponto (idajuste_nuvem);
CREATE INDEX IF NOT EXISTS idx_repmotivoponto_codrepgerenciamentodeponto ON repmotivoponto (codrepgerenciamentodeponto);

CREATE TABLE IF NOT EXISTS repdiafalta (
    coddiafalta serial PRIMARY KEY,
    codrepfuncionario integer,
    data date,
    falta boolean DEFAULT false
);
CREATE INDEX IF NOT EXISTS idx_repdiafalta_func_data ON repdiafalta (codrepfuncionario, data);
