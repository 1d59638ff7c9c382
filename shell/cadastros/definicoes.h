#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What each simple register (city, tax regime, position, department, holiday, identification)
// is: constants, queries, list columns, fields and windows. Plain data; the window framework
// builds the windows from it.
struct TCampoCadastro
{
    enum Tipo { Texto, Inteiro, Real, Booleano, Memo, Combo };
    QString Coluna;
    QString Titulo;
    Tipo TipoCampo = Texto;
    int Tamanho = 0;
    bool Obrigatorio = false;
    bool SomenteNumeros = false;
    bool VerificaDuplicado = false;
    bool Habilitado = true;
    bool TituloNegrito = false;
    QStringList Itens; // fixed items of a combo (an empty first item included)
};

struct TColunaLista
{
    QString Coluna;
    QString Titulo;
};

struct TDefinicaoCadastro
{
    QString Modulo;
    QString Tabela;
    QString CampoCodigo;
    QString Alias;

    QString SqlLista;     // list window
    QString SqlTab;       // the edited record, ":<CampoCodigo>" parameter
    QString SqlPesquisa;  // search window: no where, no order by (filters are appended)
    QString SqlLookup;    // lookup list of other windows; empty when none
    QString ColunaLookup; // display column of the lookup list
    QList<TColunaLista> ColunasLista;

    // The history query's extra column: its name and the expression over the register's table
    // (alias "t", left-joined on codregistro) giving the value or "Excluído".
    QString ColunaHistorico;
    QString ExpressaoHistorico;

    QString CaptionLista, CaptionCadastro, CaptionPesquisa, CaptionHistorico;
    QList<TCampoCadastro> Campos;

    bool TemLista = true;
    bool TemHistorico = true;
    bool TemExclusao = true;
    bool BotoesNavegacao = true;
    bool RecarregaListaAoGravar = false; // refresh the calling list after a save
};

const TDefinicaoCadastro &DefinicaoCidade();
const TDefinicaoCadastro &DefinicaoRegimeTributario();
const TDefinicaoCadastro &DefinicaoCargo();
const TDefinicaoCadastro &DefinicaoDepartamento();
const TDefinicaoCadastro &DefinicaoFeriado();
const TDefinicaoCadastro &DefinicaoIdentificacao();
QList<const TDefinicaoCadastro *> DefinicoesCadastrosSimples();

// The federative units offered for a city ("EX" for a place abroad), after an empty item.
const QStringList &UnidadesFederativas();
