-- Simple registers of the time-keeping side.
CREATE TABLE IF NOT EXISTS repcargo (
    codrepcargo serial CONSTRAINT pkrepcargo PRIMARY KEY,
    descricao varchar(60) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_codrepcargo ON repcargo (codrepcargo);

CREATE TABLE IF NOT EXISTS repdepartamento (
    codrepdepartamento serial CONSTRAINT pkrepdepartamento PRIMARY KEY,
    descricao varchar(60) DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_codrepdepartamento ON repdepartamento (codrepdepartamento);

CREATE TABLE IF NOT EXISTS repferiado (
    codrepferiado serial CONSTRAINT pkrepferiado PRIMARY KEY,
    descricao varchar(60) DEFAULT '',
    data date,
    dia integer,
    mes integer,
    ano integer
);
CREATE INDEX IF NOT EXISTS idx_data_repferiado ON repferiado (data);

-- Optional employee groups; 0 in repfuncionario means none, so no primary key is relied on.
CREATE TABLE IF NOT EXISTS repidentificacao (
    codrepidentificacao serial NOT NULL,
    descricao varchar(50),
    observacao varchar(300)
);
CREATE INDEX IF NOT EXISTS idx_repidentificacao ON repidentificacao (codrepidentificacao);

CREATE TABLE IF NOT EXISTS repjustificativas (
    codrepjustificativas serial PRIMARY KEY,
    descricao varchar(60)
);

CREATE TABLE IF NOT EXISTS repmotivo (
    codrepmotivo serial PRIMARY KEY,
    motivo varchar(80)
);

INSERT INTO repferiado (descricao, dia, mes)
SELECT v.descricao, v.dia, v.mes
FROM (VALUES ('CONFRATERNIZAÇÃO UNIVERSAL', 1, 1),
             ('PAIXÃO DE CRISTO', 25, 3),
             ('TIRADENTES', 21, 4),
             ('DIA DO TRABALHADOR', 5, 5),
             ('CORPUS CHRIST', 20, 6),
             ('INDEPENDÊNCIA DA REPÚBLICA', 7, 9),
             ('NOSSA SENHORA AP.', 12, 10),
             ('FINADOS', 2, 11),
             ('PROCLAMAÇÃO DA REPÚBLICA', 15, 11),
             ('NATAL', 25, 12)) AS v (descricao, dia, mes)
WHERE NOT EXISTS (SELECT 1 FROM repferiado);
