#pragma once
#include "core/dados/dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

// Kinds of field a register window shows; each has its control (TFabricaCampos).
enum TTipoCampo {
    tcTexto,   // TDBEditC
    tcInteiro, // TDBEditC, right-aligned
    tcDecimal, // TDBEditC, right-aligned
    tcMoeda,   // TDBEditC, right-aligned
    tcData,    // TDBDateEditC
    tcHora,    // TDBHoraEditC: "hh:mm" over the mask "!99:99;1;_"
    tcLookup,  // TDBLookupComboBoxC with its search button "..."
    tcCheck,   // check box
    tcCombo,   // TDBComboBoxC
    tcMemo,    // TDBMemoC
    tcImagem,  // picture with "Procurar" and "Limpar"
    tcSecreto, // TDBEditC that shows no characters
    tcRadio    // framed radio buttons, one per item (Itens, stored as Valores)
};

// One field of a register window.
struct TCampoCadastro
{
    QString Coluna;
    QString Titulo; // the caption (a check box's own text)
    TTipoCampo Tipo = tcTexto;
    int Tamanho = 0; // characters that can be typed; 0: the column's width
    bool Obrigatorio = false;
    bool SomenteNumeros = false;
    bool VerificaDuplicado = false;
    bool Habilitado = true;
    bool TituloNegrito = false; // caption bold and underlined also when not required
    QStringList Itens;          // combo, radio: its fixed items (an empty first item included)
    QStringList Valores;        // combo, radio: what each item stores; empty: the item's text
    bool ComboLivre = false;    // combo: other text may be typed
    QString Fonte;              // lookup: module unit of the register that lists and searches it
    QString Aba;                // tab page; fields without one are laid out without tabs
    QString Grupo;              // group box caption; consecutive fields of a group share it
    bool MesmaLinha = false;    // right of the previous field instead of below it (a group's
                                // first field: its group box right of the previous group's)
    QString Dica;               // hint
};

// The names of a register's module unit, data module, queries, data sources and windows,
// written out whole so that a search for any of them finds the register. They are also the
// object names of the data module, its data sets and the windows.
struct TNomesCadastro
{
    QString Unidade;    // cFuncoesModuloCidade: also the prefix of its routines in the action registry
    QString DataModule; // TDMCidade
    QString QLista, DSLista, Tab, QPesquisa, QListaLoockup, DSListaLoockup, QHistoricoRegistro, TabConfiguracao;
    QString FLista, FCadastro, FPesquisa, FHistorico; // empty: the register has no such window
};

// Everything a register is: its names, its constants, the routines it registers, its SQL, its
// grid columns and the fields of its register window. A simple register is one of these.
struct TDescricaoCadastro
{
    TNomesCadastro Nomes;
    QString Modulo;      // error log, history and per-user layouts ("Cidade", "Regime_Tributário")
    QString Tabela;      // the table edited
    QString CampoCodigo; // its serial key
    QString CampoPai;    // parent key of a child register
    QString Titulo;      // window captions: "Lista " + Titulo, "Cadastro " + Titulo, ...

    // Module routines registered as Nomes.Unidade + "." + routine: "ChamaLista", "Lista", "Pesquisa".
    QStringList Acoes;

    QString SqlLista;        // rows of the list window
    QString SqlRegistro;     // the edited record: "... where x.<CampoCodigo> = :<CampoCodigo>"
    QString SqlPesquisa;     // the search: no where, no order by (column filters are appended)
    QString SqlLookup;       // key and display column for the lookups of other windows
    QString CampoLookup;     // the display column of SqlLookup
    QString SqlHistorico;    // history rows; CampoHistorico names the record in TamanhoHistorico characters
    QString CampoHistorico;
    int TamanhoHistorico = 60;
    QString SqlConfiguracao; // settings query, usually none

    QList<FieldMeta> Colunas;     // captions of the data sets' columns
    QList<TCampoCadastro> Campos; // the register window, in tab order

    bool BotoesNavegacao = true;       // the register window shows first/previous/next/last
    bool ListaHabilitaControle = true; // Lista enables its lookup (unless its field is read-only)
    QString MensagemFalhaExclusao = QStringLiteral("Não Foi Possível Excluir o Registro Selecionado!");
    // "tabela.coluna" of rows that point to a record without a foreign key: while one does,
    // the record is not deleted (the failure message above).
    QStringList ReferenciasExclusao;
    // Whether deleting a record gives its key back to the sequence (when no later key was taken).
    // Off where other rows may still name a deleted record by its key: a new record must never
    // take it over.
    bool DevolveCodigoExcluido = true;

    QString TituloLista() const { return QStringLiteral("Lista ") + Titulo; }
    QString TituloCadastro() const { return QStringLiteral("Cadastro ") + Titulo; }
    QString TituloPesquisa() const { return QStringLiteral("Pesquisa ") + Titulo; }
    QString TituloHistorico() const { return QStringLiteral("Histórico ") + Titulo; }
    // The registry name of one of its routines: "cFuncoesModuloCidade.ChamaLista".
    QString NomeAcao(const QString &rotina) const { return Nomes.Unidade + QLatin1Char('.') + rotina; }

    // The column captions with what the fields add: secret columns masked in the history,
    // money with two decimals.
    QList<FieldMeta> CamposRegistro() const;
    // A caption of a column: from Colunas, else from Campos, else the column's name.
    QString Rotulo(const QString &coluna) const;
};
