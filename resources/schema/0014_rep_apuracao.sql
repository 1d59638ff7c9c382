-- Scratch tables of the time sheet, the Portaria 1510 sheet and the legal files.
-- The engine appends and cleans duplicates itself: no unique key on (employee, day).
CREATE TABLE IF NOT EXISTS reprelapuracaoponto (
    codreprelapuracaoponto serial PRIMARY KEY,
    codrepfuncionario integer REFERENCES repfuncionario (codrepfuncionario),
    data date,
    dia varchar(10),
    ponto1 varchar(5), ponto2 varchar(5), ponto3 varchar(5), ponto4 varchar(5), ponto5 varchar(5),
    ponto6 varchar(5), ponto7 varchar(5), ponto8 varchar(5), ponto9 varchar(5), ponto10 varchar(5),
    codferiado integer,
    ch varchar(5), hn varchar(5), ht varchar(5), en varchar(5), ex varchar(5), at varchar(5), fa varchar(5),
    bh varchar(6),
    horasabonadas varchar(10), ajustebancodehoras varchar(10),
    faltaexibir varchar(10), extraexibir varchar(10), faltaunica varchar(10), extraunico varchar(10),
    horastotais varchar(10),
    feriasferiado varchar(50),
    bhexibir boolean DEFAULT false,
    nome varchar(80), matricula varchar(25), dataadmissao date, cargo varchar(60), departamento varchar(60), ctps varchar(25),
    httotal varchar(10), hntotal varchar(10), hnmaisht varchar(10),
    extotal varchar(10), entotal varchar(10), exmaisen varchar(10),
    fatotal varchar(10), attotal varchar(10), chtotal varchar(10),
    dsrtotal varchar(10), totalmaisdsr varchar(10),
    bancodehoras varchar(10), bhperiodo varchar(10), bhtotal varchar(10),
    acertofolhapagamento varchar(10), extramenosfalta varchar(10),
    extratipo1 varchar(10), extratipo2 varchar(10), extratipo3 varchar(10),
    porctipo1 double precision DEFAULT 0, porctipo2 double precision DEFAULT 0, porctipo3 double precision DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_reprelapuracaoponto_func_data ON reprelapuracaoponto (codrepfuncionario, data);

CREATE TABLE IF NOT EXISTS reprelportaria1510 (
    codreprelportaria1510 serial PRIMARY KEY,
    dia integer,
    pontoeletronico varchar(300),
    ponto1 varchar(5), ponto2 varchar(5), ponto3 varchar(5),
    ponto4 varchar(5), ponto5 varchar(5), ponto6 varchar(5),
    ch integer,
    horario varchar(5),
    ocorrencia varchar(1),
    motivo varchar(150),
    codrepfuncionario integer,
    nome varchar(100),
    endereco varchar(200),
    dataadmissao date
);

CREATE TABLE IF NOT EXISTS repafdt (
    codrepafdt serial PRIMARY KEY,
    registro varchar(216),
    codrepfuncionario integer,
    data date,
    soma varchar(10),
    anterior varchar(10),
    somamaisanterior varchar(10)
);
